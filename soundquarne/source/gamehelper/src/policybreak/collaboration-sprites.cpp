// The policy-break targets' logo and character sprites, one row per target
// in the same order; the sprites come with the station's graphics.
#include "gamehelper-policy-break.h"

namespace {

const char *const kLogoSprites[kCollaborationRows] = {
    "pb_logo_00", "pb_logo_01", "pb_logo_02", "pb_logo_03", "pb_logo_04",
    "pb_logo_05", "pb_logo_06", "pb_logo_07", "pb_logo_08",
};
const char *const kCharaSprites[kCollaborationRows] = {
    "pb_chara_00", "pb_chara_01", "pb_chara_02", "pb_chara_03", "pb_chara_04",
    "pb_chara_05", "pb_chara_06", "pb_chara_07", "pb_chara_08",
};

const char *row_of(const char *const table[kCollaborationRows], int32_t index) {
  return index >= 0 && index < kCollaborationRows ? table[index] : "";
}

}  // namespace

const char *GetCollaborationLogoSprite(int32_t index) { return row_of(kLogoSprites, index); }
const char *GetCollaborationCharaSprite(int32_t index) { return row_of(kCharaSprites, index); }
