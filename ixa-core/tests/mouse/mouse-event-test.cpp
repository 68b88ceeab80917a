// Mouse events of display objects over a writer-built movie: sprite
// "parent" at (100, 50) shows shape "own" (its own area, 100..110) and the
// sprite "child" 20 to the right (120..130), each shape 10 x 10 pixels of
// host geometry. The pointer comes through the layer's mouse and wheel
// exports; each step is one frame, and the listeners (bound to their
// objects) leave a mark when they run, so the marks give the event trace.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ixa-call-fixture.h"
#include "ixa-event-listener.h"
#include "ixa-global.h"
#include "ixa-mouse.h"
#include "ixa-play-fixture.h"
#include "ixa-script-functions.h"
#include "ixa-stage.h"

namespace {

using Trace = std::vector<std::string>;

enum { kMarks = 100 };
const int16_t kChildX = 125, kOwnX = 105, kOutX = 170, kY = 55;

class MouseEventTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    rec.shapes["mice_shape20"] = {5, {0, 10, 0, 10}};
    ixaw::Movie m;
    m.name = "mice";
    m.frame_rate = 60;
    m.xmax = 200, m.ymax = 100;
    const float rect[4] = {0, 10, 0, 10};
    ixaw::Timeline child, parent;
    ixaw::add_frame(child, {Put(strings, 1, 20, "s")});
    ixaw::Place at = ixaw::place_at(2, 10, 20, 0);
    at.flags |= 0x20;
    at.name = "child";
    ixaw::add_frame(parent, {Put(strings, 1, 20, "own"), ixaw::place_tag(at, strings)});
    at = ixaw::place_at(1, 11, 100, 50);
    at.flags |= 0x20;
    at.name = "parent";
    ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), ixaw::sprite_tag(10, child, strings, false),
                             ixaw::sprite_tag(11, parent, strings, false), ixaw::place_tag(at, strings)});
    Load(m);
    ixa_layer_select(Layer());
    parent_ = Child(Root(), "parent");
    ASSERT_NE(parent_, nullptr);
    child_ = Child(parent_, "child");
    ASSERT_NE(child_, nullptr);
    for (ixa_play_work *w : {Root(), parent_, child_, Child(parent_, "own"), Child(child_, "s")})
      w->play_flags |= IXA_PLAY_NEWER;
  }
  void TearDown() override {
    ixa_layer_select(nullptr);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
    scripts.release();
    IxaPlayFixture::TearDown();
  }
  std::string NameOf(const ixa_object *o) const {
    return o == &parent_->header ? "parent" : o == &child_->header ? "child" : o->type == 96 ? "stage" : "?";
  }
  // Listeners bound to the display object (none for the Stage stand-in).
  void Listen(ixa_object *o, std::initializer_list<const char *> events) {
    for (const char *event : events) {
      int n = (int)labels.size();
      labels.push_back(NameOf(o) + ":" + event);
      ixa_object *bound = o->type == 96 ? nullptr : o;
      ixa_variant f = scripts.make(ixaw::Code().op(vmtest::kIncLocalI).u30(kMarks + n).op(vmtest::kReturnVoid), 1,
                                   bound);
      ixa_name_key key = {nullptr, (uint16_t)ixa_script_name_id(event), 0};
      ASSERT_EQ(ixa_event_listener_add(o, &key, &f, false), 0) << event;
    }
  }
  void Listen(ixa_play_work *w, std::initializer_list<const char *> events) { Listen(&w->header, events); }
  // The listeners that ran since the last step, in order.
  Trace Ran() const {
    static const std::string kMark = "inc local data not exist(";
    Trace out;
    for (const IxaReport &r : host.reports)
      if (r.text.rfind(kMark, 0) == 0) out.push_back(labels.at(std::stoi(r.text.substr(kMark.size())) - kMarks));
    return out;
  }
  // One frame of `seconds` with the pointer at (x, y) and these buttons
  // (1 left, 2 middle, 4 right); `between` runs after the frame's mouse
  // step, before the layer advances.
  Trace Step(int16_t x, int16_t y, int16_t buttons, float seconds = 1.0f / 60, std::function<void()> between = {}) {
    host.clear();
    EXPECT_EQ(ixa_layer_set_mouse(layer, x, y, buttons), 0);
    ixa_frame_begin();
    if (between) between();
    ixa_system_advance(seconds, IXA_ADVANCE_ALL, 0);
    ixa_frame_end();
    return Ran();
  }
  static void SetFlag(ixa_play_work *w, const char *member, bool on) {
    ixa_variant value = {};
    ixa_variant_set_boolean(&value, on);
    ixa_property_request r = {ixa_builtin_name_key(member), 0, &value, nullptr};
    EXPECT_EQ(ixa_play_work_set_member(w, w->header.type, &r), 0) << member;
  }

  ScriptFunctions scripts;
  std::vector<std::string> labels;
  ixa_play_work *parent_ = nullptr, *child_ = nullptr;
};

