// Text meshes: a solid background and border, one textured triangle list
// per glyph texture and colour, solid underlines; their drawing, bounds
// and the point tests of text fields.
#include <math.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-render-state.h"
#include "ixa-render-table.h"
#include "ixa-shape-build.h"
#include "ixa-text.h"

// Turns laid-out text runs into vertex lists, draws those lists, and answers bounds and hit
// questions about text. ixa_text_build_meshes empties the set, adds background and border, then
// walks the runs with one pen whose position carries over from run to run. Glyph quads and
// underlines join a mesh of the same texture, colour and format or open a new one. ixa_text_draw
// replays the set in order, so what was added first lies underneath. The hit tests don't look at
// the meshes: they compare a point with the rectangle of the edit-text record or the static text
// tag.
static const char kModule[] = "ixa-text";
// Vertex counts and capacities are stored as uint16_t, so 0xFFFF is the most one mesh can hold.
enum { kNameBorderColor = 361, kNameBackgroundColor = 363, kMaxVertices = 0xFFFF };

// Each mesh owns its vertex buffer, so those go before the array that points to them. The zeroed
// set can be filled again by ixa_text_mesh_add.
void ixa_text_mesh_set_free(ixa_text_mesh_set *set) {
  for (int32_t i = 0; i < set->mesh_count; i++) ixa_free(set->meshes[i].vertices);
  ixa_free(set->meshes);
  *set = {};
}

// The array is reallocated for one more mesh on each call, so a mesh pointer got earlier is stale
// after the next add. On null, from the limit or a failed allocation, the set is unchanged.
ixa_text_mesh *ixa_text_mesh_add(ixa_text_mesh_set *set, const uint8_t *colour, uint32_t texture, uint8_t format) {
  if (set->mesh_count >= IXA_TEXT_MESH_MAX) {
    ixa_log_error(kModule, "text convert to meshes mesh nr overflow.");
    return nullptr;
  }
  auto *meshes = static_cast<ixa_text_mesh *>(ixa_alloc((set->mesh_count + 1) * (int32_t)sizeof(ixa_text_mesh)));
  if (!meshes) return nullptr;
  // This copies the vertex pointers, not the vertices. The buffers now belong to the new array,
  // which is why the old array is freed without freeing them.
  if (set->mesh_count) memcpy(meshes, set->meshes, set->mesh_count * sizeof(ixa_text_mesh));
  ixa_free(set->meshes);
  set->meshes = meshes;
  ixa_text_mesh *m = &meshes[set->mesh_count++];
  *m = {};
  memcpy(m->colour, colour, 4);
  m->texture = texture;
  m->kind = IXA_MESH_TRIANGLES;
  m->format = format;
  return m;
}

static int32_t floats_per_vertex(const ixa_text_mesh *m) { return m->format == IXA_MESH_UVXY ? 4 : 2; }

// Appends all n vertices or none: on false the mesh is as it was. Counts are in vertices, and
// floats_per_vertex turns them into floats.
static bool append_vertices(ixa_text_mesh *m, const float *v, int32_t n) {
  if (m->vertex_count + n > kMaxVertices) return false;
  int32_t per = floats_per_vertex(m);
  if (m->vertex_count + n > m->capacity) {
    // The first buffer holds 24 vertices, or four quads, and then doubles: six more on a full 24
    // give 48.
    int32_t capacity = m->capacity ? m->capacity * 2 : 24;
    while (capacity < m->vertex_count + n) capacity *= 2;
    // Doubling from 24 reaches 49152 and then 98304, which is cut to 65535. The new vertices still
    // fit, because the test at the top has already refused a larger total.
    if (capacity > kMaxVertices) capacity = kMaxVertices;
    auto *grown = static_cast<float *>(ixa_alloc(capacity * per * (int32_t)sizeof(float)));
    if (!grown) return false;
    if (m->vertex_count) memcpy(grown, m->vertices, m->vertex_count * per * sizeof(float));
    ixa_free(m->vertices);
    m->vertices = grown;
    m->capacity = (uint16_t)capacity;
  }
  memcpy(m->vertices + m->vertex_count * per, v, n * per * sizeof(float));
  m->vertex_count = (uint16_t)(m->vertex_count + n);
  return true;
}

