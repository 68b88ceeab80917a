// Colour transforms (multipliers, then addends) and colour matrices.
#include <math.h>
#include <string.h>

#include "ixa-matrix-internal.h"

// Builds, combines and tests colour changes, either as four multipliers with four addends or as a
// 4x5 matrix whose column 4 is the offset. When two are combined, the second operand acts on the
// colour first. Combined results are built in a local, so dst may be one of the inputs.
void ixa_color_transform_identity(ixaColorTransform *c) { *c = {{1, 1, 1, 1}, {0, 0, 0, 0}}; }

void ixa_color_transform_concat(ixaColorTransform *dst, const ixaColorTransform *a,
                                const ixaColorTransform *b) {
  ixaColorTransform r;
  for (int i = 0; i < 4; i++) {
    r.mult[i] = a->mult[i] * b->mult[i];
    r.add[i] = b->add[i] * a->mult[i] + a->add[i];
  }
  *dst = r;
}

bool ixa_color_transform_is_identity(const ixaColorTransform *c) {
  static const float kZero = 0.0f;
  // The addends are compared by bytes, so an addend of -0.0 already makes the transform count as
  // not identity.
  for (int i = 0; i < 4; i++)
    if (memcmp(&c->add[i], &kZero, sizeof kZero) != 0 || c->mult[i] != 1.0f) return false;
  return true;
}

bool ixa_color_transform_has_multipliers(const ixaColorTransform *c) {
  for (int i = 0; i < 4; i++)
    if (fabsf(c->mult[i] - 1) > IXA_EPSILON) return true;
  return fabsf(c->add[0] - 1) > IXA_EPSILON;
}

bool ixa_color_transform_has_addends(const ixaColorTransform *c) {
  return c->add[0] != 0 || c->add[1] != 0 || c->add[2] != 0;
}

void ixa_color_transform_tint(ixaColorTransform *c, uint32_t rgb, float amount) {
  const float channels[3] = {(float)((rgb >> 16) & 0xFF), (float)((rgb >> 8) & 0xFF),
                             (float)(rgb & 0xFF)};
  // Alpha keeps its values. For 0xFF8000 and amount 0.5 the multipliers become 0.5 and the addends
  // 0.5, about 0.251 and 0.
  for (int i = 0; i < 3; i++) {
    c->mult[i] = 1 - amount;
    c->add[i] = channels[i] * (amount / 255);
  }
}

uint32_t ixa_color_lerp(uint32_t from, uint32_t to, float t) {
  uint8_t p[4], q[4], out[4];
  memcpy(p, &from, 4);
  memcpy(q, &to, 4);
  for (int i = 0; i < 4; i++) {
    // The cast drops the fraction toward zero: 10 to 20 at 0.25 gives 12, and 20 to 10 gives 18.
    // The clamp below matters when t lies outside 0 to 1.
    int v = p[i] + (int)((float)(q[i] - p[i]) * t);
    out[i] = (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
  }
  uint32_t r;
  memcpy(&r, out, 4);
  return r;
}

void ixa_color_matrix_identity(ixaColorMatrix *c) {
  memset(c, 0, sizeof *c);
  for (int i = 0; i < 4; i++) c->m[i][i] = 1;
}

void ixa_color_matrix_concat(ixaColorMatrix *dst, const ixaColorMatrix *a, const ixaColorMatrix *b) {
  ixaColorMatrix r;
  for (int row = 0; row < 4; row++)
    for (int j = 0; j < 5; j++) {
      // b acts as if it had a fifth row 0 0 0 0 1, so a's own offset enters column 4 unchanged.
      float sum = j == 4 ? a->m[row][4] : 0;
      for (int k = 0; k < 4; k++) sum += a->m[row][k] * b->m[k][j];
      r.m[row][j] = sum;
    }
  *dst = r;
}

void ixa_color_matrix_apply_transform(ixaColorMatrix *dst, const ixaColorMatrix *m,
                                      const ixaColorTransform *t) {
  ixaColorMatrix r;
  for (int row = 0; row < 4; row++) {
    float offset = m->m[row][4];
    for (int k = 0; k < 4; k++) {
      r.m[row][k] = m->m[row][k] * t->mult[k];
      offset += m->m[row][k] * t->add[k];
    }
    r.m[row][4] = offset;
  }
  *dst = r;
}
