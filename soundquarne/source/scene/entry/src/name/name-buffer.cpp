// The name buffer and the wheel's letter table. The confirm and delete
// positions are compared as the codes 45 and 46, which are also the
// codes of "-" and ".": a letter position is never one of them, so the
// table's own "-" (42) and "." (43) stay letters.
#include <cstring>

#include "entry-name-entry.h"
#include "tl2d-number-clips.h"
#include "ui-taboo.h"

namespace {

constexpr int32_t kLetterSpriteKind = 0;
// A to Z are positions 0 to 25, the digits 26 to 35 and the signs start at 36 with "!". Spaces
// fill the end, so the confirm and delete positions have no character of their own.
const char kWheelLetters[kNameWheelPositions + 1] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?#$&*-.   ";

bool IsLetterPosition(int32_t position) { return position >= 0 && position < kNameLetterCount; }

}  // namespace

void NameEntryBuffer::Clear() {
  std::memset(text_, 0, sizeof text_);
  for (int32_t &position : positions_) position = -1;
  length_ = 0;
  full_ = false;
}

// Only the counters go back. The old text stays readable until the next Append writes index 0 and
// ends the text behind it.
void NameEntryBuffer::ResetLength() {
  length_ = 0;
  full_ = false;
}

void NameEntryBuffer::SetDefault() {
  std::memset(text_, 0, sizeof text_);
  full_ = false;
  std::memcpy(text_, kDefaultPlayerName, sizeof kDefaultPlayerName);
  length_ = static_cast<int32_t>(sizeof kDefaultPlayerName) - 1;
}

// Returns 1 only for a confirm with at least one letter. A confirm on an empty buffer fills in the
// default name and returns 0.
int32_t NameEntryBuffer::Append(int32_t position) {
  if (position == kNameConfirmPosition) {
    if (length_ > 0) return 1;
    SetDefault();
    return 0;
  }
  if (position == kNameDeletePosition) {
    DeleteLast();
    return 0;
  }
  if (!IsLetterPosition(position)) return 0;
  text_[length_] = kWheelLetters[position];
  positions_[length_] = position;
  if (length_ == kNameMaxLetters - 1) full_ = true;
  // length_ stops at the last index and full_ tells a full name from one that is a letter short.
  // With eight slots the eighth letter leaves length_ at 7 and the terminator at index 8; a
  // further letter replaces the eighth.
  length_ = length_ + 1 < kNameMaxLetters ? length_ + 1 : kNameMaxLetters - 1;
  text_[full_ ? kNameMaxLetters : length_] = '\0';
  return 0;
}

int32_t NameEntryBuffer::DeleteLast() {
  // In a full buffer length_ already points at the last letter, so it is not lowered. On an empty
  // buffer the call changes no length.
  if (!full_ && length_ > 0) --length_;
  text_[length_] = '\0';
  positions_[length_] = -1;
  full_ = false;
  return length_;
}

int32_t NameEntryBuffer::GetPosition(int32_t index) const {
  return index >= 0 && index < kNameMaxLetters ? positions_[index] : -1;
}

char GetNameLetter(int32_t position) {
  return position >= 0 && position < kNameWheelPositions ? kWheelLetters[position] : ' ';
}

int32_t GetNameLetterPosition(const NameEntryBuffer &buffer, int32_t index) { return buffer.GetPosition(index); }

const char *GetNamePositionPicture(int32_t position) {
  // The two command positions must be tested before the table, which holds only spaces for them.
  if (position == kNameConfirmPosition) return "name_moji_ok";
  if (position == kNameDeletePosition) return "name_moji_back";
  return GetNameCharPicture(GetNameLetter(position));
}

const char *GetNameCharPicture(char character) {
  return GraphicUtility::GetCharSpriteName(static_cast<uint8_t>(character), kLetterSpriteKind);
}

const char *GetNameTextPicture(const char *text, int32_t index) {
  size_t length = text != nullptr ? strnlen(text, kNameMaxLetters) : 0;
  return GetNameCharPicture(index >= 0 && static_cast<size_t>(index) < length ? text[index] : ' ');
}

// A null or empty text counts as blank too.
bool IsBlankName(const char *text) {
  for (int32_t i = 0; text != nullptr && i < kNameMaxLetters && text[i] != '\0'; ++i)
    if (text[i] != ' ') return false;
  return true;
}

bool IsTabooName(const char *name) { return GetTabooList()->IsTaboo(name); }
