// The controllers the play attaches to layers of its layer sets: the
// headphone indicator with its volume level, and the laser cursor guide's
// base and its hold counter. The set that holds a controller deletes it.
#ifndef PLAY_LAYER_CONTROLLERS_H
#define PLAY_LAYER_CONTROLLERS_H

#include <cstdint>

#include "tl2d-layer-set.h"

namespace TL2D {
class CLayer;
}

// The headphone indicator: its own layer follows the bound layer's
// "_head_phone_usr" and shows the volume level; bright while a headphone
// is plugged and works.
class cLcHeadphone : public GraphicUtility::CLayerControler {
 public:
  enum { kMaxLevel = 10, kPlugInput = 10, kFaultInput = 11 };
  ~cLcHeadphone() override;
  void Init(int32_t index, TL2D::CLayerBase *layer) override;
  void Update() override;
  void Activate() { active_ = true; }
  void Deactivate() { active_ = false; }
  void SetVolumeLevel(int32_t level);
  // The label of a level, clamped to 0..10.
  static void VolumeLabel(int32_t level, char label[8]);
  TL2D::CLayer *OwnLayer() const { return own_; }

 private:
  TL2D::CLayer *own_ = nullptr;
  bool active_ = false;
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
