// The music database object: the two lists with their id indexes, the
// latest date and the marked-chart list. Invariant: every index entry
// names a position of its own list, the last record of that id.
#include <algorithm>

#include "gamedata-music-db.h"

const char kMusicDbPath[] = "/data/others/music_db.xml";

// Each list is cleared together with its index, since an index entry is a position and would
// otherwise point past the end of an empty list.
void CMusicInfoGameData::Finalize() {
  baseList_.clear();
  baseIndex_.clear();
  overrideList_.clear();
  overrideIndex_.clear();
}

// Drops the replacements too; they return only with the next LoadMusicOverrides.
void CMusicInfoGameData::Reset() {
  Finalize();
  LoadMusicDb();
}

// Appending may move the storage, so pointers from earlier lookups must not be used afterwards. A
// repeated id stays in the list twice while the index moves to the newer one.
void CMusicInfoGameData::AddMusic(const MusicInfoData &record) {
  baseList_.push_back(record);
  baseIndex_[record.music_id] = baseList_.size() - 1;
}

const MusicInfoData *CMusicInfoGameData::FindOverride(int32_t music_id) const {
  auto found = overrideIndex_.find(music_id);
  return found == overrideIndex_.end() ? nullptr : &overrideList_[found->second];
}

// The id must exist in the base list: a replacement alone does not make a music findable.
const MusicInfoData *CMusicInfoGameData::FindMusic(int32_t music_id) const {
  auto found = baseIndex_.find(music_id);
  if (found == baseIndex_.end()) return nullptr;
  const MusicInfoData *replacement = FindOverride(music_id);
  return replacement ? replacement : &baseList_[found->second];
}

// Positions count the base list, so replacements change what a position returns but not the count
// or the order.
const MusicInfoData *CMusicInfoGameData::GetMusicByIndex(int32_t index) const {
  if (index < 0 || index >= GetMusicCount()) return nullptr;
  const MusicInfoData *base = &baseList_[(size_t)index];
  const MusicInfoData *replacement = FindOverride(base->music_id);
  return replacement ? replacement : base;
}

// Scans from the front and gives the first position of the id, or -1.
int32_t CMusicInfoGameData::IndexOfMusic(int32_t music_id) const {
  for (size_t i = 0; i < baseList_.size(); ++i)
    if (baseList_[i].music_id == music_id) return (int32_t)i;
  return -1;
}

// The write lands in the replacement when there is one, and the base record then keeps its own
// volume.
void CMusicInfoGameData::SetVolume(int32_t music_id, int32_t volume) {
  // The effective record is the one that answers lookups by id.
  MusicInfoData *record = const_cast<MusicInfoData *>(FindMusic(music_id));
  if (record) record->SetVolume(volume);
}

// Goes through the index, so each id counts once, by its last base record. A date counts only if
// the record is fixed and at least one difficulty has a limited value other than 0; with none, the
// result is 0.
void CMusicInfoGameData::ComputeLatestDate() {
  latestDate_ = 0;
  for (const auto &entry : baseIndex_) {
    const MusicInfoData &record = baseList_[entry.second];
    if (!record.is_fixed || record.distribution_date <= latestDate_) continue;
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      if (record.GetLimited(d) != 0) {
        latestDate_ = record.distribution_date;
        break;
      }
    }
  }
}

// --- marked charts -------------------------------------------------------

namespace {

// A packed chart is music times 100 plus a bit mask: 123405 is music 1234 with bits 4 and 1. The
// mask must stay below 100 or it would run into the music number.
int32_t packed_music(int32_t packed) { return packed / 100; }
int32_t packed_mask(int32_t packed) { return packed % 100; }

}  // namespace

// One shared bit is enough: with 123405 in the list, 123404 is marked and 123402 is not.
bool CMusicInfoGameData::IsChartMarked(int32_t packed) const {
  for (int32_t entry : markedCharts_)
    if (packed_music(entry) == packed_music(packed) && (packed_mask(entry) & packed_mask(packed)))
      return true;
  return false;
}

// Mask 0 removes the music's entry; any other mask adds its bits to it, so 123401 followed by
// 123404 leaves the single entry 123405. Single bits cannot be taken away here.
void CMusicInfoGameData::UpdateMarkedCharts(int32_t packed) {
  int32_t music = packed_music(packed), mask = packed_mask(packed);
  auto same_music = [music](int32_t entry) { return packed_music(entry) == music; };
  auto found = std::find_if(markedCharts_.begin(), markedCharts_.end(), same_music);
  if (mask == 0) {
    if (found != markedCharts_.end()) markedCharts_.erase(found);
  } else if (found == markedCharts_.end()) {
    markedCharts_.push_back(music * 100 + mask);
  } else {
    *found = music * 100 + (packed_mask(*found) | mask);
  }
}

void CMusicInfoGameData::ResetMarkedCharts() { markedCharts_.assign(1, kDefaultMarkedChart); }
