// Display objects drawn on through their Graphics methods, called the way
// the interpreter calls them, with lists and areas to check the drawing.
#ifndef GRAPHICS_FIXTURE_H
#define GRAPHICS_FIXTURE_H

#include <math.h>

#include "../geom/geom-fixture.h"
#include "ixa-array.h"
#include "ixa-error.h"
#include "ixa-graphics.h"
#include "ixa-number.h"
#include "ixa-shape-bitmap.h"
#include "ixa-shape-build.h"

// Run() works on ixa_object pointers, so Call passes the address of w->header and the cast turns
// it back into the play work. This relies on header being the first member.
inline int32_t GraphicsCall(ixa_object *o, ixa_native_call *call) {
  return ixa_graphics_method(reinterpret_cast<ixa_play_work *>(o), call);
}

inline ixa_variant NullArg() {
  // A zeroed variant is undefined, not null, so null has to be set explicitly.
  ixa_variant v = {};
  ixa_variant_set_null(&v);
  return v;
}

// Two sprites "a" and "b" on a 200 x 200 stage.
class GraphicsFixture : public GeomPlayTest {
 protected:
  void SetUp() override {
    GeomPlayTest::SetUp();
    ixaw::Movie m;
    m.name = "drawn";
    // movie_flags is read here, so a derived fixture must set it before this SetUp runs.
    m.flags |= movie_flags;
    m.xmax = 200, m.ymax = 200;
    ixaw::Timeline inner;
    ixaw::add_frame(inner, {});
    ixaw::add_frame(m.root, {ixaw::sprite_tag(10, inner, strings, false), Put(strings, 1, 10, "a"),
                             Put(strings, 2, 10, "b")});
    Load(m);
    ixa_layer_select(Layer());
    a = Child(Root(), "a"), b = Child(Root(), "b");
    // Pending errors are cleared here and again in TearDown, so an error raised in one test does
    // not reach the next.
    ixa_error_clear_pending();
  }
  void TearDown() override {
    ixa_error_clear_pending();
    GeomPlayTest::TearDown();
  }

  int32_t Call(ixa_play_work *w, const char *method, std::vector<ixa_variant> args = {}) {
    return Run(GraphicsCall, &w->header, method, std::move(args));
  }
  int32_t Call(const char *method, std::vector<ixa_variant> args = {}) { return Call(a, method, std::move(args)); }

  ixa_object *List(int32_t element_class, const std::vector<double> &values) {
    // The list is created at its full length, so the stores below stay within range.
    ixa_object *list = Hold(ixa_vector_new(element_class, (int32_t)values.size(), false));
    for (size_t i = 0; i < values.size(); i++) {
      ixa_variant v = {};
      if (element_class == IXA_CLASS_INT) ixa_variant_set_integer(&v, (int32_t)values[i]);
      else ixa_variant_set_double(&v, values[i]);
      EXPECT_EQ(ixa_vector_set_element(list, (int32_t)i, &v), 0);
    }
    return list;
  }
  ixa_variant Ints(const std::vector<double> &values) { return Ref(List(IXA_CLASS_INT, values)); }
  ixa_variant Numbers(const std::vector<double> &values) { return Ref(List(IXA_CLASS_NUMBER, values)); }

  // The meshes of a's drawing, built.
  ixa_shape *Built(ixa_play_work *w = nullptr) {
    // The drawing may be null when the sprite has none; Built then returns null and Area gives 0.
    ixa_shape *s = ixa_play_work_graphics(w ? w : a, false);
    if (s) ixa_shape_rebuild(s);
    return s;
  }
  // Area covered by the triangle meshes of a's drawing.
  double Area(ixa_play_work *w = nullptr) {
    ixa_shape *s = Built(w);
    double area = 0;
    for (int32_t i = 0; s && i < s->geometry.meshes.count; i++) {
      const ixa_mesh &m = s->geometry.meshes.meshes[i];
      const int32_t step = m.floats_per_vertex;
      for (int32_t t = 0; t + 2 < m.vertex_count; t += 3) {
        // The position is the last two floats of a vertex, so step - 2 skips whatever precedes it.
        const float *v = m.vertices + step * t + (step - 2);
        const float *p = v, *q = v + step, *r = v + 2 * step;
        // Half the absolute cross product, so winding does not matter; overlaps count twice.
        // (0,0), (10,0), (10,10) gives |10*10 - 10*0| / 2 = 50, and two such triangles make a 10
        // by 10 square.
        area += fabs(((double)q[0] - p[0]) * ((double)r[1] - p[1]) - ((double)r[0] - p[0]) * ((double)q[1] - p[1])) / 2;
      }
    }
    return area;
  }

  ixa_play_work *a = nullptr, *b = nullptr;
  uint32_t movie_flags = 0;  // header flags of the movie
};

#endif
