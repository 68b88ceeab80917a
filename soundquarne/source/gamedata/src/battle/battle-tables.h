// The fixed tables of the battles: experience per level, the 65 skills and
// the party groups whose members strengthen each other's skills.
#ifndef GAMEDATA_BATTLE_TABLES_H
#define GAMEDATA_BATTLE_TABLES_H

#include <cstdint>

struct BattleSkill {
  int32_t kind;     // what the skill counts
  int32_t percent;  // of the count that becomes the effect
  int32_t target;   // which stat it adds to
  int32_t base;
  int32_t group;    // 1..5: a party group, else none
};

enum { kBattleGroupCount = 5 };

extern const int32_t kBattleExperienceTable[20];
extern const BattleSkill kBattleSkills[65];

// The bonus percent of group 1..5 for n (0..5) members in the party; 100
// for any other group.
int32_t GetBattleGroupPercent(int32_t group, int32_t members);
// Whether the crew belongs to group 1..5.
bool IsInBattleGroup(int32_t group, int32_t crew);

// Stats from outside files may be near the limits: sums and products are
// kept within int32 rather than wrapped.
inline int32_t SaturateInt32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}
inline int32_t SaturateInt32(double v) {
  return v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : (int32_t)v;
}

inline int32_t ClampBattleInt(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

#endif
