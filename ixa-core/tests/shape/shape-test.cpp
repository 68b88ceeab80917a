// Shape records: style lookup, uv mapping, copies with owned bitmaps,
// mesh list truncation, paths and groups, bounds and drawing.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-recording-host.h"
#include "ixa-render-state.h"
#include "ixa-shape.h"
#include "ixa-test-host.h"

namespace {

class ShapeTest : public IxaPlayerTest {
 protected:
  // Appends one strip mesh to the list and copies the floats into memory from ixa_alloc, because
  // the tests hand these lists to the shape, geometry and mesh list release calls. An XY vertex
  // takes two floats and the other format four, so eight floats make 4 vertices in XY and 2 in
  // UVXY.
  ixa_mesh *Mesh(ixa_mesh_list *l, uint16_t style, uint16_t group, std::vector<float> vertices, uint8_t format) {
    ixa_mesh *m = ixa_mesh_list_append(l);
    m->style = style;
    m->source_group = group;
    m->kind = IXA_MESH_STRIP;
    m->format = format;
    m->vertex_count = (int32_t)vertices.size() / (format == IXA_MESH_XY ? 2 : 4);
    m->vertices = static_cast<float *>(ixa_alloc((int32_t)(vertices.size() * sizeof(float))));
    memcpy(m->vertices, vertices.data(), vertices.size() * sizeof(float));
    return m;
  }
};

TEST_F(ShapeTest, StyleLookupReportsOverflows) {
  // The checks compare only the addresses of these entries, so their contents stay unset.
  ixa_shape_style lines[3], fills[1];
  ixa_geometry g = {};
  g.line_count = 3, g.fill_count = 1, g.lines = lines, g.fills = fills;
  EXPECT_EQ(ixa_shape_style_lookup(&g, 0x4002), &lines[2]);
  EXPECT_EQ(ixa_shape_style_lookup(&g, 0x4005), nullptr);
  EXPECT_TRUE(host.logged(1, "line no overflow(5/3)"));
  EXPECT_EQ(ixa_shape_style_lookup(&g, 1), nullptr);
  EXPECT_TRUE(host.logged(1, "fill no overflow(1/1)"));
  EXPECT_EQ(ixa_shape_style_lookup(&g, -1), nullptr);
  EXPECT_EQ(ixa_shape_style_convert_type(67), IXA_STYLE_BITMAP);
  EXPECT_EQ(ixa_shape_style_convert_type(17), -1);
  EXPECT_EQ(ixa_shape_style_convert_gradient_type(19), 2);
}

TEST_F(ShapeTest, UvMappingOnceAndForGradients) {
  ixa_shape_style s;
  ixa_shape_style_init(&s);
  ixa_image_record image = {};
  image.width = 100, image.height = 50;
  image.rect[0] = 20, image.rect[1] = 120, image.rect[2] = 0, image.rect[3] = 100;
  s.bitmap = &image;
  s.type = IXA_STYLE_GRADIENT;
  s.spread = 1;
  ixa_mesh_list l = {};
  // Each vertex here is u, v, x, y, so vertices[0] and vertices[1] are the first vertex's texture
  // coordinates.
  ixa_mesh *m = Mesh(&l, 0, 0, {1, 1, 0, 0, 0, 0, 5, 5}, IXA_MESH_UVXY);
  ixa_geometry g = {};
  // g.meshes takes a copy of the list struct that shares its array with l, so the list is released
  // once, through g.
  g.fill_count = 1, g.fills = &s, g.meshes = l;
  ixa_mesh_set_check_uv(&g);
  // The expected u is 0.35: 20 / 200 = 0.1 for the left edge, plus a span of 100 / 200 = 0.5 times
  // the halved u of 1.
  EXPECT_FLOAT_EQ(m->vertices[0], 0.1f + 0.5f * 0.5f) << "reflect spread halves u";
  EXPECT_FLOAT_EQ(m->vertices[1], 0.5f) << "a linear gradient reads the middle row";
  float u = m->vertices[0];
  // A second mapping would turn 0.35 into 0.1 + 0.5 * 0.175 = 0.1875, so the exact comparison
  // catches it.
  ixa_mesh_set_check_uv(&g);
  EXPECT_EQ(m->vertices[0], u) << "mapped once";
  ixa_mesh_list_release(&g.meshes);
}

TEST_F(ShapeTest, CopiesOwnTheirBitmaps) {
  ixa_shape a = {};
  a.host_shape = 0xFFFFFFFF;
  a.geometry.fill_count = 1;
  a.geometry.fills = static_cast<ixa_shape_style *>(ixa_alloc(sizeof(ixa_shape_style)));
  ixa_shape_style_init(a.geometry.fills);
  a.geometry.fills[0].flags = IXA_STYLE_OWNS_BITMAP;
  a.geometry.fills[0].bitmap = ixa_image_record_new();
  a.geometry.fills[0].bitmap->width = 8;
  Mesh(&a.geometry.meshes, 0, 1, {0, 0, 4, 0, 0, 4, 4, 4}, IXA_MESH_XY);
  ixa_shape b;
  ixa_shape_copy(&b, &a);
  // With the ownership flag set the copy needs its own record. A shared pointer would leave b
  // reading released memory once a is gone.
  ASSERT_NE(b.geometry.fills[0].bitmap, a.geometry.fills[0].bitmap);
  EXPECT_EQ(b.geometry.fills[0].bitmap->width, 8);
  ixa_shape_release(&a);
  EXPECT_EQ(b.geometry.fills[0].bitmap->width, 8);
  ixa_shape_make_rect_from_mesh(&b);
  EXPECT_EQ(b.bounds.xmax, 4);
  ixa_shape_release(&b);
}

TEST_F(ShapeTest, TruncateReleasesMeshesFromTheGroupOn) {
  ixa_mesh_list l = {};
  for (uint16_t group : {1, 2, 3, 2, 4}) Mesh(&l, 0, group, {0, 0}, IXA_MESH_XY);
  // Truncation goes by group number and not by position: the meshes at indexes 2 and 4 go, and the
  // second group 2 mesh moves down to index 2.
  ixa_mesh_list_truncate(&l, 3);
  ASSERT_EQ(l.count, 3) << "group 3 and 4 went";
  EXPECT_EQ(l.meshes[2].source_group, 2);
  ixa_mesh_list_truncate(&l, 1);
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.meshes, nullptr);
}

