// CQCTestMenuScene: attach and detach, the counter clear, the demo behind
// the board and the frame's order.
#include <climits>
#include <algorithm>
#include <ctime>

#include "app-debug-config.h"
#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-output-volumes.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "pwio.h"
#include "qc/qc-menu.h"
#include "testmenu-menus.h"
#include "testmenu-serial.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"

namespace {

constexpr int32_t kDemoGameId = 19;
constexpr int32_t kPatternPackage = 47;
constexpr int32_t kPatternStage = 16;
constexpr int32_t kComponentPriority = 20;
constexpr int32_t kMusicBank = 8;
constexpr int32_t kCoinBank = 0;
constexpr int32_t kCameraSpritePriority = 22;

// EFFECT L + START alternates; the first press of a program's run is
// taken by the flag alone.
bool g_demo_press_taken = true;

// x held while y goes down, or x goes down while y is held.
bool Combination(int32_t x, int32_t y) {
  return (IsButtonHeld(x) && IsButtonPressed(y)) || (IsButtonPressed(x) && IsButtonHeld(y));
}

std::unique_ptr<TL2D::CBoxFillPrim> MakeBoxes(int32_t priority, int32_t count) {
  auto boxes = std::make_unique<TL2D::CBoxFillPrim>();
  boxes->Create(priority, count);
  return boxes;
}

void SetLampLock(bool locked) {
  if (CJRMADevice *board = GetJRMADevice()) board->SetLampOutputLocked(locked ? 1 : 0);
}

}  // namespace

CProcess *CreateQCTestMenuScene() { return new CQCTestMenuScene; }

// The order matters in places: the demo loop setting is saved before it is forced on, so that
// OnDetach can put the old one back, and ClearCounters comes after storage_ is initialised because
// it asks storage_ to restart.
bool CQCTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  CMusicInfoGameData *music = GetMusicInfoGameData();
  saved_demo_loop_ = music && music->IsForceDemoLoop();
  if (music && GetApplicationConfig().GetInt("qc_mode") > 0) music->SetForceDemoLoop(true);
  SetTitle(nullptr);
  SetFooter(nullptr);
  frame_ = 0;
  storage_.Initialize(kComponentPriority);
  storage_.SetPosition(410, 352);
  card_unit_.Initialize(kComponentPriority);
  card_unit_.SetPosition(512, 840);
  background_ = MakeBoxes(23, 1024);
  markers_ = MakeBoxes(15, 15);
  lines_ = MakeBoxes(15, 7);
  bars_on_ = true;
  patterns_ = GraphicUtility::LoadPackage(kPatternPackage, kPatternStage, false, INT_MAX);
  ClearCounters();
  InitSerialPorts();
  OpenSerialPort1();
  WriteSerialPort1(kQcMonitorQuestion);
  demo_enabled_ = true;
  demo_running_ = false;
  words_hidden_ = false;
  SetLampLock(true);
  first_frame_ = true;
  camera_ = CreateCameraPipeline();
  if (camera_ && camera_->GetTexture() && !camera_sprite_.IsValid()) {
    const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(camera_->GetTexture()->GetInfo(), "camera");
    camera_sprite_.CreateFromBitmapInfo(&info, kCameraSpritePriority);
  }
  return true;
}

void CQCTestMenuScene::OnDetach() {
  SetLampLock(false);
  // The layer was created from the package, so it goes before the package is released.
  pattern_layer_.reset();
  GraphicUtility::ReleasePackage(kPatternPackage, false);
  patterns_ = nullptr;
  TLSoundLib2017::CtrlSound::Get().StopBank(kMusicBank);
  background_.reset();
  markers_.reset();
  lines_.reset();
  storage_.Release();
  CloseSerialPort1();
  if (CMusicInfoGameData *music = GetMusicInfoGameData()) music->SetForceDemoLoop(saved_demo_loop_);
}

