// The step rules of a floor-infection event: which steps a total covers
// and what the current step still needs.
#include "result-floor-infection-panel.h"

namespace {

// Turns point totals into steps and back for the list and its panels. The count of steps is held
// between 0 and the number of slots, so the loops stay inside musics. AddPoints refreshes the
// derived fields that GetPointsToNextStep reads.
int32_t StepCountOf(const FloorInfectionRecord &event) {
  return event.music_count < 0 ? 0 : event.music_count > kFloorInfectionMusicSlots ? kFloorInfectionMusicSlots
                                                                                      : event.music_count;
}

}  // namespace

// An index outside the slots is worth 0 points, so callers that divide by the result must handle
// 0.
int32_t GetStepPoints(const FloorInfectionRecord &event, int32_t step) {
  return step >= 0 && step < kFloorInfectionMusicSlots ? event.musics[step].point : 0;
}

int32_t SumStepPoints(const FloorInfectionRecord &event, int32_t steps) {
  int32_t sum = 0;
  for (int32_t i = 0; i < steps && i < kFloorInfectionMusicSlots; ++i) sum += event.musics[i].point;
  return sum;
}

int32_t CountCoveredSteps(const FloorInfectionRecord &event, int32_t total) {
  if (total < 0) return 0;
  // A total that reaches the sum of all slots covers every step without counting.
  if (total >= SumStepPoints(event, kFloorInfectionMusicSlots)) return StepCountOf(event);
  int32_t steps = 0;
  // With steps of 50, 100 and 200, a total of 130 leaves 80 after the first and covers 1 step.
  // Reaching a step exactly covers it.
  for (int32_t rest = total; steps < StepCountOf(event) && rest >= event.musics[steps].point; ++steps)
    rest -= event.musics[steps].point;
  return steps;
}

int32_t FloorInfectionEventRecord::GetPointsToNextStep() const {
  if (IsComplete()) return 0;
  // With 50 points in covered steps, a step of 100 and a total of 130, this gives 100 + 50 - 130 =
  // 20.
  return GetStepPoints(event, completedSteps) + completedPoints - GetTotal();
}

void FloorInfectionEventRecord::AddPoints(int32_t n) {
  // The gain is added before GetTotal is read below.
  gainedPoints += n;
  totalPoints = SumStepPoints(event, kFloorInfectionMusicSlots);
  completedSteps = CountCoveredSteps(event, GetTotal());
  completedPoints = SumStepPoints(event, completedSteps);
}
