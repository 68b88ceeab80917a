// The drawing state of a Graphics shape: the current group and path,
// style changes that start new paths and groups, and the segments.
#include <math.h>
#include <string.h>

#include "ixa-graphics.h"
#include "ixa-heap.h"
#include "ixa-shape-bitmap.h"
#include "ixa-shape-build.h"

// Path counts are 16-bit: a path about to run out of room is continued by
// a new one with the same styles.
enum { kPathRoom = 0xFFFF - 8 };
// Fill indexes reach the tessellator as 16-bit signed numbers and line
// indexes are looked up by 7 bits: a full table takes a new style in
// place of its last one.
enum { kMaxFills = 0x7FFF, kMaxLines = 0x7F };

namespace {

ixa_path_group *current_group(ixa_geometry *g) {
  // An index at or past the count asks for a new group; new_group relies on this. Growing may move
  // the table, so group pointers taken earlier must not be used afterwards.
  if (g->current_group >= g->group_count) {
    g->groups = static_cast<ixa_path_group *>(
        ixa_realloc(g->groups, (g->group_count + 1) * (int32_t)sizeof(ixa_path_group)));
    ixa_path_group *n = &g->groups[g->group_count];
    memset(n, 0, sizeof *n);
    // Numbers start at 2 and rise by one per group. A fresh group has itself as stroke group until
    // new_group says otherwise.
    n->mesh_group = n->stroke_group = (uint16_t)(g->group_count + 2);
    g->current_group = g->group_count++;
  }
  return &g->groups[g->current_group];
}

ixa_path *append_path(ixa_path_group *group) {
  ixa_path empty = {};
  ixa_path_group_append(group, &empty);
  return &group->paths[group->path_count - 1];
}

bool styled(const ixa_path *p) { return p->fill0 || p->line; }

}  // namespace

ixa_path *ixa_graphics_path_with_room(ixa_geometry *g) {
  ixa_path *p = ixa_graphics_current_path(g);
  if (p->command_count < kPathRoom && p->point_count < kPathRoom) return p;
  // A continuation path starts with cleared flags, so those that tell how its segments are stored
  // are carried over; the mark for a move is not.
  uint32_t kept = p->flags & (IXA_PATH_LINED | IXA_PATH_TRIANGLES | IXA_PATH_UV);
  ixa_graphics_set_styles(g, -1, -1);
  p = ixa_graphics_current_path(g);
  p->flags |= kept;
  return p;
}

namespace {

void append_style(ixa_shape_style **table, uint16_t *count, uint16_t limit, const ixa_shape_style *style) {
  if (*count >= limit) {
    // With 127 lines in the table, the next one replaces entry 127 and the count stays, so paths
    // already using that index change their look too. The old style is released first, as the
    // table owns what its entries refer to.
    ixa_shape_style_release(&(*table)[*count - 1]);
    (*table)[*count - 1] = *style;
    return;
  }
  *table = static_cast<ixa_shape_style *>(ixa_realloc(*table, (*count + 1) * (int32_t)sizeof(ixa_shape_style)));
  (*table)[(*count)++] = *style;
}

}  // namespace

ixa_shape *ixa_graphics_shape(ixa_play_work *w) {
  bool made = !w->graphics;
  ixa_shape *s = ixa_play_work_graphics(w, true);
  // A shown bitmap's quad is shared with other shapes: drawing over it
  // would change theirs, so the drawing starts from an own empty shape.
  if (s->geometry.shared_bitmap_shape) ixa_geometry_release(&s->geometry);
  // The advance event is registered only when the graphics were created by this call, not on each
  // drawing call.
  if (made) {
    w->self_events |= IXA_EVENT_ADVANCE;
    ixa_play_work_raise_events(w, IXA_EVENT_ADVANCE);
  }
  return s;
}

ixa_path *ixa_graphics_current_path(ixa_geometry *g) {
  ixa_path_group *group = current_group(g);
  // Never null: a missing group or path is made on demand.
  return group->path_count ? &group->paths[group->path_count - 1] : append_path(group);
}

void ixa_graphics_set_styles(ixa_geometry *g, int32_t fill, int32_t line) {
  ixa_path *p = ixa_graphics_current_path(g);
  // Position and kept styles are read before append_path, because the new path starts out empty.
  float at[2] = {p->current[0], p->current[1]};
  if (fill < 0) fill = p->fill0;
  if (line < 0) line = p->line;
  // A path without segments is restyled in place, so several style changes in a row do not pile up
  // empty paths.
  if (p->command_count) p = append_path(current_group(g));
  p->start[0] = p->current[0] = at[0];
  p->start[1] = p->current[1] = at[1];
  p->fill0 = (uint16_t)fill;
  p->line = (uint16_t)line;
  if (line > 0) p->flags |= IXA_PATH_LINED;
}

void ixa_graphics_mark_changed(ixa_geometry *g) {
  ixa_path_group *group = current_group(g);
  group->flags |= IXA_GROUP_CHANGED;
  // A group that is its own stroke group is done. Otherwise the linked group is marked too, but
  // only while no path here has been moved or has a line.
  if (group->stroke_group == group->mesh_group) return;
  for (int32_t i = 0; i < group->path_count; i++)
    if ((group->paths[i].flags & IXA_PATH_MOVED) || group->paths[i].line) return;
  ixa_path_group *stroke = ixa_path_group_find(g, group->stroke_group);
  if (stroke) stroke->flags |= IXA_GROUP_CHANGED;
}

