// Path commands and triangle lists of drawPath and drawTriangles, shared
// with the graphics data records that carry them.
#include "ixa-array.h"
#include "ixa-graphics.h"
#include "ixa-log.h"
#include "ixa-shape-build.h"

// Turns script lists into segments of the geometry's current path. Path commands run one at a
// time, each taking its numbers from the data, and a bad one ends the run with the earlier
// segments kept. Triangle lists are checked as a whole first, then drawn triangle by triangle into
// a path of their own, and a new group is started afterwards so that later segments stay apart
// from them. Both start by closing the open fill and continuing with the styles in use.
static const char kModule[] = "ixa-graphics";

namespace {

double element(ixa_object *list, int32_t i) { return ixa_variant_get_dv(ixa_array_slot(list, i)); }

int32_t whole(ixa_object *list, int32_t i) { return ixa_variant_get_integer(ixa_array_slot(list, i)); }

// Numbers each path command takes from the data.
const int32_t kTaken[7] = {0, 2, 2, 4, 4, 4, 6};

void run_command(ixa_geometry *g, int32_t command, const float *d) {
  switch (command) {
    // An open fill is closed before the pen moves, otherwise its outline would end at the new
    // point.
    case 1: ixa_shape_close_fill(g, false), ixa_graphics_move(g, d[0], d[1]); break;
    case 2: ixa_graphics_line(g, d[0], d[1]); break;
    case 3: ixa_graphics_curve(g, d[0], d[1], d[2], d[3]); break;
    // The wide forms carry a pair that is read but not used: data 9, 9, 3, 4 moves to (3, 4).
    case 4: ixa_shape_close_fill(g, false), ixa_graphics_move(g, d[2], d[3]); break;
    case 5: ixa_graphics_line(g, d[2], d[3]); break;
    case 6: ixa_graphics_cubic(g, d); break;
    default: break;
  }
}

struct triangle_list {
  ixa_object *vertices, *indices, *uvt;
  int32_t culling;
};

bool textured_fill(ixa_geometry *g, const char *name) {
  const ixa_path *p = ixa_graphics_current_path(g);
  // Fill indexes are 1-based with 0 for none, hence the range test and the index - 1.
  int32_t index = p->fill0 ? p->fill0 : p->fill1;
  const ixa_shape_style *s = index > 0 && index <= g->fill_count ? &g->fills[index - 1] : nullptr;
  if (s && s->type > IXA_STYLE_BITMAP) {
    // Reported at error level (the shape is the script's, not the player's).
    ixa_log_error(kModule, "Unknown shape fill style type(%x) to check textured", (unsigned)s->type);
    return false;
  }
  if (s && s->type == IXA_STYLE_BITMAP) return true;
  ixa_log_error(kModule, "%s %s is not need", name, "uvtData");
  return false;
}

int32_t check_triangles(ixa_geometry *g, const char *name, const triangle_list *t) {
  if (!t->vertices) {
    ixa_log_error(kModule, "%s %s is NULL", name, "vertices");
    return IXA_GRAPHICS_BAD_DATA;
  }
  // Lengths count numbers, not vertices: a vertex is an x and a y, and uvt has to hold two numbers
  // for each vertex as well.
  int32_t n = ixa_array_length(t->vertices);
  if (n % 2) {
    ixa_log_error(kModule, "%s %s.lnegth(%d) is not 2xN", name, "vertices", (int)n);
    return IXA_GRAPHICS_BAD_DATA;
  }
  if (t->uvt && ixa_array_length(t->uvt) != n) {
    ixa_log_error(kModule, "%s %s.lnegth(%d) and %s.lnegth(%d) is not match", name, "vertices", (int)n, "uvtData",
                  (int)ixa_array_length(t->uvt));
    return IXA_GRAPHICS_BAD_DATA;
  }
  if (t->uvt && !textured_fill(g, name)) return IXA_GRAPHICS_BAD_DATA;
  if (t->indices && ixa_array_length(t->indices) % 3) {
    ixa_log_error(kModule, "%s %s.lnegth(%d) is not 3xN", name, "indices", (int)ixa_array_length(t->indices));
    return IXA_GRAPHICS_BAD_DATA;
  }
  // Without indices each triangle uses up three vertices of its own, that is six numbers.
  if (!t->indices && n % 6) {
    ixa_log_error(kModule, "%s %s.lnegth(%d) is not 6xN", name, "vertices", (int)n);
    return IXA_GRAPHICS_BAD_DATA;
  }
  return 0;
}

// The three vertex indexes of triangle k; false (reported) when one names
// no vertex.
bool corners(const char *name, const triangle_list *t, int32_t k, int32_t *out) {
  int32_t n = ixa_array_length(t->vertices);
  for (int32_t c = 0; c < 3; c++) {
    int32_t at = 3 * k + c;
    // Without indices triangle 1 takes vertices 3, 4 and 5. Either way the result is a vertex
    // number, so eight numbers in `vertices` allow 0 to 3.
    out[c] = t->indices ? whole(t->indices, at) : at;
    if (out[c] < 0 || out[c] >= n / 2) {
      ixa_log_error(kModule, "%s %s(%d)/%d overflow", name, "indices", (int)at, (int)out[c]);
      return false;
    }
  }
  return true;
}

bool culled(const float (*p)[2], int32_t culling) {
  // Twice the signed area. For (0,0), (1,0), (0,1) it is 1, so culling 1 keeps the triangle and 2
  // drops it. A triangle without area is dropped by both and kept only when culling is 0.
  double turn = ((double)p[2][1] - p[0][1]) * ((double)p[1][0] - p[0][0]) -
                ((double)p[1][1] - p[0][1]) * ((double)p[2][0] - p[0][0]);
  return (culling == 1 && !(turn > 0)) || (culling == 2 && !(turn < 0));
}

void begin_triangles(ixa_geometry *g, bool uv, const float *start) {
  ixa_shape_close_fill(g, false);
  ixa_graphics_set_styles(g, -1, -1);
  ixa_graphics_mark_changed(g);
  // Fetched after set_styles, which may have appended a new path; the flags and the start belong
  // on that one.
  ixa_path *p = ixa_graphics_current_path(g);
  p->flags |= IXA_PATH_TRIANGLES | (uv ? IXA_PATH_UV : 0);
  p->start[0] = p->current[0] = start[0];
  p->start[1] = p->current[1] = start[1];
}

void add_triangle(ixa_geometry *g, const triangle_list *t, const int32_t *v, const float (*p)[2]) {
  // Room is asked for once per triangle, not per segment, so a triangle is never split between two
  // paths.
  ixa_path *path = ixa_graphics_path_with_room(g);
  for (int32_t c = 0; c < 3; c++) {
    if (!t->uvt) {
      ixa_path_line_to(path, p[c][0], p[c][1]);
      continue;
    }
    // A uv segment stores u and v first and the position after them. The path's current point is
    // set by hand, as set_styles carries it over to the next path.
    float *q = ixa_path_append(path, IXA_PATH_LINE_UV);
    q[0] = (float)element(t->uvt, 2 * v[c]), q[1] = (float)element(t->uvt, 2 * v[c] + 1);
    q[2] = p[c][0], q[3] = p[c][1];
    path->current[0] = q[2], path->current[1] = q[3];
  }
}

}  // namespace