// The mesh of a texture and colour with room for n more vertices, from
// index `from` on (solid meshes: after the background and border).
static ixa_text_mesh *mesh_for(ixa_text_mesh_set *set, int32_t from, const uint8_t *colour, uint32_t texture,
                               uint8_t format, int32_t n) {
  // Searches from the newest mesh back, since a full mesh is followed by another with the same
  // key. At six vertices a quad, 10922 quads make 65532 vertices, and the next quad opens a new
  // mesh.
  for (int32_t i = set->mesh_count - 1; i >= from; i--) {
    ixa_text_mesh *m = &set->meshes[i];
    if (m->kind == IXA_MESH_TRIANGLES && m->texture == texture && m->format == format &&
        memcmp(m->colour, colour, 4) == 0 &&
        m->vertex_count + n <= kMaxVertices)
      return m;
  }
  return ixa_text_mesh_add(set, colour, texture, format);
}

static void member_colour(ixa_play_work *w, int32_t name_id, uint32_t fallback, uint8_t *out) {
  ixa_member *m = ixa_text_member(w, name_id);
  uint32_t rgb = m ? ixa_variant_to_uint32(&m->value) : fallback;
  // Splits 0xRRGGBB into bytes and drops the top byte: 0x336699 becomes 0x33, 0x66, 0x99, with
  // alpha fixed at 255.
  out[0] = (uint8_t)(rgb >> 16), out[1] = (uint8_t)(rgb >> 8), out[2] = (uint8_t)rgb, out[3] = 255;
}

// Two triangles (a, b, c), (a, c, d) of x, y corners.
static void quad_xy(float *v, const float *a, const float *b, const float *c, const float *d) {
  // Both triangles share the diagonal a to c, so the corners must come in order round the quad.
  // The output is six x, y pairs, 12 floats.
  const float *order[6] = {a, b, c, a, c, d};
  for (int i = 0; i < 6; i++) v[2 * i] = order[i][0], v[2 * i + 1] = order[i][1];
}

static void background(ixa_text_mesh_set *set, ixa_play_work *w, const float *b) {
  uint8_t colour[4];
  member_colour(w, kNameBackgroundColor, 0xFFFFFF, colour);
  if (ixa_text_vector_mode()) {
    ixa_text_vector_rect(set, colour, b, false);
    return;
  }
  // Bounds are ordered xmin, xmax, ymin, ymax, not as two corner points. The two triangles share
  // the diagonal from (xmin, ymax) to (xmax, ymin).
  const float v[12] = {b[0], b[2], b[0], b[3], b[1], b[2], b[0], b[3], b[1], b[3], b[1], b[2]};
  // Adds a mesh of its own instead of asking mesh_for, so the background keeps its place ahead of
  // everything added later.
  ixa_text_mesh *m = ixa_text_mesh_add(set, colour, 0, IXA_MESH_XY);
  if (m) append_vertices(m, v, 6);
}

static void border(ixa_text_mesh_set *set, ixa_play_work *w, const float *b) {
  uint8_t colour[4];
  member_colour(w, kNameBorderColor, 0, colour);
  if (ixa_text_vector_mode()) {
    ixa_text_vector_rect(set, colour, b, true);
    return;
  }
  const float o[4][2] = {{b[0], b[2]}, {b[1], b[2]}, {b[1], b[3]}, {b[0], b[3]}};
  // The inner corners lie one unit inside the outer ones: bounds of 0 to 100 by 0 to 20 give 1 to
  // 99 by 1 to 19.
  const float i[4][2] = {{b[0] + 1, b[2] + 1}, {b[1] - 1, b[2] + 1}, {b[1] - 1, b[3] - 1}, {b[0] + 1, b[3] - 1}};
  float v[48];
  // Each side is a strip between an outer edge and the matching inner edge. Neighbouring strips
  // meet on the corner's slant and don't overlap. Four sides of six vertices fill the 48 floats.
  for (int side = 0; side < 4; side++) {
    int next = (side + 1) % 4;
    quad_xy(v + 12 * side, o[side], o[next], i[next], i[side]);
  }
  ixa_text_mesh *m = ixa_text_mesh_add(set, colour, 0, IXA_MESH_XY);
  if (m) append_vertices(m, v, 24);
}


