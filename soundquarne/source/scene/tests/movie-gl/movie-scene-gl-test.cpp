// The movie scene drawn by the engine on the graphics layer's headless GL
// executor at the portrait screen's size: the movie fills the screen, the
// frame layer lies where its manifest puts it, and the skip's fade darkens
// the picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app-frame-timing.h"
#include "app-shutter.h"
#include "d3d9lite/host_device.h"
#include "device-script-board.h"
#include "device-table.h"
#include "kzm-vfs.h"
#include "media-movie-player.h"
#include "movie-pattern.h"
#include "scene-stand-in-script.h"
#include "support/movie-scene-world.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-package-loader.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"

namespace {

using namespace scene_test;

constexpr int32_t kScreenWidth = 1080;
constexpr int32_t kScreenHeight = 1920;

class MovieSceneGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/scene-movie-gl-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    d3d9lite::DeviceConfig config;
    config.executor = d3d9lite::ExecutorKind::Gl;
    config.render_scale = 0.5f;
    config.trace = [](const std::string &) {};
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device_), D3D_OK);
    TL2D::SetTextureDevice(device_);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device_), 1);
    GraphicUtility::InitPackageLoader();
    WriteScenePackages(root_);
    WriteStoryMovies(root_, 96, 160);
    ASSERT_NO_FATAL_FAILURE(device_test::StartScriptBoard(
        "0 button 8 down\n0 button 9 down\n100 button 3 down\n102 button 3 up\n", "movie-scene-gl-buttons"));
    GetMoviePlayer()->SetClock(&MovieClock, nullptr);
    CreateVideoLibrary();
    scene_standin::ScriptStoryMovieNumbers(2, 0);
    g_movieMs = 0;
    g_returned = kNoReturn;
    SetFrameTimingMode(GetFrameTiming(), 0);
  }
  void TearDown() override {
    dispatcher_.reset();
    CShutter::Destroy();
    GetMoviePlayer()->Release();
    GetMoviePlayer()->SetClock(nullptr, nullptr);
    ClearGraphicPackageTable();
    GraphicUtility::TermPackageLoader();
    device_test::EndScriptBoard();
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    TL2D::SetTextureDevice(nullptr);
    if (device_ != nullptr) {
      EXPECT_EQ(device_->Release(), 0u);
    }
    kzm_fs_umount("/data");
    EXPECT_EQ(system(("rm -rf '" + root_ + "'").c_str()), 0);
  }

  // One frame moved and, when asked, drawn and read back.
  std::vector<uint32_t> RunFrame(bool draw) {
    dispatcher_->RunFrame();
    TL2D::Period(1.0f / 60.0f);
    UpdateIODevices();
    UpdateShutter();
    g_movieMs += 1000.0 / GetFrameTiming()->rate;
    std::vector<uint32_t> pixels;
    if (!draw) return pixels;
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    TL2D::RenderAll();
    d3d9lite::ReadBackBuffer(device_, &pixels);
    return pixels;
  }
  static int32_t NumberOnRow(const std::vector<uint32_t> &pixels, int32_t y) {
    return moviegen::ReadPatternNumber(reinterpret_cast<const uint8_t *>(&pixels[static_cast<size_t>(y) * kScreenWidth]),
                                       kScreenWidth);
  }
  static uint32_t Green(uint32_t argb) { return (argb >> 8) & 0xFF; }

  std::string root_;
  IDirect3DDevice9 *device_ = nullptr;
  std::unique_ptr<CDispatcher> dispatcher_;
};

TEST_F(MovieSceneGlTest, TheMovieItsFrameAndTheFade) {
  g_mode = 2;
  dispatcher_ = std::make_unique<CDispatcher>(kTable);
  ASSERT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
  // Until the movie plays, then 30 frames of it.
  int frame = 0;
  while (!GetMoviePlayer()->IsPlaying() && frame++ < 100) RunFrame(false);
  ASSERT_TRUE(GetMoviePlayer()->IsPlaying());
  for (int i = 0; i < 29; i++) RunFrame(false);
  const std::vector<uint32_t> shown = RunFrame(true);
  ASSERT_EQ(shown.size(), static_cast<size_t>(kScreenWidth) * kScreenHeight);
  EXPECT_EQ(NumberOnRow(shown, kScreenHeight / 2), 30);
  // The frame's bands (120 high at the top and the bottom) cover the bars;
  // just inside them the movie shows.
  EXPECT_NE(NumberOnRow(shown, 60), 30);
  EXPECT_NE(NumberOnRow(shown, kScreenHeight - 60), 30);
  EXPECT_EQ(NumberOnRow(shown, 200), 30);
  EXPECT_EQ(NumberOnRow(shown, kScreenHeight - 200), 30);

  // Eight frames into the skip the picture is about half dark: a light
  // bar reads about half its level.
  CMovieScene *scene = nullptr;
  std::vector<uint32_t> faded;
  for (int i = 0; i < 150 && faded.empty(); i++) {
    scene = static_cast<CMovieScene *>(dispatcher_->Find(kMovieSceneProcessId));
    const bool eighth = scene != nullptr && scene->GetSkipCounter() == 7;
    std::vector<uint32_t> pixels = RunFrame(eighth);
    if (eighth) faded = pixels;
  }
  ASSERT_FALSE(faded.empty());
  int32_t light = 0;
  for (int32_t x = kScreenWidth / 16; x < kScreenWidth; x += kScreenWidth / 8)
    light = std::max<int32_t>(light, static_cast<int32_t>(Green(faded[static_cast<size_t>(kScreenHeight / 2) * kScreenWidth + x])));
  EXPECT_GT(light, 96);
  EXPECT_LT(light, 160);
}

}  // namespace