TEST_F(ShapeTest, PathsAndGroups) {
  ixa_path p = {};
  ixa_path_line_to(&p, 1, 2);
  ixa_path_curve_to(&p, 3, 4, 5, 6);
  ixa_path_cubic_to(&p, 7, 8, 9, 10, 11, 12);
  // A line adds one point, a curve two and a cubic three, so six points stand behind three
  // commands.
  EXPECT_EQ(p.point_count, 6);
  // Moving the end overwrites the last point, at floats 10 and 11, and the current position. It
  // adds no command, so forty more lines give 43.
  ixa_path_set_end(&p, 13, 14);
  EXPECT_EQ(p.points[10], 13);
  EXPECT_EQ(p.current[1], 14);
  for (int i = 0; i < 40; i++) ixa_path_line_to(&p, (float)i, 0);
  EXPECT_EQ(p.command_count, 43);
  ixa_geometry g = {};
  g.groups = static_cast<ixa_path_group *>(ixa_alloc(2 * sizeof(ixa_path_group)));
  memset(g.groups, 0, 2 * sizeof(ixa_path_group));
  g.group_count = 2;
  g.groups[0].mesh_group = 2, g.groups[1].mesh_group = 4;
  g.current_group = 1;
  p.fill0 = 1;
  // Appending moves the path's arrays into the group and leaves p empty, so p is not released
  // here.
  ixa_path_group_append(&g.groups[0], &p);
  EXPECT_EQ(p.points, nullptr);
  // Group 0 already holds a filled path, so the split puts a new group for mesh group 2 at index
  // 1. The group that was there moves to index 2, and current_group follows it from 1 to 2.
  ixa_path_group *stroke = ixa_path_group_find_or_split(&g, 2);
  EXPECT_EQ(g.group_count, 3);
  EXPECT_EQ(stroke, &g.groups[1]);
  EXPECT_EQ(g.current_group, 2);
  EXPECT_EQ(ixa_path_group_find_or_split(&g, 2), &g.groups[1]) << "split once";
  ixa_geometry copy;
  ixa_geometry_copy(&copy, &g);
  EXPECT_EQ(copy.groups[0].paths[0].command_count, 43);
  ixa_geometry_release(&copy);
  ixa_geometry_release(&g);
}

TEST_F(ShapeTest, DrawSendsStyleColours) {
  IxaRecordingHost rec(host);
  ixa_system_set_flags(0x800, 0);  // direct calls
  ixa_render_set_params(rec.block());
  ixa_render_begin();
  ixa_render_draw_reset();
  ixa_shape s = {};
  s.host_shape = 0xFFFFFFFF;
  s.geometry.fill_count = 1;
  s.geometry.fills = static_cast<ixa_shape_style *>(ixa_alloc(sizeof(ixa_shape_style)));
  ixa_shape_style_init(s.geometry.fills);
  s.geometry.fills[0].colour = 0x80FF0000u;  // R 0, G 0, B 255, A 128
  Mesh(&s.geometry.meshes, 0, 1, {0, 0, 4, 0, 0, 4, 4, 4}, IXA_MESH_XY);
  // Style 0x4005 names a line, but this shape has no lines. The mesh is drawn all the same, with
  // the colour the fill left behind.
  Mesh(&s.geometry.meshes, 0x4005, 1, {0, 0, 4, 0}, IXA_MESH_XY);
  ixa_shape_make_rect_from_mesh(&s);
  // Clearing after the setup calls leaves only what the draw itself sends, which the fixed indexes
  // below depend on.
  rec.trace.clear();
  ixa_shape_draw(&s);
  ASSERT_EQ(rec.trace.size(), 5u);
  EXPECT_EQ(rec.trace[0], "set_draw_rect 0,4,0,4");
  // The colour's bytes are sent as fractions of 255, so alpha 128 becomes 0.501961.
  EXPECT_NE(rec.trace[2].find("mul=0,0,1,0.501961"), std::string::npos) << rec.trace[2];
  EXPECT_NE(rec.trace[4].find("mul=0,0,1,0.501961"), std::string::npos) << "the overflowing style keeps the state";
  ixa_shape_release(&s);
  ixa_render_end();
}

}  // namespace
