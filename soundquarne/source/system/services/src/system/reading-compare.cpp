// The reading order. Each text is walked as a stream of normalised bytes:
// the voicing marks ﾞ and ﾟ are dropped, small kana become their large
// kana, ｦ and ﾝ move behind ﾜ (ｦ takes ﾝ's code, ﾝ the next one, which no
// normalised byte else uses since ﾞ is dropped), and the long-vowel mark
// or a hyphen after a kana becomes the vowel of that kana's column. Only
// when both streams are equal do the raw bytes decide, weighted so that a
// small kana, ｦ and the long-vowel mark sit right beside the kana they
// stand for.
#include <cstring>

#include "app-reading.h"

namespace {

constexpr uint8_t kWo = 0xA6, kSmallA = 0xA7, kSmallO = 0xAB, kSmallYa = 0xAC, kSmallYo = 0xAE,
                  kSmallTsu = 0xAF, kLongVowel = 0xB0, kA = 0xB1, kMo = 0xD3, kYa = 0xD4,
                  kYu = 0xD5, kYo = 0xD6, kRa = 0xD7, kRo = 0xDB, kWa = 0xDC, kN = 0xDD,
                  kVoiced = 0xDE, kSemiVoiced = 0xDF, kTsu = 0xC2;

bool is_voicing_mark(uint8_t c) { return c == kVoiced || c == kSemiVoiced; }
bool is_long_vowel(uint8_t c) { return c == kLongVowel || c == '-'; }

// The column vowel ｱ..ｵ of a normalised kana; 0 for a byte without one.
uint8_t column_vowel(uint8_t c) {
  if (c >= kA && c <= kMo) return (uint8_t)(kA + (c - kA) % 5);
  if (c == kYa) return kA;
  if (c == kYu) return kA + 2;
  if (c == kYo) return kA + 4;
  if (c >= kRa && c <= kRo) return (uint8_t)(kA + (c - kRa) % 5);
  if (c == kWa) return kA;
  return 0;
}

uint8_t normalise(uint8_t c, uint8_t previous) {
  if (c >= kSmallA && c <= kSmallO) return (uint8_t)(kA + (c - kSmallA));
  if (c >= kSmallYa && c <= kSmallYo) return (uint8_t)(kYa + (c - kSmallYa));
  if (c == kSmallTsu) return kTsu;
  if (c == kWo) return kN;
  if (c == kN) return kN + 1;
  if (is_long_vowel(c)) {
    uint8_t vowel = column_vowel(previous);
    return vowel ? vowel : c;
  }
  return c;
}

// One text's normalised stream; Next answers -1 at the end.
class NormalisedReading {
 public:
  explicit NormalisedReading(const char *text) : text_((const uint8_t *)text) {}
  int32_t Next() {
    while (*text_ && is_voicing_mark(*text_)) ++text_;
    if (!*text_) return -1;
    previous_ = normalise(*text_++, previous_);
    return previous_;
  }

 private:
  const uint8_t *text_;
  uint8_t previous_ = 0;
};

int32_t signed_code(uint8_t c) { return (int8_t)c; }

int32_t raw_weight(uint8_t c) {
  if ((c >= kSmallA && c <= kSmallO) || (c >= kSmallYa && c <= kSmallYo))
    return 2 * signed_code(normalise(c, 0)) - 1;
  if (c == kSmallTsu) return 2 * signed_code(kTsu) - 1;
  if (c == kWo) return 2 * signed_code(kN) - 1;
  if (is_long_vowel(c)) return 2 * signed_code(kN) + 1;
  return 2 * signed_code(c);
}

int32_t compare_normalised(const char *a, const char *b) {
  NormalisedReading left(a), right(b);
  for (;;) {
    int32_t x = left.Next(), y = right.Next();
    if (x < 0 || y < 0) return (x < 0 ? 0 : 1) - (y < 0 ? 0 : 1);
    if (x != y) return signed_code((uint8_t)x) - signed_code((uint8_t)y);
  }
}

int32_t compare_raw(const uint8_t *a, const uint8_t *b) {
  while (*a && *a == *b) ++a, ++b;
  if (!*a || !*b) return (*a ? 1 : 0) - (*b ? 1 : 0);
  return raw_weight(*a) - raw_weight(*b);
}

}  // namespace

int32_t CompareReading(const char *a, const char *b) {
  if (!a) a = "";
  if (!b) b = "";
  int32_t order = compare_normalised(a, b);
  return order ? order : compare_raw((const uint8_t *)a, (const uint8_t *)b);
}
