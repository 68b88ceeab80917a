#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <algorithm>

#include <string>
#include <vector>

#include "ixa-display.h"
#include "ixa-m44.h"
#include "ixa-shape-build.h"
#include "ixa-stream-table.h"
#include "text-fixture.h"

namespace {

using TextMeshTest = IxaTextFixture;

std::string Meshes(const ixa_text_mesh_set &set) {
  std::string out;
  for (int32_t i = 0; i < set.mesh_count; i++) {
    const ixa_text_mesh &m = set.meshes[i];
    char one[64];
    snprintf(one, sizeof one, "%s%02x%02x%02x%02x t%u f%u n%u", i ? " " : "", m.colour[0], m.colour[1], m.colour[2],
             m.colour[3], m.texture, m.format, m.vertex_count);
    out += one;
  }
  return out;
}
std::string Meshes(const ixa_text_layout *layout) { return Meshes(layout->mesh); }

void Colour(ixa_play_work *w, uint32_t rgb, int32_t begin, int32_t end, bool underline = false) {
  ixa_text_format *f = ixa_text_format_new();
  f->mask = IXA_FORMAT_COLOR | (underline ? IXA_FORMAT_UNDERLINE : 0);
  f->colour[0] = (uint8_t)(rgb >> 16), f->colour[1] = (uint8_t)(rgb >> 8), f->colour[2] = (uint8_t)rgb;
  f->underline = underline;
  ixa_text_format *list = ixa_text_formats_of(w);
  ixa_text_format_apply(&list, f, begin, end);
  ixa_text_format_free(f);
  ixa_text_set_formats(w, list);
}

TEST_F(TextMeshTest, MeshTable) {
  // Stored border bit: background (white by default) and border (black).
  ixa_play_work *w = Field(Sans(100, 0x800));
  Show(w, "ab");
  EXPECT_EQ(Meshes(ixa_text_layout_of(w)), "ffffffff t0 f1 n6 000000ff t0 f1 n24 000000ff t1 f9 n12");

  // Two colours over one texture: two glyph meshes (format runs keep the
  // field's alpha out: their colour is drawn opaque).
  w = Field(Sans(100));
  ixa_text_item_set_text(w, IXA_ITEM_DISPLAYED_TEXT, "abc");
  Colour(w, 0xFF0000, 0, 1);
  Colour(w, 0x0000FF, 1, 3);
  ixa_text_layout_build(w, false, 0);
  EXPECT_EQ(Meshes(ixa_text_layout_of(w)), "ff0000ff t1 f9 n6 0000ffff t1 f9 n12");

  // A glyph of another texture page goes to a mesh of its own.
  w = Field(Sans(100));
  Show(w, "a\xC4\x80" "b");
  EXPECT_EQ(Meshes(ixa_text_layout_of(w)), "000000ff t1 f9 n12 000000ff t2 f9 n6");
}

TEST_F(TextMeshTest, GlyphQuadsAndUnderline) {
  ixa_play_work *w = Field(Sans(100));
  ixa_text_item_set_text(w, IXA_ITEM_DISPLAYED_TEXT, "abc");
  Colour(w, 0x000000, 0, 3, true);
  ixa_text_layout_build(w, false, 0);
  const ixa_text_layout *layout = ixa_text_layout_of(w);
  ASSERT_EQ(layout->mesh.mesh_count, 2);
  // First quad: pen at (40 / 20 + 1, 192 / 20 + 1); box 10 x 20 at (0, -16) scaled by 12 / 20.
  const float *q = layout->mesh.meshes[0].vertices;
  EXPECT_FLOAT_EQ(q[2], 3.0f);
  EXPECT_FLOAT_EQ(q[3], 10.6f - 16 * 0.6f);
  EXPECT_FLOAT_EQ(q[4 + 2], 3.0f + 6.0f);  // V1: right
  EXPECT_FLOAT_EQ(q[8 + 3], 10.6f - 16 * 0.6f + 12.0f);  // V2: bottom
  EXPECT_FLOAT_EQ(q[0], 'a' % 16 / 16.0f);  // u left
  // Underline: from the run's first x to its last, 1 px high, ending at
  // y + half descent + line gap x s.
  const ixa_text_mesh &bar = layout->mesh.meshes[1];
  ASSERT_EQ(bar.vertex_count, 6);
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  for (int i = 0; i < 6; i++) {
    xmin = fminf(xmin, bar.vertices[2 * i]), xmax = fmaxf(xmax, bar.vertices[2 * i]);
    ymin = fminf(ymin, bar.vertices[2 * i + 1]), ymax = fmaxf(ymax, bar.vertices[2 * i + 1]);
  }
  EXPECT_FLOAT_EQ(xmax - xmin, 18.0f);
  EXPECT_FLOAT_EQ(ymax - ymin, 1.0f);
  EXPECT_FLOAT_EQ(ymax, 10.6f + layout->runs[0].half_descent * 0.05f + 2 * 0.6f);
  float bounds[4];
  ASSERT_TRUE(ixa_text_mesh_calc_bounds(&layout->mesh.meshes[0], bounds));
  EXPECT_FLOAT_EQ(bounds[0], 3.0f);
  EXPECT_FLOAT_EQ(bounds[1], 21.0f);
  EXPECT_FALSE(ixa_text_mesh_calc_bounds(&bar, bounds));
  EXPECT_TRUE(host.logged(2, "ixa_text_mesh_calc_bounds unknown kind[0x4] flags[0x1] nr_nodes[6]"));
}

TEST_F(TextMeshTest, CopyHasNoMeshesUntilItsNextLayout) {
  ixa_play_work *w = Field(Sans(100));
  Show(w, "ab");
  auto *copy = static_cast<ixa_text_layout *>(ixa_text_layout_copy(ixa_text_layout_of(w)));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->mesh.mesh_count, 0);
  EXPECT_EQ(copy->glyph_count, 2);
  EXPECT_NE(copy->glyphs, ixa_text_layout_of(w)->glyphs);
  // Released as a member value, the copy frees only what it owns.
  ixa_variant v = {};
  ixa_variant_set_pointer(&v, copy, IXA_TYPE_LAYOUT_RECORD);
  v.tag = IXA_TAG_OBJECT;
  variant_object_free(&v);
  EXPECT_EQ(ixa_text_layout_of(w)->mesh.mesh_count, 1);
}

