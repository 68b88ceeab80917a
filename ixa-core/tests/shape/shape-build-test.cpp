// Shape building: stroke outlines with their joins and caps (measured by
// the area they fill), vector path records, and the rebuild that keeps the
// meshes of unchanged groups.
#include <math.h>
#include <string.h>

#include <vector>

#include "ixa-heap.h"
#include "ixa-shape-build.h"
#include "ixa-system.h"
#include "ixa-test-host.h"

namespace {

// Caps and joins share this list and their values overlap: kNone equals kBevel and kSquare equals
// kMiter. The compiler will not notice a cap passed as a join.
enum { kRound = 0, kNone = 1, kSquare = 2, kBevel = 1, kMiter = 2 };

struct Pt {
  float x, y;
};

class ShapeBuildTest : public IxaPlayerTest {
 protected:
  void SetUp() override {
    IxaPlayerTest::SetUp();
    shape.host_shape = 0xFFFFFFFF;
  }
  void TearDown() override {
    ixa_shape_release(&shape);
    // Vector mode is system state outside the shape, so it is switched off for the tests that
    // follow.
    ixa_system_set_flags(IXA_SYSTEM_VECTOR_MODE, 0);
    IxaPlayerTest::TearDown();
  }

  template <typename T>
  static T *Grow(T *array, uint16_t *count) {
    // The array may move when it grows, so pointers into it and references from Group() must be
    // fetched again after an Add call. The new element is zeroed before the count includes it.
    array = static_cast<T *>(ixa_realloc(array, (*count + 1) * (int32_t)sizeof(T)));
    memset(&array[*count], 0, sizeof(T));
    (*count)++;
    return array;
  }
  uint16_t AddFill(uint32_t colour) {
    ixa_geometry *g = &shape.geometry;
    g->fills = Grow(g->fills, &g->fill_count);
    ixa_shape_style_init(&g->fills[g->fill_count - 1]);
    g->fills[g->fill_count - 1].colour = colour;
    // The count after adding is the style's number, starting at 1; paths use 0 for no fill or no
    // line.
    return g->fill_count;
  }
  uint16_t AddLine(float width, uint8_t cap, uint8_t join, float miter_limit = 3) {
    ixa_geometry *g = &shape.geometry;
    g->lines = Grow(g->lines, &g->line_count);
    ixa_shape_style *s = &g->lines[g->line_count - 1];
    ixa_shape_style_init(s);
    s->width = width, s->cap = cap, s->join = join, s->miter_limit = miter_limit;
    return g->line_count;
  }
  // A group numbered as new groups are: its index plus 2.
  int32_t AddGroup() {
    ixa_geometry *g = &shape.geometry;
    g->groups = Grow(g->groups, &g->group_count);
    ixa_path_group *group = &g->groups[g->group_count - 1];
    // The count already includes this group, so the first one gets 1 + 1 = 2.
    group->mesh_group = group->stroke_group = (uint16_t)(g->group_count + 1);
    group->flags = IXA_GROUP_CHANGED;
    g->current_group = (uint16_t)(g->group_count - 1);
    return g->group_count - 1;
  }
  ixa_path_group &Group(int32_t i) { return shape.geometry.groups[i]; }
  // Needs at least one point: the first becomes the start and the rest are lines. The path is
  // built in a local and appended, and the returned pointer is to the group's element, so callers
  // can still adjust the start or flags before building.
  ixa_path *AddPath(int32_t group, const std::vector<Pt> &points, uint16_t fill, uint16_t line, uint32_t flags = 0) {
    ixa_path p = {};
    p.start[0] = p.current[0] = points[0].x, p.start[1] = p.current[1] = points[0].y;
    p.fill0 = fill, p.line = line;
    p.flags = flags | IXA_PATH_MOVED | (line ? IXA_PATH_LINED : 0);
    for (size_t i = 1; i < points.size(); i++) ixa_path_line_to(&p, points[i].x, points[i].y);
    ixa_path_group_append(&Group(group), &p);
    return &Group(group).paths[Group(group).path_count - 1];
  }