// Resets the hardware along with the fields, so the two agree: the blocker is opened, the first
// track restarts and the volumes are sent as 1. Printer mode and print pattern keep their values.
// Zeroing led_frames_ makes AnimateLeds start at step 0 in the same frame when the clear comes
// from OnMove.
void CQCTestMenuScene::ClearCounters() {
  cursor_ = 0;
  frame_ = 0;
  start_time_ = (int64_t)std::time(nullptr);
  led_mode_ = kLedAuto;
  for (int32_t &colour : group_colour_) colour = kColourWhite;
  for (bool &on : lamp_on_) on = true;
  led_frames_ = 0;
  blocker_open_ = true;
  pw_io_jrma_control_coin_blocker_open(0);
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  sound.StopBank(kMusicBank);
  track_ = 0;
  sound.PlayVoice(kMusicBank, 1, true);
  for (int32_t c = 0; c < 3; ++c) {
    volume_[c] = 1;
    muted_[c] = false;
  }
  SetOutputVolumes(1, 1, 1);
  display_ = 0;
  pattern_layer_.reset();
  monitor_answers_ = monitor_questions_ = 0;
  card_sent_ = card_ok_ = card_errors_ = 0;
  net_connected_ = net_disconnected_ = 0;
  bars_on_ = true;
  for (int32_t &counter : knob_counter_) counter = 0;
  std::fill(keepalive_, keepalive_ + kQcKeepAliveSize, 0);
  keepalive_draining_ = true;
  DrainKeepAlive();
  storage_.RequestRestart();
  words_hidden_ = false;
  printer_ok_ = printer_done_ = printer_retry_ = 0;
}

void CQCTestMenuScene::CallDemo() {
  if (CallProcess(kDemoGameId, 0, true, false)) demo_running_ = true;
}

// The demo is first called from the first move, not from OnAttach. After that a return from it
// either starts the next round or, once ToggleDemo has cleared demo_enabled_, ends the loop and
// loads the pattern package again, replacing the pointer in patterns_.
void CQCTestMenuScene::RunDemo(bool returned) {
  if (first_frame_) {
    first_frame_ = false;
    CallDemo();
  } else if (returned && demo_running_) {
    if (demo_enabled_) {
      CallDemo();
    } else {
      demo_running_ = false;
      patterns_ = GraphicUtility::LoadPackage(kPatternPackage, kPatternStage, false, INT_MAX);
    }
  }
}

// Every second press acts; the one between just flips the flag, which is a global and so outlives
// the scene. Switching off does not stop a running demo: it plays until it returns to RunDemo.
// Switching on again before then must not call a second one, hence the demo_running_ test.
void CQCTestMenuScene::ToggleDemo() {
  if (g_demo_press_taken) {
    g_demo_press_taken = false;
    return;
  }
  if (demo_enabled_) {
    demo_enabled_ = false;
  } else {
    if (!demo_running_) CallDemo();
    demo_enabled_ = true;
  }
  g_demo_press_taken = true;
}

void CQCTestMenuScene::StepKnobs() {
  for (int32_t k = 0; k < kQcKnobs; ++k) {
    // The movement is taken as a signed 16-bit value, so turning back counts down. Passing an end
    // jumps to the other end and drops the excess: 78 + 5 = 83 gives 0, and 1 - 3 = -2 gives 80.
    int32_t counter = knob_counter_[k] + (int16_t)GetKnobMovement(k);
    knob_counter_[k] = counter < 0 ? kQcKnobMax : counter > kQcKnobMax ? 0 : counter;
  }
}

// Runs once a frame, from the dispatcher or from OnRender, and moved_ tells OnRender which.
// MoveCursor has to come before AnimateLeds, and the increment after it, so that a new LED mode is
// drawn from frame 0.
void CQCTestMenuScene::OnMove(bool returned, intptr_t data) {
  moved_ = true;
  CBaseTestMenuScene::OnMove(returned, data);
  if (Combination(kInputTest, kInputService)) ClearCounters();
  RunDemo(returned);
  // The chord is tested before START alone; otherwise starting the demo with the cursor on a
  // printer item would also print a card or accept the pending mode.
  if (Combination(kInputFxL, kInputStart)) {
    ToggleDemo();
  } else if (IsButtonPressed(kInputStart)) {
    if (cursor_ == kItemTestPrint) PrintTestCard();
    if (cursor_ == kItemPrinterMode) printer_mode_ = pending_printer_mode_;
  }
  if (IsButtonPressed(kInputCoinMech)) TLSoundLib2017::CtrlSound::Get().PlayVoice(kCoinBank, 0, false);
  // Exit is refused while the demo runs: it has to be toggled off and return first. The rest of
  // this move still runs after ReturnProcess, and the cleared bars_on_ leaves the sliders out of
  // later draws.
  if (Combination(kInputFxL, kInputFxR) && !demo_running_) {
    ReturnProcess(0);
    bars_on_ = false;
  }
  if (Combination(kInputFxR, kInputBtD)) words_hidden_ = !words_hidden_;
  storage_.Update();
  card_unit_.Update();
  if (camera_) camera_->Update();
  StepKnobs();
  MoveCursor();
  RunChecks();
  AnimateLeds();
  ++led_frames_;
  ++frame_;
}
