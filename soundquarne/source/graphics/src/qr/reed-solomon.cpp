// Reed-Solomon parity and correction of one block. Encoding divides by the
// generator; decoding finds the error locator by Berlekamp-Massey, its
// roots by a Chien search over the block's positions, and the error values
// by Forney's formula (first root 2^0).
#include <cstddef>
#include <vector>

#include "qr/galois-field.h"
#include "tl2d-qr.h"

namespace {

// Built on first use and shared by all codecs, so a codec constructed during static initialisation
// still finds the field ready.
const qr::GaloisField256 &field() {
  static const qr::GaloisField256 gf;
  return gf;
}

using Poly = std::vector<uint8_t>;  // lowest degree first

// The block as a polynomial evaluated at x (block[0] the highest degree).
uint8_t evaluate_block(const uint8_t *block, int32_t length, uint8_t x) {
  uint8_t sum = 0;
  // Horner's rule: multiply what is gathered by x, then add the next coefficient. Addition in this
  // field is XOR.
  for (int32_t i = 0; i < length; ++i) sum = field().Mul(sum, x) ^ block[i];
  return sum;
}

uint8_t evaluate(const Poly &p, uint8_t x) {
  uint8_t sum = 0;
  for (size_t i = p.size(); i-- > 0;) sum = field().Mul(sum, x) ^ p[i];
  return sum;
}

// Finds the shortest locator, constant term 1, that generates the syndromes. previous is the
// locator from before the last growth in length, and shift counts the steps since then.
Poly berlekamp_massey(const Poly &syndromes) {
  const qr::GaloisField256 &gf = field();
  Poly locator = {1}, previous = {1};
  int32_t errors = 0, shift = 1;
  uint8_t last_discrepancy = 1;
  for (size_t k = 0; k < syndromes.size(); ++k) {
    // The discrepancy: syndrome k against what the current locator predicts from the earlier ones.
    // Zero means the locator still fits and stays as it is.
    uint8_t d = syndromes[k];
    for (int32_t i = 1; i <= errors && i < (int32_t)locator.size(); ++i) d ^= gf.Mul(locator[i], syndromes[k - i]);
    if (d == 0) {
      ++shift;
      continue;
    }
    Poly next = locator;
    uint8_t scale = gf.Div(d, last_discrepancy);
    if (next.size() < previous.size() + shift) next.resize(previous.size() + shift, 0);
    for (size_t i = 0; i < previous.size(); ++i) next[i + shift] ^= gf.Mul(scale, previous[i]);
    // The locator must grow when it is too short to explain k + 1 syndromes. At k = 0 with no
    // errors yet, a nonzero syndrome makes errors 1. The old locator is saved before next replaces
    // it.
    if (2 * errors <= (int32_t)k) {
      previous = locator;
      errors = (int32_t)k + 1 - errors;
      last_discrepancy = d;
      shift = 1;
    } else {
      ++shift;
    }
    locator = next;
  }
  // Makes the size exactly errors + 1, since Decode reads the error count from it.
  locator.resize(errors + 1, 0);
  return locator;
}

}  // namespace

// Multiplies out (x - 2^i) for i below the parity count; a negative count becomes 0. The leading 1
// is dropped, as Encode implies it. For parity 2 the product is x^2 + 3x + 2, so generator_ holds
// 3, 2.
ReedSolomonCodec::ReedSolomonCodec(int32_t parity) : parity_(parity > 0 ? parity : 0) {
  const qr::GaloisField256 &gf = field();
  Poly g = {1};  // highest degree first while it is built
  for (int32_t i = 0; i < parity_; ++i) {
    Poly next(g.size() + 1, 0);
    for (size_t j = 0; j < g.size(); ++j) {
      next[j] ^= g[j];
      next[j + 1] ^= gf.Mul(g[j], gf.Exp(i));
    }
    g = next;
  }
  generator_.assign(g.begin() + 1, g.end());
}

