// The result's pop-ups and windows on the 2D engine's recording device:
// their packages as the layout generator writes them from the content's
// manifests (written once a program, copied into each case's /data), the
// game data store with the helpers' rules and a few musics, the windows'
// voices recorded with the frame they started on, and the I/O board's
// script back end for START, the FX buttons and the knobs.
#ifndef RESULT_TESTS_POPUPS_FIXTURE_H
#define RESULT_TESTS_POPUPS_FIXTURE_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device-input.h"
#include "device-knob-steps.h"
#include "gamedata-manager.h"
#include "gamedata-game-rules.h"
#include "gamehelper-charts.h"
#include "gamehelper-music-font.h"
#include "harness/io-script.h"
#include "layoutgen.h"
#include "tl2d-package-fixture.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"
#include "tl2d-texture-loader.h"
#include "tl2d-texture-managers.h"
#include "ui-default-font-set.h"
#include "ui-window-sound.h"

namespace result_popups_test {

struct ManifestPackage {
  const char *manifest;
  int32_t id;
};

inline std::string PopupPackagePath(int32_t id) { return "ver05/popup_" + std::to_string(id) + ".ifs"; }

// The generator's tree of every package the cases use, written once.
inline std::string PopupPackageTree(const std::vector<ManifestPackage> &wanted) {
  static std::string tree;
  if (!tree.empty()) return tree;
  char pattern[] = "/tmp/result-popups-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return "";
  layoutgen::Options options;
  options.data = pattern;
  options.font = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
  options.stored_pages = true;
  std::string error;
  for (const ManifestPackage &w : wanted) {
    std::vector<layoutgen::Package> packages;
    if (!layoutgen::ReadManifest(std::string(RESULT_CONTENT_GRAPHICS) + "/" + w.manifest, &packages, &error))
      return ADD_FAILURE() << error, "";
    for (layoutgen::Package &p : packages) {
      if (p.id != w.id) continue;
      p.path = PopupPackagePath(w.id);
      if (!layoutgen::WritePackage(p, options, &error)) return ADD_FAILURE() << error, "";
    }
  }
  tree = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(tree, ignored);
  });
  return tree;
}

struct SoundEvent {
  int32_t voice;
  bool loop, stop;
  int32_t frame;
};

class PopupsTest : public tl2d_test::PackageTest {
 protected:
  static const std::vector<ManifestPackage> &Packages() {
    static const std::vector<ManifestPackage> kPackages = {
        {"result.xml", 41}, {"result.xml", 90}, {"result.xml", 91}, {"result.xml", 192}, {"result.xml", 194},
        {"result.xml", 101}, {"result.xml", 102},
        {"total-result.xml", 43}, {"total-result.xml", 164}, {"connect.xml", 75}, {"windows.xml", 212},
        {"result.xml", 169}, {"result.xml", 176}, {"menu-frame.xml", 8}, {"memorial-print.xml", 165},
        {"memorial-print.xml", 175}};
    return kPackages;
  }

  void SetUp() override {
    PackageTest::SetUp();
    std::string tree = PopupPackageTree(Packages());
    ASSERT_FALSE(tree.empty());
    std::error_code error;
    std::filesystem::copy(tree, root, std::filesystem::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    std::string table = "<packages><language region=\"J\" suffix=\"jpn\"/>";
    for (const ManifestPackage &p : Packages())
      table += "<row id=\"" + std::to_string(p.id) + "\" path=\"" + PopupPackagePath(p.id) + "\" stage=\"5\" mode=\"1\"/>";
    table += "</packages>";
    ASSERT_EQ(ParseGraphicPackageTable(table.c_str(), table.size()), 0);
    GraphicUtility::InitPackageLoader();
    // The scenes load these for their windows before they make them.
    for (const ManifestPackage &p : Packages())
      ASSERT_NE(GraphicUtility::LoadPackage(p.id, GraphicUtility::kStageFromTable, false, 0), nullptr) << p.id;
    InstallGameHelperRules();
    CreateAllGameData();
    sounds_.clear();
    current_ = this;
    SetUiWindowSound(&kRecorder);
  }
  void TearDown() override {
    SetUiWindowSound(nullptr);
    current_ = nullptr;
    SetKnobStepReader(nullptr);
    if (scripted_) device_test::EndScriptBoard();
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    ThreadedTextureLoader::ReleaseTextureManagers();
    GraphicUtility::TermPackageLoader();
    ThreadedTextureLoader::ReleaseTextureLoaderPool();
    ReleaseDefaultFontSet();
    ReleaseMusicFontSet();
    ClearGraphicPackageTable();
    PackageTest::TearDown();
  }

  // A music with levels per difficulty (-1 none), every chart selectable.
  static void AddMusic(int32_t id, const int32_t levels[5]) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = id;
    r.inf_ver = 4;
    r.distribution_date = 20150101;
    std::snprintf(r.title_name, sizeof r.title_name, "TITLE %d", id);
    std::snprintf(r.artist_name, sizeof r.artist_name, "ARTIST %d", id);
    for (int d = 0; d < 5; ++d) {
      r.level[d] = levels[d];
      r.limited[d] = levels[d] >= 0 ? 3 : 0;
    }
    GetMusicInfo()->AddMusic(r);
  }

  // The I/O board plays these script lines, one frame a poll.
  void Script(const std::string &lines) {
    device_test::StartScriptBoard(lines, "result-popups");
    scripted_ = true;
    SetKnobStepReader([](int32_t knob, int32_t) { return GetKnobMovement(knob); });
  }

  // Ends the script so that another may start.
  void StopHolding() {
    if (scripted_) device_test::EndScriptBoard();
    scripted_ = false;
  }

  // One frame: the input, the component, the engine's step.
  template <class Component>
  void Frame(Component &component) {
    ++frames_;
    if (scripted_) UpdateIODevices();
    component.Update();
    component.Draw();
    TL2D::Period(1.0f / 60.0f);
  }

  std::vector<int32_t> Voices() const {
    std::vector<int32_t> voices;
    for (const SoundEvent &e : sounds_)
      if (!e.stop) voices.push_back(e.voice);
    return voices;
  }
  // The frame a voice first started on; -1 when it never did.
  int32_t FirstFrameOf(int32_t voice) const {
    for (const SoundEvent &e : sounds_)
      if (!e.stop && e.voice == voice) return e.frame;
    return -1;
  }
  std::vector<int32_t> FramesOf(int32_t voice) const {
    std::vector<int32_t> frames;
    for (const SoundEvent &e : sounds_)
      if (!e.stop && e.voice == voice) frames.push_back(e.frame);
    return frames;
  }

  int32_t frames_ = 0;
  std::vector<SoundEvent> sounds_;

 private:
  static void Play(int32_t, int32_t voice, bool loop) { current_->sounds_.push_back({voice, loop, false, current_->frames_}); }
  static void Stop(int32_t, int32_t voice) { current_->sounds_.push_back({voice, false, true, current_->frames_}); }
  static constexpr UiWindowSound kRecorder = {Play, Stop};
  static inline PopupsTest *current_ = nullptr;
  bool scripted_ = false;
};

}  // namespace result_popups_test

#endif
