// Folding by byte ranges. A converter knows one range of characters of one
// width and the byte difference to its target; a character outside the
// range or of the other width is copied as it is.
#include <cstdint>

#include "ui-markup.h"
#include "ui-text-fold.h"
#include "words/sjis-walk.h"

namespace {

// The character's bytes: 1 or 2, and 0 for an empty text.
int32_t ReadCharacter(const char *text, uint8_t bytes[2]) {
  bytes[0] = static_cast<uint8_t>(text[0]);
  bytes[1] = 0;
  if (bytes[0] == 0) return 0;
  if (!IsLeadByte(text) || text[1] == '\0') return 1;
  bytes[1] = static_cast<uint8_t>(text[1]);
  return 2;
}

int CompareCharacter(const uint8_t a[2], const uint8_t b[2]) {
  if (a[0] != b[0]) return a[0] < b[0] ? -1 : 1;
  if (a[1] != b[1]) return a[1] < b[1] ? -1 : 1;
  return 0;
}

}  // namespace

bool IsLeadByte(const char *text) {
  return IsMarkupLeadByte(kCharsetShiftJis, static_cast<uint8_t>(text[0]));
}

void CharRangeConverter::SetRange(const char *first, const char *last) {
  width_ = ReadCharacter(first, first_);
  ReadCharacter(last, last_);
}

void CharRangeConverter::SetTarget(const char *first, const char *target) {
  uint8_t from[2], to[2];
  int32_t fromWidth = ReadCharacter(first, from);
  int32_t toWidth = ReadCharacter(target, to);
  if (fromWidth == 2 && toWidth == 1) {
    difference_[0] = static_cast<uint8_t>(-from[0]);
    difference_[1] = static_cast<uint8_t>(to[0] - from[1]);
  } else {
    difference_[0] = static_cast<uint8_t>(to[0] - from[0]);
    difference_[1] = static_cast<uint8_t>(to[1] - from[1]);
  }
}

bool CharRangeConverter::Convert(std::string *text) const {
  if (width_ == 0) return false;
  std::string out;
  out.reserve(text->size());
  bool changed = false;
  for (size_t at = 0; at < text->size();) {
    size_t width = CharacterBytes(*text, at);
    uint8_t c[2] = {static_cast<uint8_t>((*text)[at]),
                    width == 2 ? static_cast<uint8_t>((*text)[at + 1]) : uint8_t{0}};
    if (static_cast<int32_t>(width) != width_ || CompareCharacter(c, first_) < 0 ||
        CompareCharacter(c, last_) > 0) {
      out.append(*text, at, width);
    } else {
      uint8_t lead = static_cast<uint8_t>(c[0] + difference_[0]);
      if (width == 2) {
        uint8_t trail = static_cast<uint8_t>(c[1] + difference_[1]);
        if (lead != 0) out += static_cast<char>(lead);
        out += static_cast<char>(trail);
      } else {
        out += static_cast<char>(lead);
      }
      changed = true;
    }
    at += width;
  }
  *text = out;
  return changed;
}

void InitCharRangeConverters(CharRangeConverter converters[kCharRangeConverterCount]) {
  // first, last, target of each range, in Shift-JIS
  static const char *const kRanges[kCharRangeConverterCount][3] = {
      {"\x82\x4F", "\x82\x58", "0"},         // full-width 0..9
      {"\x82\x60", "\x82\x79", "A"},         // full-width A..Z
      {"\x82\x81", "\x82\x9A", "a"},         // full-width a..z
      {"A", "Z", "a"},                       // ASCII capitals
      {"\x83\x40", "\x83\x7E", "\x82\x9F"},  // katakana small a .. mi
      {"\x83\x80", "\x83\x93", "\x82\xDE"},  // katakana mu .. n, past trail 0x7F
  };
  for (int32_t i = 0; i < kCharRangeConverterCount; i++) {
    converters[i].SetRange(kRanges[i][0], kRanges[i][1]);
    converters[i].SetTarget(kRanges[i][0], kRanges[i][2]);
  }
}

void FoldText(std::string *text) {
  static CharRangeConverter converters[kCharRangeConverterCount];
  static bool built = (InitCharRangeConverters(converters), true);
  (void)built;
  for (const CharRangeConverter &converter : converters) converter.Convert(text);
}
