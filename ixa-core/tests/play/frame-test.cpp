// The frame cycle: time scaled into ticks, direction, pause, release of
// layers, and the draw of layers by priority and group.
#include "ixa-movie-clip.h"
#include "ixa-play-fixture.h"
#include "ixa-render-entry.h"
#include "ixa-render-table.h"
#include "ixa-sys.h"

namespace {

using Trace = std::vector<std::string>;

class FrameTest : public IxaPlayFixture {
 protected:
  int32_t LoadFrames(int frames, float rate = 60, const std::string &name = "m") {
    ixaw::Movie m;
    m.name = name;
    m.xmax = 64, m.ymax = 32;
    m.frame_rate = rate;
    for (int i = 0; i < frames; i++) ixaw::add_frame(m.root, {});
    return Load(m);
  }
  int Ticks() const { return Root()->frame + Root()->loop_count * ixa_play_work_frame_count(Root()); }
  Trace Lines(const std::string &prefix) const {
    Trace out;
    for (const std::string &l : rec.trace)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(FrameTest, TimeTurnsIntoWholeTicks) {
  LoadFrames(100);
  Frame(1.0f / 30);
  EXPECT_EQ(Ticks(), 2) << "1/30 s at 60 fps ticks twice";
  for (int i = 0; i < 6; i++) Frame(1.0f / 120);
  EXPECT_EQ(Ticks(), 5) << "1/120 s ticks every second call";
  EXPECT_EQ(Layer()->frame_steps, 5);
  Frame(5.0f / 60);
  EXPECT_EQ(Ticks(), 10) << "a long step catches up in whole periods";
}

TEST_F(FrameTest, AbsurdFrameRatesStillEndTheAdvance) {
  for (float rate : {-5.0f, __builtin_inff()}) {
    LoadFrames(4, rate);
    Frame(1.0f / 30);
    EXPECT_LE(Ticks(), 1) << rate;
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
  // Past 240 fps a layer ticks at 240 fps: 8 ticks in 1/30 s.
  for (float rate : {1e30f, 1e6f, 241.0f}) {
    LoadFrames(4, rate);
    host.clear();
    Frame(1.0f / 30);
    EXPECT_NEAR(Ticks(), 8, 1) << rate;
    EXPECT_TRUE(host.logged(2, "ixa_layer_advance frame rate")) << rate;
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  }
  LoadFrames(4, 240);
  host.clear();
  Frame(1.0f / 30);
  EXPECT_NEAR(Ticks(), 8, 1);
  EXPECT_FALSE(host.logged(2, "ixa_layer_advance frame rate"));
  // A host step of minutes still ends after 10000 ticks.
  Frame(100.0f);
  EXPECT_TRUE(host.logged(1, "ixa_layer_advance stops after 10000 ticks in one advance"));
}

// The data's own fixed-point frame rate of a million frames per second,
// over frames of tags the timeline does not know (each walk logs them):
// one advance of 1/30 s walks the timeline at most 8 times.
TEST_F(FrameTest, DataFrameRateCannotMultiplyTheFrameWalk) {
  ixaw::Movie m;
  m.fixed_rate = true;
  m.frame_rate = 1080320.0f;
  for (int f = 0; f < 6; f++) {
    ixaw::Tag unknown;
    unknown.code = 0;
    ixaw::add_frame(m.root, {unknown});
  }
  Load(m);
  ASSERT_FLOAT_EQ(Layer()->frame_rate, 1080320.0f);
  host.clear();
  Frame(1.0f / 30);
  EXPECT_NEAR(Ticks(), 8, 1);
  EXPECT_TRUE(host.logged(2, "ixa_layer_advance frame rate 1.08032e+06 is above 240, ticks at 240"));
  EXPECT_FALSE(host.logged(1, "stops after"));
}

TEST_F(FrameTest, NegativeSpeedTicksBackwards) {
  LoadFrames(10);
  Tick(4);
  Layer()->speed = -1.0f;
  Frame(1.0f / 60);
  EXPECT_EQ(Root()->frame, 3);
  Tick(4);
  EXPECT_EQ(Root()->frame, 9) << "going back past frame 0 wraps to the last frame";
}

TEST_F(FrameTest, PausedLayerOnlySweeps) {
  LoadFrames(10);
  Tick(2);
  ixa_layer_select(Layer());
  ixa_play_work *child = ixa_play_work_add_child_by_depth(Root(), 1);
  uint32_t id = child->mc_id;
  ixa_play_work_remove(child);
  ixa_layer_select(nullptr);
  ixa_layer_set_flags(layer, IXA_RENDER_PAUSED, IXA_RENDER_PAUSED);
  Frame(1.0f / 60);
  EXPECT_EQ(Root()->frame, 2);
  EXPECT_EQ(ixa_play_work_by_id(id), nullptr) << "the pending removal was swept";
  EXPECT_EQ(Layer()->elapsed, 2.0f / 60);
}

TEST_F(FrameTest, ZeroOrNegativeTimeDoesNothing) {
  LoadFrames(10);
  for (float dt : {0.0f, -1.0f, __builtin_nanf("")}) {
    EXPECT_EQ(ixa_system_advance(dt, IXA_ADVANCE_FRAME, 0), 0);
    EXPECT_EQ(Root()->frame, 0);
  }
  EXPECT_EQ(ixa_system_advance(0.1f, 4, 0), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "ixa_system_advance unknown type(4)"));
}

TEST_F(FrameTest, GroupsAndSingleLayersAdvance) {
  int32_t a = LoadFrames(10), b = LoadFrames(10);
  ixa_layer_lookup(b, nullptr)->group = 3;
  ixa_frame_begin();
  ixa_system_advance(1.0f / 60, IXA_ADVANCE_GROUP, 3);
  ixa_system_advance(1.0f / 60, IXA_ADVANCE_ONE, a);
  ixa_frame_end();
  EXPECT_EQ(ixa_layer_lookup(a, nullptr)->roots->frame, 1);
  EXPECT_EQ(ixa_layer_lookup(b, nullptr)->roots->frame, 1);
  EXPECT_EQ(ixa_system_command(IXA_CMD_LAYER_COUNT), 2);
}

TEST_F(FrameTest, DrawByPriorityAndGroup) {
  int32_t a = LoadFrames(1), b = LoadFrames(1), c = LoadFrames(1);
  ixa_layer_lookup(a, nullptr)->priority = (int16_t)0xFFFF;
  ixa_layer_lookup(b, nullptr)->priority = 5;
  ixa_layer_lookup(c, nullptr)->priority = 7;
  ixa_layer_lookup(c, nullptr)->group = 3;
  rec.trace.clear();
  ixa_system_draw(1, 0);
  EXPECT_EQ(Lines("set_priority"), (Trace{"set_priority 5 layer=" + std::to_string(b),
                                          "set_priority 7 layer=" + std::to_string(c),
                                          "set_priority -1 layer=" + std::to_string(a)}));
  rec.trace.clear();
  ixa_system_draw(2, 3);
  EXPECT_EQ(Lines("set_priority"), (Trace{"set_priority 7 layer=" + std::to_string(c)}));
  ixa_layer_lookup(c, nullptr)->state |= IXA_LAYER_ERASED;
  rec.trace.clear();
  ixa_system_draw(2, 3);
  EXPECT_TRUE(Lines("set_priority").empty());
  EXPECT_EQ(ixa_system_draw(3, 0), IXA_E_ARG);
}

TEST_F(FrameTest, DrawOfManyLayersSortsThemAll) {
  for (int i = 0; i < 70; i++) {
    LoadFrames(1);
    Layer()->priority = (int16_t)(70 - i);
  }
  rec.trace.clear();
  ixa_system_draw(1, 0);
  Trace priorities = Lines("set_priority");
  ASSERT_EQ(priorities.size(), 70u);
  EXPECT_EQ(priorities.front().rfind("set_priority 1 ", 0), 0u);
  EXPECT_EQ(priorities.back().rfind("set_priority 70 ", 0), 0u);
}

TEST_F(FrameTest, DrawOutsideAFrameBracketsItself) {
  LoadFrames(1);
  rec.trace.clear();
  ixa_system_draw(1, 0);
  ASSERT_FALSE(rec.trace.empty());
  EXPECT_EQ(Lines("init_frame").size(), 1u);
  EXPECT_EQ(rec.trace.back(), "finish_frame");
  ixa_frame_begin();
  rec.trace.clear();
  ixa_system_draw(1, 0);
  EXPECT_TRUE(Lines("init_frame").empty());
  EXPECT_TRUE(Lines("finish_frame").empty());
  ixa_frame_end();
}

TEST_F(FrameTest, FrameEndAdvancesTheUpdateCounter) {
  LoadFrames(3);
  uint16_t before = ixa_sys_update_counter();
  Frame(1.0f / 60);
  EXPECT_EQ(ixa_sys_update_counter(), (uint16_t)(before + 1));
}

TEST_F(FrameTest, DeferredReleaseWaitsForTheNextFrameBegin) {
  int32_t a = LoadFrames(3);
  EXPECT_EQ(ixa_layer_control(IXA_RELEASE_ONE, a, 1), 0);
  EXPECT_NE(ixa_layer_lookup(a, nullptr), nullptr);
  ixa_frame_begin();
  EXPECT_EQ(ixa_layer_lookup(a, nullptr), nullptr);
  ixa_frame_end();
  EXPECT_EQ(ixa_layer_control(IXA_RELEASE_ONE, a, 0), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "\"ixa_layer_control\" layer ID"));
  EXPECT_EQ(ixa_layer_control(9, 0, 0), IXA_E_ARG);
}

TEST_F(FrameTest, DeferredStreamDestroyIsCheckedAtTheNextFrameBegin) {
  ixaw::Movie m;
  ixaw::add_frame(m.root, {});
  blocks.push_back(ixaw::write(m, strings).data);
  int32_t id = ixa_stream_create(blocks.back().data(), (uint32_t)blocks.back().size(), 0);
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, id, 1), 0);
  EXPECT_EQ(ixa_stream_query(4, id), 0) << "pending until frame begin";
  ixa_frame_begin();
  EXPECT_EQ(ixa_stream_query(4, id), -3);
  ixa_frame_end();
}

