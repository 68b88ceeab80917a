// Load-time preparation of mesh geometry: a quad of two triangles whose
// corners lie on one axis-aligned rectangle is a simple rectangle, its
// vertices put in the order A (x0, y0), B (x1, y0), C (x0, y1), D (x1, y1)
// so that drawing and mask clipping can take it as a rectangle.
#include <utility>

#include "log/ixau-log.h"
#include "package/ixau-shape.h"
#include "swap/ixau-bin.h"

namespace {

// Recognises rectangles in a raw geometry block and rewrites the block in place.
// ixau_bin_geo_check_data runs the test and records a yes as a flag on the shape; the test matches
// the index list, works out which corner each vertex is, and then moves the vertices. It must run
// once per block, since the cycle-order swap leaves its flag set and a second run would undo it.
// The two rectangle getters just read: they answer from a stored rectangle where the flags
// announce one, and the mesh getter otherwise measures the vertices.
enum {
  GEO_ALREADY_SIMPLE = 0x20,
  GEO_CYCLE_ORDER = 0x08,
  GEO_NEVER_SIMPLE = 0x10,
};

struct geo_access {
  uint8_t *data;
  uint32_t get32(uint32_t at) const {
    uint32_t v;
    memcpy(&v, data + at, 4);
    return v;
  }
  uint16_t get16(uint32_t at) const {
    uint16_t v;
    memcpy(&v, data + at, 2);
    return v;
  }
  float position(uint32_t vertex, int axis) const {
    float v;
    memcpy(&v, data + get32(32) + 8 * vertex + 4 * axis, 4);
    return v;
  }
};

// Exchanges two vertices' positions, and their texture coordinates and
// colours where the first primitive uses them.
void swap_vertices(const geo_access &g, uint32_t a, uint32_t b) {
  auto swap_bytes = [&](uint32_t base, uint32_t size) {
    uint8_t held[8];
    memcpy(held, g.data + base + a * size, size);
    memmove(g.data + base + a * size, g.data + base + b * size, size);
    memcpy(g.data + base + b * size, held, size);
  };
  uint8_t flags = g.data[g.get32(48) + 1];
  swap_bytes(g.get32(32), 8);
  // The arrays may hold fewer entries than there are vertices; the count test keeps a swap of
  // places up to 3 inside them.
  if ((flags & IXAU_PRIM_TEXTURED) && g.get16(22) >= 4) swap_bytes(g.get32(36), 8);
  if ((flags & IXAU_PRIM_VERTEX_COLOURS) && g.get16(24) >= 4) swap_bytes(g.get32(40), 4);
}

// The vertices in the given order become 0..3.
void reorder(const geo_access &g, const int order[4]) {
  int at[4] = {0, 1, 2, 3};  // which original vertex sits in each place
  for (int place = 0; place < 4; place++) {
    // Ends because `order` holds each of 0 to 3 once. For {0, 2, 1, 3}, place 1 finds original 2
    // in place 2 and swaps; place 2 then already holds original 1.
    int from = 0;
    while (at[from] != order[place]) from++;
    if (from != place) {
      swap_vertices(g, (uint32_t)place, (uint32_t)from);
      std::swap(at[place], at[from]);
    }
  }
}

}  // namespace

int32_t ixa_node_is_simple(const uint16_t indices[6]) {
  // Both lists share the edge 1-2, and the match is exact: the same triangles begun at another
  // corner give -3.
  static const uint16_t first[6] = {0, 1, 2, 2, 1, 3}, second[6] = {0, 1, 2, 1, 2, 3};
  if (memcmp(indices, first, sizeof first) == 0) return 0;
  if (memcmp(indices, second, sizeof second) == 0) return 0x10000;
  return -3;
}

