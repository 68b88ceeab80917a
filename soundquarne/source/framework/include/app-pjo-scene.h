// CPJOBaseScene: a scene that loads on a thread of its own. Phases: 0
// loading (the load thread starts once, MoveLoading runs each frame until
// LoadInThread has returned and PrepareLoaded has said the main thread's
// part is done), 1 loaded (OnLoaded, drawing on, then MoveMain(true)), 3
// main (MoveMain(false) each frame), 5 return to the caller with the
// return data. Attaching runs Initialize, then OnAttachScene; either
// refusing fails the attach. Detaching disposes:
// OnDetachScene, the load thread joined (the main thread serving its
// package loads meanwhile), AfterDispose.
#ifndef APP_PJO_SCENE_H
#define APP_PJO_SCENE_H

#include <atomic>
#include <cstdint>

#include "app-sequence.h"
#include "kzmx-thread.h"

enum {
  kPjoPhaseLoading = 0,
  kPjoPhaseLoaded = 1,
  kPjoPhaseMain = 3,
  kPjoPhaseReturn = 5,
  kLoadThreadStackSize = 0x4000,
  kLoadThreadPriority = 1
};

class CPJOBaseScene : public CSequence {
 public:
  ~CPJOBaseScene() override;
  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  // The hooks, in slot order.
  virtual bool OnAttachScene(intptr_t) { return true; }
  virtual bool Initialize() { return true; }
  virtual void LoadInThread() {}
  virtual void MoveLoading() {}
  // Once a frame after LoadInThread has returned, until it gives true: the
  // main thread's part of the load, a share of a frame at a time.
  virtual bool PrepareLoaded() { return true; }
  virtual void OnLoaded() {}
  virtual void MoveMain(bool) {}
  virtual void OnDetachScene() {}
  virtual void AfterDispose() {}
  virtual void MoveAlways() {}
  virtual void OnChildReturned(intptr_t) {}

  // Starts the load thread once; false when it could not start.
  bool StartLoadThread();
  bool IsLoaded() const { return loaded_.load(std::memory_order_acquire); }
  // release_all: also the scene-level graphics (the graphics layer's part).
  void Dispose(bool release_all);

  int32_t GetPhase() const { return phase_; }
  void SetNextPhase(int32_t phase) { next_phase_ = phase; }
  // Ends the scene: phase 5 returns data to the caller.
  void FinishScene(intptr_t data) {
    return_data_ = data;
    next_phase_ = kPjoPhaseReturn;
  }
  bool IsDrawEnabled() const { return draw_enabled_; }
  // Waits for a load thread still loading, serving its package loads.
  void JoinLoadThread();

 private:
  void StepPhase();

  KzmX::KzmThread load_thread_;
  std::atomic<bool> loaded_{false};
  bool load_started_ = false;
  bool returned_ = false;
  bool draw_enabled_ = false;
  int32_t phase_ = kPjoPhaseLoading;
  int32_t next_phase_ = -1;
  intptr_t return_data_ = 0;
};

#endif
