// The windows' packages written at test time and loaded by id on the 2D
// engine's recording device, a cabinet run from the I/O board's script
// and the windows' voices recorded.
//   212 "yes_no.ifs": "window" (placeholder "text2_usr")
//   150 "qrne.ifs": "qrne_rb" (clips "qrne" and "rb")
//   151 "qrne_cloud.ifs": "qrne_cloud_all" (clips "qrne" and "qrne 2")
//   264 "qrnfes.ifs": "sp_bonus", "sp_bonus_2", "bd_fuda1".."bd_fuda3"
//   75 "connect.ifs": the widget tests' "connect"
//   45 "pop_up.ifs": "popup_2" ("in" 0, "loop" 20, "decide" 41; the
//      placeholders of the unlock window) and the difficulty icons
//   178 "psd_level.ifs": the level digits
// Every window movie runs 60 frames: "in" 0, "loop" 20, "out" 40,
// "out_end" 50, stopping at its last frame.
#ifndef UI_WINDOW_TESTS_WINDOW_FIXTURE_H
#define UI_WINDOW_TESTS_WINDOW_FIXTURE_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kzm-test-core.h"
#include "tl2d-engine.h"
#include "tl2d-package-fixture.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "ui-default-font-set.h"
#include "ui-music-unlock-window.h"
#include "ui-window-sound.h"
#include "widget/scripted-cabinet.h"
#include "widget/widget-layouts.h"

namespace ui_window_test {

struct WindowVoice {
  int32_t voice;
  bool loop;  // a stop is recorded with loop false and `stopped` true
  bool stopped;
  bool operator==(const WindowVoice &o) const { return voice == o.voice && loop == o.loop && stopped == o.stopped; }
};

inline std::vector<WindowVoice> &WindowVoices() {
  static std::vector<WindowVoice> voices;
  return voices;
}

inline const std::vector<ixaw::Label> kWindowLabels = {{0, "in"}, {20, "loop"}, {40, "out"}, {50, "out_end"}};

inline ngppack::Package WindowPackage(const std::string &name, const std::vector<ngppack::Animation> &movies) {
  ngppack::Package p = ui_test::BitmapPackage(name, {"le_bonus_sp_10", "le_bonus_sp_09"});
  p.animations = movies;
  return p;
}

inline ngppack::Package PopupPackage() {
  std::vector<std::string> icons;
  for (int kind = 0; kind < 8; kind++) icons.push_back(UnlockDifficultyIcon(kind));
  ngppack::Package p = ui_test::BitmapPackage("pop_up", icons);
  std::vector<ui_test::ClipAt> clips = {{"title_usr", 0, 0}, {"tx_usr", 0, 0}, {"jacket_usr", 0, 0}};
  for (int slot = 1; slot <= 4; slot++) {
    for (const char *format : {"diff_%d_usr", "diff%d_01_usr", "diff%d_10_usr"}) {
      char name[32];
      snprintf(name, sizeof name, format, slot);
      clips.push_back({name, 0, 0});
    }
  }
  // The closing holds at the last frame; from "decide" at either speed
  // the root lands on it.
  p.animations = {ui_test::LayoutMovie("popup_2", 60, {{0, "in"}, {20, "loop"}, {41, "decide"}}, clips, 59)};
  return p;
}

inline ngppack::Package LevelPackage() {
  std::vector<std::string> digits;
  for (int d = 0; d < 10; d++) digits.push_back("level_no_0" + std::to_string(d) + "_i_eab");
  return ui_test::BitmapPackage("psd_level", digits);
}

constexpr char kWindowPackageTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"45\" path=\"pop_up.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"178\" path=\"psd_level.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"75\" path=\"connect.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"150\" path=\"qrne.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"151\" path=\"qrne_cloud.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"212\" path=\"yes_no.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"264\" path=\"qrnfes.ifs\" stage=\"5\" mode=\"1\"/></packages>";

class WindowTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    using ui_test::LayoutMovie;
    std::vector<ngppack::Animation> fes = {
        LayoutMovie("sp_bonus", 60, kWindowLabels,
                    {{"fes_bd_usr", 0, 0}, {"bonus_bar_usr", 0, 0}, {"bonus01_usr", 0, 0}, {"bonus02_usr", 0, 0}}),
        LayoutMovie("sp_bonus_2", 60, kWindowLabels, {{"fes_bd_usr", 0, 0}, {"fes_season_usr", 0, 0}})};
    for (int n = 1; n <= 3; n++) fes.push_back(LayoutMovie("bd_fuda" + std::to_string(n), 2, {}, {}));
    Write({WindowPackage("yes_no", {LayoutMovie("window", 60, kWindowLabels, {{"text2_usr", 10, 10}})}),
           WindowPackage("qrne", {LayoutMovie("qrne_rb", 60, kWindowLabels, {{"qrne", 0, 0}, {"rb", 0, 0}})}),
           WindowPackage("qrne_cloud",
                         {LayoutMovie("qrne_cloud_all", 60, kWindowLabels, {{"qrne", 0, 0}, {"qrne 2", 0, 0}})}),
           WindowPackage("qrnfes", fes), ui_test::ConnectPackage(), PopupPackage(), LevelPackage()});
    ASSERT_EQ(ParseGraphicPackageTable(kWindowPackageTable, sizeof kWindowPackageTable - 1), 0);
    for (const char *name : {"yes_no.ifs", "qrne.ifs", "qrne_cloud.ifs", "qrnfes.ifs", "connect.ifs", "pop_up.ifs", "psd_level.ifs"})
      ASSERT_NE(Load(name, 5), nullptr);
    GraphicUtility::InitPackageLoader();
    WindowVoices().clear();
    SetUiWindowSound(&kRecording);
  }
  void TearDown() override {
    SetUiWindowSound(nullptr);
    cabinet_.reset();
    GraphicUtility::TermPackageLoader();
    ReleaseDefaultFontSet();
    ClearGraphicPackageTable();
    PackageTest::TearDown();
  }


 public:
  // Runs `count` frames: the cabinet's inputs, the caller's step, the
  // engine's period.
  template <class Fn>
  void Run(int count, Fn step) {
    for (int i = 0; i < count; i++) {
      if (cabinet_) cabinet_->Frames(1);
      step();
      TL2D::Period(1.0f / 60.0f);
    }
  }
  template <class Fn>
  void RunOne(Fn step) {
    Run(1, step);
  }
  // START goes down at the frame (0: the first Run frame) and up after.
  // A new cabinet each time.
  void PressStartAt(int frame) {
    cabinet_.reset();
    cabinet_ = std::make_unique<ui_test::ScriptedCabinet>();
    cabinet_->BringUp(frame < 0 ? std::string()
                              : std::to_string(frame) + " button 3 down\n" + std::to_string(frame + 1) +
                                    " button 3 up\n");
  }


 protected:
  std::unique_ptr<ui_test::ScriptedCabinet> cabinet_;
  kzm_test::booted_core core{128u << 20};

 private:
  static void Play(int32_t bank, int32_t voice, bool loop) {
    if (bank == kWindowVoiceBank) WindowVoices().push_back({voice, loop, false});
  }
  static void Stop(int32_t bank, int32_t voice) {
    if (bank == kWindowVoiceBank) WindowVoices().push_back({voice, false, true});
  }
  static constexpr UiWindowSound kRecording = {Play, Stop};
};

}  // namespace ui_window_test

#endif
