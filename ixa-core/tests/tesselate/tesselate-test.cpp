// The tessellator: filled areas and triangle counts of small outlines under
// both fill rules, curve flattening and its refusals, clipping, fans, and
// the covered area of random polygons against GLU's tessellator.
#include <math.h>

#include <string.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ixa-glu-reference.h"
#include "ixa-heap.h"
#include "ixa-system.h"
#include "ixa-tesselate.h"
#include "ixa-test-host.h"

namespace {

// Declared without a constructor so that brace lists such as {{0, 0}, {10, 0}} turn straight into
// contours.
struct Pt {
  float x, y;
};

// Exact comparison, which std::vector's own == uses to recognise the bow tie outline among the
// cases below.
bool operator==(const Pt &a, const Pt &b) { return a.x == b.x && a.y == b.y; }

// Half the absolute cross product of two edges, so the winding does not matter: (0, 0), (10, 0),
// (0, 10) gives |10 * 10 - 0 * 0| / 2 = 50. The differences are taken in double to keep rounding
// out of the sum.
double TriangleArea(const float *a, const float *b, const float *c) {
  return fabs(((double)b[0] - a[0]) * ((double)c[1] - a[1]) - ((double)c[0] - a[0]) * ((double)b[1] - a[1])) / 2;
}

// Sum of the triangles' areas of a triangle-list mesh.
double MeshArea(const ixa_mesh &m) {
  // A four-float vertex is u, v, x, y, so the position starts two floats in; a two-float vertex is
  // the position itself.
  int32_t at = m.floats_per_vertex == 4 ? 2 : 0;
  double area = 0;
  // The bound t + 2 keeps an incomplete last triangle from being read, and an empty mesh sums to
  // 0.
  for (int32_t t = 0; t + 2 < m.vertex_count; t += 3) {
    const float *v = m.vertices + t * m.floats_per_vertex + at;
    // Areas are added unsigned, so triangles that overlap count twice and make the sum too large
    // instead of cancelling out.
    area += TriangleArea(v, v + m.floats_per_vertex, v + 2 * m.floats_per_vertex);
  }
  return area;
}

// Holds one geometry with a table of two styles. Build appends its meshes to this geometry, so a
// test that builds more than once has to release the list in between if it counts meshes from
// zero.
class TesselateTest : public IxaPlayerTest {
 protected:
  void SetUp() override {
    IxaPlayerTest::SetUp();
    ixa_shape_style_init(&fills[0]);
    ixa_shape_style_init(&fills[1]);
    geometry.fill_count = 2;
    // The geometry only points at the fixture's array; the styles are released one by one in
    // TearDown.
    geometry.fills = fills;
  }
  // Runs after a failed ASSERT too, when an outline may still be open. Tests that already ended
  // theirs come here with none open, so ending twice has to be accepted.
  void TearDown() override {
    ixa_tess_end();
    ixa_mesh_list_release(&geometry.meshes);
    ixa_shape_style_release(&fills[0]);
    ixa_shape_style_release(&fills[1]);
    IxaPlayerTest::TearDown();
  }

  // Passes the same pair of styles for all edges, -1 standing for no style on that side. The list
  // must not be empty, as points[0] is read unchecked.
  static void Contour(const std::vector<Pt> &points, int16_t fill0 = 0, int16_t fill1 = -1) {
    ixa_tess_move_to(fill0, fill1, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); i++) ixa_tess_line_to(points[i].x, points[i].y);
    // The closing edge is drawn explicitly: a square is three lines from the loop and this one,
    // four edges in all.
    ixa_tess_line_to(points[0].x, points[0].y);
  }
  static std::vector<Pt> Square(float x, float y, float side) {
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
  }
  int32_t Build() { return ixa_tess_build_meshes(&geometry); }
  // The reference points into the mesh list, so it must not be used after ixa_mesh_list_release.
  const ixa_mesh &Mesh(int32_t i) { return geometry.meshes.meshes[i]; }
  static int32_t EdgeCount() {
    int32_t n = 0;
    ixa_tess_edges(&n);
    return n;
  }

  ixa_shape_style fills[2];
  ixa_geometry geometry = {};
};

