// Vector path records of text: background, border and underlines when the
// host renders paths, and the outlines of glyphs that have no texture.
// The mesh entry's colour tints the white paint of every record.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-shape-build.h"
#include "ixa-text.h"

// Counts of a record are 16-bit; points go in pairs.
enum { kMaxCommands = 0xFFFF, kMaxCoordinates = 0xFFFE };

static const uint8_t kClosedRect[6] = {IXA_VG_MOVE, IXA_VG_LINE_TO, IXA_VG_LINE_TO,
                                       IXA_VG_LINE_TO, IXA_VG_LINE_TO, IXA_VG_CLOSE};
static const uint8_t kLine[3] = {IXA_VG_MOVE, IXA_VG_LINE_TO, IXA_VG_CLOSE};
static const uint8_t kStrokeBytes[4] = {0xC0, 0xD0, 0xE0, 0xE8};

bool ixa_text_vector_mode(void) { return (ixa_system_get_flags() & IXA_SYSTEM_VECTOR_MODE) != 0; }

// A white filled record, or a white stroked one a pixel wide, with room
// for the commands and points given.
static ixa_vg_data *paint_record(bool stroked, int32_t commands, int32_t points) {
  ixa_vg_data *r = ixa_vg_data_new(stroked ? 2 : 1, 2 * points, stroked ? 4 : 1, commands);
  if (!r) return nullptr;
  r->style_words[0] = 0xFFFFFFFF;
  if (stroked) {
    const float width = 1.0f;
    r->flags = IXA_VG_LINE;
    memcpy(r->style_bytes, kStrokeBytes, sizeof kStrokeBytes);
    memcpy(&r->style_words[1], &width, sizeof width);
  } else {
    r->flags = IXA_VG_FILL;
    r->style_bytes[0] = 0x80;
  }
  return r;
}

static ixa_text_mesh *add_path_mesh(ixa_text_mesh_set *set, const uint8_t *colour, ixa_vg_data *r) {
  ixa_text_mesh *m = ixa_text_mesh_add(set, colour, 0, IXA_MESH_XY);
  if (!m) {
    ixa_free(r);
    return nullptr;
  }
  m->kind = IXA_MESH_VECTOR;
  m->vertices = reinterpret_cast<float *>(r);
  m->vertex_count = r->command_count;
  return m;
}

void ixa_text_vector_rect(ixa_text_mesh_set *set, const uint8_t *colour, const float *b, bool stroked) {
  float in = stroked ? 0.5f : 0.0f;
  float x0 = b[0] + in, x1 = b[1] - in, y0 = b[2] + in, y1 = b[3] - in;
  const float points[10] = {x0, y0, x0, y1, x1, y1, x1, y0, x0, y0};
  ixa_vg_data *r = paint_record(stroked, 6, 5);
  if (!r) return;
  memcpy(r->commands, kClosedRect, sizeof kClosedRect);
  memcpy(r->points, points, sizeof points);
  add_path_mesh(set, colour, r);
}

void ixa_text_vector_line(ixa_text_mesh_set *set, const uint8_t *colour, float x0, float x1, float y) {
  const float points[4] = {x0, y, x1, y};
  ixa_vg_data *r = paint_record(true, 3, 2);
  if (!r) return;
  memcpy(r->commands, kLine, sizeof kLine);
  memcpy(r->points, points, sizeof points);
  add_path_mesh(set, colour, r);
}

// The filled outline entry of a colour from index `from` on that still
// takes `commands` more.
static ixa_text_mesh *outline_mesh(ixa_text_mesh_set *set, int32_t from, const uint8_t *colour, int32_t commands) {
  for (int32_t i = set->mesh_count - 1; i >= from; i--) {
    ixa_text_mesh *m = &set->meshes[i];
    const auto *r = reinterpret_cast<const ixa_vg_data *>(m->vertices);
    if (m->kind == IXA_MESH_VECTOR && r->flags == IXA_VG_FILL && memcmp(m->colour, colour, 4) == 0 &&
        m->vertex_count + commands <= kMaxCommands)
      return m;
  }
  ixa_vg_data *r = paint_record(false, 0, 0);
  return r ? add_path_mesh(set, colour, r) : nullptr;
}

void ixa_text_outline_glyph(ixa_text_mesh_set *set, int32_t from, const ixa_vg_data *outline, bool sideways,
                            const ixa_text_pen *p, const uint8_t *colour) {
  int32_t commands = outline->command_count, coordinates = outline->coordinate_count & ~1;
  if (!commands) return;
  ixa_text_mesh *m = outline_mesh(set, from, colour, commands);
  if (!m) return;
  const auto *old = reinterpret_cast<const ixa_vg_data *>(m->vertices);
  if (old->coordinate_count + coordinates > kMaxCoordinates) return;
  ixa_vg_data *r = paint_record(false, old->command_count + commands, (old->coordinate_count + coordinates) / 2);
  if (!r) return;
  memcpy(r->commands, old->commands, old->command_count);
  memcpy(r->commands + old->command_count, outline->commands, (size_t)commands);
  memcpy(r->points, old->points, old->coordinate_count * sizeof(float));
  float *to = r->points + old->coordinate_count;
  // Run scale as the quads take it, so that shrunk runs stay apart.
  // A sideways glyph's (x, y) lands at (-y, x), the quarter turn of its quad.
  for (int32_t i = 0; i < coordinates; i += 2) {
    float gx = outline->points[i], gy = outline->points[i + 1];
    to[i] = p->x + (sideways ? -gy : gx) * p->s * p->xs;
    to[i + 1] = p->y + (sideways ? gx : gy) * p->s * p->ys;
  }
  ixa_free(m->vertices);
  m->vertices = reinterpret_cast<float *>(r);
  m->vertex_count = r->command_count;
}
