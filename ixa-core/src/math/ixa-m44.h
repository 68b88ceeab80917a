// 4x4 matrix primitives (sixteen floats in row order, row vectors, 16-byte
// aligned) and the paired sine and cosine.
#ifndef IXA_M44_H
#define IXA_M44_H

#include "ixa-matrix.h"

void ixa_m44_identity(float *m);
void ixa_m44_transpose(float *out, const float *m);
// out = b x a: a row vector is transformed by b first, then by a.
void ixa_m44_mul(float *out, const float *a, const float *b);
void ixa_m44_pretranslate(float *out, const float *m, const float *v);
void ixa_m44_mul_pretranslate(float *out, const float *a, const float *b, float x, float y,
                              float z);
// A singular or non-finite inverse gives the identity with the translation
// negated.
void ixa_m44_inverse(float *out, const float *m);
void ixa_m44_transform_point(float *out, const float *m, const float *p);

// Lanes 0 and 2: sine, lanes 1 and 3: cosine of their own input angles.
void ixa_sincos4(float *out, const float *angles);
void ixa_sincos(float *out, float angle);
void ixa_sincos2(float *out, float a, float b);

#endif
