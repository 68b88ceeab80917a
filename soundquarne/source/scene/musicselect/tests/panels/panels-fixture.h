// The windows of the music select over the engine's recording device:
// packages 35 (the purchase window), 75 (the connecting indicator) and 212
// (the yes/no prompt) as the layout generator writes them from the
// content's manifests, the grid fixture's musics, and the I/O board's
// script back end for START and the knobs.
#ifndef MUSICSELECT_TESTS_PANELS_FIXTURE_H
#define MUSICSELECT_TESTS_PANELS_FIXTURE_H

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart-generator.h"
#include "device-input.h"
#include "device-knob-steps.h"
#include "graphics/graphics-fixture.h"
#include "genmusic-registry.h"
#include "harness/io-script.h"

namespace musicselect_test {

constexpr char kPanelPackageTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"35\" path=\"ver05/ms_sel.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"75\" path=\"ver05/connect.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"212\" path=\"ver05/yes_no.ifs\" stage=\"5\" mode=\"1\"/></packages>";

class PanelsTest : public GraphicsTest {
 protected:
  std::vector<ManifestPackage> Packages() const override {
    return {{"music-select.xml", 35, "ver05/ms_sel.ifs"},
            {"connect.xml", 75, "ver05/connect.ifs"},
            {"windows.xml", 212, "ver05/yes_no.ifs"}};
  }
  std::string PackageTable() const override { return kPanelPackageTable; }
  void TearDown() override {
    SetKnobStepReader(nullptr);
    device_test::EndScriptBoard();
    GraphicsTest::TearDown();
  }
  // The I/O board plays these script lines, one frame a poll.
  void Script(const std::string &lines) {
    device_test::StartScriptBoard(lines, "musicselect-panels");
    // The shell reads the steps from the play engine's pads; here the
    // board's movement stands for them.
    SetKnobStepReader([](int32_t knob, int32_t) { return GetKnobMovement(knob); });
  }
  // One frame: the input, the component, the engine's step; frames_
  // counts them from the start of the case.
  template <class Component>
  void Frame(Component &component) {
    ++frames_;
    UpdateIODevices();
    component.Update();
    component.Draw();
    TL2D::Period(1.0f / 60.0f);
  }

  int32_t frames_ = 0;
};

// The musics are this cabinet's sources of the generated music, in the
// wave information of the default version under the data folder, with
// their parts open to all; the registry reads them again.
inline void OfferSourceMusics(const std::string &data_root, const std::vector<int32_t> &ids) {
  std::string folder = data_root + "/sound/automa/waves";
  std::filesystem::create_directories(folder);
  std::string xml = "<wave_info><phrases/><mdb>";
  for (int32_t id : ids)
    xml += "<music><meta><music_id __type=\"s32\">" + std::to_string(id) + "</music_id><path>part" +
           std::to_string(id) + "</path><limited __type=\"u32\">3</limited></meta><name>part" +
           std::to_string(id) + "</name></music>";
  std::ofstream(folder + "/wave_info_" + GetWaveInfoVersionName(8) + ".xml") << xml << "</mdb></wave_info>";
  RefreshAutomationSources();
}

}  // namespace musicselect_test

#endif