TEST_F(TextMeshTest, FieldHitIsStrictAndDrawSendsTheMeshes) {
  ixa_play_work *w = Field(Sans(100));
  Show(w, "a");
  ixa_render_stack_push(&ixa_render.matrix);
  ixa_m44_identity(ixa_render_matrix_top());
  struct Case {
    float x, y;
    bool hit;
  } cases[] = {{0, 10, false}, {0.5f, 10, true}, {100, 10, false}, {50, 20, false}, {50, 19.9f, true}};
  for (const Case &c : cases) {
    const float p[2] = {c.x, c.y};
    EXPECT_EQ(ixa_text_field_hit(w, p), c.hit) << c.x << "," << c.y;
  }
  const float inside[2] = {5, 5};
  EXPECT_EQ(ixa_text_hit_candidate(w, inside, nullptr, 0), w);
  EXPECT_EQ(ixa_text_hit_candidate(w, inside, w, 0), nullptr);
  w->play_flags |= IXA_PLAY_HIDDEN;
  EXPECT_EQ(ixa_text_hit_candidate(w, inside, nullptr, 1), nullptr);
  EXPECT_EQ(ixa_text_focus_candidate(w, inside), nullptr);
  w->play_flags &= ~(uint32_t)IXA_PLAY_HIDDEN;
  ixa_render_stack_pop(&ixa_render.matrix);
  // The display hit walk finds the field (placed at the origin) under the root.
  const float world[2] = {5, 5}, outside[2] = {150, 5};
  EXPECT_EQ(ixa_check_on_point_play_work(Root(), world, nullptr, IXA_HIT_FROM_WORLD, nullptr), Root());
  EXPECT_EQ(ixa_check_on_point_play_work(Root(), outside, nullptr, IXA_HIT_FROM_WORLD, nullptr), nullptr);

  ixa_frame_begin();
  rec.trace.clear();
  ixa_system_draw(1, 0);
  ixa_frame_end();
  EXPECT_EQ(ixa_render.matrix.depth, 0);
  bool drawn = false;
  for (const std::string &line : rec.trace) drawn |= line.rfind("draw_primitive", 0) == 0;
  EXPECT_TRUE(drawn);
  EXPECT_NE(std::find(rec.trace.begin(), rec.trace.end(), "set_draw_rect 0,100,0,20"), rec.trace.end());
}

