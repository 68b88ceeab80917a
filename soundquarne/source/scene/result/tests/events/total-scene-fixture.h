// The total result scene run frame by frame on the event windows' fixture,
// with the request machine up and no game server (the event save fails):
// attached, loaded and stepped as the shell steps it, a state reached when
// the debug trace names it.
#ifndef RESULT_TESTS_TOTAL_SCENE_FIXTURE_H
#define RESULT_TESTS_TOTAL_SCENE_FIXTURE_H

#include <chrono>
#include <functional>
#include <string>

#include "app-debug-trace.h"
#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "events/events-fixture.h"
#include "ovm-serv.h"
#include "tl2d-player-jobs.h"
#include "total-result-scene.h"

namespace result_events_test {

class TotalSceneTest : public EventWindowTest {
 protected:
  static constexpr int32_t kTotalSceneFrameLimit = 8000;

  void TearDown() override {
    OvmServ::Shutdown();
    EventWindowTest::TearDown();
  }
  static bool Traced(const char *state) {
    const std::string wanted = std::string("TR.") + state;
    for (const std::string &line : ReadDebugTrace())
      if (line.find(wanted) != std::string::npos) return true;
    return false;
  }
  // The trace cleared, the request machine up and the scene attached.
  void StartScene(CTotalResultScene &scene) {
    ClearDebugTraces();
    OvmServ::Init();
    frame_ = 0;
    ASSERT_TRUE(scene.OnAttachScene(0));
  }
  void AttachScene(CTotalResultScene &scene) {
    StartScene(scene);
    if (HasFatalFailure()) return;
    scene.LoadInThread();
    scene.OnLoaded();
  }
  // As the shell runs it: loaded on its thread while this thread runs the
  // thread's calls into the 2D engine, then its loaded phase, which turns
  // its drawing on (for windows that reveal as they draw). The bound only
  // catches a hang.
  void AttachDrawnScene(CTotalResultScene &scene) {
    StartScene(scene);
    if (HasFatalFailure()) return;
    scene.StartLoadThread();
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (!scene.IsLoaded() && std::chrono::steady_clock::now() < bound) TL2D::WaitForPlayerJobs(50);
    ASSERT_TRUE(scene.IsLoaded());
    scene.JoinLoadThread();
    scene.OnMove(false, 0);
    scene.OnMove(false, 0);
    ASSERT_TRUE(scene.IsDrawEnabled());
  }
  // keys: what a device reads this frame, set after the devices update.
  void StepScene(CTotalResultScene &scene, const std::function<void()> &keys = nullptr) {
    if (scripted_) UpdateIODevices();
    if (keys) keys();
    OvmServ::Update();
    scene.MoveMain(false);
    scene.OnRender();
    TL2D::Period(1.0f / 60.0f);
    ++frame_;
  }
  // The frame the scene first traced `state` in; -1 past the limit.
  int32_t Reach(CTotalResultScene &scene, const char *state) {
    for (; frame_ < kTotalSceneFrameLimit; StepScene(scene))
      if (Traced(state)) return frame_;
    return -1;
  }
  // With what the flow's later scenes take down.
  static void DetachScene(CTotalResultScene &scene) {
    scene.OnDetachScene();
    CMenuBG2::Destroy();
    CShutter::Destroy();
  }

  int32_t frame_ = 0;
};

}  // namespace result_events_test

#endif
