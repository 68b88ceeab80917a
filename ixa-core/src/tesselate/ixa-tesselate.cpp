// The tessellation context: contours, curve flattening, ready-made
// triangles, clipping, and the builds that hand the outline to the sweep.
#include "ixa-tesselate.h"

#include <math.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "ixa-sys.h"
#include "ixa-tess-sweep.h"

// Collects an outline into one shared context, tess, as straight edges with a fill on either side,
// and turns it into triangle meshes. Calls run in order: ixa_tess_begin, a move that sets the
// fills, then lines, curves and triangles, an optional clip, a build, and ixa_tess_end. Curves are
// cut into edges as they arrive, so clipping and the builds deal with straight edges alone. A bad
// coordinate or tolerance marks the context refused; from then on drawing calls add nothing and
// the builds return IXA_E_REFUSED.
static const char kModule[] = "ixa-tesselate";
// Each halving of a curve piece quarters its distance from the chord, so
// ten levels bring any sane outline within the tolerance; the bound is
// what ends a tolerance or scale that can never be met.
enum { kRecordStep = 256, kMaxCurveDepth = 10 };

namespace {

// The three arrays belong to the context. Their capacity is not kept, since ixa_tess_grow derives
// it from the count, so a count must go up by one for each record written. The pen is where the
// last segment ended and the fills are those of the last move. Zeroed, the context stands for the
// even-odd rule.
struct context {
  float pen[2];
  float sx, sy;
  int32_t edge_count, triangle_count, style_count;
  ixa_tess_edge *edges;
  ixa_tess_triangle *triangles;
  int16_t fill0, fill1;
  int16_t *styles;
  bool nonzero;
  bool refused;  // the outline cannot be flattened: nothing is built
};

context tess;

struct point {
  float x, y;
};

point mid(point a, point b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

bool finite_all(const float *v, int32_t n) {
  for (int32_t i = 0; i < n; i++)
    if (!isfinite(v[i])) return false;
  return true;
}

// The whole outline is dropped, reported once.
void refuse(const char *why) {
  if (!tess.refused) ixa_log_error(kModule, "shape refused: %s", why);
  tess.refused = true;
}

bool accept_points(const float *v, int32_t n) {
  if (tess.refused) return false;
  if (finite_all(v, n)) return true;
  refuse("coordinate is not finite");
  return false;
}

bool accept_curve(const float *v, int32_t n, float tolerance) {
  if (!accept_points(v, n)) return false;
  // Written as a test for above 0 so that NaN fails it too. With 0 or NaN no piece would ever
  // count as flat, and a curve would run to the depth limit, giving 1024 edges.
  if (tolerance > 0) return true;
  refuse("curve tolerance is not above 0");
  return false;
}

// Keeps the distinct styles in order of first use, which is the order the meshes are appended in.
// Negative means no fill and is not entered.
void enter_style(int16_t style) {
  if (style < 0) return;
  for (int32_t i = 0; i < tess.style_count; i++)
    if (tess.styles[i] == style) return;
  tess.styles = static_cast<int16_t *>(ixa_tess_grow(tess.styles, tess.style_count, (int32_t)sizeof(int16_t), kRecordStep));
  tess.styles[tess.style_count++] = style;
}

// Opens a gap at the given index; at the end of the array the move covers zero bytes. Growing may
// relocate the array, so pointers into tess.edges do not survive this call.
void insert_edge(int32_t at, point a, point b, int16_t fill0, int16_t fill1) {
  tess.edges = static_cast<ixa_tess_edge *>(
      ixa_tess_grow(tess.edges, tess.edge_count, (int32_t)sizeof(ixa_tess_edge), kRecordStep));
  memmove(&tess.edges[at + 1], &tess.edges[at], (size_t)(tess.edge_count - at) * sizeof(ixa_tess_edge));
  tess.edges[at] = {a.x, a.y, b.x, b.y, fill0, fill1};
  tess.edge_count++;
}

void add_edge(point a, point b) { insert_edge(tess.edge_count, a, b, tess.fill0, tess.fill1); }

// Distance along x plus distance along y, each weighted by its scale: offsets of 0.5 and 0.25 at
// scale 2, 2 measure 1.5. A larger scale therefore gives finer pieces.
float flatness(point m, point q) { return fabsf(m.x - q.x) * tess.sx + fabsf(m.y - q.y) * tess.sy; }

// The curve's own midpoint is q, halfway between the control point and the chord's middle m. For
// (0,0), (10,20), (20,0) m is (10,0) and q is (10,10), a distance of 10; the first half measures
// 2.5. Splitting at q with the midpoints towards c as new controls gives two curves that together
// trace the same path.
void flatten_quadratic(point p0, point c, point p2, float tolerance, int32_t depth) {
  point m = mid(p0, p2), q = mid(c, m);
  if (depth >= kMaxCurveDepth || flatness(m, q) < tolerance) {
    add_edge(p0, p2);
    return;
  }
  flatten_quadratic(p0, mid(p0, c), q, tolerance, depth + 1);
  flatten_quadratic(q, mid(c, p2), p2, tolerance, depth + 1);
}

struct cubic {
  point p0, c1, c2, p3;
  float tolerance;
};

point cubic_at(const cubic *c, float t) {
  float s = 1 - t, k0 = s * s * s, k1 = 3 * s * s * t, k2 = 3 * s * t * t, k3 = t * t * t;
  return {k0 * c->p0.x + k1 * c->c1.x + k2 * c->c2.x + k3 * c->p3.x,
          k0 * c->p0.y + k1 * c->c1.y + k2 * c->c2.y + k3 * c->p3.y};
}

// Here t is the curve parameter at the middle of the piece and h the step to the middles of its
// halves: 0.5 and 0.25 lead to 0.25 and 0.75, then h becomes 0.125. The end points are handed down
// rather than evaluated again, so neighbouring pieces meet exactly.
void flatten_cubic(const cubic *c, point a, point z, float t, float h, int32_t depth) {
  point b = cubic_at(c, t);
  if (depth >= kMaxCurveDepth || flatness(mid(a, z), b) < c->tolerance) {
    add_edge(a, z);
    return;
  }
  flatten_cubic(c, a, b, t - h, h * 0.5f, depth + 1);
  flatten_cubic(c, b, z, t + h, h * 0.5f, depth + 1);
}

void add_triangle(const float *xy, const float *uv) {
  tess.triangles = static_cast<ixa_tess_triangle *>(
      ixa_tess_grow(tess.triangles, tess.triangle_count, (int32_t)sizeof(ixa_tess_triangle), kRecordStep));
  ixa_tess_triangle *t = &tess.triangles[tess.triangle_count++];
  // Clears the texture coordinates for a triangle that comes without them. The fills are those of
  // the last move, which is also what enters the styles the build loops over, so that move has to
  // come first.
  memset(t, 0, sizeof *t);
  memcpy(t->xy, xy, sizeof t->xy);
  if (uv) memcpy(t->uv, uv, sizeof t->uv);
  t->fill0 = tess.fill0, t->fill1 = tess.fill1;
  t->has_uv = uv != nullptr;
}

// Axis 0 reads x and 1 reads y; end 0 is the start of the edge and 1 its end.
float coordinate(const ixa_tess_edge *e, int32_t end, int32_t axis) {
  return axis ? (end ? e->y1 : e->y0) : (end ? e->x1 : e->x0);
}

// Every edge reaching strictly across the line is cut in two there.
void split_at(int32_t axis, float line) {
  for (int32_t i = 0; i < tess.edge_count; i++) {
    // Works on a copy, because insert_edge may move the array.
    ixa_tess_edge e = tess.edges[i];
    float a = coordinate(&e, 0, axis), b = coordinate(&e, 1, axis);
    if (!((a < line && b > line) || (a > line && b < line))) continue;
    // For an edge from (0,0) to (10,20) and the line x = 4, t is 0.4 and the cut falls at (4,8).
    // The coordinate on the axis is set to the line itself, not computed, so that the inclusive
    // test in inside accepts both neighbours of the cut without rounding trouble.
    float t = (line - a) / (b - a);
    point cross = axis ? point{e.x0 + (e.x1 - e.x0) * t, line} : point{line, e.y0 + (e.y1 - e.y0) * t};
    tess.edges[i].x1 = cross.x, tess.edges[i].y1 = cross.y;
    insert_edge(i + 1, cross, {e.x1, e.y1}, e.fill0, e.fill1);
    // Steps over the second half, which starts on the line and cannot cross it again.
    i++;
  }
}

bool inside(const ixa_tess_edge *e, int32_t axis, float lo, float hi) {
  float a = coordinate(e, 0, axis), b = coordinate(e, 1, axis);
  return a >= lo && a <= hi && b >= lo && b <= hi;
}

// Keeps the edges within the range; each run outside it is replaced by one
// connector from where the outline left the range to where it comes back.
void keep_range(int32_t axis, float lo, float hi) {
  // Needs edges in drawing order and already cut at both bounds, since whole edges are kept or
  // replaced. With the range 0 to 10, x running 5, 10, 15, 10, 5 keeps the first and last edge and
  // puts one connector between them. Kept edges move down in place; kept never passes i.
  int32_t kept = 0, connector = -1;
  for (int32_t i = 0; i < tess.edge_count; i++) {
    ixa_tess_edge e = tess.edges[i];
    if (inside(&e, axis, lo, hi)) {
      if (connector >= 0) tess.edges[connector].x1 = e.x0, tess.edges[connector].y1 = e.y0;
      connector = -1;
      tess.edges[kept++] = e;
    } else if (kept > 0 && connector < 0) {
      connector = kept;
      tess.edges[kept++] = e;
    }
  }
  // The outline ended outside the range, so the open connector is led back to the first kept edge
  // to close it.
  if (connector >= 0) tess.edges[connector].x1 = tess.edges[0].x0, tess.edges[connector].y1 = tess.edges[0].y0;
  tess.edge_count = kept;
}

// The sweep takes edges with y0 <= y1. Turning an edge round swaps its sides as well, so the fills
// are exchanged to stay on the same side of the plane. The drawing order is lost here, so clipping
// and the fan have to come before it.
void orient_edges(void) {
  for (int32_t i = 0; i < tess.edge_count; i++) {
    ixa_tess_edge *e = &tess.edges[i];
    if (e->y0 <= e->y1) continue;
    *e = {e->x1, e->y1, e->x0, e->y0, e->fill1, e->fill0};
  }
}

void add_triangles_of(int16_t key, ixa_tess_output *o) {
  for (int32_t i = 0; i < tess.triangle_count; i++) {
    const ixa_tess_triangle *t = &tess.triangles[i];
    if (t->fill0 != key && t->fill1 != key) continue;
    float *v = ixa_tess_output_reserve(o, 3);
    for (int32_t k = 0; k < 3; k++) {
      float *next = ixa_tess_output_vertex(o, v, t->xy[2 * k], t->xy[2 * k + 1]);
      // The vertex writer has already put a matrix-derived coordinate in the first two floats; the
      // triangle's own one replaces it.
      if (t->has_uv && o->mesh->floats_per_vertex == 4) v[0] = t->uv[2 * k], v[1] = t->uv[2 * k + 1];
      v = next;
    }
  }
}

// The edges that border the key, with the other side cleared.
int32_t edges_of(int16_t key, ixa_tess_edge *scratch) {
  int32_t n = 0;
  for (int32_t i = 0; i < tess.edge_count; i++) {
    ixa_tess_edge e = tess.edges[i];
    if (e.fill0 != key && e.fill1 != key) continue;
    // An edge between fills 2 and 5 becomes 2 and -1 for key 2, then -1 and 5 for key 5, so a
    // shared border bounds both meshes.
    if (e.fill0 != key) e.fill0 = -1;
    if (e.fill1 != key) e.fill1 = -1;
    scratch[n++] = e;
  }
  return n;
}

// Styles of the list as the geometry holds them; null where an index is
// outside its table (the lookup reports it). False when a style has no
// vertex layout: then nothing is built.
bool look_up_styles(ixa_geometry *g, const ixa_shape_style **out) {
  for (int32_t i = 0; i < tess.style_count; i++) {
    out[i] = ixa_shape_style_lookup(g, tess.styles[i]);
    // The probe mesh is thrown away. Opening it for all styles before the first append is what
    // lets a refusal leave the geometry's list untouched.
    ixa_mesh probe;
    ixa_tess_output o;
    if (out[i] && ixa_tess_output_open(&o, &probe, 0, out[i]) < 0) return false;
  }
  return true;
}

// Forgets the arrays without freeing them, so ixa_tess_end releases them first.
void reset(const float *scale) {
  memset(&tess, 0, sizeof tess);
  tess.sx = scale ? scale[0] : 1.0f;
  tess.sy = scale ? scale[1] : 1.0f;
}

}  // namespace

void ixa_tess_begin(const float *scale) { reset(scale); }

void ixa_tess_set_nonzero(void) { tess.nonzero = true; }

void ixa_tess_set_even_odd(void) { tess.nonzero = false; }

void ixa_tess_move_to(int16_t fill0, int16_t fill1, float x, float y) {
  const float v[2] = {x, y};
  if (!accept_points(v, 2)) return;
  tess.fill0 = fill0, tess.fill1 = fill1;
  enter_style(fill0);
  enter_style(fill1);
  tess.pen[0] = x, tess.pen[1] = y;
}

void ixa_tess_line_to(float x, float y) {
  const float v[2] = {x, y};
  if (!accept_points(v, 2)) return;
  add_edge({tess.pen[0], tess.pen[1]}, {x, y});
  tess.pen[0] = x, tess.pen[1] = y;
}

void ixa_tess_curve_to(float cx, float cy, float x, float y) {
  const float v[4] = {cx, cy, x, y};
  float tolerance = ixa_sys_curve_tolerance();
  if (!accept_curve(v, 4, tolerance)) return;
  flatten_quadratic({tess.pen[0], tess.pen[1]}, {cx, cy}, {x, y}, tolerance, 0);
  tess.pen[0] = x, tess.pen[1] = y;
}

void ixa_tess_cubic_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  const float v[6] = {c1x, c1y, c2x, c2y, x, y};
  float tolerance = ixa_sys_curve_tolerance();
  if (!accept_curve(v, 6, tolerance)) return;
  const cubic c = {{tess.pen[0], tess.pen[1]}, {c1x, c1y}, {c2x, c2y}, {x, y}, tolerance};
  flatten_cubic(&c, c.p0, c.p3, 0.5f, 0.25f, 0);
  tess.pen[0] = x, tess.pen[1] = y;
}

