// Buttons over a writer-built movie: a button at (100, 50) shows shape 20
// when up, 21 over and 22 down, is hit through shape 23 (10 x 10 pixels of
// host geometry each), and has one condition record per event. The pointer
// comes through the layer's mouse export; each step runs the frame's mouse
// step and the button's update and reads the events it queued.
#include <string>
#include <vector>

#include "ixa-button.h"
#include "ixa-display.h"
#include "ixa-exec-state.h"
#include "ixa-key.h"
#include "ixa-play-fixture.h"
#include "ixa-script.h"
#include "ixa-str32.h"

namespace {

enum { kUp = 20, kOver = 21, kDown = 22, kHit = 23, kBoth = 24, kButton = 30 };

class ButtonTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    for (int id = kUp; id <= kBoth; id++) rec.shapes["buttons_shape" + std::to_string(id)] = {id, {0, 10, 0, 10}};
  }
  // The condition records: one per bit given, or one with several bits.
  void Build(const std::vector<uint16_t> &conditions, uint8_t up_blend = 0) {
    ixaw::Movie m;
    m.name = "buttons";
    m.frame_rate = 60;
    const float rect[4] = {0, 10, 0, 10};
    std::vector<ixaw::Tag> tags;
    for (uint16_t id = kUp; id <= kBoth; id++) tags.push_back(ixaw::shape_tag(id, rect));
    std::vector<ixaw::ButtonRecord> records = {
        {IXA_BUTTON_UP, 1, kUp, 0, 0, up_blend}, {IXA_BUTTON_OVER, 2, kOver}, {IXA_BUTTON_DOWN, 3, kDown},
        {IXA_BUTTON_HIT, 4, kHit}, {IXA_BUTTON_UP | IXA_BUTTON_OVER, 5, kBoth}};
    std::vector<ixaw::ButtonCondition> conds;
    for (uint16_t bits : conditions) conds.push_back({bits, (uint8_t)(bits & 0x200 ? 65 : 0)});
    tags.push_back(ixaw::button_tag(kButton, records, conds));
    ixaw::Place place = ixaw::place_at(1, kButton, 100, 50);
    place.flags |= 0x20;
    place.name = "btn";
    tags.push_back(ixaw::place_tag(place, strings));
    ixaw::add_frame(m.root, tags);
    Load(m);
    ixa_layer_select(Layer());
    button = Child(Root(), "btn");
    ASSERT_NE(button, nullptr);
  }
  // One frame's pointer: the events the button's update queued.
  std::vector<std::string> Step(int16_t x, int16_t y, bool pressed) {
    ixa_layer_set_mouse(layer, x, y, pressed ? 1 : 0);
    ixa_frame_begin();
    ixa_movie_work *m = Layer();
    ixa_layer_select(m);
    ixa_button_update(button, button->src_tag);
    std::vector<std::string> events;
    ixa_exec_queue *q = &m->script_queue;
    for (int32_t i = 0; i < q->row_count[IXA_EXEC_FRAME_ROW]; i++) {
      ixa_exec_state *s = q->row_items[IXA_EXEC_FRAME_ROW][i];
      EXPECT_EQ(s->owner, Root()) << "condition actions run on the button's parent";
      events.push_back(ixa_builtin_name_get(s->event_name));
    }
    ixa_exec_queue_reset(q);
    ixa_frame_end();
    return events;
  }
  int32_t Status() const { return ixa_object_key_get_integer(&button->header, IXA_BUTTON_STATE_SLOT, nullptr) >> 8; }
  // Depths of the live children, in list order.
  std::string Shown() const {
    std::string out;
    for (ixa_play_work *c = button->first_child; c; c = c->next_sibling)
      if (!(c->play_flags & IXA_PLAY_DEAD)) out += std::to_string(c->depth);
    return out;
  }
  ixa_play_work *button = nullptr;
};

using Events = std::vector<std::string>;
const int16_t kInX = 105, kInY = 55, kOutX = 150;

TEST_F(ButtonTest, StatusTableAndShownState) {
  const int8_t expected[5][4] = {{4, 2, 1, 1}, {4, 2, 3, 1}, {2, 2, 3, 1}, {4, 2, 3, 1}, {4, 4, 3, 1}};
  for (int s = 0; s < 5; s++)
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(ixa_button_next_status(s, k < 2, k % 2 == 0), expected[s][k]) << s << " " << k;
  const struct {
    int32_t status;
    bool over;
    int32_t shown;
  } states[] = {{0, true, IXA_BUTTON_UP}, {2, true, IXA_BUTTON_UP}, {3, false, IXA_BUTTON_OVER},
                {4, true, IXA_BUTTON_DOWN}, {4, false, IXA_BUTTON_OVER}};
  for (const auto &k : states) EXPECT_EQ(ixa_button_display_state(k.status, true, k.over), k.shown) << k.status;
}

