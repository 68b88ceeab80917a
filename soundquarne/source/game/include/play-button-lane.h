// The button lane: the chips and long notes of the four BT buttons and the
// two FX buttons. The chart cursor hands it the objects a little before
// they scroll into view; every frame it scrolls them toward the judgement
// line, judges presses and releases against the play tick and reports each
// judgement to the play work. Judgement runs on play ticks only.
//
// Lane indexes of the hit-effect requests and lane indicators: 0..3 BT-A..D,
// 4 FX-L, 5 FX-R. Judgement columns: BT lane + 3, FX-L 7, FX-R 8.
// Main thread only.
#ifndef PLAY_BUTTON_LANE_H
#define PLAY_BUTTON_LANE_H

#include <cstdint>

#include "play-note-data.h"
#include "play-objects.h"

class cGameSceneWork;
struct ButtonLaneDrawing;
struct IDirect3DTexture9;

// Offsets of the chip judgements, by class: below -8, -8..-3, -2..2 one
// class each, 3..8, 9 and above. Row 0 button chips, row 1 FX chips.
struct TimingHistogram {
  enum { kClasses = 9, kTotal = 9, kExactClass = 4 };
  void Add(int32_t offset, int32_t row);
  void CountAsExact(int32_t offset);
  int32_t GetBinTotal(int32_t offset_class) const;
  void Clear();
  static int32_t ClassOf(int32_t offset);

  bool frozen = false;
  int16_t bins[2][10] = {};
};

enum {
  kButtonLanes = 4,
  kButtonSlots = 68,
  kChipQuads = 200,
  kFxSlots = 100,
  kLaneIndexes = 6,
  kDefaultJudgeOffset = 3
};

// Hit-effect request kinds besides the judgements 0 critical, 1 near, 2 error.
enum { kHitNone = -1, kHitLongEnded = -2, kHitLongStarted = -4, kHitArrow = -6 };

// Arrows and chart markers on the two sides of the lane. A slot in use
// with a direction is drawn and fires at the judgement line; without one
// it holds a place for one arrow.
enum { kMarkerSlots = 100, kMarkerFree = 0, kMarkerInUse = 1 };
struct MarkerSlot {
  int32_t tick;
  double position;
  int32_t side;       // 0 left, 1 right
  int32_t direction;  // 1 up, 2 left, 3 down, 4 right; 0 none
  int32_t state;
};
// What a chart marker event carries, from its first three words.
struct LaneMarkerRecord {
  int32_t state, side, direction;
};

struct HitRequest {
  float value;
  int32_t kind;
};

struct ButtonSlot {
  int32_t time;
  double position;
  int32_t x, headY, tailY;
  int32_t quad;  // -1 empty, -2 long note, else the chip's quad
  int32_t state;
  float length;  // position units
  int32_t lengthTicks;
  uint16_t tickCount, criticals, errors, variant;
};

struct FxSlot {
  int32_t time;
  double position, length;
  int32_t lane;  // 0 FX-L, 2 FX-R, -1 free
  int32_t x;
  int32_t lengthTicks;
  int32_t effect;
  uint16_t tickCount, criticals, errors;
  int32_t state;
};

class cGameGeoTex : public cUtScene {
 public:
  enum { kMeasureLineSlots = 110 };
  // fxSwapped: the note data's FX exchange, which maps the FX sides to the
  // effect sides.
  explicit cGameGeoTex(bool fxSwapped = false);
  ~cGameGeoTex() override;
  const char *GetClassName() const override { return "cGameGeoTex"; }
  // Takes the play work (a cGameSceneWork): places every object of its
  // note data on the scroll and resets the lane.
  bool Init(const void *work) override;
  // Frees the render target and the primitives; always true.
  bool Release() override;
  int32_t Update() override;
  // Renders the lane into its texture: cleared to the clear colour, then
  // the layers of its draw group. Nothing without a target.
  void Draw() override;
  void Reset();

  IDirect3DTexture9 *GetTexture() const;
  const ButtonLaneDrawing *GetDrawing() const { return drawing_; }
  void SetClearColour(uint32_t argb) { clearColour = argb; }
  uint32_t clearColour = 0;
  // The lane's own picture moved off its place at the judge line (0, 0
  // after a reset), or hidden.
  void SetLaneSpriteOffsetX(float x);
  void SetLaneSpriteOffsetY(float y);
  void SetLaneSpriteVisible(bool visible);

  // Scroll position of a tick with a fresh segment cursor.
  double TickToPosition(int32_t tick) const;
  double UpdateScrollPosition();
  double GetScrollPosition() const { return scrollPosition; }