// Each case runs a full begin, outline, build and end, and releases the meshes so that the next
// one again expects exactly one.
TEST_F(TesselateTest, AreasAndTriangleCountsOfSmallOutlines) {
  struct Case {
    const char *name;
    std::vector<std::vector<Pt>> contours;
    bool nonzero;
    double area;
    int32_t triangles;  // -1: not checked
  };
  // The edges (10, 0)-(0, 10) and (10, 10)-(0, 0) cross at (5, 5), leaving two triangles of base
  // 10 and height 5, 25 each. They wind in opposite directions, +1 and -1, so both fill rules fill
  // both.
  const std::vector<Pt> bow_tie = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
  // The two squares share a 5 by 5 corner. Even-odd drops it from both, 100 + 100 - 2 * 25 = 150;
  // nonzero counts it once, 200 - 25 = 175.
  const std::vector<Case> cases = {
      {"square, even-odd", {Square(0, 0, 10)}, false, 100, 2},
      {"square, nonzero", {Square(0, 0, 10)}, true, 100, 2},
      {"overlapping squares, even-odd", {Square(0, 0, 10), Square(5, 5, 10)}, false, 150, -1},
      {"overlapping squares, nonzero", {Square(0, 0, 10), Square(5, 5, 10)}, true, 175, -1},
      {"bow tie, even-odd", {bow_tie}, false, 50, -1},
      {"bow tie, nonzero", {bow_tie}, true, 50, -1},
      {"one horizontal line", {{{0, 0}, {10, 0}, {5, 0}}}, false, 0, 0},
      {"top width zero", {{{5, 0}, {10, 10}, {0, 10}}}, false, 50, 1},
      {"bottom width zero", {{{0, 0}, {10, 0}, {5, 10}}}, true, 50, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ixa_tess_begin(nullptr);
    if (c.nonzero) ixa_tess_set_nonzero();
    for (const auto &contour : c.contours) Contour(contour);
    ASSERT_EQ(Build(), IXA_OK);
    ASSERT_EQ(geometry.meshes.count, 1) << "one mesh for the one style, even when empty";
    const ixa_mesh &m = Mesh(0);
    EXPECT_EQ(m.style, 0);
    EXPECT_EQ(m.kind, IXA_MESH_TRIANGLES);
    EXPECT_EQ(m.format, IXA_MESH_XY);
    EXPECT_EQ(m.floats_per_vertex, 2);
    EXPECT_EQ(m.source_group, 0);
    EXPECT_EQ(m.vertex_count % 3, 0);
    EXPECT_NEAR(MeshArea(m), c.area, 1e-3);
    if (c.triangles >= 0) {
      EXPECT_EQ(m.vertex_count / 3, c.triangles);
    }
    // Only the bow tie cases enter this loop. A triangle reaching across y = 5 would cover ground
    // outside the outline, which the area sum alone could miss if another triangle were too small.
    // With two floats per vertex, the y of vertex v is at 2 * v + 1.
    for (int32_t v = 0; c.contours[0] == bow_tie && v < m.vertex_count; v += 3) {
      float ymin = fminf(fminf(m.vertices[2 * v + 1], m.vertices[2 * v + 3]), m.vertices[2 * v + 5]);
      float ymax = fmaxf(fmaxf(m.vertices[2 * v + 1], m.vertices[2 * v + 3]), m.vertices[2 * v + 5]);
      EXPECT_TRUE(ymax <= 5 || ymin >= 5) << "triangle " << v / 3 << " spans the crossing";
    }
    ixa_tess_end();
    ixa_mesh_list_release(&geometry.meshes);
  }
}

TEST_F(TesselateTest, StylesSplitTheOutlineIntoMeshes) {
  // Left half style 0, right half style 1, the middle edge between them;
  // style 0 comes first, the meshes follow the one already there.
  ixa_mesh_list_append(&geometry.meshes);
  ixa_tess_begin(nullptr);
  // Each move_to sets the style pair for the lines after it. Neither half is drawn as one closed
  // contour; the tessellator has to put each style's border together from separate pieces.
  ixa_tess_move_to(0, -1, 0, 0);
  ixa_tess_line_to(5, 0);
  ixa_tess_move_to(1, -1, 5, 0);
  ixa_tess_line_to(10, 0);
  ixa_tess_line_to(10, 10);
  ixa_tess_line_to(5, 10);
  // Going down the middle closes the right half in its own direction, so style 1 stays first in
  // the pair as on its other edges, and style 0 takes the other side.
  ixa_tess_move_to(1, 0, 5, 10);
  ixa_tess_line_to(5, 0);
  ixa_tess_move_to(0, -1, 5, 10);
  ixa_tess_line_to(0, 10);
  ixa_tess_line_to(0, 0);
  ASSERT_EQ(Build(), IXA_OK);
  ASSERT_EQ(geometry.meshes.count, 3);
  EXPECT_EQ(Mesh(1).style, 0);
  EXPECT_EQ(Mesh(2).style, 1);
  EXPECT_NEAR(MeshArea(Mesh(1)), 50, 1e-4);
  EXPECT_NEAR(MeshArea(Mesh(2)), 50, 1e-4);

  // A style only on both sides of an interior edge still gets its mesh.
  ixa_tess_end();
  ixa_mesh_list_release(&geometry.meshes);
  ixa_tess_begin(nullptr);
  Contour(Square(0, 0, 10));
  // With style 1 on both sides the edge bounds nothing, so its mesh has no vertices and style 0
  // keeps the full 100.
  ixa_tess_move_to(1, 1, 5, 0);
  ixa_tess_line_to(5, 10);
  ASSERT_EQ(Build(), IXA_OK);
  ASSERT_EQ(geometry.meshes.count, 2);
  EXPECT_EQ(Mesh(1).vertex_count, 0);
  EXPECT_NEAR(MeshArea(Mesh(0)), 100, 1e-4);
}

TEST_F(TesselateTest, TexturedStylesCarryCoordinatesAndReadyTriangles) {
  float matrix[6] = {0.1f, 0, 0, 0.2f, 1, 2};
  fills[1].type = IXA_STYLE_BITMAP;
  // Allocated from the library's heap instead of pointing at the local array, because the style is
  // released in TearDown, when that array is gone.
  fills[1].uv_matrix = static_cast<float *>(ixa_alloc(sizeof matrix));
  memcpy(fills[1].uv_matrix, matrix, sizeof matrix);
  ixa_tess_begin(nullptr);
  Contour(Square(0, 0, 10), 1, -1);
  // Three vertices of u, v, x, y. The constant 0.5 differs from what the matrix would give, u =
  // 0.1 * 20 + 1 = 3 for the first one.
  const float uvxy[12] = {0.5f, 0.5f, 20, 0, 0.5f, 0.5f, 30, 0, 0.5f, 0.5f, 20, 10};
  // Ready triangles carry no style of their own and take that of the latest move_to, here style 1
  // from the contour. Moving the move_to below would change which mesh they join.
  ixa_tess_add_triangle_uv(uvxy);
  const float xy[6] = {40, 0, 50, 0, 40, 10};
  ixa_tess_add_triangle(xy);
  ixa_tess_move_to(0, -1, 0, 0);  // the plain triangle below is style 0's
  ixa_tess_add_triangle(xy);
  ASSERT_EQ(Build(), IXA_OK);
  ASSERT_EQ(geometry.meshes.count, 2);
  // Style 1 is used first and so gets the first mesh: meshes follow first use, not the order of
  // the style table.
  const ixa_mesh &m = Mesh(0);
  EXPECT_EQ(m.style, 1);
  EXPECT_EQ(m.format, IXA_MESH_UVXY);
  EXPECT_EQ(m.floats_per_vertex, 4);
  ASSERT_EQ(m.vertex_count, 12) << "two ready triangles first, then the square";
  EXPECT_FLOAT_EQ(m.vertices[0], 0.5f) << "a triangle's own uv replaces the mapped one";
  // Vertex 3 opens the triangle given without uv, at (40, 0). The matrix maps it to u = 0.1 * 40 +
  // 1 = 5 and v = 0.2 * 0 + 2 = 2.
  EXPECT_FLOAT_EQ(m.vertices[4 * 3 + 0], 0.1f * 40 + 1);
  EXPECT_FLOAT_EQ(m.vertices[4 * 3 + 1], 2);
  for (int32_t v = 6; v < 12; v++) {
    const float *p = m.vertices + 4 * v;
    EXPECT_FLOAT_EQ(p[0], 0.1f * p[2] + 1);
    EXPECT_FLOAT_EQ(p[1], 0.2f * p[3] + 2);
  }
  EXPECT_EQ(Mesh(1).format, IXA_MESH_XY);
  EXPECT_EQ(Mesh(1).vertex_count, 3);
}

TEST_F(TesselateTest, BadStylesAreReportedAndSkippedOrRefused) {
  ixa_tess_begin(nullptr);
  // Index 5 in a table of two is reported as 5/2 and costs only its own square; the build still
  // succeeds.
  Contour(Square(0, 0, 10), 5, -1);
  Contour(Square(20, 0, 10), 0, -1);
  ASSERT_EQ(Build(), IXA_OK);
  EXPECT_TRUE(host.logged(1, "fill no overflow(5/2)"));
  ASSERT_EQ(geometry.meshes.count, 1) << "the style outside the table is skipped";
  EXPECT_NEAR(MeshArea(Mesh(0)), 100, 1e-4);

  ixa_tess_end();
  ixa_mesh_list_release(&geometry.meshes);
  // An unusable style type is treated more strictly than a bad index: the whole build is refused,
  // and the valid square of style 0 gets no mesh either.
  fills[1].type = IXA_STYLE_TEXTURE;
  ixa_tess_begin(nullptr);
  Contour(Square(0, 0, 10), 0, -1);
  Contour(Square(20, 0, 10), 1, -1);
  EXPECT_EQ(Build(), IXA_E_REFUSED);
  EXPECT_TRUE(host.logged(1, "Unknown shape fill style type(3) to check uv"));
  EXPECT_EQ(geometry.meshes.count, 0);
}

// Edges a closed contour of one curve from (0, 0) to (2, 0) and the line
// back gives.
int32_t EdgesOfCurve(float cy) {
  // Uses the tolerance in force at the call. No line back is drawn here, so the count holds only
  // the edges of the curve.
  ixa_tess_begin(nullptr);
  ixa_tess_move_to(0, -1, 0, 0);
  ixa_tess_curve_to(1, cy, 2, 0);
  int32_t n = 0;
  ixa_tess_edges(&n);
  ixa_tess_end();
  return n;
}

TEST_F(TesselateTest, CurvesFlattenWithinTheTolerance) {
  // Chord midpoint (1, 0), curve point (1, cy / 2): distance cy / 2.
  EXPECT_EQ(EdgesOfCurve(0), 1) << "control on the chord";
  // 0.99 / 2 = 0.495 is under the tolerance of 0.5, so the chord is enough. At 1 the distance is
  // 0.5, and only a distance below the tolerance passes.
  EXPECT_EQ(EdgesOfCurve(0.99f), 1);
  EXPECT_EQ(EdgesOfCurve(1), 2) << "distance exactly the tolerance splits once more";
  // Now 0.495 is too far and the curve splits once. Halving a quadratic quarters its distance to
  // about 0.124, which passes, so two edges result.
  ixa_system_set_float_value(0.25f);
  EXPECT_EQ(EdgesOfCurve(0.99f), 2);
  ixa_system_set_float_value(0.5f);

  const float none[2] = {0, 0};
  ixa_tess_begin(none);
  ixa_tess_move_to(0, -1, 0, 0);
  // The middle of this curve lies 1000 / 2 = 500 away from its chord, so without the scale pair it
  // would be split many times.
  ixa_tess_curve_to(500, 1000, 1000, 0);
  ixa_tess_cubic_to(0, 700, 1000, -700, 0, 0);
  EXPECT_EQ(EdgeCount(), 2) << "the scale pair (0, 0) makes every curve one edge";
  ixa_tess_end();

  // A cubic comes out in path order and closes a filled shape.
  ixa_tess_begin(nullptr);
  ixa_tess_move_to(0, -1, 0, 0);
  ixa_tess_cubic_to(0, 100, 100, 100, 100, 0);
  ixa_tess_line_to(0, 0);
  int32_t n = 0;
  const ixa_tess_edge *e = ixa_tess_edges(&n);
  ASSERT_GT(n, 4);
  // Exact equality is meant: neighbouring edges must share their end point bit for bit, or the
  // outline would have gaps.
  for (int32_t i = 1; i < n; i++) {
    EXPECT_EQ(e[i].x0, e[i - 1].x1);
    EXPECT_EQ(e[i].y0, e[i - 1].y1);
  }
  ASSERT_EQ(Build(), IXA_OK);
  // Here y = 300t(1 - t) and dx = 600t(1 - t)dt, and the integral of t²(1 - t)² over 0 to 1 is
  // 1/30, so the area is 180000 / 30 = 6000. The margin of 1 percent leaves room for the chords.
  EXPECT_NEAR(MeshArea(Mesh(0)), 6000, 60) << "the area under this cubic is 3/5 of its box";
}

TEST_F(TesselateTest, UnendingFlatteningIsRefusedOrBounded) {
  struct Case {
    const char *name;
    float tolerance;
    float control_x;
    bool refused;
  };
  const Case cases[] = {
      {"zero tolerance", 0, 1, true},
      {"negative tolerance", -1, 1, true},
      {"NaN tolerance", NAN, 1, true},
      {"infinite coordinate", 0.5f, INFINITY, true},
      {"NaN coordinate", 0.5f, NAN, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    host.clear();
    ixa_system_set_float_value(c.tolerance);
    ixa_tess_begin(nullptr);
    // A sound square comes first, to show that one bad curve refuses the whole outline and not
    // just its own contour.
    Contour(Square(0, 0, 10));
    ixa_tess_curve_to(c.control_x, 5, 0, 10);
    ixa_tess_line_to(0, 0);
    // The curve call returns nothing that is checked here; the refusal shows at the build. It
    // stays with the outline, so ixa_tess_fill_mesh below is refused as well.
    EXPECT_EQ(Build(), IXA_E_REFUSED);
    EXPECT_EQ(geometry.meshes.count, 0);
    EXPECT_EQ(host.at(1).size(), 1u) << "reported once";
    EXPECT_TRUE(host.logged(1, "shape refused"));
    ixa_mesh m;
    EXPECT_EQ(ixa_tess_fill_mesh(&m, nullptr), IXA_E_REFUSED);
    ixa_tess_end();
  }

  // A tolerance that can be met only far below float precision ends at the
  // depth bound: 2^10 edges for a quadratic, as many for a cubic.
  ixa_system_set_float_value(1e-30f);
  ixa_tess_begin(nullptr);
  ixa_tess_move_to(0, -1, 0, 0);
  // Ten halvings bring the distance from 0.5 down to 0.5 / 4^10, about 5e-7, still far above
  // 1e-30. The depth bound therefore stops every branch, at 2^10 = 1024 edges.
  ixa_tess_curve_to(1, 1, 2, 0);
  EXPECT_EQ(EdgeCount(), 1024);
  ixa_tess_cubic_to(3, 1, 4, 1, 5, 0);
  EXPECT_EQ(EdgeCount(), 2048);
  ixa_tess_end();
  // Comparisons with NaN are false, so no piece ever counts as flat and the depth bound ends the
  // splitting.
  const float nan_scale[2] = {NAN, 1};
  ixa_system_set_float_value(0.5f);
  ixa_tess_begin(nan_scale);
  ixa_tess_move_to(0, -1, 0, 0);
  ixa_tess_curve_to(1, 1, 2, 0);
  EXPECT_EQ(EdgeCount(), 1024);
}

TEST_F(TesselateTest, ClippingKeepsWhatIsInsideTheRectangle) {
  ixa_tess_begin(nullptr);
  Contour(Square(10, 10, 10));
  int32_t n = 0;
  // Copied by value before clipping, since the clip changes the outline that the returned pointer
  // refers to.
  std::vector<ixa_tess_edge> before(ixa_tess_edges(&n), ixa_tess_edges(&n) + 4);
  ixa_tess_clip_rect(0, 100, 0, 100);
  const ixa_tess_edge *e = ixa_tess_edges(&n);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(memcmp(e, before.data(), 4 * sizeof *e), 0) << "an inside square is unchanged";
  ixa_tess_end();

  ixa_tess_begin(nullptr);
  Contour(Square(200, 10, 10));
  ixa_tess_clip_rect(0, 100, 0, 100);
  EXPECT_EQ(EdgeCount(), 0) << "an outside square leaves nothing";
  ixa_tess_end();

  // Straddling two sides: the quarter inside remains, closed along them.
  ixa_tess_begin(nullptr);
  // The square spans -10 to 10 on both axes, so 10 by 10 of its 20 by 20 lies inside the
  // rectangle.
  Contour(Square(-10, -10, 20));
  ixa_tess_clip_rect(0, 100, 0, 100);
  ixa_mesh m;
  ASSERT_EQ(ixa_tess_fill_mesh(&m, nullptr), IXA_OK);
  EXPECT_NEAR(MeshArea(m), 100, 1e-4);
  // This mesh was handed to the test and is not in geometry.meshes, so TearDown does not release
  // it.
  ixa_mesh_release(&m);
}

TEST_F(TesselateTest, FanAndFillTakeTheWholeOutline) {
  for (bool reversed : {false, true}) {
    ixa_tess_begin(nullptr);
    // Six corners make a fan of 6 - 2 = 4 triangles, 12 vertices. The area is two trapezoids of
    // height 8 with sides 10 and 20, 120 each.
    std::vector<Pt> hexagon = {{0, 0}, {10, 0}, {15, 8}, {10, 16}, {0, 16}, {-5, 8}};
    if (reversed) std::reverse(hexagon.begin(), hexagon.end());
    Contour(hexagon);
    ixa_mesh m;
    ASSERT_EQ(ixa_tess_fan_mesh(&m, nullptr), IXA_OK);
    ASSERT_EQ(m.vertex_count, 12);
    EXPECT_NEAR(MeshArea(m), 240, 1e-3);
    double first_turn = 0;
    for (int32_t t = 0; t < 4; t++) {
      const float *v = m.vertices + 6 * t;
      double turn = ((double)v[2] - v[0]) * ((double)v[5] - v[1]) - ((double)v[4] - v[0]) * ((double)v[3] - v[1]);
      // Compared with the first triangle instead of a fixed sign, so the check holds for both
      // directions. A triangle without area fails it too.
      if (t == 0) first_turn = turn;
      EXPECT_GT(turn * first_turn, 0) << "all triangles turn the same way";
    }
    ixa_mesh_release(&m);
    ixa_tess_end();
  }

  // Fill ignores ready triangles and style keys: the edges' own styles
  // decide, even across two styles.
  ixa_tess_begin(nullptr);
  Contour(Square(0, 0, 10), 0, -1);
  Contour(Square(20, 0, 10), 1, -1);
  const float xy[6] = {40, 0, 50, 0, 40, 10};
  ixa_tess_add_triangle(xy);
  ixa_mesh m;
  ASSERT_EQ(ixa_tess_fill_mesh(&m, &fills[0]), IXA_OK);
  // Two squares of 100 each. The ready triangle would add 50 if it were taken in.
  EXPECT_NEAR(MeshArea(m), 200, 1e-4);
  ixa_mesh_release(&m);
}

double GluCoveredArea(const std::vector<std::vector<Pt>> &contours, bool nonzero) {
  std::vector<std::vector<GLdouble>> coords;
  for (const auto &c : contours) {
    coords.emplace_back();
    // GLU takes three doubles per vertex, so z is filled in as 0.
    for (const Pt &p : c) coords.back().insert(coords.back().end(), {p.x, p.y, 0});
  }
  return IxaGluTessellator(nonzero).Run(coords).area;
}

TEST_F(TesselateTest, RandomPolygonsCoverWhatGluCovers) {
  // The fixed seed repeats the same polygons on each run, so a number in a failure message can be
  // looked up again. The standard fixes the generator but not the distributions, so another
  // standard library may draw other shapes.
  std::mt19937 random(20);
  std::uniform_real_distribution<float> coordinate(0, 1000);
  std::uniform_int_distribution<int> corners(3, 24), contour_count(1, 3);
  int worst = 0;
  double worst_error = 0;
  for (int i = 0; i < 500; i++) {
    std::vector<std::vector<Pt>> contours(contour_count(random));
    for (auto &c : contours) {
      c.resize(corners(random));
      // The braces guarantee that x is drawn before y; changing the order of draws changes all
      // later polygons.
      for (Pt &p : c) p = {coordinate(random), coordinate(random)};
    }
    bool nonzero = i % 2;
    double expected = GluCoveredArea(contours, nonzero);
    ixa_tess_begin(nullptr);
    if (nonzero) ixa_tess_set_nonzero();
    for (const auto &c : contours) Contour(c);
    ASSERT_EQ(Build(), IXA_OK);
    double area = MeshArea(Mesh(0));
    double error = fabs(area - expected) / expected;
    // The comma keeps both assignments under the if, so the index always belongs to the worst
    // error.
    if (error > worst_error) worst_error = error, worst = i;
    EXPECT_LE(error, 0.001) << "polygon " << i << (nonzero ? " nonzero" : " even-odd") << ": " << area << " against "
                            << expected;
    ixa_tess_end();
    ixa_mesh_list_release(&geometry.meshes);
  }
  // Written to the test report on success too, so a slow loss of accuracy shows before the limit
  // of 0.001 is reached.
  RecordProperty("worst_relative_error", std::to_string(worst_error) + " at " + std::to_string(worst));
}

}  // namespace
