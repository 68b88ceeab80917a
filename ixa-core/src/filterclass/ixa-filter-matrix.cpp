// ColorMatrixFilter values from and to script Arrays, and the adjust-colour
// record of motion keyframes turned into such a matrix.
#include <math.h>
#include <string.h>

#include "ixa-array.h"
#include "ixa-filter-class.h"

// Moves the twenty floats of a colour matrix between a filter's record and a script Array, and
// builds such a matrix from brightness, contrast, saturation and hue settings. Both sides share
// one layout: four rows of five, row after row, with offsets in 0..255 units. The adjust side
// makes a matrix for each non-zero setting, multiplies them together and copies the product over
// the filter's record.
enum { kValues = 20 };

void ixa_filter_matrix_write(float *values, const ixa_variant *value, int32_t access) {
  static const char kClass[] = "ColorMatrixFilter";
  ixa_object *list = ixa_array_of_value(value);
  if (!list) {
    ixa_report_data_class(access, kClass, "matrix", "Array", value);
    return;
  }
  int32_t n = ixa_array_length(list);
  // A wrong length is reported but the write still goes on: a list of 3 sets three values and
  // zeroes the other 17, and a list of 25 loses its last five.
  if (n != kValues) ixa_report_value_error(access, kClass, "matrix", value);
  for (int32_t i = 0; i < kValues; i++) values[i] = i < n ? ixa_variant_get_fv(ixa_array_slot(list, i)) : 0.0f;
}

void ixa_filter_matrix_read(const float *values, ixa_variant *out) {
  ixa_object *list = ixa_array_new(kValues);
  for (int32_t i = 0; i < kValues; i++) {
    ixa_variant v = {};
    ixa_variant_set_double(&v, values[i]);
    ixa_array_store_slot(list, i, &v, IXA_COPY_RAW);
  }
  ixa_array_set_value(out, list);
}

void ixa_adjust_color_init(ixa_adjust_color *a) {
  memset(a, 0, sizeof *a);
  a->kind = IXA_ADJUST_COLOR_KIND;
}

// Four rows of five: red, green, blue and alpha multipliers, then an offset
// in 0..255 units.
typedef struct colour_matrix {
  float m[4][5];
} colour_matrix;

static colour_matrix identity(void) {
  colour_matrix c = {};
  for (int32_t i = 0; i < 4; i++) c.m[i][i] = 1;
  return c;
}

// a x b, where b acts on a colour first.
static colour_matrix product(const colour_matrix &a, const colour_matrix &b) {
  colour_matrix out = {};
  for (int32_t r = 0; r < 4; r++) {
    for (int32_t c = 0; c < 5; c++) {
      // Both matrices act as 5x5 with an implied last row of 0 0 0 0 1, so a's own offset enters
      // in the fifth column alone. If a doubles red and adds 10 while b adds 5, the red offset
      // becomes 10 + 2 x 5 = 20.
      float sum = c == 4 ? a.m[r][4] : 0.0f;
      for (int32_t k = 0; k < 4; k++) sum += a.m[r][k] * b.m[k][c];
      out.m[r][c] = sum;
    }
  }
  return out;
}

static colour_matrix brightness(int32_t b) {
  colour_matrix c = identity();
  for (int32_t r = 0; r < 3; r++) c.m[r][4] = (float)b;
  return c;
}

static const float kContrast[101] = {
    0,    0.01, 0.02, 0.04, 0.05, 0.06, 0.07, 0.08, 0.1,  0.11, 0.12, 0.14, 0.15, 0.16, 0.17, 0.18, 0.2,
    0.21, 0.22, 0.24, 0.25, 0.27, 0.28, 0.3,  0.32, 0.34, 0.36, 0.38, 0.4,  0.42, 0.44, 0.46, 0.48, 0.5,
    0.53, 0.56, 0.59, 0.62, 0.65, 0.68, 0.71, 0.74, 0.77, 0.8,  0.83, 0.86, 0.89, 0.92, 0.95, 0.98, 1.0,
    1.06, 1.12, 1.18, 1.24, 1.3,  1.36, 1.42, 1.48, 1.54, 1.6,  1.66, 1.72, 1.78, 1.84, 1.9,  1.96, 2.0,
    2.12, 2.25, 2.37, 2.5,  2.62, 2.75, 2.87, 3.0,  3.2,  3.4,  3.6,  3.8,  4.0,  4.3,  4.7,  4.9,  5.0,
    5.5,  6.0,  6.5,  6.8,  7.0,  7.3,  7.5,  7.89, 8.0,  8.4,  8.7,  9.0,  9.4,  9.6,  9.8,  10.0};

