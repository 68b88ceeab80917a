// Catalog entries and the fixed catalog: 4 x 1024 entries inside the
// object, each owning only its condition list.
#include <cstring>
#include <utility>

#include "gamedata-catalog.h"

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
