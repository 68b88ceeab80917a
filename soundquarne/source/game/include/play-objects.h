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
  // One frame of the play frame: 0 go on, 1 ended, 2 ended by the
  // developer auto-start.
  int32_t Step();
  // The play frame, then the HUD's texts over it.
  void DrawGame();

  int32_t state = kNone;
  int32_t reserved = -1;
  bool finished = false;
  cSGame2 *game = nullptr;
  bool musicStarted = false;
};

// The play screen: the scene-like object the play scene creates once the
// chart, the sound and the graphics have loaded. Its Init refuses, and no
// work is created, while a play package is unknown or the chart is not
// loaded; Update answers 1 once the play is over (at once without a work).
class cGameScreen : public cUtScene {
 public:
  ~cGameScreen() override;
  const char *GetClassName() const override { return "cGameScreen"; }
  bool Load() override;
  bool IsLoaded() override;
  bool Unload() override;
  bool Init(const void *params) override;
  bool Release() override;
  int32_t Update() override;
  void Draw() override;
  void Finish() override;
  // While the input's auxiliary value is on (the cabinet's auto-start
  // switch): full auto-play, and a random countdown to its first toggle.
  static void ArmAuxiliaryAutoPlay();

  bool interrupted = false;
  cGSWork *work = nullptr;
};

// What the play frame's base owns and deletes through it: the HUD.
class cPlayFramePart {
 public:
  virtual ~cPlayFramePart() = default;
};

class cPlayHud;
class CBack3d;
class CBackModel;

// The play background: the HUD frame built for the music's background and,
// for the backgrounds that have one, the textured 3D backdrop.
class cSGameBack : public cUtBase {
 public:
  // Takes ownership of the HUD, which it initialises with the background's
  // row; builds the backdrop when the row has one.
  explicit cSGameBack(cPlayHud *hud);
  // The clear colour back to opaque black; the backdrop's model, the
  // backdrop and the HUD are deleted.
  ~cSGameBack() override;
  const char *GetClassName() const override { return "cSGameBack"; }
  // The backdrop's step: its clear texture while the gauge is at the HUD's
  // clear threshold or above. True once the play frame has finished.
  virtual bool Update();
  virtual void Draw() {}
  virtual void Hook() {}

  int32_t GetBackgroundIndex() const { return background_; }
  CBack3d *GetBackdrop() const { return back_; }

 protected:
  cPlayFramePart *hud_;
  int32_t background_ = 0;
  CBack3d *back_ = nullptr;
  CBackModel *backModel_ = nullptr;

 private:
  void BuildBackdrop();
};

// The background number of the music being played: its id when 0..81,
// else 3.
int32_t GetPlayBackgroundIndex();
int32_t GetBackgroundFramePackage();
int32_t GetBackgroundSecondPackage();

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
