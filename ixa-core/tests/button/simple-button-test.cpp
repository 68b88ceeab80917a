// SimpleButton objects made by script over a writer-built movie: the state
// objects are parked objects showing shapes 20 (up), 21 (over), 22 (down)
// and 23 (hit test, 10 x 10 pixels of host geometry each); the button is
// added to the root at (100, 50) and follows the pointer frame by frame.
#include <string>
#include <vector>

#include "ixa-button.h"
#include "ixa-call-fixture.h"
#include "ixa-data-format.h"
#include "ixa-global.h"
#include "ixa-play-fixture.h"
#include "ixa-sprite.h"

namespace {

enum { kUp = 20, kOver = 21, kDown = 22, kHit = 23 };
const int16_t kInX = 105, kInY = 55, kOutX = 150;

class SimpleButtonTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    for (int id = kUp; id <= kHit; id++) rec.shapes["states_shape" + std::to_string(id)] = {id, {0, 10, 0, 10}};
    ixaw::Movie m;
    m.name = "states";
    m.frame_rate = 60;
    m.flags |= IXA_DATA_NEWER_SCRIPTS;
    const float rect[4] = {0, 10, 0, 10};
    std::vector<ixaw::Tag> tags;
    for (uint16_t id = kUp; id <= kHit; id++) tags.push_back(ixaw::shape_tag(id, rect));
    ixaw::add_frame(m.root, tags);
    Load(m);
    ixa_layer_select(Layer());
    for (int i = 0; i < 4; i++) states[i] = Parked((uint16_t)(kUp + i));
  }
  // A parked object showing a shape of the movie (0: an empty one).
  ixa_play_work *Parked(uint16_t character) {
    ixa_play_work *w = ixa_play_work_alloc(Root()->data);
    if (character) w->src_tag = ixa_data_find_character(&Root()->data->index, character);
    ixa_play_work_register_unparented(w);
    ixa_play_work_eval_src_tag(w);
    return w;
  }
  static ixa_variant Obj(ixa_play_work *w) {
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, w, w->header.type);
    return v;
  }
  // Killed, or already freed.
  static bool Collected(uint32_t id) {
    ixa_play_work *w = ixa_play_work_by_id(id);
    return !w || (w->play_flags & IXA_PLAY_DEAD);
  }
  static ixa_variant Null() {
    ixa_variant v = {};
    ixa_variant_set_null(&v);
    return v;
  }
  // new SimpleButton(args...) through the constructor table.
  ixa_play_work *New(std::vector<ixa_variant> args) {
    ixa_layer_select(Layer());  // scripts run with their layer current
    NativeCall call("SimpleButton", std::move(args));
    EXPECT_EQ(ixa_abc_call_builtin_class(&call.call, IXA_CLASS_SIMPLE_BUTTON), 0);
    return static_cast<ixa_play_work *>(ixa_variant_get_object(&call.result));
  }
  // The button on the stage at (100, 50).
  void AddToRoot(ixa_play_work *button) {
    NativeCall call("addChild", {Obj(button)});
    ASSERT_EQ(ixa_container_method(Root(), &call.call), 0);
    ixa_play_work_set_position(button, 0, 100);
    ixa_play_work_set_position(button, 1, 50);
  }
  ixa_play_work *Read(ixa_play_work *button, const char *member) {
    ixa_variant out = {};
    ixa_property_request r = {ixa_builtin_name_key(member), 0, nullptr, &out};
    EXPECT_EQ(ixa_play_work_get_member(button, IXA_TYPE_BUTTON, &r), 0) << member;
    return static_cast<ixa_play_work *>(ixa_variant_get_object(&out));
  }
  void Write(ixa_play_work *button, const char *member, ixa_variant value) {
    ixa_property_request r = {ixa_builtin_name_key(member), 0, &value, nullptr};
    EXPECT_EQ(ixa_play_work_set_member(button, IXA_TYPE_BUTTON, &r), 0) << member;
    variant_object_free(&value);
  }
  void Pointer(int16_t x, bool pressed) {
    ixa_layer_set_mouse(layer, x, kInY, pressed ? 1 : 0);
    Frame(1.0f / 60);
  }
  int32_t Status(ixa_play_work *button) const {
    return ixa_object_key_get_integer(&button->header, IXA_BUTTON_STATE_SLOT, nullptr) >> 8;
  }
  // The one child the button shows (null: none; fails on more).
  static ixa_play_work *Shown(ixa_play_work *button) {
    EXPECT_TRUE(!button->first_child || !button->first_child->next_sibling) << "one state object at a time";
    return button->first_child;
  }
  ixa_play_work *states[4] = {};
};