// "kind flags texture,second" of every draw_primitive of the trace.
std::vector<std::string> Primitives(const std::vector<std::string> &trace) {
  std::vector<std::string> out;
  for (const std::string &line : trace) {
    int kind = 0, flags = 0;
    unsigned first = 0, second = 0;
    if (sscanf(line.c_str(), "draw_primitive data %*d kind=%d flags=%d alpha=%u,%u", &kind, &flags, &first, &second) == 4)
      out.push_back(std::to_string(kind) + " " + std::to_string(flags) + " " + std::to_string(first) + "," +
                    std::to_string(second));
  }
  return out;
}

TEST_F(TextMeshTest, EachGlyphMeshDrawsWithItsFontTexture) {
  ixa_play_work *w = Field(Sans(100, 0x800));
  Show(w, "a\xC4\x80" "b");  // pages 1 and 2 of the bitmap font
  ixa_frame_begin();
  rec.trace.clear();
  ixa_system_draw(1, 0);
  ixa_frame_end();
  // Background and border untextured, then one mesh per texture page.
  EXPECT_EQ(Primitives(rec.trace), (std::vector<std::string>{"4 1 0,0", "4 1 0,0", "4 9 1,0", "4 9 2,0"}));
  EXPECT_EQ(ixa_render.texture_on, 0);

  // While a mask is written only the glyphs go out; the texture state the
  // text found is given back.
  ixa_render_begin();
  ixa_render_draw_reset();
  ixa_render.mask_kind = 0x80;
  ixa_render_set_texture(1, 40, 41);
  rec.trace.clear();
  ixa_text_draw_field(w);
  ixa_system_command(IXA_CMD_FLUSH);
  EXPECT_EQ(Primitives(rec.trace), (std::vector<std::string>{"4 9 1,0", "4 9 2,0"}));
  EXPECT_EQ(ixa_render.texture_on, 1);
  EXPECT_EQ(ixa_render.texture[0], 40u);
  EXPECT_EQ(ixa_render.texture[1], 41u);
  ixa_render.mask_kind = 1;
  ixa_render_draw_reset();
  EXPECT_EQ(ixa_render.texture_on, 0);
  ixa_render_end();
}

TEST_F(TextMeshTest, FieldBoundsReachTheAccumulatorAndTheClipBounds) {
  ixaw::EditText t = Sans(100);
  t.bounds[0] = -40, t.bounds[2] = 20, t.bounds[3] = 400;  // -2..100 x 1..20 px
  ixa_play_work *w = Field(t);
  ixa_render_stack_push(&ixa_render.matrix);
  float m[16];
  ixa_m44_identity(m);
  m[0] = 2, m[12] = 10, m[13] = 5;  // x twice, moved by (10, 5)
  memcpy(ixa_render_matrix_top(), m, sizeof m);
  ixa_bounds acc;
  ixa_bounds_init(&acc);
  ixa_text_add_bounds(&acc, w);
  ixa_render_stack_pop(&ixa_render.matrix);
  EXPECT_FLOAT_EQ(acc.rect.xmin, 6);
  EXPECT_FLOAT_EQ(acc.rect.xmax, 210);
  EXPECT_FLOAT_EQ(acc.rect.ymin, 6);
  EXPECT_FLOAT_EQ(acc.rect.ymax, 25);
  // The clip's own bounds, and its parent's, hold the field.
  ixa_rect r;
  ASSERT_TRUE(ixa_play_work_local_bounds(&r, w, false));
  EXPECT_FLOAT_EQ(r.xmin, -2);
  EXPECT_FLOAT_EQ(r.xmax, 100);
  EXPECT_FLOAT_EQ(r.ymin, 1);
  EXPECT_FLOAT_EQ(r.ymax, 20);
  ASSERT_TRUE(ixa_play_work_local_bounds(&r, Root(), false));
  EXPECT_FLOAT_EQ(r.xmax, 100);
  // The character test is strict on every edge.
  struct Case {
    float x, y;
    bool hit;
  } cases[] = {{-2, 10, false}, {-1.9f, 10, true}, {100, 10, false}, {50, 1, false}, {50, 19.9f, true}};
  ixa_render_stack_push(&ixa_render.matrix);
  ixa_m44_identity(ixa_render_matrix_top());
  for (const Case &c : cases) {
    const float p[2] = {c.x, c.y};
    EXPECT_EQ(ixa_text_character_hit(w, p), c.hit) << c.x << "," << c.y;
  }
  const float inside[2] = {5, 10};
  EXPECT_FALSE(ixa_text_character_hit(Root(), inside));  // a sprite shows no text
  ixa_render_stack_pop(&ixa_render.matrix);
}