  // Area the meshes fill, over all meshes or those of one style.
  double Area(int32_t style = -1) const {
    double area = 0;
    const ixa_mesh_list &l = shape.geometry.meshes;
    for (int32_t i = 0; i < l.count; i++) {
      const ixa_mesh &m = l.meshes[i];
      if (style >= 0 && m.style != style) continue;
      for (int32_t t = 0; t + 2 < m.vertex_count; t += 3) {
        const float *v = m.vertices + 2 * t;
        area += fabs(((double)v[2] - v[0]) * ((double)v[5] - v[1]) - ((double)v[4] - v[0]) * ((double)v[3] - v[1])) / 2;
      }
    }
    return area;
  }

  ixa_shape shape = {};
};

const std::vector<Pt> kSquarePath = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

TEST_F(ShapeBuildTest, StrokesFillTheirOutlines) {
  struct Case {
    const char *name;
    std::vector<Pt> path;
    float width;
    uint8_t cap, join;
    int32_t outlines;
    double area, tolerance;
  };
  // At the default tolerance each quarter-turn-of-a-half arc of a round
  // join or cap flattens to one edge: a round end of width 2 is half an
  // octagon. Caps stop a thousandth of a half turn short, which leaves a
  // sliver of a hundredth.
  const double octagon = 2 * sqrt(2.0);
  // With width 2 the mitred square is 144 - 64 = 80. Each bevel cuts off a triangle of 0.5, giving
  // 78; round joins replace four unit corners by one octagon, 80 - 4 + 2.83. A 10-long line covers
  // 20 and two square caps add 1 x 2 each. In the polyline the unit square shared at the inside of
  // the corner equals the one the miter adds, so 40 remains.
  const Case cases[] = {
      {"zero width", kSquarePath, 0, kRound, kMiter, 0, 0, 0},
      {"closed square, miter", kSquarePath, 2, kRound, kMiter, 2, 12 * 12 - 8 * 8, 1e-3},
      {"closed square, bevel", kSquarePath, 2, kRound, kBevel, 2, 80 - 4 * 0.5, 1e-3},
      {"closed square, round", kSquarePath, 2, kRound, kRound, 2, 80 - 4 + octagon, 1e-3},
      {"open line, butt caps", {{0, 0}, {10, 0}}, 2, kNone, kRound, 1, 20, 0.02},
      {"open line, square caps", {{0, 0}, {10, 0}}, 2, kSquare, kRound, 1, 24, 0.02},
      {"open line, round caps", {{0, 0}, {10, 0}}, 2, kRound, kRound, 1, 20 + octagon, 0.02},
      {"open polyline, butt caps", {{0, 0}, {10, 0}, {10, 10}}, 2, kNone, kMiter, 1, 20 + 20, 0.02},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one shape, so the previous groups, styles and meshes go first; otherwise the
    // group indices below would be off.
    ixa_shape_release(&shape);
    shape.host_shape = 0xFFFFFFFF;
    uint16_t line = AddLine(c.width, c.cap, c.join);
    int32_t g = AddGroup();
    AddPath(g, c.path, 0, line);
    ixa_shape_rebuild(&shape);
    ASSERT_EQ(shape.geometry.group_count, 2) << "the stroke group follows its group";
    EXPECT_TRUE(Group(0).flags & IXA_GROUP_STROKE_FOLLOWS);
    const ixa_path_group &strokes = Group(1);
    // The stroke group carries its path group's number, which is how its meshes are traced back to
    // it.
    EXPECT_EQ(strokes.mesh_group, 2);
    // A closed path gives a left and a right outline, an open one a single outline running round
    // both sides, and zero width none, though the stroke group is still made.
    ASSERT_EQ(strokes.path_count, c.outlines);
    if (c.outlines == 2) {
      EXPECT_EQ(strokes.paths[0].fill0, IXA_STYLE_LINE + 1 + (1 << 7)) << "line 1 of subpath 1, on the left side";
      EXPECT_EQ(strokes.paths[1].fill1, strokes.paths[0].fill0) << "the right outline on its other side";
    }
    EXPECT_NEAR(Area(), c.area, c.tolerance);
    for (int32_t i = 0; i < shape.geometry.meshes.count; i++) EXPECT_EQ(shape.geometry.meshes.meshes[i].source_group, 2);
  }
}

TEST_F(ShapeBuildTest, SharpMitersAreClippedAtTheLimit) {
  // The corner at (10, 0) turns back by about 174 degrees; its outer side
  // points along +x, so the miter's reach shows in the largest x.
  for (float limit : {3.0f, 100.0f}) {
    SCOPED_TRACE(limit);
    ixa_shape_release(&shape);
    shape.host_shape = 0xFFFFFFFF;
    // Half the width is 1. The segments meet at about 5.7 degrees, so the full miter is 1 /
    // sin(2.86 degrees), roughly 20 long: far over a limit of 3 and well under 100.
    uint16_t line = AddLine(2, kNone, kMiter, limit);
    AddPath(AddGroup(), {{0, 0}, {10, 0}, {0, 1}}, 0, line);
    ixa_shape_build_strokes(&shape, 0);
    ASSERT_EQ(Group(1).path_count, 1);
    const ixa_path &outline = Group(1).paths[0];
    // The start is kept apart from the point list, so it has to be taken in separately.
    float reach = outline.start[0];
    for (int32_t i = 0; i < outline.point_count; i++) reach = fmaxf(reach, outline.points[2 * i]);
    if (limit == 3) {
      EXPECT_NEAR(reach, 10 + 3, 0.06) << "clipped at half width times the limit";
    } else {
      EXPECT_GT(reach, 10 + 15) << "the full miter";
    }
  }
}

TEST_F(ShapeBuildTest, StrokesGoWhereTheirSubpathsBelong) {
  // Two subpaths give two style ids and so two meshes; a triangle path is
  // stroked triangle by triangle.
  uint16_t line = AddLine(2, kNone, kMiter);
  int32_t g = AddGroup();
  AddPath(g, {{0, 0}, {10, 0}}, 0, line);
  AddPath(g, {{0, 20}, {10, 20}}, 0, line);
  // The repeated first point becomes the start, so the six points after it form two triangles of
  // three corners.
  ixa_path *triangles = AddPath(g, {{0, 40}, {0, 40}, {10, 40}, {0, 50}, {20, 40}, {30, 40}, {20, 50}}, 0, line,
                                IXA_PATH_TRIANGLES);
  triangles->start[0] = 0, triangles->start[1] = 50;
  ixa_shape_build_strokes(&shape, g);
  const ixa_path_group &strokes = Group(1);
  // One outline for each open line, and a left and a right one for each of the two closed
  // triangles.
  ASSERT_EQ(strokes.path_count, 1 + 1 + 2 * 2);
  EXPECT_EQ(strokes.paths[0].fill0, IXA_STYLE_LINE + 1 + (1 << 7));
  EXPECT_EQ(strokes.paths[1].fill0, IXA_STYLE_LINE + 1 + (2 << 7));
  EXPECT_EQ(strokes.paths[2].fill0, IXA_STYLE_LINE + 1 + (3 << 7));
  ixa_shape_build_group(&shape, 1, 2, nullptr);
  ASSERT_EQ(shape.geometry.meshes.count, 3);
  // A mesh's style counts lines from 0, so the 1 that is part of the path's fill code is missing
  // here.
  EXPECT_EQ(shape.geometry.meshes.meshes[0].style, IXA_STYLE_LINE + (1 << 7));
  EXPECT_EQ(shape.geometry.meshes.meshes[1].style, IXA_STYLE_LINE + (2 << 7));

  // A group whose stroke group number is an earlier group's: the outlines
  // of the paths that continue that group's line go to its stroke group,
  // the rest to the group's own.
  ixa_shape_release(&shape);
  line = AddLine(2, kNone, kMiter);
  int32_t first = AddGroup();
  AddPath(first, {{0, 0}, {10, 0}}, 0, line);
  int32_t second = AddGroup();
  // From now on strokes of the second group may land in the stroke group numbered 2.
  Group(second).stroke_group = Group(first).mesh_group;
  // Clearing the flags removes the moved mark, so this path counts as a continuation of the first
  // group's line; the next path keeps the mark and starts afresh.
  AddPath(second, {{10, 0}, {10, 10}}, 0, line)->flags = 0;
  AddPath(second, {{50, 0}, {60, 0}}, 0, line);
  ixa_shape_build_strokes(&shape, second);
  // Each path group is now followed by its stroke group, which shifts the second group to index 2,
  // so `second` no longer names it. The first group was not stroked itself, so the outline in
  // Group(1) comes from the second.
  ASSERT_EQ(shape.geometry.group_count, 4);
  EXPECT_EQ(Group(1).mesh_group, 2);
  ASSERT_EQ(Group(1).path_count, 1) << "the continuing path's outline";
  EXPECT_EQ(Group(1).paths[0].start[0], 9) << "offset from x = 10";
  EXPECT_EQ(Group(3).mesh_group, 3);
  ASSERT_EQ(Group(3).path_count, 1);
  EXPECT_EQ(Group(3).paths[0].start[1], 1) << "offset from y = 0";
}

TEST_F(ShapeBuildTest, RectanglesApartBecomeTrianglePairs) {
  uint16_t fill = AddFill(0xFFFFFFFF);
  int32_t g = AddGroup();
  const std::vector<Pt> rect = {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}};
  AddPath(g, rect, fill, 0, IXA_PATH_RECT);
  AddPath(g, {{30, 0}, {30, 10}, {20, 10}, {20, 0}, {30, 0}}, fill, 0, IXA_PATH_RECT);
  ixa_shape_build_group(&shape, g, 2, nullptr);
  ASSERT_EQ(shape.geometry.meshes.count, 1);
  const ixa_mesh &m = shape.geometry.meshes.meshes[0];
  // Two rectangles of two triangles give 12 vertices; the comparison below covers 12 floats, which
  // is the first rectangle.
  ASSERT_EQ(m.vertex_count, 12);
  // Corners are counted from the first line's end: 0 is (10, 10), 1 is (0, 10), 2 is (0, 0) and 3
  // is the start (10, 0).
  EXPECT_EQ(std::vector<float>(m.vertices, m.vertices + 12), (std::vector<float>{10, 10, 0, 10, 10, 0, 10, 0, 0, 10, 0, 0}))
      << "corners 0, 1, 3 and 3, 1, 2";
  EXPECT_NEAR(Area(), 200, 1e-4);

