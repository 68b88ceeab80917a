// Graphics methods called on display objects the way the interpreter calls
// them: fills closing back to their start, line styles, paths, triangles,
// rounded shapes, copies and clears, and what reaches the host.
#include <string.h>

#include "graphics-fixture.h"
#include "ixa-hit.h"

namespace {

class GraphicsTest : public GraphicsFixture {
 protected:
  // Needs a drawing method to have run before, because a->graphics is null on an object that never
  // drew.
  ixa_path *CurrentPath() { return ixa_graphics_current_path(&a->graphics->geometry); }
  // The commands of every path of a's drawing, one letter each.
  std::string Commands() {
    // The command values 0 to 3 index the letters L, C, U and B. Call this before Area(), which
    // leaves the geometry without groups.
    std::string out;
    const ixa_geometry &g = a->graphics->geometry;
    for (int32_t i = 0; i < g.group_count; i++)
      for (int32_t k = 0; k < g.groups[i].path_count; k++)
        for (int32_t c = 0; c < g.groups[i].paths[k].command_count; c++) out += "LCUB"[g.groups[i].paths[k].commands[c]];
    return out;
  }
};

TEST_F(GraphicsTest, FillsCloseBackToTheStartOfTheirChain) {
  Call("beginFill", {IntArg(0xFF0000)});
  Call("lineTo", {IntArg(100), IntArg(0)});
  Call("lineTo", {IntArg(100), IntArg(100)});
  Call("endFill");
  ASSERT_NE(a->graphics, nullptr);
  EXPECT_TRUE(a->play_flags & IXA_PLAY_DRAWING);
  EXPECT_TRUE(a->self_events & IXA_EVENT_ADVANCE);
  // Drawing sets the advance event on the object and also on the subtree mask above it; without
  // the mask the root would not reach the object when it advances.
  EXPECT_TRUE(Root()->subtree_events & IXA_EVENT_ADVANCE) << "the ancestors advance the drawing object";
  // Two letters for the lines drawn and a third for the one endFill added.
  EXPECT_EQ(Commands(), "LLL");
  const ixa_path_group &group = a->graphics->geometry.groups[0];
  // The closed path is the second last, since one more path follows it in the group once the fill
  // has ended.
  const ixa_path &p = group.paths[group.path_count - 2];
  EXPECT_EQ((std::vector<float>{p.current[0], p.current[1]}), (std::vector<float>{0, 0})) << "closed by a line home";
  // Half of 100 by 100. Area() builds the meshes and drops the groups, so the group and path
  // checks have to stand above it, while the fill colours can still be read afterwards.
  EXPECT_NEAR(Area(), 5000, 1e-3);
  const uint8_t red[4] = {255, 0, 0, 255};
  EXPECT_EQ(memcmp(&a->graphics->geometry.fills[0].colour, red, 4), 0);
  EXPECT_EQ(a->graphics->geometry.groups, nullptr) << "a finished drawing keeps only its meshes";
}

TEST_F(GraphicsTest, SegmentsWithoutAStyleOnlyMoveThePathStart) {
  // With neither fill nor line active no command is recorded, but the end point becomes the new
  // start: first (50, 60), then (70, 80). The control point (1, 2) leaves no trace.
  Call("lineTo", {IntArg(50), IntArg(60)});
  Call("curveTo", {IntArg(1), IntArg(2), IntArg(70), IntArg(80)});
  EXPECT_EQ(Commands(), "");
  EXPECT_EQ((std::vector<float>{CurrentPath()->start[0], CurrentPath()->start[1]}), (std::vector<float>{70, 80}));
  EXPECT_EQ(Area(), 0);
  // An undefined coordinate is reported and counts as 0.
  host.clear();
  Call("moveTo", {ixa_variant{}, IntArg(5)});
  EXPECT_TRUE(host.logged(1, "Graphics")) << "undefined x";
  EXPECT_EQ(CurrentPath()->start[0], 0);
}

TEST_F(GraphicsTest, LineStylesFromTheirArguments) {
  struct Case {
    const char *name;
    std::vector<ixa_variant> args;
    float width;
    // As numbers, cap 0 is round, 1 none and 2 square; join 0 is the default, 1 bevel and 2 miter.
    uint8_t cap, join;
    float miter;
    std::vector<uint8_t> colour;
    // Whether a pending error about the caps name is expected. The style is set all the same, with
    // round caps.
    bool rejected;
  };
  // Alpha is limited to 1 and scaled to a byte without rounding up: 0.5 gives 127 and 7 gives 255.
  // The miter limit is 3 when it is not passed.
  const Case cases[] = {
      {"thickness 0 gives 1", {IntArg(0)}, 1, 0, 0, 3, {0, 0, 0, 255}, false},
      {"colour and alpha", {IntArg(3), IntArg(0x00FF00), DoubleArg(0.5)}, 3, 0, 0, 3, {0, 255, 0, 127}, false},
      {"alpha clamped", {IntArg(2), IntArg(0x0000FF), DoubleArg(7)}, 2, 0, 0, 3, {0, 0, 255, 255}, false},
      {"caps, joints, miter",
       {IntArg(2), IntArg(0), IntArg(1), BoolArg(false), TextArg("normal"), TextArg("square"), TextArg("bevel"),
        IntArg(5)},
       2, 2, 1, 5, {0, 0, 0, 255}, false},
      {"no caps", {IntArg(2), IntArg(0), IntArg(1), BoolArg(false), TextArg("normal"), TextArg("none"), TextArg("miter")},
       2, 1, 2, 3, {0, 0, 0, 255}, false},
      {"unknown caps stay round",
       {IntArg(2), IntArg(0), IntArg(1), BoolArg(false), TextArg("normal"), TextArg("wavy")}, 2, 0, 0, 3, {0, 0, 0, 255},
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Removes an error left by an earlier case, which the check at the end of the loop would
    // otherwise take for this one's.
    ixa_error_clear_pending();
    // Call gets text values of its own. Those in the table stay untouched until the loop after the
    // cases frees them.
    std::vector<ixa_variant> args = c.args;
    for (ixa_variant &v : args)
      if (v.tag == IXA_TAG_STRING) v = TextArg(ixa_variant_get_text(&v));
    Call("lineStyle", args);
    ixa_shape_style *s = ixa_graphics_current_line(&a->graphics->geometry);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, c.width);
    EXPECT_EQ(s->cap, c.cap);
    EXPECT_EQ(s->join, c.join);
    EXPECT_EQ(s->miter_limit, c.miter);
    EXPECT_EQ(memcmp(&s->colour, c.colour.data(), 4), 0);
    const char *pending = ixa_error_pending_text();
    EXPECT_EQ(pending && strstr(pending, "Error #2008: Parameter caps"), c.rejected) << (pending ? pending : "");
  }
  for (const Case &c : cases)
    for (ixa_variant v : c.args) variant_object_free(&v);
  Call("lineStyle");
  EXPECT_EQ(ixa_graphics_current_line(&a->graphics->geometry), nullptr) << "no argument turns the line off";
  // A line is stroked into outlines of its width.
  Call("lineStyle", {IntArg(2)});
  Call("moveTo", {IntArg(0), IntArg(0)});
  Call("lineTo", {IntArg(40), IntArg(0)});
  Call("lineStyle");
  // The body is 40 by 2, or 80, and the two half discs of radius 1 add up to about 3.14, so the
  // area has to lie between 80 and 84.
  EXPECT_GT(Area(), 80.0);
  EXPECT_LT(Area(), 80.0 + 4.0) << "two round caps of radius 1";
}

TEST_F(GraphicsTest, DrawPathRunsItsCommandsUntilTheFirstError) {
  Call("beginFill", {IntArg(0)});
  // Command 1 moves and 2 draws a line, each taking one pair from the data: four commands use
  // eight numbers. The fourth side of the square comes from endFill.
  EXPECT_EQ(Call("drawPath", {Ints({1, 2, 2, 2}), Numbers({0, 0, 10, 0, 10, 10, 0, 10})}), 0);
  Call("endFill");
  EXPECT_NEAR(Area(), 100, 1e-3);

  // Two overlapping squares drawn the same way round: the overlap is empty
  // under even-odd and filled under nonzero.
  for (const char *winding : {"evenOdd", "nonZero"}) {
    SCOPED_TRACE(winding);
    // Without it the second pass would add its squares to those of the first.
    Call("clear");
    Call("beginFill", {IntArg(0)});
    Call("drawPath", {Ints({1, 2, 2, 2, 1, 2, 2, 2}),
                      Numbers({0, 0, 10, 0, 10, 10, 0, 10, 5, 0, 15, 0, 15, 10, 5, 10}), TextArg(winding)});
    Call("endFill");
    // The squares span x 0 to 10 and 5 to 15, so the overlap is 5 by 10. Nonzero fills the union,
    // 200 - 50 = 150; even-odd also leaves the overlap empty, 200 - 100 = 100.
    EXPECT_NEAR(Area(), strcmp(winding, "nonZero") == 0 ? 150 : 100, 1e-3);
  }

  struct Case {
    const char *name;
    std::vector<double> commands, data;
    const char *logged;
    // Where the path stands after the last command that was carried out.
    std::vector<float> at;
  };
  // In the first case the move takes (3, 4) and the line finds no data. In the second, command 9
  // at index 1 stops the run, so the line to (5, 6) is not drawn although its data is there. The
  // wide commands ignore the first two of their four numbers.
  const Case cases[] = {
      {"data runs out", {1, 2}, {3, 4}, "Graphics.drawPath data nr error(2)", {3, 4}},
      {"unknown command", {1, 9, 2}, {3, 4, 5, 6}, "Graphics.drawPath comand unknown(1:9)", {3, 4}},
      {"wide moves take four numbers", {4, 5}, {0, 0, 7, 8, 0, 0, 9, 9}, nullptr, {9, 9}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    host.clear();
    Call("clear");
    // A segment without a style would only move the path's start, so the wide line needs one to be
    // recorded.
    Call("lineStyle", {IntArg(1)});
    // Bad commands or data are logged but do not change the status.
    EXPECT_EQ(Call("drawPath", {Ints(c.commands), Numbers(c.data)}), 0);
    EXPECT_EQ(c.logged ? host.logged(1, c.logged) : host.at(1).empty(), true);
    EXPECT_EQ((std::vector<float>{CurrentPath()->current[0], CurrentPath()->current[1]}), c.at);
  }

  host.clear();
  Call("clear");
  EXPECT_EQ(Call("drawPath", {IntArg(1), Numbers({0, 0})}), 0);
  EXPECT_TRUE(host.logged(1, "commands")) << "commands must be a Vector";
  // An unknown winding name fails the call itself, unlike an unknown caps name, which lineStyle
  // replaces by its default.
  EXPECT_EQ(Call("drawPath", {Ints({1}), Numbers({0, 0}), TextArg("sideways")}), -2008);
}

TEST_F(GraphicsTest, DrawTrianglesChecksItsListsBeforeDrawing) {
  struct Case {
    const char *name;
    std::vector<double> vertices, indices;
    const char *culling;
    int32_t status;
    const char *logged;
    double area;
  };
  // Two right triangles with legs of 10, 50 each, both wound the same way.
  const std::vector<double> two = {0, 0, 10, 0, 0, 10, 20, 20, 30, 20, 20, 30};
  // 10 values form whole pairs but no whole triangles, while 5 already fail as pairs. In the
  // overflow case entry 5 of the indices names vertex 6, though 12 values give vertices 0 to 5.
  // The first triangle is still drawn, hence area 50 together with status -18.
  const Case cases[] = {
      {"12 values are two triangles", two, {}, nullptr, 0, nullptr, 100},
      {"10 values", {0, 0, 10, 0, 0, 10, 20, 20, 30, 20}, {}, nullptr, -18,
       "Graphics.drawTriangles vertices.lnegth(10) is not 6xN", 0},
      {"odd count", {0, 0, 10, 0, 0}, {}, nullptr, -18, "Graphics.drawTriangles vertices.lnegth(5) is not 2xN", 0},
      {"indices not 3xN", two, {0, 1, 2, 3}, nullptr, -18, "Graphics.drawTriangles indices.lnegth(4) is not 3xN", 0},
      {"an index past the vertices skips its triangle", two, {0, 1, 2, 3, 4, 6}, nullptr, -18,
       "Graphics.drawTriangles indices(5)/6 overflow", 50},
      {"negative culling keeps counter-clockwise", two, {}, "negative", 0, nullptr, 100},
      {"positive culling drops them", two, {}, "positive", 0, nullptr, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    host.clear();
    Call("clear");
    Call("beginFill", {IntArg(0)});
    std::vector<ixa_variant> args = {Numbers(c.vertices)};
    // The arguments are positional: vertices, indices, uv data, culling. A case that sets culling
    // must fill the places before it with null, and an empty index list is passed as null too.
    if (!c.indices.empty() || c.culling) args.push_back(c.indices.empty() ? NullArg() : Ints(c.indices));
    if (c.culling) args.push_back(NullArg()), args.push_back(TextArg(c.culling));
    EXPECT_EQ(Call("drawTriangles", args), c.status);
    if (c.logged) {
      EXPECT_TRUE(host.logged(1, c.logged));
    }
    // Ends the fill after refused calls as well, so that Area() shows whether anything was drawn
    // before the refusal.
    Call("endFill");
    EXPECT_NEAR(Area(), c.area, 1e-3);
  }
  host.clear();
  EXPECT_EQ(Call("drawTriangles", {NullArg()}), -18);
  EXPECT_TRUE(host.logged(1, "Graphics.drawTriangles vertices is NULL"));
  EXPECT_EQ(Call("drawTriangles", {IntArg(4)}), -18) << "vertices must be a Vector";
  // Twelve uv values match the twelve vertex values, so the length is not what is refused here;
  // the call with two values below fails on the length.
  EXPECT_EQ(Call("drawTriangles", {Numbers(two), NullArg(), Numbers(two)}), -18);
  EXPECT_TRUE(host.logged(1, "Graphics.drawTriangles uvtData is not need")) << "uv needs a bitmap fill";
  EXPECT_EQ(Call("drawTriangles", {Numbers(two), NullArg(), Numbers({0, 1})}), -18);
  EXPECT_TRUE(host.logged(1, "vertices.lnegth(12) and uvtData.lnegth(2) is not match"));
  EXPECT_EQ(Call("drawTriangles", {Numbers(two), NullArg(), NullArg(), TextArg("both")}), -2008);
}

TEST_F(GraphicsTest, RoundedShapesAreQuadraticCorners) {
  struct Case {
    const char *name;
    const char *method;
    std::vector<double> args;
    const char *commands;
    double area, tolerance;
  };
  // Areas of the true curves; the tessellator flattens small ones into
  // a few edges each, which cuts up to about 3 % off.
  const double pi = 3.14159265358979;
  // A corner is two curves and a side one line. Radius r takes (4 - pi) * r * r off the rectangle:
  // the size 20 is a diameter, so r is 10. The fitted case expects r = 25, half the height; the
  // left and right sides then have no length and just two lines remain. Square corners keep their
  // curves, with no extent.
  const Case cases[] = {
      {"oversized radii make an ellipse", "drawRoundRect", {0, 0, 100, 50, 200, 200}, "CCCCCCCC", pi * 50 * 25, 40},
      {"round corners", "drawRoundRect", {0, 0, 100, 50, 20}, "CCLCCLCCLCCL", 5000 - (4 - pi) * 100, 10},
      {"circle", "drawCircle", {50, 50, 10}, "CCCCCCCC", pi * 100, 10},
      {"ellipse", "drawEllipse", {0, 0, 40, 20}, "CCCCCCCC", pi * 20 * 10, 20},
      {"complex radii fitted to half the sides", "drawRoundRectComplex", {0, 0, 100, 50, 60, 60, 10, 10},
       "CCLCCCCLCC", 5000 - (4 - pi) * 625, 20},
      {"complex square corners", "drawRoundRectComplex", {0, 0, 100, 50, 0, 0, 0, 0}, "CCLCCLCCLCCL", 5000, 1e-3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Call("clear");
    Call("beginFill", {IntArg(0)});
    std::vector<ixa_variant> args;
    for (double v : c.args) args.push_back(DoubleArg(v));
    Call(c.method, args);
    // Read before endFill, which may add a closing line, and before Area(), which drops the
    // groups.
    EXPECT_EQ(Commands(), c.commands);
    Call("endFill");
    EXPECT_NEAR(Area(), c.area, c.tolerance);
  }
}

TEST_F(GraphicsTest, RectanglesClearAndCopies) {
  Call("clear");
  EXPECT_EQ(a->graphics, nullptr) << "clear makes no shape";
  Call("beginFill", {IntArg(0x123456)});
  Call("drawRect", {IntArg(10), IntArg(20), IntArg(30), IntArg(40)});
  // The rectangle flag sits on the path, so it has to be checked before Area() builds the meshes.
  EXPECT_TRUE(CurrentPath()->flags & IXA_PATH_RECT);
  Call("endFill");
  EXPECT_NEAR(Area(), 1200, 1e-3);

  // Here the source is the display object itself; the script test passes its graphics value
  // instead.
  Call(b, "copyFrom", {Ref(&a->header)});
  EXPECT_NEAR(Area(b), 1200, 1e-3);
  Call(b, "beginFill", {IntArg(0)});
  Call(b, "drawRect", {IntArg(0), IntArg(0), IntArg(5), IntArg(5)});
  Call(b, "endFill");
  // The 5 by 5 square does not touch the copied rectangle, so its 25 adds to the 1200.
  EXPECT_NEAR(Area(b), 1225, 1e-3) << "the copy draws on";
  EXPECT_NEAR(Area(), 1200, 1e-3) << "the source is untouched";

  // The target is emptied before the source is read, so nothing is left to copy.
  Call(b, "copyFrom", {Ref(&b->header)});
  EXPECT_EQ(Area(b), 0) << "a copy of itself only clears";
  host.clear();
  Call(b, "copyFrom", {Ref(&a->header)});
  // The copy made just before is gone afterwards: a source that cannot be used is reported, but
  // the target has been cleared by then.
  Call(b, "copyFrom", {IntArg(3)});
  EXPECT_TRUE(host.logged(1, "sourceGraphics"));
  EXPECT_EQ(Area(b), 0);

  Call("clear");
  EXPECT_EQ(Area(), 0);
  // -4 is the status for a method name that Graphics does not have.
  EXPECT_EQ(Call("drawSomething"), -4);
}

TEST_F(GraphicsTest, DrawingsReachTheHostAndAreHit) {
  Call("beginFill", {IntArg(0xFF0000), DoubleArg(0.5)});
  Call("drawRect", {IntArg(10), IntArg(20), IntArg(30), IntArg(40)});
  Call("endFill");
  // Must be set before the frame is drawn, or the trace carries no corner coordinates to search
  // for.
  rec.trace_triangles = true;
  std::vector<std::string> draws = DrawnLines("draw_primitive");
  // Stops the test unless there is exactly one draw, because draws[0] is read below.
  ASSERT_EQ(draws.size(), 1u);
  for (const char *corner : {"10,20", "40,20", "40,60", "10,60"})
    EXPECT_NE(draws[0].find(corner), std::string::npos) << corner << " in " << draws[0];
  // The rectangle spans x 10 to 40 and y 20 to 60, so x = 15 lies inside and x = 5 to its left.
  const float inside[2] = {15, 25}, outside[2] = {5, 25};
  EXPECT_TRUE(ixa_play_work_graphics_hit(a, inside));
  EXPECT_FALSE(ixa_play_work_graphics_hit(a, outside));
  // Drawing on after a draw adds meshes of a new group to the ones kept.
  Call("beginFill", {IntArg(0)});
  Call("drawRect", {IntArg(100), IntArg(100), IntArg(10), IntArg(10)});
  Call("endFill");
  // 1200 from the mesh already built and 100 from the new square.
  EXPECT_NEAR(Area(), 1300, 1e-3);
}

}  // namespace

namespace {

// Coordinates a script may pass that no shape can hold: the drawing is
// refused or drawn without them, and neither the build nor the draw hangs.
TEST_F(GraphicsTest, HostileNumbersDoNotBreakTheBuild) {
  // 3e38 still fits a float, but the difference between huge and -huge does not and becomes
  // infinite during the build.
  const double inf = INFINITY, nan = NAN, huge = 3e38;
  const struct {
    const char *method;
    std::vector<double> args;
  } cases[] = {
      {"lineTo", {nan, 5}},
      {"lineTo", {inf, -inf}},
      {"curveTo", {huge, huge, -huge, 0}},
      {"cubicCurveTo", {nan, 0, 0, nan, 1, 1}},
      {"drawRect", {0, 0, -10, -10}},
      {"drawRoundRect", {0, 0, 10, 10, -5, nan}},
      {"drawCircle", {0, 0, -3}},
      {"drawEllipse", {0, 0, inf, 1}},
      {"drawRoundRectComplex", {0, 0, 10, 10, -1, nan, inf, 2}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.method);
    Call("clear");
    // Line and fill are both active, so the numbers reach the stroker as well as the fill
    // tessellator.
    Call("lineStyle", {IntArg(2)});
    Call("beginFill", {IntArg(0)});
    Call("moveTo", {IntArg(1), IntArg(1)});
    std::vector<ixa_variant> args;
    for (double v : c.args) args.push_back(DoubleArg(v));
    // The status is not checked, since a method may refuse the numbers or accept them.
    Call(c.method, args);
    Call("endFill");
    // The results are thrown away: these two calls force the build and the draw, and the test
    // passes if both return.
    Area();
    DrawnLines("draw_primitive");
  }
}

}  // namespace
