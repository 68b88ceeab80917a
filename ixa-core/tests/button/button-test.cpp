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

// The shape ids run without a gap from kUp to kBoth, because the loops in SetUp and Build count
// through them. kBoth belongs to the up and the over state at once.
enum { kUp = 20, kOver = 21, kDown = 22, kHit = 23, kBoth = 24, kButton = 30 };

// Build loads the movie and finds the button, so it comes before any Step. A test may build again,
// which points button at the new movie's button.
class ButtonTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    // The key joins the movie name set in Build, "_shape" and the id, as in buttons_shape20; a
    // changed movie name needs the same change here.
    for (int id = kUp; id <= kBoth; id++) rec.shapes["buttons_shape" + std::to_string(id)] = {id, {0, 10, 0, 10}};
  }
  // The condition records: one per bit given, or one with several bits.
  void Build(const std::vector<uint16_t> &conditions, uint8_t up_blend = 0,
             const std::vector<ixaw::ButtonSound> &sounds = {}) {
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
    // A condition with bit 0x200 waits for key 65; the others carry no key.
    for (uint16_t bits : conditions) conds.push_back({bits, (uint8_t)(bits & 0x200 ? 65 : 0)});
    // Definitions go before their use: first the shapes, then the button that names their ids,
    // then the placement of the button.
    tags.push_back(ixaw::button_tag(kButton, records, conds, sounds));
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
    // The pointer has to be set before the frame begins, because the mouse step reads it there.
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
    // Emptied after the names are copied, so the next step reads only its own events.
    ixa_exec_queue_reset(q);
    ixa_frame_end();
    return events;
  }
  // The status sits above the low eight bits of the slot: a value of 0x300 gives 3.
  int32_t Status() const { return ixa_object_key_get_integer(&button->header, IXA_BUTTON_STATE_SLOT, nullptr) >> 8; }
  // Depths of the live children, in list order.
  std::string Shown() const {
    // The depths are joined without a separator, which stays readable because they are single
    // digits: "15" is the up record at depth 1 and the shared record at depth 5.
    std::string out;
    for (ixa_play_work *c = button->first_child; c; c = c->next_sibling)
      if (!(c->play_flags & IXA_PLAY_DEAD)) out += std::to_string(c->depth);
    return out;
  }
  ixa_play_work *button = nullptr;
};

using Events = std::vector<std::string>;
// The shapes cover 100 to 110 across and 50 to 60 down, so (105, 55) is the middle and x = 150 is
// well outside.
const int16_t kInX = 105, kInY = 55, kOutX = 150;

TEST_F(ButtonTest, StatusTableAndShownState) {
  // Rows are the old status, columns the pointer: pressed over, pressed outside, released over,
  // released outside. A press begun outside stays at 2 when it moves over, and one begun on the
  // button stays at 4 when it moves out. From status 0 an unpressed pointer gives 1 even over the
  // button, so the first update does not count as rolling over.
  const int8_t expected[5][4] = {{4, 2, 1, 1}, {4, 2, 3, 1}, {2, 2, 3, 1}, {4, 2, 3, 1}, {4, 4, 3, 1}};
  for (int s = 0; s < 5; s++)
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(ixa_button_next_status(s, k < 2, k % 2 == 0), expected[s][k]) << s << " " << k;
  // Status 4 does not settle the picture by itself: it shows the down state over the button and
  // the over state when dragged out.
  const struct {
    int32_t status;
    bool over;
    int32_t shown;
  } states[] = {{0, true, IXA_BUTTON_UP}, {2, true, IXA_BUTTON_UP}, {3, false, IXA_BUTTON_OVER},
                {4, true, IXA_BUTTON_DOWN}, {4, false, IXA_BUTTON_OVER}};
  for (const auto &k : states) EXPECT_EQ(ixa_button_display_state(k.status, true, k.over), k.shown) << k.status;
}

