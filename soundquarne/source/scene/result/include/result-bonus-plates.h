// The bonus plates of the result's detail page as a model: which entries
// get a plate and with which caption, the amount's digits, the box the
// plates are clipped to and how far they scroll, and where each plate
// stands while it slides in.
#ifndef RESULT_BONUS_PLATES_H
#define RESULT_BONUS_PLATES_H

#include <cstdint>

#include "gamehelper-bonus.h"

enum { kBonusPlateHeight = 24, kBonusUnitCaption = 0, kBonusUnitBlocks = 1 };

struct BonusPlate {
  const char *caption;  // "" for a follow-up line of the same bonus
  int32_t unit;         // 1 blocks, else packets
  int32_t amount;       // 0..9999
};

struct BonusTotals {
  int64_t packets, blocks;
};

// One plate per entry of a unit other than 0, in list order; an entry of
// the previous entry's kind and caption shows no caption. The entry's
// state is its unit. Returns the plate count.
int32_t BuildBonusPlates(const BonusList &list, BonusPlate plates[kBonusListEntries]);
BonusTotals SumBonusTotals(const BonusList &list);

// The amount's four digit clips, units last: -1 hides a leading zero.
void BonusAmountDigits(int32_t amount, int32_t digits[4]);

struct BonusBox {
  int32_t x, y, width, height;
};
// The scroll box once the plates do not fit the bonus box.
BonusBox ChooseBonusBox(int32_t count, const BonusBox &box, const BonusBox &scroll_box);
int32_t MaxBonusScroll(int32_t count, const BonusBox &box);

struct BonusPlatePose {
  int32_t x, y;
  int32_t opacity;  // percent
};
BonusPlatePose BonusSlidePose(int32_t index, int32_t frames, const BonusBox &box, float scroll);

#endif
