// The cabinet's text language, set once from its region at start-up.
#include "tl2d-guide-text.h"

namespace GraphicUtility {

static int32_t g_textLanguage = kLanguageJapanese;

int32_t *GetLanguageSetting() { return &g_textLanguage; }

int32_t GetLanguage(const int32_t *setting) { return *setting; }

void SetLanguage(int32_t *setting, int32_t language) { *setting = language; }

void InitLanguageSetting(int32_t *setting, int32_t regionCode) {
  *setting = regionCode == kChineseRegion ? kLanguageChinese : kLanguageJapanese;
}

}  // namespace GraphicUtility
