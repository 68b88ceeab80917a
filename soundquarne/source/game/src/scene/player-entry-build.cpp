// The player's own entry as matched cabinets see it and the stage keeps
// it, built from the profile and the play work when the play starts.
#include <algorithm>
#include <cstring>

#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-title-names.h"
#include "gamehelper-crews.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "matching/player-entry-layout.h"
#include "net-byte-order.h"
#include "play-matching.h"
#include "play-note-data.h"
#include "play-player-entry.h"
#include "play-scene.h"
#include "play-work.h"
#include "ui-holder-stars.h"

namespace {

// Packs the player's profile and the play work into the fixed byte layout of a matching entry.
// PublishPlayerEntry hands the entry to the matching together with the music, and the stage result
// builds it again and reads the player's settings back out of it. The shop name comes from the
// work, so SetWorkShopName has to run before an entry is built for the name to be in it.
enum { kEntryShopChars = 50, kEntryCodeChars = 16, kEntryGaugeKinds = 12 };
enum : uint32_t { kEntryFlagArsAllowed = 1u << 9 };
enum { kEntrySkillShownAll = 255, kEntryOwnSkillForm = 8, kEntryOwnSkillFrame = 2 };

// Adds no terminator: a shorter text is closed by the zeros the entry was cleared to, while one
// that fills its field stays open, so readers have to stop at the field's size.
void CopyEntryText(PlayerEntryRecord *entry, int32_t at, const char *text, size_t chars) {
  std::memcpy(entry->bytes + at, text, strnlen(text, chars));
}

}  // namespace

void SetWorkShopName(cGameSceneWork *work) {
  CCabinetSettingGameData *cabinet = GetCabinetSettingGameData();
  const char *name = cabinet ? cabinet->GetNetSettings()->GetShopName() : "";
  // One byte is held back for the terminator, so a name that is too long is cut and still closed.
  size_t length = strnlen(name, sizeof work->shopName - 1);
  std::memcpy(work->shopName, name, length);
  work->shopName[length] = '\0';
}

// The entry is cleared first, so a field whose condition fails below reads as zero and nothing of
// an earlier build remains.
void BuildPlayerEntry(PlayerEntryRecord *entry) {
  *entry = PlayerEntryRecord{};
  const cGameSceneWork &work = *GetGameSceneWork();
  uint8_t *b = entry->bytes;
  b[kEntryValidAt] = 1;
  const char *name = GetPlayerName();
  CopyEntryText(entry, kEntryNameAt, name && name[0] ? name : "GUEST", kEntryNameChars);
  CopyEntryText(entry, kEntryShopAt, work.shopName, kEntryShopChars);
  SetEntryDifficulty(entry, work.difficulty);
  SetEntrySkill(entry, GetPlayerSkillLevel(), GetPlayerSkillNameId(), GetSkillMedal(kEntryOwnSkillFrame));
  // The stage state is stored one up, state 0 as 1, which leaves 0 for a gauge kind outside 0 to
  // 12.
  if (work.gaugeKind >= 0 && work.gaugeKind <= kEntryGaugeKinds)
    b[kEntryStageAt] = (uint8_t)(GetCurrentStageState(false) + 1);
  b[kEntrySkillShownAt] = kEntrySkillShownAll;
  b[kEntryRankAt] = (uint8_t)HolderRank(GetPlayerCode());
  PutLe16(b + kEntryAppealCardAt, (uint16_t)GetPlayerAppealCardId());
  CopyEntryText(entry, kEntryCodeAt, GetPlayerCode(), kEntryCodeChars);
  PutLe32(b + kEntryCreatorItemsAt, GetOwnedCreatorItemBits());
  // The flag is merged into the word already there, so the other bits survive.
  if (work.arsAllowed) PutLe32(b + kEntryFlagsAt, GetLe32(b + kEntryFlagsAt) | kEntryFlagArsAllowed);
  if (work.noteData) SetEntryChartOptions(entry, work.noteData->mirror, work.noteData->IsShuffled());
  b[kEntrySkillFormAt] = kEntryOwnSkillForm;
  SetEntryGaugeOption(entry, work.gaugeKind);
  // Clamped before narrowing: 300 failed stages are stored as 255, where a bare cast would keep
  // 44.
  b[kEntryFailedStagesAt] = (uint8_t)std::clamp(GetFailedStageCount(), 0, 255);
  const PlayerInfoData *profile = GetPlayerInfoRecord();
  b[kEntryRankClassAt] = (uint8_t)std::clamp(profile ? profile->zemtra_class : 0, 0, 255);
  int32_t crew = GetPlayerCrewId();
  const uint8_t noCrewValues[4] = {};
  SetEntryCrew(entry, crew, GetSelectedCrewLevel(), noCrewValues);
  SetEntryCrewRarity(entry, GetCrewRarity(crew));
  PutLe32(b + kEntryPlayModeAt, (uint32_t)GetPlayMode());
  int32_t title[3];
  AkaName_GetPlayerParts(&title[0], &title[1], &title[2]);
  for (int32_t i = 0; i < 3; ++i) PutLe32(b + kEntryTitleAt + 4 * i, (uint32_t)title[i]);
}

void PublishPlayerEntry() {
  PlayerEntryRecord entry;
  BuildPlayerEntry(&entry);
  StartPlayMatching(GetGameSceneWork()->musicId, entry);
}
