// Dragging a child with the mouse: locked to its centre or keeping its
// offset, within bounds given in any corner order, and stopping.
#include "ixa-call-fixture.h"
#include "ixa-drag.h"
#include "ixa-geom.h"
#include "ixa-play-fixture.h"

namespace {

class DragTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    LoadCurrent();
    w = ixa_play_work_add_child_by_depth(Root(), 1);
    ixa_play_work_set_position(w, 0, 10);
    ixa_play_work_set_position(w, 1, 20);
  }
  void MouseAt(int16_t x, int16_t y) { ASSERT_EQ(ixa_layer_set_mouse(layer, x, y, 0), 0); }
  int32_t Call(const char *method, std::vector<ixa_variant> args = {}) {
    NativeCall call(method, args);
    return ixa_play_work_drag_method(w, &call.call);
  }
  // A Rectangle argument of its four edges (left, right, top, bottom).
  static ixa_variant Rect(float left, float right, float top, float bottom) {
    ixa_variant v = {};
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
    EXPECT_EQ(host.logged(1, "value("), *c.report != 0) << c.what;
  }
}

TEST_F(DragTest, StoppingOrAnotherDragEndsIt) {
  ixa_play_work *other = ixa_play_work_add_child_by_depth(Root(), 2);
  ASSERT_EQ(Call("startDrag", {BoolArg(true)}), 0);
  NativeCall start("startDrag", {BoolArg(true)});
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

}  // namespace
