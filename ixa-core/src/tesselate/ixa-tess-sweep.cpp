// The band sweep: the outline is cut into horizontal bands at every edge
// end and edge crossing, and each band's spans become triangles.
#include "ixa-tess-sweep.h"

#include <stdint.h>
#include <string.h>

#include "ixa-heap.h"
#include "ixa-log.h"
#include "kzm-sort.h"

// Turns a list of edges into triangles in a mesh. The sweep walks down the outline band by band;
// cut_group makes a piece of each edge in the band, fill_band splits the band where pieces cross,
// and fill_sub_band pairs pieces into spans that emit_span writes out. The output must be opened
// first, because that sets the vertex format the writers follow. The sweep reorders the caller's
// edges and overwrites their upper ends.
static const char kModule[] = "ixa-tesselate";
enum { kRecordStep = 256, kVertexStep = 4096 };

// A growing array's room doubles, so that appending n records copies
// O(n) bytes, not O(n^2): an outline of many curve pieces otherwise spends
// its time moving its arrays. The room follows from the bytes held alone.
static int32_t room_for(int32_t bytes, int32_t step) {
  // Example: 600 bytes with step 256 go through 512 to 1024. Doubling stops before it could
  // overflow, and then the exact byte count is used.
  int32_t room = step;
  while (room < bytes && room <= INT32_MAX / 2) room *= 2;
  return room < bytes ? bytes : room;
}

void *ixa_tess_grow(void *array, int32_t count, int32_t size, int32_t step) {
  int32_t need = (count + 1) * size;
  // No capacity is stored: the room is worked out again from the bytes held, so the count must
  // grow one at a time and with the same step. Example: 64 floats at step 256 fill their 256
  // bytes, so the next one needs 260 and the array grows to 512.
  if (count > 0 && need <= room_for(count * size, step)) return array;
  return ixa_realloc(array, room_for(need, step));
}

int32_t ixa_tess_output_open(ixa_tess_output *o, ixa_mesh *m, int16_t style_index, const ixa_shape_style *style) {
  // The mesh is wiped, vertex pointer included, so it must not own vertices yet.
  memset(m, 0, sizeof *m);
  *o = {m, 0, nullptr};
  m->style = (uint16_t)style_index;
  m->kind = IXA_MESH_TRIANGLES;
  m->format = IXA_MESH_XY;
  m->floats_per_vertex = 2;
  if (!style || style->type == IXA_STYLE_SOLID) return IXA_OK;
  if (style->type != IXA_STYLE_GRADIENT && style->type != IXA_STYLE_BITMAP) {
    ixa_log_error(kModule, "Unknown shape fill style type(%x) to check uv", (unsigned)style->type);
    return IXA_E_REFUSED;
  }
  m->format = IXA_MESH_UVXY;
  m->floats_per_vertex = 4;
  // Kept by pointer, so the matrix must live until the last vertex is written.
  o->uv_matrix = style->uv_matrix;
  return IXA_OK;
}

float *ixa_tess_output_reserve(ixa_tess_output *o, int32_t n) {
  ixa_mesh *m = o->mesh;
  int32_t stride = m->floats_per_vertex * (int32_t)sizeof(float);
  // Capacity is in bytes. Example: at 16 bytes a vertex, 256 vertices fill 4096, and one more
  // raises the room to 8192.
  int32_t need = (m->vertex_count + n) * stride;
  if (need > o->capacity) {
    o->capacity = room_for(need, kVertexStep);
    m->vertices = static_cast<float *>(ixa_realloc(m->vertices, o->capacity));
  }
  float *at = m->vertices + m->vertex_count * m->floats_per_vertex;
  // The new vertices count at once, so the caller must write all n. The returned pointer holds
  // until the next reserve, which may move the array.
  m->vertex_count += n;
  return at;
}

float *ixa_tess_output_vertex(const ixa_tess_output *o, float *at, float x, float y) {
  if (o->mesh->floats_per_vertex == 4) {
    // Texture coordinates go before the position. Without a matrix they are x and y themselves.
    const float *t = o->uv_matrix;
    *at++ = t ? t[0] * x + t[2] * y + t[4] : x;
    *at++ = t ? t[1] * x + t[3] * y + t[5] : y;
  }
  *at++ = x;
  *at++ = y;
  return at;
}

