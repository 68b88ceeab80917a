// The skill course's windows of the total result: the course result (the
// course's badge and level, its rate as a gauge and a counting percentage,
// the medal, the success or fail animation and, when the player's badge
// changes, the badge change), whose first layer's slide the scene follows
// with the main panel's skill frame; and the question whether a passed
// course's skill name replaces the player's, answered with the knobs and
// START or by the menu timer. Main thread only.
#ifndef TOTAL_RESULT_SKILL_H
#define TOTAL_RESULT_SKILL_H

#include <cstdint>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "tl2d-layer-set.h"

constexpr int32_t kSkillPackage = 43, kSkillConnectPackage = 75, kSkillQuestionPackage = 212;
constexpr int32_t kSkillInfiniteLevel = 12;

// The medal texture of a course's medal kind: 2, 3 and 4 are a cleared
// course's.
const char *SkillMedalTexture(int32_t medalKind);
bool IsSkillCourseCleared(int32_t medalKind);
// How far the rate counts in one frame.
int32_t SkillRateStep(int32_t rate);
// Whether the layer has begun to play (its information's speed is set).
bool HasSkillLayerStarted(const TL2D::CLayer *layer);

class CTotalResultSkillAnalyzerComponent : public CMenuComponentBase {
 public:
  CTotalResultSkillAnalyzerComponent() = default;
  ~CTotalResultSkillAnalyzerComponent() override { Release(); }

  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override {}
  // Places the badge change's layer.
  void SetPosition(float x, float y) override;

  void Setup(int32_t courseLevel, int32_t rate, int32_t medalKind, int32_t loadedSkillLevel, bool levelRecorded,
             int32_t skillLevel, bool slcs);
  void Start() { states_.SetNextState(&CTotalResultSkillAnalyzerComponent::StateFuncShow); }
  void StartOut() { states_.SetNextState(&CTotalResultSkillAnalyzerComponent::StateFuncOut); }
  bool IsFinished() const { return Is(&CTotalResultSkillAnalyzerComponent::StateFuncFinished); }
  bool IsHidden() const { return Is(&CTotalResultSkillAnalyzerComponent::StateFuncHidden); }
  bool IsBadgeChanged() const { return HasSkillLayerStarted(layers_.GetLayer(4)); }
  bool IsChangingBadge() const { return Is(&CTotalResultSkillAnalyzerComponent::StateFuncBadgeChange); }
  bool IsCountingRate() const { return Is(&CTotalResultSkillAnalyzerComponent::StateFuncRateCount); }
  int32_t GetOffsetY() const;
  int32_t GetShownRate() const { return shownRate_; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

  void StateFuncHidden() {}
  void StateFuncShow();
  void StateFuncSlide();
  void StateFuncBadgeChange();
  void StateFuncRateCount();
  void StateFuncFinished() {}
  void StateFuncOut();

 private:
  using State = void (CTotalResultSkillAnalyzerComponent::*)();
  bool Is(State state) const { return !states_.IsStatePending() && states_.IsState(state); }
  void Refresh();
  void PlaySuccessCues();
  void PlaceResultLayers(int32_t y);

  CStateFuncHolder<CTotalResultSkillAnalyzerComponent> states_;
  GraphicUtility::CLayerSet layers_;
  int32_t courseLevel_ = 0, rate_ = 0, medalKind_ = -1, loadedSkillLevel_ = 0, skillLevel_ = 0;
  bool levelRecorded_ = false, slcs_ = false;
  int32_t shownRate_ = 0;
};

class CTotalResultSkillNameDialog : public CMenuComponentBase {
 public:
  CTotalResultSkillNameDialog() = default;
  ~CTotalResultSkillNameDialog() override { Release(); }

  bool Create(int32_t priority) override;
  void Release() override { layers_.Release(); }
  bool Update() override;
  void Draw() override;

  void Open() { states_.SetNextState(&CTotalResultSkillNameDialog::StateFuncOpen); }
  bool IsWaitingForAnswer() const { return Is(&CTotalResultSkillNameDialog::StateFuncChoose); }
  void Decide() { decided_ = true; }
  bool IsYes() const { return selection_ == 0; }
  bool IsClosed() const { return Is(&CTotalResultSkillNameDialog::StateFuncClosed); }
  int32_t GetSelection() const { return selection_; }
  bool IsDecided() const { return Is(&CTotalResultSkillNameDialog::StateFuncDecided); }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }

  void StateFuncOpen();
  void StateFuncChoose();
  void StateFuncDecided();
  void StateFuncClosing();
  void StateFuncClosed() {}

 private:
  using State = void (CTotalResultSkillNameDialog::*)();
  bool Is(State state) const { return !states_.IsStatePending() && states_.IsState(state); }
  bool CloseWithoutSelection();
  void Choose();

  CStateFuncHolder<CTotalResultSkillNameDialog> states_;
  GraphicUtility::CLayerSet layers_;
  bool decided_ = false;
  int32_t selection_ = -1;
};

#endif
