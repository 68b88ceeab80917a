// CBaseScene: a sequence with a six-phase move: 0 in-start, 1 in,
// 2 main-start, 3 main, 4 out-start, 5 out. Phases 0, 2 and 4 last one
// frame, then 1, 3 and 5 follow; MoveIn runs in 0-1, MoveMain in 2-3,
// MoveOut in 4-5. After the phase's step a next phase applies, then
// MoveAlways, the frame counter and one step of the scene's fade. A TEST
// press, while the test-button return is on, raises testModeRequested and
// returns to the test mode (process 2).
#ifndef APP_SCENE_H
#define APP_SCENE_H

#include <cstdint>

#include "app-screen-fade.h"
#include "app-sequence.h"

enum { kSceneFadePriority = 24, kScenePhaseCount = 6 };

class CBaseScene : public CSequence {
 public:
  using CSequence::OnAttach;
  using CSequence::OnDetach;

  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;
  // In slot order after the sequence's own.
  // The common attach step: the scene's fade, at its priority.
  virtual bool OnAttach();
  // Turns the test-button return back on.
  virtual void OnDetach(bool release_all);
  virtual void MoveIn() {}
  virtual void MoveMain() {}
  virtual void MoveOut() {}
  virtual void MoveAlways() {}
  virtual void StartMain() { next_phase_ = 2; }
  virtual void StartOut() { next_phase_ = 4; }

  int32_t GetPhase() const { return phase_; }
  // Frames moved since attaching.
  int32_t GetFrameCount() const { return frame_count_; }
  void CountFrame() { ++frame_count_; }
  ScreenFade *GetFade() { return &fade_; }

 private:
  int32_t phase_ = 0;
  int32_t next_phase_ = -1;
  int32_t frame_count_ = 0;
  ScreenFade fade_{};
};

#endif