TEST_F(FrameTest, LayerKindsAndFlags) {
  int32_t empty = ixa_layer_create(IXA_LAYER_NO_STREAM, "empty", 0, nullptr);
  ixa_movie_work *m = ixa_layer_lookup(empty, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ((empty >> 28) & 7, 1);
  EXPECT_EQ(m->frame_count, 1u);
  EXPECT_EQ(m->frame_rate, 1.0f);
  EXPECT_TRUE(m->state & IXA_LAYER_STOPPED);
  EXPECT_EQ(ixa_layer_create(0x1234, "bad", 0, nullptr), IXA_E_ARG);
  ixa_layer_set_flags(empty, 0xC000, 0x4000);
  EXPECT_EQ(m->clip_mode, IXA_CLIP_MASK);
  ixa_layer_set_flags(empty, 0xC000, 0);
  EXPECT_EQ(m->clip_mode, IXA_CLIP_RECT);
  ixa_system_set_flags(0x10000, 0x10000);
  EXPECT_EQ(m->clip_mode, IXA_CLIP_AUTO);
  ixa_system_set_flags(0x10, 0x10);
  EXPECT_TRUE(m->render_flags & IXA_RENDER_STAGE_CLIP);
  ixa_layer_set_flags(empty, 0x1100, 0x1000);
  EXPECT_FALSE(m->render_flags & IXA_RENDER_STAGE_CLIP);
  rec.shapes["geo"] = {9, {0, 4, 0, 2}};
  int32_t shape = ixa_layer_create_kind(9, "shape");
  rec.trace.clear();
  ixa_system_draw(5, shape);
  EXPECT_EQ(Lines("draw_shape"), (Trace{"draw_shape 9 mul=1,1,1,1 add=0,0,0,0 user=0"}));
  rec.bitmaps["bg"] = {4, 32, 16};
  int32_t sprite = ixa_layer_create_sprite("bg", "sprite");
  EXPECT_EQ(ixa_layer_lookup(sprite, nullptr)->width, 32);
  EXPECT_EQ(ixa_layer_set_sprite_bitmap_name(empty, "bg"), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "layer is not sprite layer."));
  EXPECT_EQ(ixa_layer_set_sprite_bitmap_name(sprite, "nothing"), IXA_E_ARG);
  EXPECT_EQ(ixa_layer_set_sprite_bitmap(sprite, nullptr), 0);
  EXPECT_EQ(ixa_layer_lookup(sprite, nullptr)->width, 0);
  ixa_layer_desc desc = {4, 32, 16, 0, 0.5f, 0, 1, "bg"};
  EXPECT_EQ(ixa_layer_set_sprite_bitmap(sprite, &desc), 0);
  EXPECT_EQ(ixa_layer_lookup(sprite, nullptr)->width, 16);
}

