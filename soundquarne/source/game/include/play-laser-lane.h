// The laser lane: the lasers of the two knobs as chained segments and
// slams. The chart cursor hands it the segments a little before they
// scroll into view; every frame it follows each knob's cursor pad, judges
// laser ticks and slams against the play tick and reports each judgement
// to the play work. Sides: 0 VOL-L, 1 VOL-R; laser x 0..127.
// Main thread only.
#ifndef PLAY_LASER_LANE_H
#define PLAY_LASER_LANE_H

#include <cstdint>

#include "play-note-data.h"
#include "play-objects.h"

class cGameSceneWork;
class cPadVol;
struct LaserLaneDrawing;
struct IDirect3DTexture9;

enum { kLaserSlots = 256, kSlamHistory = 4, kDefaultCursorTime = 6, kNoLaserX = -1000 };
// GetSlamResult's answers.
enum { kSlamResultWait = 0, kSlamResultMissed = 1, kSlamResultHit = 2, kSlamResultNone = 3 };

struct LaserSlot {
  int32_t side;  // -1 free
  int32_t width;
  int32_t start;
  double position;
  int16_t endX;
  int32_t length;  // ticks; -1 free
  double lengthUnits;
  int16_t startX;
  int32_t direction;
  int32_t state;  // slams: 0 waiting, 1 hit, 2 missed
  uint16_t tickCount, kind;
  int32_t look;  // 0 segment, 1 slam right, 2 slam left, 3 advance notice
  uint16_t criticals, errors, slamSound;
  uint8_t effect, ended;
  int32_t previous, next;  // slots of the same chain, -1 none
  uint8_t colourSide;
  int32_t quad;  // drawn this frame, -1 none
};

struct SlamRecord {
  int32_t start, result;  // result 1 missed, 2 hit
};

struct LaserCursor {
  int32_t cursorTimer, holdTimer, slope, expectedX;
  uint8_t active;
  int32_t judgedX;  // kNoLaserX none this frame, -2000 missed
  int32_t lastResult;
  int32_t indicator;  // -1 none, 0 critical, 2 error, -3 slam hit
  uint8_t inRange;
  int32_t lastTracedStart;
  SlamRecord history[kSlamHistory];  // newest first
  uint8_t effect, missCountdown;
};

class cGameAirTex : public cUtScene {
 public:
  // JudgeTick's results.
  enum { kMissed = 0, kNothing = 1, kTraced = 2, kSlamHit = 3 };
  // The knob cursors of VOL-L and VOL-R (either may be null: that knob
  // stands still at 0).
  cGameAirTex(cPadVol *left = nullptr, cPadVol *right = nullptr);
  ~cGameAirTex() override;
  const char *GetClassName() const override { return "cGameAirTex"; }
  // Takes the play work (a cGameSceneWork): places its note data's lasers
  // on the scroll and resets the lane.
  bool Init(const void *work) override;
  // Frees the laser primitive and the render target; always true.
  bool Release() override;
  int32_t Update() override;
  // The lasers into the lane's texture; nothing without a target.
  void Draw() override;
  void Reset();

  IDirect3DTexture9 *GetTexture() const;
  const LaserLaneDrawing *GetDrawing() const { return drawing_; }
  // The lane bed's width factor of a width index (1 for normal lasers).
  double widthFactor[2] = {1.0, 1.0};
  uint32_t clearColour = 0;
  int32_t judgedSlot[2] = {-1, -1};

  // Dropped when all 256 slots are in use.
  void AddLaser(int32_t side, const LaserSegment *segment);
  int32_t CountActiveLasers() const;
  // Wait when the side's newest slam is older than the tick, the stored
  // result (missed, hit) for a slam starting at it, else none.
  int32_t GetSlamResult(int32_t side, int32_t startTick) const;
  // The expected x of the side's laser this frame; negative when none.
  double GetLaserPosition(int32_t side) const { return cursors[side & 1].expectedX; }
  bool IsCursorShown(int32_t side) const { return cursors[side & 1].cursorTimer > 0; }
  int32_t GetSlopeSign(int32_t side) const { return cursors[side & 1].slope; }
  int32_t GetWidthIndex(int32_t side) const { return widthIndex[side & 1]; }
  void SetBeatPulse(bool pulse) { beatPulse = pulse; }
  void SetWidthMapping(int32_t entry, int32_t index);
  void SetLaserWidth(int32_t index, double halfRange);

  // Set by the play frame each frame.
  double hiSpeed = 1.0, tickFraction = 0.0;
  int32_t judgeOffset = 0;
  int32_t cursorTime = kDefaultCursorTime;

  LaserSlot slots[kLaserSlots] = {};
  uint8_t ringCursor = 0;
  LaserCursor cursors[2] = {};
  float widths[2] = {};
  int32_t widthMapping[2] = {};
  int32_t widthIndex[2] = {};
  int32_t slamVector = 0, slamSide = -1;
  int32_t tilt = 0;
  bool beatPulse = false, traced = false;
  double scrollPosition = 0.0;
  int32_t currentTick = -1, previousTick = -1;

 private:
  int32_t JudgeTick(int32_t tick, bool tickFlag, LaserSlot *slot);
  int32_t JudgeSlam(LaserSlot *slot, int32_t e, cPadVol *pad, bool automatic);
  int32_t JudgeSegment(LaserSlot *slot, int32_t d, bool tickFlag, cPadVol *pad, bool automatic);
  void StepSlot(int32_t index, int32_t upcoming[2], bool judged[2]);
  void PassSlot(LaserSlot *slot);
  void FreeSlot(LaserSlot *slot);
  void StepTilt();
  void CreateDrawing();
  void BeginDrawing();
  void DrawSlot(LaserSlot *slot, double y, int32_t tailY);
  void RetextureChains();

  cGameSceneWork *work_ = nullptr;
  LaserLaneDrawing *drawing_ = nullptr;
  cPadVol *pads_[2];
  int32_t segment_ = 0;
  double segmentStart_[kTempoSegmentMax + 1] = {};
};

#endif