TEST_F(ButtonTest, DraggingOutAndBackAndReleasingOutside) {
  Build({0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100});
  const struct {
    int16_t x;
    bool pressed;
    Events events;
    int32_t status;
    const char *shown;
  } steps[] = {
      {kOutX, false, {}, 1, "15"},                    // nothing fires on the first update
      {kInX, false, {"onRollOver"}, 3, "25"},
      {kInX, true, {"onPress"}, 4, "3"},
      {kOutX, true, {"onDragOut"}, 4, "25"},
      {kOutX, true, {}, 4, "25"},                     // once
      {kInX, true, {"onDragOver"}, 4, "3"},
      {kOutX, true, {"onDragOut"}, 4, "25"},
      {kOutX, false, {"onReleaseOutside"}, 1, "15"},
      {kInX, false, {"onRollOver"}, 3, "25"},
      {kInX, true, {"onPress"}, 4, "3"},
      {kInX, false, {"onRelease"}, 3, "25"},
      {kOutX, false, {"onRollOut"}, 1, "15"},
  };
  int i = 0;
  for (const auto &k : steps) {
    EXPECT_EQ(Step(k.x, kInY, k.pressed), k.events) << "step " << i;
    EXPECT_EQ(Status(), k.status) << "step " << i;
    EXPECT_EQ(Shown(), k.shown) << "step " << i;
    i++;
  }
}

TEST_F(ButtonTest, PressingOutsideAndMovingOverKeepsStatusTwo) {
  Build({0x1, 0x4, 0x80});
  EXPECT_EQ(Step(kOutX, kInY, false), Events{});
  EXPECT_EQ(Step(kOutX, kInY, true), Events{});
  EXPECT_EQ(Status(), 2);
  EXPECT_EQ(Step(kInX, kInY, true), Events{});
  EXPECT_EQ(Status(), 2);
  EXPECT_EQ(Shown(), "15") << "no down state while the press began outside";
  EXPECT_EQ(Step(kInX, kInY, false), Events{"onRollOver"});
  EXPECT_EQ(Status(), 3);
}

TEST_F(ButtonTest, OneEventPerConditionRecordAndStateSharingChildrenStay) {
  Build({0x4 | 0x80, 0x80});
  Step(kOutX, kInY, false);
  EXPECT_EQ(Step(kInX, kInY, true), (Events{"onPress", "onDragOver"}))
      << "the first record fires its lowest bit only, the second its own";
  EXPECT_EQ(Step(kInX, kInY, false), Events{});
  ASSERT_EQ(Shown(), "25");
  ixa_play_work *shared = button->first_child->next_sibling;
  Step(kOutX, kInY, false);
  ASSERT_EQ(Shown(), "15");
  EXPECT_EQ(button->first_child->next_sibling, shared) << "a record in the old and new state keeps its child";
}

TEST_F(ButtonTest, TheFramesMouseWalkUpdatesTheButton) {
  Build({0x1});
  const struct {
    int16_t x;
    bool pressed;
    int32_t status;
    const char *shown;
  } frames[] = {{kOutX, false, 1, "15"}, {kInX, false, 3, "25"}, {kInX, true, 4, "3"}, {kOutX, false, 1, "15"}};
  for (const auto &k : frames) {
    ixa_layer_set_mouse(layer, k.x, kInY, k.pressed ? 1 : 0);
    Frame(1.0f / 60);
    EXPECT_EQ(Status(), k.status) << k.x << " " << k.pressed;
    EXPECT_EQ(Shown(), k.shown) << k.x << " " << k.pressed;
  }
  button->play_flags &= ~(uint32_t)IXA_PLAY_MOUSE_ENABLED;
  ixa_layer_set_mouse(layer, kInX, kInY, 0);
  Frame(1.0f / 60);
  EXPECT_EQ(Shown(), "15") << "a button that does not take the mouse keeps what it shows";
}

TEST_F(ButtonTest, StateRecordsBlendOnlyWithKnownCodes) {
  const struct {
    uint8_t blend, shown;
    bool reported;
  } cases[] = {{3, 3, false}, {14, 14, false}, {15, 0, true}, {0xFF, 0, true}};
  for (const auto &k : cases) {
    Build({}, k.blend);
    host.clear();
    Step(kOutX, kInY, false);
    ASSERT_NE(button->first_child, nullptr);
    EXPECT_EQ(button->first_child->blend_mode, k.shown) << (int)k.blend;
    EXPECT_EQ(host.logged(1, "unknown blend"), k.reported) << (int)k.blend;
  }
}

TEST_F(ButtonTest, KeyConditionsTakeTheKeyOnce) {
  Build({0x200});
  Step(kOutX, kInY, false);
  ixa_key_control(layer, 65, 1);
  EXPECT_EQ(Step(kOutX, kInY, false), Events{"onKeyPress"});
  ixa_layer_select(Layer());
  EXPECT_TRUE(ixa_key_is_used(65)) << "the press is taken";
  EXPECT_FALSE(ixa_button_key_condition(65));
  EXPECT_FALSE(ixa_button_key_condition(0));
}

TEST_F(ButtonTest, HitsThroughTheHitTestRecordOnly) {
  Build({});
  Step(kOutX, kInY, false);
  const struct {
    float x, y;
    bool hit;
  } points[] = {{105, 55, true}, {101, 51, true}, {100, 55, false}, {111, 55, false}, {150, 55, false}};
  for (const auto &k : points) {
    const float p[2] = {k.x, k.y};
    ixa_render_stack_open(&ixa_render.matrix);
    float world[16];
    ixa_play_work_full_world(world, button, false);
    memcpy(ixa_render_matrix_top(), world, sizeof world);
    EXPECT_EQ(ixa_button_hit_test(button, button->src_tag, p) == button, k.hit) << k.x << "," << k.y;
    ixa_render_stack_close(&ixa_render.matrix);
  }
  button->play_flags |= IXA_PLAY_HIDDEN;
  const float p[2] = {105, 55};
  EXPECT_EQ(ixa_button_hit_test(button, button->src_tag, p), nullptr) << "an invisible button is not hit";
}

}  // namespace
