// Morph shapes: a shape character with a start and an end version, shown
// by a placed instance at the ratio of its place record; interpolated into
// an ordinary shape and tessellated, rebuilt only when the ratio changes.
#ifndef IXA_MORPH_H
#define IXA_MORPH_H

#include <stdint.h>

#include "ixa-display.h"
#include "ixa-play-work.h"
#include "ixa-shape.h"

// Interpolates the morph character at `ratio` (0..1) into `s` (empty) and
// tessellates it with the flatness scale pair (or none). IXA_E_REFUSED,
// with `s` holding what was built, for data cut short.
int32_t ixa_morph_build(ixa_shape *s, ixa_play_work *w, const ixa_tag *morph, float ratio, const float *scale);

// The host's name of a gradient: "swf", 'l' or 'r', the entries, the
// focal point (when not 0), the spread, then `last` ('i', or 'c' on the
// retry). Entries: start and end ratio, start and end R, G, B, A.
enum {
  IXA_GRADIENT_LINEAR = 16,
  IXA_GRADIENT_RADIAL = 18,
  IXA_GRADIENT_LINEAR_RGB = 0x80,
  IXA_GRADIENT_REFLECT = 0x100,
  IXA_GRADIENT_REPEAT = 0x200,
  IXA_GRADIENT_ENTRY_SIZE = 10
};
struct ixa_morph_gradient {
  uint8_t fill_type;
  uint16_t flags;
  int32_t count;
  const uint8_t *entries;  // 10 bytes each
  int16_t focal;
};
void ixa_morph_gradient_name(char *out, int32_t size, const struct ixa_morph_gradient *g, char last);

#endif
