// The play screen's objects and their common life cycle. Every object
// counts itself program-wide while it lives; a scene-like object has load,
// initialise, release, per-frame update, draw and finish steps. Owners
// delete what they own in the reverse order of its creation.
#ifndef PLAY_OBJECTS_H
#define PLAY_OBJECTS_H

#include <cstdint>

class cUtBase {
 public:
  cUtBase();
  virtual ~cUtBase();
  cUtBase(const cUtBase &) = delete;
  cUtBase &operator=(const cUtBase &) = delete;
  virtual const char *GetClassName() const = 0;
  // Objects alive right now, of every class.
  static int32_t GetLiveCount();
};

class cUtScene : public cUtBase {
 public:
  const char *GetClassName() const override { return "cUtScene"; }
  virtual bool Load() { return true; }
  virtual bool IsLoaded() { return true; }
  virtual bool Unload() { return true; }
  virtual bool Init(const void *params) = 0;
  virtual bool Release() = 0;
  virtual int32_t Update() = 0;
  virtual void Draw() {}
  virtual void Finish() { finished_ = true; }

  bool IsFinished() const { return finished_; }

 protected:
  int32_t id_ = -1;
  bool finished_ = false;
  void *reservedPointer_ = nullptr;
  int32_t reservedValue_ = -4;
  void *reservedPointer2_ = nullptr;
};

class cSGame2;

// The play screen's work: it owns the play frame it creates.
class cGSWork : public cUtBase {
 public:
  enum { kNone = 0, kCreated = 1, kRunning = 2, kFinishing = 3, kEnded = 4 };
  ~cGSWork() override;
  const char *GetClassName() const override { return "cGSWork"; }
  void Finish() { finished = true; }

  int32_t state = kNone;
  int32_t reserved = -1;
  bool finished = false;
  cSGame2 *game = nullptr;
};

// The play screen: the scene-like object the play scene creates once the
// chart, the sound and the graphics have loaded. Until the play frame can be
// built its Init refuses, so no work is created.
class cGameScreen : public cUtScene {
 public:
  ~cGameScreen() override;
  const char *GetClassName() const override { return "cGameScreen"; }
  bool Init(const void *params) override;
  bool Release() override;
  int32_t Update() override;
  void Finish() override;

  bool interrupted = false;
  cGSWork *work = nullptr;
};

// What the play frame's base owns besides itself: the HUD, the 3D
// background and its model, each deleted through this base.
class cPlayFramePart {
 public:
  virtual ~cPlayFramePart() = default;
};

class cSGameBack : public cUtBase {
 public:
  // Takes ownership of the three parts; any of them may be null.
  cSGameBack(cPlayFramePart *hud, cPlayFramePart *background, cPlayFramePart *model);
  // Deletes the model, then the background, then the HUD.
  ~cSGameBack() override;
  const char *GetClassName() const override { return "cSGameBack"; }
  // True once the play frame has finished.
  virtual bool Update() { return false; }
  virtual void Draw() {}
  virtual void Hook() {}

 protected:
  cPlayFramePart *hud_;
  cPlayFramePart *background_;
  cPlayFramePart *model_;
};

// What the chart cursor calls when a chart event falls due: the text
// events (kind, value, extra) and the lane event 44 with its record's
// start tick, double and four stored words. The play frame answers them.
class cChartEventTarget {
 public:
  virtual ~cChartEventTarget() = default;
  virtual void OnChartEvent(int32_t kind, int32_t value, int32_t extra) = 0;
  virtual void OnChartEvent44(int32_t tick, double value, const int32_t words[4]) = 0;
};

#endif