void ixa_tess_add_triangle(const float *xy) {
  if (accept_points(xy, 6)) add_triangle(xy, nullptr);
}

void ixa_tess_add_triangle_uv(const float *uvxy) {
  if (!accept_points(uvxy, 12)) return;
  float xy[6], uv[6];
  // Each vertex is four floats, u, v, x, y: for k = 1 the texture pair is at 4 and 5 and the
  // position at 6 and 7.
  for (int32_t k = 0; k < 3; k++) {
    uv[2 * k] = uvxy[4 * k], uv[2 * k + 1] = uvxy[4 * k + 1];
    xy[2 * k] = uvxy[4 * k + 2], xy[2 * k + 1] = uvxy[4 * k + 3];
  }
  add_triangle(xy, uv);
}

void ixa_tess_clip_rect(float xmin, float xmax, float ymin, float ymax) {
  const float lines[2][2] = {{xmin, xmax}, {ymin, ymax}};
  // The second axis works on the result of the first, connectors included, so those are cut to the
  // y range too.
  for (int32_t axis = 0; axis < 2 && tess.edge_count > 0; axis++) {
    split_at(axis, lines[axis][0]);
    split_at(axis, lines[axis][1]);
    keep_range(axis, lines[axis][0], lines[axis][1]);
  }
}

