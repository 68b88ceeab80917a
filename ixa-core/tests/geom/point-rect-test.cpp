/*
 * Drives script Point and Rectangle objects through their native construct, get, set, call and
 * static entry points. The calls leave their outcome in shared fields such as last_object,
 * last_text, last_bool and last_number, so a result has to be checked before the next call can
 * replace it. Status 0 means the member was handled and -4 that the name was refused. Bad
 * arguments seldom show up in the status: they appear as NaN coordinates, an unchanged object or a
 * level 1 report. That is why host.clear() comes before many report checks, so an older message
 * can't satisfy them.
 */
#include <gtest/gtest.h>

#include "geom-fixture.h"

class GeomPointTest : public GeomTest {
 protected:
  ixa_object *NewPoint(double x, double y) {
    return Construct(ixa_geom_point_construct, "Point", {DoubleArg(x), DoubleArg(y)});
  }
  // A failed ASSERT_NE leaves only this helper, not the calling test, but it does keep the null
  // pointer from being read. NaN is unequal even to itself, so an expected NaN needs its own
  // branch; a plain float comparison would fail on a correct result.
  void ExpectPoint(ixa_object *p, float x, float y) {
    ASSERT_NE(p, nullptr);
    const float *d = ixa_geom_point_data(p);
    if (isnan(x)) EXPECT_TRUE(isnan(d[0])) << d[0];
    else EXPECT_FLOAT_EQ(d[0], x);
    if (isnan(y)) EXPECT_TRUE(isnan(d[1])) << d[1];
    else EXPECT_FLOAT_EQ(d[1], y);
  }
};

TEST_F(GeomPointTest, MembersAndText) {
  ixa_object *p = NewPoint(1.5, -2);
  EXPECT_EQ(Run(ixa_geom_point_call, p, "toString"), 0);
  EXPECT_EQ(last_text, "(x=1.5, y=-2)");
  // sqrt(1.5 * 1.5 + 2 * 2) = sqrt(6.25) = 2.5, a value binary floating point holds exactly.
  EXPECT_DOUBLE_EQ(GetNumber(ixa_geom_point_get, p, "length"), 2.5);
  EXPECT_EQ(Set(ixa_geom_point_set, p, "x", IntArg(3)), 0);
  EXPECT_DOUBLE_EQ(GetNumber(ixa_geom_point_get, p, "x"), 3);
  EXPECT_EQ(Run(ixa_geom_point_get, p, "nothing"), -4);
  // length can be read but not assigned: the write is refused with the same -4 as an unknown name.
  EXPECT_EQ(Set(ixa_geom_point_set, p, "length", IntArg(3)), -4);
  ExpectPoint(Construct(ixa_geom_point_construct, "Point"), 0, 0);
}

TEST_F(GeomPointTest, MethodsMakeNewPointsOrChangeThisOne) {
  ixa_object *p = NewPoint(1, 2);
  ixa_object *q = NewPoint(10, 20);
  Run(ixa_geom_point_call, p, "add", {Ref(q)});
  ExpectPoint(last_object, 11, 22);
  // add left p at (1, 2), so this gives 1 - 10 = -9 and 2 - 20 = -18. Had add changed p, the
  // result would be (1, 2) instead.
  Run(ixa_geom_point_call, p, "subtract", {Ref(q)});
  ExpectPoint(last_object, -9, -18);
  Run(ixa_geom_point_call, p, "clone");
  // Equal coordinates alone would also pass if clone returned p itself, so identity is compared
  // first.
  EXPECT_NE(last_object, p);
  ExpectPoint(last_object, 1, 2);
  Run(ixa_geom_point_call, p, "equals", {Ref(q)});
  EXPECT_FALSE(last_bool);
  // From here on the methods change p in place, and each expectation builds on the step before it.
  Run(ixa_geom_point_call, p, "offset", {IntArg(1), IntArg(1)});
  ExpectPoint(p, 2, 3);
  Run(ixa_geom_point_call, p, "copyFrom", {Ref(q)});
  ExpectPoint(p, 10, 20);
  Run(ixa_geom_point_call, p, "equals", {Ref(q)});
  EXPECT_TRUE(last_bool);
  Run(ixa_geom_point_call, p, "setTo", {IntArg(3), IntArg(4)});
  // (3, 4) has length 5, so normalizing to 10 doubles both coordinates to (6, 8).
  Run(ixa_geom_point_call, p, "normalize", {IntArg(10)});
  ExpectPoint(p, 6, 8);
}

