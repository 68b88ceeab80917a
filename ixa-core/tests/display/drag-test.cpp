// Dragging a child with the mouse: locked to its centre or keeping its
// offset, within bounds given in any corner order, and stopping.
#include "ixa-call-fixture.h"
#include "ixa-data-format.h"
#include "ixa-drag.h"
#include "ixa-geom.h"
#include "ixa-play-fixture.h"

namespace {

// Drives dragging through the native startDrag and stopDrag calls and reads the outcome from the
// play work's matrix and the layer's drag target. A test sets the mouse, starts a drag, moves the
// mouse and then runs a drag step, which is what moves the object. The second fixture drags one
// clip over another and reads the drop target as text, once for each script dialect.
class DragTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    LoadCurrent();
    w = ixa_play_work_add_child_by_depth(Root(), 1);
    ixa_play_work_set_position(w, 0, 10);
    ixa_play_work_set_position(w, 1, 20);
  }
  // This only records the mouse position; the tests follow it with ixa_layer_drag_step to move the
  // dragged object.
  void MouseAt(int16_t x, int16_t y) { ASSERT_EQ(ixa_layer_set_mouse(layer, x, y, 0), 0); }
  int32_t Call(const char *method, std::vector<ixa_variant> args = {}) {
    NativeCall call(method, args);
    return ixa_play_work_drag_method(w, &call.call);
  }
  // A Rectangle argument of its four edges (left, right, top, bottom).
  static ixa_variant Rect(float left, float right, float top, float bottom) {
    ixa_variant v = {};
    // The edges go in unsorted, so a left of 100 with a right of 50 reaches startDrag as a
    // negative width.
    const ixaRect r = {left, right, top, bottom};
    ixa_geom_set_rect_result(&v, &r);
    return v;
  }
  static ixa_variant Null() {
    ixa_variant v = {};
    ixa_variant_set_null(&v);
    return v;
  }
  ixa_play_work *w = nullptr;
};

TEST_F(DragTest, TheObjectFollowsTheMouseWithinItsBounds) {
  // Edges 100 and 50 are taken as the range 50 to 100: mouse x 300 stops at 100 and x 20 at 50,
  // and y 90 stops at 40 in a range of 0 to 40. Without the lock, an object at (10, 20) grabbed at
  // (0, 0) keeps that offset, so mouse (5, 5) puts it at (15, 25).
  const struct {
    const char *what;
    std::vector<ixa_variant> (*args)();
    int16_t move_x, move_y;
    float x, y;
    const char *report;
  } cases[] = {
      {"negative width, right of it", [] { return std::vector{BoolArg(true), Rect(100, 50, 0, 40)}; }, 300, 10, 100, 10,
       ""},
      {"negative width, below left", [] { return std::vector{BoolArg(true), Rect(100, 50, 40, 0)}; }, 20, 90, 50, 40,
       ""},
      {"offset kept, no bounds", [] { return std::vector<ixa_variant>{}; }, 5, 5, 15, 25, ""},
      {"null bounds", [] { return std::vector{BoolArg(true), Null()}; }, 7, 8, 7, 8, ""},
      {"bounds not a Rectangle", [] { return std::vector{BoolArg(true), IntArg(3)}; }, 300, 10, 300, 10,
       "Sprite.startDrag bounds value("},
  };
  for (const auto &c : cases) {
    // Position and mouse go back to their start before startDrag, since the kept offset depends on
    // both and the previous row moved them.
    ixa_play_work_set_position(w, 0, 10);
    ixa_play_work_set_position(w, 1, 20);
    MouseAt(0, 0);
    host.clear();
    ASSERT_EQ(Call("startDrag", c.args()), 0) << c.what;
    EXPECT_EQ(Layer()->drag_target, w) << c.what;
    MouseAt(c.move_x, c.move_y);
    ixa_layer_drag_step(Layer());
    EXPECT_FLOAT_EQ(w->matrix[12], c.x) << c.what;
    EXPECT_FLOAT_EQ(w->matrix[13], c.y) << c.what;
    EXPECT_TRUE(!*c.report || host.logged(1, c.report)) << c.what;
    // Also proves silence: a row with an empty report must log no bad value.
    EXPECT_EQ(host.logged(1, "value("), *c.report != 0) << c.what;
  }
}

TEST_F(DragTest, StoppingOrAnotherDragEndsIt) {
  ixa_play_work *other = ixa_play_work_add_child_by_depth(Root(), 2);
  ASSERT_EQ(Call("startDrag", {BoolArg(true)}), 0);
  NativeCall start("startDrag", {BoolArg(true)});
  // Starting the second drag replaces the first without a stopDrag, as a layer has one drag
  // target.
  ASSERT_EQ(ixa_play_work_drag_method(other, &start.call), 0);
  MouseAt(40, 50);
  ixa_layer_drag_step(Layer());
  EXPECT_FLOAT_EQ(w->matrix[12], 10) << "the first drag was stopped";
  EXPECT_FLOAT_EQ(other->matrix[12], 40);
  ASSERT_EQ(Call("stopDrag"), 0);
  EXPECT_EQ(Layer()->drag_target, nullptr);
  MouseAt(90, 90);
  ixa_layer_drag_step(Layer());
  EXPECT_FLOAT_EQ(other->matrix[12], 40) << "nothing moves after stopDrag";
  EXPECT_EQ(Call("hitTestPoint"), -4);
}

