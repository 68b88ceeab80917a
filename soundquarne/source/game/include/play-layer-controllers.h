// The controllers the play attaches to layers of its layer sets: the
// headphone indicator with its volume level, the intro's hi-speed panel,
// the loading panel's digits, the upper panel before a matched play, and
// the laser cursor guide's base and its hold counter. The set that holds a
// controller deletes it.
#ifndef PLAY_LAYER_CONTROLLERS_H
#define PLAY_LAYER_CONTROLLERS_H

#include <cstdint>

#include "play-hud.h"
#include "tl2d-layer-set.h"

class CULKazariFont;
namespace TL2D {
class CLayer;
}

// The ten digit textures every panel digit of the play's controllers uses.
extern const char *const kPlayPanelDigits[10];

// The headphone indicator: its own layer follows the bound layer's
// "_head_phone_usr" and shows the volume level; bright while a headphone
// is plugged and works.
class cLcHeadphone : public GraphicUtility::CLayerControler {
 public:
  enum { kMaxLevel = 10, kPlugInput = 10, kFaultInput = 11 };
  ~cLcHeadphone() override;
  void Init(int32_t index, TL2D::CLayerBase *layer) override;
  void Update() override;
  // The indicator is made hidden and shows from its first activation (a
  // matched play's waiting room) until its controller goes.
  void Activate();
  void Deactivate() { active_ = false; }
  bool IsActive() const { return active_; }
  void SetVolumeLevel(int32_t level);
  // The label of a level, clamped to 0..10.
  static void VolumeLabel(int32_t level, char label[8]);
  TL2D::CLayer *OwnLayer() const { return own_; }

 private:
  TL2D::CLayer *own_ = nullptr;
  bool active_ = false;
};

// The intro's hi-speed panel: the music's BPM range, the hi-speed, the
// current BPM and their product, and the fixed-speed number with the draw
// and judge offsets of the HUD's adjust panel. It leaves its loop once
// when the HUD asks.
class cLcHiSpeed : public GraphicUtility::CLayerControler {
 public:
  enum { kMaxSpeed = 9999 };
  explicit cLcHiSpeed(cPlayHud *hud) : hud_(hud) {}
  void Init(int32_t index, TL2D::CLayerBase *layer) override;
  void Update() override;
  void SetBpm(double bpm) { bpm_ = bpm; }
  void LeaveLoop() {
    if (loop_ == 0) loop_ = 1;
  }
  // 0 idle, 1 armed, -1 left.
  int32_t LoopCountdown() const { return loop_; }
  const cSpriteNumber &Number() const { return number_; }

 private:
  cPlayHud *hud_;
  int32_t bpmMin_ = 0, bpmMax_ = 0, loop_ = 0;
  double bpm_ = 0.0;
  cSpriteNumber number_;
};

// The loading panel's digits: the chart's current tempo, the hi-speed and
// their product, written from the ones up for as many clips as there are.
// Nothing while its layer is hidden.
class cLcMatching : public GraphicUtility::CLayerControler {
 public:
  void Update() override;
};

// The upper panel before a matched play: jacket, BPM range, track number,
// difficulty and level, the four texts, and one of four messages.
class cLcMatchingUe : public GraphicUtility::CLayerControler {
 public:
  enum { kTexts = 4, kDefaultMessage = 2 };
  ~cLcMatchingUe() override;
  void Init(int32_t index, TL2D::CLayerBase *layer) override;
  void Update() override;
  void SetMessage(int32_t index);
  void DrawTexts();
  int32_t GetMessage() const { return message_; }
  // Title, artist, effector, illustrator; null before Init.
  CULKazariFont *Text(int32_t i) const { return i >= 0 && i < kTexts ? texts_[i] : nullptr; }
  static const char *TrackTexture(int32_t stageState);

 private:
  void SetTexts();

  CULKazariFont *texts_[kTexts] = {};
  int32_t message_ = kDefaultMessage;
  JacketHandle jacket_;
};

// The play guides' base: the placeholder that gives a guide its place.
class cGpBase : public GraphicUtility::CLayerControler {
 public:
  cGpBase(TL2D::CLayerBase *placeholder, const char *clipPath)
      : placeholder_(placeholder), clipPath_(clipPath) {}
  const char *GetClassName() const override { return "cGpBase"; }
  int32_t GetState() const { return state_; }
  void SetState(int32_t state) { state_ = state; }

 protected:
  int32_t state_ = 0;
  TL2D::CLayerBase *placeholder_;
  const char *clipPath_;
};

// The laser cursor guide: a value held frame after frame counts down from
// 5, a new one starts again at 5; a guide left in a showing state rests.
// Its status line goes to the sink the shell installs (none by default).
class cGpCursor : public cGpBase {
 public:
  enum { kHoldFrames = 5 };
  using StatusSink = void (*)(const char *line);
  static void SetStatusSink(StatusSink sink);

  using cGpBase::cGpBase;
  void SetValue(int32_t value);
  int32_t HoldCount() const { return hold_; }

 private:
  int32_t value_ = 0, hold_ = 0;
  bool hasValue_ = false;
};

#endif
