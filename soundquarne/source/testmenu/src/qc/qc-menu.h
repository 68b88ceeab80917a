// CQCTestMenuScene (QC MODE): the factory check's status board. It drives
// every output of the cabinet, shows every input, and keeps long checks
// running with their success counts (the LCD monitor on COM1, the card
// reader's link, the network, the printer, the storage) while the attract
// demo plays behind it. Its parts live in qc-*.cpp: attach and the frame
// (qc-menu), the items and the LED animation (qc-items), the periodic
// checks (qc-checks) and the board (qc-render).
#ifndef TESTMENU_QC_QC_MENU_H
#define TESTMENU_QC_QC_MENU_H

#include <cstdint>
#include <memory>

#include "media-camera.h"
#include "qc/qc-components.h"
#include "qc/qc-keepalive.h"
#include "testmenu-base.h"
#include "tl2d-layer.h"
#include "tl2d-primitive.h"
#include "tl2d-sprite.h"

enum {
  kQcItemCount = 29,
  kQcLedGroups = 7,
  kQcLamps = 11,
  kQcKnobs = 4,
  kQcKnobMax = 80,
  kQcVolumeMax = 30,
  kQcCheckFrames = 60,
  kQcPrinterFrames = 30,
  kQcPrinterSlowFrames = 10800,
  kQcPrinterRetries = 5
};

// The LCD monitor's model question and the answer of the cabinet's model.
constexpr char kQcMonitorQuestion[] = "0MODEL? \r\n";
constexpr char kQcMonitorAnswer[] = "9MODEL? \r\n9OK DV-M800_31.5\r\n";

enum QcLedMode { kLedAuto, kLedFlash, kLedOn, kLedFree, kLedAdjust, kLedOff, kLedModeCount };
enum QcColour { kColourWhite, kColourRed, kColourGreen, kColourBlue, kColourOff, kColourCount };

// The items of the cursor.
enum {
  kItemAll = 0,
  kItemFirstGroup = 1,   // 1..5: the LED groups
  kItemFirstLamp = 6,    // 6..16: the button lamps
  kItemCoinBlocker = 17,
  kItemSoundSelect = 18,
  kItemFirstVolume = 19,  // 19..21
  kItemFirstMute = 22,    // 22..24
  kItemDisplay = 25,
  kItemTestPrint = 26,
  kItemPrinterMode = 27,
  kItemCardUnit = 28
};

class CQCTestMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override;
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;
  // Every count, the outputs and the checks back to their start.
  virtual void ClearCounters();

  // What the board shows, for the checks of the tests.
  int32_t GetCursor() const { return cursor_; }
  int32_t GetVolume(int32_t channel) const { return volume_[channel]; }
  int32_t GetKnobCounter(int32_t knob) const { return knob_counter_[knob]; }
  int32_t GetLedMode() const { return led_mode_; }
  bool IsDemoRunning() const { return demo_running_; }
  const TL2D::CSprite &GetCameraSprite() const { return camera_sprite_; }

 private:
  // qc-menu.cpp
  void RunDemo(bool returned);
  void ToggleDemo();
  void CallDemo();
  void StepKnobs();
  // qc-items.cpp
  void MoveCursor();
  void ChangeItem(int32_t direction);
  void ChangeLedMode();
  void ChangeSound(int32_t item, int32_t direction);
  void ChangeDisplay();
  void ApplyVolumes() const;
  void SetGroup(int32_t group, int32_t colour) const;
  void SetGroupLevel(int32_t group, int32_t r, int32_t g, int32_t b) const;
  void SetLamp(int32_t lamp, bool on) const;
  void AllGroupsAndLamps(int32_t level, bool lamps_on) const;
  void AnimateLeds();
  // qc-checks.cpp
  void RunChecks();
  void CheckMonitor();
  void CheckCardLink();
  void CheckNetwork();
  void DrainKeepAlive();
  void CheckPrinter();
  void PrintTestCard();
  // qc-render.cpp
  void DrawHeader() const;
  void DrawOutputs() const;
  void DrawSound() const;
  void DrawBars();
  void DrawNetwork() const;
  void DrawInputs() const;
  void DrawPrinter() const;
  void DrawCamera();
  PrintColor ItemColour(int32_t item) const;

  QCTestSpace::CDRMRead storage_;
  QCTestSpace::CCardUnit card_unit_;
  std::unique_ptr<TL2D::CBoxFillPrim> background_, markers_, lines_;
  std::unique_ptr<TL2D::CLayer> pattern_layer_;
  TL2D::PackageSlot *patterns_ = nullptr;
  // The camera chain and its picture; the sprite, which shows the chain's
  // texture, goes first.
  std::shared_ptr<CameraTexture> camera_;
  TL2D::CSprite camera_sprite_;

  int32_t cursor_ = 0;
  int32_t led_mode_ = kLedAuto;
  int32_t group_colour_[kQcLedGroups] = {};
  bool lamp_on_[kQcLamps] = {};
  int32_t led_frames_ = 0;
  bool blocker_open_ = true;
  int32_t track_ = 0;
  int32_t volume_[3] = {};
  bool muted_[3] = {};
  int32_t display_ = 0;
  int32_t knob_counter_[kQcKnobs] = {};

  int32_t monitor_answers_ = 0, monitor_questions_ = 0;
  int32_t card_sent_ = 0, card_ok_ = 0, card_errors_ = 0;
  int32_t net_connected_ = 0, net_disconnected_ = 0;
  int32_t printer_ok_ = 0, printer_done_ = 0, printer_retry_ = 0;
  int32_t printer_code_ = 0, printer_state_ = 0;
  int32_t print_pattern_ = 0;
  int32_t printer_mode_ = 0, pending_printer_mode_ = 0;
  int64_t last_print_time_ = 0;
  uint8_t keepalive_[kQcKeepAliveSize] = {};
  // A counter clear waits out the keep-alive test under way, polling once
  // a frame, before it starts a fresh one.
  bool keepalive_draining_ = false;

  int64_t start_time_ = 0;
  int32_t frame_ = 0;
  bool demo_enabled_ = true, demo_running_ = false, first_frame_ = true;
  bool words_hidden_ = false, bars_on_ = true;
  bool saved_demo_loop_ = false;
  // Whether the dispatcher moved the board this frame: a board suspended
  // behind the demo moves from its render instead, once a frame.
  bool moved_ = false;
};

#endif
