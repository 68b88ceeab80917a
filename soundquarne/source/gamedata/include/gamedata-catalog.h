// The catalog of unlockable items: 1024 entries for each of four kinds,
// each with its unlock condition texts in three languages and a list of
// chart conditions. Entries move as whole values.
#ifndef GAMEDATA_CATALOG_H
#define GAMEDATA_CATALOG_H

#include <cstdint>
#include <vector>

#include "gamedata-base.h"

enum { kCatalogKinds = 4, kCatalogEntriesPerKind = 1024, kCatalogTextSize = 512 };

struct CatalogCondition {
  int32_t musicId;
  int32_t difficulty;
  int32_t bestValue;
  int32_t state;
};

// Moving copies the seven values and the three texts whole and takes the
// condition list over, leaving the source's list empty.
struct CatalogEntry {
  int32_t kind = 0;
  int32_t id = 0;
  int32_t values[5] = {};
  char textJapanese[kCatalogTextSize] = {};
  char textEnglish[kCatalogTextSize] = {};
  char textChinese[kCatalogTextSize] = {};  // code page 936
  std::vector<CatalogCondition> conditions;

  CatalogEntry() = default;
  CatalogEntry(CatalogEntry &&other) noexcept;
  CatalogEntry &operator=(CatalogEntry &&other) noexcept;
  CatalogEntry(const CatalogEntry &) = delete;
  CatalogEntry &operator=(const CatalogEntry &) = delete;
};

// The Simplified Chinese condition text of an entry: "[sz:16][f:8]" and the
// code page 936 format of the wide template, whose one "%s" takes the
// title set in font 0 ("[f:0]" title "[/f]"); cut at a character boundary
// to the entry's 512 bytes.
void SetCatalogChineseText(CatalogEntry *entry, const wchar_t *format, const char *title);

class CCatalogInfoGameData : public CBaseGameData {
 public:
  CCatalogInfoGameData() = default;
  // Every entry back to its reset state, every count 0.
  void Initialize() override;
  void Finalize() override {}
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }

  // Null outside the kinds and indexes.
  CatalogEntry *GetEntry(int32_t kind, int32_t index);
  int32_t GetCount(int32_t kind) const;

 private:
  CatalogEntry entries_[kCatalogKinds][kCatalogEntriesPerKind];
  int32_t counts_[kCatalogKinds] = {};
};

#endif
