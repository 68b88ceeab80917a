// Point tests of triangle meshes, vector path records and shapes.
#include <gtest/gtest.h>

#include <vector>

#include "ixa-hit.h"
#include "ixa-shape-build.h"
#include "ixa-shape.h"

namespace {

struct PointCase {
  const char *what;
  float x, y;
  bool hit;
};

// The mesh only points at the vector's storage, so the vector must outlive it and keep its size. A
// vertex is two floats in XY and four in UVXY, so 6 and 12 floats both give three vertices.
ixa_mesh TriangleMesh(std::vector<float> &vertices, uint8_t format) {
  ixa_mesh m = {};
  m.kind = IXA_MESH_TRIANGLES;
  m.format = format;
  m.floats_per_vertex = format == IXA_MESH_UVXY ? 4 : 2;
  m.vertex_count = (int32_t)vertices.size() / m.floats_per_vertex;
  m.vertices = vertices.data();
  return m;
}

TEST(MeshPointTest, TrianglesHoldTheirEdgesAndNothingOutside) {
  // (0,0) (10,0) (0,10): the hypotenuse runs through (5,5).
  std::vector<float> xy = {0, 0, 10, 0, 0, 10};
  // The same corners after u and v, wound the other way.
  std::vector<float> uvxy = {9, 9, 0, 10, 9, 9, 10, 0, 9, 9, 0, 0};
  // Both meshes must agree on each point, so neither the winding nor the layout may matter. If u
  // and v were read as the position, all three corners would fall on (9, 9).
  ixa_mesh plain = TriangleMesh(xy, IXA_MESH_XY), textured = TriangleMesh(uvxy, IXA_MESH_UVXY);
  const PointCase cases[] = {
      {"inside", 2, 2, true},
      {"on the hypotenuse", 5, 5, true},
      {"on a corner", 0, 0, true},
      {"on the bottom edge", 4, 0, true},
      {"just past the hypotenuse", 5.01f, 5.01f, false},
      {"inside the box, outside the triangle", 9, 9, false},
      {"left of every corner", -1, 2, false},
      {"below every corner", 2, -0.5f, false},
  };
  for (const PointCase &c : cases) {
    const float p[2] = {c.x, c.y};
    EXPECT_EQ(ixa_mesh_check_on_point(&plain, p), c.hit) << c.what;
    EXPECT_EQ(ixa_mesh_check_on_point(&textured, p), c.hit) << c.what << " (positions after u, v)";
  }
}

TEST(MeshPointTest, DegenerateTrianglesAndLaterTrianglesOfAList) {
  // Two triangles in one mesh. The first has its corners on one line and does not hit even at (5,
  // 5), a corner of its own. The second must still be reached: (22, 2) lies 2 right of and 2 above
  // its corner (20, 0) in y.
  std::vector<float> flat = {0, 0, 5, 5, 10, 10, 20, 0, 30, 0, 20, 10};
  ixa_mesh m = TriangleMesh(flat, IXA_MESH_XY);
  const float on_line[2] = {5, 5}, in_second[2] = {22, 2};
  EXPECT_FALSE(ixa_mesh_check_on_point(&m, on_line)) << "a triangle without area holds nothing";
  EXPECT_TRUE(ixa_mesh_check_on_point(&m, in_second));
  ixa_mesh_list list = {1, &m};
  EXPECT_TRUE(ixa_mesh_list_check_on_point(&list, in_second));
  // The count is zero and the pointer null, so the list has to be turned down by its count before
  // a mesh is read.
  ixa_mesh_list empty = {0, nullptr};
  EXPECT_FALSE(ixa_mesh_list_check_on_point(&empty, in_second));
}

// A vector record over local arrays.
struct VectorRecord {
  std::vector<uint8_t> commands;
  std::vector<float> points;
  ixa_vg_data record = {};
  // The record points into the struct's own vectors, so it is filled after they are, and a copied
  // VectorRecord would still point into the one it came from. The coordinate count is of single
  // floats, not points: 10 for the square's five points.
  VectorRecord(uint32_t flags, std::vector<uint8_t> c, std::vector<float> p) : commands(c), points(p) {
    record.flags = flags;
    record.command_count = (uint16_t)commands.size();
    record.coordinate_count = (uint16_t)points.size();
    record.commands = commands.data();
    record.points = points.data();
  }
};

// Each move and line takes one point and the close none, so these six commands use up exactly the
// five points of SquarePoints.
std::vector<uint8_t> Square() {
  return {IXA_VG_MOVE, IXA_VG_LINE_TO, IXA_VG_LINE_TO, IXA_VG_LINE_TO, IXA_VG_LINE_TO, IXA_VG_CLOSE};
}
std::vector<float> SquarePoints() { return {0, 0, 10, 0, 10, 10, 0, 10, 0, 0}; }

TEST(VectorPointTest, OutlinesWindAroundPointsInside) {
  VectorRecord filled(IXA_VG_FILL | IXA_VG_FILL_COLOUR, Square(), SquarePoints());
  VectorRecord line_only(IXA_VG_LINE | IXA_VG_LINE_COLOUR, Square(), SquarePoints());
  VectorRecord filled_and_lined(IXA_VG_FILL | IXA_VG_LINE, Square(), SquarePoints());
  // A quadratic bulge to the right of the square's right side, then a second
  // outline after a move.
  VectorRecord curves(IXA_VG_FILL,
                      {IXA_VG_MOVE, IXA_VG_LINE_TO, IXA_VG_QUAD_TO, IXA_VG_LINE_TO, IXA_VG_CLOSE, IXA_VG_MOVE,
                       IXA_VG_CUBIC_TO, IXA_VG_CLOSE},
                      {0, 0, 10, 0, 20, 5, 10, 10, 0, 0, 100, 100, 120, 100, 120, 120, 100, 100});
  // The quadratic runs from (10, 0) to (10, 10) with its control point at (20, 5) and reaches
  // furthest right at x 15, so (12, 5) is past the straight side and still inside.
  const struct {
    const char *what;
    const ixa_vg_data *record;
    float x, y;
    bool hit;
  } cases[] = {
      {"centre of a filled square", &filled.record, 5, 5, true},
      {"outside a filled square", &filled.record, 15, 5, false},
      {"centre of a square with only a line", &line_only.record, 5, 5, false},
      {"fill and line", &filled_and_lined.record, 5, 5, true},
      {"inside the bulge of a quadratic", &curves.record, 12, 5, true},
      {"beyond the bulge", &curves.record, 25, 5, false},
      {"inside the cubic after a move", &curves.record, 115, 105, true},
  };
  for (const auto &c : cases) {
    const float p[2] = {c.x, c.y};
    EXPECT_EQ(ixa_vg_data_check_on_point(c.record, p), c.hit) << c.what;
  }
}

TEST(VectorPointTest, RecordsWithoutAnOutlineNeverHit) {
  const float centre[2] = {5, 5};
  VectorRecord starts_closed(IXA_VG_FILL, {IXA_VG_CLOSE, IXA_VG_MOVE, IXA_VG_LINE_TO}, {0, 0, 10, 10});
  VectorRecord one_command(IXA_VG_FILL, {IXA_VG_MOVE}, {5, 5});
  // Points missing behind the commands end the walk without a hit.
  VectorRecord short_points(IXA_VG_FILL, Square(), {0, 0, 10, 0});
  EXPECT_FALSE(ixa_vg_data_check_on_point(&starts_closed.record, centre));
  EXPECT_FALSE(ixa_vg_data_check_on_point(&one_command.record, centre));
  // The six commands ask for ten floats and the record holds four, so the walk has to check
  // coordinate_count before it reads a point or it would run past the array.
  EXPECT_FALSE(ixa_vg_data_check_on_point(&short_points.record, centre));
  EXPECT_FALSE(ixa_vg_data_check_on_point(nullptr, centre));
  // A vector mesh reaches the same test.
  VectorRecord filled(IXA_VG_FILL, Square(), SquarePoints());
  ixa_mesh m = {};
  m.kind = IXA_MESH_VECTOR;
  m.format = IXA_MESH_XY;
  // For a vector mesh the vertices field carries the address of the record, not floats, so the
  // kind has to be looked at before the field is used.
  m.vertices = reinterpret_cast<float *>(&filled.record);
  EXPECT_TRUE(ixa_mesh_check_on_point(&m, centre));
}

// The point (0, 5) lies on a triangle's edge, and the mesh test alone would hit it. The shape test
// misses because the point must also lie strictly within the bounds.
TEST(ShapePointTest, BoundsEdgesMissWhileTriangleEdgesInsideHit) {
  // Two triangles making the square (0,0)-(10,10); their shared diagonal
  // runs through (5,5), the bounds' edges through x = 0 and y = 10.
  std::vector<float> xy = {0, 0, 10, 0, 10, 10, 0, 0, 10, 10, 0, 10};
  ixa_mesh m = TriangleMesh(xy, IXA_MESH_XY);
  ixa_shape s = {};
  s.host_shape = 0xFFFFFFFF;
  s.geometry.meshes = {1, &m};
  s.bounds = {0, 10, 0, 10};
  const PointCase cases[] = {
      {"on the diagonal inside the bounds", 5, 5, true},
      {"inside", 3, 7, true},
      {"on the left bounds edge", 0, 5, false},
      {"on the bottom bounds edge", 5, 10, false},
      {"outside", 11, 5, false},
  };
  for (const PointCase &c : cases) {
    const float p[2] = {c.x, c.y};
    EXPECT_EQ(ixa_shape_check_on_point(&s, p), c.hit) << c.what;
  }
  ixa_shape no_meshes = {};
  no_meshes.host_shape = 0xFFFFFFFF;
  no_meshes.bounds = {0, 10, 0, 10};
  const float centre[2] = {5, 5};
  // The centre is well within the bounds, so bounds alone do not make a hit.
  EXPECT_FALSE(ixa_shape_check_on_point(&no_meshes, centre)) << "no meshes, no hit";
}

}  // namespace