// The table covers 0..100; a signed byte reaches 127, so beyond 100 the
// last entry holds, and below -100 the contrast stays at -100.
static colour_matrix contrast(int32_t c) {
  if (c > 100) c = 100;
  if (c < -100) c = -100;
  // Zero and negative settings are linear and bypass the table: -50 gives x = -0.5, f = 63.5, a
  // multiplier of 0.5 and an offset of 31.75. At 100, x = 10 gives a multiplier of 11 and an
  // offset of -635.
  float x = c <= 0 ? c * 0.01f : kContrast[c];
  float f = (x + 1) * 127;
  colour_matrix m = identity();
  for (int32_t r = 0; r < 3; r++) {
    m.m[r][r] = f * (1.0f / 127);
    m.m[r][4] = (127 - f) * 0.5f;
  }
  return m;
}

static colour_matrix saturation(int32_t s) {
  static const float kWeights[3] = {0.3086f, 0.6094f, 0.0820f};
  // Positive settings act three times as strongly: 100 gives e = 4, while -100 gives e = 0, which
  // makes the three rows equal and the result grey. The weights add up to 1, so each row does too
  // and greys keep their value.
  float e = s <= 0 ? 1 + s * 0.01f : 1 + s * 0.01f * 3;
  colour_matrix m = identity();
  for (int32_t r = 0; r < 3; r++)
    for (int32_t k = 0; k < 3; k++) m.m[r][k] = kWeights[k] * (1 - e) + (r == k ? e : 0);
  return m;
}

static colour_matrix hue(int32_t degrees) {
  float a = degrees * 2 * 3.14159265358979f / 360, C = cosf(a), S = sinf(a);
  colour_matrix m = identity();
  // At 0 degrees C is 1 and S is 0, which reduces the rows to the identity. Each row adds up to 1
  // at any angle, so greys do not shift.
  const float rows[3][3] = {
      {0.213f + 0.787f * C - 0.213f * S, 0.715f - 0.715f * C - 0.715f * S, 0.072f - 0.072f * C + 0.928f * S},
      {0.213f - 0.213f * C + 0.143f * S, 0.715f + 0.285f * C + 0.140f * S, 0.072f - 0.072f * C - 0.283f * S},
      {0.213f - 0.213f * C - 0.787f * S, 0.715f - 0.715f * C + 0.715f * S, 0.072f + 0.928f * C + 0.072f * S}};
  for (int32_t r = 0; r < 3; r++) memcpy(m.m[r], rows[r], sizeof rows[r]);
  return m;
}

// A colour passes hue, then saturation, then contrast, then brightness.
void ixa_adjust_color_to_matrix(ixa_object *color_matrix_filter, const ixa_adjust_color *a) {
  // The object must be a colour matrix filter: 80 bytes are written, and the test below stops only
  // a null record.
  float *values = (float *)ixa_filter_object_record(color_matrix_filter);
  if (!values) return;
  colour_matrix m = identity();
  // Each new matrix goes in on the right, so the last one multiplied acts first. With all settings
  // zero the identity is written.
  if (a->brightness) m = product(m, brightness(a->brightness));
  if (a->contrast) m = product(m, contrast(a->contrast));
  if (a->saturation) m = product(m, saturation(a->saturation));
  if (a->hue) m = product(m, hue(a->hue));
  memcpy(values, m.m, sizeof m.m);
}
