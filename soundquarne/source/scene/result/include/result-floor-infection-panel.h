// One floor-infection event as the total result lists it: the working
// record of the event during this play, and the framed panel that shows
// it (its number, the current step's number, jacket and logo, the date
// range, the "now" gauge of the step and the "add" gauge of the points
// about to go in). Main thread only.
#ifndef RESULT_FLOOR_INFECTION_PANEL_H
#define RESULT_FLOOR_INFECTION_PANEL_H

#include <cstdint>
#include <string>

#include "app-menu-component.h"
#include "gamehelper-jacket.h"
#include "gamehelper-reports.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-ul-composition.h"

constexpr int32_t kFloorInfectionPackage = 43;

// The leading steps a total covers: none below 0, all of them at or
// above the sum of the steps' points.
int32_t CountCoveredSteps(const FloorInfectionRecord &event, int32_t total);
// The points of the first `steps` steps.
int32_t SumStepPoints(const FloorInfectionRecord &event, int32_t steps);
// The points step number `step` needs; 0 outside the steps.
int32_t GetStepPoints(const FloorInfectionRecord &event, int32_t step);

struct FloorInfectionEventRecord {
  FloorInfectionRecord event;  // id, target, dates, steps as the store holds them
  int32_t storedPoints;        // before this play
  int32_t gainedPoints;        // during this play
  int32_t listIndex;
  int32_t completedSteps, completedPoints, totalPoints;

  int32_t GetTotal() const { return storedPoints + gainedPoints; }
  bool IsComplete() const { return GetTotal() >= totalPoints; }
  // 0 for a complete event.
  int32_t GetPointsToNextStep() const;
  // Adds to the gained points and recounts the steps reached.
  void AddPoints(int32_t n);
};

class CFloorInfectionPeace : public CMenuComponentBase {
 public:
  ~CFloorInfectionPeace() override { Release(); }

  bool Create(int32_t priority) override;
  void Release() override;
  bool Update() override;
  void Draw() override;
  void Reset() override;
  void SetVisible(bool visible) override;
  void SetPosition(float x, float y) override;
  void SetX(float x) override;
  void SetY(float y) override;

  // Only while active; null hides the panel and clears its date.
  void SetEvent(const FloorInfectionEventRecord *record);
  // Previews an addition on the "add" gauge; the part that does not fit
  // the current step.
  int32_t ShowAdd(int32_t amount);
  void StartAdd();
  int32_t GetGaugeFrame() const;
  bool IsGaugeFull() const { return GetGaugeFrame() == 100; }
  bool IsGaugeStopped() const;
  void PlayIn();
  void PlayOut();

  const FloorInfectionEventRecord *GetEvent() const { return event_; }
  int32_t GetStepIndex() const { return stepIndex_; }
  int32_t GetAddFrame() const;
  const char *GetDateText() const { return date_.GetText(); }
  bool IsDateDrawn() const { return dateDrawn_; }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }

 private:
  void UpdateNumbers();
  void ShowJacket();
  int32_t GaugeTarget() const;

  const FloorInfectionEventRecord *event_ = nullptr;
  int32_t stepIndex_ = 0, stepProgress_ = 0, addAmount_ = 0;
  GraphicUtility::CLayerSet layers_;
  CULComposition nowGauge_, addGauge_;
  CULKazariFont date_;
  JacketHandle jacket_;
  std::string logo_;
  bool created_ = false;
  bool dateDrawn_ = false;
};

#endif
