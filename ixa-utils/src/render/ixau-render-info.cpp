// Render statistics: calls the player made and calls the host received, by
// callback position, with the projection and depth counters beside them.
#include <string.h>

#include "boot/ixau-settings.h"
#include "log/ixau-log.h"
#include "render/ixau-render-state.h"

namespace {


// Counters kept in the shared ixau_render state are raised as calls pass through the renderer.
// ixau_render_get_info hands them out raw, and ixau_render_print_info turns some into ratios of
// host calls to player calls. While the NO_STATS debug flag is set nothing is counted, yet the old
// values stay readable until ixau_render_reset_info clears them.
bool counting(void) { return !(ixau_render_debug() & IXAU_RENDER_DEBUG_NO_STATS); }

double percent(uint32_t part, uint32_t whole) {
  // An empty whole gives 0.0 instead of a division by zero; 30 of 120 gives 25.0.
  return (int32_t)whole > 0 ? (double)part * 100.0 / (double)whole : 0.0;
}

}  // namespace

// The position indexes the array directly, so it must lie below IXAU_RENDER_POSITIONS.
void ixau_render_count_player(int32_t position) {
  if (counting()) ixau_render.player_calls[position]++;
}

void ixau_render_count_host(int32_t position) {
  if (counting()) ixau_render.host_calls[position]++;
}

void ixau_render_count_projection(void) {
  if (counting()) ixau_render.projections++;
}

void ixau_render_count_depth(float depth) {
  if (!counting()) return;
  if (depth < ixau_render.near_plane) ixau_render.depth_outside++;
  if (depth > ixau_render.far_plane) ixau_render.depth_outside++;
}

int32_t ixau_render_reset_info(void) {
  memset(ixau_render.player_calls, 0, sizeof ixau_render.player_calls);
  memset(ixau_render.host_calls, 0, sizeof ixau_render.host_calls);
  ixau_render.projections = 0;
  ixau_render.depth_outside = 0;
  return IXAU_OK;
}

int32_t ixau_render_print_info(void) {
  const uint32_t *player = ixau_render.player_calls;
  const uint32_t *host = ixau_render.host_calls;
  uint32_t mask_in = player[IXA_RENDER_SET_MASK], mask_out = host[IXA_RENDER_SET_MASK];
  uint32_t primitives = player[IXA_RENDER_DRAW_PRIMITIVE], shapes = player[IXA_RENDER_DRAW_SHAPE];
  uint32_t sent = host[IXA_RENDER_DRAW_PRIMITIVE];
  ixau_log_info(ixau_module_render, "IXAU RENDER INFO");
  ixau_log_info(ixau_module_render, "MASK %d -> %d %5.1f%%", (int)mask_in, (int)mask_out,
                percent(mask_out, mask_in));
  // Sent primitives are set against both kinds of player draw: 6 primitives and 4 shapes with 5
  // sent print 50.0%.
  ixau_log_info(ixau_module_render, "PRIMITIVE (%d+%d) -> %d %5.1f%%", (int)primitives, (int)shapes,
                (int)sent, percent(sent, primitives + shapes));
  return IXAU_OK;
}

int32_t ixau_render_get_info(int32_t type, int32_t id) {
  switch (type) {
    case IXAU_INFO_PLAYER:
    case IXAU_INFO_HOST:
      // The id is twice the callback position, so id 14 reads position 7; halving comes before the
      // range check.
      if (id < 0 || id / 2 >= IXAU_RENDER_POSITIONS) ixau_assert_fail(__FILE__, __LINE__, __func__);
      if (type == IXAU_INFO_PLAYER) return (int32_t)ixau_render.player_calls[id / 2];
      return (int32_t)ixau_render.host_calls[id / 2];
    case IXAU_INFO_PROJECTIONS:
      IXAU_ASSERT(id == 2 * IXA_RENDER_LOAD_PROJECTION_MATRIX44);
      return (int32_t)ixau_render.projections;
    case IXAU_INFO_DEPTH:
      IXAU_ASSERT(id == 2 * IXAU_RENDER_POSITIONS);
      return (int32_t)ixau_render.depth_outside;
    default:
      ixau_assert_fail(__FILE__, __LINE__, __func__);
  }
}
