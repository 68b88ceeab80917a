// Package mesh shapes: sub-meshes expanded by index into transformed
// triangle lists in the primitive buffer. Small geometry is transformed
// once and expanded afterwards. A simple rectangle that crosses a covered
// rectangular mask is clipped to the mask on the CPU, so that the mask can
// be taken back later.
//
// Geometry reaches here only after the loader's check, so its offsets,
// counts and indices lie inside the block.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "log/ixau-log.h"
#include "package/ixau-shape.h"
#include "render/ixau-render-geo.h"
#include "render/ixau-render-state.h"

namespace {

enum {
  SUB_POSITIONS = 0x01,
  SUB_TEXTURED = 0x02,
  SUB_VERTEX_COLOURS = 0x04,
  SUB_CONSTANT_COLOUR = 0x08,
  PRETRANSFORM_FLOATS = 64,
  CLIP_FLOATS = 16,
  CLIP_MAX = 8
};

struct geo {
  const uint8_t *data;
  uint16_t u16(uint32_t at) const {
    uint16_t v;
    memcpy(&v, data + at, 2);
    return v;
  }
  uint32_t u32(uint32_t at) const {
    uint32_t v;
    memcpy(&v, data + at, 4);
    return v;
  }
  uint16_t vertices() const { return u16(20); }
  uint16_t uv_count() const { return u16(22); }
  uint16_t colour_count() const { return u16(24); }
  uint16_t submeshes() const { return u16(28); }
  const uint8_t *positions() const { return data + u32(32); }
  const uint8_t *uvs() const { return u32(36) ? data + u32(36) : nullptr; }
  const uint8_t *colours() const { return u32(40) ? data + u32(40) : nullptr; }
  const uint8_t *submesh(uint16_t i) const { return data + u32(48) + 16u * i; }
};

// The arrays one sub-mesh is drawn from: positions already in screen
// space or not, texture coordinates and colours as 4-byte slots.
struct geo_arrays {
  const float *positions;  // 2 floats a vertex, or 3 when pre-transformed in 3D
  int32_t position_floats;
  bool transformed;
  const uint8_t *uvs;      // u, v pairs; a second set follows `vertices` on
  const uint8_t *colours;
  uint16_t vertices;
  bool second_set;
};

uint32_t texture_of(const ixau_shape *shape, uint8_t bitmap) {
  if (shape->nr_bitmaps == 1) return shape->texture ? shape->texture->handle : 0;
  if (bitmap >= shape->nr_bitmaps) return 0;
  auto *texture = static_cast<const ixau_texture_record *>(shape->bitmaps[shape->nr_bitmaps + bitmap]);
  return texture ? texture->handle : 0;
}

float read_float(const uint8_t *at) {
  float v;
  memcpy(&v, at, 4);
  return v;
}

// The parameter block and vertex layout of one sub-mesh.
ixau_prim_params submesh_params(const ixau_shape *shape, const uint8_t *sub, const geo_arrays &a,
                                const float *multiply, const float *add, int32_t *floats) {
  ixau_prim_params p = {};
  p.kind = IXAU_PRIM_LIST;
  *floats = 0;
  if (ixau_render_mask_defining()) {
    // A mask shape is bare positions.
    for (float &m : p.multiply) m = 1.0f;
  } else {
    uint8_t flags = sub[1];
    memcpy(p.multiply, multiply, sizeof p.multiply);
    memcpy(p.add, add, sizeof p.add);
    if ((flags & SUB_TEXTURED) && a.uvs) {
      p.texture[0] = texture_of(shape, sub[2]);
      p.format |= 0x08;
      *floats += 2;
      if (a.second_set) {
        p.texture[1] = texture_of(shape, sub[3]);
        p.format |= 0x10;
        *floats += 2;
      }
    }
    if ((flags & SUB_VERTEX_COLOURS) && a.colours) {
      p.format |= 0x04;
      *floats += 1;
    } else if (flags & SUB_CONSTANT_COLOUR) {
      for (int i = 0; i < 4; i++) p.multiply[i] = multiply[i] * (float)sub[8 + i] * 0.003921569f;
    }
  }
  bool out_3d = ixau_render.matrix_type == IXAU_MATRIX_3D;
  p.format |= out_3d ? IXAU_FORMAT_XYZ : IXAU_FORMAT_XY;
  *floats += out_3d ? 3 : 2;
  return p;
}

void write_vertex(float *out, const ixau_prim_params &p, const geo_arrays &a, uint16_t index) {
  int32_t at = 0;
  if (p.format & 0x08) {
    memcpy(out, a.uvs + 8u * index, 8);
    at = 2;
    if (p.format & 0x10) {
      memcpy(out + 2, a.uvs + 8u * (a.vertices + index), 8);
      at = 4;
    }
  }
  if (p.format & 0x04) memcpy(out + at++, a.colours + 4u * index, 4);  // the colour bytes unchanged
  const float *position = a.positions + a.position_floats * index;
  out[at] = position[0];
  out[at + 1] = position[1];
  if (p.format & IXAU_FORMAT_XYZ) out[at + 2] = a.position_floats == 3 ? position[2] : 0.0f;
}

// Carries raw positions of written vertices to the screen in place.
void transform_written(float *out, int32_t count, int32_t floats, const ixau_prim_params &p) {
  int32_t position = floats - ((p.format & IXAU_FORMAT_XYZ) ? 3 : 2);
  bool out_3d = p.format & IXAU_FORMAT_XYZ;
  ixau_render_calc_world(out + position, floats, out_3d ? IXAU_FORMAT_XYZ : IXAU_FORMAT_XY, out + position,
                         floats, out_3d ? IXAU_FORMAT_XYZ : IXAU_FORMAT_XY, count);
  if (out_3d || !ixau_render.clean_vertex) return;
  for (int32_t i = 0; i < count; i++) ixau_render.clean_vertex(out + i * floats + position);
}

void draw_geo_primitive(const ixau_shape *shape, const uint8_t *sub, const geo_arrays &a, const uint16_t *indices,
                        int32_t index_count, const float *multiply, const float *add, uint64_t user) {
  // Only triangle lists are drawn; the loader's check refuses other modes.
  if (sub[0] != 4 || index_count <= 0) return;
  int32_t floats = 0;
  ixau_prim_params p = submesh_params(shape, sub, a, multiply, add, &floats);
  int32_t done = 0;
  bool fresh = false;
  while (done < index_count) {
    int32_t granted = 0;
    float *out = ixau_render_reserve(index_count - done, floats, &p, p.format, user, &granted);
    if (granted == 0) {
      if (fresh) break;
      ixau_render_flush_buf_local();
      fresh = true;
      continue;
    }
    for (int32_t i = 0; i < granted; i++) write_vertex(out + i * floats, p, a, indices[done + i]);
    if (!a.transformed) transform_written(out, granted, floats, p);
    done += granted;
    fresh = false;
    if (done < index_count) {
      ixau_render_flush_buf_local();
      fresh = true;
    }
  }
}

const uint16_t *indices_of(const geo &g, const uint8_t *sub) {
  uint32_t at;
  memcpy(&at, sub + 12, 4);
  return at ? reinterpret_cast<const uint16_t *>(g.data + at) : nullptr;
}

void draw_all(const ixau_shape *shape, const geo &g, const geo_arrays &a, const float *multiply, const float *add,
              uint64_t user) {
  for (uint16_t i = 0; i < g.submeshes(); i++) {
    const uint8_t *sub = g.submesh(i);
    const uint16_t *indices = indices_of(g, sub);
    uint16_t count;
    memcpy(&count, sub + 4, 2);
    if (!indices) continue;
    // Index arrays sit at 2-byte boundaries; read them through a copy.
    uint16_t small[256];
    std::vector<uint16_t> large;
    const uint16_t *aligned = small;
    if (count > 256) large.resize(count), aligned = large.data();
    memcpy(const_cast<uint16_t *>(aligned), indices, 2u * count);
    draw_geo_primitive(shape, sub, a, aligned, count, multiply, add, user);
  }
}

bool colours_equal(const uint8_t *colours) {
  return memcmp(colours, colours + 4, 4) == 0 && memcmp(colours, colours + 8, 4) == 0 &&
         memcmp(colours, colours + 12, 4) == 0;
}

// Clips the transformed rectangle A, B, C, D (and its texture coordinates)
// to the mask's rectangle. `quarter`: the screen x range runs from vertex
// 0 to 2 and carries v, the y range from 0 to 1 and carries u.
void clip_simple_rectangle(float *pos, float *uv, bool quarter) {
  const int32_t *r = ixau_render.masks[ixau_render.mask_current].rect;
  float left = (float)r[0], right = (float)(r[0] + r[2]), top = (float)r[1], bottom = (float)(r[1] + r[3]);
  int xv = quarter ? 2 : 1, yv = quarter ? 1 : 2;  // the vertex across each range from vertex 0
  int xt = quarter ? 1 : 0, yt = quarter ? 0 : 1;  // the texture axis each range carries
  float x0 = pos[0], x1 = pos[2 * xv], y0 = pos[1], y1 = pos[2 * yv + 1];
  float t[4] = {0, 0, 0, 0};
  if (uv) t[0] = uv[xt], t[1] = uv[2 * xv + xt], t[2] = uv[yt], t[3] = uv[2 * yv + yt];
  auto clip = [](float &a0, float &a1, float &t0, float &t1, float low, float high) {
    if (a0 > a1) std::swap(a0, a1), std::swap(t0, t1);
    if (!(a1 > a0)) return;  // an empty range cuts nothing
    if (a0 < low) {
      t0 += (t1 - t0) * (low - a0) / (a1 - a0);
      a0 = low;
    }
    if (a1 > high) {
      t1 = t0 + (t1 - t0) * (high - a0) / (a1 - a0);
      a1 = high;
    }
  };
  clip(x0, x1, t[0], t[1], left, right);
  clip(y0, y1, t[2], t[3], top, bottom);
  // Vertex k lies at the far end of the x range when bit xv is set in k.
  for (int k = 0; k < 4; k++) {
    bool far_x = k & xv, far_y = k & yv;
    pos[2 * k] = far_x ? x1 : x0;
    pos[2 * k + 1] = far_y ? y1 : y0;
    if (uv) uv[2 * k + xt] = far_x ? t[1] : t[0], uv[2 * k + yt] = far_y ? t[3] : t[2];
  }
}

// Sutherland-Hodgman clip of a convex polygon of 16-float vertices
// against one side of an axis-aligned edge.
// A convex polygon gains at most one vertex an edge; more means a broken
// one, which is dropped (-1).
int32_t clip_edge(const float (*in)[CLIP_FLOATS], int32_t n, float (*out)[CLIP_FLOATS], int axis, float edge,
                  bool keep_above) {
  if (n < 0 || n > CLIP_MAX) return -1;
  int32_t m = 0;
  for (int32_t i = 0; i < n; i++) {
    if (m + 2 > CLIP_MAX + 1) return -1;
    const float *cur = in[i], *next = in[(i + 1) % n];
    bool cur_in = keep_above ? cur[axis] >= edge : cur[axis] <= edge;
    bool next_in = keep_above ? next[axis] >= edge : next[axis] <= edge;
    if (cur_in) memcpy(out[m++], cur, sizeof(float) * CLIP_FLOATS);
    if (cur_in != next_in) {
      float t = (next[axis] - edge) / (next[axis] - cur[axis]);
      for (int k = 0; k < CLIP_FLOATS; k++) out[m][k] = next[k] + (cur[k] - next[k]) * t;
      out[m][axis] = edge;
      m++;
    }
  }
  return m;
}

int32_t clip_polygon(float (*poly)[CLIP_FLOATS], int32_t n) {
  const int32_t *r = ixau_render.masks[ixau_render.mask_current].rect;
  float left = (float)r[0], right = (float)(r[0] + r[2]), top = (float)r[1], bottom = (float)(r[1] + r[3]);
  float min_x = poly[0][0], max_x = poly[0][0], min_y = poly[0][1], max_y = poly[0][1];
  for (int32_t i = 1; i < n; i++) {
    min_x = std::min(min_x, poly[i][0]), max_x = std::max(max_x, poly[i][0]);
    min_y = std::min(min_y, poly[i][1]), max_y = std::max(max_y, poly[i][1]);
  }
  if (max_x <= left || min_x >= right || max_y <= top || min_y >= bottom) return 0;
  float other[CLIP_MAX + 4][CLIP_FLOATS];
  n = clip_edge(poly, n, other, 0, left, true);
  n = clip_edge(other, n, poly, 0, right, false);
  n = clip_edge(poly, n, other, 1, top, true);
  n = clip_edge(other, n, poly, 1, bottom, false);
  if (n < 0 || n > CLIP_MAX) return 0;
  int32_t kept = 0;
  for (int32_t i = 0; i < n; i++) {
    const float *previous = kept ? poly[kept - 1] : nullptr;
    if (previous && previous[0] == poly[i][0] && previous[1] == poly[i][1]) continue;
    if (kept != i) memcpy(poly[kept], poly[i], sizeof poly[i]);
    kept++;
  }
  if (kept > 1 && poly[kept - 1][0] == poly[0][0] && poly[kept - 1][1] == poly[0][1]) kept--;
  return kept;
}

// n - 2 triangles fanned as a zigzag from both ends.
int32_t zigzag(int32_t n, uint16_t *out) {
  int32_t m = 0, i = 0, j = n - 1;
  for (; j - i + 1 >= 4; i++, j--) {
    uint16_t t[6] = {(uint16_t)i, (uint16_t)(i + 1), (uint16_t)j, (uint16_t)j, (uint16_t)(i + 1), (uint16_t)(j - 1)};
    memcpy(out + m, t, sizeof t);
    m += 6;
  }
  if (n % 2 == 1) out[m++] = (uint16_t)i, out[m++] = (uint16_t)(i + 1), out[m++] = (uint16_t)j;
  return m;
}

// A simple rectangle under a general 2D matrix: clipped to a polygon of 3
// to 8 vertices and drawn as one triangle list.
void draw_divided_polygon(const ixau_shape *shape, const geo &g, const float *pos, const float *multiply,
                          const float *add, uint64_t user) {
  const uint8_t *sub = g.submesh(0);
  bool textured = (sub[1] & SUB_TEXTURED) && g.uvs();
  float poly[CLIP_MAX + 4][CLIP_FLOATS] = {};
  static const int cycle[4] = {0, 1, 3, 2};
  for (int k = 0; k < 4; k++) {
    int v = cycle[k];
    poly[k][0] = pos[2 * v], poly[k][1] = pos[2 * v + 1], poly[k][3] = 1;
    if (textured) poly[k][4] = read_float(g.uvs() + 8 * v), poly[k][5] = read_float(g.uvs() + 8 * v + 4);
  }
  int32_t n = clip_polygon(poly, 4);
  // The cut never yields more than CLIP_MAX corners; saying so here lets the
  // optimiser see the arrays below are large enough.
  if (n < 3 || n > CLIP_MAX) return;
  float positions[2 * CLIP_MAX], uvs[2 * CLIP_MAX];
  uint8_t colours[4 * CLIP_MAX];
  for (int32_t i = 0; i < n; i++) {
    positions[2 * i] = poly[i][0], positions[2 * i + 1] = poly[i][1];
    if (ixau_render.clean_vertex) ixau_render.clean_vertex(positions + 2 * i);
    uvs[2 * i] = poly[i][4], uvs[2 * i + 1] = poly[i][5];
    if (g.colours()) memcpy(colours + 4 * i, g.colours(), 4);
  }
  ixau_render_mask_event(IXAU_MASK_INSIDE, true);
  uint16_t indices[3 * (CLIP_MAX - 2)];
  int32_t count = zigzag(n, indices);
  geo_arrays a = {positions, 2, true, textured ? reinterpret_cast<const uint8_t *>(uvs) : nullptr,
                  g.colours() ? colours : nullptr, (uint16_t)n, false};
  draw_geo_primitive(shape, sub, a, indices, count, multiply, add, user);
}

bool may_divide(const ixau_shape *shape, const geo &g, int32_t result, bool transformed, const float *local) {
  if (!ixau_render.divide_polygon || result != IXAU_MASK_PARTLY || !(shape->flags & IXAU_SHAPE_SIMPLE_RECT))
    return false;
  if (g.vertices() < g.uv_count() || g.vertices() != 4 || !transformed) return false;
  if (ixau_render.mask_current < 0) return false;
  // Only a real rectangle can be cut.
  for (int32_t i = 0; i < 8; i++)
    if (!isfinite(local[i])) return false;
  return (ixau_render.masks[ixau_render.mask_current].flags & IXAU_MASK_COVERED) != 0;
}

}  // namespace

