// Plain value records of the engine's interface: colours, rectangles,
// points, vectors and 2D matrices.
#ifndef TL2D_VALUES_H
#define TL2D_VALUES_H

#include <cstdint>

namespace TL2D {

// Components run from 0 to 1. Argument lists take alpha first; the record
// keeps it last.
struct Color {
  float red, green, blue, alpha;

  Color() : red(0), green(0), blue(0), alpha(0) {}
  Color(float r, float g, float b, float a) : red(r), green(g), blue(b), alpha(a) {}
  // White at the given alpha.
  static Color FromAlpha(float a) { return Color(1, 1, 1, a); }
  // A grey, opaque.
  static Color FromGrey(float v) { return Color(v, v, v, 1); }
  // Four bytes stored blue, green, red, alpha.
  static Color FromBgra(const uint8_t *bytes);
  // The operator QC screen's default backdrop.
  static Color QcDefault() { return Color(0, 0, 0, 208.0f / 255.0f); }

  void SetAlpha(float a) { alpha = a; }
  Color operator+(const Color &o) const { return Color(red + o.red, green + o.green, blue + o.blue, alpha + o.alpha); }
  Color operator-(const Color &o) const { return Color(red - o.red, green - o.green, blue - o.blue, alpha - o.alpha); }
  Color operator*(const Color &o) const { return Color(red * o.red, green * o.green, blue * o.blue, alpha * o.alpha); }
  Color operator*(float s) const { return Color(red * s, green * s, blue * s, alpha * s); }
  Color operator/(float s) const { return Color(red / s, green / s, blue / s, alpha / s); }
  Color Clamped() const;
  // Each component x 255, truncated, stored blue, green, red, alpha.
  void ToBgra(uint8_t *bytes) const;
  // 0xAARRGGBB, each component x 255 truncated.
  uint32_t ToArgb() const;
};

struct IntRect {
  int32_t x, y, width, height;
};

struct Point {
  float x, y;
};

struct IntPoint {
  int32_t x, y;
};

struct Vector3 {
  float x, y, z;
};

struct Matrix2D {
  float a, b, c, d, tx, ty;
  static Matrix2D Identity() { return Matrix2D{1, 0, 0, 1, 0, 0}; }
};

}  // namespace TL2D

#endif