// Each step lasts a tenth of a second: six frame periods, one pointer.
TEST_F(MouseEventTest, ClicksATenthApartGiveClickThenDoubleClick) {
  Listen(child_, {"click", "doubleClick"});
  SetFlag(child_, "doubleClickEnabled", true);
  const float kTenth = 0.1f;
  EXPECT_EQ(Step(kChildX, kY, 0, kTenth), Trace{}) << "the first update sends nothing";
  EXPECT_EQ(Step(kChildX, kY, 1, kTenth), Trace{});
  EXPECT_EQ(Step(kChildX, kY, 0, kTenth), Trace{"child:click"});
  EXPECT_EQ(Step(kChildX, kY, 1, kTenth), Trace{});
  EXPECT_EQ(Step(kChildX, kY, 0, kTenth), Trace{"child:doubleClick"}) << "0.2 s after the click";
  EXPECT_EQ(Step(kChildX, kY, 1, kTenth), Trace{});
  EXPECT_EQ(Step(kChildX, kY, 0, kTenth), Trace{"child:click"}) << "a third click starts again";
  // Too slow for a double click, and none at all once they are off.
  EXPECT_EQ(Step(kChildX, kY, 1, 0.3f), Trace{});
  EXPECT_EQ(Step(kChildX, kY, 0, kTenth), Trace{"child:click"});
  SetFlag(child_, "doubleClickEnabled", false);
  EXPECT_EQ(Step(kChildX, kY, 1, kTenth), Trace{});
  EXPECT_EQ(Step(kChildX, kY, 0, kTenth), Trace{"child:click"});
}

TEST_F(MouseEventTest, FromAChildToItsParentsOtherArea) {
  Listen(parent_, {"mouseOut", "mouseOver", "rollOut", "rollOver"});
  Listen(child_, {"mouseOut", "mouseOver", "rollOut", "rollOver"});
  EXPECT_EQ(Step(kChildX, kY, 0), Trace{});
  EXPECT_EQ(Step(kChildX, kY, 0), Trace{}) << "nothing changed";
  // A frame of a tenth of a second (six passes) sends each event once.
  EXPECT_EQ(Step(kOwnX, kY, 0, 0.1f),
            (Trace{"parent:mouseOut", "parent:mouseOver", "child:mouseOut", "child:rollOut"}))
      << "the parent stays over: no roll event for it";
  EXPECT_EQ(Step(kOutX, kY, 0), (Trace{"parent:mouseOut", "parent:rollOut"}));
  EXPECT_EQ(Step(kChildX, kY, 0),
            (Trace{"parent:rollOver", "parent:mouseOver", "child:rollOver", "child:mouseOver"}));
}

TEST_F(MouseEventTest, NothingOnTheFirstUpdateWhateverTheButtons) {
  Listen(child_, {"mouseDown", "mouseUp", "click", "rollOver", "mouseOver", "releaseOutside"});
  EXPECT_EQ(Step(kChildX, kY, 7), Trace{});
  EXPECT_EQ(ixa_object_key_get_integer(&child_->header, IXA_MOUSE_STATE_SLOT, nullptr),
            0x1 | 0x2 | 0x1C | 4 << 8 | 4 << 12 | 4 << 16)
      << "valid, over, three buttons down, each down and over";
  EXPECT_EQ(Step(kChildX, kY, 0), Trace{"child:mouseUp"}) << "no press was seen, so no click";
}

