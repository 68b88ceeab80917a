// The ranking window of the total result: for each ranking the event
// save's answer reported (result-answers.h), the ranking's title, its
// period and the player's score and rank, one after the other. An entry
// whose ranking the common data does not define, or of an unknown type,
// ends the window there. Main thread only.
#ifndef RESULT_RANKING_WINDOW_H
#define RESULT_RANKING_WINDOW_H

#include <cstdint>
#include <string>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

constexpr int32_t kRankingPackage = 75, kRankingImagePackage = 94, kRankingShowFrames = 180;
constexpr int32_t kRankingTextBytes = 1024;

struct RankingInfo;
struct RankingEntry;

// The window's three texts of one entry under its ranking's definition.
struct RankingTexts {
  char heading[kRankingTextBytes], period[kRankingTextBytes], scoreAndRank[kRankingTextBytes];
};
// False for a ranking type outside 1..6 (texts unchanged).
bool FormatRankingTexts(const RankingEntry &entry, const RankingInfo &info, RankingTexts *texts);

class CTotalResultSomethingRanking : public CMenuComponentBase {
 public:
  ~CTotalResultSomethingRanking() override { Release(); }

  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Open() { runner_.SetNextState(&CTotalResultSomethingRanking::StateFuncShow); }
  bool IsClosed() const { return runner_.IsState(&CTotalResultSomethingRanking::StateFuncIdle); }

  // The three texts of entry i; false (texts unchanged) when the entry or
  // its ranking is unknown or its type is not 1..6.
  bool BuildRankingText(int32_t index);

  void StateFuncShow();
  void StateFuncIdle() {}

  int32_t GetEntryIndex() const { return entryIndex_; }
  const char *GetHeadingText() const { return heading_ ? heading_->GetText() : ""; }
  const char *GetPeriodText() const { return period_ ? period_->GetText() : ""; }
  const char *GetScoreText() const { return score_ ? score_->GetText() : ""; }
  bool HasImages() const { return !imageText_.empty(); }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }

 private:
  void StepShowEntry(bool first);
  void EndShow();

  CStateFuncHolder<CTotalResultSomethingRanking> runner_;
  GraphicUtility::CLayerSet layers_;
  CULKazariFont *heading_ = nullptr, *period_ = nullptr, *score_ = nullptr;
  std::string imageText_;
  int32_t entryIndex_ = 0;
};

#endif