  // The chart cursor's hand-over. A button note finds no room when all 68
  // slots of its lane are in use: false, and the cursor offers it again.
  bool AddButtonNote(int32_t lane, const NoteRecord *note);
  // FX lane value 0 or 2; dropped when all 100 slots are in use.
  void AddFxNote(int32_t fxLane, const NoteRecord *note);
  int32_t CountActiveButtonNotes(int32_t lane) const;
  int32_t CountActiveFxNotes() const;
  void ApplyFxEffect(const FxSlot &slot, bool remove);

  // A chart marker takes the next free marker slot; dropped when none is.
  void AddLaneMarker(int32_t tick, double position, const LaneMarkerRecord &record);
  // An FX record of kind 2..5 becomes an arrow in the next slot in use;
  // false when it stays an FX note.
  bool AddFxArrow(int32_t fxLane, const NoteRecord *note);
  // The markers' frame step: scrolled, drawn, fired at the line or freed.
  void DrawArrows();
  MarkerSlot markers[kMarkerSlots] = {};
  int32_t markerCursor = 0;

  void AddMeasureLine(double position);
  void RestartMeasureLines() { measureLineNext = 0; }
  void SetBeatPulse(bool pulse) { beatPulse = pulse; }
  void SetPerspective(double k);
  // The chips' height factor before the speed factor, for y in 0..1536.
  double LaneScale(double y) const;

  // The frame's button edges (bits 0..5 as the pads give them).
  void SetInput(uint32_t pressed, uint32_t released);

  // Set by the play frame each frame.
  double hiSpeed = 1.0, tempo = 120.0, tickFraction = 0.0;
  int32_t judgeOffset = kDefaultJudgeOffset;
  // The tick offset of the last critical or near press, for the HUD's
  // timing display.
  int32_t lastTimingOffset = 0;

  HitRequest hits[kLaneIndexes] = {};
  int32_t laneIndicator[kLaneIndexes] = {};
  uint8_t fxHeld[2] = {};
  int32_t heldEffect[2] = {};
  TimingHistogram histogram;

  ButtonSlot slots[kButtonLanes][kButtonSlots] = {};
  int32_t writeIndex[kButtonLanes] = {};
  int32_t chipQuadNext = 0;
  FxSlot fxSlots[kFxSlots] = {};

  double perspective = 0.0, perspectiveSquared = 0.25;
  double speedFactor = 1.0;
  double scrollPosition = 0.0;
  int32_t currentTick = -1, previousTick = -1;
  uint32_t pressedMask = 0, releasedMask = 0;
  bool beatPulse = false;
  int32_t judgeTickCounter = 0;
  double measureLines[kMeasureLineSlots] = {};
  int32_t measureLineNext = 0;

 private:
  void PlaceObjects();
  double PositionOf(int32_t tick, double fraction, int32_t *segment) const;
  void ScanButtonSlot(int32_t lane, ButtonSlot *slot, ButtonSlot **candidate);
  int32_t JudgeButton(int32_t lane, ButtonSlot *slot);
  int32_t JudgeButtonLong(int32_t lane, ButtonSlot *slot);
  void FillLongTicks(int32_t column, int32_t time, uint16_t tickCount, uint16_t *criticals,
                     uint16_t *errors);
  int32_t NearestOffset(int32_t time) const;
  void Hit(int32_t laneIndex, int32_t kind, float value);
  void CreateDrawing();
  void PlaceLaneSprite();
  // Every chip and FX long note off the lane's picture.
  void HideObjects();
  void BeginDrawing();
  void EndDrawing();
  void DrawButtonSlot(int32_t lane, const ButtonSlot &slot, int32_t look);
  void DrawMeasureLines();
  void DrawFxChip(const FxSlot &slot);
  void DrawFxLong(int32_t index, const FxSlot &slot);
  void HideFxLong(int32_t index);
  void LightBeam(int32_t laneIndex, int32_t kind);
  void LightPressedBeams();
  void UpdateFx();
  bool UpdateFxLong(FxSlot *slot, const FxSlot *candidate);
  void JudgePress(FxSlot *slot);
  void PassFxLong(FxSlot *slot);
  void FreeFxSlot(FxSlot *slot) { slot->lane = -1; }
  void RemoveFxEffects();
  bool IsAuto(int32_t bit) const;

  cGameSceneWork *work_ = nullptr;
  ButtonLaneDrawing *drawing_ = nullptr;
  float laneSpriteOffset_[2] = {};
  int32_t segment_ = 0;
  double segmentStart_[kTempoSegmentMax + 1] = {};
  int32_t sides_[2];
};

#endif
