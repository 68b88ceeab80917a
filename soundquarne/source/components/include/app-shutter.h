// CShutter: the one scene-change shutter. It has five clips (one movie
// each, labelled "in", "loop", "out" and "out_end"); closing shows one of
// them from "in" and is closed when it reaches "loop", opening plays "out"
// and is open at "out_end". The shell steps it every frame after the move
// pass. Its layers are made at the first Close or Open; before that its
// state is 0 (none). Main thread only.
#ifndef APP_SHUTTER_H
#define APP_SHUTTER_H

#include <cstdint>

#include "app-layer-component.h"

enum CShutterState {
  kShutterNone = 0,
  kShutterOpen = 1,
  kShutterClosing = 2,
  kShutterClosed = 3,
  kShutterOpening = 4
};

constexpr int32_t kShutterKinds = 5;
constexpr char kShutterPackage[] = "ver05/shutter.ifs";
// The shutter's sound: a system voice of bank 3.
constexpr int32_t kShutterVoiceBank = 3;
constexpr int32_t kShutterVoice = 130;
constexpr int32_t kShutterDefaultPriority = 1;

class CShutter {
 public:
  // Made on first use.
  static CShutter *GetInstance();
  // Frees the shutter and its layers (before the 2D engine ends).
  static void Destroy();
  // True once the shutter has been used (its state is not 0).
  static bool IsActive();

  // Shows clip `kind` (0..4) from "in": closing (2), then closed (3) at
  // "loop"; at once: closed now.
  void Close(bool playSound, bool immediate, int32_t kind);
  // The shown clip plays "out": opening (4), then open (1) at "out_end";
  // at once: open now.
  void Open(bool playSound, bool immediate);
  // Every clip hidden, the sound stopped, open (1).
  void Hide();
  // An active shutter's shown clip held at "loop": closed (3).
  void SetClosed();
  void SetPriority(int32_t priority);
  int32_t GetState() const { return state_; }
  int32_t GetKind() const { return kind_; }
  CLayerComponent *GetClip(int32_t kind);
  // One step: a closing shutter checks "loop", an opening one "out_end".
  void Update();

 private:
  CShutter() = default;
  // The five layers, made once from the shared stage; a clip whose movie
  // is missing stays without a layer.
  void MakeClips();
  void PlaySound(bool playSound);

  CLayerComponent clips_[kShutterKinds];
  bool made_ = false;
  int32_t state_ = kShutterNone;
  int32_t kind_ = 0;
  int32_t priority_ = kShutterDefaultPriority;
};

// The shell's step after the move pass: the shutter, when it exists.
void UpdateShutter();

#endif
