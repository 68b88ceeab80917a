// A layer of the bonus list: up to nine rows, each with the bonus kind's
// label, a three-digit amount in its currency's digits and the
// currency's icon, closed by "bonus_out". A bonus that follows one of the
// same kind shows no label. Main thread only.
#ifndef RESULT_BONUS_DRAW_H
#define RESULT_BONUS_DRAW_H

#include <cstdint>

#include "gamehelper-bonus.h"
#include "tl2d-layer-set.h"

constexpr int32_t kBonusDrawRows = 9;

struct BonusDrawRow {
  int32_t slot = -1, kind = 0, amount = 0, currency = 0;
};

class cResultBonusDraw : public GraphicUtility::CLayerControler {
 public:
  void Init(int32_t index, TL2D::CLayerBase *layer) override;
  void Update() override;
  const char *GetClassName() const override { return "cResultBonusDraw"; }

  // Kind index 0..9 and currency index 0..2 (packets, blocks, points).
  void AddBonus(int32_t kindIndex, int32_t amount, int32_t currencyIndex);
  // Every entry of the stage's list: its kind, amount and unit.
  void AddBonusList(const BonusList &list);
  void PlayOut();

  int32_t GetCount() const { return count_; }
  const BonusDrawRow &GetRow(int32_t n) const { return rows_[n]; }

 private:
  void DrawRow(const BonusDrawRow &row);

  BonusDrawRow rows_[kBonusDrawRows];
  int32_t count_ = 0, lastKind_ = 0;
};

#endif
