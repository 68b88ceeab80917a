// The converted guide texts, built once from the raw rows on first use and
// kept until shutdown; both levels are ordered by their integer keys, so the
// first language of an id is its lowest.
#include <map>
#include <string>

#include "guide/guide-texts.h"
#include "tl2d-guide-text.h"

namespace GraphicUtility {
namespace {

using ConvertedTexts = std::map<int32_t, std::map<int32_t, std::string>>;

ConvertedTexts &ConvertedTable() {
  static ConvertedTexts table;
  return table;
}

// The language's entry of an id, or the lowest one it has; null when none.
template <typename Languages>
const typename Languages::mapped_type *PickLanguage(const Languages &languages, int32_t language) {
  auto found = languages.find(language);
  if (found != languages.end()) return &found->second;
  return languages.empty() ? nullptr : &languages.begin()->second;
}

}  // namespace

void BuildGuideTextTable() {
  ConvertedTexts &table = ConvertedTable();
  if (!table.empty()) return;
  int32_t count = 0;
  const GuideTextRow *rows = GetGuideTextRows(&count);
  for (int32_t i = 0; i < count; ++i)
    MakeLanguageText(table[rows[i].id][rows[i].language], rows[i].language, rows[i].text);
}

const char *GetGuideText(int32_t id, int32_t language) {
  BuildGuideTextTable();
  const ConvertedTexts &table = ConvertedTable();
  auto entry = table.find(id);
  if (entry == table.end()) return "";
  const std::string *text = PickLanguage(entry->second, language);
  return text ? text->c_str() : "";
}

const char16_t *GetGuideTextWide(int32_t language, int32_t id) {
  int32_t count = 0;
  const GuideTextRow *rows = GetGuideTextRows(&count);
  std::map<int32_t, const char16_t *> languages;
  for (int32_t i = 0; i < count; ++i) {
    if (rows[i].id == id) languages[rows[i].language] = rows[i].text;
  }
  const char16_t *const *text = PickLanguage(languages, language);
  return text ? *text : u"";
}

}  // namespace GraphicUtility
