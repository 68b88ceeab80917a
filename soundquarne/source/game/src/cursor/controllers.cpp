// The chart's parameter controllers: each waits for its start tick (and,
// with a laser condition, for the laser lane to let it start), then sends
// a value a frame along its curve to the play work until it is done. Two
// kinds start ahead of time by the lead ticks and go to the play frame
// instead.
#include <cmath>

#include "notedata/note-numbers.h"
#include "play-cursor.h"
#include "play-laser-lane.h"
#include "play-note-data.h"
#include "play-work.h"

namespace {

enum { kSpecialAhead = 13, kSpecialNow = 14, kTwoDNotes = 44 };

// A chart number as a whole number, truncated.
int32_t ControllerInteger(ParamWord word) { return NoteClampToInt((double)word.f); }

}  // namespace

void cNoteCursor::RunParamControllers(int32_t now, int32_t lead) {
  if (now < 0) now = 0;
  int32_t count = (int32_t)data_->params.size();
  if (count > kControllerFlagSlots) count = kControllerFlagSlots;
  for (int32_t i = 0; i < count; ++i) {
    if (done_[i]) continue;
    const ParamControllerRecord &c = data_->params[i];
    if (c.kind == kSpecialAhead || c.kind == kSpecialNow) {
      if ((c.kind == kSpecialAhead ? lead : now) < c.startTick) continue;
      if (frame_)
        frame_->OnChartEvent(ControllerInteger(c.values[0]), ControllerInteger(c.values[1]),
                             ControllerInteger(c.values[2]));
      done_[i] = true;
    } else if (c.kind == kTwoDNotes) {
      if (lead < c.startTick) continue;
      const int32_t words[4] = {c.values[0].i, c.values[1].i, c.values[2].i, c.values[3].i};
      if (frame_) frame_->OnChartEvent44(c.startTick, c.scrollPosition, words);
      done_[i] = true;
    } else if (now >= c.startTick) {
      RunController(i, now);
    }
  }
}

void cNoteCursor::RunController(int32_t i, int32_t now) {
  const ParamControllerRecord &c = data_->params[i];
  int32_t condition = c.mode & kParamConditionMask;
  if ((condition == kParamConditionLeft || condition == kParamConditionRight) && !triggered_[i]) {
    // The side's slams answer: not yet reached waits, hit starts the
    // controller, anything else ends it.
    bool right = condition == kParamConditionRight;
    int32_t answer = laserLane_ ? laserLane_->GetSlamResult(right, c.startTick) : kSlamResultWait;
    if (answer == kSlamResultWait) return;
    if (answer != kSlamResultHit) {
      done_[i] = true;
      return;
    }
    triggered_[i] = true;
  }
  int64_t elapsed = (int64_t)now - c.startTick, d = c.duration;
  double a = c.values[0].f, b = c.values[1].f, cc = c.values[2].f, dd = c.values[3].f;
  cGameSceneWork *work = GetGameSceneWork();
  double v = 0.0;
  switch (c.mode & kParamCurveMask) {
    case 0:
      done_[i] = true;
      break;
    case 1:
      v = b;
      done_[i] = true;
      break;
    case 2:
      if (elapsed < d) {
        v = a + (b - a) * (double)elapsed / d;
      } else {
        v = b;
        done_[i] = true;
      }
      break;
    case 3:
      if (elapsed < d) {
        double current = work->GetChartParameter(c.kind);
        v = b + (current - b) * (double)(d - elapsed - 1) / (double)(d - elapsed);
      } else {
        v = b;
        done_[i] = true;
      }
      break;
    case 4:
      if (elapsed >= d) {
        elapsed = d;
        done_[i] = true;
      }
      v = std::sin((d > 0 ? (double)elapsed * b / d : b) + cc) * a + dd;
      break;
    case 5:
    case 6: {
      if (elapsed >= d) {
        elapsed = d;
        done_[i] = true;
      }
      double k = laserLane_ ? laserLane_->GetLaserPosition((c.mode & kParamCurveMask) == 6) : -1.0;
      if (k < 0.0) return;
      double u = d > 0 ? (double)elapsed / d : 1.0;
      v = k * (a + (b - a) * u) + (cc + (dd - cc) * u);
      break;
    }
    default:
      break;
  }
  work->SetChartParameter(c.kind, (float)v);
}
