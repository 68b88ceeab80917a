// The crew select's lists over the crew tables and the player's items:
// the wheel's crews and slots, the styles, the sub-crew candidates.
#include <algorithm>

#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamehelper-crews.h"
#include "scene-crew-select.h"

namespace {

// Works out which crews the wheel and the sub-crew slots can offer, and keeps the chosen style of
// each wheel crew. The free functions keep no state between calls. CCrewStyleTable is filled by
// Build from the player's items, changed by Turn and written back by Save, and a new Build drops
// choices that were not saved. Inside it a style is an index into the owned levels, while Current
// and Save deal in levels.
constexpr int32_t kCrCrewMainKind = 1, kCrCrewSubKind = 2;
constexpr int32_t kCrCrewStyleItemType = 9, kCrCrewZeroMirrorItem = 1;
constexpr int32_t kCrCrewStoredDefaultStyle = 4;

// C++ keeps the sign in %, so a negative value needs the second step: -1 of 5 gives -1, then 4. A
// count of 0 gives 0 and avoids the division.
int32_t WrapCrewIndex(int32_t value, int32_t count) { return count > 0 ? ((value % count) + count) % count : 0; }

bool IsSubCrewHeldElsewhere(const int32_t crews[kSubCrewSlots], int32_t edited, int32_t crew) {
  for (int32_t slot = 0; slot < kSubCrewSlots; ++slot)
    if (slot != edited && crews[slot] == crew) return true;
  return false;
}

}  // namespace

std::vector<int32_t> BuildSelectableCrewList() {
  std::vector<int32_t> list;
  // Going down from the highest id puts crew 0 last; it does not need the main kind.
  for (int32_t crew = kCrewCount - 1; crew >= 0; --crew)
    if (IsCrewValuePositive(crew) && (crew == 0 || GetCrewKind(crew) == kCrCrewMainKind)) list.push_back(crew);
  // The wheel divides by the list's size, so the list must hold at least one crew.
  if (list.empty()) list.push_back(0);
  return list;
}

int32_t GetCrewWheelHomeX(int32_t slot) {
  if (slot < kCrewWheelCentre) return 98 * slot - 54;
  return slot == kCrewWheelCentre ? 542 : 98 * slot + 156;
}

int32_t GetCrewWheelSlotCrew(const std::vector<int32_t> &list, int32_t cursor, int32_t slot) {
  if (list.empty()) return 0;
  const int32_t count = static_cast<int32_t>(list.size());
  // Slots left of the centre show later entries: with 3 crews and the cursor at 0, the slot before
  // the centre shows index 1 and the one after it index 2. Short lists repeat.
  return list[WrapCrewIndex(cursor - slot + kCrewWheelCentre, count)];
}

std::vector<int32_t> BuildSubCrewCandidates() {
  std::vector<int32_t> candidates;
  for (int32_t crew = 1; crew < kCrewCount; ++crew)
    if (IsCrewValuePositive(crew) && GetCrewKind(crew) == kCrCrewSubKind) candidates.push_back(crew);
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](int32_t a, int32_t b) { return GetCrewRarity(a) > GetCrewRarity(b); });
  // Goes in after the sort so that crew 0 is at index 0 whatever the rarities.
  candidates.insert(candidates.begin(), 0);
  return candidates;
}

int32_t GetSubCrewCellCount(int32_t candidates) {
  const int32_t rows = (candidates - 1) / kSubCrewColumns;
  return rows > 2 ? kSubCrewColumns * rows + 6 : 21;
}

int32_t FindSubCrewCandidate(const std::vector<int32_t> &candidates, int32_t crew) {
  if (crew < 0 || crew >= kCrewCount) crew = 0;
  const auto found = std::find(candidates.begin(), candidates.end(), crew);
  // A crew that is not listed gives the list's size, which is no valid index.
  return static_cast<int32_t>(found - candidates.begin());
}

int32_t StepSubCrewCandidate(const std::vector<int32_t> &candidates, const int32_t crews[kSubCrewSlots],
                             int32_t edited, int32_t index, int32_t step) {
  const int32_t count = static_cast<int32_t>(candidates.size());
  // One round at most, so the search ends even when other slots hold the rest. Crew 0 may be
  // shared by several slots.
  for (int32_t tries = 0; tries < count; ++tries) {
    index = WrapCrewIndex(index + step, count);
    const int32_t crew = candidates[index];
    if (crew == 0 || !IsSubCrewHeldElsewhere(crews, edited, crew)) return index;
  }
  return index;
}

void CCharacterSelect::CCrewStyleTable::Build(const std::vector<int32_t> &crews) {
  crews_.clear();
  const CPlayerItemGameData *items = GetPlayerItemGameData();
  for (int32_t crew : crews) {
    Styles styles;
    for (int32_t level = 0; level < kCrewLevels; ++level) {
      const CrewLevelInfo *record = GetCrewLevelInfo(crew, level);
      if (record != nullptr && IsCrewLevelOwned(record)) styles.levels.push_back(level);
    }
    const PlayerItemData *stored = items != nullptr ? items->FindItem(kCrCrewStyleItemType, crew) : nullptr;
    int32_t level = stored != nullptr ? stored->param : 0;
    if (level == kCrCrewStoredDefaultStyle) level = 0;
    // A level that is not owned falls back to 0, then to the first entry: with levels 0 and 2, a
    // stored 2 gives index 1 and a stored 1 gives index 0.
    auto at = std::find(styles.levels.begin(), styles.levels.end(), level);
    if (at == styles.levels.end()) at = std::find(styles.levels.begin(), styles.levels.end(), 0);
    styles.current = at == styles.levels.end() ? 0 : static_cast<int32_t>(at - styles.levels.begin());
    crews_[crew] = styles;
  }
}

int32_t CCharacterSelect::CCrewStyleTable::Count(int32_t crew) const {
  const auto found = crews_.find(crew);
  return found == crews_.end() ? 0 : static_cast<int32_t>(found->second.levels.size());
}

int32_t CCharacterSelect::CCrewStyleTable::Current(int32_t crew) const {
  const auto found = crews_.find(crew);
  if (found == crews_.end() || found->second.levels.empty()) return 0;
  return found->second.levels[found->second.current];
}

void CCharacterSelect::CCrewStyleTable::Turn(int32_t crew, int32_t step) {
  const auto found = crews_.find(crew);
  if (found == crews_.end() || found->second.levels.empty()) return;
  Styles &styles = found->second;
  styles.current = WrapCrewIndex(styles.current + step, static_cast<int32_t>(styles.levels.size()));
}

void CCharacterSelect::CCrewStyleTable::Save() const {
  CPlayerItemGameData *items = GetPlayerItemGameData();
  if (items == nullptr) return;
  for (const auto &[crew, styles] : crews_) {
    const int32_t level = styles.levels.empty() ? 0 : styles.levels[styles.current];
    items->SetItemParam(kCrCrewStyleItemType, crew, level, true);
    if (crew == 0) items->SetItemParam(kCrCrewStyleItemType, kCrCrewZeroMirrorItem, level, true);
  }
}
