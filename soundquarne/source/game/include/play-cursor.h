// The chart cursor: walks the note data once a frame with the play tick.
// It finds the tempo segment in force, keeps the scroll tempo and a beat
// counter, runs the chart's parameter controllers, hands every object whose
// scroll position has come within reach to its lane (one per list per
// frame), plays sound events and queues the other events that fall due for
// the play frame to take. It refers to the objects it is given; it owns
// none of them.
#ifndef PLAY_CURSOR_H
#define PLAY_CURSOR_H

#include <cstdint>

#include "play-objects.h"

class cGameAirTex;
class cGameGeoTex;
class cNoteData;
struct TempoSegment;

enum { kDueEventSlots = 16, kControllerFlagSlots = 1024 };

struct DueEvent {
  int16_t kind;
  uint16_t parameter;
  int32_t length;
};

class cNoteCursor {
 public:
  // Takes the play work's note data and rewinds.
  cNoteCursor(cChartEventTarget *frame, cGameGeoTex *buttonLane, cGameAirTex *laserLane);
  cNoteCursor(const cNoteCursor &) = delete;
  cNoteCursor &operator=(const cNoteCursor &) = delete;

  void Rewind();
  void Advance(int32_t tick);
  // The events queued by the last Advance, and how many.
  int32_t TakeEvents(const DueEvent **events) const;
  // After events were added at run time: sorts them and points anew.
  void ResortEvents();
  const TempoSegment *GetCurrentSegment() const;
  // The segment a tick lies in, walking from a start index.
  int32_t FindSegment(int32_t tick, int32_t start) const;

  double GetCurrentTempo() const { return noteTempo_; }
  double GetScrollTempo() const { return scrollTempo_; }
  double GetFramesPerBeat() const { return framesPerBeat_; }
  int32_t GetBeatCount() const { return beatCount_; }
  bool GetBeatPulse() const { return beatPulse_; }

  // Frame statistics: frames the tick jumped by 2 or more, the longest run
  // of such frames and where it began, how many runs, frames it stood.
  int32_t jumpFrames = 0, runLength = 0, longestRun = 0, longestRunTick = 0, runCount = 0;
  int32_t stallFrames = 0;

 private:
  enum { kButtonLists = 4, kFxLists = 2, kLaserLists = 2 };

  void HandOver(double scroll);
  void RunEvents(int32_t tick, double scroll);
  void RunParamControllers(int32_t now, int32_t lead);
  void RunController(int32_t index, int32_t now);
  void QueueEvent(int16_t kind, int32_t length, uint16_t parameter, double position);
  void CountFrame(int32_t tick);

  cChartEventTarget *frame_;
  cGameGeoTex *buttonLane_;
  cGameAirTex *laserLane_;
  cNoteData *data_;
  int32_t previousTick_ = -1;
  double framesPerBeat_ = 30.0;
  double noteTempo_ = 0.0, lastTempo_ = 0.0;
  double scrollTempo_ = 120.0, lastScrollTempo_ = 120.0;
  int32_t segment_ = 0;
  uint32_t buttonNext_[kButtonLists] = {}, fxNext_[kFxLists] = {}, laserNext_[kLaserLists] = {};
  uint32_t eventNext_ = 0, measureLineNext_ = 0;
  bool triggered_[kControllerFlagSlots] = {}, done_[kControllerFlagSlots] = {};
  int32_t beatCount_ = 0;
  bool beatPulse_ = false;
  DueEvent due_[kDueEventSlots] = {};
  int32_t dueCount_ = 0;
  int32_t leadTicks_ = 0;
};

// Plays a chart sound: 1..1000 the chart's bank 2 (kind - 1), 1001..1999
// the system bank 3, 2000 and up the chip bank 4; 0, 255 and negative
// kinds play nothing (false).
bool PlayChartSound(int32_t kind);
void StopChartVoice(int32_t kind);
// Arms the play clock's audio tick at 0.
void ResetTargetTick();

#endif
