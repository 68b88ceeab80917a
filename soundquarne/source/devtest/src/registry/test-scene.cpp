// The test scene and its fixed form. The scene steps itself: the scene
// base's phases and its TEST return never run while a developer test has
// the screen, so TEST is free to move the menu.
#include <cstdio>

#include "common/developer-scene-log.h"
#include "device-buttons.h"
#include "device-input.h"
#include "devtest-registry.h"
#include "devtest-scenes.h"
#include "kzm-log.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"

namespace {

CTeldaneTestScene *g_live_test_scene;

constexpr float kTestSceneWhite[4] = {1, 1, 1, 1};
constexpr float kTestSceneRed[4] = {1, 0, 0, 1};
constexpr float kTestSceneNoAdd[4] = {0, 0, 0, 0};
constexpr int32_t kTestSceneRowX = 80, kTestSceneFirstRowY = 120, kTestSceneRowPitch = 32;

void DrawTestSceneText(float x, float y, const char *text, const float colour[4]) {
  DrawFontSetText(GetDefaultFontSet(), x, y, 0, text, nullptr, 1, 1, colour, kTestSceneNoAdd, 0, kAnchorStart,
                  kAnchorStart);
}

// Runs its one test at once and hands control back when it has finished.
class CTeldaneFixedTestScene : public CTeldaneTestScene {
 public:
  using CTeldaneTestScene::OnAttach;

  explicit CTeldaneFixedTestScene(TeldaneTest::ITest *test) { SetRunningTest(test); }

  void OnMove(bool returned, intptr_t data) override {
    if (!GetRunningTest()) return;
    if (!started_) {
      GetRunningTest()->Init(returned, data);
      started_ = true;
    }
    if (StepRunningTest(returned, data)) ReturnProcess(0);
  }

 private:
  bool started_ = false;
};

}  // namespace

CTeldaneTestScene::CTeldaneTestScene() { g_live_test_scene = this; }

CTeldaneTestScene::~CTeldaneTestScene() {
  EndRunningTest();
  if (g_live_test_scene == this) g_live_test_scene = nullptr;
}

CTeldaneTestScene *CTeldaneTestScene::GetLive() { return g_live_test_scene; }

CTeldaneTestScene *CTeldaneTestScene::CreateInstanceFixedTest(TeldaneTestFactory factory) {
  return new CTeldaneFixedTestScene(factory());
}

bool CTeldaneTestScene::OnAttach(intptr_t) {
  LogDeveloperSceneReached(this);
  return true;
}

void CTeldaneTestScene::OnDetach() { EndRunningTest(); }

void CTeldaneTestScene::EndRunningTest() {
  if (!test_) return;
  test_->Term();
  delete test_;
  test_ = nullptr;
}

bool CTeldaneTestScene::StepRunningTest(bool returned, intptr_t data) {
  if (!test_->Update(returned, data)) return false;
  log_info("TeldaneTest", "the test has finished");
  EndRunningTest();
  return true;
}

void CTeldaneTestScene::OnMove(bool returned, intptr_t data) {
  if (test_) {
    StepRunningTest(returned, data);
    return;
  }
  MoveMenu(returned, data);
}

void CTeldaneTestScene::MoveMenu(bool returned, intptr_t data) {
  int32_t cursor = cursor_;
  cursor += IsButtonRepeat(kInputTest) ? 1 : 0;
  cursor -= IsButtonRepeat(kInputBtA) ? 1 : 0;
  cursor += IsButtonRepeat(kInputBtA + 1) ? 1 : 0;
  cursor += GetKnobDelta(kKnobEither, 0, false);
  cursor_ = (cursor % kTeldaneTestCount + kTeldaneTestCount) % kTeldaneTestCount;
  if (IsButtonPressed(kInputStart)) {
    log_info("TeldaneTest", "row %d \"%s\" starts", (int)cursor_, kTeldaneTestRegistry[cursor_].name);
    test_ = kTeldaneTestRegistry[cursor_].factory();
    test_->Init(returned, data);
  }
  if (IsFxPairPressed()) ReturnProcess(0);
}

void CTeldaneTestScene::OnRender() {
  if (test_) {
    test_->Draw();
    return;
  }
  DrawMenu();
}

void CTeldaneTestScene::DrawMenu() {
  DrawTestSceneText(50, 50, "[f:7][f:0][sz:32]WELCOME TO TELDANE TEST.", kTestSceneWhite);
  DrawTestSceneText(50, 85, "Press BACKSPACE to back to parent.", kTestSceneWhite);
  char line[1024];
  for (int32_t row = 0; row < kTeldaneTestCount; ++row) {
    std::snprintf(line, sizeof line, "[f:7][f:0][sz:24]%s", kTeldaneTestRegistry[row].name);
    DrawTestSceneText(kTestSceneRowX, kTestSceneFirstRowY + kTestSceneRowPitch * row, line,
                      row == cursor_ ? kTestSceneRed : kTestSceneWhite);
  }
}

CProcess *CreateTeldaneTestScene() { return new CTeldaneTestScene; }

CProcess *CreateAutomaParadiseTestScene() {
  return CTeldaneTestScene::CreateInstanceFixedTest(kTeldaneTestRegistry[kTeldaneAutomaParadiseRow].factory);
}