TEST_F(GeomPointTest, WrongAndMissingArguments) {
  ixa_object *p = NewPoint(1, 2);
  ixa_object *r = Construct(ixa_geom_rect_construct, "Rectangle");
  // add and subtract with no Point: NaN, the wrong one logged.
  for (const char *method : {"add", "subtract"}) {
    // Cleared on each pass, so a report from add can't stand in for the one expected from
    // subtract.
    host.clear();
    Run(ixa_geom_point_call, p, method, {Ref(r)});
    ExpectPoint(last_object, NAN, NAN);
    EXPECT_TRUE(host.logged(1, std::string("Point_W.") + method + " point is not Point_W(")) << method;
    // With no argument the result is still a new NaN point, but the report names the call instead
    // of the argument's type.
    Run(ixa_geom_point_call, p, method);
    ExpectPoint(last_object, NAN, NAN);
    EXPECT_TRUE(host.logged(1, std::string("callMethod at point_W [") + method));
  }
  // A Rectangle is never taken for a Point here: equals answers false and copyFrom leaves p alone.
  // setTo with a single number writes nothing, not even x.
  Run(ixa_geom_point_call, p, "equals", {Ref(r)});
  EXPECT_FALSE(last_bool);
  Run(ixa_geom_point_call, p, "copyFrom", {Ref(r)});
  ExpectPoint(p, 1, 2);
  Run(ixa_geom_point_call, p, "setTo", {IntArg(7)});
  ExpectPoint(p, 1, 2);

  host.clear();
  // A thickness of 0 is reported and p keeps its coordinates; it does not collapse to (0, 0).
  Run(ixa_geom_point_call, p, "normalize", {IntArg(0)});
  EXPECT_TRUE(host.logged(1, "Point_W.normalize thickness value(")) ;
  ExpectPoint(p, 1, 2);
  // A point of length 0 has no direction to scale along. Dividing by its length would give NaN, so
  // it has to stay at (0, 0).
  ixa_object *zero = NewPoint(0, 0);
  Run(ixa_geom_point_call, zero, "normalize", {IntArg(5)});
  ExpectPoint(zero, 0, 0);

  host.clear();
  // Each coordinate is handled on its own: x becomes 1 + 1 = 2 while the text turns only y into
  // NaN.
  Run(ixa_geom_point_call, p, "offset", {IntArg(1), TextArg("abc")});
  ExpectPoint(p, 2, NAN);
  EXPECT_TRUE(host.logged(1, "Point_W.offset dy is not Number_W("));
  Run(ixa_geom_point_call, p, "offset");
  ExpectPoint(p, NAN, NAN);
}

TEST_F(GeomPointTest, StaticMethods) {
  // Reading a static method by name gives a method value without running it. x belongs to
  // instances, so the class refuses it.
  EXPECT_EQ(RunStatic(ixa_geom_point_static, "polar", {}), 0);
  EXPECT_EQ(last_tag, IXA_TAG_BUILTIN_METHOD);
  EXPECT_EQ(RunStatic(ixa_geom_point_static, "x", {}), -4);

  // With no arguments the result is the point at length 1 and angle 0.
  RunStatic(ixa_geom_point_call_static, "polar", {});
  ExpectPoint(last_object, 1, 0);
  RunStatic(ixa_geom_point_call_static, "polar", {IntArg(2), DoubleArg(M_PI / 2)});
  // The double nearest to half pi has a cosine that is not quite 0, so x is compared with a
  // tolerance.
  EXPECT_NEAR(ixa_geom_point_data(last_object)[0], 0, 1e-6);
  EXPECT_FLOAT_EQ(ixa_geom_point_data(last_object)[1], 2);
  // One bad argument spoils both coordinates, even though the angle is a valid 0.
  RunStatic(ixa_geom_point_call_static, "polar", {TextArg("x"), IntArg(0)});
  ExpectPoint(last_object, NAN, NAN);

  ixa_object *a = NewPoint(0, 0);
  ixa_object *b = NewPoint(3, 4);
  RunStatic(ixa_geom_point_call_static, "distance", {Ref(a), Ref(b)});
  EXPECT_DOUBLE_EQ(last_number, 5);
  RunStatic(ixa_geom_point_call_static, "distance", {Ref(a)});
  EXPECT_TRUE(isnan(last_number));
  // The fraction weighs the first point: x = 0.25 * 0 + 0.75 * 3 = 2.25 and y = 0.75 * 4 = 3. A
  // fraction of 1 would therefore give a, not b.
  RunStatic(ixa_geom_point_call_static, "interpolate", {Ref(a), Ref(b), DoubleArg(0.25)});
  ExpectPoint(last_object, 2.25, 3);
  host.clear();
  RunStatic(ixa_geom_point_call_static, "interpolate", {Ref(a), IntArg(1), DoubleArg(0.25)});
  ExpectPoint(last_object, NAN, NAN);
  EXPECT_TRUE(host.logged(1, "Point_C.interpolate p2 is not Point_W("));
}

