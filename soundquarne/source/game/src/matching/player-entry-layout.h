// The byte offsets of the player entry's fields (the layout is in
// play-player-entry.h), for the files that read and write them.
#ifndef PLAY_PLAYER_ENTRY_LAYOUT_H
#define PLAY_PLAYER_ENTRY_LAYOUT_H

enum {
  kEntryValidAt = 0,
  kEntryNameAt = 1,
  kEntryNameChars = 8,
  kEntryShopAt = 10,
  kEntryDifficultyAt = 68,
  kEntryShopBytes = kEntryDifficultyAt - kEntryShopAt,
  kEntrySkillLevelAt = 69,
  kEntryStageAt = 70,
  kEntrySkillShownAt = 71,
  kEntryRankAt = 72,
  kEntryAppealCardAt = 74,
  kEntryCodeAt = 76,
  kEntryCreatorItemsAt = 96,
  kEntryFlagsAt = 100,
  kEntryFlagsByte2At = 102,
  kEntrySkillFormAt = 103,
  kEntrySkillNameIdAt = 104,
  kEntryGaugeKindAt = 105,
  kEntryFailedStagesAt = 106,
  kEntryBonusAt = 107,
  kEntryReservedAt = 108,
  kEntryRankClassAt = 112,
  kEntryCrewLevelAt = 113,
  kEntryCrewIdAt = 114,
  kEntryCrewValuesAt = 115,
  kEntryCrewRarityAt = 119,
  kEntryPlayModeAt = 120,
  kEntryOperationAt = 124,
  kEntryTitleAt = 128
};

#endif
