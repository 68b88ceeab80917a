// Package vector shapes: the host draws each path itself, as a kind 11
// draw_primitive whose vertex argument is the path's descriptor, under the
// world matrix sent as its model-view.
#include <string.h>

#include "log/ixau-log.h"
#include "render/ixau-render-geo.h"
#include "render/ixau-render-state.h"

namespace {

uint32_t vg_u32(const uint8_t *at) {
  uint32_t v;
  memcpy(&v, at, 4);
  return v;
}

uint16_t vg_u16(const uint8_t *at) {
  uint16_t v;
  memcpy(&v, at, 2);
  return v;
}

}  // namespace

void ixau_vg_walk_begin(ixau_vg_walk *walk, const uint8_t *vector) {
  walk->data = vector;
  walk->left = vg_u32(vector + 20);
  walk->at = vg_u32(vector + 24);
}

bool ixau_vg_walk_next(ixau_vg_walk *walk, ixau_vg_path *path) {
  if (walk->left == 0) return false;
  const uint8_t *item = walk->data + walk->at;
  path->flags = vg_u32(item);
  path->nr_codes = vg_u16(item + 4);
  path->nr_words = vg_u16(item + 6);
  path->nr_bytes = vg_u16(item + 8);
  path->nr_values = vg_u16(item + 10);
  uint32_t bytes = ((uint32_t)path->nr_codes + path->nr_bytes + 3) & ~3u;
  path->codes = item + 12;
  path->bytes = item + 12 + path->nr_codes;
  path->words = reinterpret_cast<const uint32_t *>(item + 12 + bytes);
  path->values = path->words + path->nr_words;
  walk->at += 12 + bytes + 4u * path->nr_words + 4u * path->nr_values;
  walk->left--;
  return true;
}

void ixau_render_draw_vg(const ixau_shape *shape, const float *multiply, const float *add, uint64_t user) {
  IXAU_ASSERT(shape->data);
  auto fn = ixau_host_fn<ixa_render_draw_primitive_fn>(IXA_RENDER_DRAW_PRIMITIVE);
  if (!fn) return;
  ixau_prim_params params = {};
  params.kind = IXAU_PRIM_PATH;
  params.format = IXAU_FORMAT_XY;
  memcpy(params.multiply, multiply, sizeof params.multiply);
  memcpy(params.add, add, sizeof params.add);
  ixau_vg_walk walk;
  ixau_vg_path path;
  for (ixau_vg_walk_begin(&walk, shape->data); ixau_vg_walk_next(&walk, &path);) {
    fn(&path, path.nr_bytes, &params, user);
    ixau_render_count_host(IXA_RENDER_DRAW_PRIMITIVE);
  }
}
