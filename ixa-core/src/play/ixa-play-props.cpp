// Display properties of play works in the units scripts see: position,
// scale, rotation in degrees, alpha, visibility and blend modes by name.
// Every transform setter hands the transform to the script (place tags
// leave it alone from then on).
#include <math.h>
#include <string.h>

#include "ixa-log.h"
#include "ixa-movie-work.h"
#include "ixa-play-work.h"

static const char kModule[] = "ixa-play";
static const float kToRadians = 6.2831855f * 0.0027777778f;
static const float kToDegrees = 360.0f * 0.15915494f;

static void script_owns(ixa_play_work *w) {
  w->matrix_dirty = 1;
  w->matrix_identity = 0;
  w->play_flags |= IXA_PLAY_SCRIPT_TRANSFORM;
}

// A z position makes the play work 3D.
void ixa_play_work_set_position(ixa_play_work *w, int32_t axis, float value) {
  if (!isfinite(value) || axis < 0 || axis > 2) return;
  if (axis == 2) ixa_play_work_make_3d(w);
  w->matrix[12 + axis] = value;
  script_owns(w);
}

void ixa_play_work_set_scale(ixa_play_work *w, int32_t axis, float value) {
  if (!isfinite(value) || axis < 0 || axis > 1) return;
  if (axis == 0) w->xscale = value;
  else w->yscale = value;
  ixa_play_work_rebuild_matrix(w);
  script_owns(w);
}

float ixa_play_work_rotation_degrees(const ixa_play_work *w) { return w->rotation[2] * kToDegrees; }

void ixa_play_work_set_rotation_degrees(ixa_play_work *w, float degrees) {
  if (!isfinite(degrees)) return;
  float d = fmodf(degrees, 360.0f);
  if (d > 180) d -= 360;
  else if (d < -180) d += 360;
  w->rotation[2] = d * kToRadians;
  ixa_play_work_rebuild_matrix(w);
  script_owns(w);
}

float ixa_play_work_alpha(const ixa_play_work *w) {
  float a = w->cxform[3];
  return a < 0 ? 0 : a > 1 ? 1 : a;
}

void ixa_play_work_set_alpha(ixa_play_work *w, float value) {
  if (!isfinite(value)) return;
  w->cxform[3] = value < 0 ? 0 : value > 1 ? 1 : value;
  w->display_flags |= IXA_DISPLAY_CXFORM;
  w->play_flags |= IXA_PLAY_SCRIPT_TRANSFORM;
}

void ixa_play_work_set_visible(ixa_play_work *w, bool visible) {
  if (visible) w->play_flags &= ~(uint32_t)IXA_PLAY_HIDDEN;
  else w->play_flags |= IXA_PLAY_HIDDEN;
}

static const struct {
  const char *name;
  uint8_t mode;
} kBlendNames[] = {{"normal", 0},    {"layer", 2},      {"darken", 6},    {"multiply", 3},  {"lighten", 5},
                   {"screen", 4},    {"overlay", 13},   {"hardlight", 14}, {"add", 8},      {"subtract", 9},
                   {"difference", 7}, {"invert", 10},   {"alpha", 11},    {"erase", 12}};

const char *ixa_play_work_blend_name(const ixa_play_work *w) {
  for (const auto &b : kBlendNames)
    if (b.mode == w->blend_mode) return b.name;
  ixa_log_error(kModule, "unknown blend mode no(%d)", (int)w->blend_mode);
  return "normal";
}

void ixa_play_work_set_blend_name(ixa_play_work *w, const char *name) {
  uint8_t mode = 0;
  bool known = false;
  for (const auto &b : kBlendNames)
    if (name && strcmp(b.name, name) == 0) mode = b.mode, known = true;
  if (!known) ixa_log_error(kModule, "unknown blend mode str(%s:%#x)", name ? name : "", 0u);
  w->blend_mode = mode;
  w->play_flags |= IXA_PLAY_SCRIPT_TRANSFORM;
}

bool ixa_play_work_make_3d(ixa_play_work *w) {
  bool was = (w->display_flags & IXA_DISPLAY_3D) != 0;
  if (!was) {
    w->display_flags |= IXA_DISPLAY_3D;
    ixa_layer_set_3d(true);
  }
  return was;
}

void ixa_play_work_set_matrix44(ixa_play_work *w, const float *m44) {
  ixa_play_work_make_3d(w);
  memcpy(w->matrix, m44, sizeof w->matrix);
  w->rotation_stale = 1;
  script_owns(w);
}
