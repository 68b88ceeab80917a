// Where the bonus cut-ins of a battle stand: centred as a row the width of
// what plays, the first four wide and the per-slot ones narrow; a row that
// would run past the screen's right part starts again below at the left.
#include <algorithm>

#include "scene-battle.h"

namespace {

constexpr int32_t kRowLeft = 105, kRowCentre = 450, kWideShare = 115, kNarrowShare = 70;
constexpr int32_t kWideStep = 230, kNarrowStep = 140, kRowRise = 30, kNewRowDrop = 150, kRowRight = 794;
constexpr int32_t kMainSpecialKind = 3, kMainBonusKind = 2, kBattleBonusKind = 1, kSupportCrewsKind = 1,
                  kSlotSpecialKind = 5, kSlotBonusKind = 4;

struct CutInRow {
  std::vector<BonusCutIn> placed;
  int32_t x, y = 0;
  // The crew's own two start far enough left never to reach the edge.
  void Add(int32_t kind, int32_t member, int32_t step) {
    placed.push_back({kind, member, x, y});
    x += step;
    if (x > kRowRight) {
      x = kRowLeft;
      y += kNewRowDrop;
    } else {
      y += kRowRise;
    }
  }
};

}  // namespace

std::vector<BonusCutIn> PlaceBonusCutIns(const BonusCutInFlags &flags) {
  int32_t narrow = 0;
  for (int32_t i = 0; i < kBattlePartySlots - 1; ++i) narrow += flags.slot_special[i] + flags.slot_bonus[i];
  const int32_t wide = flags.main_special + (flags.slots > 0) + flags.main_bonus + flags.battle_bonus;
  CutInRow row;
  row.x = std::max(kRowLeft, kRowCentre - narrow * kNarrowShare - wide * kWideShare);
  if (flags.main_special) row.Add(kMainSpecialKind, 0, kWideStep);
  if (flags.main_bonus) row.Add(kMainBonusKind, 0, kWideStep);
  if (flags.battle_bonus) row.Add(kBattleBonusKind, -1, kWideStep);
  if (flags.slots > 0) row.Add(kSupportCrewsKind, -1, kWideStep);
  for (int32_t i = 0; i < kBattlePartySlots - 1; ++i) {
    if (flags.slot_special[i]) row.Add(kSlotSpecialKind, i + 1, kNarrowStep);
    if (flags.slot_bonus[i]) row.Add(kSlotBonusKind, i + 1, kNarrowStep);
  }
  return row.placed;
}