int32_t ixa_tess_build_meshes(ixa_geometry *g) {
  if (tess.refused) return IXA_E_REFUSED;
  if (!tess.style_count) return IXA_OK;
  auto **styles = static_cast<const ixa_shape_style **>(ixa_alloc(tess.style_count * (int32_t)sizeof(void *)));
  if (!look_up_styles(g, styles)) {
    ixa_free(styles);
    return IXA_E_REFUSED;
  }
  orient_edges();
  auto *scratch = tess.edge_count ? static_cast<ixa_tess_edge *>(
                                        ixa_alloc(tess.edge_count * (int32_t)sizeof(ixa_tess_edge)))
                                  : nullptr;
  // Each style sweeps a fresh copy of its edges, because the sweep cuts and reorders what it is
  // given. A style that has been entered but borders nothing still gets a mesh, without vertices.
  for (int32_t i = 0; i < tess.style_count; i++) {
    if (!styles[i]) continue;
    ixa_mesh m;
    ixa_tess_output o;
    ixa_tess_output_open(&o, &m, tess.styles[i], styles[i]);
    add_triangles_of(tess.styles[i], &o);
    int32_t n = edges_of(tess.styles[i], scratch);
    if (n) ixa_tess_sweep(scratch, n, tess.nonzero, &o);
    *ixa_mesh_list_append(&g->meshes) = m;
  }
  ixa_free(scratch);
  ixa_free(styles);
  return IXA_OK;
}

