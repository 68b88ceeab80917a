// The total result's achievement window: the achievements this play
// reached, five rows a page, each with its text, its reward and its
// trophy; when many entries of the same series were reached at once, the
// superseded ones are gathered in one summary window at the end instead.
// The rewards it shows are the player's once the scene takes them.
// Main thread only.
#ifndef TOTAL_RESULT_ACHIEVEMENT_H
#define TOTAL_RESULT_ACHIEVEMENT_H

#include <cstdint>
#include <string>
#include <vector>

#include "app-2d-component.h"
#include "gamehelper-achievements.h"

constexpr int32_t kAchievementPackage = 164;
constexpr int32_t kAchievementRowsAPage = 5, kAchievementRowPitch = 180;
constexpr int32_t kAchievementPageFrames = 240, kAchievementSummaryFrames = 300;
constexpr int32_t kAchievementSummaryTitles = 20;

struct AchievementLists {
  std::vector<AchievementRecord> shown, summary;
};
// Entries superseded by a later one of their series reached in the same
// play go to the summary, but only when at least 4 are and at least 10
// were reached in all; otherwise everything is shown.
AchievementLists SplitNewAchievements(const std::vector<AchievementRecord> &reached);
// The reward's text; an amount of blocks is added to *blocks, an appeal
// title is granted.
std::string FormatAchievementReward(const AchievementRecord &entry, int32_t *blocks);

class CAchievementComponent : public C2DComponent {
 public:
  CAchievementComponent() = default;
  ~CAchievementComponent() override { ClearAll(); }

  void Setup() override;
  // Collects this play's new achievements (granting them) into the lists.
  void BuildList();
  // For a list the caller made.
  void SetList(const std::vector<AchievementRecord> &reached);
  void Update();
  void TakeRewards(int32_t *packets, int32_t *blocks);

  bool HasRows() const { return !lists_.shown.empty(); }
  const AchievementLists &GetLists() const { return lists_; }
  int32_t GetRows() const { return rows_; }
  int32_t GetTopOffset() const { return topOffset_; }
  int32_t GetListedTitles() const { return summaryCount_; }

 private:
  void CreateRows();
  void ShowRow(int32_t e);
  void StepRows();
  void EndPages();
  void OpenSummary();
  void PlaceMarks();
  std::string RowName(int32_t k) const;

  AchievementLists lists_;
  int32_t current_ = 0, topOffset_ = 0, rows_ = 0;
  bool skipRequested_ = false;
  int32_t earnedPackets_ = 0, earnedBlocks_ = 0;
  int32_t summaryCount_ = 0;
  std::vector<int32_t> markX_, markY_;
};

#endif
