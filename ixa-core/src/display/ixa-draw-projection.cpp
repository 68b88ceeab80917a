// Perspective projections of play works: the root's own, a child's own
// seen through the current matrix, and the one the children placed in 3D
// share from their parent. The walk pushes them and scripts read them.
#include "ixa-display.h"
#include "ixa-geom.h"
#include "ixa-m44.h"
#include "ixa-movie-work.h"
#include "ixa-projection.h"
#include "ixa-render-state.h"

// Bit 0 of a record held for drawing: it brings no projection of its own.
enum { kNoOwnProjection = 0x1 };

// Nothing before a frame has given the screen size.
static bool record_projection(float *out, const ixaPerspectiveProjection *record, const float *view) {
  const float *screen = ixa_render.screen_size;
  if (!record || screen[0] == 0 || screen[1] == 0) return false;
  ixa_projection_matrix(out, record, view, screen[0], screen[1], ixa_render.near_plane, ixa_render.far_plane);
  return true;
}

static bool identity_view_projection(float *out, const ixaPerspectiveProjection *record) {
  float identity[16];
  ixa_m44_identity(identity);
  return record_projection(out, record, identity);
}

bool ixa_play_work_root_projection(float *out, ixa_play_work *w) {
  return ixa_layer_uses_3d() && identity_view_projection(out, ixa_geom_held_projection(w));
}

// Without a screen size (no frame yet) the identity: the host draws flat.
void ixa_layer_view_projection(float *out, float width, float height) {
  ixaPerspectiveProjection view;
  ixa_projection_init(&view, width, height);
  if (!identity_view_projection(out, &view)) ixa_m44_identity(out);
}

bool ixa_play_work_own_projection(float *out, ixa_play_work *w) {
  const ixaPerspectiveProjection *record = ixa_geom_held_projection(w);
  if (!record || (record->flags & kNoOwnProjection) || !ixa_layer_uses_3d()) return false;
  return record_projection(out, record, ixa_render_matrix_top());
}

bool ixa_play_work_parent_projection(float *out, ixa_play_work *parent) {
  const ixaPerspectiveProjection *record = ixa_geom_held_projection(parent);
  if (!record) return false;
  float world[16];
  ixa_play_work_full_world(world, parent, false);
  return record_projection(out, record, world);
}
