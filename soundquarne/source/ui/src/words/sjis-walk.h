// Stepping through a Shift-JIS text: a lead byte and the byte after it
// make one character; a lead byte at the very end stands alone.
#ifndef UI_WORDS_SJIS_WALK_H
#define UI_WORDS_SJIS_WALK_H

#include <cstddef>
#include <string>

#include "ui-text-fold.h"

inline size_t CharacterBytes(const std::string &text, size_t at) {
  return IsLeadByte(text.c_str() + at) && at + 1 < text.size() ? 2 : 1;
}

#endif
