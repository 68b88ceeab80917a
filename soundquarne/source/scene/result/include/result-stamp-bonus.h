// The stamp card window of the total result: a sheet of numbered squares
// (1, 3, 4 or 5 squares on a short sheet, 10 to 100 on a long one, of
// which 30 are shown), in which this play stamps its squares one after
// the other. Each stamped square releases its packets and blocks to the
// scene; afterwards the appeal cards, crews and tracks the squares gave
// are shown newest first. The scene fills the window for each stamp card
// in turn, starts it, takes what it releases every frame and resets it.
// Boosters of a square are shown, not granted. Main thread only.
#ifndef RESULT_STAMP_BONUS_H
#define RESULT_STAMP_BONUS_H

#include <cstdint>
#include <string>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "result-stamp-event.h"
#include "result-stamp-window-parts.h"
#include "tl2d-layer-set.h"

class CMusicUnlockWindow;
class CULKazariFont;

enum {
  kStampSheetPackage = 89,
  kStampVisibleSquares = 30,
  kStampShortLayers = 19,
  kStampLongLayers = 35,
  kStampNextBonusLayer = 34,
};

struct StampSquareSlot {
  int32_t packets = 0, blocks = 0, packetBoosters = 0, blockBoosters = 0;
  int32_t rewardId = -1;
  char kind = 0;
  bool display = false;
  std::string imageMovie;
};

// The sheet movie of a square count; "" for a count no sheet has.
const char *StampSheetMovie(int32_t squares);
// The first of the 30 squares a long sheet shows at that progress: two
// rows of five before the current row, never past the last 30.
int32_t StampFirstVisible(int32_t squareCount, int32_t progress);

class CTotalResultStampBonusComponent : public CStampWindowBase {
 public:
  CTotalResultStampBonusComponent() = default;
  ~CTotalResultStampBonusComponent() override;

  bool CreateWithWindow(int32_t priority, CMusicUnlockWindow *unlockWindow);
  void Release() override;
  bool Update() override;
  void Draw() override;
  // Between events; the state stays (the owner resets an idle window).
  void Reset() override;

  // Only while idle and created; false when the layers cannot be made.
  bool SetupSheet(int32_t squares, int32_t progress, const char *title, const char *explanation,
                  int32_t stampsToAdd, const char *image1, const char *image2);
  // Indexes outside the sheet are ignored.
  void SetSquare(int32_t index, int32_t packets, int32_t blocks, int32_t packetBoosters, int32_t blockBoosters,
                 int32_t rewardId, char kind, bool display);
  void StartShow() { states_.SetNextState(&CTotalResultStampBonusComponent::StateFuncIntro); }
  bool IsIdle() const { return IsCurrent(&CTotalResultStampBonusComponent::StateFuncIdle); }
  bool IsShowing() const { return !IsIdle() && !IsCurrent(&CTotalResultStampBonusComponent::StateFuncIntro); }

  int32_t GetSquareCount() const { return squareCount_; }
  int32_t GetProgress() const { return progress_; }
  int32_t GetFirstVisible() const { return firstVisible_; }
  int32_t GetStampsToAdd() const { return stampsToAdd_; }
  int32_t GetStampsDone() const { return stampsDone_; }
  bool IsLongSheet() const { return squareCount_ >= 10; }
  // The slot of a square, null for a square without one.
  const StampSquareSlot *GetSlot(int32_t square) const;
  const StampSquareSlot &GetNextBonus() const { return nextBonus_; }
  const std::string &GetNextBonusLabel() const { return nextBonusLabel_; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  // The layer of a square (the bonus layer is the next, the image layer
  // the one after on a short sheet).
  int32_t LayerOfSquare(int32_t square) const;
  // The label the square's bonus shows ("" for none).
  const std::string &GetBonusLabel(int32_t square) const;

  void StateFuncIdle() {}
  void StateFuncIntro();
  void StateFuncStamp();
  void StateFuncOutro();
  void StateFuncRewards();

 private:
  bool IsCurrent(void (CTotalResultStampBonusComponent::*state)()) const {
    return states_.IsState(state);
  }
  int32_t SlotIndex(int32_t square) const;
  StampSquareSlot *MutableSlot(int32_t square);
  void SetCurrentSquare(const StampSquareSlot &values);
  StampSquareSlot CurrentSquareValues() const;
  void SetLongSquare(int32_t i, const StampSquareSlot &values);
  void SetShortSquare(int32_t i, const StampSquareSlot &values);
  void ShowShortBonus(int32_t i, const StampSquareSlot &values);
  void ShowNextBonus();
  void ShowNextBonusSquare(int32_t i, const StampSquareSlot &values);
  void ShowBonusOn(TL2D::CLayerBase *layer, const StampSquareSlot &values, std::string *label);
  void SetLabel(TL2D::CLayerBase *layer, const char *label, std::string *kept);
  void NextStamp();
  void PlaceShortSheet();
  void PlaceLongSheet();

  void EndShow();

  CStateFuncHolder<CTotalResultStampBonusComponent> states_;
  GraphicUtility::CLayerSet layers_;
  CULKazariFont *title_ = nullptr, *explanation_ = nullptr, *rewardText_ = nullptr;
  std::string image1_, image2_;
  int32_t squareCount_ = 0, progress_ = 0, firstVisible_ = 0, stampsToAdd_ = 0, stampsDone_ = 0;
  int32_t stampFrames_ = 0;
  StampSquareSlot squares_[kStampVisibleSquares];
  std::string bonusLabels_[kStampVisibleSquares];
  StampSquareSlot nextBonus_;
  std::string nextBonusLabel_;
  int32_t currentPacketBoosters_ = 0, currentBlockBoosters_ = 0;
};

#endif
