// The catalog of unlockable items: 1024 entries for each of four kinds
// (0 a song, 1 a generator, 2 single charts of a music, 3 a second entry
// of a music), each with its condition text in three languages, its state
// in the unlock flow, a release-order date and the charts it sells. It is
// rebuilt from scratch when a scene starts: the built-in table first, then
// every chart of the music database that has a price.
#ifndef GAMEDATA_CATALOG_H
#define GAMEDATA_CATALOG_H

#include <cstdint>
#include <vector>

#include "gamedata-base.h"
#include "kzm-property.h"

enum { kCatalogKinds = 4, kCatalogEntriesPerKind = 1024, kCatalogTextSize = 512 };
enum { kCatalogTextJapanese = 0, kCatalogTextEnglish = 1, kCatalogTextChinese = 2 };

// Shift-JIS "no unlock condition", the reset Japanese text.
extern const char kCatalogNoCondition[];
extern const char kCatalogPcbOnly[];  // "PCB ONLY"

// ownership 2: the player owns the chart.
struct CatalogItem {
  int32_t musicId;
  int32_t difficulty;
  int32_t price;  // -1: none
  int32_t ownership;
};

// States: 0 not offered, 2 locked, 3 condition met, 4 bought in this play,
// 5 everything owned. Moving takes the item list over.
struct CatalogEntry {
  int32_t kind = -1;
  int32_t id = -1;  // -1: empty
  int32_t price = 0;
  int32_t discountedPrice = 0;
  int32_t state = 2;
  int32_t previousState = 2;
  int32_t date = 0;  // YYYYMMDDnn, an ordering key
  char conditionText[3][kCatalogTextSize] = {};
  std::vector<CatalogItem> items;

  CatalogEntry();
  CatalogEntry(CatalogEntry &&other) noexcept;
  CatalogEntry &operator=(CatalogEntry &&other) noexcept;
  CatalogEntry(const CatalogEntry &) = delete;
  CatalogEntry &operator=(const CatalogEntry &) = delete;

  // False (nothing changed) for an unknown music, an unplayable chart or a
  // chart already held, which is merged.
  bool AddItem(int32_t music_id, int32_t difficulty, int32_t item_price, int32_t item_ownership);
  void Recompute();
  // Ignored outside 0..5; both: the acknowledged state follows.
  void SetState(int32_t value, bool both);
  bool IsActive() const { return id != -1 && state != 0; }
  bool StateChanged() const { return state != previousState; }
  bool HasItems() const { return kind == 0 || kind == 2 || kind == 3; }
  bool HasChart(int32_t music_id, int32_t difficulty, bool not_owned_only) const;
  int32_t GetTopDifficulty() const;
  int32_t GetLowestOpenDifficulty() const;
  int32_t GetFirstOpenDifficulty() const;
  int32_t GetFirstMusic(bool not_owned_only) const;
  int32_t GetItemCount() const { return (int32_t)items.size(); }
  const CatalogItem *GetItem(int32_t row) const;
  // The text of the cabinet's region: J Japanese, C Chinese, else English.
  const char *GetConditionText() const;
  bool HasConditionText() const;
  void SetConditionText(int32_t language, const char *text);
  void SetPrice(int32_t value) { price = discountedPrice = value; }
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
  // Every entry overwritten with zeros; the counts stay.
  void Finalize() override;
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }
  // The catalog is never filled from an answer.
  bool ReadResponse(property_node) { return true; }

  // Null outside the kinds and indexes.
  CatalogEntry *GetEntry(int32_t kind, int32_t index);
  int32_t GetCount(int32_t kind) const;
  // The next free row of a kind, counted; null when the kind is full.
  CatalogEntry *AppendEntry(int32_t kind);

 private:
  CatalogEntry entries_[kCatalogKinds][kCatalogEntriesPerKind];
  int32_t counts_[kCatalogKinds] = {};
};

// Catalog queries over the table's object; absent kinds or rows give -1 or
// null.
bool BuildCatalog();
int32_t FindCatalogRow(int32_t kind, int32_t id);
CatalogEntry *GetCatalogEntry(int32_t kind, int32_t row);
CatalogEntry *FindCatalogEntry(int32_t kind, int32_t id);
// Kinds 0, 2, 3 in that order, rows upward.
CatalogEntry *FindCatalogEntryWithChart(int32_t music_id, int32_t difficulty);
// For d = from..4, kinds 0, 2, 3, rows upward: the first entry whose first
// item is of the music and whose top difficulty is d.
CatalogEntry *FindCatalogEntryByTopDifficulty(int32_t music_id, int32_t from_difficulty);
int32_t GetCatalogPriceUpTo(int32_t music_id, int32_t difficulty);
// Kinds 0, 2 and 3: every active entry without items goes to state 0,
// acknowledged.
void RefreshCatalogEntries();

#endif
