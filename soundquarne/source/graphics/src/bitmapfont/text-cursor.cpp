// Walking a text by characters: Shift-JIS bytes, where a lead byte
// 0x81..0x9F or 0xE0..0xFC takes the next byte too (a lead byte before the
// end stands alone), or UTF-16 units.
#include "bitmapfont/bitmap-font.h"

namespace TL2D {
namespace {

bool IsShiftJisLead(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace

TextCursor MakeTextCursor(const void *text, bool wide) {
  TextCursor cursor = {nullptr, nullptr};
  if (wide) {
    cursor.wide = static_cast<const uint16_t *>(text);
  } else {
    cursor.narrow = static_cast<const uint8_t *>(text);
  }
  return cursor;
}

uint32_t PeekCharacter(const TextCursor &cursor, int32_t *units) {
  *units = 1;
  if (cursor.wide != nullptr) return cursor.wide[0];
  uint8_t lead = cursor.narrow[0];
  if (IsShiftJisLead(lead) && cursor.narrow[1] != 0) {
    *units = 2;
    return static_cast<uint32_t>(lead) << 8 | cursor.narrow[1];
  }
  return lead;
}

uint32_t UnitAt(const TextCursor &cursor, int32_t offset) {
  return cursor.wide != nullptr ? cursor.wide[offset] : cursor.narrow[offset];
}

void AdvanceCursor(TextCursor *cursor, int32_t units) {
  if (cursor->wide != nullptr) {
    cursor->wide += units;
  } else {
    cursor->narrow += units;
  }
}

}  // namespace TL2D
