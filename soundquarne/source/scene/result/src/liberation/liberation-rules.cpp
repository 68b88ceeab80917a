// Which track a play opens: the day's record, the filter text read one
// character at a time, the candidates the catalog offers and the draw.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "app-numbers.h"
#include "gamedata-catalog.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
#include "gamedata-music-info.h"
#include "gamedata-music-records.h"
#include "gamedata-player-params.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "result-track-liberation.h"

namespace {

constexpr int32_t kLiberationTodayParamType = 4, kLiberationTodayParamId = 1;
// An entry qualifies for the draw in state 3 and is moved to state 5 once each of its items has
// ownership 2.
constexpr int32_t kLiberationOfferedState = 3, kLiberationAllOwnedState = 5, kLiberationOwned = 2;
constexpr int32_t kLiberationLockedBits = 0x8;
constexpr uint32_t kLiberationHiddenBit = 0x80000000u;
// A number grows no further: every list value the filter can name is
// smaller, and the digits of a long text cannot overflow it.
constexpr int32_t kFilterNumberCap = 100000000;
// A key longer than this matches none of the five.
constexpr size_t kFilterKeyMax = 8;

// The colon counts as a key letter, so a key is gathered together with its colon and compared as
// "M:" or "D:".
bool IsFilterKeyLetter(char c) { return c == ':' || c == 'D' || c == 'E' || c == 'L' || c == 'M' || c == 'V'; }

// Some difficulty of the music may be played: its lock word has neither
// the locked bit nor the hidden bit.
bool LiberationAnyDifficultyOpen(int32_t musicId) {
  for (int32_t d = 0; d < kDifficultyCount; ++d) {
    // The word is made unsigned so that the test of its top bit works on plain bits and not on a
    // negative number.
    uint32_t word = (uint32_t)GetMusicRecordValue(musicId, d);
    if ((word & kLiberationLockedBits) == 0 && (word & kLiberationHiddenBit) == 0) return true;
  }
  return false;
}

// Returns a pointer into the entry's own items, or null when the entry has none or all are owned.
const CatalogItem *FirstUnopenedItem(const CatalogEntry &entry) {
  for (const CatalogItem &item : entry.items)
    if (item.ownership != kLiberationOwned) return &item;
  return nullptr;
}

}  // namespace

// Must run after the music list is filled, because the binary search in Passes reads only this
// sorted copy.
void LiberationFilter::Index() {
  sortedMusicIds.assign(musicIds.values, musicIds.values + musicIds.count);
  std::sort(sortedMusicIds.begin(), sortedMusicIds.end());
}

bool LiberationFilter::Passes(const MusicInfoData &music, int32_t difficulty) const {
  // An empty music list lets any music through, just as a date of 0 sets no date limit.
  bool musicPasses = musicIds.count == 0 ||
                     std::binary_search(sortedMusicIds.begin(), sortedMusicIds.end(), music.music_id);
  return musicPasses && difficulties.Passes(difficulty) &&
         levels.Passes(music.GetLevel(difficulty)) && versions.Passes(music.GetVersion(difficulty)) &&
         (date == 0 || (int64_t)music.GetDistributionDate() <= (int64_t)date);
}