// A sprite layer shows its bitmap's rectangle at its origin; set to no
// bitmap it shows nothing, and a new bitmap replaces the old one.
TEST_F(FrameTest, SpriteLayerShowsItsBitmap) {
  rec.trace_triangles = true;
  rec.bitmaps["bg"] = {4, 32, 16};
  int32_t sprite = ixa_layer_create_sprite("bg", "sprite");
  auto drawn = [&] {
    rec.trace.clear();
    ixa_system_draw(5, sprite);
    return Lines("draw_primitive");
  };
  EXPECT_EQ(drawn(), (Trace{"draw_primitive data 6 kind=4 flags=9 alpha=4,0 mul=1,1,1,1 add=0,0,0,0 user=0 "
                            "vertices=0,0,0,0,1,0,32,0,0,1,0,16,1,0,32,0,1,1,32,16,0,1,0,16"}));
  EXPECT_EQ(ixa_layer_set_sprite_bitmap(sprite, nullptr), 0);
  EXPECT_TRUE(drawn().empty());
  ixa_layer_desc half = {5, 32, 16, 0, 0.5f, 0, 1, "bg"};
  EXPECT_EQ(ixa_layer_set_sprite_bitmap(sprite, &half), 0);
  EXPECT_EQ(drawn(), (Trace{"draw_primitive data 6 kind=4 flags=9 alpha=5,0 mul=1,1,1,1 add=0,0,0,0 user=0 "
                            "vertices=0,0,0,0,0.5,0,16,0,0,1,0,16,0.5,0,16,0,0.5,1,16,16,0,1,0,16"}));
}

