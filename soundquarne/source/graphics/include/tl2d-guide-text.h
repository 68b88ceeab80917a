// Guide texts of the front-end screens in the cabinet's text language, and
// the text-language setting every scene reads. A guide text is markup for
// the decorated text objects: the language's font tag, then the text in the
// language's multibyte code page. Main thread only.
#ifndef TL2D_GUIDE_TEXT_H
#define TL2D_GUIDE_TEXT_H

#include <cstdint>
#include <string>

namespace GraphicUtility {

enum TextLanguage : int32_t { kLanguageJapanese = 0, kLanguageChinese = 1 };

// The cabinet region whose screens are in Chinese.
constexpr int32_t kChineseRegion = 4;
// Bytes a converted text may take, its terminating zero included.
constexpr size_t kLanguageTextCapacity = 1024;

// The converted text of an id: the language's own, else the text of the
// lowest language the id has; "" for an id the table does not hold. Owned
// by the table until shutdown.
const char *GetGuideText(int32_t id, int32_t language);
// The raw text by the same rules, or u"".
const char16_t *GetGuideTextWide(int32_t language, int32_t id);
// Converts every text once; later calls do nothing.
void BuildGuideTextTable();

int32_t *GetLanguageSetting();
int32_t GetLanguage(const int32_t *setting);
void SetLanguage(int32_t *setting, int32_t language);
void InitLanguageSetting(int32_t *setting, int32_t regionCode);

// out becomes the language's font tag and text, cut at a whole character
// so that it fits kLanguageTextCapacity; characters the code page lacks
// become "?". A language without a code page gives "".
std::string &MakeLanguageText(std::string &out, int32_t language, const char16_t *text);
// The same without the font tag: the text alone in the language's code page.
std::string &MakeCodePageText(std::string &out, int32_t language, const char16_t *text);
// A screen's own Japanese text, written as u"...", in the code page the
// fonts read narrow text in: the same pointer for the same text, kept until
// the program ends, so that tables and formats can hold it. Any thread.
const char *JapaneseText(const char16_t *text);

}  // namespace GraphicUtility

#endif