// A writer-built movie of two clips, each holding a shape (10 x 10 pixels
// of host geometry): target "t" at (50, 50), the dragged "d" above it, in
// either dialect.
class DropTargetTest : public IxaPlayFixture, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    // Keys are the movie's name and the shape's id, here "drops_shape20" and "drops_shape21"; they
    // must match `m.name` and the tags.
    for (int id = 20; id <= 21; id++) rec.shapes["drops_shape" + std::to_string(id)] = {id, {0, 10, 0, 10}};
    ixaw::Movie m;
    m.name = "drops";
    m.xmax = 200, m.ymax = 200;
    if (GetParam()) m.flags |= IXA_DATA_NEWER_SCRIPTS;
    const float rect[4] = {0, 10, 0, 10};
    std::vector<ixaw::Tag> tags = {ixaw::shape_tag(20, rect), ixaw::shape_tag(21, rect)};
    for (uint16_t id = 20; id <= 21; id++) {
      ixaw::Timeline inner;
      ixaw::add_frame(inner, {ixaw::place_tag(ixaw::place_at(1, id, 0, 0), strings)});
      // Shape 20 goes into sprite 30 and shape 21 into sprite 31, the ids that the placements
      // below use.
      tags.push_back(ixaw::sprite_tag((uint16_t)(id + 10), inner, strings, false));
    }
    const struct {
      uint16_t depth, id;
      float x;
      const char *name;
    } places[] = {{1, 30, 50, "t"}, {2, 31, 0, "d"}};
    for (const auto &k : places) {
      // One number serves for both axes, so "t" stands at (50, 50) and "d" at (0, 0).
      ixaw::Place p = ixaw::place_at(k.depth, k.id, k.x, k.x);
      p.flags |= 0x20;
      p.name = k.name;
      tags.push_back(ixaw::place_tag(p, strings));
    }
    ixaw::add_frame(m.root, tags);
    Load(m);
    ixa_layer_select(Layer());
    t = Child(Root(), "t"), d = Child(Root(), "d");
  }
  void DragTo(int16_t x, int16_t y) {
    ASSERT_EQ(ixa_layer_set_mouse(layer, x, y, 0), 0);
    ixa_layer_drag_step(Layer());
  }
  int32_t Call(const char *method, std::vector<ixa_variant> args = {}) {
    NativeCall call(method, args);
    return ixa_play_work_drag_method(d, &call.call);
  }
  // dropTarget in the movie's dialect, as text: "undefined", "null", the
  // object's name, or the older dialect's path.
  std::string DropTarget() {
    ixa_variant out = {};
    ixa_property_request r = {ixa_builtin_name_key(GetParam() ? "dropTarget" : "_droptarget"), 0, nullptr, &out};
    EXPECT_EQ(ixa_play_work_get_member(d, d->header.type, &r), 0);
    std::string text;
    // The order matters: undefined is settled first, then a real object, and only then an object
    // value that holds nothing. Text is put in quotes so that an empty path reads as '' and cannot
    // be mistaken for the other answers.
    if (out.tag == IXA_TAG_UNDEFINED) text = "undefined";
    else if (auto *w = static_cast<ixa_play_work *>(ixa_variant_get_object(&out))) text = ixa_play_work_name_text(w);
    else if (out.tag == IXA_TAG_POINTER || out.tag == IXA_TAG_OBJECT) text = "null";
    else text = "'" + std::string(ixa_variant_get_text(&out)) + "'";
    // Freed only after the text has been copied into the string.
    variant_object_free(&out);
    return text;
  }
  ixa_play_work *t = nullptr, *d = nullptr;
};

TEST_P(DropTargetTest, TheDropTargetIsWhatLiesUnderTheDraggedObject) {
  bool newer = GetParam();
  ASSERT_TRUE(t && d);
  EXPECT_EQ(DropTarget(), "undefined") << "before any drag";
  ASSERT_EQ(Call("startDrag", {BoolArg(true)}), 0);
  // The target covers 50 to 60 on both axes. The dragged clip lies under the mouse as well, but is
  // not reported as its own drop target.
  DragTo(55, 55);
  EXPECT_FLOAT_EQ(d->matrix[12], 55);
  EXPECT_EQ(DropTarget(), newer ? "t" : "'/t'") << "recomputed while dragged";
  ASSERT_EQ(Call("stopDrag"), 0);
  // With the drag stopped this moves only the mouse, so the answer must still be the one from the
  // stop.
  DragTo(150, 150);
  EXPECT_EQ(DropTarget(), newer ? "t" : "'/t'") << "kept from the stop";
  ASSERT_EQ(Call("startDrag", {BoolArg(true)}), 0);
  // The new drag carries the clip clear of the target before stopping, which replaces the kept
  // answer by an empty one.
  DragTo(150, 150);
  ASSERT_EQ(Call("stopDrag"), 0);
  EXPECT_EQ(DropTarget(), newer ? "null" : "''") << "nothing under it";
}

INSTANTIATE_TEST_SUITE_P(Dialects, DropTargetTest, testing::Bool());

}  // namespace
