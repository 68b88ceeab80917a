// Script classes over SimpleButton: game.Linked is linked to button 30
// (shape 20 up, 21 over, 22 down, hit through 23, 10 x 10 pixels of host
// geometry each); game.Plain is linked to nothing and is given its state
// objects through its members. Each instance is added to the root at
// (100, 50) and follows the pointer frame by frame, as a SimpleButton.
#include <string>
#include <vector>

#include "../abcscript/abc-script-fixture.h"
#include "ixa-button.h"
#include "ixa-event-listener.h"
#include "ixa-script-functions.h"
#include "ixa-script.h"
#include "ixa-sprite.h"

using namespace scripttest;

namespace {

enum { kUp = 20, kOver = 21, kDown = 22, kHit = 23, kButton = 30 };
const int16_t kInX = 105, kInY = 55, kOutX = 150;

class SimpleButtonSubclassTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    for (int id = kUp; id <= kHit; id++) rec.shapes["_shape" + std::to_string(id)] = {id, {0, 10, 0, 10}};
  }
  void Build() {
    ClassBlock cb(strings);
    uint16_t base = cb.qname("flash.display", "SimpleButton");
    cb.add_class(0, cb.qname("game", "Linked"), base);
    cb.add_class(0, cb.qname("game", "Plain"), base);
    const float rect[4] = {0, 10, 0, 10};
    std::vector<ixaw::Tag> tags;
    for (uint16_t id = kUp; id <= kHit; id++) tags.push_back(ixaw::shape_tag(id, rect));
    tags.push_back(ixaw::button_tag(kButton,
                                    {{IXA_BUTTON_UP, 1, kUp}, {IXA_BUTTON_OVER, 2, kOver},
                                     {IXA_BUTTON_DOWN, 3, kDown}, {IXA_BUTTON_HIT, 4, kHit}},
                                    {}));
    LoadScripts(cb, {{kButton, "game.Linked"}}, tags);
    linked = MakeClass(0, 0);
    plain = MakeClass(0, 1);
    ASSERT_TRUE(linked && plain);
  }
  // `new C()`, added to the root at (100, 50).
  ixa_play_work *NewOnStage(ixa_abc_class *c) {
    int32_t status = -1;
    ixa_variant *v = Construct(c, &status);
    EXPECT_EQ(status, 0);
    auto *w = static_cast<ixa_play_work *>(ixa_variant_get_object(v));
    if (!w) return nullptr;
    EXPECT_TRUE(ixa_play_work_is_parked(w)) << "made by script: parked until added";
    ixa_play_work_detach(w);
    ixa_container_append_child(Root(), w);
    ixa_play_work_set_position(w, 0, 100);
    ixa_play_work_set_position(w, 1, 50);
    return w;
  }
  // A parked object showing a shape of the movie.
  ixa_play_work *Parked(uint16_t character) {
    ixa_play_work *w = ixa_play_work_alloc(Root()->data);
    w->src_tag = ixa_data_find_character(&Root()->data->index, character);
    ixa_play_work_register_unparented(w);
    ixa_play_work_eval_src_tag(w);
    return w;
  }
  static void Write(ixa_play_work *button, const char *member, ixa_play_work *value) {
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, value, value->header.type);
    ixa_property_request r = {ixa_builtin_name_key(member), 0, &v, nullptr};
    EXPECT_EQ(ixa_play_work_set_member(button, IXA_TYPE_BUTTON, &r), 0) << member;
  }
  void Pointer(int16_t x, bool pressed) {
    ixa_layer_set_mouse(layer, x, kInY, pressed ? 1 : 0);
    Frame(1.0f / 60);
  }
  static int32_t Status(ixa_play_work *button) {
    return ixa_object_key_get_integer(&button->header, IXA_BUTTON_STATE_SLOT, nullptr) >> 8;
  }
  // The character each live child shows, in list order.
  static std::vector<uint16_t> Shown(ixa_play_work *button) {
    std::vector<uint16_t> out;
    for (ixa_play_work *c = button->first_child; c; c = c->next_sibling)
      if (!(c->play_flags & IXA_PLAY_DEAD) && c->src_tag) out.push_back(ixa_tag_get_character_id(c->src_tag));
    return out;
  }
  // A click over the button: the clicks its listener heard.
  int32_t Clicks(ixa_play_work *button) {
    ixa_variant f = scripts.make(ixaw::Code().op(vmtest::kIncLocalI).u30(7).op(vmtest::kReturnVoid), 1,
                                 &button->header);
    ixa_name_key key = {nullptr, (uint16_t)ixa_script_name_id("click"), 0};
    EXPECT_EQ(ixa_event_listener_add(&button->header, &key, &f, false), 0);
    host.clear();
    for (bool pressed : {false, true, false}) Pointer(kInX, pressed);
    return Count("inc local data not exist(7/");
  }
  void TearDown() override {
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
    scripts.release();
    ScriptFixture::TearDown();
  }
  ScriptFunctions scripts;
  // Up, over, pressed, dragged out (showing `dragged_out`), released
  // outside, over, out again.
  void FollowThePointer(ixa_play_work *button, uint16_t dragged_out) {
    const struct {
      int16_t x;
      bool pressed;
      int32_t status;
      uint16_t shown;
    } frames[] = {
        {kOutX, false, 1, kUp},   {kInX, false, 3, kOver}, {kInX, true, 4, kDown},  {kOutX, true, 4, dragged_out},
        {kOutX, false, 1, kUp},   {kInX, false, 3, kOver}, {kOutX, false, 1, kUp},
    };
    for (const auto &k : frames) {
      SCOPED_TRACE(std::to_string(k.x) + (k.pressed ? " pressed" : ""));
      Pointer(k.x, k.pressed);
      EXPECT_EQ(Status(button), k.status);
      EXPECT_EQ(Shown(button), std::vector<uint16_t>{k.shown});
    }
  }
  ixa_abc_class *linked = nullptr, *plain = nullptr;
};

// The instance of a class linked to a button symbol is that button: its
// records give the states and the hit test.
TEST_F(SimpleButtonSubclassTest, AClassLinkedToAButtonSymbolIsThatButton) {
  Build();
  ixa_play_work *button = NewOnStage(linked);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->header.type, IXA_TYPE_BUTTON);
  EXPECT_EQ(ixa_object_script_class(&button->header), linked);
  ASSERT_NE(button->src_tag, nullptr);
  EXPECT_EQ(ixa_tag_get_character_id(button->src_tag), kButton);
  FollowThePointer(button, kOver);  // a timeline button's status table
  EXPECT_EQ(Count("unknown"), 0);
  EXPECT_EQ(Clicks(button), 1);
}

// Without a symbol the instance is an empty SimpleButton whose states are
// given through its members.
TEST_F(SimpleButtonSubclassTest, AnUnlinkedClassTakesItsStatesThroughItsMembers) {
  Build();
  ixa_play_work *button = NewOnStage(plain);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->header.type, IXA_TYPE_BUTTON);
  EXPECT_EQ(ixa_object_script_class(&button->header), plain);
  EXPECT_EQ(button->src_tag, nullptr);
  const char *members[] = {"upState", "overState", "downState", "hitTestState"};
  for (int i = 0; i < 4; i++) Write(button, members[i], Parked((uint16_t)(kUp + i)));
  FollowThePointer(button, kDown);  // as a SimpleButton made by script
  EXPECT_EQ(Count("unknown"), 0);
  EXPECT_EQ(Clicks(button), 1);
}

}  // namespace
