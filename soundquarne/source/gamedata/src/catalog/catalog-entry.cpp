// Catalog entries: the items a song or chart entry sells, their price with
// the service's discount, the state and the three condition texts.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "catalog/cp936-text.h"
#include "gamedata-catalog.h"
#include "gamedata-cp936.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"

// Implements a catalog entry and the fixed per-kind lists that hold the entries. AppendEntry hands
// out the next slot of a kind, the caller sets its id, state and texts, and AddItem collects its
// charts. AddItem does not touch the entry's price, so Recompute must follow it to sum the charts
// not yet owned and apply the discount. The queries over the items treat ownership 2 as owned and
// give a fixed "none" value for entries whose kind has no items.
const char kCatalogNoCondition[] = "\x89\xf0\x8b\xd6\x8f\xf0\x8c\x8f\x82\xc8\x82\xb5";
const char kCatalogPcbOnly[] = "PCB ONLY";

namespace {

constexpr int32_t kOwned = 2;
// Both the answer when no chart fits and the starting value of the minimum in
// GetLowestOpenDifficulty, so it must stay above every real difficulty.
constexpr int32_t kNoDifficulty = 6;

void copy_text(char *out, const char *text) {
  size_t length = strnlen(text, kCatalogTextSize - 1);
  std::memcpy(out, text, length);
  out[length] = '\0';
}

}  // namespace

CatalogEntry::CatalogEntry() {
  copy_text(conditionText[kCatalogTextJapanese], kCatalogNoCondition);
  copy_text(conditionText[kCatalogTextEnglish], kCatalogPcbOnly);
}

CatalogEntry::CatalogEntry(CatalogEntry &&other) noexcept
    : kind(other.kind),
      id(other.id),
      price(other.price),
      discountedPrice(other.discountedPrice),
      state(other.state),
      previousState(other.previousState),
      date(other.date),
      items(std::move(other.items)) {
  std::memcpy(conditionText, other.conditionText, sizeof conditionText);
  // A moved-from vector is only guaranteed to be valid, not empty, so the source's items are
  // cleared explicitly. Its other fields keep their values.
  other.items.clear();
}

CatalogEntry &CatalogEntry::operator=(CatalogEntry &&other) noexcept {
  // Without this test, assigning an entry to itself would end with its own items cleared.
  if (this == &other) return *this;
  kind = other.kind;
  id = other.id;
  price = other.price;
  discountedPrice = other.discountedPrice;
  state = other.state;
  previousState = other.previousState;
  date = other.date;
  std::memcpy(conditionText, other.conditionText, sizeof conditionText);
  items = std::move(other.items);
  other.items.clear();
  return *this;
}

// Returns true only when a new item was added. False covers both a refused chart and one merged
// into an existing item, so it does not always mean that nothing changed.
bool CatalogEntry::AddItem(int32_t music_id, int32_t difficulty, int32_t item_price,
                           int32_t item_ownership) {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  const MusicInfoData *music = db ? db->FindMusic(music_id) : nullptr;
  if (!music || !GameRules()->chart_playable(music_id, difficulty)) return false;
  // The entry's date becomes the latest among its charts, merged ones included. A distribution
  // date of 20150612 becomes 2015061200, which fits in int32; the product is made in 64 bits, and
  // one that does not fit leaves the date alone.
  int64_t music_date = (int64_t)music->distribution_date * 100;
  if (music_date <= INT32_MAX) date = std::max(date, (int32_t)music_date);
  for (CatalogItem &item : items) {
    if (item.musicId != music_id || item.difficulty != difficulty) continue;
    // -1 stands for no price and must be handled before the minimum, which would otherwise prefer
    // it to every real price. For two real prices, 300 and 250, the item keeps 250.
    if (item.price == -1) item.price = item_price;
    else if (item_price != -1) item.price = std::min(item.price, item_price);
    // The higher value is kept, so a chart already owned does not become purchasable again when it
    // is added with ownership 0.
    item.ownership = std::max(item.ownership, item_ownership);
    return false;
  }
  items.push_back({music_id, difficulty, item_price, item_ownership});
  return true;
}

void CatalogEntry::Recompute() {
  // Entries without items keep the price set directly, as the generators need.
  if (!HasItems() || items.empty()) return;
  int32_t sum = 0;
  for (const CatalogItem &item : items)
    if (item.ownership != kOwned) sum += item.price;
  SetPrice(sum);
  const CCommonGameData *common = GetCommonGameData();
  const CatalogDiscount *discount =
      common ? common->FindCatalogDiscount((uint8_t)kind, (uint32_t)id) : nullptr;
  if (!discount || discount->discount_rate >= 100) return;
  uint32_t whole = (uint32_t)price;
  // The reduction is rounded down, so the remainder favours the higher price: 99 at a rate of 50
  // gives 99 - 49 = 50. Rates of 100 or more never get here.
  discountedPrice = (int32_t)(whole - whole * discount->discount_rate / 100);
}

void CatalogEntry::SetState(int32_t value, bool both) {
  if (value < 0 || value >= 6) return;
  // previousState must be taken before state is overwritten. With both set, the two become equal
  // and no change is visible; values outside 0..5 are ignored.
  previousState = both ? value : state;
  state = value;
}

