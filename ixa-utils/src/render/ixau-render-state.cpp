// Renderer lifecycle and settings. Before installation the host block is
// an empty built-in one, so every forwarding step finds nothing to call.
#include <string.h>

#include "heap/ixau-heap.h"
#include "log/ixau-log.h"
#include "render/ixau-render-state.h"

ixau_render_state ixau_render;

namespace {

const ixa_render_params empty_host_block = {};

// Keeps the buffer within what a record walk and an int32_t can address.
constexpr int32_t max_nodes_limit = INT32_MAX / IXAU_RENDER_NODE_BYTES;

void clean_truncate(float *xy) {
  xy[0] = (float)(int32_t)xy[0];
  xy[1] = (float)(int32_t)xy[1];
}

void clean_pixel_centre(float *xy) {
  xy[0] = (float)(int32_t)(xy[0] + 0.5f) - 0.5f;
  xy[1] = (float)(int32_t)(xy[1] + 0.5f) - 0.5f;
}

void render_clear(void) {
  memset(&ixau_render, 0, sizeof ixau_render);
  ixau_render.host = &empty_host_block;
  ixau_render.max_nr_nodes = IXAU_RENDER_NODES_DEFAULT;
  ixau_render.mask_limit = IXAU_RENDER_MASKS_DEFAULT + 1;
  ixau_render.mask_current = -1;
  ixau_render.clean_mask = true;
  ixau_render.divide_polygon = true;
  ixau_render.near_plane = 1.0f;
  ixau_render.far_plane = 1000.0f;
  ixau_render.world[0] = ixau_render.world[5] = ixau_render.world[10] = ixau_render.world[15] = 1.0f;
}

void buffer_allocate(void) {
  ixau_render.capacity = (uint32_t)ixau_render.max_nr_nodes * IXAU_RENDER_NODE_BYTES;
  ixau_render.buffer = static_cast<uint8_t *>(ixau_malloc((int32_t)ixau_render.capacity));
  ixau_render.used = 0;
  ixau_render.last_draw = nullptr;
  ixau_render.last_rect = nullptr;
}

}  // namespace

void ixau_render_init(void) {
  render_clear();
  ixa_system_command(IXA_CMD_SET_FLUSH, &bytecode_buffer_flush);
}

int32_t ixau_render_term(bool silent) {
  if (!silent) {
    int32_t peak_nodes =
        (int32_t)((ixau_render.peak_used + IXAU_RENDER_NODE_BYTES - 1) / IXAU_RENDER_NODE_BYTES);
    ixau_log_info(ixau_module_render, "ixa utils max_nr_nodes %d/%d", peak_nodes,
                  ixau_render.max_nr_nodes);
    ixau_log_info(ixau_module_render, "          max_nr_masks %d/%d", ixau_render.mask_peak,
                  ixau_render.mask_limit);
  }
  ixau_render_masks_free();
  ixau_free(ixau_render.buffer);
  render_clear();
  return IXAU_OK;
}

int32_t ixau_render_install(const ixa_render_params *host) {
  IXAU_ASSERT(host);
  ixau_render.host = host;
  ixau_render.installed = true;
  if (!ixau_render.buffer) buffer_allocate();
  if (!ixau_render.masks && ixau_render.mask_limit > 0) ixau_render_masks_allocate();
  ixa_render_params *own = const_cast<ixa_render_params *>(ixau_render_own_block());
  own->data_versions = host->data_versions;
  own->heap_user = host->heap_user;
  own->malloc_cb = host->malloc_cb;
  own->realloc_cb = host->realloc_cb;
  own->free_cb = host->free_cb;
  ixa_render_set_params(own);
  return IXAU_OK;
}

int32_t ixau_render_set_max_nr_nodes(int32_t count) {
  if (count < 1 || count > max_nodes_limit) {
    ixau_log_warning(ixau_module_render, "%s(%d) out of range", "ixau_render_set_max_nr_nodes", count);
    return IXAU_E_ARG;
  }
  if (count == ixau_render.max_nr_nodes) return IXAU_OK;
  ixau_render.max_nr_nodes = count;
  if (ixau_render.installed) {
    ixau_free(ixau_render.buffer);
    buffer_allocate();
  }
  return IXAU_OK;
}

int32_t ixau_render_set_max_nr_masks(int32_t count) {
  // Levels are 8-bit: a fixed table holds at most levels 0 to 254.
  if (count > IXAU_MASK_LEVELS_MAX - 1) {
    ixau_log_warning(ixau_module_render, "%s(%d) out of range", "ixau_render_set_max_nr_masks", count);
    return IXAU_E_ARG;
  }
  ixau_render.mask_limit = count > 0 ? count + 1 : count;
  if (ixau_render.installed) {
    ixau_render_masks_free();
    ixau_render_masks_allocate();
  }
  return IXAU_OK;
}

void ixau_render_set_clean_position(int32_t mode) {
  ixau_render.clean_position = (uint8_t)mode;
  ixau_render.clean_vertex = mode == 1 ? clean_truncate : mode == 2 ? clean_pixel_centre : nullptr;
}

void ixau_render_set_clean_mask(bool on) { ixau_render.clean_mask = on; }

void ixau_render_set_divide_polygon(bool on) { ixau_render.divide_polygon = on; }

void ixau_render_set_matrix_mode(bool on) { ixau_render.matrix_every_primitive = on; }