TEST_F(SimpleButtonTest, TheButtonShowsTheStateObjectOfItsStatus) {
  ixa_play_work *button = New({Obj(states[0]), Obj(states[1]), Obj(states[2]), Obj(states[3])});
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->header.type, IXA_TYPE_BUTTON);
  EXPECT_TRUE(ixa_play_work_is_parked(button)) << "made by script: parked until added";
  AddToRoot(button);
  const struct {
    int16_t x;
    bool pressed;
    int32_t status, shown;
  } frames[] = {
      {kOutX, false, 1, 0}, {kInX, false, 3, 1}, {kInX, true, 4, 2},
      {kOutX, true, 4, 2},  // dragged out while pressed: still the down state
      {kOutX, false, 1, 0}, {kInX, false, 3, 1}, {kOutX, false, 1, 0},
  };
  for (const auto &k : frames) {
    Pointer(k.x, k.pressed);
    EXPECT_EQ(Status(button), k.status) << k.x << " " << k.pressed;
    EXPECT_EQ(Shown(button), states[k.shown]) << k.x << " " << k.pressed;
    for (int i = 0; i < 3; i++) {
      if (i != k.shown) {
        EXPECT_TRUE(ixa_play_work_is_parked(states[i])) << "state " << i << " goes back to the root list";
      }
    }
  }
  EXPECT_TRUE(ixa_play_work_is_parked(states[3])) << "the hit-test object is only tested, never shown";
}

TEST_F(SimpleButtonTest, ConstructorArgumentsMustBeDisplayObjects) {
  host.clear();
  ixa_play_work *button = New({Obj(states[0]), Null(), ixa_variant{}, IntArg(5), Obj(states[1])});
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(host.logged(1, "new SimpleButton hitTestState is not DisplayObject(")) << "the number";
  EXPECT_FALSE(host.logged(1, "new SimpleButton overState")) << "null is accepted";
  EXPECT_FALSE(host.logged(1, "new SimpleButton downState")) << "undefined is accepted";
  EXPECT_TRUE(host.logged(1, "new[SimpleButton] unsupported variable nr[5]"));
  EXPECT_EQ(Read(button, "upState"), states[0]);
  EXPECT_EQ(Read(button, "overState"), nullptr);
  EXPECT_EQ(Read(button, "hitTestState"), nullptr) << "a refused argument is stored as null";

  // Without a hit-test object the pointer is never over it.
  AddToRoot(button);
  Pointer(kInX, false);
  EXPECT_EQ(Status(button), 1);
  EXPECT_EQ(Shown(button), states[0]);
  ixa_play_work *bare = New({});
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(Read(bare, "downState"), nullptr);
}

