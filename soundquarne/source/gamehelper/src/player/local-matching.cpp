// The player's record of the in-store matching, filled from the profile,
// the cabinet's shop name and the play mode.
#include <cstring>

#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "gamehelper-station.h"

namespace {

constexpr uint32_t kFlagsKept = 0x00fffeffu;  // bit 8 and the top byte go
constexpr uint32_t kFlagsTop = 8u << 24;

LocalMatchingRecord g_local_matching;

void copy_text(char *out, size_t size, const char *text) {
  std::strncpy(out, text, size - 1);
  out[size - 1] = '\0';
}

}  // namespace

LocalMatchingRecord *BuildLocalMatchingRecord() {
  LocalMatchingRecord *r = &g_local_matching;
  r->marker = 1;
  copy_text(r->player_name, sizeof r->player_name, GetPlayerName());
  copy_text(r->shop_name, sizeof r->shop_name, GetShopName());
  r->reserved = 0;
  r->creator_item_bits = GetOwnedCreatorItemBits();
  r->appeal_card_id = GetPlayerAppealCardId();
  r->skill_level = GetPlayerSkillLevel();
  r->skill_name_id = GetPlayerSkillNameId();
  r->skill_course_value = r->skill_level != 0 ? GetSkillMedal(2) : 0;
  r->skill_flag = 255;
  r->play_mode = GetPlayMode();
  r->play_style = GetPlayStyle();
  copy_text(r->player_code, sizeof r->player_code, GetPlayerCode());
  r->flags = (r->flags & kFlagsKept) | kFlagsTop;
  return r;
}