bool CatalogEntry::HasChart(int32_t music_id, int32_t difficulty, bool not_owned_only) const {
  if (!HasItems()) return false;
  for (const CatalogItem &item : items)
    if (item.musicId == music_id && item.difficulty == difficulty)
      return !(not_owned_only && item.ownership == kOwned);
  return false;
}

int32_t CatalogEntry::GetTopDifficulty() const {
  if (!HasItems()) return kNoDifficulty;
  int32_t top = 0;
  // Owned charts count here, unlike in the two functions that follow. Items present by kind but
  // with an empty list give 0.
  for (const CatalogItem &item : items) top = std::max(top, item.difficulty);
  return top;
}

int32_t CatalogEntry::GetLowestOpenDifficulty() const {
  int32_t lowest = kNoDifficulty;
  if (!HasItems()) return lowest;
  for (const CatalogItem &item : items)
    if (item.ownership != kOwned) lowest = std::min(lowest, item.difficulty);
  return lowest;
}

int32_t CatalogEntry::GetFirstOpenDifficulty() const {
  if (!HasItems()) return kNoDifficulty;
  // Goes by the order in which items were added, so the result can differ from
  // GetLowestOpenDifficulty: open items of difficulty 3 then 1 give 3 here and 1 there.
  for (const CatalogItem &item : items)
    if (item.ownership != kOwned) return item.difficulty;
  return kNoDifficulty;
}

int32_t CatalogEntry::GetFirstMusic(bool not_owned_only) const {
  if (!HasItems()) return -1;
  for (const CatalogItem &item : items)
    if (!not_owned_only || item.ownership != kOwned) return item.musicId;
  return -1;
}

const CatalogItem *CatalogEntry::GetItem(int32_t row) const {
  // Points into items, so it must not be held across an AddItem call.
  return row >= 0 && row < GetItemCount() ? &items[(size_t)row] : nullptr;
}

const char *CatalogEntry::GetConditionText() const {
  switch (GameRules()->soft_region()) {
    case 0: return conditionText[kCatalogTextJapanese];
    case 4: return conditionText[kCatalogTextChinese];
    default: return conditionText[kCatalogTextEnglish];
  }
}

bool CatalogEntry::HasConditionText() const {
  const char *japanese = conditionText[kCatalogTextJapanese];
  // Only the Japanese slot is tested, against both default texts. An entry whose English or
  // Chinese text alone was set therefore still counts as having no condition.
  return std::strcmp(japanese, kCatalogNoCondition) != 0 && std::strcmp(japanese, kCatalogPcbOnly) != 0;
}

void CatalogEntry::SetConditionText(int32_t language, const char *text) {
  if (language >= 0 && language < 3) copy_text(conditionText[language], text ? text : "");
}

void SetCatalogChineseText(CatalogEntry *entry, const wchar_t *format, const char *title) {
  std::string formatted;
  FormatCp936(&formatted, format, (std::string("[f:0]") + title + "[/f]").c_str());
  std::string text = "[sz:16][f:8]" + formatted;
  char *out = entry->conditionText[kCatalogTextChinese];
  // The limit is applied at a character boundary, because cutting a two-byte character in half
  // would spoil the end of the text. One byte is reserved for the terminator.
  size_t length = gamedata_catalog::whole_characters(text, kCatalogTextSize - 1);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

// --- the object ------------------------------------------------------------

void CCatalogInfoGameData::Initialize() {
  // Assigning a fresh entry also brings back the default condition texts, whereas Finalize blanks
  // them to zero bytes.
  for (auto &kind : entries_)
    for (CatalogEntry &entry : kind) entry = CatalogEntry();
  for (int32_t &count : counts_) count = 0;
}

void CCatalogInfoGameData::Finalize() {
  for (auto &kind : entries_) {
    for (CatalogEntry &entry : kind) {
      entry.kind = entry.id = entry.price = entry.discountedPrice = 0;
      entry.state = entry.previousState = entry.date = 0;
      std::memset(entry.conditionText, 0, sizeof entry.conditionText);
      entry.items.clear();
    }
  }
}

CatalogEntry *CCatalogInfoGameData::GetEntry(int32_t kind, int32_t index) {
  // The index is checked against the capacity, not the count, so a slot that AppendEntry has not
  // handed out yet can also be returned.
  if (kind < 0 || kind >= kCatalogKinds || index < 0 || index >= kCatalogEntriesPerKind)
    return nullptr;
  return &entries_[kind][index];
}

int32_t CCatalogInfoGameData::GetCount(int32_t kind) const {
  return kind >= 0 && kind < kCatalogKinds ? counts_[kind] : 0;
}

CatalogEntry *CCatalogInfoGameData::AppendEntry(int32_t kind) {
  if (kind < 0 || kind >= kCatalogKinds || counts_[kind] >= kCatalogEntriesPerKind) return nullptr;
  // The slot is counted before the caller fills it. Slots already handed out do not move, so
  // earlier entry pointers stay usable after an append.
  CatalogEntry *entry = &entries_[kind][counts_[kind]++];
  entry->kind = kind;
  return entry;
}
