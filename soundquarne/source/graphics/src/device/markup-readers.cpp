// The markup value readers. Accumulators wrap in unsigned arithmetic, so
// any length of digits is defined; the list reader stops at the text's
// end as it stops at ']'.
#include "tl2d-markup.h"

namespace TL2D {
namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

int32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDecimalPart(char c) { return (c >= '0' && c <= '9') || c == '-'; }

// Each hex digit is repeated to fill a byte, first digit highest: 0xF80 with 3 digits gives
// 0xFF8800, and 0x8F80 with 4 gives 0x88FF8800, whose top byte is the alpha.
uint32_t DoubleDigits(uint32_t value, int digits) {
  uint32_t doubled = 0;
  for (int i = digits - 1; i >= 0; i--) {
    uint32_t digit = (value >> (4 * i)) & 0xFu;
    doubled = doubled << 8 | digit << 4 | digit;
  }
  return doubled;
}

}  // namespace

// A '-' flips the sign wherever it stands, so "1-2" reads as -12 and "--5" as 5. The result counts
// the characters read, signs included; 0 means there was no number, and *value is then 0.
int32_t ReadDecimal(const char *text, int32_t *value) {
  uint32_t magnitude = 0;
  bool negative = false;
  int32_t n = 0;
  for (; IsDecimalPart(text[n]); n++) {
    if (text[n] == '-') {
      negative = !negative;
    } else {
      magnitude = magnitude * 10u + static_cast<uint32_t>(text[n] - '0');
    }
  }
  *value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return n;
}

// There is no fraction: "1.5" stores 1 and returns 1, with the cursor left on the point.
int32_t ReadDecimalFloat(const char *text, float *value) {
  float magnitude = 0.0f;
  bool negative = false;
  int32_t n = 0;
  for (; IsDecimalPart(text[n]); n++) {
    if (text[n] == '-') {
      negative = !negative;
    } else {
      magnitude = magnitude * 10.0f + static_cast<float>(text[n] - '0');
    }
  }
  *value = negative ? -magnitude : magnitude;
  return n;
}

// Past eight digits the earlier ones are shifted out and the last eight remain.
int32_t ReadHex(const char *text, int32_t *value) {
  uint32_t bits = 0;
  int32_t n = 0;
  for (int32_t digit; (digit = HexDigit(text[n])) >= 0; n++)
    bits = bits << 4 | static_cast<uint32_t>(digit);
  *value = static_cast<int32_t>(bits);
  return n;
}

int32_t ReadColor(const char *text, uint32_t *color) {
  int32_t read;
  int32_t n = ReadHex(text, &read);
  uint32_t bits = static_cast<uint32_t>(read);
  switch (n) {
    case 0: *color = kOpaque; break;
    case 3: *color = kOpaque | DoubleDigits(bits, 3); break;
    case 4: *color = DoubleDigits(bits, 4); break;
    case 1:
    case 2:
    case 5:
    case 6: *color = kOpaque | bits; break;
    // Eight digits carry their own alpha. Seven do too, with a leading zero: "80FF000" becomes
    // 0x080FF000.
    default: *color = bits; break;
  }
  return n;
}

// A single colour fills the first two slots and leaves the last two at 0.
int32_t ReadColorList(const char *text, uint32_t colors[4]) {
  int32_t n = ReadColor(text, &colors[0]);
  colors[1] = colors[0];
  colors[2] = colors[3] = 0;
  for (int slot = 1; slot < 4 && text[n] != ']' && text[n] != '\0'; slot++) {
    // Any character counts as the separator. The loop condition has ruled out the terminator, so
    // this step stays inside the text. An empty entry, as in "f00,,0f0", reads as opaque black.
    n++;  // the separator
    n += ReadColor(text + n, &colors[slot]);
  }
  return n;
}

int32_t SpanToBracket(const char *text) {
  int32_t n = 0;
  while (text[n] != '\0' && text[n] != ']') n++;
  return text[n] == ']' ? n + 1 : n;
}

}  // namespace TL2D
