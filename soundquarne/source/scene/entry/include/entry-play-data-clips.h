// The clips of the play data's movie (package 167) that show the player's
// card: the name sprites, the currency and booster digits and the rating's
// stars, with the digit sprites the package holds. The entry's player data
// screen and the my room's appeal-card select draw the same card.
#ifndef ENTRY_PLAY_DATA_CLIPS_H
#define ENTRY_PLAY_DATA_CLIPS_H

#include <cstdint>

#include "tl2d-number-clips.h"

namespace play_data_clips {

constexpr int32_t kCurrencyDigits = 8, kBoosterDigits = 3, kStars = 4;

inline constexpr const char *kDigitSprites[] = {"booster_0", "booster_1", "booster_2", "booster_3", "booster_4",
                                                "booster_5", "booster_6", "booster_7", "booster_8", "booster_9"};
// Most significant first.
inline constexpr const char *kLiveEnergyClips[kCurrencyDigits] = {"le_01_usr", "le_02_usr", "le_03_usr", "le_04_usr",
                                                                  "le_05_usr", "le_06_usr", "le_07_usr", "le_08_usr"};
inline constexpr const char *kBlockClips[kCurrencyDigits] = {"pcb_01_usr", "pcb_02_usr", "pcb_03_usr", "pcb_04_usr",
                                                             "pcb_05_usr", "pcb_06_usr", "pcb_07_usr", "pcb_08_usr"};
inline constexpr const char *kPacketBoosterClips[kBoosterDigits] = {
    "booster_le_usr/bo_le_100_usr", "booster_le_usr/bo_le_010_usr", "booster_le_usr/bo_le_001_usr"};
inline constexpr const char *kBlockBoosterClips[kBoosterDigits] = {
    "booster_pcb_usr/bo_pcb_100_usr", "booster_pcb_usr/bo_pcb_010_usr", "booster_pcb_usr/bo_pcb_001_usr"};
inline constexpr const char *kNameClips[GraphicUtility::kCharacterClipCount] = {
    "name_01_usr", "name_02_usr", "name_03_usr", "name_04_usr", "name_05_usr", "name_06_usr", "name_07_usr",
    "name_08_usr"};
inline constexpr const char *kStarClips[kStars] = {"force_usr/force_star_01_usr", "force_usr/force_star_02_usr",
                                                   "force_usr/force_star_03_usr", "force_usr/force_star_04_usr"};

}  // namespace play_data_clips

#endif