namespace {

// One edge inside a band: x at the band's top and at its bottom.
struct piece {
  float x0, x1;
  // Fills on the edge's two sides. Equal values bound nothing, and the nonzero rule counts a value
  // from 0 up as filled.
  int16_t fill0, fill1;
};

// Scratch arrays of one sweep, grown as bands need them.
struct sweep {
  bool nonzero;
  ixa_tess_output *out;
  piece *band, *sub;
  // Counted in pieces, not bytes.
  int32_t band_cap, sub_cap;
  float *heights;
  int32_t height_count;
};

int32_t by_top_then_bottom(const void *a, const void *b) {
  const auto *p = static_cast<const ixa_tess_edge *>(a), *q = static_cast<const ixa_tess_edge *>(b);
  if (p->y0 != q->y0) return p->y0 < q->y0 ? -1 : 1;
  if (p->y1 != q->y1) return p->y1 < q->y1 ? -1 : 1;
  return 0;
}

int32_t by_middle(const void *a, const void *b) {
  const auto *p = static_cast<const piece *>(a), *q = static_cast<const piece *>(b);
  // Comparing sums orders by the middle x without halving. Pieces of a sub-band should not cross
  // inside it, so this order holds over its height.
  float l = p->x0 + p->x1, r = q->x0 + q->x1;
  return l < r ? -1 : l > r ? 1 : 0;
}

piece *reserve_pieces(piece *array, int32_t *cap, int32_t n) {
  if (n <= *cap) return array;
  *cap = n;
  return static_cast<piece *>(ixa_realloc(array, n * (int32_t)sizeof(piece)));
}

float x_at(const ixa_tess_edge *e, float y) {
  // The ends return the stored x without rounding, and a flat edge returns here before the
  // division by its height.
  if (y >= e->y1) return e->x1;
  if (y <= e->y0) return e->x0;
  return e->x0 + (e->x1 - e->x0) * ((y - e->y0) / (e->y1 - e->y0));
}

// Ascending, each height once.
void insert_height(sweep *s, float h) {
  int32_t lo = 0, hi = s->height_count;
  while (lo < hi) {
    int32_t mid = (lo + hi) / 2;
    if (s->heights[mid] == h) return;
    if (s->heights[mid] < h) lo = mid + 1;
    else hi = mid;
  }
  s->heights = static_cast<float *>(ixa_tess_grow(s->heights, s->height_count, (int32_t)sizeof(float), kRecordStep));
  memmove(&s->heights[lo + 1], &s->heights[lo], (size_t)(s->height_count - lo) * sizeof(float));
  s->heights[lo] = h;
  s->height_count++;
}

void emit_span(sweep *s, const piece *l, const piece *r, float top, float bottom) {
  const ixa_tess_output *o = s->out;
  float a = l->x0, d = l->x1, b = r->x0, e = r->x1;
  // A span with no width at top or bottom gives nothing. With a point at one end it is one
  // triangle, else two, a-b-d and b-e-d, all wound the same way.
  if (a == b && d == e) return;
  if (a == b) {
    float *v = ixa_tess_output_reserve(s->out, 3);
    v = ixa_tess_output_vertex(o, v, a, top);
    v = ixa_tess_output_vertex(o, v, e, bottom);
    ixa_tess_output_vertex(o, v, d, bottom);
    return;
  }
  float *v = ixa_tess_output_reserve(s->out, d == e ? 3 : 6);
  v = ixa_tess_output_vertex(o, v, a, top);
  v = ixa_tess_output_vertex(o, v, b, top);
  v = ixa_tess_output_vertex(o, v, d, bottom);
  if (d == e) return;
  v = ixa_tess_output_vertex(o, v, b, top);
  v = ixa_tess_output_vertex(o, v, e, bottom);
  ixa_tess_output_vertex(o, v, d, bottom);
}

bool is_boundary(const piece *p) { return p->fill0 != p->fill1; }

int32_t next_boundary(const piece *p, int32_t n, int32_t from) {
  while (from < n && !is_boundary(&p[from])) from++;
  return from;
}

// Index of the piece that closes the nonzero span begun at start, or n.
int32_t nonzero_close(const piece *p, int32_t n, int32_t start) {
  // Example: fills (0,-1), (0,-1), (-1,0), (-1,0) count 1, 2, 1, 0, so the fourth piece closes the
  // span and the inner two are passed over.
  int32_t count = 0;
  for (int32_t i = start; i < n; i++) {
    if (!is_boundary(&p[i])) continue;
    if (p[i].fill0 >= 0) count++;
    if (p[i].fill1 >= 0) count--;
    if (count == 0) return i;
  }
  return n;
}

void fill_sub_band(sweep *s, piece *p, int32_t n, float top, float bottom) {
  sort_insert(p, n, (int32_t)sizeof(piece), by_middle);
  for (int32_t i = next_boundary(p, n, 0); i < n; i = next_boundary(p, n, i + 1)) {
    int32_t close = s->nonzero ? nonzero_close(p, n, i) : next_boundary(p, n, i + 1);
    if (close >= n) return;
    emit_span(s, &p[i], &p[close], top, bottom);
    // The loop goes on after the closing piece, so spans share none: boundaries 0 to 3 give 0-1
    // and 2-3 under the even-odd rule.
    i = close;
  }
}

// True when the left-right order at the top is reversed at the bottom. Meeting at an end gives 0
// and is no crossing; parallel pieces are ruled out too, which keeps the divisor of t from being
// zero.
bool crosses(const piece *p, const piece *q) { return (p->x1 - q->x1) * (p->x0 - q->x0) < 0; }

void fill_band(sweep *s, int32_t n, float top, float bottom) {
  // A flat band has no area, and its height is a divisor below.
  if (top == bottom) return;
  s->height_count = 0;
  // With bottom in the list, the last sub-band ends at the band's end even when nothing crosses.
  insert_height(s, bottom);
  const piece *band = s->band;
  for (int32_t i = 0; i < n; i++)
    for (int32_t j = i + 1; j < n; j++) {
      if (!crosses(&band[i], &band[j])) continue;
      // Example: pieces running 0 to 6 and 4 to 2 give t = 4 / (6 + 2) = 0.5, where both are at x
      // = 3.
      float t = (band[j].x0 - band[i].x0) / ((band[i].x1 - band[i].x0) - (band[j].x1 - band[j].x0));
      float h = top + (bottom - top) * t;
      // Rounding can put a crossing at or past the band's ends.
      if (h > top && h < bottom) insert_height(s, h);
    }
  s->sub = reserve_pieces(s->sub, &s->sub_cap, n);
  float from = top;
  for (int32_t k = 0; k < s->height_count; k++) {
    float to = s->heights[k];
    if (to == from) continue;
    for (int32_t i = 0; i < n; i++) {
      const piece *b = &band[i];
      float at_from = b->x0 + (b->x1 - b->x0) * ((from - top) / (bottom - top));
      // At the band's bottom the stored x1 is used, so the triangles meet those of the next band
      // without a rounding gap.
      float at_to = to == bottom ? b->x1 : b->x0 + (b->x1 - b->x0) * ((to - top) / (bottom - top));
      s->sub[i] = {at_from, at_to, b->fill0, b->fill1};
    }
    fill_sub_band(s, s->sub, n, from, to);
    from = to;
  }
}

// Fills the band [top, bottom] of the group and lets its edges start at
// bottom.
void cut_group(sweep *s, ixa_tess_edge *group, int32_t n, float top, float bottom) {
  s->band = reserve_pieces(s->band, &s->band_cap, n);
  for (int32_t i = 0; i < n; i++) s->band[i] = {group[i].x0, x_at(&group[i], bottom), group[i].fill0, group[i].fill1};
  fill_band(s, n, top, bottom);
  for (int32_t i = 0; i < n; i++) {
    // Only the sub array gets sorted, so band[i] still belongs to group[i].
    group[i].x0 = s->band[i].x1;
    group[i].y0 = bottom;
  }
}

}  // namespace