int32_t ReedSolomonCodec::Encode(const uint8_t *data, int32_t count, uint8_t *out, int32_t offset) const {
  // Data and parity together may be at most 255 codewords, the number of nonzero field elements;
  // beyond that two positions would share a locator value.
  if (count < 0 || count + parity_ >= 256) return -1;
  if (parity_ == 0) return 0;
  const qr::GaloisField256 &gf = field();
  std::vector<uint8_t> remainder(parity_, 0);
  // Long division with the remainder as a shift register, one data byte a step. With parity 2 and
  // the single byte 1, the factor is 1 and the remainder becomes 3, 2.
  for (int32_t i = 0; i < count; ++i) {
    uint8_t factor = data[i] ^ remainder[0];
    for (int32_t j = 0; j + 1 < parity_; ++j) remainder[j] = remainder[j + 1] ^ gf.Mul(factor, generator_[j]);
    remainder[parity_ - 1] = gf.Mul(factor, generator_[parity_ - 1]);
  }
  for (int32_t j = 0; j < parity_; ++j) out[offset + j] = remainder[j];
  return 0;
}

// Returns the number of errors, 0 for an intact block, -1 when it cannot be corrected and -2 for a
// bad length. With check_only the errors are counted but the block is not changed.
int32_t ReedSolomonCodec::Decode(uint8_t *block, int32_t length, bool check_only) const {
  if (length < parity_ || length >= 256) return -2;
  const qr::GaloisField256 &gf = field();
  Poly syndromes(parity_);
  bool clean = true;
  for (int32_t j = 0; j < parity_; ++j) {
    syndromes[j] = evaluate_block(block, length, gf.Exp(j));
    clean = clean && syndromes[j] == 0;
  }
  if (clean) return 0;
  Poly locator = berlekamp_massey(syndromes);
  int32_t errors = (int32_t)locator.size() - 1;
  // Each error costs two parity codewords, one for its place and one for its value: 10 can correct
  // 5.
  if (errors == 0 || 2 * errors > parity_) return -1;
  std::vector<int32_t> positions;  // block indexes
  // Index p holds the coefficient of degree length - 1 - p, so an error there makes the inverse of
  // 2 to that power a root.
  for (int32_t p = 0; p < length; ++p)
    if (evaluate(locator, gf.Exp(-(length - 1 - p))) == 0) positions.push_back(p);
  // Fewer roots than the degree means that the locator points outside the block or has repeated
  // roots, so its errors cannot be placed.
  if ((int32_t)positions.size() != errors) return -1;
  if (check_only) return errors;
  Poly evaluator(parity_, 0);  // syndromes x locator mod x^n
  for (int32_t i = 0; i < parity_; ++i)
    for (int32_t j = 0; j <= i && j < (int32_t)locator.size(); ++j) evaluator[i] ^= gf.Mul(syndromes[i - j], locator[j]);
  Poly derivative(locator.size() > 1 ? locator.size() - 1 : 1, 0);
  // In this field even powers vanish when differentiated and odd ones keep their coefficient one
  // degree lower: 1 + ax + bx^2 + cx^3 becomes a + cx^2.
  for (size_t i = 1; i < locator.size(); i += 2) derivative[i - 1] = locator[i];
  std::vector<uint8_t> values;
  for (int32_t p : positions) {
    uint8_t x = gf.Exp(length - 1 - p), x_inv = gf.Inv(x);
    uint8_t denominator = evaluate(derivative, x_inv);
    if (denominator == 0) return -1;
    // The extra factor x belongs to a generator whose first root is 2^0; with 2^1 it would drop
    // out.
    values.push_back(gf.Mul(x, gf.Div(evaluate(evaluator, x_inv), denominator)));
  }
  // Written only once every value is known, so a failure above leaves the block untouched.
  for (size_t i = 0; i < positions.size(); ++i) block[positions[i]] ^= values[i];
  return errors;
}
