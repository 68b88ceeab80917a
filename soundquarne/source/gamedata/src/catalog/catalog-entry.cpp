// Catalog entries and the fixed catalog: 4 x 1024 entries inside the
// object, each owning only its condition list.
#include <cstring>
#include <string>
#include <utility>

#include "catalog/cp936-text.h"
#include "gamedata-catalog.h"
#include "gamedata-cp936.h"

CatalogEntry::CatalogEntry(CatalogEntry &&other) noexcept
    : kind(other.kind), id(other.id), conditions(std::move(other.conditions)) {
  std::memcpy(values, other.values, sizeof values);
  std::memcpy(textJapanese, other.textJapanese, sizeof textJapanese);
  std::memcpy(textEnglish, other.textEnglish, sizeof textEnglish);
  std::memcpy(textChinese, other.textChinese, sizeof textChinese);
  other.conditions.clear();
}

CatalogEntry &CatalogEntry::operator=(CatalogEntry &&other) noexcept {
  if (this == &other) return *this;
  kind = other.kind;
  id = other.id;
  std::memcpy(values, other.values, sizeof values);
  std::memcpy(textJapanese, other.textJapanese, sizeof textJapanese);
  std::memcpy(textEnglish, other.textEnglish, sizeof textEnglish);
  std::memcpy(textChinese, other.textChinese, sizeof textChinese);
  conditions = std::move(other.conditions);
  other.conditions.clear();
  return *this;
}

void CCatalogInfoGameData::Initialize() {
  for (auto &kind : entries_)
    for (CatalogEntry &entry : kind) entry = CatalogEntry();
  for (int32_t &count : counts_) count = 0;
}

CatalogEntry *CCatalogInfoGameData::GetEntry(int32_t kind, int32_t index) {
  if (kind < 0 || kind >= kCatalogKinds || index < 0 || index >= kCatalogEntriesPerKind)
    return nullptr;
  return &entries_[kind][index];
}

int32_t CCatalogInfoGameData::GetCount(int32_t kind) const {
  return kind >= 0 && kind < kCatalogKinds ? counts_[kind] : 0;
}

void SetCatalogChineseText(CatalogEntry *entry, const wchar_t *format, const char *title) {
  std::string formatted;
  FormatCp936(&formatted, format, (std::string("[f:0]") + title + "[/f]").c_str());
  std::string text = "[sz:16][f:8]" + formatted;
  size_t length = gamedata_catalog::whole_characters(text, sizeof entry->textChinese - 1);
  std::memcpy(entry->textChinese, text.data(), length);
  entry->textChinese[length] = '\0';
}
