// The music folders: the fixed tree the grid shows at its top level, which
// charts each folder id holds, and whether a folder may be opened now.
// Folder ids run 0..108; their kinds are the game helpers' folder groups
// (GetFolderGroup) and whether a folder is offered at all is
// IsFolderKindEnabled (gamehelper-music.h).
#ifndef MUSICSELECT_FOLDERS_H
#define MUSICSELECT_FOLDERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata-music-info.h"
#include "musicselect-selection.h"

enum MusicFolderType : int32_t {
  kFolderTopLevel = 0,
  kFolderChild = 1,
  kFolderGroupHeader = 2,  // made by the list for a sort group
  kFolderBlasterGate = 3,
  kFolderEventDimension = 4,
  kFolderGeneratedTracks = 5,
};

// One node of the tree (or a sort-group header of the list). Two records
// are equal when type, name, caption, folder id, sort index, group key and
// children are.
struct MusicFolder {
  int32_t type = kFolderTopLevel;
  std::string parentName;
  std::string name;
  std::string caption;
  int32_t folderId = 0;
  int32_t sortIndex = -1;
  int32_t groupKey = 0;
  std::vector<MusicFolder> children;
  uint8_t hideWhenEmpty = 0;
  uint8_t lit = 1;
  uint8_t selectable = 1;
  std::string spare;

  bool operator==(const MusicFolder &other) const {
    return type == other.type && name == other.name && caption == other.caption &&
           folderId == other.folderId && sortIndex == other.sortIndex &&
           groupKey == other.groupKey && children == other.children;
  }
};

// The record of no folder: an empty slot shows it.
const MusicFolder &GetEmptyFolder();

// The 14 top-level nodes, built on the first call in the language current
// then; every call lights every node again.
std::vector<MusicFolder> &GetFolderTree();

// The tree's texts that are content rather than the language table's: the
// genre names of folders 3..6, the editions 45..49, the tags 50..81 and
// the event's name. Installed by whoever read them with the music data
// before the tree is first built; without them each reads as its folder
// id in brackets.
struct MusicFolderContentNames {
  std::string genres[4];
  std::string editions[5];
  std::string tags[32];
  std::string event_name;
};
void SetMusicFolderContentNames(const MusicFolderContentNames &names);

struct FolderSelectability {
  bool selectable;
  std::string message;  // empty when selectable
};
FolderSelectability CheckFolderSelectable(const MusicFolder &folder);
// The node is offered: IsFolderKindEnabled of its folder id.
bool IsFolderAvailable(const MusicFolder &folder);

// The folder kinds whose entries are single charts: level 8..27, 82, 87,
// rivals 88..91, 92.
bool IsPerDifficultyFolder(int32_t folder_id);
// Folders 103..107: a chart counts when it exists at all.
bool IsExistenceOnlyFolder(int32_t folder_id);
// The MIX folders 105..107, with a remembered selection of their own.
bool IsMixFolder(int32_t folder_id);

// Whether a chart belongs to the folder, seeing the player's best clear
// mark and grade of it. An id outside the table counts as folder 0.
bool PassesFolderChartTest(int32_t folder_id, const MusicInfoData *music, int32_t difficulty,
                           int32_t clear_mark, int32_t grade);

// The difficulty a music shows in a folder that lists it once: the column
// when the music has it, else 4 for column 3, else stepping down (0 wraps
// to 4); -1 when it has none. existence_only: "has" means the chart exists.
int32_t ChooseMusicDifficulty(const MusicInfoData *music, int32_t column, bool existence_only);
// Availability of a difficulty as the folders count it.
bool IsFolderDifficultyAvailable(const MusicInfoData *music, int32_t difficulty,
                                 bool existence_only);

// The MIX id input cell of folder 107: the generated music without an id.
bool IsMixIdInputCell(int32_t folder_id, const MusicSelection &selection);

// The selections of a folder in walk order; BuildFolderSelections sorts
// them by the order (title outside 0..5).
std::vector<MusicSelection> CollectFolderSelections(int32_t folder_id, int32_t column,
                                                    bool existence_only,
                                                    const std::vector<MixId> &mix_ids);
// column is the list's difficulty column; mix_ids the ids entered through
// the MIX id input (folder 107).
std::vector<MusicSelection> BuildFolderSelections(int32_t folder_id, int32_t sort_index,
                                                  int32_t column, bool existence_only,
                                                  const std::vector<MixId> &mix_ids);

#endif
