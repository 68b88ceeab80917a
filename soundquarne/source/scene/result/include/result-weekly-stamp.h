// The weekly stamp window of the total result: a sheet of up to four
// squares, each open for one or two weeks, and a goal for the completed
// sheet. A play stamps the square of this week (the scene works it out),
// shows the goal when the sheet is complete, releases the stamped
// square's packets and blocks in its outro and then shows the won appeal
// card, crew or track, the square's before the goal's. Main thread only.
#ifndef RESULT_WEEKLY_STAMP_H
#define RESULT_WEEKLY_STAMP_H

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "result-stamp-event.h"
#include "result-stamp-window-parts.h"
#include "tl2d-layer-set.h"

class CMusicUnlockWindow;
class CULKazariFont;

enum { kWeeklySquares = 4 };

struct WeeklySquareSlot {
  int32_t packets = 0, blocks = 0, rewardId = -1;
  char kind = 0;
  bool display = false;
};

// "M月D日 ～ M月D日" of a week from its start, in local time.
std::string WeeklyDateText(time_t start);
// The sheet's background movie: "bg_hanabi" for 1, else "bg_white".
const char *WeeklyBackgroundMovie(int32_t background);

class CTotalResultWeeklyStampBonusComponent : public CStampWindowBase {
 public:
  CTotalResultWeeklyStampBonusComponent() = default;
  ~CTotalResultWeeklyStampBonusComponent() override;

  bool CreateWithWindow(int32_t priority, CMusicUnlockWindow *unlockWindow);
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;

  bool SetupSheet(int32_t squares, int32_t stampedMask, const char *title, const char *explanation, int32_t addMask,
                  const char *image1, const char *image2, int32_t background, char goalKind, int32_t goalId);
  void SetSquare(int32_t index, int32_t packets, int32_t blocks, int32_t rewardId, char kind, bool display,
                 const std::vector<time_t> &dates);
  void StartShow() { states_.SetNextState(&CTotalResultWeeklyStampBonusComponent::StateFuncIntro); }
  bool IsIdle() const { return IsCurrent(&CTotalResultWeeklyStampBonusComponent::StateFuncIdle); }
  bool IsShowing() const { return !IsIdle() && !IsCurrent(&CTotalResultWeeklyStampBonusComponent::StateFuncIntro); }

  int32_t GetSquareCount() const { return squareCount_; }
  int32_t GetStampedMask() const { return stampedMask_; }
  int32_t GetCurrentSquare() const { return currentSquare_; }
  bool IsSheetComplete() const { return sheetComplete_; }
  // The label a square's bonus shows (index -1: the goal's); "" for none.
  const std::string &GetBonusLabel(int32_t index) const { return bonusLabels_[index < 0 ? kWeeklySquares : index]; }
  // The date movie a square's holder was given ("" for none).
  const std::string &GetDateMovie(int32_t index) const { return dateMovies_[index]; }
  const std::vector<CULKazariFont *> &GetDateTexts() const { return dateTexts_; }
  const std::string &GetBackgroundMovie() const { return backgroundMovie_; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

  void StateFuncIdle() {}
  void StateFuncIntro();
  void StateFuncStamp();
  void StateFuncOutro();
  void StateFuncRewards();

 private:
  bool IsCurrent(void (CTotalResultWeeklyStampBonusComponent::*state)()) const {
    return states_.IsState(state);
  }
  void ShowSquareBonus(int32_t index, int32_t packets, int32_t blocks, int32_t rewardId, char kind, bool display);
  void AddDateText(const std::string &path, time_t start);
  std::string SquareClip(int32_t index) const;

  void EndShow();

  CStateFuncHolder<CTotalResultWeeklyStampBonusComponent> states_;
  GraphicUtility::CLayerSet layers_;
  CULKazariFont *title_ = nullptr, *explanation_ = nullptr, *rewardText_ = nullptr;
  std::vector<CULKazariFont *> dateTexts_;
  WeeklySquareSlot squares_[kWeeklySquares];
  std::string bonusLabels_[kWeeklySquares + 1];
  std::string dateMovies_[kWeeklySquares];
  std::string backgroundMovie_;
  int32_t squareCount_ = 0, stampedMask_ = 0, addMask_ = 0, currentSquare_ = 0;
  bool sheetComplete_ = false;
};

#endif