// The record of a path mesh as "flags bytes / words / commands / points".
std::string PathRecord(const ixa_text_mesh &m) {
  if (m.kind != IXA_MESH_VECTOR) return "kind " + std::to_string(m.kind);
  const auto *r = reinterpret_cast<const ixa_vg_data *>(m.vertices);
  char one[32];
  snprintf(one, sizeof one, "%#x", r->flags);
  std::string out = one;
  for (int i = 0; i < r->style_byte_count; i++) snprintf(one, sizeof one, " %02x", r->style_bytes[i]), out += one;
  out += " /";
  for (int i = 0; i < r->style_word_count; i++) snprintf(one, sizeof one, " %#x", r->style_words[i]), out += one;
  out += " /";
  for (int i = 0; i < r->command_count; i++) out += " " + std::to_string(r->commands[i]);
  out += " /";
  for (int i = 0; i < r->coordinate_count; i++) snprintf(one, sizeof one, " %g", r->points[i]), out += one;
  if (m.vertex_count != r->command_count) out += " count " + std::to_string(m.vertex_count);
  return out;
}

// A triangle of a glyph box 10 wide at the font size, as the host answers
// outline glyphs.
struct Outline {
  uint8_t commands[4] = {IXA_VG_MOVE, IXA_VG_LINE_TO, IXA_VG_LINE_TO, IXA_VG_CLOSE};
  float points[6] = {0, -10, 10, -10, 0, 0};
  ixa_vg_data record = {};
  Outline() {
    record.command_count = 4, record.coordinate_count = 6;
    record.commands = commands, record.points = points;
  }
};

TEST_F(TextMeshTest, VectorModeBuildsPathRecords) {
  Outline outline;
  rec.outline_codes['b'] = &outline.record;
  ixa_play_work *w = Field(Sans(100, 0x800));
  ixa_system_set_flags(IXA_SYSTEM_VECTOR_MODE, IXA_SYSTEM_VECTOR_MODE);
  ixa_text_item_set_text(w, IXA_ITEM_DISPLAYED_TEXT, "abb");
  Colour(w, 0x000000, 0, 3, true);
  ixa_text_layout_build(w, true, 0);
  const ixa_text_layout *layout = ixa_text_layout_of(w);
  ASSERT_EQ(Meshes(layout), "ffffffff t0 f1 n6 000000ff t0 f1 n6 000000ff t1 f9 n6 000000ff t0 f1 n8 000000ff t0 f1 n3");
  const ixa_text_mesh *m = layout->mesh.meshes;
  // Background filled over the bounds, border stroked half a pixel inside.
  EXPECT_EQ(PathRecord(m[0]), "0x1 80 / 0xffffffff / 2 4 4 4 4 0 / 0 0 0 20 100 20 100 0 0 0");
  EXPECT_EQ(PathRecord(m[1]), "0x10000 c0 d0 e0 e8 / 0xffffffff 0x3f800000 / 2 4 4 4 4 0 / 0.5 0.5 0.5 19.5 99.5 19.5 99.5 0.5 0.5 0.5");
  // Both b outlines share one filled entry, scaled by 12 / 20 at the pens
  // x 9 and 15 on the baseline 10.6.
  EXPECT_EQ(PathRecord(m[3]), "0x1 80 / 0xffffffff / 2 4 4 0 2 4 4 0 / 9 4.6 15 4.6 9 10.6 15 4.6 21 4.6 15 10.6");
  // The underline is a stroked line half a pixel above the bar's bottom.
  float y_u = 10.6f + layout->runs[0].half_descent * 0.05f + 2 * 0.6f - 0.5f;
  char want[96];
  snprintf(want, sizeof want, "0x10000 c0 d0 e0 e8 / 0xffffffff 0x3f800000 / 2 4 0 / 3 %g 21 %g", y_u, y_u);
  EXPECT_EQ(PathRecord(m[4]), want);

  // Path meshes draw untextured, the glyph with its texture; none of them
  // counts for the glyph bounds.
  ixa_frame_begin();
  rec.trace.clear();
  ixa_system_draw(1, 0);
  ixa_frame_end();
  EXPECT_EQ(Primitives(rec.trace), (std::vector<std::string>{"11 1 0,0", "11 1 0,0", "4 9 1,0", "11 1 0,0", "11 1 0,0"}));
  float bounds[4];
  ASSERT_TRUE(ixa_text_meshes_bounds(&layout->mesh, bounds));
  EXPECT_FLOAT_EQ(bounds[1], 9.0f);

  // Without vector mode the outlines stay paths beside the quads and the bar.
  ixa_system_set_flags(IXA_SYSTEM_VECTOR_MODE, 0);
  ixa_text_layout_build(w, true, 0);
  EXPECT_EQ(Meshes(layout), "ffffffff t0 f1 n6 000000ff t0 f1 n24 000000ff t1 f9 n6 000000ff t0 f1 n8 000000ff t0 f1 n6");
  EXPECT_EQ(layout->mesh.meshes[3].kind, IXA_MESH_VECTOR);
  EXPECT_EQ(layout->mesh.meshes[4].kind, IXA_MESH_TRIANGLES);
}