TEST_F(ButtonTest, DraggingOutAndBackAndReleasingOutside) {
  // One record per bit, so every move has its own event and a wrong one would show by name.
  Build({0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100});
  const struct {
    int16_t x;
    bool pressed;
    Events events;
    int32_t status;
    // Each row starts from the status the row before left, so the order of the rows is part of the
    // test. "25" is the over state with the shared record, "3" the down state alone.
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
  // The button has records for pressing and dragging over, yet neither fires, since status 2 does
  // not change.
  EXPECT_EQ(Step(kInX, kInY, true), Events{});
  EXPECT_EQ(Status(), 2);
  EXPECT_EQ(Shown(), "15") << "no down state while the press began outside";
  // Releasing over the button takes status 2 to 3, which counts as rolling over and not as a
  // release.
  EXPECT_EQ(Step(kInX, kInY, false), Events{"onRollOver"});
  EXPECT_EQ(Status(), 3);
}

TEST_F(ButtonTest, OneEventPerConditionRecordAndStateSharingChildrenStay) {
  Build({0x4 | 0x80, 0x80});
  Step(kOutX, kInY, false);
  // Going from outside and released to over and pressed in one step takes status 1 straight to 4,
  // which matches both bits 0x4 and 0x80.
  EXPECT_EQ(Step(kInX, kInY, true), (Events{"onPress", "onDragOver"}))
      << "the first record fires its lowest bit only, the second its own";
  EXPECT_EQ(Step(kInX, kInY, false), Events{});
  ASSERT_EQ(Shown(), "25");
  // The first child is the over record at depth 2, the next one the shared record at depth 5.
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
  // Here a whole frame runs instead of a direct update call, so the frame has to find and update
  // the button by itself. The last row goes from pressed over to released outside in one frame,
  // status 4 to 1.
  for (const auto &k : frames) {
    ixa_layer_set_mouse(layer, k.x, kInY, k.pressed ? 1 : 0);
    Frame(1.0f / 60);
    EXPECT_EQ(Status(), k.status) << k.x << " " << k.pressed;
    EXPECT_EQ(Shown(), k.shown) << k.x << " " << k.pressed;
  }
  button->play_flags &= ~(uint32_t)IXA_PLAY_MOUSE_ENABLED;
  // The pointer is over the button again, so with the mouse flag still set this frame would show
  // "25".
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
    // Cleared after loading, so only reports from the step that creates the state's children
    // count.
    host.clear();
    Step(kOutX, kInY, false);
    ASSERT_NE(button->first_child, nullptr);
    // The first child is the up record at depth 1, the one that carries the blend code. A code
    // that is not known falls back to 0 and is reported.
    EXPECT_EQ(button->first_child->blend_mode, k.shown) << (int)k.blend;
    EXPECT_EQ(host.logged(1, "unknown blend"), k.reported) << (int)k.blend;
  }
}

TEST_F(ButtonTest, KeyConditionsTakeTheKeyOnce) {
  Build({0x200});
  // The first update fires nothing and takes the button out of status 0 before the key goes down.
  Step(kOutX, kInY, false);
  ixa_key_control(layer, 65, 1);
  EXPECT_EQ(Step(kOutX, kInY, false), Events{"onKeyPress"});
  // The key questions name no layer, so the right one is selected again after the step has ended
  // its frame.
  ixa_layer_select(Layer());
  EXPECT_TRUE(ixa_key_is_used(65)) << "the press is taken";
  // The key is still down, but its press was used by the step, so it cannot meet a second
  // condition. Key 0 does not meet one either.
  EXPECT_FALSE(ixa_button_key_condition(65));
  EXPECT_FALSE(ixa_button_key_condition(0));
}

TEST_F(ButtonTest, HitsThroughTheHitTestRecordOnly) {
  Build({});
  Step(kOutX, kInY, false);
  // Points inside the 10 x 10 square hit, while x = 100 lies exactly on the left edge and misses.
  const struct {
    float x, y;
    bool hit;
  } points[] = {{105, 55, true}, {101, 51, true}, {100, 55, false}, {111, 55, false}, {150, 55, false}};
  for (const auto &k : points) {
    const float p[2] = {k.x, k.y};
    ixa_render_stack_open(&ixa_render.matrix);
    float world[16];
    ixa_play_work_full_world(world, button, false);
    // The hit test works from the matrix on top of the stack, so the button's world matrix goes
    // there first. The stack is opened and closed for each point to stay balanced.
    memcpy(ixa_render_matrix_top(), world, sizeof world);
    EXPECT_EQ(ixa_button_hit_test(button, button->src_tag, p) == button, k.hit) << k.x << "," << k.y;
    ixa_render_stack_close(&ixa_render.matrix);
  }
  button->play_flags |= IXA_PLAY_HIDDEN;
  // The same point as the first hit above, so only the hidden flag can change the answer.
  const float p[2] = {105, 55};
  EXPECT_EQ(ixa_button_hit_test(button, button->src_tag, p), nullptr) << "an invisible button is not hit";
}