void ixa_text_glyph_quad(ixa_text_mesh_set *set, const ixa_glyph_code_info *g, bool sideways, const ixa_text_pen *p,
                         const uint8_t *colour) {
  float left, top, right, bottom;
  float uv[4][2];  // the texture corner of V0, V1, V2 and V5
  if (sideways) {
    // A sideways glyph is turned a quarter: its box height runs across and its width runs down.
    // With box_y -8, box_height 10 and scales of 1, the quad spans from 2 left of the pen to 8
    // right of it.
    left = p->x + (-g->box_y - g->box_height) * p->s * p->xs;
    top = p->y + g->box_x * p->s * p->ys;
    right = left + g->box_height * p->s * p->xs;
    bottom = top + g->box_width * p->s * p->ys;
    // The texture corners turn with the box: the top left of the quad shows the glyph's bottom
    // left, and the top right shows its top left.
    const float turned[4][2] = {{g->u_left, g->v_bottom}, {g->u_left, g->v_top}, {g->u_right, g->v_bottom}, {g->u_right, g->v_top}};
    memcpy(uv, turned, sizeof uv);
  } else {
    left = p->x + g->box_x * p->s * p->xs;
    top = p->y + g->box_y * p->s * p->ys;
    right = left + g->box_width * p->s * p->xs;
    bottom = top + g->box_height * p->s * p->ys;
    const float plain[4][2] = {{g->u_left, g->v_top}, {g->u_right, g->v_top}, {g->u_left, g->v_bottom}, {g->u_right, g->v_bottom}};
    memcpy(uv, plain, sizeof uv);
  }
  const float corner[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  // The first three vertices must remain top left, top right and bottom left, because
  // ixa_text_mesh_calc_bounds reads just those three of each six.
  static const int kOrder[6] = {0, 1, 2, 1, 2, 3};
  float v[24];
  for (int i = 0; i < 6; i++) {
    int c = kOrder[i];
    v[4 * i] = uv[c][0], v[4 * i + 1] = uv[c][1], v[4 * i + 2] = corner[c][0], v[4 * i + 3] = corner[c][1];
  }
  // The search may start at 0: background and border meshes have the XY format and can't match a
  // UVXY request.
  ixa_text_mesh *m = mesh_for(set, 0, colour, g->texture, IXA_MESH_UVXY, 6);
  if (m) append_vertices(m, v, 6);
}

// The line is one unit thick with its lower edge at y_u. Vector mode gets the middle of that
// strip, hence the half unit.
static void underline(ixa_text_mesh_set *set, int32_t solid_from, const ixa_text_line_run *run, float first_x,
                      float last_x, float y_u) {
  if (ixa_text_vector_mode()) {
    ixa_text_vector_line(set, run->colour, first_x, last_x, y_u - 0.5f);
    return;
  }
  const float a[2] = {first_x, y_u - 1.0f}, b[2] = {first_x, y_u}, c[2] = {last_x, y_u}, d[2] = {last_x, y_u - 1.0f};
  float v[12];
  quad_xy(v, a, b, c, d);
  // Starting at solid_from keeps the underline out of the background and border meshes. From 0, a
  // black underline could join a black border's mesh and be drawn before the glyphs.
  ixa_text_mesh *m = mesh_for(set, solid_from, run->colour, 0, IXA_MESH_XY, 6);
  if (m) append_vertices(m, v, 6);
}

// Reads the glyph info at run->first before the loop, so the run must not be empty;
// ixa_text_build_meshes skips empty ones.
static void run_meshes(ixa_text_mesh_set *set, int32_t solid_from, const ixa_text_layout *layout,
                       const ixa_text_line_run *run, const ixa_glyph_info *infos, ixa_text_pen *p) {
  float size = infos[run->first].code.font_size;
  // The run scale is a fraction of 256: 256 is full size and 128 is half.
  float scale = run->scale / 256.0f;
  bool vertical = (run->flags & IXA_RUN_VERTICAL) != 0;
  // Run heights are in twentieths of a unit. A height of 240 is 12 units, and with a font_size of
  // 24 gives a factor of 0.5; a font size near zero gives 1 instead of a division by it.
  p->s = fabsf(size) < 1e-7f ? 1.0f : run->height * 0.05f / size;
  // Shrinking acts along the direction of the text: across for a horizontal run, down for a
  // vertical one.
  p->xs = vertical ? 1.0f : scale;
  p->ys = vertical ? scale : 1.0f;
  float first_x = p->x;
  for (int32_t i = run->first; i < run->first + run->count; i++) {
    const ixa_glyph_info *info = &infos[i];
    // A textured glyph becomes a quad, and one with outline data goes to the outline code. A glyph
    // with neither draws nothing but still moves the pen.
    if (info->code.texture) ixa_text_glyph_quad(set, &info->code, info->sideways != 0, p, run->colour);
    else if (info->code.hit)
      ixa_text_outline_glyph(set, solid_from, static_cast<const ixa_vg_data *>(info->code.hit), info->sideways != 0,
                             p, run->colour);
    // An advance of 200 with a letter spacing of 1 and a scale of 0.5 moves the pen (10 + 1) * 0.5
    // = 5.5 units.
    p->x += (layout->glyphs[i].advance * 0.05f + run->letter_spacing) * scale;
  }
  if (run->flags & IXA_RUN_UNDERLINE)
    underline(set, solid_from, run, first_x, p->x,
              p->y + run->half_descent * 0.05f + infos[run->first].code.metrics[2] * p->s);
}

void ixa_text_build_meshes(ixa_play_work *w, const ixa_edit_text *record, ixa_text_layout *layout,
                           const ixa_glyph_info *infos) {
  ixa_text_mesh_set *set = &layout->mesh;
  // Emptying the set first keeps a rebuild from piling new meshes on top of the old ones.
  ixa_text_mesh_set_free(set);
  const float *b = record->bounds;
  uint32_t flags = record->flags;
  // A stored record's border bit stands for both, as in its run-time copy.
  if (!(flags & IXA_EDIT_RUNTIME) && (flags & IXA_EDIT_BORDER_STORED)) flags |= IXA_EDIT_BACKGROUND | IXA_EDIT_BORDER;
  if (flags & IXA_EDIT_BACKGROUND) background(set, w, b);
  if (flags & IXA_EDIT_BORDER) border(set, w, b);
  // Taken after background and border and before the first run, so it marks where solid meshes may
  // be shared.
  int32_t solid_from = set->mesh_count;
  ixa_text_pen p = {0, 0, 1, 1, 1};
  for (int32_t r = 0; infos && r < layout->run_count; r++) {
    const ixa_text_line_run *run = &layout->runs[r];
    // Run ranges index both the glyphs and infos. A run that is empty or reaches past the glyphs
    // is passed over, and the pen stays put.
    if (!run->count || run->first + run->count > layout->glyph_count) continue;
    // Without these flags a run goes on from where the pen stopped. With b[2] at 10, a run y of
    // 200 gives 10 + 1 + 10 = 21.
    if (run->flags & IXA_RUN_X) p.x = run->x * 0.05f + 1;
    if (run->flags & IXA_RUN_Y) p.y = run->y * 0.05f + 1 + b[2];
    run_meshes(set, solid_from, layout, run, infos, &p);
  }
}

static void set_colour(const uint8_t *colour) {
  uint32_t key;
  memcpy(&key, colour, 4);
  // fill_key holds the raw bytes of the colour now in fill, so a repeated colour costs nothing.
  // Code that changes one must change the other.
  if (key == ixa_render.fill_key) return;
  for (int i = 0; i < 4; i++) ixa_render.fill[i] = colour[i] / 255.0f;
  ixa_render.fill_key = key;
}

void ixa_text_draw(const ixa_text_mesh_set *set, const float *bounds) {
  if (!set->mesh_count) return;
  ixa_render_stack_push(&ixa_render.matrix);
  ixa_render_live.set_draw_rect(bounds);
  bool writing_mask = (ixa_render.mask_kind & 0x7F) == 0;
  // Draws after the text expect the texture state they had before it.
  const ixa_render_texture_state was = ixa_render_texture_save();
  for (int32_t i = 0; i < set->mesh_count; i++) {
    const ixa_text_mesh *m = &set->meshes[i];
    // While a mask is written, meshes without a texture are left out, so background, border and
    // underlines add nothing to it.
    if (!m->vertex_count || (!m->texture && writing_mask)) continue;
    ixa_render_set_texture(m->texture != 0, m->texture, 0);
    set_colour(m->colour);
    ixa_render_draw_primitive(m->vertices, m->vertex_count, m->kind, (int32_t)(m->format | 0x80000000u));
  }
  ixa_render_texture_restore(&was);
  ixa_render_stack_pop(&ixa_render.matrix);
}

void ixa_text_draw_field(ixa_play_work *w) {
  ixa_text_layout *layout = ixa_text_layout_of(w);
  if (!layout) return;
  ixa_edit_text scratch;
  ixa_text_draw(&layout->mesh, ixa_edit_text_get(w, &scratch)->bounds);
}

bool ixa_text_mesh_calc_bounds(const ixa_text_mesh *m, float *rect) {
  if (!m->vertex_count) return false;
  // Solid meshes are refused here, so bounds come from textured glyph quads alone. On false, rect
  // is untouched.
  if (m->kind != IXA_MESH_TRIANGLES || m->format != IXA_MESH_UVXY || m->vertex_count % 6) {
    ixa_log_warning(kModule, "%s unknown kind[%#x] flags[%#x] nr_nodes[%d]", "ixa_text_mesh_calc_bounds", m->kind,
                    m->format, m->vertex_count);
    return false;
  }
  rect[0] = rect[2] = INFINITY;
  rect[1] = rect[3] = -INFINITY;
  for (int32_t q = 0; q < m->vertex_count; q += 6)
    for (int32_t k = 0; k < 3; k++) {
      // A vertex is u, v, x, y, so the position is at 2 and 3. Three corners of an upright
      // rectangle are enough for its extent.
      const float *v = m->vertices + 4 * (q + k);
      rect[0] = fminf(rect[0], v[2]), rect[1] = fmaxf(rect[1], v[2]);
      rect[2] = fminf(rect[2], v[3]), rect[3] = fmaxf(rect[3], v[3]);
    }
  return true;
}

bool ixa_text_meshes_bounds(const ixa_text_mesh_set *set, float *rect) {
  bool any = false;
  for (int32_t i = 0; i < set->mesh_count; i++) {
    float one[4];
    if (!ixa_text_mesh_calc_bounds(&set->meshes[i], one)) continue;
    // The first usable mesh sets rect, so the caller need not prepare it. If none is usable, rect
    // is left as it was.
    if (!any) memcpy(rect, one, sizeof one);
    rect[0] = fminf(rect[0], one[0]), rect[1] = fmaxf(rect[1], one[1]);
    rect[2] = fminf(rect[2], one[2]), rect[3] = fmaxf(rect[3], one[3]);
    any = true;
  }
  return any;
}

void ixa_text_field_bounds(const ixa_edit_text *record, float *rect) { memcpy(rect, record->bounds, 4 * sizeof(float)); }

// The point is converted to local coordinates first. The comparisons are strict: a point on an
// edge misses, and a rectangle without width or height can't be hit.
bool ixa_text_rect_hit(const float *rect, const float *point) {
  float p[2];
  ixa_text_local_point(p, point);
  return rect[0] < p[0] && p[0] < rect[1] && rect[2] < p[1] && p[1] < rect[3];
}

bool ixa_text_field_hit(ixa_play_work *w, const float *point) {
  ixa_edit_text scratch;
  const ixa_edit_text *record = ixa_edit_text_get(w, &scratch);
  return record && ixa_text_rect_hit(record->bounds, point);
}

void ixa_text_add_bounds(ixa_bounds *accumulator, ixa_play_work *w) {
  ixa_edit_text scratch;
  const ixa_edit_text *record = ixa_edit_text_get(w, &scratch);
  if (!record) return;
  const float *b = record->bounds;
  const ixa_rect r = {b[0], b[1], b[2], b[3]};
  // The rectangle is passed on with the matrix on top at this moment, so the result depends on
  // which matrix the caller has pushed.
  ixa_bounds_add_rect(accumulator, &r, ixa_render_matrix_top());
}

// Only clips showing a text character answer: asking another clip for its
// edit-text record would give it one.
bool ixa_text_is_field(const ixa_play_work *w) {
  // When there is a source tag, it alone decides; the header type counts just for clips without
  // one.
  if (w->src_tag) return ixa_tag_code(w->src_tag) == IXA_TAG_DEFINE_EDIT_TEXT;
  return w->header.type == IXA_TYPE_TEXT_FIELD;
}

bool ixa_text_character_rect(ixa_play_work *w, float *rect) {
  if (ixa_text_is_field(w)) {
    ixa_edit_text scratch;
    const ixa_edit_text *record = ixa_edit_text_get(w, &scratch);
    if (record) ixa_text_field_bounds(record, rect);
    return record != nullptr;
  }
  // The null test of src_tag must come first. For any other character the result is false and rect
  // is not filled.
  return w->src_tag && ixa_tag_code(w->src_tag) == IXA_TAG_DEFINE_TEXT && ixa_text_static_bounds(w->src_tag, rect);
}

bool ixa_text_character_hit(ixa_play_work *w, const float *point) {
  float rect[4];
  return ixa_text_character_rect(w, rect) && ixa_text_rect_hit(rect, point);
}

ixa_play_work *ixa_text_hit_candidate(ixa_play_work *w, const float *point, ixa_play_work *excluded, uint32_t flags) {
  if (w == excluded || (w->play_flags & IXA_PLAY_DEAD)) return nullptr;
  // Bit 0 of flags makes hidden clips miss; without it a hidden field can still be hit.
  if ((w->play_flags & IXA_PLAY_HIDDEN) && (flags & 1)) return nullptr;
  return ixa_text_field_hit(w, point) ? w : nullptr;
}

// Stricter than ixa_text_hit_candidate: a hidden clip is refused whatever the caller asks, and the
// clip must accept the mouse.
ixa_play_work *ixa_text_focus_candidate(ixa_play_work *w, const float *point) {
  if (w->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_HIDDEN)) return nullptr;
  if (!(w->play_flags & IXA_PLAY_MOUSE_ENABLED)) return nullptr;
  return ixa_text_field_hit(w, point) ? w : nullptr;
}