// A sideways outline glyph of vertical text is turned a quarter turn, as
// its quad would be: a point (x, y) of the outline lands at (-y, x) from
// the pen.
TEST_F(TextMeshTest, SidewaysOutlineGlyphsAreTurned) {
  Outline outline;
  rec.outline_codes['b'] = &outline.record;
  for (bool sideways : {false, true}) {
    SCOPED_TRACE(sideways);
    uint16_t font_flags = IXA_FONT_VERTICAL | (sideways ? IXA_FONT_LATIN_SIDEWAYS : 0);
    ixa_play_work *w = Field(Sans(100), font_flags);
    ixa_text_item_set_text(w, IXA_ITEM_DISPLAYED_TEXT, "b");
    ixa_text_layout_build(w, true, 0);
    const ixa_text_layout *layout = ixa_text_layout_of(w);
    ASSERT_EQ(layout->run_count, 1);
    const ixa_text_mesh *path = nullptr;
    for (int32_t i = 0; i < layout->mesh.mesh_count; i++)
      if (layout->mesh.meshes[i].kind == IXA_MESH_VECTOR) path = &layout->mesh.meshes[i];
    ASSERT_NE(path, nullptr);
    // Pen at the run; the glyph scale is 12 px / font size 20.
    float x = layout->runs[0].x * 0.05f + 1, y = layout->runs[0].y * 0.05f + 1;
    char want[128];
    if (sideways) snprintf(want, sizeof want, "/ 2 4 4 0 / %g %g %g %g %g %g", x + 6, y, x + 6, y + 6, x, y);
    else snprintf(want, sizeof want, "/ 2 4 4 0 / %g %g %g %g %g %g", x, y - 6, x + 6, y - 6, x, y);
    const std::string record = PathRecord(*path);
    EXPECT_EQ(record.substr(record.find("/ 2 4")), want);
  }
}

}  // namespace

