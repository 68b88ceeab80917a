// Triangles of one path of path data: a fan for convex paths, ear clipping
// for plain polygons, the tessellator for complex and Bezier paths and for
// content clipped to the source; the result goes to the path's slots, and
// what does not fit there stays as a spill mesh.
#include <string.h>

#include "ixa-heap.h"
#include "ixa-mask-path.h"
#include "ixa-system.h"
#include "ixa-tesselate.h"

// Ear clipping looks at every vertex for every ear it cuts; past this many
// vertices a path goes to the tessellator instead, which fills the same
// polygon in time that grows far slower.
enum { kMaxEarClipVertices = 512 };

namespace {

struct run {
  ixa_aep_path_data *d;
  ixa_aep_path *p;
  int32_t stride;  // floats of a slot vertex
  bool alone;      // the path draws its own mesh
};

const float *at(const ixa_aep_path *p, int32_t i) { return &p->vertices[2 * i]; }

float turn(const float *a, const float *b, const float *c) {
  return (c[1] - b[1]) * (b[0] - a[0]) - (b[1] - a[1]) * (c[0] - b[0]);
}

float *put(const run &r, float *to, const float *xy) {
  if (r.stride == 4) {
    *to++ = xy[0] * r.d->u_scale + r.d->u_offset;
    *to++ = xy[1] * r.d->v_scale + r.d->v_offset;
  }
  *to++ = xy[0];
  *to++ = xy[1];
  return to;
}

void put_triangle(const run &r, int32_t t, int32_t a, int32_t b, int32_t c) {
  float *to = r.p->slots + 3 * t * r.stride;
  to = put(r, to, at(r.p, a));
  to = put(r, to, at(r.p, b));
  put(r, to, at(r.p, c));
}

void clear(const run &r, int32_t from, int32_t to) {
  if (to > from) memset(r.p->slots + from * r.stride, 0, (size_t)(to - from) * (size_t)r.stride * sizeof(float));
}

// All slot triangles written: a path drawing alone draws them.
void slots_written(const run &r) {
  if (!r.alone) return;
  r.p->drawn = r.p->slots;
  r.p->drawn_count = 3 * (r.p->count - 2);
}

// Fan of k list entries into the first k - 2 slot triangles.
void fan(const run &r, const int32_t *l, int32_t k) {
  bool forward = turn(at(r.p, l[0]), at(r.p, l[1]), at(r.p, l[2])) >= 0;
  for (int32_t i = 0; i + 2 < k; i++) {
    if (forward) put_triangle(r, i, l[0], l[i + 1], l[i + 2]);
    else put_triangle(r, i, l[0], l[k - 1 - i], l[k - 2 - i]);
  }
}

// A tessellator result of c vertices into the first s slot vertices; the
// slots after them hold ears already cut. A path drawing alone keeps ears
// and result together, in its slots when they fit; otherwise the slot area
// is drawn whole and what does not fit spills.
void store(const run &r, float *result, int32_t c, int32_t s) {
  ixa_aep_path *p = r.p;
  int32_t total = 3 * (p->count - 2), ears = total - s, stride = r.stride;
  size_t vertex = (size_t)stride * sizeof(float);
  if (r.alone) {
    if (c + ears <= total) {
      memmove(p->slots + c * stride, p->slots + s * stride, (size_t)ears * vertex);
      if (c) memcpy(p->slots, result, (size_t)c * vertex);
      clear(r, c + ears, total);
      ixa_free(result);
      p->drawn = p->slots;
    } else {
      result = static_cast<float *>(ixa_realloc(result, (c + ears) * (int32_t)vertex));
      memcpy(result + c * stride, p->slots + s * stride, (size_t)ears * vertex);
      p->drawn = result;
    }
    p->drawn_count = c + ears;
    return;
  }
  if (c <= s) {
    if (c) memcpy(p->slots, result, (size_t)c * vertex);
    clear(r, c, s);
    ixa_free(result);
    return;
  }
  memcpy(p->slots, result + (c - s) * stride, (size_t)s * vertex);
  p->drawn = result;
  p->drawn_count = c - s;
}

// The closed outline of k list entries through the tessellator (even-odd,
// one style inside), optionally clipped to the source, swept or fanned,
// into the first s slot vertices.
void tessellate(const run &r, const int32_t *l, int32_t k, bool clip, bool as_fan, int32_t s) {
  const ixa_aep_path *p = r.p;
  bool bezier = (p->flags & IXA_AEP_PATH_BEZIER) && p->tangents;
  ixa_tess_begin(nullptr);
  ixa_tess_set_even_odd();
  ixa_tess_move_to(0, -1, at(p, l[0])[0], at(p, l[0])[1]);
  for (int32_t i = 1; i <= k; i++) {
    int32_t a = l[i - 1], b = l[i % k];
    const float *pb = at(p, b);
    if (!bezier) {
      ixa_tess_line_to(pb[0], pb[1]);
      continue;
    }
    const float *pa = at(p, a), *ta = &p->tangents[4 * a], *tb = &p->tangents[4 * b];
    ixa_tess_cubic_to(pa[0] + ta[2], pa[1] + ta[3], pb[0] + tb[0], pb[1] + tb[1], pb[0], pb[1]);
  }
  if (clip) ixa_tess_clip_rect(0, r.d->width, 0, r.d->height);
  ixa_shape_style mapped = {};
  const float uv[6] = {r.d->u_scale, 0, 0, r.d->v_scale, r.d->u_offset, r.d->v_offset};
  mapped.type = IXA_STYLE_BITMAP;
  mapped.uv_matrix = const_cast<float *>(uv);
  const ixa_shape_style *style = r.stride == 4 ? &mapped : nullptr;
  ixa_mesh m = {};
  int32_t rc = as_fan ? ixa_tess_fan_mesh(&m, style) : ixa_tess_fill_mesh(&m, style);
  ixa_tess_end();
  if (rc != IXA_OK) m.vertex_count = 0;
  store(r, m.vertices, m.vertex_count, s);
}

void orient(const ixa_aep_path *p, int32_t *l, int32_t n) {
  int32_t left = 0;
  for (int32_t i = 1; i < n; i++)
    if (at(p, i)[0] < at(p, left)[0]) left = i;
  if (turn(at(p, (left + n - 1) % n), at(p, left), at(p, (left + 1) % n)) >= 0) return;
  l[0] = 0, l[n + 1] = n - 1;
  for (int32_t i = 0; i < n; i++) l[1 + i] = n - 1 - i;
}

float orientation(const float *a, const float *b, const float *c) {
  return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

bool crosses(const float *a, const float *b, const float *c, const float *d) {
  float o1 = orientation(a, b, c), o2 = orientation(a, b, d);
  float o3 = orientation(c, d, a), o4 = orientation(c, d, b);
  return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
}

bool inside_or_on(const float *q, const float *a, const float *b, const float *c) {
  float d1 = orientation(a, b, q), d2 = orientation(b, c, q), d3 = orientation(c, a, q);
  bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

// Whether the vertex at list position q (1..k) is an ear.
bool is_ear(const ixa_aep_path *p, const int32_t *l, int32_t k, int32_t q) {
  int32_t a = l[q - 1], b = l[q], c = l[q + 1];
  for (int32_t m = 0; m < k; m++) {
    int32_t e0 = l[m], e1 = l[m + 1];
    if (e0 != a && e0 != c && e1 != a && e1 != c && crosses(at(p, a), at(p, c), at(p, e0), at(p, e1))) return false;
  }
  for (int32_t m = 0; m < k; m++) {
    int32_t v = l[m];
    if (v != a && v != b && v != c && inside_or_on(at(p, v), at(p, a), at(p, b), at(p, c))) return false;
  }
  return true;
}

// List positions 1..k hold the polygon, with l[0] = l[k], l[k + 1] = l[1];
// the fan and the tessellator take it from l[0], the last vertex.
void ear_clip(const run &r, int32_t *l, int32_t k) {
  const ixa_aep_path *p = r.p;
  auto *turns = static_cast<float *>(ixa_alloc((k + 2) * (int32_t)sizeof(float)));
  for (int32_t q = 1; q <= k; q++) turns[q] = turn(at(p, l[q - 1]), at(p, l[q]), at(p, l[q + 1]));
  while (k >= 3) {
    bool reflex = false;
    for (int32_t q = 1; q <= k && !reflex; q++) reflex = turns[q] < 0;
    if (!reflex) {
      fan(r, l, k);
      break;
    }
    int32_t ear = 0;
    for (int32_t q = 1; q <= k && !ear; q++)
      if (turns[q] > 0 && is_ear(p, l, k, q)) ear = q;
    if (!ear) {
      tessellate(r, l, k, (r.d->flags & IXA_AEP_CONTENT) != 0, false, 3 * (k - 2));
      ixa_free(turns);
      return;
    }
    put_triangle(r, k - 3, l[ear - 1], l[ear + 1], l[ear]);
    memmove(&l[ear], &l[ear + 1], (size_t)(k + 1 - ear) * sizeof(int32_t));
    memmove(&turns[ear], &turns[ear + 1], (size_t)(k - ear) * sizeof(float));
    k--;
    l[0] = l[k], l[k + 1] = l[1];
    for (int32_t q = ear - 1; q <= ear; q++) {
      int32_t pos = q < 1 ? k : q > k ? 1 : q;
      turns[pos] = turn(at(p, l[pos - 1]), at(p, l[pos]), at(p, l[pos + 1]));
    }
  }
  ixa_free(turns);
  slots_written(r);
}

}  // namespace

void ixa_aep_path_triangulate(ixa_aep_path_data *d, ixa_aep_path *p) {
  run r = {d, p, d->layout == IXA_AEP_LAYOUT_UVXY ? 4 : 2, d->path_count == 1 || d->colour_count > 1};
  if (p->drawn && p->drawn != p->slots) ixa_free(p->drawn);
  int32_t n = p->count;
  clear(r, 0, p->room >= 3 ? 3 * (p->room - 2) : 0);
  p->drawn = r.alone ? p->slots : nullptr;
  p->drawn_count = 0;
  if (n < 3) return;
  auto *l = static_cast<int32_t *>(ixa_alloc((n + 2) * (int32_t)sizeof(int32_t)));
  l[0] = n - 1, l[n + 1] = 0;
  for (int32_t i = 0; i < n; i++) l[1 + i] = i;
  uint16_t f = p->flags;
  if (!(f & (IXA_AEP_PATH_COMPLEX | IXA_AEP_PATH_KEEP_ORDER | IXA_AEP_PATH_BEZIER))) orient(p, l, n);
  bool content = (d->flags & IXA_AEP_CONTENT) != 0, clipped = content && !(f & IXA_AEP_PATH_NO_CLIP);
  int32_t total = 3 * (n - 2);
  if (f & (IXA_AEP_PATH_BEZIER | IXA_AEP_PATH_COMPLEX)) {
    tessellate(r, l, n, content, false, total);
  } else if (f & IXA_AEP_PATH_CONVEX) {
    if (clipped) {
      tessellate(r, l, n, true, true, total);
    } else {
      fan(r, l, n);
      slots_written(r);
    }
  } else if (clipped || n > kMaxEarClipVertices) {
    tessellate(r, l, n, clipped, false, total);
  } else {
    ear_clip(r, l, n);
  }
  ixa_free(l);
}
