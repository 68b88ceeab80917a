// Stage and mouse services of the current layer: completion, stage size,
// frame rate, quality and scale mode, the mouse state and its delta.
#include <math.h>
#include <string.h>

#include "ixa-log.h"
#include "ixa-matrix-internal.h"
#include "ixa-movie-work.h"
#include "ixa-str32.h"

// Acts on whichever layer is current and takes no layer id. Text settings are matched against
// fixed words and kept as built-in name ids obtained through name_id. The mouse queries zero their
// output first, so without a current layer they yield zeros; otherwise they combine the mouse
// record with the one before it.
static const char kModule[] = "ixa-sys";
enum { kPlay = 1089, kStop = 1088, kErase = 538 };

// Built-in id of a text (0 when it is none).
static int32_t name_id(const char *text) {
  // The terminator has to fit as well, so the longest text looked up has 63 characters; longer
  // text counts as no name.
  char padded[64];
  if (!text || strlen(text) >= sizeof padded) return 0;
  ixa_str32_from_text(padded, text, (int32_t)sizeof padded);
  return ixa_builtin_name_find(padded);
}

int32_t ixa_set_complete(const char *instruction) {
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return IXA_E_ARG;
  int32_t level = name_id(instruction);
  // Level 1 matches none of the cases below, so null or unknown text ends in the logged error.
  if (!level) level = 1;
  ixa_layer_raise_flags(IXA_RENDER_COMPLETE);
  switch (level) {
    case kPlay:
      return IXA_OK;
    case kStop:
      m->state |= IXA_LAYER_STOPPED;
      return IXA_OK;
    case kErase:
      m->state |= IXA_LAYER_STOPPED | IXA_LAYER_ERASED;
      return IXA_OK;
    default:
      ixa_log_error(kModule, "%s unknown level[%#x:%s]", "ixa_set_complete", (unsigned)level,
                    instruction ? instruction : "");
      return IXA_E_ARG;
  }
}

int32_t ixa_layer_set_quality(const char *value) {
  static const char *const kUpper[] = {"LOW", "MEDIUM", "HIGH", "BEST"};
  static const char *const kLower[] = {"low", "medium", "high", "best"};
  ixa_movie_work *m = ixa_layer_current();
  // Only the two listed spellings match, so "Low" is refused. The id is taken from the upper-case
  // word, which gives both spellings the same stored value.
  for (int i = 0; i < 4 && value; i++)
    if (strcmp(value, kUpper[i]) == 0 || strcmp(value, kLower[i]) == 0) {
      if (!m) return 1807;
      m->quality = (uint16_t)name_id(kUpper[i]);
      return IXA_OK;
    }
  if (!m) return 1807;
  ixa_log_error(kModule, "%s unknown value[%s]", "quality", value ? value : "");
  return IXA_E_REFUSED;
}

int32_t ixa_layer_set_scale_mode(const char *value) {
  static const char *const kModes[] = {"exactFit", "noBorder", "noScale", "showAll"};
  ixa_movie_work *m = ixa_layer_current();
  for (const char *mode : kModes)
    if (m && value && strcmp(value, mode) == 0) {
      m->scale_mode = (uint16_t)name_id(mode);
      return IXA_OK;
    }
  return IXA_E_REFUSED;
}

// x, y, buttons, wheel; a release at (0, 0) reports the previous position.
void ixa_layer_mouse_state(int32_t *out) {
  memset(out, 0, 4 * sizeof *out);
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return;
  for (int i = 0; i < 4; i++) out[i] = m->mouse[i];
  // Only the position is replaced; out[2] stays 0, so the caller still sees the buttons as up.
  if (!m->mouse[0] && !m->mouse[1] && !m->mouse[2] && m->previous_mouse[2])
    out[0] = m->previous_mouse[0], out[1] = m->previous_mouse[1];
}

// dx, dy, pressed, released, wheel.
void ixa_layer_mouse_delta(int32_t *out) {
  memset(out, 0, 5 * sizeof *out);
  ixa_movie_work *m = ixa_layer_current();
  if (!m) return;
  out[0] = m->mouse[0] - m->previous_mouse[0];
  out[1] = m->mouse[1] - m->previous_mouse[1];
  // Works per button bit: previous 1 and now 3 gives pressed 2 and released 0.
  out[2] = m->mouse[2] & ~m->previous_mouse[2];
  out[3] = m->previous_mouse[2] & ~m->mouse[2];
  out[4] = m->mouse[3];
}

// The mouse in stage coordinates; true when it lies on the stage.
bool ixa_layer_mouse_on_stage(float *out) {
  ixa_movie_work *m = ixa_layer_current();
  out[0] = out[1] = 0;
  if (!m) return false;
  ixaMatrix two = ixa_matrix44_part_2d(m->matrix);
  ixaPoint p = {(float)m->mouse[0], (float)m->mouse[1]}, q;
  // The layer matrix maps stage to screen, so the mouse goes through its inverse. Both edges count
  // as inside: a width of 100 accepts 0 to 100.
  ixa_matrix_inverse_transform_point_core(&q, &two, &p);
  out[0] = q.x, out[1] = q.y;
  return q.x >= 0 && q.x <= m->width && q.y >= 0 && q.y <= m->height;
}
