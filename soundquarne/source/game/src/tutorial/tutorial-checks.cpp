// The tutorial play's per-frame check. In the button step an idle player
// is told to press, in the knob steps to turn the knob; elsewhere a near
// says early or late. Marks and messages only ever go up until they fall
// back: the mark when its layer has played past "good", the message when
// its layer plays "out" 60 frames after it began.
#include <cstdio>

#include "play-note-data.h"
#include "play-tutorial.h"

namespace {

// An error after this many idle frames tells the player what to do.
enum { kLaneButtonBits = 0x3f, kIdleFrames = 31 };
enum { kMessageTextFrames = 10, kMessageOutFrame = 60, kCueKinds = 12, kTutorialEventMark = -14 };
const char *const kMarkLabels[] = {"neu", "miss", "good", "byebye"};

void (*g_receiver)(int32_t) = nullptr;

// A new critical on a counting frame shows "good"; the idle count starts
// over whenever the player acts.
void CountAction(TutorialPlayState *s, bool acted, bool newCritical) {
  if (!acted) {
    ++s->idleFrames;
    return;
  }
  if (newCritical) {
    ShowTutorialMark(s, kMarkGood);
    ShowTutorialMessage(s, kMessageGood);
  }
  s->idleFrames = 0;
}

void ShowError(TutorialPlayState *s, int32_t idleMessage) {
  ShowTutorialMessage(s, s->idleFrames >= kIdleFrames ? idleMessage : kMessageMiss);
  ShowTutorialMark(s, kMarkMiss);
}

void CheckStep(TutorialPlayState *s, const TutorialFrame &f) {
  bool critical = f.criticals > s->previousCriticals, near = f.nears > s->previousNears,
       error = f.errors > s->previousErrors;
  switch (s->step) {
    case kTutorialStepButtons:
      CountAction(s, (f.buttonBits & kLaneButtonBits) != 0, critical);
      if (error) ShowError(s, kMessagePress);
      break;
    case kTutorialStepLeftKnob:
      CountAction(s, f.leftKnobDelta >= 1, critical);
      if (error) ShowError(s, kMessageTurn);
      break;
    case kTutorialStepRightKnob:
      CountAction(s, f.rightKnobDelta < 0, critical);
      if (error) ShowError(s, kMessageTurn);
      break;
    default:
      if (critical) {
        ShowTutorialMark(s, kMarkGood);
        ShowTutorialMessage(s, kMessageGood);
      } else if (near) {
        ShowTutorialMessage(s, f.lastNearOffset > 0 ? kMessageLate : kMessageEarly);
      } else if (error) {
        ShowTutorialMark(s, kMarkMiss);
        ShowTutorialMessage(s, kMessageMiss);
      }
      break;
  }
}

void StepMessage(TutorialPlayState *s) {
  if (s->message == kMessageNone) return;
  if (s->messageFrames < kMessageTextFrames && s->layers) s->layers->ShowMessageText(s->message);
  if (s->messageFrames >= kMessageOutFrame) {
    if (s->layers) s->layers->PlayMessageOut();
    s->message = kMessageNone;
  }
  ++s->messageFrames;
}

}  // namespace

void ShowTutorialMark(TutorialPlayState *s, int32_t level) {
  if (level <= s->markLevel) return;
  if (level == kMarkHide) {
    if (s->layers) s->layers->HideMark();
    return;
  }
  s->markLevel = level;
  if (s->layers && level < kMarkHide) s->layers->PlayMark(kMarkLabels[level]);
}

void ShowTutorialMessage(TutorialPlayState *s, int32_t message) {
  if (message <= s->message) return;
  s->message = message;
  s->messageFrames = 0;
  if (s->layers) s->layers->RestartMessage();
}

void CheckTutorialInput(TutorialPlayState *s, const TutorialFrame &f) {
  if (f.autoPlayMask == 0) {
    if (s->markLevel != kMarkNone && s->layers && s->layers->IsMarkPastGood()) s->markLevel = kMarkNone;
    CheckStep(s, f);
    StepMessage(s);
  }
  s->previousCriticals = f.criticals;
  s->previousNears = f.nears;
  s->previousErrors = f.errors;
}

const char *FormatTutorialEvent(const cNoteData &chart, const TutorialEventRecord &event, TutorialCueFrame cue,
                                char *buffer, size_t size) {
  int64_t tick = chart.TickOf(event.bar, event.beat, event.offset);
  if (event.kind < kCueKinds && cue) tick -= cue(event.kind);
  snprintf(buffer, size, "%d 0 %d %d", (int)tick, (int)event.kind, kTutorialEventMark);
  return buffer;
}

void SetTutorialCallbackReceiver(void (*receiver)(int32_t)) { g_receiver = receiver; }

void ForwardTutorialCallback(int32_t value) {
  if (g_receiver) g_receiver(value);
}
