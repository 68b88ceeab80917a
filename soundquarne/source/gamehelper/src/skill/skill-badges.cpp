// The skill badges: sprite names by level and medal, and the badge text of
// a name entry with its colour markup.
#include <cstdio>
#include <cstring>

#include "gamehelper-skill.h"
#include "kzm-printf.h"

namespace {

constexpr char kGreyColour[] = "[ol:1][olc:B6000000][c:ADF2F2F2:DA9b9b9b:F4ececec:f0c2c2c2]";

const char *badge_colour(int32_t level, int32_t variant) {
  switch (level) {
    case 0:
      return variant == 0 ? "[ol:1][olc:B6FFFFFF][c:ADF2F2F2:DA9b9b9b:F4ececec:f0c2c2c2]"
                          : "[ol:0][c:D0FFFFFF:FFFFFFFF:FFFFFFFF:C0FFFFFF]";
    case 11: return "[ol:1][olc:B6000000][c:ffffc89b:ffffc89b:fffbd8c5:ffdc956e]";
    case 12: return "[ol:1][olc:B6000000][c:fff8f7cb:ffffffff:ffcdb11f:ffffff6b]";
    default: return kGreyColour;
  }
}

const char *by_medal(int32_t medal, const char *normal, const char *gold, const char *special) {
  switch (medal) {
    case 1: return normal;
    case 2: return gold;
    case 3: return special;
    default: return nullptr;
  }
}

}  // namespace

int32_t NormalizeSkillLevel(int32_t level) { return level >= 1 && level <= 12 ? level : 0; }

const char *GetSkillLevelSpriteName(int32_t level, bool has_text) {
  static const char *const kLevels[13] = {"skill_00", "skill_01", "skill_02", "skill_03", "skill_04",
                                          "skill_05", "skill_06", "skill_07", "skill_08", "skill_09",
                                          "skill_10", "skill_11", "skill_12"};
  if (level == 0 && !has_text) return "skill_none";
  return level >= 0 && level <= 12 ? kLevels[level] : kLevels[0];
}

const char *GetSkillBadgeName(int32_t kind) {
  static char name[16];
  std::snprintf(name, sizeof name, "b%02d_skill", kind >= 0 && kind <= 4 ? kind : 0);
  return name;
}

const char *GetSkillBadgeSpriteName(int32_t entry, int32_t variant) {
  static char name[16];
  std::snprintf(name, sizeof name, "b%03dskill%c", entry >= 0 && entry < kSkillNameEntries ? entry : 0,
                variant == 1 ? 's' : 'f');
  return name;
}

const char *GetSkillFrameName(int32_t medal) {
  return by_medal(medal, "skill_frame_nomal", "skill_frame", "skill_frame_sp");
}

const char *GetSkillMonitorName(int32_t medal) {
  return by_medal(medal, "skill_moni_nomal", "skill_moni", "skill_moni_sp");
}

const char *GetPlayerSkillFrameName() { return GetSkillFrameName(GetSkillMedal(2)); }

const char *BuildSkillBadgeText(int32_t entry, int32_t variant, int32_t *level) {
  static char text[256];
  if (entry < 0 || entry >= GetSkillNameCount()) entry = 0;
  int32_t v = variant == 1 ? 1 : 0;
  const SkillNameEntry *name = GetSkillName(entry);
  std_snprintf(text, (int)sizeof text, "%s%s%s", entry == 0 ? "" : badge_colour(*level, v), name->prefix[v],
                name->name);
  *level = name->level == -1 ? 0 : name->level;
  return text;
}
