// Which folders music select offers and which of them may be opened now.
// Matching counts as enabled while the in-store matching link is up; the
// stage flag is the one a generated music's stage leaves, which also locks
// the generated tracks.
#include "gamedata-manager.h"
#include "gamedata-stage-result.h"
#include "gamehelper-music.h"
#include "gamehelper-play-mode.h"
#include "musicselect-folders.h"
#include "model/guide-texts.h"

namespace {

constexpr int32_t kLightStart = 0;
// Code page 932: "ライトスタートでは[br:]選択できません。" and
// "次回プレーまで[br:]選択できません。".
const char kLightStartRefusal[] =
    "\x83\x89\x83" "C\x83g\x83X\x83^\x81[\x83g\x82\xC5\x82\xCD[br:]\x91I\x91\xF0\x82\xC5\x82\xAB\x82"
    "\xDC\x82\xB9\x82\xF1\x81" "B";
const char kNextPlayRefusal[] =
    "\x8E\x9F\x89\xF1\x83v\x83\x8C\x81[\x82\xDC\x82\xC5[br:]\x91I\x91\xF0\x82\xC5\x82\xAB\x82\xDC\x82"
    "\xB9\x82\xF1\x81" "B";

bool is_matching_enabled() { return IsLocalMatchingLinkActive(); }

bool is_stage_flagged() {
  const CStageResultGameData *stages = GetStageResultGameData();
  return stages && stages->AnyGeneratedMusic();
}

bool is_extra_stage_state() { return GetCurrentStageState(false) == 3; }

FolderSelectability refused(std::string message) { return {false, std::move(message)}; }

FolderSelectability refused_guide(int32_t id) {
  return refused(CurrentGuideText(id));
}

}  // namespace

bool IsPerDifficultyFolder(int32_t folder_id) {
  switch (GetFolderGroup(folder_id)) {
    case 2:
    case 7:
    case 12:
    case 13:
    case 14: return true;
    default: return false;
  }
}

bool IsExistenceOnlyFolder(int32_t folder_id) { return GetFolderGroup(folder_id) == 16; }

bool IsMixFolder(int32_t folder_id) { return IsMixIdFolderKind(folder_id); }

bool IsFolderAvailable(const MusicFolder &folder) { return IsFolderKindEnabled(folder.folderId); }

FolderSelectability CheckFolderSelectable(const MusicFolder &folder) {
  int32_t id = folder.folderId;
  int32_t start = GetStartKind();
  bool matching = is_matching_enabled();
  bool stage_flag = is_stage_flagged() && start != 3;
  if (id == 93 && ((!is_extra_stage_state() && start != 2) || matching)) return refused_guide(74);
  if (id == 103 && (stage_flag || matching)) return refused_guide(72);
  if (id == 104 && (start != 3 || matching)) return refused_guide(73);
  if (IsMixFolder(id)) {
    if (start == kLightStart) return refused(kLightStartRefusal);
    if (stage_flag || matching) return refused(kNextPlayRefusal);
  }
  if (id >= 94 && id <= 102 && (!is_extra_stage_state() || matching)) return refused_guide(75);
  return {true, std::string()};
}