// Entry 0 sounds on leaving, 1 on rolling over, 2 on pressing, 3 on
// releasing over the button; other moves are silent.
TEST_F(ButtonTest, SoundEntriesFollowTheStatusChanges) {
  // s is the old status, n the new one, and an entry of -1 means silence. The flag o separates two
  // ways from 4 to 1: false gives entry 0, true gives entry 3.
  const struct {
    int32_t s, n;
    bool o;
    int32_t entry;
  } moves[] = {{3, 1, true, 0},  {3, 2, true, 0},   {4, 1, false, 0}, {1, 3, false, 1}, {2, 3, false, 1},
               {1, 4, true, 2},  {3, 4, true, 2},   {4, 3, true, 3},  {4, 1, true, 3},  {4, 4, true, -1},
               {1, 1, false, -1}, {2, 2, true, -1}, {0, 3, false, -1}, {2, 4, true, -1}};
  for (const auto &k : moves) EXPECT_EQ(ixa_button_sound_entry(k.s, k.n, k.o), k.entry) << k.s << "->" << k.n << " " << k.o;

  Build({}, 0, {{0, {}}, {50, {1, 2, 3, 4}}, {51, {}}});
  ixa_button_data data;
  ASSERT_TRUE(ixa_button_data_open(&data, button->src_tag));
  uint16_t sound = 0;
  const uint8_t *info = nullptr;
  EXPECT_FALSE(ixa_button_data_sound(&data, 0, &sound, &info)) << "an entry of offset 0 is none";
  ASSERT_TRUE(ixa_button_data_sound(&data, 1, &sound, &info));
  EXPECT_EQ(sound, 50);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info[0], 1);
  ASSERT_TRUE(ixa_button_data_sound(&data, 2, &sound, &info));
  EXPECT_EQ(sound, 51);
  EXPECT_EQ(info, nullptr) << "an entry without a sound-info record";
  // Only three sounds were given, so entry 3 has none, and 4 is past the last entry.
  EXPECT_FALSE(ixa_button_data_sound(&data, 3, &sound, &info));
  EXPECT_FALSE(ixa_button_data_sound(&data, 4, &sound, &info));
  // The sounds do not move the conditions or the records.
  EXPECT_EQ(Step(kOutX, kInY, false), Events{});
  EXPECT_EQ(Shown(), "15");

  Build({0x1});
  // Build has replaced the button, so the data is opened again from the new tag.
  ASSERT_TRUE(ixa_button_data_open(&data, button->src_tag));
  EXPECT_FALSE(ixa_button_data_sound(&data, 1, &sound, &info)) << "a button without sound entries";
}

// A sound entry table cut short by the body's end names no sound.
TEST_F(ButtonTest, SoundEntriesOutsideTheBodyAreNone) {
  ixaw::Tag tag = ixaw::button_tag(kButton, {{IXA_BUTTON_UP, 1, kUp}}, {}, {{50, {}}});
  std::vector<uint8_t> body = tag.body.data();
  body.resize(12);  // header, the record's offset and the first sound offset only
  // The kind word carries the shortened size, so readers see the body end at 12 bytes. The tag
  // only points into body, which has to outlive it.
  ixa_tag t = {ixa_tag_kind_word(IXA_TAG_DEFINE_BUTTON, (uint32_t)body.size(), false), body.data(), nullptr};
  ixa_button_data data;
  // The cut table does not stop the button from opening; only the lookup of a sound fails.
  ASSERT_TRUE(ixa_button_data_open(&data, &t));
  uint16_t sound = 0;
  const uint8_t *info = nullptr;
  EXPECT_FALSE(ixa_button_data_sound(&data, 0, &sound, &info));
}

// upState ... hitTestState of a button placed from data: each read makes a
// new object showing the first record of that state.
TEST_F(ButtonTest, TimelineButtonsAnswerStateMembersWithNewObjects) {
  Build({});
  const struct {
    const char *name;
    uint16_t character;
  } members[] = {{"upState", kUp}, {"overState", kOver}, {"downState", kDown}, {"hitTestState", kHit}};
  for (const auto &k : members) {
    ixa_variant out = {};
    ixa_property_request r = {ixa_builtin_name_key(k.name), 0, nullptr, &out};
    ASSERT_EQ(ixa_play_work_get_member(button, IXA_TYPE_BUTTON, &r), 0) << k.name;
    auto *w = static_cast<ixa_play_work *>(ixa_variant_get_object(&out));
    ASSERT_NE(w, nullptr) << k.name;
    // The up and over states each have two records, and the answer shows the one listed first: kUp
    // for upState, not kBoth.
    EXPECT_EQ(ixa_tag_get_character_id(w->src_tag), k.character) << k.name;
    EXPECT_EQ(w->parent, nullptr) << k.name;
    EXPECT_NE(w, button->first_child) << k.name << ": not the child the button shows";
    // Each answer is an object of its own without a parent, so the test has to release it.
    variant_object_free(&out);
  }
}

// A movie carrying the button's sound record loads and plays as before.
TEST_F(ButtonTest, TheButtonSoundRecordIsPassedOver) {
  ixaw::Movie m;
  m.frame_rate = 60;
  const float rect[4] = {0, 10, 0, 10};
  // The sound ids 7 and 8 are not defined in this movie, and loading must still report nothing.
  const uint16_t sounds[4] = {0, 7, 8, 0};
  ixaw::add_frame(m.root, {ixaw::shape_tag(kUp, rect), ixaw::button_tag(kButton, {{IXA_BUTTON_UP, 1, kUp}}, {}),
                           ixaw::button_sound_tag(kButton, sounds), ixaw::place_tag(ixaw::place_at(1, kButton, 0, 0), strings)});
  host.clear();
  ASSERT_GT(Load(m), 0);
  ixa_layer_select(Layer());
  Frame(1.0f / 60);
  // The message is evaluated only when the check fails, so front() is not reached with an empty
  // list.
  EXPECT_TRUE(host.at(1).empty()) << host.at(1).front().text;
  ASSERT_NE(Root()->first_child, nullptr);
  EXPECT_EQ(Root()->first_child->header.type, IXA_TYPE_BUTTON);
}

}  // namespace
