// Vector path records: a group's paths as move/line/curve command lists
// with their fill and line paint, for hosts that render paths themselves.
#include <string.h>

#include <initializer_list>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-shape-build.h"

// Converts the paths of a group into vector records and appends each record to the geometry's mesh
// list as a mesh. Paths that join up under the same fills are merged into one run, while triangles
// and rectangles get records of their own. Each record is a single block whose size comes from a
// first counting pass over the paint, after which the same code writes the paint and the commands
// and points follow in order. The number of commands and points must therefore be known before the
// record is made.
static const char kModule[] = "ixa-shape";
enum { kHeader = (int32_t)sizeof(ixa_vg_data) };
static_assert(sizeof(ixa_vg_data) == 48, "the host reads the record at fixed offsets");

// A bitmap style counts as an image only with both its matrix and its bitmap, since put_image
// reads through both pointers.
static bool has_image(const ixa_shape_style *s) {
  return s->type == IXA_STYLE_BITMAP && s->uv_matrix && s->bitmap;
}

uint32_t ixa_shape_style_get_vg_flags(const ixa_shape_style *fill, const ixa_shape_style *line) {
  uint32_t flags = 0;
  // A bitmap style without an image gets the general fill or line bit but no paint bit, and no
  // warning; other unsupported types are logged. A null style sets no bits at all, and write_paint
  // relies on that to leave it untouched.
  if (fill) {
    flags |= IXA_VG_FILL;
    if (fill->type == IXA_STYLE_SOLID) flags |= IXA_VG_FILL_COLOUR;
    else if (has_image(fill)) flags |= IXA_VG_FILL_IMAGE;
    else if (fill->type != IXA_STYLE_BITMAP)
      ixa_log_warning(kModule, "%s fill style(%x) is not supported.", "ixa_shape_style_get_vg_flags", (unsigned)fill->type);
  }
  if (line) {
    flags |= IXA_VG_LINE | IXA_VG_LINE_WIDTH | IXA_VG_LINE_CAP | IXA_VG_LINE_JOIN;
    if (line->join == 2) flags |= IXA_VG_MITER_LIMIT;
    if (line->type == IXA_STYLE_SOLID) flags |= IXA_VG_LINE_COLOUR;
    else if (has_image(line)) flags |= IXA_VG_LINE_IMAGE;
    else if (line->type != IXA_STYLE_BITMAP)
      ixa_log_warning(kModule, "%s line style(%x) is not supported.", "ixa_shape_style_get_vg_flags", (unsigned)line->type);
  }
  return flags;
}

namespace {

// Style bytes and words in the order the host reads them.
struct paint_writer {
  uint8_t *bytes;
  uint32_t *words;
  int32_t byte_count, word_count;
};

// The count goes up whether or not there is an array, so the counting pass and the writing pass
// arrive at the same totals.
void put_bytes(paint_writer *w, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) {
    if (w->bytes) w->bytes[w->byte_count] = b;
    w->byte_count++;
  }
}

void put_word(paint_writer *w, uint32_t word) {
  if (w->words) w->words[w->word_count] = word;
  w->word_count++;
}

void put_float(paint_writer *w, float f) {
  uint32_t word;
  // Copies the bit pattern, as a cast would convert the value to an integer instead.
  memcpy(&word, &f, sizeof word);
  put_word(w, word);
}

void put_image(paint_writer *w, const ixa_shape_style *s) {
  // Takes six words. Only the offsets m[4] and m[5] and the scales m[0] and m[3] are used, the
  // scales as reciprocals: 0.01 is written as 100.
  const float *m = s->uv_matrix;
  put_word(w, s->bitmap->image_id);
  put_float(w, m[4]);
  put_float(w, m[5]);
  put_float(w, 1.0f / m[0]);
  put_float(w, 1.0f / m[3]);
  put_word(w, 0);
}

// Both tables are indexed in the order the stroker uses: round, butt, square for caps and round,
// bevel, miter for joins.
const uint8_t kCapCodes[] = {0xE9, 0xE8, 0xEA};
const uint8_t kJoinCodes[] = {0xE1, 0xE2, 0xE0};

// Counts when the writer has no arrays, writes when it has.
void write_paint(paint_writer *w, uint32_t flags, const ixa_shape_style *fill, const ixa_shape_style *line) {
  // The order of these lines fixes the order of bytes and words in the record. A solid fill with a
  // solid, mitred line gives 1 + 3 + 1 + 1 = 6 bytes and 4 words: fill colour, width, miter limit,
  // line colour.
  if (flags & IXA_VG_FILL_COLOUR) put_bytes(w, {0x80}), put_word(w, fill->colour);
  if (flags & IXA_VG_FILL_IMAGE) put_bytes(w, {0x81, 0x82}), put_image(w, fill);
  if (flags & IXA_VG_LINE_WIDTH) {
    put_bytes(w, {0xD0, kCapCodes[line->cap % 3], kJoinCodes[line->join % 3]});
    put_float(w, line->width);
  }
  if (flags & IXA_VG_MITER_LIMIT) put_bytes(w, {0xD1}), put_float(w, line->miter_limit);
  if (flags & IXA_VG_LINE_COLOUR) put_bytes(w, {0xC0}), put_word(w, line->colour);
  if (flags & IXA_VG_LINE_IMAGE) put_bytes(w, {0xC1, 0xC2}), put_image(w, line);
}

