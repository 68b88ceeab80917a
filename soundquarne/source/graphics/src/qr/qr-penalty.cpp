// The game's mask penalty. Its four rules differ from the standard's: a
// run of L equal modules adds L - 3 only from six on; every one-coloured
// 2 x 2 square adds 3; the finder-like sequence counts in one reading
// direction and one form only, 40 each; and the balance costs 10 for every
// whole percent outside 45..55.
#include "qr/qr-symbol.h"

namespace qr {

namespace {

constexpr uint8_t kFinderLike[13] = {1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0};

// One line of modules, `stride` apart.
int32_t score_runs(const uint8_t *line, int32_t count, int32_t stride) {
  int32_t score = 0, pairs = 0;
  for (int32_t k = 1; k < count; ++k) {
    if (line[k * stride] == line[(k - 1) * stride]) {
      ++pairs;
      continue;
    }
    if (pairs >= 5) score += pairs - 2;
    pairs = 0;
  }
  if (pairs >= 5) score += pairs - 2;
  return score;
}

int32_t score_finder_like(const uint8_t *line, int32_t count, int32_t stride) {
  int32_t score = 0;
  for (int32_t start = 0; start + 13 <= count; ++start) {
    bool same = true;
    for (int32_t k = 0; k < 13 && same; ++k) same = line[(start + k) * stride] == kFinderLike[k];
    if (same) score += 40;
  }
  return score;
}

int32_t score_blocks(const uint8_t *m, int32_t s) {
  int32_t score = 0;
  for (int32_t row = 0; row + 1 < s; ++row)
    for (int32_t col = 0; col + 1 < s; ++col) {
      uint8_t c = m[row * s + col];
      if (m[row * s + col + 1] == c && m[(row + 1) * s + col] == c && m[(row + 1) * s + col + 1] == c) score += 3;
    }
  return score;
}

int32_t score_balance(const uint8_t *m, int32_t s) {
  int32_t dark = 0;
  for (int32_t i = 0; i < s * s; ++i) dark += m[i] != 0;
  int32_t percent = dark * 100 / (s * s);
  if (percent < 45) return 10 * (45 - percent);
  if (percent > 55) return 10 * (percent - 55);
  return 0;
}

}  // namespace

int32_t ScoreSymbol(const uint8_t *m, int32_t s) {
  int32_t score = 0;
  for (int32_t row = 0; row < s; ++row) score += score_runs(m + row * s, s, 1);
  if (s >= 2)
    for (int32_t col = 0; col < s; ++col) score += score_runs(m + col, s, s);
  score += score_blocks(m, s);
  if (s > 12) {
    for (int32_t row = 0; row < s; ++row) score += score_finder_like(m + row * s, s, 1);
    for (int32_t col = 0; col < s; ++col) score += score_finder_like(m + col, s, s);
  }
  return score + score_balance(m, s);
}

}  // namespace qr
