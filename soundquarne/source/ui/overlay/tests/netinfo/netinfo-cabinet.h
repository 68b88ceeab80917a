// A cabinet for the overlay processes: a booted core, libpwio on its
// script back end with the device table created, and the credit library
// started in a fresh folder. Each frame runs the device table's update,
// then the process under test.
#ifndef UI_OVERLAY_TESTS_NETINFO_CABINET_H
#define UI_OVERLAY_TESTS_NETINFO_CABINET_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "device-table.h"
#include "kzm-test-core.h"
#include "pwio-host.h"
#include "pwio.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"
#include "wbq-host.h"
#include "wbq.h"

namespace overlay_test {

inline void IgnoreLine(const char *) {}

class NetworkCabinetTest : public ::testing::Test {
 protected:
  void SetUp() override { core_ = std::make_unique<kzm_test::booted_core>(); }
  void TearDown() override {
    StopEngine();
    wbq_term();
    DestroyIODevices();
    pwio_host_config none = {};
    none.backend = PWIO_BACKEND_ABSENT;
    pwio_host_configure(&none);
    core_.reset();
  }

  // The input script ("<frame> button <n> down|up" lines) from frame 0.
  void BringUp(const std::string &script) {
    std::string path = files_.file("script.txt");
    std::ofstream(path) << script;
    pwio_host_config config = {};
    config.backend = PWIO_BACKEND_SCRIPT;
    config.script_path = path.c_str();
    config.log = IgnoreLine;
    ASSERT_EQ(pwio_host_configure(&config), PWIO_OK);
    int status = 0;
    ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
    for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
    CreateIODevices();
  }

  // The credit library configured with the start-up answers; with ready,
  // started and active.
  void StartCredits(std::vector<int> answers = {}, bool ready = true) {
    folder_ = files_.file("wbq");
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    wbq_host_config config = {};
    config.folder = folder_.c_str();
    config.init_answer_count = (int)answers.size();
    for (size_t i = 0; i < answers.size(); ++i) config.init_answers[i] = answers[i];
    config.log = IgnoreLine;
    ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
    ASSERT_EQ(wbq_init(0), WBQ_OK);
    if (!ready) return;
    while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
    }
    ASSERT_TRUE(wbq_is_active());
  }

  // The 2D engine on a recording device.
  void StartEngine() {
    d3d9lite::DeviceConfig config;
    config.trace = [this](const std::string &line) { drawLines_.push_back(line); };
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device_), D3D_OK);
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device_), 1);
  }
  void StopEngine() {
    if (device_ == nullptr) return;
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    TL2D::SetTextureDevice(nullptr);
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
  }

  std::unique_ptr<kzm_test::booted_core> core_;
  // The case's own files: the input script and the credit library's folder.
  kzm_test::host_folder files_{"overlay"};
  std::string folder_;
  IDirect3DDevice9 *device_ = nullptr;
  std::vector<std::string> drawLines_;
};

}  // namespace overlay_test

#endif
