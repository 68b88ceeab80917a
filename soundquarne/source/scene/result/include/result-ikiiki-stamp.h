// The harvest field of the total result (the daily stamp card): up to 20
// vegetable squares, of which a play harvests the next one, and a row of
// up to ten growing gauges whose count is kept in the player's parameter
// list (4, 7), value 0. A harvest takes a grown gauge and releases the
// square's packets and blocks; a play with nothing to harvest revives the
// field and grows a gauge. Afterwards the won appeal cards, crews and
// tracks are shown. Main thread only.
#ifndef RESULT_IKIIKI_STAMP_H
#define RESULT_IKIIKI_STAMP_H

#include <cstdint>
#include <string>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "result-stamp-event.h"
#include "result-stamp-window-parts.h"
#include "tl2d-layer-set.h"

class CMusicUnlockWindow;
class CULKazariFont;

enum { kIkiikiPackage = 218, kIkiikiSquares = 20, kIkiikiGauges = 10, kIkiikiLayers = 13 };

struct IkiikiSquareSlot {
  int32_t packets = 0, blocks = 0, rewardId = -1;
  char kind = 0;
  bool display = false;
};

// The layer of gauge n, n taken as the nearest of 1..10: a stored count
// outside the gauges still names one of them.
int32_t IkiikiGaugeLayer(int32_t gauge);

class CTotalResultIkiikiStampBonusComponent : public CStampWindowBase {
 public:
  CTotalResultIkiikiStampBonusComponent() = default;
  ~CTotalResultIkiikiStampBonusComponent() override;

  bool CreateWithWindow(int32_t priority, CMusicUnlockWindow *unlockWindow);
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;

  bool SetupSheet(int32_t squares, int32_t progress, const char *title, const char *explanation, int32_t stamps,
                  int32_t gaugeColumns);
  void SetSquare(int32_t index, int32_t packets, int32_t blocks, int32_t rewardId, char kind, bool display);
  void Start() { states_.SetNextState(&CTotalResultIkiikiStampBonusComponent::StateFuncIntro); }
  bool IsIdle() const { return IsCurrent(&CTotalResultIkiikiStampBonusComponent::StateFuncIdle); }
  bool IsShowing() const { return !IsIdle() && !IsCurrent(&CTotalResultIkiikiStampBonusComponent::StateFuncIntro); }

  int32_t GetSquareCount() const { return squareCount_; }
  int32_t GetProgress() const { return progress_; }
  int32_t GetStampsToAdd() const { return stampsToAdd_; }
  int32_t GetGaugeLevel() const { return gaugeLevel_; }
  const IkiikiSquareSlot &GetSlot(int32_t i) const { return squares_[i]; }
  // The label a square shows ("" for none) and the row shown as current.
  const std::string &GetSquareLabel(int32_t i) const { return squareLabels_[i]; }
  int32_t GetCurrentRowEnd() const { return currentRowEnd_; }
  // The gauge layer the last harvest or revive played (-1 for none).
  int32_t GetPlayedGaugeLayer() const { return playedGaugeLayer_; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

  void StateFuncIdle() {}
  void StateFuncIntro();
  void StateFuncHarvest();
  void StateFuncOutro();
  void StateFuncRewards();

 private:
  bool IsCurrent(void (CTotalResultIkiikiStampBonusComponent::*state)()) const {
    return states_.IsState(state);
  }
  void ShowSquares(int32_t rowEnd);
  void ShowSquare(int32_t i, bool inCurrentRow);
  void PlayGauge(int32_t layerIndex, const char *label);
  void StoreGaugeLevel();
  std::string SquareClip(int32_t i) const;
  void HarvestStep(int32_t step, int32_t t, bool start);
  void ReviveStep(int32_t step, int32_t t);

  void EndShow();

  CStateFuncHolder<CTotalResultIkiikiStampBonusComponent> states_;
  GraphicUtility::CLayerSet layers_;
  CULKazariFont *fieldTexts_[5] = {};  // title, instruction, explanation, reward, help
  IkiikiSquareSlot squares_[kIkiikiSquares];
  std::string squareLabels_[kIkiikiSquares];
  int32_t squareCount_ = 0, progress_ = 0, stampsToAdd_ = 0, stampsDone_ = 0, gaugeColumns_ = 0;
  int32_t gaugeLevel_ = 0, guideVariant_ = 0, rowLength_ = 5, currentRowEnd_ = 0, playedGaugeLayer_ = -1;
};

#endif
