/*
 * Forwards the creation, pixel upload and destruction of textures to the host's callback table.
 * The table is fetched on each call, so one installed later by ixau_set_callbacks takes effect at
 * once. Each function asserts only the slot it uses, so an empty slot goes unnoticed until its
 * call is made.
 */
#include "boot/ixau-texture-calls.h"

#include "boot/ixau-settings.h"
#include "log/ixau-log.h"

uint32_t ixau_render_create_texture(int32_t format, int32_t width, int32_t height, int32_t wrap_s,
                                    int32_t wrap_t, int32_t mag_filter, int32_t min_filter) {
  const ixau_texture_callbacks *table = ixau_callbacks();
  IXAU_ASSERT(table && table->create_texture);
  return table->create_texture(format, width, height, wrap_s, wrap_t, mag_filter, min_filter);
}

void ixau_render_set_texture_image(uint32_t handle, int32_t format, int32_t width, int32_t height,
                                   int32_t x, int32_t y, int32_t strip_width, int32_t lines,
                                   const void *pixels) {
  const ixau_texture_callbacks *table = ixau_callbacks();
  IXAU_ASSERT(table && table->set_texture_image);
  table->set_texture_image(handle, format, width, height, x, y, strip_width, lines, pixels);
}

void ixau_render_destroy_texture(uint32_t handle) {
  const ixau_texture_callbacks *table = ixau_callbacks();
  IXAU_ASSERT(table && table->destroy_texture);
  table->destroy_texture(handle);
}