int32_t record_size(int32_t words, int32_t coordinates, int32_t bytes, int32_t commands) {
  // Rounds up to a multiple of 8. A solid-filled rectangle without a line has 1 word, 10
  // coordinates, 1 byte and 6 commands: 48 + 4 + 40 + 1 + 6 = 99, which becomes 104.
  return (kHeader + 4 * words + 4 * coordinates + bytes + commands + 7) / 8 * 8;
}

// Points the record's arrays at their places in the block behind it.
void place_arrays(ixa_vg_data *r) {
  // The counts must be set before this runs, because each array's place follows from the sizes of
  // those before it. The four-byte arrays come first, so the byte arrays cannot put them out of
  // alignment.
  uint8_t *at = reinterpret_cast<uint8_t *>(r) + kHeader;
  r->style_words = reinterpret_cast<uint32_t *>(at);
  at += 4 * r->style_word_count;
  r->points = reinterpret_cast<float *>(at);
  at += 4 * r->coordinate_count;
  r->style_bytes = at;
  r->commands = at + r->style_byte_count;
}

// A record under construction: commands and points appended in order.
struct record_writer {
  ixa_vg_data *r;
  int32_t commands, points;
};

record_writer record_new(const ixa_shape_style *fill, const ixa_shape_style *line, int32_t commands, int32_t points) {
  uint32_t flags = ixa_shape_style_get_vg_flags(fill, line);
  // This writer has no arrays, so the first pass only measures; the second pass below must get the
  // same flags and styles to fit the space.
  paint_writer count = {};
  write_paint(&count, flags, fill, line);
  int32_t size = record_size(count.word_count, 2 * points, count.byte_count, commands);
  auto *r = static_cast<ixa_vg_data *>(ixa_alloc(size));
  memset(r, 0, (size_t)size);
  r->flags = flags;
  r->style_byte_count = (uint16_t)count.byte_count, r->style_word_count = (uint16_t)count.word_count;
  r->command_count = (uint16_t)commands, r->coordinate_count = (uint16_t)(2 * points);
  place_arrays(r);
  paint_writer w = {r->style_bytes, r->style_words, 0, 0};
  write_paint(&w, flags, fill, line);
  return {r, 0, 0};
}

void put(record_writer *w, uint8_t command, const float *xy, int32_t n) {
  // Nothing here checks for room: the calls for a record must add up to the counts given to
  // record_new, less the closing command that append_mesh adds.
  w->r->commands[w->commands++] = command;
  memcpy(w->r->points + 2 * w->points, xy, (size_t)n * 2 * sizeof(float));
  w->points += n;
}

void append_mesh(ixa_geometry *g, record_writer *w, uint16_t fill0) {
  w->r->commands[w->commands++] = IXA_VG_CLOSE;
  ixa_mesh *m = ixa_mesh_list_append(&g->meshes);
  // For a vector mesh this holds the number of commands, and vertices carries the record itself,
  // so kind has to be looked at before either is read. The mesh list holds the block from here on.
  m->vertex_count = w->r->command_count;
  m->style = (uint16_t)(fill0 - 1);
  m->kind = IXA_MESH_VECTOR;
  m->format = IXA_MESH_XY;
  m->floats_per_vertex = 2;
  m->vertices = reinterpret_cast<float *>(w->r);
}

// Style ids in paths count from one, with 0 for none; line styles are looked up from
// IXA_STYLE_LINE on.
const ixa_shape_style *fill_of(ixa_geometry *g, uint16_t fill) { return fill ? ixa_shape_style_lookup(g, fill - 1) : nullptr; }
const ixa_shape_style *line_of(ixa_geometry *g, uint16_t line) {
  return line ? ixa_shape_style_lookup(g, IXA_STYLE_LINE + line - 1) : nullptr;
}

void triangles_record(ixa_geometry *g, const ixa_path *p) {
  bool uv = p->flags & IXA_PATH_UV;
  if (uv) ixa_log_warning(kModule, "Graphics.drawTriangles with uv is unsupported at vf");
  int32_t step = uv ? 2 : 1, count = p->point_count / (3 * step);
  // Each triangle takes a move and three lines, and one closing command ends them all: 2 triangles
  // make 9 commands and 8 points.
  record_writer w = record_new(fill_of(g, p->fill0), line_of(g, p->line), 4 * count + 1, 4 * count);
  for (int32_t t = 0; t < count; t++) {
    const float *corner[3];
    // With uv the position is the second point of each pair, so corner 1 of the first triangle is
    // point 3.
    for (int32_t k = 0; k < 3; k++) corner[k] = p->points + 2 * (step * (3 * t + k) + step - 1);
    put(&w, IXA_VG_MOVE, corner[0], 1);
    put(&w, IXA_VG_LINE_TO, corner[1], 1);
    put(&w, IXA_VG_LINE_TO, corner[2], 1);
    put(&w, IXA_VG_LINE_TO, corner[0], 1);
  }
  append_mesh(g, &w, p->fill0);
}

