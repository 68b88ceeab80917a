// The bonus list layer's rows.
#include <cstdio>

#include "result-bonus-draw.h"
#include "result-bonus-plates.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-number-clips.h"

namespace {

// Indexed by the row's kind; entry 0 has no texture and stands for a row without a label.
const char *const kBonusDrawLabels[11] = {nullptr, "on_mat", "uc", "puc", "saved_01", "saved_02", "saved_03",
                                          "cre_mat_01", "cre_mat_02", "cre_mat_03", "lo_mat"};
struct BonusDrawCurrency {
  const char *digits[10];
  const char *icon;
};
// Indexed by the row's currency less one, because 0 in a row means that it is not shown.
const BonusDrawCurrency kBonusDrawCurrencies[3] = {
    {{"pc_0", "pc_1", "pc_2", "pc_3", "pc_4", "pc_5", "pc_6", "pc_7", "pc_8", "pc_9"}, "bo_pc"},
    {{"blc_0", "blc_1", "blc_2", "blc_3", "blc_4", "blc_5", "blc_6", "blc_7", "blc_8", "blc_9"}, "bo_blc"},
    {{"rp_0", "rp_1", "rp_2", "rp_3", "rp_4", "rp_5", "rp_6", "rp_7", "rp_8", "rp_9"}, "bo_rp"}};

}  // namespace

void cResultBonusDraw::Init(int32_t index, TL2D::CLayerBase *layer) {
  CLayerControler::Init(index, layer);
  count_ = lastKind_ = 0;
  // The slot fixes which line's clips a row uses, and currency 0 keeps it hidden until AddBonus
  // fills it.
  for (int32_t n = 0; n < kBonusDrawRows; ++n) rows_[n] = BonusDrawRow{n, 0, 0, 0};
  if (auto *played = dynamic_cast<TL2D::CLayer *>(layer)) played->Play(true);
}

void cResultBonusDraw::AddBonus(int32_t kindIndex, int32_t amount, int32_t currencyIndex) {
  // When the list is full, a further bonus overwrites the last row.
  int32_t n = count_ < kBonusDrawRows ? count_ : kBonusDrawRows - 1;
  int32_t kind = kindIndex + 1;
  // A kind that repeats the one before gets 0, so a run of equal kinds shows its label once.
  // lastKind_ is kept, so a third one in a row is blank too.
  if (kind == lastKind_) kind = 0;
  else lastKind_ = kind;
  rows_[n].kind = kind;
  rows_[n].amount = amount;
  rows_[n].currency = currencyIndex + 1;
  if (count_ < kBonusDrawRows) ++count_;
}

void cResultBonusDraw::AddBonusList(const BonusList &list) {
  for (int32_t i = 0; i < list.count && i < kBonusListEntries; ++i) {
    const BonusEntry &e = list.entries[i];
    // A caption passes -1, which AddBonus stores as currency 0, and the row stays hidden although
    // it takes up a slot. Blocks use the second currency, other states the first.
    AddBonus(e.kind, e.amount, e.state == kBonusUnitCaption ? -1 : e.state == kBonusUnitBlocks ? 1 : 0);
  }
}

void cResultBonusDraw::PlayOut() {
  if (count_ > 0 && layer_) layer_->GetRootClip()->SetFrameLabel("bonus_out", false, true);
}

void cResultBonusDraw::Update() {
  if (!layer_) return;
  // With no bonus added there is nothing to show, so the layer is stopped instead of drawn.
  if (count_ == 0) {
    Stop(true);
    return;
  }
  for (int32_t n = 0; n < kBonusDrawRows; ++n) DrawRow(rows_[n]);
}

void cResultBonusDraw::DrawRow(const BonusDrawRow &row) {
  int32_t line = row.slot + 1;
  char label[32], icon[32], tens[32], ones[32], hundreds[32];
  std::snprintf(label, sizeof label, "bonus_%d_usr", line);
  std::snprintf(icon, sizeof icon, "unit_%d_usr", line);
  std::snprintf(hundreds, sizeof hundreds, "num_%d_000_usr", line);
  std::snprintf(tens, sizeof tens, "num_%d_00_usr", line);
  std::snprintf(ones, sizeof ones, "num_%d_0_usr", line);
  // Highest place first, to match the order in which the digits are filled.
  const char *digits[3] = {hundreds, tens, ones};
  bool shown = row.currency >= 1 && row.currency <= 3;
  for (const char *clip : {label, icon, hundreds, tens, ones}) layer_->SetChildVisible(clip, shown);
  if (!shown) return;
  const char *texture = row.kind >= 1 && row.kind <= 10 ? kBonusDrawLabels[row.kind] : nullptr;
  // A repeated kind hides only the label clip; the amount and icon are still set below.
  if (texture) GraphicUtility::SetMovieClipTexture(layer_, label, texture);
  else GraphicUtility::SetMovieClipVisible(layer_, label, false);
  const BonusDrawCurrency &currency = kBonusDrawCurrencies[row.currency - 1];
  GraphicUtility::SetDigitMovieClips(row.amount, 3, layer_, digits, currency.digits, false);
  GraphicUtility::SetMovieClipTexture(layer_, icon, currency.icon);
}
