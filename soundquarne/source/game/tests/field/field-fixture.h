// The 2D engine on a recording device, started once for a suite over the
// demo content's data folder at "/data" with the play's graphics packages
// (12 the laser cursors, 14 the lane pictures, 15 the judgement line, 16
// the beams, 17 the button effects) loaded, as the play scene loads
// them. Each case takes the device's trace lines from its start.
#ifndef PLAY_TESTS_FIELD_FIXTURE_H
#define PLAY_TESTS_FIELD_FIXTURE_H

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "kzm-test-core.h"
#include "kzm-vfs.h"
#include "play-work.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-package-table.h"
#include "tl2d-package.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"

namespace field_test {

class FieldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    core().emplace();
    liveBefore() = d3d9lite::LiveObjectCount();
    d3d9lite::DeviceConfig config;
    config.texture_budget = 256ull << 20;
    config.trace = [](const std::string &line) { lines().push_back(line); };
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device()), D3D_OK);
    TL2D::SetTextureDevice(device());
    ASSERT_GT(kzm_fs_mount("/data", KZM_CONTENT_DATA, "fs", nullptr), 0);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device()), 1);
    ASSERT_GE(LoadGraphicPackageTable("/data/graphics/package_table.xml"), 0);
    for (int32_t id : {12, 14, 15, 16, 17}) {
      GraphicPackagePath path = GetGraphicPackagePath(id);
      ASSERT_NE(TL2D::GetPackageSlotTable()->LoadByName(nullptr, path.text, 0, false), nullptr)
          << path.text;
    }
  }
  static void TearDownTestSuite() {
    TL2D::GetPackageSlotTable()->ReleaseAllPackages();
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    ClearGraphicPackageTable();
    kzm_fs_umount("/data");
    TL2D::SetTextureDevice(nullptr);
    if (device()) {
      EXPECT_EQ(device()->Release(), 0u);
    }
    device() = nullptr;
    EXPECT_EQ(d3d9lite::LiveObjectCount(), liveBefore());
    core().reset();
  }
  void SetUp() override {
    lines().clear();
    cGameSceneWork *work = GetGameSceneWork();
    work->noteData = nullptr;
    work->musicRecord = nullptr;
    work->playKind = 0;
    work->fixedCamera = work->cameraSwitch = false;
    work->blasterValue = work->coursePlay = 0;
  }

  // The trace lines since the case began (or the last call) holding text.
  static int32_t Count(const std::string &text) {
    int32_t n = 0;
    for (const std::string &line : lines()) n += line.find(text) != std::string::npos;
    return n;
  }
  static void Forget() { lines().clear(); }

  static IDirect3DDevice9 *&device() {
    static IDirect3DDevice9 *d = nullptr;
    return d;
  }
  static std::vector<std::string> &lines() {
    static std::vector<std::string> l;
    return l;
  }

 private:
  static std::optional<kzm_test::booted_core> &core() {
    static std::optional<kzm_test::booted_core> c;
    return c;
  }
  static long &liveBefore() {
    static long n = 0;
    return n;
  }
};

}  // namespace field_test

#endif
