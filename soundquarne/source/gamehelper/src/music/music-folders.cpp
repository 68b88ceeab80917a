// Music-select folder kinds: their groups and whether a folder is offered
// now, by the event flags, the rivals and the stage.
#include "gamedata-manager.h"
#include "gamehelper-events.h"
#include "gamehelper-music.h"
#include "gamehelper-play-mode.h"

namespace {

// Maps a folder kind to its group through a range table and decides separately whether the kind is
// offered. The two answers are independent: kinds 94 to 102 have group 17 yet are never enabled.
// The rival folders depend on the rival count, which is 0 when there is no rival data.
struct FolderGroupRange {
  int32_t first_kind, last_kind, group;
};

// The ranges are inclusive and cover 0 to 108 without gaps or overlaps. Groups do not follow the
// kinds at the end: 94 to 102 give 17, 103 to 107 give 16.
const FolderGroupRange kFolderGroups[] = {
    {0, 0, 0},     {1, 7, 1},     {8, 27, 2},    {28, 33, 3},   {34, 44, 4},
    {45, 49, 5},   {50, 81, 6},   {82, 82, 7},   {83, 83, 8},   {84, 84, 9},
    {85, 85, 10},  {86, 86, 11},  {87, 87, 12},  {88, 91, 13},  {92, 92, 14},
    {93, 93, 15},  {94, 102, 17}, {103, 107, 16}, {108, 108, 18},
};

int32_t folder_rival_count() {
  const CRivalGameData *rivals = GetRivalGameData();
  return rivals ? rivals->GetRivalCount() : 0;
}

}  // namespace

int32_t GetFolderGroup(int32_t folder_kind) {
  for (const FolderGroupRange &range : kFolderGroups)
    if (folder_kind >= range.first_kind && folder_kind <= range.last_kind) return range.group;
  return -1;
}

bool IsMixIdFolderKind(int32_t folder_kind) { return folder_kind >= 105 && folder_kind <= 107; }

bool IsFolderKindEnabled(int32_t folder_kind) {
  if (folder_kind >= 94 && folder_kind <= 102) return false;
  // Kinds 103 and 104 share group 16 with these but do not wait for the event; they reach the
  // default and are enabled.
  if (IsMixIdFolderKind(folder_kind)) return IsEventActive("MIXID_INPUT_ENABLE");
  switch (folder_kind) {
    case 82: return IsEventActive("ZEMTRA_ENABLE");
    case 86: return HasAnyMusicBonusLeft();
    case 88:
    case 89: return folder_rival_count() >= 1;
    case 90: return folder_rival_count() >= 2;
    case 91: return folder_rival_count() >= 3;
    case 93: return IsEventActive("BLASTER_ABLE");
    case 108: return GetCurrentStageState(false) == 3;
    default: return true;
  }
}