namespace TrackLiberationComponent {

void CTrackLiberationComponent::ClearChoice() {
  pickedMusicId_ = -1;
  pickedDifficulties_ = 0;
}

// A range walks its values only while the list has room; the date keeps
// the last.
void CTrackLiberationComponent::ApplyFilterValue(const char *key, int32_t first, int32_t last) {
  if (std::strcmp(key, "D:") == 0) {
    filter_.date = last;
    return;
  }
  // The counter is 64 bits wide so that stepping past the last value cannot overflow. A range
  // whose end is below its start adds nothing. Levels are stored one lower than written: "L:10"
  // adds 9.
  auto fill = [first, last](auto *list, int32_t offset) {
    for (int64_t v = first; v <= last && !list->IsFull(); ++v) list->Add((int32_t)v - offset);
  };
  if (std::strcmp(key, "M:") == 0) fill(&filter_.musicIds, 0);
  else if (std::strcmp(key, "E:") == 0) fill(&filter_.difficulties, 0);
  else if (std::strcmp(key, "L:") == 0) fill(&filter_.levels, 1);
  else if (std::strcmp(key, "V:") == 0) fill(&filter_.versions, 0);
}

bool CTrackLiberationComponent::ParseFilter(const char *text) {
  if (!text) return false;
  ClearChoice();
  candidates_.clear();
  filter_ = LiberationFilter();
  // At most nine characters are stored in these ten bytes, so the last one stays zero and ends the
  // string for strcmp.
  char key[kFilterKeyMax + 2] = {};
  size_t keyLength = 0;
  int32_t number = -1, rangeStart = -1;
  for (size_t i = 0;; ++i) {
    char c = text[i];
    if (std::isdigit((unsigned char)c)) {
      // -1 means no digit was read yet, which keeps a written 0 distinct. At the cap the next step
      // gives at most 1000000009, which still fits 32 bits before min lowers it again.
      number = std::min((number < 0 ? 0 : number) * 10 + (c - '0'), kFilterNumberCap);
    } else if (c == '-') {
      // In "M:3-5,9" the dash moves 3 to the range start, the comma applies 3 to 5, and the end of
      // the text applies 9 alone.
      rangeStart = number;
      number = -1;
    } else if (IsFilterKeyLetter(c)) {
      if (keyLength <= kFilterKeyMax) key[keyLength++] = c;
    } else if (c == ' ' || c == ',' || c == '\0') {
      // The terminating zero is handled like a separator, so the last value is applied before the
      // loop ends.
      ApplyFilterValue(key, rangeStart < 0 ? number : rangeStart, number);
      number = rangeStart = -1;
      // Only a blank ends the key; after a comma the next value still belongs to the same list.
      if (c == ' ') std::memset(key, 0, sizeof key), keyLength = 0;
      if (c == '\0') break;
    }
  }
  filter_.Index();
  return false;
}

void CTrackLiberationComponent::AddCandidate(int32_t musicId, int32_t bits) {
  // Each music has one candidate, however many entries offer it, so repeated offers add
  // difficulties but not chances in the draw. With the list full, a music already in it can still
  // gain bits while a new one is dropped.
  for (LiberationCandidate &candidate : candidates_) {
    if (candidate.musicId != musicId) continue;
    candidate.difficulties |= bits;
    return;
  }
  if ((int32_t)candidates_.size() < kLiberationCandidatesMax) candidates_.push_back({musicId, bits});
}

// Uses the filter as ParseFilter left it. Without a catalog the list just stays empty.
bool CTrackLiberationComponent::CollectCandidates() {
  ClearChoice();
  candidates_.clear();
  CCatalogInfoGameData *catalog = GetCatalogInfoGameData();
  for (int32_t kind = 0; catalog && kind < kCatalogKinds; ++kind) {
    for (int32_t row = 0; row < catalog->GetCount(kind); ++row) {
      const CatalogEntry *entry = catalog->GetEntry(kind, row);
      if (!entry->HasItems() || entry->state != kLiberationOfferedState || entry->HasConditionText()) continue;
      int32_t musicId = -1, bits = 0;
      for (const CatalogItem &item : entry->items) {
        if (item.ownership == kLiberationOwned || item.difficulty < 0 || item.difficulty >= kDifficultyCount) continue;
        const MusicInfoData *music = FindMusicInfo(item.musicId);
        if (!music || !IsAnyDifficultyPlayableInfo(music) || !filter_.Passes(*music, item.difficulty)) continue;
        musicId = item.musicId;
        // Difficulties 0 and 2 passing, for example, give 1 | 4 = 5.
        bits |= 1 << item.difficulty;
      }
      if (musicId >= 0 && bits != 0) AddCandidate(musicId, bits);
    }
  }
  return true;
}

// Every entry whose first item still to open is of the music takes the
// music's records over; a wholly owned one is done, the others repriced.
void CTrackLiberationComponent::RefreshCatalogForMusic(int32_t musicId) {
  CCatalogInfoGameData *catalog = GetCatalogInfoGameData();
  for (int32_t kind = 0; catalog && kind < kCatalogKinds; ++kind) {
    for (int32_t row = 0; row < catalog->GetCount(kind); ++row) {
      CatalogEntry *entry = catalog->GetEntry(kind, row);
      // The match relies on the ownership held in the entry before the loop below overwrites it.
      // An entry already wholly owned gives null and is left alone.
      const CatalogItem *first = FirstUnopenedItem(*entry);
      if (!first || first->musicId != musicId) continue;
      bool allOwned = true;
      for (CatalogItem &item : entry->items) {
        item.ownership = GetMusicRecordValue(item.musicId, item.difficulty);
        allOwned = allOwned && item.ownership == kLiberationOwned;
      }
      if (allOwned) entry->SetState(kLiberationAllOwnedState, false);
      else entry->Recompute();
    }
  }
}

bool CTrackLiberationComponent::PickTrack() {
  if (candidates_.empty()) {
    pickedMusicId_ = -1;
    return false;
  }
  const LiberationCandidate &picked = candidates_[(size_t)RandomInt((int32_t)candidates_.size())];
  pickedMusicId_ = picked.musicId;
  pickedDifficulties_ = picked.difficulties;
  // The flags are set before the lock test and the catalog refresh, since both of those read the
  // music's records.
  for (int32_t d = 0; d < kDifficultyCount; ++d)
    if (pickedDifficulties_ & (1 << d)) SetMusicItemFlag(pickedMusicId_, d);
  if (LiberationAnyDifficultyOpen(pickedMusicId_)) SetLastMusicId(pickedMusicId_);
  RefreshCatalogForMusic(pickedMusicId_);
  return true;
}

// The limit is the last entry's: every entry is visited and overwrites it.
void CTrackLiberationComponent::Prepare() {
  CExtendGameData *extend = GetExtendGameData();
  int32_t entries = extend ? extend->GetCount(kLiberationExtendType) : 0;
  if (!IsPlayerEntered() || entries <= 0) return;
  // The clamp keeps the limit within the day's slots, which the indexing further down depends on.
  for (int32_t i = 0; i < entries; ++i)
    dailyLimit_ = std::max(0, std::min(extend->GetEntry(kLiberationExtendType, i)->GetParam(0), (int32_t)kLiberationTodayMax));
  PlayerParamData *record = GetPlayerParamGameData()->GetList(kLiberationTodayParamType, kLiberationTodayParamId);
  if (GetLoadedTodayCount() == 0)
    for (int32_t i = 0; i < kLiberationTodayMax; ++i) record->SetValue(i, -1);
  if (IsVorsenMode()) return;
  todayCount_ = 0;
  // All slots are copied, but only those below the limit count, and both 0 and -1 mean empty. With
  // a limit of 3 and the values 12, -1, -1 the count is 1, so a new pick goes into slot 1.
  for (int32_t i = 0; i < kLiberationTodayMax; ++i) {
    todayMusicIds_[i] = record->GetValue(i);
    if (i < dailyLimit_ && todayMusicIds_[i] != 0 && todayMusicIds_[i] != -1) ++todayCount_;
  }
  if (dailyLimit_ == 0 || todayCount_ >= dailyLimit_) return;
  // Entries are tried in order until one yields a track; one without filter text is skipped, and
  // one whose filter leaves no candidates passes the turn on.
  for (int32_t i = 0; i < entries && candidates_.empty(); ++i) {
    const ExtendData *entry = extend->GetEntry(kLiberationExtendType, i);
    if (entry->GetString(1)[0] == '\0') continue;
    ParseFilter(entry->GetString(1));
    CollectCandidates();
    if (!PickTrack()) continue;
    eventText_ = entry->GetString(IsSoftRegionJ() ? 2 : 3);
    break;
  }
  if (pickedMusicId_ == -1) return;
  // The count is below the limit here, so the slot exists. The player's record gets the same value
  // in the same slot, where the loop above reads it back.
  todayMusicIds_[todayCount_] = pickedMusicId_;
  record->SetValue(todayCount_, pickedMusicId_);
}

// Lists the picked difficulties in ascending order, leaving out those not playable and stopping at
// the display maximum. Without a pick no bit is set, so the result is empty.
std::vector<int32_t> CTrackLiberationComponent::GetShownDifficulties() const {
  std::vector<int32_t> shown;
  for (int32_t d = 0; d < kDifficultyCount && (int32_t)shown.size() < kLiberationShownMax; ++d)
    if ((pickedDifficulties_ & (1 << d)) && IsMusicDifficultyPlayableById(pickedMusicId_, d)) shown.push_back(d);
  return shown;
}

}  // namespace TrackLiberationComponent
