// What the HUD and the result read of a play: the rates of each object
// kind, the progress and the end of the track; and the hi-speed steps.
#include "play-frame.h"
#include "play-work.h"
#include "work/chart-counts.h"

namespace {

// nears / count x 100 + criticals / count x 200 in single precision,
// truncated; 200 when the chart has none of the kind.
int32_t JudgedRate(int32_t nears, int32_t criticals, int32_t count) {
  if (count == 0) return 200;
  float c = (float)count;
  return (int32_t)((float)nears / c * 100.0f + (float)criticals / c * 200.0f);
}

}  // namespace

// Nears are only ever chips: the near tally of every other kind is 0.
int32_t cGameSceneWork::GetChipRate() const {
  return JudgedRate(nearByKind[0], criticalByKind[0], ReadChartCounts(noteData).chips);
}

int32_t cGameSceneWork::GetLongRate() const {
  return JudgedRate(nearByKind[1], criticalByKind[1], ReadChartCounts(noteData).longTicks);
}

int32_t cGameSceneWork::GetLaserRate() const {
  PlayChartCounts c = ReadChartCounts(noteData);
  return JudgedRate(nearByKind[2] + nearByKind[3], criticalByKind[2] + criticalByKind[3],
                    c.laserTicks + c.slams);
}

float cGameSceneWork::GetProgress() const {
  if (!noteData) return 0.0f;
  int32_t last = ReadChartCounts(noteData).lastTick;
  if (last <= 0) return 0.0f;
  float p = (float)finalTick / (float)last;
  return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
}

bool cGameSceneWork::IsTrackEnded() const { return playTick >= ReadChartCounts(noteData).endTick; }

double cGameSceneWork::StepHiSpeed(int32_t steps) {
  if (steps == 0) return hiSpeed;
  hiSpeed = (double)(int64_t)(hiSpeed * 10.0 + steps + 0.1) / 10.0;
  return hiSpeed;
}

float cGameSceneWork::GetChartParameter(int32_t number) const {
  if (number < 0 || number >= kChartParameterCount) return 0.0f;
  return chartParameters_[number];
}

void cGameSceneWork::SetChartParameter(int32_t number, float value) {
  if (number < 0 || number >= kChartParameterCount) return;
  // The fixed camera keeps its pose and the lanes their angle.
  if (fixedCamera && (number == 1 || number == 2 || number == 10)) return;
  chartParameters_[number] = value;
  if (frame) frame->ApplyChartParameter(number, value);
}
