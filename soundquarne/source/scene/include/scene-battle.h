// The story battle's rules that its screen draws from: the enemy's hit
// points split into up to four coloured segments by its thresholds (the
// first segment drains first), the numbers that climb toward their values
// frame by frame, the enemy table, the last battle's enemy hit points, and
// the music rewards of the segments a battle drained with the music-get
// windows they open.
#ifndef SCENE_BATTLE_H
#define SCENE_BATTLE_H

#include <cstdint>
#include <vector>

#include "gamedata-battle.h"
#include "result-unlock-popup.h"

enum { kBattleSegments = 4, kBattleEnemyCount = 35 };

// The last battle's enemy: total hit points, before and after the battle.
void SetBattleEnemyTotalHp(int32_t hp);
int32_t GetBattleEnemyTotalHp();
void SetBattleEnemyHpBefore(int32_t hp);
int32_t GetBattleEnemyHpBefore();
void SetBattleEnemyHpAfter(int32_t hp);
int32_t GetBattleEnemyHpAfter();

using HpSegments = int32_t[kBattleSegments];

int32_t CountHpSegments(const HpSegments segments);
// Segment i takes the total in the share of threshold i's step over the
// one before; the rounding's rest goes to the highest segment above 0.
// Without steps (or a total of 0 or below) segment 0 alone, of 1.
void SplitHpSegments(HpSegments out, int32_t total, int32_t t0, int32_t t1, int32_t t2, int32_t t3);
void SplitEnemyHp(HpSegments out, const BattleMember &enemy);
// The segment the hit points stand in and how full it is (1.0 past
// segment 0).
float HpSegmentFraction(const HpSegments segments, int32_t hp, int32_t *index);
// The same index; for hit points of 0 or below, one past the highest
// segment with points.
int32_t HpSegmentIndex(const HpSegments segments, int32_t hp);
// The next segment above the index that has points; -1 when none.
int32_t NextHpSegment(const HpSegments segments, int32_t index);
// The colours (0xAARRGGBB) of the segments of an enemy with that many.
void GetHpSegmentColours(int32_t count, uint32_t colours[kBattleSegments]);

// A tenth of a gap above 501, 23 above 50, then 1, toward the target.
void StepDisplayedNumber(int32_t *displayed, int32_t target);

// The enemy's shake when a blow lands: five steps of a smaller, turned
// picture back to rest, each turned the way a random number's parity says.
struct BattleShakeStep {
  float scale, radians;
};
enum { kBattleShakeSteps = 5 };
const BattleShakeStep &GetBattleShakeStep(int32_t step);
struct EnemyShake {
  int32_t kind = 0, step = 0;  // kind 0: at rest
};

// The bonus cut-ins after the experience: the crew's special attack and
// bonus, the battle's bonus, the support crews, then each support slot's
// special attack and bonus, placed left to right and wrapped to a new row.
struct BonusCutInFlags {
  bool main_special = false, main_bonus = false, battle_bonus = false;
  int32_t slots = 0;  // support slots with a crew, from slot 1 on
  bool slot_special[kBattlePartySlots - 1] = {}, slot_bonus[kBattlePartySlots - 1] = {};
};
struct BonusCutIn {
  int32_t kind, member, x, y;  // member: 0 the crew, 1..4 a support slot, -1 none
};
std::vector<BonusCutIn> PlaceBonusCutIns(const BonusCutInFlags &flags);

struct BattleEnemy {
  int32_t package;  // -1: no picture package
  const char *name;
  int32_t defeat_kind;  // 0 "battle_seq_complete", 1 "battle_seq_lost"
};
// Record 0 for an id outside the table.
const BattleEnemy &GetBattleEnemy(int32_t id);
const char *GetBattleDefeatMovie(int32_t kind);

// The rewards (music x 100 + difficulty bits) of the segments drained from
// the hit points before down to those after, merged into one music.
int32_t MergeDrainedSegmentRewards(const HpSegments segments, const int32_t rewards[kBattleSegments],
                                   int32_t hp_before, int32_t hp_after);
// The music-get windows a granted reward opens, in order: none without a
// bit; all five bits take two (the four charts, then the fifth alone).
std::vector<MusicGetEntry> BattleMusicGetWindows(int32_t reward);

#endif