  // Overlapping rectangles go through the sweep as outlines: under the
  // even-odd rule their overlap stays empty.
  ixa_mesh_list_release(&shape.geometry.meshes);
  AddPath(g, {{15, 5}, {15, 15}, {5, 15}, {5, 5}, {15, 5}}, fill, 0, IXA_PATH_RECT);
  ixa_shape_build_group(&shape, g, 2, nullptr);
  // The third rectangle overlaps the first in 5 x 5 = 25, which drops out of both: 300 - 50 = 250.
  EXPECT_NEAR(Area(), 300 - 2 * 25, 1e-4);

  ixa_mesh_list_release(&shape.geometry.meshes);
  ixa_system_set_flags(IXA_SYSTEM_VECTOR_MODE, IXA_SYSTEM_VECTOR_MODE);
  int32_t v = AddGroup();
  AddPath(v, rect, fill, 0, IXA_PATH_RECT);
  ixa_shape_build_group(&shape, v, 3, nullptr);
  ASSERT_EQ(shape.geometry.meshes.count, 1);
  const auto *r = reinterpret_cast<const ixa_vg_data *>(shape.geometry.meshes.meshes[0].vertices);
  EXPECT_EQ(std::vector<uint8_t>(r->commands, r->commands + r->command_count), (std::vector<uint8_t>{2, 4, 4, 4, 4, 0}));
  EXPECT_EQ(std::vector<float>(r->points, r->points + r->coordinate_count),
            (std::vector<float>{10, 0, 10, 10, 0, 10, 0, 0, 10, 0}));
}