TEST_F(MouseEventTest, ReleasingOutsideIsTheLeftButtonsOnly) {
  Listen(parent_, {"releaseOutside", "click"});
  Listen(child_, {"mouseDown", "mouseUp", "releaseOutside", "click", "middleMouseDown", "middleMouseUp",
                  "middleClick", "rightMouseDown", "rightClick"});
  Step(kChildX, kY, 0);
  EXPECT_EQ(Step(kChildX, kY, 1), Trace{"child:mouseDown"});
  EXPECT_EQ(Step(kOutX, kY, 1), Trace{});
  EXPECT_EQ(Step(kOutX, kY, 0), (Trace{"parent:releaseOutside", "child:releaseOutside"}))
      << "the parent was pressed through its child";
  for (int16_t button : {2, 4}) {
    SCOPED_TRACE(button);
    Step(kChildX, kY, 0);
    EXPECT_EQ(Step(kChildX, kY, button), Trace{button == 2 ? "child:middleMouseDown" : "child:rightMouseDown"});
    EXPECT_EQ(Step(kOutX, kY, button), Trace{});
    EXPECT_EQ(Step(kOutX, kY, 0), Trace{}) << "no release-outside event";
  }
  Step(kChildX, kY, 0);
  Step(kChildX, kY, 2);
  EXPECT_EQ(Step(kChildX, kY, 0), (Trace{"child:middleMouseUp", "child:middleClick"}));
  Step(kChildX, kY, 4);
  EXPECT_EQ(Step(kChildX, kY, 0), Trace{"child:rightClick"});
  // Pressed over the parent's own area, released over the child: the
  // parent stayed over, but the child is not the press target, so a
  // release outside rather than a click; the child only sees the button
  // go up (button events come in an earlier row).
  Step(kOwnX, kY, 0);
  Step(kOwnX, kY, 1);
  EXPECT_EQ(Step(kChildX, kY, 0), (Trace{"child:mouseUp", "parent:releaseOutside"}));
}

TEST_F(MouseEventTest, WithMouseEventsOffOnlyTheAlwaysAllowedOnesGo) {
  Listen(child_, {"mouseDown", "click", "middleClick"});
  Step(kChildX, kY, 0);
  EXPECT_EQ(Step(kChildX, kY, 3), Trace{"child:mouseDown"});
  auto off = [this] { ixa_layer_set_flags(layer, IXA_RENDER_MOUSE, 0); };
  EXPECT_EQ(Step(kChildX, kY, 0, 1.0f / 60, off), Trace{"child:middleClick"});
}

TEST_F(MouseEventTest, AClipClosedToTheMouseAnswersForItsChildren) {
  Listen(parent_, {"click"});
  Listen(child_, {"click"});
  Step(kChildX, kY, 0);
  Step(kChildX, kY, 1);
  EXPECT_EQ(Step(kChildX, kY, 0), (Trace{"parent:click", "child:click"}));
  EXPECT_EQ(Layer()->focus_target, child_);
  SetFlag(parent_, "mouseChildren", false);
  Step(kChildX, kY, 0);
  EXPECT_EQ(Layer()->focus_target, parent_) << "the clip itself";
  Step(kChildX, kY, 1);
  EXPECT_EQ(Step(kChildX, kY, 0), Trace{"parent:click"});
  SetFlag(parent_, "mouseEnabled", false);
  Step(kChildX, kY, 1);
  EXPECT_EQ(Layer()->focus_target, nullptr);
  EXPECT_EQ(Step(kChildX, kY, 0), Trace{});
}

// Only pointer button listeners make an object a mouse target itself.
TEST_F(MouseEventTest, MotionAndWheelReachObjectsUnderThePointer) {
  Listen(child_, {"mouseMove", "mouseWheel"});
  Step(kChildX, kY, 0);
  EXPECT_EQ(Step(kChildX + 2, kY, 0), Trace{}) << "not a target of its own";
  Listen(child_, {"mouseDown"});
  Step(kChildX, kY, 0);
  EXPECT_EQ(Step(kChildX, kY, 0), Trace{}) << "no motion";
  EXPECT_EQ(Step(kChildX + 2, kY, 0), Trace{"child:mouseMove"});
  EXPECT_EQ(ixa_layer_add_wheel(layer, 3), 0);
  EXPECT_EQ(Step(kChildX + 2, kY, 0), Trace{"child:mouseWheel"});
  EXPECT_EQ(Step(kOutX, kY, 0), Trace{}) << "not over it";
}