void ixa_graphics_new_group(ixa_geometry *g) {
  if (!g->group_count) return;
  const ixa_path *p = ixa_graphics_current_path(g);
  const uint16_t fill0 = p->fill0, fill1 = p->fill1, line = p->line;
  const float at[2] = {p->current[0], p->current[1]};
  // The new group's stroke group is the mesh number of the one before it: after group 2 comes a
  // group with mesh 3 and stroke 2.
  const uint16_t number = g->groups[g->current_group].mesh_group;
  g->current_group = g->group_count;
  ixa_path_group *group = current_group(g);
  group->stroke_group = number;
  ixa_path *first = append_path(group);
  first->fill0 = fill0, first->fill1 = fill1, first->line = line;
  first->start[0] = first->current[0] = at[0];
  first->start[1] = first->current[1] = at[1];
}

void ixa_graphics_move(ixa_geometry *g, float x, float y) {
  // Gives the move a path of its own if the current one has segments, so that resetting the start
  // below does not alter what is drawn.
  ixa_graphics_set_styles(g, -1, -1);
  ixa_graphics_mark_changed(g);
  ixa_path *p = ixa_graphics_current_path(g);
  p->start[0] = p->current[0] = x;
  p->start[1] = p->current[1] = y;
  p->flags |= IXA_PATH_MOVED;
}

// Without a style a segment only moves the path's start to its end.
static ixa_path *segment_path(ixa_geometry *g, float x, float y) {
  ixa_graphics_mark_changed(g);
  ixa_path *p = ixa_graphics_path_with_room(g);
  // fill1 does not count here: a path needs fill0 or a line to take segments.
  if (styled(p)) return p;
  p->start[0] = p->current[0] = x;
  p->start[1] = p->current[1] = y;
  return nullptr;
}

void ixa_graphics_line(ixa_geometry *g, float x, float y) {
  ixa_path *p = segment_path(g, x, y);
  if (p) ixa_path_line_to(p, x, y);
}

void ixa_graphics_curve(ixa_geometry *g, float cx, float cy, float x, float y) {
  ixa_path *p = segment_path(g, x, y);
  if (p) ixa_path_curve_to(p, cx, cy, x, y);
}

void ixa_graphics_cubic(ixa_geometry *g, const float *c) {
  ixa_path *p = segment_path(g, c[4], c[5]);
  if (p) ixa_path_cubic_to(p, c[0], c[1], c[2], c[3], c[4], c[5]);
}

void ixa_graphics_begin_fill(ixa_geometry *g, const ixa_shape_style *style) {
  // The order matters: the old outline is closed while its fill is still current, and the new
  // group exists before the new index is set on its still empty path.
  ixa_shape_close_fill(g, false);
  append_style(&g->fills, &g->fill_count, kMaxFills, style);
  ixa_graphics_new_group(g);
  // Equals the 1-based index of the style just stored, also when a full table replaced its last
  // entry.
  ixa_graphics_set_styles(g, g->fill_count, -1);
}

void ixa_graphics_begin_line(ixa_geometry *g, const ixa_shape_style *style) {
  append_style(&g->lines, &g->line_count, kMaxLines, style);
  ixa_graphics_set_styles(g, -1, g->line_count);
}

ixa_shape_style *ixa_graphics_current_line(ixa_geometry *g) {
  // Unlike the other lookups this one creates nothing and gives null without a line. The result
  // points into the line table, which the next begin_line may move.
  if (g->current_group >= g->group_count) return nullptr;
  const ixa_path_group *group = &g->groups[g->current_group];
  const ixa_path *p = group->path_count ? &group->paths[group->path_count - 1] : nullptr;
  return p && p->line && p->line <= g->line_count ? &g->lines[p->line - 1] : nullptr;
}

uint8_t ixa_graphics_alpha_byte(double alpha) {
  // Truncates and clamps: 0.5 gives 127 and 1.5 gives 255, while negative values and NaN give 0.
  double a = trunc(alpha * 255.0);
  return (uint8_t)(a > 0 ? (a < 255 ? a : 255) : 0);
}

uint32_t ixa_graphics_colour(uint32_t rgb, uint8_t alpha) {
  // Fixes the order in memory as R, G, B, A on every platform, so the word's numeric value depends
  // on byte order.
  const uint8_t bytes[4] = {(uint8_t)(rgb >> 16), (uint8_t)(rgb >> 8), (uint8_t)rgb, alpha};
  uint32_t word;
  memcpy(&word, bytes, sizeof word);
  return word;
}

void ixa_graphics_line_style_init(ixa_shape_style *s, double thickness) {
  ixa_shape_style_init(s);
  // Zero, negative and NaN thickness all become a width of 1.
  s->width = thickness > 0 ? (float)thickness : 1.0f;
  s->colour = ixa_graphics_colour(0, 255);
}
