// The blaster pop-up's count and message rules.
#include <cstdio>

#include "gamehelper-bonus.h"
#include "result-blaster-popup.h"

namespace {

constexpr int32_t kBlasterFineGain = 100, kBlasterStepDivisor = 50;
constexpr int32_t kBlasterMessageText = 2, kBlasterSecondText = 3;
constexpr int32_t kBlasterPlaces[kBlasterDigits] = {1000, 100, 10, 1};

}  // namespace

// Small gains count by ones. From 100 on the step is a fiftieth of the gain, but a multiple of ten
// gets one more so that the last digit keeps moving: 500 gives 10 and so 11.
int32_t BlasterCountStep(int32_t gain) {
  if (gain < kBlasterFineGain) return 1;
  int32_t step = gain / kBlasterStepDivisor;
  return step % 10 == 0 ? step + 1 : step;
}

// Index 0 is the thousands place: for 1234, index 1 gives 12 % 10 = 2. Higher places are dropped,
// and a negative value gives 0.
int32_t BlasterDigitOf(int32_t value, int32_t index) {
  if (index < 0 || index >= kBlasterDigits || value < 0) return 0;
  return value / kBlasterPlaces[index] % 10;
}

// Only the first %d is replaced; a later one stays as written, and %% becomes a single percent
// sign.
std::string FormatBlasterText(const char *text, int32_t value) {
  std::string out;
  bool placed = false;
  for (const char *p = text ? text : ""; *p; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[0] == '%' && p[1] == 'd' && !placed) {
      out += std::to_string(value);
      placed = true;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

void BuildBlasterMessage(int32_t rate, std::string *first, std::string *second) {
  first->clear();
  second->clear();
  const char *text = GetResultText(kBlasterMessageText);
  if (rate <= kBlasterPlainRate || !text || !*text) return;
  *first = FormatBlasterText(text, rate * 10);
  const char *other = GetResultText(kBlasterSecondText);
  *second = other && other[0] && other[1] ? FormatBlasterText(other, rate * 10) : *first;
}

BlasterMessageText SplitBlasterMessagePosition(const std::string &text) {
  BlasterMessageText split;
  int32_t x = 0, y = 0, used = 0;
  if (std::sscanf(text.c_str(), "%d,%d%n", &x, &y, &used) == 2 && used > 0 && (size_t)used < text.size()) {
    split.x = x;
    split.y = y;
    // Skips one separator after the numbers: in "10,20:abc" used is 5 and the text starts at 6.
    split.text = text.substr((size_t)used + 1);
  } else {
    split.text = text;
  }
  return split;
}