int32_t ixa_graphics_draw_path(ixa_geometry *g, const char *name, ixa_object *commands, ixa_object *data,
                               bool nonzero) {
  ixa_shape_close_fill(g, false);
  ixa_graphics_set_styles(g, -1, -1);
  // Must come after set_styles, which creates the first group of an empty geometry.
  if (nonzero) g->groups[g->current_group].flags |= IXA_GROUP_NONZERO;
  int32_t count = ixa_array_length(commands), length = ixa_array_length(data), at = 0;
  for (int32_t i = 0; i < count; i++) {
    int32_t command = whole(commands, i);
    if (command < 0 || command > 6) {
      ixa_log_error(kModule, "%s %s unknown(%d:%d)", name, "comand", (int)i, (int)command);
      return 0;
    }
    // Checked before any number is read. With commands 1, 3 and five numbers, the move takes two
    // and the curve finds three of the four it needs, so drawing stops after the move.
    if (length - at < kTaken[command]) {
      ixa_log_error(kModule, "%s %s nr error(%d)", name, "data", (int)length);
      return 0;
    }
    float d[6];
    for (int32_t k = 0; k < kTaken[command]; k++) d[k] = (float)element(data, at + k);
    at += kTaken[command];
    run_command(g, command, d);
  }
  return 0;
}

int32_t ixa_graphics_draw_triangles(ixa_geometry *g, const char *name, ixa_object *vertices,
                                    ixa_object *indices, ixa_object *uvt, int32_t culling) {
  const triangle_list t = {vertices, indices, uvt, culling};
  int32_t status = check_triangles(g, name, &t);
  if (status) return status;
  // Six indices make two triangles, and so do twelve vertex numbers without indices.
  int32_t triangles = (indices ? ixa_array_length(indices) : ixa_array_length(vertices) / 2) / 3;
  bool begun = false;
  for (int32_t k = 0; k < triangles; k++) {
    int32_t v[3];
    if (!corners(name, &t, k, v)) {
      // A bad index costs only its own triangle; the rest are drawn and the error is returned at
      // the end.
      if (!status) status = IXA_GRAPHICS_BAD_DATA;
      continue;
    }
    float p[3][2];
    for (int32_t c = 0; c < 3; c++) p[c][0] = (float)element(vertices, 2 * v[c]), p[c][1] = (float)element(vertices, 2 * v[c] + 1);
    if (culled(p, culling)) continue;
    // Put off until a triangle survives culling, so a fully culled list leaves the geometry as it
    // was. The start is the third corner because add_triangle draws to corners 0, 1 and 2, which
    // closes the first triangle.
    if (!begun) begin_triangles(g, uvt != nullptr, p[2]);
    begun = true;
    add_triangle(g, &t, v, p);
  }
  if (begun) ixa_graphics_new_group(g);
  return status;
}
