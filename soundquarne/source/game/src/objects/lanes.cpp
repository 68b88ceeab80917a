// The laser lane as far as the chart cursor meets it: it keeps what is
// handed to it. Its judgement and drawing come with the lane itself.
#include "play-objects.h"

void cGameAirTex::TakeSegment(int32_t side, const LaserSegment *segment) {
  received[side & 1].push_back(segment);
}

int32_t cGameAirTex::AnswerCondition(int32_t, int32_t) const { return kConditionWait; }