// A masked layer's stage outline goes into the command buffer as the
// address of its points, which the replay reads after the draw returned:
// two layers replayed from the buffer show the outlines drawn at once.
TEST_F(FrameTest, AMaskedLayersOutlineOutlivesItsDrawInTheCommandBuffer) {
  rec.trace_masks = true;
  rec.shapes["geo"] = {9, {0, 4, 0, 2}};
  const int32_t layers[2] = {ixa_layer_create_kind(9, "first"), ixa_layer_create_kind(9, "second")};
  ixa_layer_lookup(layers[1], nullptr)->width = 48;
  for (int32_t layer : layers) ixa_layer_set_flags(layer, 0xC000, 0x4000);
  auto outlines = [&](uint32_t buffered) {
    ixa_system_set_flags(0x810, 0x10 | buffered);
    ixa_render_set_params(rec.block({}));
    rec.trace.clear();
    for (int32_t layer : layers) ixa_system_draw(5, layer);
    ixa_render_live.finish_frame();
    Trace masks;
    for (const std::string &line : Lines("draw_primitive"))
      if (line.find(" kind=5 ") != std::string::npos) masks.push_back(line);
    return masks;
  };
  const Trace direct = outlines(0);
  ASSERT_EQ(direct.size(), 2u);
  EXPECT_EQ(outlines(0x800), direct);
  ixa_system_set_flags(0x810, 0);
}

TEST_F(FrameTest, ResetKeepsSettingsAndStopsTime) {
  int32_t a = LoadFrames(10);
  ixa_movie_work *m = Layer();
  m->priority = 4;
  m->group = 2;
  m->matrix[12] = 7;
  Tick(3);
  EXPECT_EQ(ixa_layer_reset(a), 0);
  EXPECT_EQ(m->priority, 4);
  EXPECT_EQ(m->group, 2);
  EXPECT_EQ(m->matrix[12], 7);
  EXPECT_STREQ(m->name, "test");
  EXPECT_EQ(m->speed, 0.0f);
  EXPECT_EQ(m->roots->frame, 0);
  Tick(1);
  EXPECT_EQ(m->roots->frame, 0);
}

using FrameDeathTest = FrameTest;

TEST_F(FrameDeathTest, AdvanceOutsideAFrameIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  LoadFrames(10);
  Frame(1.0f / 60);  // begin, advance, end
  EXPECT_DEATH(ixa_system_advance(1.0f / 60, IXA_ADVANCE_ALL, 0), "");
}

}  // namespace

namespace {

TEST_F(FrameTest, StreamsKnowTheLayersThatPlayThem) {
  int32_t a = LoadFrames(2);
  int32_t stream = streams.back();
  int32_t user = 0;
  EXPECT_EQ(ixa_stream_is_used(stream, &user), 1);
  EXPECT_EQ(user, a);
  EXPECT_EQ(ixa_stream_query(5, a), 0);
  EXPECT_EQ(ixa_stream_query(5, stream), IXA_E_ARG);
  EXPECT_EQ(ixa_stream_query(6, (int32_t)Root()->mc_id), IXA_E_REFUSED);  // never looked up
  EXPECT_EQ(ixa_stream_query(6, ixa_mc_get_id(a, "/")), 0);
  EXPECT_EQ(ixa_stream_query(6, a), IXA_E_REFUSED);
  ixa_system_set_byte_value(1);  // release the users
  EXPECT_EQ(ixa_stream_control(IXA_STREAM_DESTROY, stream, 0), 0);
  EXPECT_EQ(ixa_layer_lookup(a, nullptr), nullptr) << "the layer went with its stream";
  streams.clear();
}

TEST_F(FrameDeathTest, DestroyingAStreamALayerPlaysIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  LoadFrames(2);
  EXPECT_DEATH(ixa_stream_control(IXA_STREAM_DESTROY, streams.back(), 0), "");
}

}  // namespace
