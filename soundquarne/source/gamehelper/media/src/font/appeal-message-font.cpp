// The appeal-card message font: faces 0 (Shift-JIS) and 8 (GB2312), then
// each card's eight messages, row 0 before row 1, behind the balloons'
// prefix.
#include <cstring>

#include "gamehelper-appeal-message-font.h"
#include "gamehelper-appeal.h"
#include "kzm-log.h"

namespace {

// GetAcmFont hands out one shared font set, filled on first use by parsing the messages of the
// appeal cards. The flag g_acm_laid_out keeps later calls from repeating that work. ReleaseAcmFont
// clears it, so the next GetAcmFont builds the set again in the same handle.
constexpr int32_t kAcmCapacity = 8192;
constexpr int32_t kAcmTextureSide = 2048;
constexpr uint32_t kAcmShiftJisCharset = 128, kAcmGb2312Charset = 134;
constexpr int32_t kAcmRows = 2, kAcmColumns = 4;
constexpr size_t kAcmTextBytes = 1024;

bool g_acm_laid_out = false;

FontSetHandle *AcmFontHandle() {
  // Allocated once and kept, so the pointer stays the same across a release and a rebuild.
  static FontSetHandle *set = new FontSetHandle();
  return set;
}

// Appends as much of the message as the buffer holds.
void AppendBounded(char *out, const char *text) {
  const size_t used = std::strlen(out);
  if (used + 1 >= kAcmTextBytes) return;
  // strncat adds its terminator beyond the count, hence the extra 1: with 1000 bytes used, 23 more
  // fit.
  std::strncat(out, text, kAcmTextBytes - used - 1);
}

void LayOutEveryAppealMessage(FontSetHandle *set) {
  for (int32_t index = 0; index < GetAppealCardCount(); ++index) {
    const AppealCardInfo *card = GetAppealCardInfoByIndex(index);
    if (card == nullptr || card->card_id == 0) continue;
    char text[kAcmTextBytes] = {};
    AppendBounded(text, kAppealMessagePrefix);
    for (int32_t row = 0; row < kAcmRows; ++row)
      for (int32_t column = 0; column < kAcmColumns; ++column)
        AppendBounded(text, GetAppealCardText(card->card_id, row, column));
    // The box is not read afterwards; the parse is made for its effect on the set.
    RECT box;
    ParseFontSetText(set, text, &box, nullptr);
  }
}

}  // namespace

FontSetHandle *GetAcmFont() {
  FontSetHandle *set = AcmFontHandle();
  if (!g_acm_laid_out) {
    // The set and its faces must be in place before any message is parsed.
    CreateFontSet(set, kAcmCapacity, kAcmTextureSide, kAcmTextureSide);
    SetFontFace(set, 0, "DFPMaruGothic-SB", kAcmShiftJisCharset);
    SetFontFace(set, 8, "DFPYuanW9-GB", kAcmGb2312Charset);
    LayOutEveryAppealMessage(set);
    g_acm_laid_out = true;
  }
  // Logged on each call, not only after a build; a usage of 4250 prints as 42.50%.
  log_info("`anonymous-namespace'::GetAcmFont",
           "AppealCardMessage Font TextureUsage = %2.2f%%, CharacterMemoryUsage = %2.2f%%",
           GetFontSetTextureUsage(set) / 100.0, GetFontSetChipUsage(set) / 100.0);
  return set;
}

void ReleaseAcmFont() {
  g_acm_laid_out = false;
  ReleaseFontSet(AcmFontHandle());
}