class GeomRectTest : public GeomTest {
 protected:
  ixa_object *NewRect(double x, double y, double w, double h) {
    return Construct(ixa_geom_rect_construct, "Rectangle",
                     {DoubleArg(x), DoubleArg(y), DoubleArg(w), DoubleArg(h)});
  }
  // Takes left, right, top, bottom, the order in which the edges are read below, and not the x, y,
  // width, height of NewRect. A rectangle made with (10, 20, 30, 40) is expected as (10, 40, 20,
  // 60).
  void ExpectEdges(ixa_object *o, float l, float r, float t, float b) {
    ASSERT_NE(o, nullptr);
    const ixaRect *e = ixa_geom_rect_data(o);
    const float got[4] = {e->xmin, e->xmax, e->ymin, e->ymax}, want[4] = {l, r, t, b};
    for (int i = 0; i < 4; i++) {
      if (isnan(want[i])) EXPECT_TRUE(isnan(got[i])) << i;
      else EXPECT_FLOAT_EQ(got[i], want[i]) << i;
    }
  }
};

TEST_F(GeomRectTest, EdgesAndTheirSetters) {
  ixa_object *r = NewRect(10, 20, 30, 40);
  ExpectEdges(r, 10, 40, 20, 60);
  // x and y move the rectangle and keep its size, while left and top move a single edge: x = 0
  // gives 0 to 30, left = 0 gives 0 to 40. Setting right to 1 stores an edge left of 10; the edges
  // are not swapped.
  struct Case {
    const char *member;
    double value;
    float l, r, t, b;
  } cases[] = {
      {"x", 0, 0, 30, 20, 60},     {"left", 0, 0, 40, 20, 60},  {"y", 0, 10, 40, 0, 40},
      {"top", 0, 10, 40, 0, 60},   {"width", 5, 10, 15, 20, 60}, {"height", 5, 10, 40, 20, 25},
      {"right", 1, 10, 1, 20, 60}, {"bottom", 1, 10, 40, 20, 1},
  };
  for (const Case &c : cases) {
    // A new rectangle for each row keeps one setter's effect out of the next expectation.
    ixa_object *o = NewRect(10, 20, 30, 40);
    EXPECT_EQ(Set(ixa_geom_rect_set, o, c.member, DoubleArg(c.value)), 0) << c.member;
    ExpectEdges(o, c.l, c.r, c.t, c.b);
  }
  Run(ixa_geom_rect_get, r, "bottomRight");
  EXPECT_FLOAT_EQ(ixa_geom_point_data(last_object)[1], 60);
  ixa_object *p = Construct(ixa_geom_point_construct, "Point", {IntArg(1), IntArg(2)});
  // size keeps the top left corner: 10 + 1 = 11 and 20 + 2 = 22.
  Set(ixa_geom_rect_set, r, "size", Ref(p));
  ExpectEdges(r, 10, 11, 20, 22);
  host.clear();
  Set(ixa_geom_rect_set, r, "topLeft", IntArg(3));
  ExpectEdges(r, 10, 11, 20, 22);
  EXPECT_TRUE(host.logged(1, "set Rectangle_W.topLeft data is not Point_W("));
  Run(ixa_geom_rect_call, NewRect(1, 2, 3, 4), "toString");
  EXPECT_EQ(last_text, "(x=1, y=2, w=3, h=4)");
}