TEST_F(SimpleButtonTest, AStoredStateShowsAtTheNextUpdate) {
  ixa_play_work *button = New({Obj(states[0]), Obj(states[1]), Obj(states[2]), Obj(states[3])});
  AddToRoot(button);
  Pointer(kOutX, false);
  ASSERT_EQ(Shown(button), states[0]);
  uint32_t up_id = states[0]->mc_id;
  ixa_play_work *other = Parked(kDown);
  uint32_t other_id = other->mc_id;
  Write(button, "upState", Obj(other));
  EXPECT_EQ(Read(button, "upState"), other);
  Pointer(kOutX, false);
  EXPECT_EQ(Shown(button), states[0]) << "the state shown stays until the status changes";
  Pointer(kInX, false);
  Pointer(kOutX, false);
  EXPECT_EQ(Shown(button), other);
  EXPECT_TRUE(Collected(up_id)) << "a parked object nothing holds is collected";

  host.clear();
  Write(button, "upState", IntArg(3));
  EXPECT_TRUE(host.logged(1, "set SimpleButton.upState data is not DisplayObject("));
  EXPECT_EQ(Read(button, "upState"), nullptr);
  Pointer(kInX, false);
  Pointer(kOutX, false);
  EXPECT_EQ(Shown(button), nullptr) << "no up object: the over object goes";
  EXPECT_TRUE(Collected(other_id));

  // A timeline member of the same name is not the button's.
  Write(button, "enabled", BoolArg(false));
  EXPECT_FALSE(button->display_flags & IXA_DISPLAY_ENABLED);
}

// Shown as a child, the button or its ancestor would contain itself.
TEST_F(SimpleButtonTest, TheButtonOrAnAncestorIsNeverShown) {
  ixa_play_work *holder = Parked(0);
  holder->header.type = 127;
  NativeCall add("addChild", {Obj(holder)});
  ASSERT_EQ(ixa_container_method(Root(), &add.call), 0);
  for (int which = 0; which < 3; which++) {
    ixa_play_work *button = New({});
    NativeCall inner("addChild", {Obj(button)});
    ASSERT_EQ(ixa_container_method(holder, &inner.call), 0);
    ixa_play_work *state = which == 0 ? button : which == 1 ? holder : Root();
    host.clear();
    Write(button, "upState", Obj(state));
    EXPECT_TRUE(host.logged(1, "SimpleButton upState is itself or its ancestor")) << which;
    EXPECT_EQ(Read(button, "upState"), nullptr) << which;
    Pointer(kOutX, false);
    EXPECT_EQ(button->first_child, nullptr) << which;
    EXPECT_EQ(button->parent, holder) << which;
    EXPECT_EQ(holder->parent, Root()) << which;
  }
  // An object that became an ancestor after it was stored is not shown.
  ixa_play_work *outer = Parked(0);
  outer->header.type = 127;
  ixa_play_work *button = New({Obj(outer)});
  NativeCall into_outer("addChild", {Obj(button)});
  ASSERT_EQ(ixa_container_method(outer, &into_outer.call), 0);
  NativeCall onto_root("addChild", {Obj(outer)});
  ASSERT_EQ(ixa_container_method(Root(), &onto_root.call), 0);
  host.clear();
  Pointer(kOutX, false);
  EXPECT_TRUE(host.logged(1, "SimpleButton upState is itself or its ancestor"));
  EXPECT_EQ(button->first_child, nullptr);
  EXPECT_EQ(outer->parent, Root());
}

// A new button waits in the root list while a value holds it; once none
// does and nothing added it, the next advance collects it.
TEST_F(SimpleButtonTest, AnUnheldButtonIsCollected) {
  uint32_t id = 0;
  {
    NativeCall call("SimpleButton", {Obj(states[0])});
    ASSERT_EQ(ixa_abc_call_builtin_class(&call.call, IXA_CLASS_SIMPLE_BUTTON), 0);
    EXPECT_EQ(call.result.tag, IXA_TAG_OBJECT) << "the value holds the button";
    id = static_cast<ixa_play_work *>(ixa_variant_get_object(&call.result))->mc_id;
    Frame(1.0f / 60);
    EXPECT_FALSE(Collected(id));
  }
  Frame(1.0f / 60);
  EXPECT_TRUE(Collected(id));
}

}  // namespace