// The Stage's own pointer update, right after the first level's in each
// frame: the pointer over the stage area, something under the pointer
// before and now, and leaving the area with the left button.
TEST_F(MouseEventTest, TheStageHearsThePointerLeaveItsArea) {
  ixa_layer_select(Layer());
  ixa_stage *stage = ixa_stage_get();
  ASSERT_NE(stage, nullptr);
  Listen(child_, {"mouseDown"});  // a target under the pointer at kChildX
  Listen(&stage->header, {"mouseOver", "mouseOut", "rollOver", "mouseUp", "mouseLeave", "click", "doubleClick"});
  auto step = [&](int16_t x, int16_t buttons) { return Step(x, kY, buttons); };
  const int16_t kEmptyX = 50, kOffX = 250;
  EXPECT_EQ(step(kEmptyX, 0), Trace{});
  EXPECT_EQ(step(kChildX, 0), Trace{"stage:mouseOver"}) << "something under the pointer now; no roll events";
  EXPECT_EQ(step(kEmptyX, 0), Trace{"stage:mouseOut"});
  step(kEmptyX, 1);
  EXPECT_EQ(step(kEmptyX, 0), (Trace{"stage:mouseUp", "stage:click"})) << "nothing under it: the Stage's own click";
  stage->flags_a |= IXA_STAGE_DOUBLE_CLICK;
  step(kEmptyX, 1);
  EXPECT_EQ(step(kEmptyX, 0), (Trace{"stage:mouseUp", "stage:click"}));
  step(kEmptyX, 1);
  EXPECT_EQ(step(kEmptyX, 0), (Trace{"stage:mouseUp", "stage:doubleClick"}));
  EXPECT_EQ(step(kOffX, 0), Trace{"stage:mouseLeave"});
  step(kEmptyX, 0);
  step(kEmptyX, 1);
  EXPECT_EQ(step(kOffX, 0), (Trace{"stage:mouseUp", "stage:mouseLeave"})) << "released off the stage";
}

// Mouse shows and hides the host's cursor; MouseCursor names its shapes.
TEST_F(MouseEventTest, MouseAndMouseCursorClasses) {
  const struct {
    const char *method;
    std::vector<ixa_variant> args;
    const char *line;
    bool warned;
  } calls[] = {{"hide", {}, "mouse_disp 0", false}, {"show", {}, "mouse_disp 1", false},
               {"hide", {IntArg(1)}, "mouse_disp 0", true}};
  for (const auto &k : calls) {
    SCOPED_TRACE(k.method);
    host.clear();
    rec.trace.clear();
    NativeCall c(k.method, k.args);
    ixa_frame_begin();
    EXPECT_EQ(ixa_mouse_static(&c.call), 0);
    ixa_frame_end();
    EXPECT_NE(std::find(rec.trace.begin(), rec.trace.end(), k.line), rec.trace.end());
    EXPECT_EQ(host.logged(1, "callMethod at Mouse [" + std::string(k.method)), k.warned);
  }
  NativeCall other("toString");
  EXPECT_EQ(ixa_mouse_static(&other.call), -4);
  NativeCall cursor("cursor");
  ixa_variant_set_text(&cursor.result, "hand");
  host.clear();
  EXPECT_EQ(ixa_mouse_static_set(&cursor.call), 0);
  EXPECT_TRUE(host.logged(1, "set Mouse.cursor value("));

  const std::map<std::string, std::string> constants = {
      {"ARROW", "arrow"}, {"AUTO", "auto"}, {"BUTTON", "button"}, {"HAND", "hand"}, {"IBEAM", "ibeam"}};
  for (const auto &[name, value] : constants) {
    NativeCall c(name.c_str());
    EXPECT_EQ(ixa_abc_method_getproperty_builtin_class(&c.call, 330), 0) << name;
    EXPECT_EQ(c.text(), value);
  }
}

}  // namespace