namespace {

class StaticTextTest : public IxaTextFixture {
 protected:
  // "s" shows red "ab" from (0, 12) and blue "b" from x 20; "x" the same
  // records without a font selected.
  static ixaw::StaticText LabelText() {
    ixaw::StaticText label;
    label.id = 6;
    label.glyphs = {{0, 200}, {1, 200}, {1, 200}};
    label.records = {{0xB, 0, 2, 3, 240, 0, 200, {255, 0, 0, 255}}, {0x1, 2, 1, 3, 240, 400, 0, {0, 0, 255, 255}}};
    return label;
  }
  ixa_play_work *Label() {
    ixaw::Movie m;
    m.xmax = 200, m.ymax = 100;
    ixaw::StaticText label = LabelText();
    ixaw::StaticText broken = label;
    broken.id = 7;
    broken.records[0].flags = 0x3;  // no font selected
    ixaw::add_frame(m.root, {ixaw::font_tag(3, "Sans", "", {'a', 'b'}, strings), ixaw::static_text_tag(label),
                             ixaw::static_text_tag(broken), Put(strings, 1, 6, "s"), Put(strings, 2, 7, "x")});
    Load(m);
    ixa_layer_select(Layer());
    return Child(Root(), "s");
  }
};

TEST_F(StaticTextTest, MeshesBuiltOnceAndDrawn) {
  ixa_play_work *s = Label();
  ASSERT_NE(s, nullptr);
  ixa_frame_begin();
  rec.trace.clear();
  ixa_system_draw(1, 0);
  ixa_frame_end();
  EXPECT_EQ(ixa_render.matrix.depth, 0);
  ASSERT_NE(Layer()->static_texts, nullptr);  // the draw filled the layer's cache
  ixa_layer_select(Layer());
  const ixa_static_text *text = ixa_text_static_meshes(s->data, s->src_tag);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->status, 0);
  ASSERT_EQ(text->mesh.mesh_count, 2);  // red a b, blue b
  EXPECT_EQ(text->mesh.meshes[0].vertex_count, 12);
  EXPECT_EQ(text->mesh.meshes[1].vertex_count, 6);
  EXPECT_FLOAT_EQ(text->mesh.meshes[1].vertices[2], 20.0f);  // x 400 twips, box x 0
  EXPECT_EQ(ixa_text_static_meshes(s->data, s->src_tag), text);  // cached
  ixa_play_work *x = Child(Root(), "x");
  const ixa_static_text *missing = ixa_text_static_meshes(x->data, x->src_tag);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->status, IXA_E_REFUSED);
  EXPECT_NE(std::find(rec.trace.begin(), rec.trace.end(), "set_draw_rect 0,100,0,20"), rec.trace.end());
  // Hits: the glyph masks cover the left half of each box (box 6 x 12 px
  // at 12 px, 9.6 px above the baseline at y 10).
  ixa_render_stack_push(&ixa_render.matrix);
  ixa_m44_identity(ixa_render_matrix_top());
  struct Hit {
    float x, y;
    bool hit;
  } hits[] = {{1, 5, true}, {4, 5, false}, {11, 5, true}, {21, 5, true}, {31, 5, false}, {1, 15, false}};
  for (const Hit &h : hits) {
    const float p[2] = {h.x, h.y};
    EXPECT_EQ(ixa_text_static_hit(s->src_tag, p, s->data), h.hit) << h.x << "," << h.y;
  }
  ixa_render_stack_pop(&ixa_render.matrix);
  const float on_glyph[2] = {1, 5}, between[2] = {4, 5};
  EXPECT_EQ(ixa_check_on_point_play_work(Root(), on_glyph, nullptr, IXA_HIT_FROM_WORLD, nullptr), Root());
  EXPECT_EQ(ixa_check_on_point_play_work(Root(), between, nullptr, IXA_HIT_FROM_WORLD, nullptr), nullptr);
  // Bounds: 0..100 x 0..20 px, under the current matrix and in the clips'.
  ixa_render_stack_push(&ixa_render.matrix);
  ixa_m44_identity(ixa_render_matrix_top());
  ixa_render_matrix_top()[12] = -5;
  ixa_bounds acc;
  ixa_bounds_init(&acc);
  ixa_text_static_add_bounds(&acc, s->src_tag);
  ixa_render_stack_pop(&ixa_render.matrix);
  EXPECT_FLOAT_EQ(acc.rect.xmin, -5);
  EXPECT_FLOAT_EQ(acc.rect.xmax, 95);
  EXPECT_FLOAT_EQ(acc.rect.ymax, 20);
  ixa_rect r;
  ASSERT_TRUE(ixa_play_work_local_bounds(&r, Root(), false));
  EXPECT_FLOAT_EQ(r.xmax, 100);
  EXPECT_FLOAT_EQ(r.ymax, 20);
  ixa_variant string = {};
  ixa_text_static_string(s->data, s->src_tag, &string);
  EXPECT_STREQ(ixa_variant_get_text(&string), "abb");
  variant_object_free(&string);

  // A body whose records run past the tag builds nothing.
  ixa_tag short_tag = {ixa_tag_kind_word(125, 60, false), s->src_tag->body, nullptr};
  EXPECT_EQ(ixa_text_static_meshes(s->data, &short_tag), nullptr);
  float unread[4];
  EXPECT_FALSE(ixa_text_static_bounds(&short_tag, unread));
}

}  // namespace

