// getBounds and getRect of a display object in the space of itself, its
// parent, the stage, or a wrong target.
#include <math.h>

#include "ixa-bounds-methods.h"
#include "ixa-call-fixture.h"
#include "ixa-geom-objects.h"
#include "ixa-geom.h"
#include "ixa-play-fixture.h"

namespace {

// Calls the native bounds methods on a shape turned by 45 degrees and compares the returned
// Rectangle with corners worked out by hand. SetUp builds and loads a small movie, keeps its two
// play works in `parent` and `box`, and turns the box last. The table test then passes different
// target arguments through a NativeCall and reads the four edges back from the call's result.
class BoundsMethodsTest : public IxaPlayFixture {
 protected:
  // Root > sprite "holder" at (200, 100) > shape "box" of 100 x 50 at the
  // holder's origin, turned by 45 degrees.
  void SetUp() override {
    IxaPlayFixture::SetUp();
    ixaw::Movie m;
    m.name = "bounds";
    // The key joins the movie's name and the shape's id, so it has to change along with `m.name`
    // and the 20 in the tags.
    rec.shapes["bounds_shape20"] = {5, {0, 100, 0, 50}};
    const float rect[4] = {0, 100, 0, 50};
    ixaw::Timeline inner;
    ixaw::add_frame(inner, {Put(strings, 1, 20, "box")});
    ixaw::Place holder = ixaw::place_at(1, 10, 200, 100);
    holder.flags |= 0x20;
    holder.name = "holder";
    ixaw::add_frame(m.root, {ixaw::shape_tag(20, rect), ixaw::sprite_tag(10, inner, strings, false),
                             ixaw::place_tag(holder, strings)});
    Load(m);
    ixa_layer_select(Layer());
    parent = Child(Root(), "holder");
    ASSERT_TRUE(parent);
    box = Child(parent, "box");
    ASSERT_TRUE(box);
    ixa_play_work_set_rotation_degrees(box, 45);
  }
  static ixa_variant Work(ixa_play_work *w) {
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, w, w->header.type);
    return v;
  }
  static ixa_variant Stage() {
    ixa_variant v = {};
    // Address 1 is no object to read from; the type number 96 has to identify the stage.
    ixa_variant_set_pointer(&v, reinterpret_cast<void *>(static_cast<uintptr_t>(1)), 96);
    return v;
  }

 public:
  // Public because the table's lambdas reach these through a BoundsMethodsTest reference, which
  // protected access would refuse.
  ixa_play_work *parent = nullptr, *box = nullptr;
};

TEST_F(BoundsMethodsTest, BoundsAreBoxedInTheTargetSpace) {
  // Corners (100, 0), (0, 50) and (100, 50) turn to (d, d), (-h, h) and (d - h, d + h), with d
  // about 70.71 and h about 35.36. In the holder the box spans -h to d and 0 to d + h; the stage
  // adds (200, 100).
  const double h = 50 * M_SQRT1_2, d = 100 * M_SQRT1_2;  // the turned corners
  const struct {
    const char *method;
    std::vector<ixa_variant> (*args)(BoundsMethodsTest &);
    double left, right, top, bottom;
    const char *report;
  } cases[] = {
      {"getBounds", [](BoundsMethodsTest &) { return std::vector{Stage()}; }, 200 - h, 200 + d, 100, 100 + d + h, ""},
      {"getRect", [](BoundsMethodsTest &t) { return std::vector{Work(t.parent)}; }, -h, d, 0, d + h, ""},
      {"getBounds", [](BoundsMethodsTest &t) { return std::vector{Work(t.box)}; }, 0, 100, 0, 50, ""},
      {"getBounds", [](BoundsMethodsTest &) { return std::vector{IntArg(3)}; }, 0, 100, 0, 50,
       "DisplayObject.getBounds targetCoordinateSpace value("},
      {"getBounds", [](BoundsMethodsTest &) { return std::vector<ixa_variant>{}; }, 0, 100, 0, 50,
       "callMethod at DisplayObject [getBounds"},
  };
  for (const auto &c : cases) {
    host.clear();
    NativeCall call(c.method, c.args(*this));
    std::string label = std::string(c.method) + " case left " + std::to_string(c.left);
    // A wrong or absent target still returns 0 and yields the box in its own space, so only the
    // host log tells it apart.
    ASSERT_EQ(ixa_play_work_bounds_method(box, &call.call), 0) << label;
    ASSERT_EQ(call.result.sub, IXA_TYPE_RECTANGLE) << label;
    float edges[4];
    ixa_rectangle_get(static_cast<ixa_object *>(ixa_variant_get_object(&call.result)), edges);
    EXPECT_NEAR(edges[0], c.left, 1e-3) << label;
    EXPECT_NEAR(edges[1], c.right, 1e-3) << label;
    EXPECT_NEAR(edges[2], c.top, 1e-3) << label;
    EXPECT_NEAR(edges[3], c.bottom, 1e-3) << label;
    EXPECT_TRUE(!*c.report || host.logged(1, c.report)) << label;
  }
  NativeCall other("hitTestPoint");
  EXPECT_EQ(ixa_play_work_bounds_method(box, &other.call), -4);
}

}  // namespace
