// Services of the current layer: completion, quality, random numbers,
// the mouse, roots.
#include "ixa-play-fixture.h"
#include "ixa-str32.h"
#include "ixa-stream-table.h"

namespace {

class LayerServicesTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    LoadCurrent();
  }
};

TEST_F(LayerServicesTest, CompletionLevels) {
  EXPECT_EQ(ixa_set_complete("play"), 0);
  EXPECT_TRUE(Layer()->render_flags & IXA_RENDER_COMPLETE);
  EXPECT_TRUE(Layer()->own_flags & IXA_RENDER_COMPLETE);
  EXPECT_FALSE(Layer()->state & IXA_LAYER_STOPPED);
  EXPECT_EQ(ixa_set_complete("stop"), 0);
  EXPECT_TRUE(Layer()->state & IXA_LAYER_STOPPED);
  EXPECT_EQ(ixa_set_complete("erase"), 0);
  EXPECT_TRUE(Layer()->state & IXA_LAYER_ERASED);
  EXPECT_EQ(ixa_set_complete("later"), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "ixa_set_complete unknown level[0x1:later]"));
}

TEST_F(LayerServicesTest, QualityAndRandomNumbers) {
  EXPECT_EQ(ixa_layer_set_quality("medium"), 0);
  EXPECT_STREQ(ixa_builtin_name_get(Layer()->quality), "MEDIUM");
  EXPECT_EQ(ixa_layer_set_quality("fast"), IXA_E_REFUSED);
  EXPECT_STREQ(ixa_builtin_name_get(Layer()->quality), "MEDIUM");
  uint32_t seed = 0x58AF230Du * 0x2241EC31u + 0x37924B5Fu;
  EXPECT_EQ(ixa_layer_random(), (float)(seed >> 16) / 65536.0f);
  EXPECT_EQ(ixa_layer_set_scale_mode("showAll"), 0);
  EXPECT_EQ(ixa_layer_set_scale_mode("stretch"), IXA_E_REFUSED);
}

TEST_F(LayerServicesTest, MouseStateAndDelta) {
  ixa_movie_work *m = Layer();
  m->previous_mouse[0] = 30, m->previous_mouse[1] = 40, m->previous_mouse[2] = 1;
  int32_t state[4], delta[5];
  ixa_layer_mouse_state(state);
  EXPECT_EQ(state[0], 30) << "a release at (0, 0) reports the previous position";
  EXPECT_EQ(state[1], 40);
  m->mouse[0] = 50, m->mouse[1] = 10, m->mouse[2] = 2;
  ixa_layer_mouse_delta(delta);
  EXPECT_EQ(delta[0], 20);
  EXPECT_EQ(delta[1], -30);
  EXPECT_EQ(delta[2], 2);
  EXPECT_EQ(delta[3], 1);
  m->matrix[0] = 2, m->matrix[5] = 2;
  float p[2];
  EXPECT_TRUE(ixa_layer_mouse_on_stage(p));
  EXPECT_EQ(p[0], 25);
  m->mouse[0] = 500;
  EXPECT_FALSE(ixa_layer_mouse_on_stage(p));
}

TEST_F(LayerServicesTest, OlderRootsKnowThePlayerVersion) {
  const ixa_name_key key = {nullptr, 324, 0};
  char text[64] = {};
  ixa_object_get_string(&Root()->header, &key, text, sizeof text);
  EXPECT_STREQ(text, "WIN(x64) 2.14.18");
}

TEST_F(LayerServicesTest, ReferencedStreamsStartAnEmptyLayerAndGoWithIt) {
  ixa_layer_select(nullptr);
  int32_t empty = ixa_layer_create(IXA_LAYER_NO_STREAM, "empty", 0, nullptr);
  ixa_movie_work *m = ixa_layer_lookup(empty, nullptr);
  ixaw::Movie movie;
  movie.frame_rate = 24;
  ixaw::add_frame(movie.root, {});
  blocks.push_back(ixaw::write(movie, strings).data);
  int32_t stream = ixa_stream_create(blocks.back().data(), (uint32_t)blocks.back().size(), 0);
  ixa_data *d = ixa_stream_data_by_id(stream, nullptr, true);
  ixa_layer_select(m);
  ixa_layer_register_stream(d, true);
  ixa_layer_register_stream(d, true);
  EXPECT_EQ(m->referenced_count, 1) << "registered once";
  EXPECT_EQ(d->share_count, 1);
  EXPECT_FALSE(m->state & (IXA_LAYER_STOPPED | IXA_LAYER_AWAITS_STREAM));
  EXPECT_EQ(m->frame_rate, 24.0f);
  int32_t user = 0;
  EXPECT_EQ(ixa_stream_is_used(stream, &user), 1);
  EXPECT_EQ(user, empty);
  ixa_layer_select(nullptr);
  ixa_layer_control(IXA_RELEASE_ONE, empty, 0);
  EXPECT_EQ(d->share_count, 0) << "the layer gave its share up";
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, stream, 0), 0);
  EXPECT_EQ(ixa_stream_data_by_id(stream, nullptr, false), nullptr);
}

TEST_F(LayerServicesTest, VerboseBitsOfALayer) {
  Layer()->verbose = 0x3;
  EXPECT_EQ(ixa_system_command(IXA_CMD_VERBOSE, layer, 0x1u, 0x40u), 0);
  EXPECT_EQ(Layer()->verbose, 0x42u);
}

TEST_F(LayerServicesTest, RootsAttachAndDetach) {
  ixa_play_work *extra = ixa_play_work_alloc(nullptr);
  ixa_layer_attach_root(extra, false);
  EXPECT_EQ(ixa_layer_root_count(), 2);
  EXPECT_EQ(extra->depth, IXA_DEPTH_ROOT);
  EXPECT_EQ(ixa_layer_detach_root(extra), IXA_E_ARG) << "only the first root detaches";
  EXPECT_TRUE(host.logged(1, "ixa_layer_detach_root"));
  EXPECT_EQ(ixa_layer_root_count(), 2);
  ixa_play_work_kill(extra);
  ixa_play_work_sweep_removed(Layer()->roots);
  EXPECT_EQ(ixa_layer_root_count(), 1) << "a dead root that is not the first leaves the list when freed";
  EXPECT_EQ(Layer()->roots->next_sibling, nullptr);
}

}  // namespace