TEST_F(ShapeBuildTest, VectorModeBuildsPathRecords) {
  ixa_system_set_flags(IXA_SYSTEM_VECTOR_MODE, IXA_SYSTEM_VECTOR_MODE);
  uint16_t fill = AddFill(0x112233FF);
  uint16_t line = AddLine(3, kSquare, kMiter, 4);
  int32_t g = AddGroup();
  ixa_path *triangle = AddPath(g, {{5, 5}, {0, 0}, {10, 0}, {5, 5}}, fill, 0, IXA_PATH_TRIANGLES);
  triangle->start[0] = triangle->start[1] = 5;
  ixa_shape_build_group(&shape, g, 2, nullptr);
  ASSERT_EQ(shape.geometry.meshes.count, 1);
  const ixa_mesh &m = shape.geometry.meshes.meshes[0];
  EXPECT_EQ(m.kind, IXA_MESH_VECTOR);
  EXPECT_EQ(m.format, IXA_MESH_XY);
  EXPECT_EQ(m.style, 0);
  EXPECT_EQ(m.source_group, 2);
  const auto *r = reinterpret_cast<const ixa_vg_data *>(m.vertices);
  // In a vector mesh the vertex count matches the number of commands, not of points.
  ASSERT_EQ(m.vertex_count, 5);
  EXPECT_EQ(std::vector<uint8_t>(r->commands, r->commands + r->command_count), (std::vector<uint8_t>{2, 4, 4, 4, 0}));
  ASSERT_EQ(r->coordinate_count, 8) << "four points";
  // The outline begins at the triangle's first listed corner and returns to it, so three corners
  // take four points.
  EXPECT_EQ(std::vector<float>(r->points, r->points + 8), (std::vector<float>{0, 0, 10, 0, 5, 5, 0, 0}));
  EXPECT_EQ(r->flags, (uint32_t)(IXA_VG_FILL | IXA_VG_FILL_COLOUR));
  ASSERT_EQ(r->style_byte_count, 1);
  EXPECT_EQ(r->style_bytes[0], 0x80);
  EXPECT_EQ(r->style_words[0], 0x112233FFu);

  // A run of two connected paths: one filled record, then a line-only record
  // for the lined path; a single lined path carries fill and line at once.
  ixa_mesh_list_release(&shape.geometry.meshes);
  int32_t h = AddGroup();
  AddPath(h, {{0, 0}, {10, 0}}, fill, 0);
  // Starts at (10, 0), where the path before it ended, which joins the two into one run for
  // filling.
  AddPath(h, {{10, 0}, {10, 10}, {0, 0}}, fill, line);
  int32_t k = AddGroup();
  AddPath(k, {{0, 0}, {4, 4}}, fill, line);
  ixa_shape_build_group(&shape, h, 3, nullptr);
  ixa_shape_build_group(&shape, k, 4, nullptr);
  ASSERT_EQ(shape.geometry.meshes.count, 3);
  const auto *run = reinterpret_cast<const ixa_vg_data *>(shape.geometry.meshes.meshes[0].vertices);
  EXPECT_EQ(std::vector<uint8_t>(run->commands, run->commands + run->command_count),
            (std::vector<uint8_t>{2, 4, 4, 4, 0}));
  EXPECT_EQ(run->flags & IXA_VG_LINE, 0u);
  const auto *lined = reinterpret_cast<const ixa_vg_data *>(shape.geometry.meshes.meshes[1].vertices);
  EXPECT_EQ(lined->flags & IXA_VG_FILL, 0u);
  EXPECT_EQ(lined->command_count, 4);
  const auto *both = reinterpret_cast<const ixa_vg_data *>(shape.geometry.meshes.meshes[2].vertices);
  EXPECT_EQ(both->flags, (uint32_t)(IXA_VG_FILL | IXA_VG_FILL_COLOUR | IXA_VG_LINE | IXA_VG_LINE_WIDTH |
                                    IXA_VG_LINE_CAP | IXA_VG_LINE_JOIN | IXA_VG_MITER_LIMIT | IXA_VG_LINE_COLOUR));
  EXPECT_EQ(std::vector<uint8_t>(both->style_bytes, both->style_bytes + both->style_byte_count),
            (std::vector<uint8_t>{0x80, 0xD0, 0xEA, 0xE0, 0xD1, 0xC0}));
  float width, limit;
  // Word 0 holds the fill colour; the line's numbers follow as float bits.
  memcpy(&width, &both->style_words[1], 4);
  memcpy(&limit, &both->style_words[2], 4);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(limit, 4);

  // A copied record points into itself, not into the original.
  ixa_mesh copy;
  ASSERT_EQ(ixa_mesh_copy(&copy, &shape.geometry.meshes.meshes[2]), IXA_OK);
  // The original is freed before the copy is read, so a copy still pointing into it would be
  // caught reading freed memory.
  ixa_mesh_list_release(&shape.geometry.meshes);
  const auto *c = reinterpret_cast<const ixa_vg_data *>(copy.vertices);
  EXPECT_EQ(c->commands[0], 2);
  EXPECT_EQ(c->points[2], 4);
  EXPECT_EQ(c->style_bytes[1], 0xD0);
  // The copy is in no mesh list, so TearDown would not release it.
  ixa_mesh_release(&copy);
}