void ixa_tess_sweep(ixa_tess_edge *edges, int32_t count, bool nonzero, ixa_tess_output *o) {
  const int32_t size = (int32_t)sizeof(ixa_tess_edge);
  sweep s = {nonzero, o, nullptr, nullptr, 0, 0, nullptr, 0};
  sort_insert(edges, count, size, by_top_then_bottom);
  int32_t a = 0;
  while (a < count) {
    float top = edges[a].y0;
    int32_t end = a;
    while (end < count && edges[end].y0 <= top) end++;
    // Edges cut before now share this top with those just starting; sorting again puts the
    // earliest end first, where the band's bottom is read.
    sort_insert(&edges[a], end - a, size, by_top_then_bottom);
    float bottom = edges[a].y1;
    // A band also stops where a further edge starts. Example: edges over 0 to 10 and 4 to 8 give
    // the bands 0-4, 4-8 and 8-10.
    bool at_next_start = end < count && edges[end].y0 < bottom;
    if (at_next_start) bottom = edges[end].y0;
    cut_group(&s, &edges[a], end - a, top, bottom);
    // At a mere start no edge of the group has ended. Otherwise the ended ones stand at the front
    // of the group, so moving a past them is enough.
    if (!at_next_start)
      while (a < count && edges[a].y1 <= bottom) a++;
  }
  ixa_free(s.band);
  ixa_free(s.sub);
  ixa_free(s.heights);
}