int32_t ixa_tess_fill_mesh(ixa_mesh *m, const ixa_shape_style *style) {
  if (tess.refused) return IXA_E_REFUSED;
  ixa_tess_output o;
  int32_t rc = ixa_tess_output_open(&o, m, 0, style);
  if (rc < 0) return rc;
  orient_edges();
  // Sweeps the context's edges in place, so the outline is used up afterwards. Ready-made
  // triangles take no part.
  ixa_tess_sweep(tess.edges, tess.edge_count, tess.nonzero, &o);
  return IXA_OK;
}

int32_t ixa_tess_fan_mesh(ixa_mesh *m, const ixa_shape_style *style) {
  if (tess.refused) return IXA_E_REFUSED;
  ixa_tess_output o;
  int32_t rc = ixa_tess_output_open(&o, m, 0, style);
  int32_t k = tess.edge_count;
  if (rc < 0 || k < 3) return rc;
  const ixa_tess_edge *e = tess.edges;
  // The sign of the first corner tells which way the outline runs. A negative turn walks the
  // points backwards, so both directions give triangles of the same winding: five points yield 0 1
  // 2, 0 2 3, 0 3 4 or 0 4 3, 0 3 2, 0 2 1.
  float turn = (e[2].y0 - e[1].y0) * (e[1].x0 - e[0].x0) - (e[1].y0 - e[0].y0) * (e[2].x0 - e[1].x0);
  float *v = ixa_tess_output_reserve(&o, 3 * (k - 2));
  for (int32_t i = 0; i <= k - 3; i++) {
    int32_t b = turn >= 0 ? i + 1 : k - 1 - i, c = turn >= 0 ? i + 2 : k - 2 - i;
    v = ixa_tess_output_vertex(&o, v, e[0].x0, e[0].y0);
    v = ixa_tess_output_vertex(&o, v, e[b].x0, e[b].y0);
    v = ixa_tess_output_vertex(&o, v, e[c].x0, e[c].y0);
  }
  return IXA_OK;
}

void ixa_tess_end(void) {
  ixa_free(tess.edges);
  ixa_free(tess.triangles);
  ixa_free(tess.styles);
  reset(nullptr);
}

// The pointer is borrowed: adding an edge may move the array and ixa_tess_end frees it.
const ixa_tess_edge *ixa_tess_edges(int32_t *count) {
  *count = tess.edge_count;
  return tess.edges;
}
