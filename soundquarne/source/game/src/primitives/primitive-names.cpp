// The names the lane beams and the score display look their clips up by,
// and the priority rule of the play primitives.
#include "play-primitives.h"
#include "tl2d-memory.h"
#include "tl2d-texture.h"

namespace {

// Maps judgement keys and score digits to clip names, and play priorities to layer priorities,
// without keeping any state.
const char *const kBeamNames[] = {"beam_damage", "beam_near", "beam_critical"};
const char *const kDigits[] = {"score_m00", "score_m01", "score_m02", "score_m03", "score_m04",
                               "score_m05", "score_m06", "score_m07", "score_m08", "score_m09"};
const char *const kDigitsB[] = {"score_mb00", "score_mb01", "score_mb02", "score_mb03",
                                "score_mb04", "score_mb05", "score_mb06", "score_mb07",
                                "score_mb08", "score_mb09"};
constexpr uint32_t kPriorityKept = 200;

}  // namespace

const char *GetBeamName(int32_t key) {
  return key >= 0 && key < 3 ? kBeamNames[key] : "";
}

// The unsigned remainder keeps every input inside the table: 23 gives digit 3, and -1 wraps round
// to give 5.
const char *ScoreDigit_GetName(int32_t digit) { return kDigits[(uint32_t)digit % 10u]; }

const char *ScoreDigit_GetNameB(int32_t digit) { return kDigitsB[(uint32_t)digit % 10u]; }

int32_t PlayLayerPriority(int32_t priority) {
  // Priorities 0 to 200 are reversed and moved up by 10: 0 becomes 210, 8 becomes 202 and 200
  // becomes 10. Larger values pass unchanged, as do negative ones, which the cast makes large.
  if ((uint32_t)priority > kPriorityKept) return priority;
  int32_t d = priority - (int32_t)kPriorityKept;
  return (d < 0 ? -d : d) + 10;
}

bool IsPlayDrawingAvailable() {
  return TL2D::GetTextureDevice() != nullptr && TL2D::GetCurrentAllocator() != nullptr;
}