TEST_F(GeomRectTest, ContainsIntersectionAndUnion) {
  ixa_object *r = NewRect(10, 20, 30, 40);
  // The right and bottom edges count as inside, so (40, 60) is contained and 41 is the first whole
  // x beyond.
  Run(ixa_geom_rect_call, r, "contains", {IntArg(40), IntArg(60)});
  EXPECT_TRUE(last_bool);
  Run(ixa_geom_rect_call, r, "contains", {IntArg(41), IntArg(60)});
  EXPECT_FALSE(last_bool);
  // With y missing, no answer is written. The placeholder text shows that, whereas last_bool could
  // not tell it from a real false.
  Run(ixa_geom_rect_call, r, "contains", {IntArg(40)});
  EXPECT_EQ(last_text, "<untouched>");
  Run(ixa_geom_rect_call, r, "containsRect", {Ref(NewRect(10, 20, 30, 40))});
  EXPECT_TRUE(last_bool);

  // Starts at x = 40, exactly where r ends. The shared edge has no width, so the intersection is
  // the all-zero rectangle and intersects is false, although contains accepts points on that edge.
  ixa_object *touching = NewRect(40, 20, 10, 10);
  Run(ixa_geom_rect_call, r, "intersection", {Ref(touching)});
  ExpectEdges(last_object, 0, 0, 0, 0);
  Run(ixa_geom_rect_call, r, "intersects", {Ref(touching)});
  EXPECT_FALSE(last_bool);
  // The larger of the low edges and the smaller of the high ones: 30 to 40 across, 30 to 60 down.
  Run(ixa_geom_rect_call, r, "intersection", {Ref(NewRect(30, 30, 100, 100))});
  ExpectEdges(last_object, 30, 40, 30, 60);

  // Zero width makes this empty despite its height of 5. union must ignore an empty side in either
  // position, or 1000 would stretch the result.
  ixa_object *far_empty = NewRect(1000, 1000, 0, 5);
  Run(ixa_geom_rect_call, far_empty, "union", {Ref(r)});
  ExpectEdges(last_object, 10, 40, 20, 60);
  Run(ixa_geom_rect_call, r, "union", {Ref(far_empty)});
  ExpectEdges(last_object, 10, 40, 20, 60);
  Run(ixa_geom_rect_call, r, "union", {Ref(NewRect(0, 0, 1, 1))});
  ExpectEdges(last_object, 0, 40, 0, 60);

  Run(ixa_geom_rect_call, NewRect(0, 0, 0, 5), "isEmpty");
  EXPECT_TRUE(last_bool);
}

TEST_F(GeomRectTest, MovesAndFailurePaths) {
  // A missing number turns only its own axis into NaN for offset and inflate, while setTo changes
  // nothing unless it has four. inflate pushes both sides out: 10 - 1 = 9 and 40 + 1 = 41.
  struct Case {
    const char *method;
    std::vector<double> args;
    float l, r, t, b;
  } cases[] = {
      {"offset", {1, 2}, 11, 41, 22, 62},
      {"offset", {1}, 11, 41, NAN, NAN},
      {"offset", {}, NAN, NAN, NAN, NAN},
      {"inflate", {1, 2}, 9, 41, 18, 62},
      {"inflate", {1}, 9, 41, NAN, NAN},
      {"setTo", {1, 2, 3}, 10, 40, 20, 60},
      {"setTo", {1, 2, 3, 4}, 1, 4, 2, 6},
      {"setEmpty", {}, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    ixa_object *r = NewRect(10, 20, 30, 40);
    std::vector<ixa_variant> args;
    for (double d : c.args) args.push_back(DoubleArg(d));
    Run(ixa_geom_rect_call, r, c.method, args);
    // Several rows share a method name, so the argument count is added to tell their failures
    // apart.
    SCOPED_TRACE(c.method + std::to_string(c.args.size()));
    ExpectEdges(r, c.l, c.r, c.t, c.b);
  }
  ixa_object *r = NewRect(10, 20, 30, 40);
  ixa_object *p = Construct(ixa_geom_point_construct, "Point", {IntArg(1), IntArg(2)});
  Run(ixa_geom_rect_call, r, "offsetPoint", {Ref(p)});
  ExpectEdges(r, 11, 41, 22, 62);
  host.clear();
  Run(ixa_geom_rect_call, r, "equals", {Ref(p)});
  EXPECT_FALSE(last_bool);
  EXPECT_TRUE(host.logged(1, "Rectangle_W.equals toCompare is not Rectangle_W("));
  // Given a Point, copyFrom leaves r alone and union writes no result at all, whereas intersection
  // below still answers with an all-zero rectangle.
  Run(ixa_geom_rect_call, r, "copyFrom", {Ref(p)});
  Run(ixa_geom_rect_call, r, "union", {Ref(p)});
  EXPECT_EQ(last_text, "<untouched>");
  ExpectEdges(r, 11, 41, 22, 62);
  Run(ixa_geom_rect_call, r, "intersection", {IntArg(1)});
  ExpectEdges(last_object, 0, 0, 0, 0);
  // r is a Rectangle, not the Point this method takes, so all four edges become NaN.
  Run(ixa_geom_rect_call, r, "inflatePoint", {Ref(r)});
  ExpectEdges(r, NAN, NAN, NAN, NAN);
  EXPECT_EQ(Run(ixa_geom_rect_call, r, "nothing"), -4);
}
