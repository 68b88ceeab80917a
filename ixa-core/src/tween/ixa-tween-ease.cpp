// Easing curves of the tween engine and the parsing of transition names.
// All easing arithmetic is single precision, as the curves were tuned.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "ixa-script.h"
#include "ixa-tween.h"

// Maps a time fraction t in 0..1 to an eased fraction, and turns transition names into the ids
// that choose the curve. ixa_tween_parse_transition runs when a tween is added and stores an id
// and, for flash curves, a strength; ixa_tween_ease takes the same pair on later passes and hands
// t to the sine, quad or back family by id range.
static const float kBack = 1.70158f;
// kBack times 1.525, used by the curve that pulls back at both ends.
static const float kBackInOut = 2.5949094f;
static const float kPi = (float)M_PI;

// The caller passes 577 to 580 only, so default means 580. 577 starts slowly, 578 ends slowly, 579
// does both, and 580 is slow in the middle; the halves of the last two meet at 0.5.
static float ease_sine(int32_t kind, float t) {
  switch (kind) {
    case 577: return 1.0f - cosf(t * kPi / 2.0f);
    case 578: return sinf(t * kPi / 2.0f);
    case 579: return t < 0.5f ? (1.0f - cosf(t * kPi)) * 0.5f : (sinf((t - 0.5f) * kPi) + 1.0f) * 0.5f;
    default: return t < 0.5f ? sinf(t * kPi) * 0.5f : 1.0f - cosf((t - 0.5f) * kPi) * 0.5f;
  }
}

static float ease_quad(int32_t kind, float t) {
  switch (kind) {
    case 581: return t * t;
    case 582: return (2.0f - t) * t;
    case 583: return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
    default: {
      // c is negative between 0 and 1: t = 0.25 gives -0.375 and so 0.375, t = 0.75 gives the same
      // c and so 0.625.
      float c = 2.0f * (t - 1.0f) * t;
      return t < 0.5f ? -c : 1.0f + c;
    }
  }
}

// These curves leave the 0..1 range on purpose: 607 at t = 0.5 is about -0.088 and 608 about
// 1.088, so a property briefly passes its start or end value.
static float ease_back(int32_t kind, float t) {
  switch (kind) {
    case 607: return ((1.0f + kBack) * t - kBack) * t * t;
    case 608: {
      float u = t - 1.0f;
      return ((1.0f + kBack) * u + kBack) * u * u + 1.0f;
    }
    case 609: {
      float v = 2.0f * t;
      if (v < 1.0f) return 0.5f * ((1.0f + kBackInOut) * v - kBackInOut) * v * v;
      float w = v - 2.0f;
      return 0.5f * (((1.0f + kBackInOut) * w + kBackInOut) * w * w + 2.0f);
    }
    default: {
      float c = 2.0f * t - 1.0f;
      float d = (1.0f + kBack) * c;
      return 0.5f * (c * c * (2.0f * t >= 1.0f ? d - kBack : d + kBack) + 1.0f);
    }
  }
}

bool ixa_tween_ease(int32_t transition, uint8_t strength, float t, float *out) {
  // k blends between linear at 0 and the quad curve at 1. With strength 50 and t = 0.5 the in
  // curve gives 0.375 and the out curve 0.625.
  float k = (float)strength * 0.01f;
  if (transition >= 577 && transition <= 580) *out = ease_sine(transition, t);
  else if (transition >= 581 && transition <= 584) *out = ease_quad(transition, t);
  else if (transition == IXA_EASE_IN_FLASH) *out = t + k * (t * t - t);
  else if (transition == IXA_EASE_OUT_FLASH) *out = t + k * ((2.0f - t) * t - t);
  else if (transition >= 607 && transition <= 610) *out = ease_back(transition, t);
  else {
    *out = t;
    return transition == IXA_EASE_LINEAR;
  }
  return true;
}

static bool is_named_curve(int32_t id) {
  return id == IXA_EASE_LINEAR || (id >= 577 && id <= 584) || (id >= 607 && id <= 610);
}

// "easeInFlash<n>" / "easeOutFlash<n>": 0 (or nothing) is linear, 100 the
// matching quad curve, anything else the flash curve of strength n.
static bool parse_flash(const char *text, const char *prefix, uint16_t quad, uint16_t flash,
                        uint16_t *transition, uint8_t *strength) {
  size_t n = strlen(prefix);
  if (strncmp(text, prefix, n) != 0) return false;
  long value = strtol(text + n, nullptr, 10);
  // strtol also gives 0 when no digits follow the prefix. Strength is left alone except for a
  // flash curve, the one kind that reads it.
  if (value == 0) *transition = IXA_EASE_LINEAR;
  else if (value == 100) *transition = quad;
  else {
    *transition = flash;
    *strength = (uint8_t)value;
  }
  return true;
}

bool ixa_tween_parse_transition(const char *text, uint16_t *transition, uint8_t *strength) {
  // Other script names can have ids too, so the id must also be one of the curves. When nothing
  // matches, both outputs keep their values and the tween stays on its default.
  int32_t id = ixa_script_name_id(text);
  if (is_named_curve(id)) {
    *transition = (uint16_t)id;
    return true;
  }
  return parse_flash(text, "easeInFlash", IXA_EASE_IN_QUAD, IXA_EASE_IN_FLASH, transition, strength) ||
         parse_flash(text, "easeOutFlash", IXA_EASE_OUT_QUAD, IXA_EASE_OUT_FLASH, transition, strength);
}