void ixau_render_draw_geo(const ixau_shape *shape, const float *multiply, const float *add, uint64_t user) {
  IXAU_ASSERT(shape->data);
  int32_t result = ixau_render.mask_result;
  IXAU_ASSERT(result != 0);
  if (ixau_render_mask_culls(result)) return;
  geo g = {shape->data};
  bool out_3d = ixau_render.matrix_type == IXAU_MATRIX_3D;
  int32_t d = out_3d ? 3 : 2;
  float local[PRETRANSFORM_FLOATS];
  bool transformed = d * g.vertices() <= PRETRANSFORM_FLOATS;
  // Positions may sit at any 4-byte boundary: read through an aligned copy.
  float raw_small[PRETRANSFORM_FLOATS];
  std::vector<float> raw_large;
  float *raw = raw_small;
  if (2 * g.vertices() > PRETRANSFORM_FLOATS) raw_large.resize(2u * g.vertices()), raw = raw_large.data();
  memcpy(raw, g.positions(), 8u * g.vertices());
  if (transformed)
    ixau_render_calc_world(local, d, out_3d ? IXAU_FORMAT_XYZ : IXAU_FORMAT_XY, raw, 2, IXAU_FORMAT_XY,
                           g.vertices());
  float uv_local[8];
  const uint8_t *uvs = g.uvs();
  if (may_divide(shape, g, result, transformed, local)) {
    result = ixau_render_check_mask_position(local, 1, 4);
    bool same_colour = !g.colours() || g.colour_count() == 0 || (g.colour_count() == 4 && colours_equal(g.colours()));
    if (result == IXAU_MASK_PARTLY && same_colour) {
      if (ixau_render.matrix_type <= IXAU_MATRIX_QUARTER) {
        bool textured = uvs && g.uv_count() == 4;
        if (textured) memcpy(uv_local, uvs, sizeof uv_local);
        clip_simple_rectangle(local, textured ? uv_local : nullptr, ixau_render.matrix_type == IXAU_MATRIX_QUARTER);
        if (textured) uvs = reinterpret_cast<const uint8_t *>(uv_local);
        result = IXAU_MASK_INSIDE;
      } else if (ixau_render.matrix_type == IXAU_MATRIX_2D && g.submeshes() == 1) {
        return draw_divided_polygon(shape, g, local, multiply, add, user);
      }
    }
  }
  if (transformed && !out_3d && ixau_render.clean_vertex)
    for (uint16_t i = 0; i < g.vertices(); i++) ixau_render.clean_vertex(local + 2 * i);
  ixau_render_mask_event(result, true);
  geo_arrays a = {transformed ? local : raw, transformed ? d : 2, transformed, uvs, g.colours(),
                  g.vertices(), uvs && g.uv_count() == 2 * g.vertices()};
  draw_all(shape, g, a, multiply, add, user);
}