namespace {

// The mesh sets live in the layer's cache: data that goes takes its sets
// along, the layer's teardown frees the rest (the leak check sees both).
TEST_F(StaticTextTest, TheLayersCacheGoesWithItsDataAndTheLayer) {
  ixa_play_work *s = Label();
  ASSERT_NE(s, nullptr);
  const ixa_static_text *text = ixa_text_static_meshes(s->data, s->src_tag);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->mesh.mesh_count, 2);
  ixa_text_static_cache_forget_data(s->data);
  text = ixa_text_static_meshes(s->data, s->src_tag);  // built again
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->mesh.mesh_count, 2);
  ixa_layer_select(nullptr);
  EXPECT_EQ(ixa_text_static_meshes(s->data, s->src_tag), nullptr);  // no layer, no cache
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  EXPECT_EQ(Layer(), nullptr);
}

// A label imported from "lib" (whose font 3 the importer lacks) draws,
// hits and reads through the source's font, and shares the set the source
// builds for its own character, whichever data the caller holds.
TEST_F(StaticTextTest, ImportedLabelsSpeakInTheirSourcesIds) {
  ixaw::Movie lib;
  lib.exports = {{6, "label"}};
  ixaw::add_frame(lib.root, {ixaw::font_tag(3, "Sans", "", {'a', 'b'}, strings), ixaw::static_text_tag(LabelText())});
  blocks.push_back(ixaw::write(lib, strings).data);
  int32_t lib_stream = ixa_stream_create(blocks.back().data(), (uint32_t)blocks.back().size(), 0);
  streams.push_back(lib_stream);
  ASSERT_EQ(ixa_stream_set_user_data(lib_stream, "lib", 0), 0);
  ixa_data *source = ixa_stream_data_by_id(lib_stream, nullptr, true);
  ASSERT_NE(source, nullptr);
  ixaw::Movie m;
  m.xmax = 200, m.ymax = 100;
  m.imports = {{"lib", {{9, "label"}}}};
  ixaw::add_frame(m.root, {Put(strings, 1, 9, "s")});
  Load(m);
  ixa_layer_select(Layer());
  ixa_play_work *s = Child(Root(), "s");
  ASSERT_NE(s, nullptr);
  ixa_data *importer = Root()->data;
  ASSERT_EQ(s->data, source);

  ixa_frame_begin();
  rec.trace.clear();
  ixa_system_draw(1, 0);
  ixa_frame_end();
  EXPECT_NE(std::find(rec.trace.begin(), rec.trace.end(), "set_draw_rect 0,100,0,20"), rec.trace.end());
  ixa_layer_select(Layer());
  const ixa_static_text *text = ixa_text_static_meshes(importer, s->src_tag);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->status, 0);
  EXPECT_EQ(text->mesh.mesh_count, 2);
  EXPECT_EQ(ixa_text_static_meshes(s->data, s->src_tag), text);
  EXPECT_EQ(ixa_text_static_meshes(source, ixa_data_find_character(&source->index, 6)), text);

  ixa_render_stack_push(&ixa_render.matrix);
  ixa_m44_identity(ixa_render_matrix_top());
  const float on_glyph[2] = {1, 5}, between[2] = {4, 5};
  EXPECT_TRUE(ixa_text_static_hit(s->src_tag, on_glyph, importer));  // as a button record asks
  EXPECT_FALSE(ixa_text_static_hit(s->src_tag, between, importer));
  ixa_render_stack_pop(&ixa_render.matrix);
  ixa_variant string = {};
  ixa_text_static_string(importer, s->src_tag, &string);
  EXPECT_STREQ(ixa_variant_get_text(&string), "abb");
  variant_object_free(&string);
}

TEST_F(StaticTextTest, OutlineGlyphsShareOnePathEntryPerColour) {
  Outline outline;
  rec.outline_codes['b'] = &outline.record;
  ixa_play_work *s = Label();
  ASSERT_NE(s, nullptr);
  const ixa_static_text *text = ixa_text_static_meshes(s->data, s->src_tag);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(Meshes(text->mesh), "ff0000ff t1 f9 n6 ff0000ff t0 f1 n4 0000ffff t0 f1 n4");
  // Scaled by 12 / 20 at the pens (10, 10) and (20, 10).
  EXPECT_EQ(PathRecord(text->mesh.meshes[1]), "0x1 80 / 0xffffffff / 2 4 4 0 / 10 4 16 4 10 10");
  EXPECT_EQ(PathRecord(text->mesh.meshes[2]), "0x1 80 / 0xffffffff / 2 4 4 0 / 20 4 26 4 20 10");
}

}  // namespace
