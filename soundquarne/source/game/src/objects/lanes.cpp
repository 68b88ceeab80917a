// The two lanes as far as the chart cursor meets them: they keep what is
// handed to them. A lane judges and draws what it holds; that comes with
// the lanes themselves.
#include "play-objects.h"

void cGameAirTex::TakeSegment(int32_t side, const LaserSegment *segment) {
  received[side & 1].push_back(segment);
}

int32_t cGameAirTex::AnswerCondition(int32_t, int32_t) const { return kConditionWait; }

void cGameGeoTex::SetPerspective(double k) {
  perspective = k;
  perspectiveSquared = k * k;
}

double cGameGeoTex::LaneScale(double y) const {
  double d = 1536.0 - y;
  return d * d / 1179648.0 * perspectiveSquared + 0.3;
}

void cGameGeoTex::TakeNote(int32_t lane, const NoteRecord *note) {
  if (lane >= 0 && lane < 4) received[lane].push_back(note);
}

void cGameGeoTex::TakeFxNote(int32_t fxLane, const NoteRecord *note) {
  if (fxLane >= 0 && fxLane < 3) receivedFx[fxLane].push_back(note);
}

void cGameGeoTex::AddMeasureLine(double position) {
  measureLines[measureLineNext] = position;
  measureLineNext = (measureLineNext + 1) % kMeasureLineSlots;
}
