// GF(256) over the polynomial 0x11d, by logarithms: the exponent table is
// doubled so that a sum of two logarithms needs no reduction, and a zero
// operand gives zero.
#ifndef TL2D_QR_GALOIS_FIELD_H
#define TL2D_QR_GALOIS_FIELD_H

#include <cstdint>

namespace qr {

class GaloisField256 {
 public:
  GaloisField256() {
    uint32_t value = 1;
    for (int32_t i = 0; i < 255; ++i) {
      exp_[i] = exp_[i + 255] = (uint8_t)value;
      log_[value] = (uint8_t)i;
      value <<= 1;
      if (value & 0x100) value ^= 0x11d;
    }
  }
  uint8_t Exp(int32_t power) const { return exp_[((power % 255) + 255) % 255]; }
  int32_t Log(uint8_t value) const { return log_[value]; }
  uint8_t Mul(uint8_t a, uint8_t b) const { return a && b ? exp_[log_[a] + log_[b]] : 0; }
  // b is not zero.
  uint8_t Div(uint8_t a, uint8_t b) const { return a ? exp_[log_[a] + 255 - log_[b]] : 0; }
  uint8_t Inv(uint8_t a) const { return a ? exp_[255 - log_[a]] : 0; }

 private:
  uint8_t exp_[510] = {};
  uint8_t log_[256] = {};
};

}  // namespace qr

#endif
