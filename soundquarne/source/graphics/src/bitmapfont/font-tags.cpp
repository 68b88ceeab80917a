// Reading one tag. Parameters are read only between the name and the
// closing '>', so no parameter reader can run past its tag.
#include "bitmapfont/font-tags.h"

namespace TL2D {
namespace {

struct Span {
  const TextCursor *text;
  int32_t at, end;  // offsets of the next unit and of the '>'
};

uint32_t Lower(uint32_t unit) { return unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit; }
bool IsDigit(uint32_t unit) { return unit >= '0' && unit <= '9'; }
int32_t HexValue(uint32_t unit) {
  if (IsDigit(unit)) return static_cast<int32_t>(unit - '0');
  uint32_t lower = Lower(unit);
  if (lower >= 'a' && lower <= 'f') return static_cast<int32_t>(lower - 'a' + 10);
  return -1;
}

uint32_t ReadHexDigits(Span *span) {
  while (span->at < span->end && HexValue(UnitAt(*span->text, span->at)) < 0) span->at++;
  uint32_t value = 0;
  for (int32_t n = 0; n < 8 && span->at < span->end; n++, span->at++) {
    int32_t digit = HexValue(UnitAt(*span->text, span->at));
    if (digit < 0) break;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

// The next decimal integer, skipping what is not part of one; a '-' just
// before the digits makes it negative.
int32_t ReadInteger(Span *span) {
  while (span->at < span->end && !IsDigit(UnitAt(*span->text, span->at))) span->at++;
  bool negative = span->at > 0 && UnitAt(*span->text, span->at - 1) == '-';
  uint32_t value = 0;
  for (; span->at < span->end && IsDigit(UnitAt(*span->text, span->at)); span->at++)
    value = value * 10u + (UnitAt(*span->text, span->at) - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

// Digits with up to four decimals.
float ReadDecimal(Span *span) {
  float value = static_cast<float>(ReadInteger(span));
  if (span->at >= span->end || UnitAt(*span->text, span->at) != '.') return value;
  span->at++;
  float fraction = 0.0f, unit = 1.0f;
  for (int32_t n = 0; n < 4 && span->at < span->end && IsDigit(UnitAt(*span->text, span->at));
       n++, span->at++) {
    unit /= 10.0f;
    fraction += unit * static_cast<float>(UnitAt(*span->text, span->at) - '0');
  }
  for (; span->at < span->end && IsDigit(UnitAt(*span->text, span->at)); span->at++) {
  }
  return value < 0 ? value - fraction : value + fraction;
}

struct TagName {
  const char *name;
  FontTagKind kind;
};
const TagName kTagNames[] = {{"color", kFontTagColor}, {"tt", kFontTagCells},
                             {"font", kFontTagFont},   {"pitch", kFontTagPitch},
                             {"scale", kFontTagScale}};

// The offset of the first '>' after the '<', or 0 when there is none.
int32_t FindClose(const TextCursor &at) {
  for (int32_t i = 1;; i++) {
    uint32_t unit = UnitAt(at, i);
    if (unit == 0) return 0;
    if (unit == '>') return i;
  }
}

// The name at the offset, its length in *length.
FontTagKind MatchName(const TextCursor &at, int32_t offset, int32_t end, int32_t *length) {
  for (const TagName &entry : kTagNames) {
    int32_t n = 0;
    while (entry.name[n] != '\0' && offset + n < end &&
           Lower(UnitAt(at, offset + n)) == static_cast<uint32_t>(entry.name[n]))
      n++;
    if (entry.name[n] == '\0') {
      *length = n;
      return entry.kind;
    }
  }
  return kFontTagUnknown;
}

}  // namespace

FontTag ReadFontTag(const TextCursor &at) {
  FontTag tag = {};
  if (UnitAt(at, 1) == '<') {
    tag.kind = kFontTagLiteralLess;
    tag.length = 2;
    return tag;
  }
  int32_t end = FindClose(at);
  if (end == 0) {
    tag.kind = kFontTagNone;
    tag.length = 1;
    return tag;
  }
  tag.length = end + 1;
  int32_t nameAt = 1;
  if (UnitAt(at, 1) == '/') {
    tag.closing = true;
    nameAt = 2;
  }
  int32_t nameLength = 0;
  tag.kind = MatchName(at, nameAt, end, &nameLength);
  if (tag.closing || tag.kind == kFontTagUnknown) return tag;
  Span span = {&at, nameAt + nameLength, end};
  switch (tag.kind) {
    case kFontTagColor: tag.color = ReadHexDigits(&span); break;
    case kFontTagScale:
      tag.firstScale = ReadDecimal(&span);
      tag.secondScale = ReadDecimal(&span);
      break;
    default:
      tag.first = ReadInteger(&span);
      tag.second = ReadInteger(&span);
      break;
  }
  return tag;
}

uint32_t ParseHexColour(const void *text, bool wide) {
  TextCursor cursor = MakeTextCursor(text, wide);
  int32_t end = 0;
  while (UnitAt(cursor, end) != 0) end++;
  Span span = {&cursor, 0, end};
  return ReadHexDigits(&span);
}

}  // namespace TL2D