TEST_F(ShapeBuildTest, RebuildRedoesOnlyChangedGroups) {
  uint16_t fill = AddFill(0xFFFFFFFF);
  AddPath(AddGroup(), kSquarePath, fill, 0);
  int32_t second = AddGroup();
  AddPath(second, {{20, 0}, {40, 0}, {40, 20}}, fill, 0);  // left open: the rebuild closes it
  ixa_shape_rebuild(&shape);
  ASSERT_EQ(shape.geometry.meshes.count, 2);
  // The square gives 100 and the triangle, once closed, 20 * 20 / 2 = 200.
  EXPECT_NEAR(Area(), 100 + 200, 1e-3);
  // Two lines remain, so the next line continues from the open end at (40, 20) and not from the
  // start.
  EXPECT_EQ(Group(second).paths[0].command_count, 2) << "the automatic close is taken back";
  EXPECT_EQ(shape.bounds.xmax, 40);
  const float *kept = shape.geometry.meshes.meshes[0].vertices;

  ixa_path_line_to(&Group(second).paths[0], 20, 20);
  // The call above receives just the path and cannot mark the group, so without this the rebuild
  // would keep the old mesh.
  Group(second).flags |= IXA_GROUP_CHANGED;
  ixa_shape_rebuild(&shape);
  ASSERT_EQ(shape.geometry.meshes.count, 2);
  EXPECT_EQ(shape.geometry.meshes.meshes[0].vertices, kept) << "the unchanged group keeps its mesh";
  EXPECT_EQ(shape.geometry.meshes.meshes[1].source_group, 3);
  // The added point turns the triangle into a 20 x 20 square, so its part grows from 200 to 400.
  EXPECT_NEAR(Area(), 100 + 400, 1e-3);

  // Nothing changed: nothing to do. Drawing over (the current path has no
  // fill or line): the groups go and every mesh belongs to group 1.
  ixa_shape_rebuild(&shape);
  EXPECT_EQ(shape.geometry.meshes.meshes[0].vertices, kept);
  // A lone point without fill or line becomes the current path. After the rebuild below the groups
  // are gone, so Group() must not be used again.
  AddPath(second, {{0, 0}}, 0, 0);
  Group(second).flags |= IXA_GROUP_CHANGED;
  ixa_shape_rebuild(&shape);
  EXPECT_EQ(shape.geometry.group_count, 0);
  ASSERT_EQ(shape.geometry.meshes.count, 2);
  EXPECT_EQ(shape.geometry.meshes.meshes[0].source_group, 1);
  EXPECT_EQ(shape.geometry.meshes.meshes[1].source_group, 1);
}

}  // namespace
