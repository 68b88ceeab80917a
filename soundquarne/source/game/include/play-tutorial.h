// The tutorial play's coaching: each frame the judgement totals and the
// controls are compared with the previous frame, and a judgement mark
// ("good", "miss") and a coaching message go over the lane. A higher mark
// or message replaces a lower one only; a mark falls back to none once its
// layer has played past "good". The tutorial scene owns the state and its
// two layers, which it hands over through TutorialLayers.
#ifndef PLAY_TUTORIAL_H
#define PLAY_TUTORIAL_H

#include <cstddef>
#include <cstdint>
#include <vector>

class cNoteData;

enum { kTutorialStepButtons = 23, kTutorialStepLeftKnob = 24, kTutorialStepRightKnob = 25 };
enum { kMarkNone = 0, kMarkMiss = 1, kMarkGood = 2, kMarkBye = 3, kMarkHide = 4 };
enum {
  kMessageNone = 0,
  kMessageMiss = 1,
  kMessagePress = 2,
  kMessageTurn = 3,
  kMessageEarly = 4,
  kMessageLate = 5,
  kMessageGood = 6
};

// The scene's mark layer (labels "neu", "miss", "good", "byebye") and
// message layer (clip "text_usr", label "out").
class TutorialLayers {
 public:
  virtual ~TutorialLayers() = default;
  virtual void PlayMark(const char *label) = 0;
  virtual void HideMark() = 0;
  virtual bool IsMarkPastGood() const = 0;
  // The message layer from frame 0, shown.
  virtual void RestartMessage() = 0;
  // The clip "text_usr" shows the text of message 1..6.
  virtual void ShowMessageText(int32_t message) = 0;
  virtual void PlayMessageOut() = 0;
};

// What the check reads of one frame.
struct TutorialFrame {
  int32_t criticals, nears, errors;
  // The offset of the last near; above 0 late.
  int32_t lastNearOffset;
  // Bits 0..5: the BT and FX buttons held.
  uint32_t buttonBits;
  int32_t leftKnobDelta, rightKnobDelta;
  int32_t autoPlayMask;
};

struct TutorialPlayState {
  TutorialLayers *layers = nullptr;
  int32_t markLevel = kMarkNone;
  int32_t message = kMessageNone;
  int32_t messageFrames = 0;
  int32_t idleFrames = 0;
  int32_t step = 0;
  int32_t previousCriticals = 0, previousNears = 0, previousErrors = 0;
};

void CheckTutorialInput(TutorialPlayState *s, const TutorialFrame &frame);
void ShowTutorialMark(TutorialPlayState *s, int32_t level);
void ShowTutorialMessage(TutorialPlayState *s, int32_t message);

struct TutorialEventRecord {
  int16_t bar, beat, offset, kind;
};
// The frame of a cue label in the tutorial animation of an event kind
// below 12; 0 when it has none.
using TutorialCueFrame = int32_t (*)(int32_t kind);
// The chart line "%d 0 %d %d" of a tutorial event: its tick, less the cue
// frame of its kind's animation so that the cue falls on the event, its
// kind and -14. Into the caller's buffer.
const char *FormatTutorialEvent(const cNoteData &chart, const TutorialEventRecord &event, TutorialCueFrame cue,
                                char *buffer, size_t size);

// The tutorial chart's own events: the lines "measure,beat,tick code" of
// its section "#TUTORIAL EVENT INFO", which the chart reader passes over,
// in the order given. A line that does not read so, or whose numbers do
// not fit an event record (measure and beat from 1), is passed over.
std::vector<TutorialEventRecord> ReadTutorialEvents(const char *text, size_t length);
// The events of a chart file; false when the file cannot be read.
bool LoadTutorialEvents(const char *chartPath, std::vector<TutorialEventRecord> *events);
// Each event into the chart's event list as its line of
// FormatTutorialEvent, then the list sorted again; before the play starts.
void AddTutorialEvents(cNoteData *chart, const std::vector<TutorialEventRecord> &events, TutorialCueFrame cue);

// The tutorial scene's receiver of the chart's callback values; null
// while no tutorial scene exists.
void SetTutorialCallbackReceiver(void (*receiver)(int32_t value));
void ForwardTutorialCallback(int32_t value);

#endif