void rect_record(ixa_geometry *g, const ixa_path *p) {
  record_writer w = record_new(fill_of(g, p->fill0), line_of(g, p->line), 6, 5);
  // The start serves as one corner and the first three points as the others, so at least three
  // points are needed.
  put(&w, IXA_VG_MOVE, p->start, 1);
  for (int32_t k = 0; k < 3; k++) put(&w, IXA_VG_LINE_TO, p->points + 2 * k, 1);
  put(&w, IXA_VG_LINE_TO, p->start, 1);
  append_mesh(g, &w, p->fill0);
}

uint8_t vg_command(uint8_t command) {
  return command == IXA_PATH_CURVE ? IXA_VG_QUAD_TO : command == IXA_PATH_CUBIC ? IXA_VG_CUBIC_TO : IXA_VG_LINE_TO;
}

void run_record(ixa_geometry *g, const ixa_path *run, int32_t n, bool with_fill, bool with_line) {
  // Starts from the move and the close, and from the one point of the move. Paths with 2 and 1
  // lines come to 5 commands and 4 points.
  int32_t commands = 2, points = 1;
  for (int32_t i = 0; i < n; i++) commands += run[i].command_count, points += run[i].point_count;
  record_writer w = record_new(with_fill ? fill_of(g, run->fill0) : nullptr, with_line ? line_of(g, run->line) : nullptr,
                               commands, points);
  // One move is enough for the whole run, since continues() accepts a path only if it starts
  // exactly where the one before it ended.
  put(&w, IXA_VG_MOVE, run->start, 1);
  for (int32_t i = 0; i < n; i++) {
    const float *xy = run[i].points;
    for (int32_t c = 0; c < run[i].command_count; c++) {
      uint8_t command = run[i].commands[c];
      int32_t k = command == IXA_PATH_LINE ? 1 : command == IXA_PATH_CUBIC ? 3 : 2;
      put(&w, vg_command(command), xy, k);
      xy += 2 * k;
    }
  }
  append_mesh(g, &w, run->fill0);
}

bool continues(const ixa_path *prev, const ixa_path *p, const ixa_path *first) {
  // The line style is not compared, so a run can hold paths with different lines.
  return p->command_count && !(p->flags & (IXA_PATH_TRIANGLES | IXA_PATH_RECT)) && p->fill0 == first->fill0 &&
         p->fill1 == first->fill1 && p->start[0] == prev->current[0] && p->start[1] == prev->current[1];
}

}  // namespace

void ixa_shape_build_vector_group(ixa_geometry *g, const ixa_path_group *group) {
  for (int32_t i = 0; i < group->path_count;) {
    const ixa_path *p = &group->paths[i];
    if (!p->point_count || !(p->fill0 || p->fill1 || p->line)) {
      i++;
      continue;
    }
    if (p->flags & (IXA_PATH_TRIANGLES | IXA_PATH_RECT)) {
      if (p->flags & IXA_PATH_TRIANGLES) triangles_record(g, p);
      else rect_record(g, p);
      i++;
      continue;
    }
    int32_t n = 1;
    while (i + n < group->path_count && continues(&group->paths[i + n - 1], &group->paths[i + n], p)) n++;
    // A lone path gets fill and line in one record. A longer run is filled as a whole without a
    // line, and then each lined path adds a record of its own in its own line style.
    run_record(g, p, n, true, n == 1);
    for (int32_t k = 0; n > 1 && k < n; k++)
      if (p[k].line) run_record(g, &p[k], 1, false, true);
    i += n;
  }
}

ixa_vg_data *ixa_vg_data_copy(const ixa_vg_data *src) {
  // The floats kept after the commands count towards the size, or the copy would lose them.
  int32_t size = record_size(src->style_word_count, src->coordinate_count + src->reserved[IXA_VG_KEPT_FLOATS],
                             src->style_byte_count, src->command_count);
  auto *r = static_cast<ixa_vg_data *>(ixa_alloc(size));
  memcpy(r, src, (size_t)size);
  // The copied pointers still lead into the source block and have to be set again for the new one.
  place_arrays(r);
  return r;
}

ixa_vg_data *ixa_vg_data_new(int32_t style_words, int32_t coordinates, int32_t style_bytes, int32_t commands) {
  int32_t size = record_size(style_words, coordinates, style_bytes, commands);
  auto *r = static_cast<ixa_vg_data *>(ixa_alloc(size));
  // Returns null when the allocation fails, so callers have to check.
  if (!r) return nullptr;
  memset(r, 0, (size_t)size);
  r->style_word_count = (uint16_t)style_words, r->coordinate_count = (uint16_t)coordinates;
  r->style_byte_count = (uint16_t)style_bytes, r->command_count = (uint16_t)commands;
  place_arrays(r);
  return r;
}
