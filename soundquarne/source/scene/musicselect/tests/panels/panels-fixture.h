// The windows of the music select over the engine's recording device:
// packages 35 (the purchase window), 75 (the connecting indicator) and 212
// (the yes/no prompt) as the layout generator writes them from the
// content's manifests, the grid fixture's musics, and the I/O board's
// script back end for START and the knobs.
#ifndef MUSICSELECT_TESTS_PANELS_FIXTURE_H
#define MUSICSELECT_TESTS_PANELS_FIXTURE_H

#include <unistd.h>

#include <fstream>
#include <string>

#include "device-input.h"
#include "device-knob-steps.h"
#include "device-table.h"
#include "graphics/graphics-fixture.h"
#include "pwio-host.h"
#include "pwio.h"
#include "tl2d-texture-managers.h"

namespace musicselect_test {

constexpr char kPanelPackageTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"35\" path=\"ver05/ms_sel.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"75\" path=\"ver05/connect.ifs\" stage=\"5\" mode=\"1\"/>"
    "<row id=\"212\" path=\"ver05/yes_no.ifs\" stage=\"5\" mode=\"1\"/></packages>";

class PanelsTest : public tl2d_test::PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    std::string tree = PackageTree({{"music-select.xml", 35, "ver05/ms_sel.ifs"},
                                    {"connect.xml", 75, "ver05/connect.ifs"},
                                    {"windows.xml", 212, "ver05/yes_no.ifs"}});
    ASSERT_FALSE(tree.empty());
    std::error_code error;
    std::filesystem::copy(tree, root, std::filesystem::copy_options::recursive, error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_EQ(ParseGraphicPackageTable(kPanelPackageTable, sizeof kPanelPackageTable - 1), 0);
    for (const char *path : {"ver05/ms_sel.ifs", "ver05/connect.ifs", "ver05/yes_no.ifs"})
      ASSERT_NE(Load(path, 5), nullptr) << path;
    GraphicUtility::InitPackageLoader();
    data_.SetUp();
  }
  void TearDown() override {
    SetKnobStepReader(nullptr);
    DestroyIODevices();
    pwio_host_config none = {};
    none.backend = PWIO_BACKEND_ABSENT;
    pwio_host_configure(&none);
    data_.TearDown();
    // The jackets the windows showed hold textures of this engine.
    ThreadedTextureLoader::ReleaseTextureManagers();
    GraphicUtility::TermPackageLoader();
    ThreadedTextureLoader::ReleaseTextureLoaderPool();
    ReleaseDefaultFontSet();
    ReleaseMusicFontSet();
    ClearGraphicPackageTable();
    PackageTest::TearDown();
  }
  // The I/O board plays these script lines, one frame a poll.
  void Script(const std::string &lines) {
    std::string path = ::testing::TempDir() + "musicselect-panels-" + std::to_string(getpid()) + ".txt";
    std::ofstream(path) << lines;
    pwio_host_config config = {};
    config.backend = PWIO_BACKEND_SCRIPT;
    config.script_path = path.c_str();
    ASSERT_EQ(pwio_host_configure(&config), PWIO_OK);
    int status = 0;
    ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
    for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
    ASSERT_EQ(status, PW_IO_STATUS_FINISHED_OK);
    ASSERT_TRUE(CreateIODevices());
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

  GridData data_;
  int32_t frames_ = 0;
};

}  // namespace musicselect_test

#endif