bool geo_is_simple_rectangle(uint8_t *data) {
  geo_access g = {data};
  uint32_t flags = g.get32(16);
  uint16_t vertices = g.get16(20), uvs = g.get16(22), primitives = g.get16(28);
  // The flag is believed only of geometry with a rectangle's corners: hit
  // tests and rectangles read them.
  if (flags & GEO_ALREADY_SIMPLE) return vertices >= 4;
  if (flags & GEO_CYCLE_ORDER) {
    if (vertices < 4 || primitives < 1) return false;
    swap_vertices(g, 1, 2);
    return true;
  }
  if ((flags & GEO_NEVER_SIMPLE) || vertices != 4 || (uvs != 0 && uvs != 4) || primitives != 1) return false;
  uint32_t record = g.get32(48);
  if (g.get16(record + 4) != 6) return false;
  uint16_t indices[6];
  memcpy(indices, data + g.get32(record + 12), sizeof indices);
  int32_t node = ixa_node_is_simple(indices);
  if (node < 0) {
    ixau_log_warning(ixau_module_render, "WARNING!!!!! %s unknown node order[%d, %d, %d, %d, %d, %d].",
                     "geo_is_simple_rectangle", indices[0], indices[1], indices[2], indices[3], indices[4],
                     indices[5]);
    return false;
  }
  // x1 and y1 start equal to x0 and y0, which stands for no second value seen yet; the first
  // differing coordinate replaces them.
  float x0 = g.position(0, 0), y0 = g.position(0, 1), x1 = x0, y1 = y0;
  for (uint32_t v = 1; v < 4; v++) {
    if (x1 == x0 && g.position(v, 0) != x0) x1 = g.position(v, 0);
    if (y1 == y0 && g.position(v, 1) != y0) y1 = g.position(v, 1);
  }
  if (x1 == x0 || y1 == y0) return false;
  float xmax = x0 > x1 ? x0 : x1, ymax = y0 > y1 ? y0 : y1;
  uint32_t pattern = 0;
  for (uint32_t v = 0; v < 4; v++) {
    float x = g.position(v, 0), y = g.position(v, 1);
    if ((x != x0 && x != x1) || (y != y0 && y != y1)) return false;
    // Two bits a vertex: the low one for the greater x, the high one for the greater y. Corners
    // (0,0), (10,0), (0,10), (10,10) give 0 + 4 + 32 + 192 = 228, the order already wanted.
    if (x == xmax) pattern |= 1u << (2 * v);
    if (y == ymax) pattern |= 1u << (2 * v + 1);
  }
  static const int orders[4][4] = {{0, 2, 1, 3}, {1, 3, 0, 2}, {2, 0, 3, 1}, {0, 1, 2, 3}};
  int order;
  switch (pattern) {
    case 216: order = 0; break;
    case 114: order = 1; break;
    case 141: order = 2; break;
    case 228: order = 3; break;
    default:
      ixau_log_warning(ixau_module_render, "WARNING!!!!! %s unknown vertices order %d (%g, %g), (%g, %g), (%g, %g), (%g, %g).",
                       "geo_is_simple_rectangle", (int)pattern, g.position(0, 0), g.position(0, 1),
                       g.position(1, 0), g.position(1, 1), g.position(2, 0), g.position(2, 1), g.position(3, 0),
                       g.position(3, 1));
      return false;
  }
  // The first write to the block on this path: a refusal above leaves it as it was. The shared
  // edge may change diagonal (for 114 it ran A to D, afterwards B to C), but the two triangles
  // still cover the same rectangle.
  reorder(g, orders[order]);
  if (node == 0x10000) {
    static const uint16_t rewritten[6] = {0, 1, 2, 2, 1, 3};
    memcpy(data + g.get32(record + 12), rewritten, sizeof rewritten);
  }
  return true;
}

void ixau_bin_geo_check_data(ixau_shape *shape) {
  IXAU_ASSERT(shape->data && !(shape->flags & IXAU_SHAPE_VECTOR));
  if (geo_is_simple_rectangle(shape->data)) shape->flags |= IXAU_SHAPE_SIMPLE_RECT;
}

void ixau_bin_geo_get_rect(const uint8_t *data, float rect[4]) {
  geo_access g = {const_cast<uint8_t *>(data)};
  uint32_t flags = g.get32(16);
  uint16_t vertices = g.get16(20);
  if (flags & IXAU_GEO_FLAG_RECT) {
    memcpy(rect, data + IXAU_GEO_HEADER, 16);
    return;
  }
  if (vertices == 0) {
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    return;
  }
  if ((flags & GEO_CYCLE_ORDER) && vertices >= 3) {
    rect[0] = g.position(0, 0);
    rect[1] = g.position(1, 0);
    rect[2] = g.position(0, 1);
    rect[3] = g.position(2, 1);
    return;
  }
  // Starting from vertex 0 instead of zero keeps the bounds right when the coordinates are all
  // positive or all negative.
  rect[0] = rect[1] = g.position(0, 0);
  rect[2] = rect[3] = g.position(0, 1);
  for (uint32_t v = 1; v < vertices; v++) {
    float x = g.position(v, 0), y = g.position(v, 1);
    if (x < rect[0]) rect[0] = x;
    if (x > rect[1]) rect[1] = x;
    if (y < rect[2]) rect[2] = y;
    if (y > rect[3]) rect[3] = y;
  }
}

bool ixau_bin_vg_get_rect(const uint8_t *data, float rect[4]) {
  uint32_t flags;
  memcpy(&flags, data + 16, 4);
  if (!(flags & 0x2)) return false;
  // The stored rectangle sits 8 bytes further on when flag 0x1 is set; without flag 0x2 `rect` is
  // left untouched.
  memcpy(rect, data + ((flags & 0x1) ? 36 : 28), 16);
  return true;
}
