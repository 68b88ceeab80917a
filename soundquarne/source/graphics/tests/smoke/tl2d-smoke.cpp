// The whole drawing path once: the platform core, the player, its
// utilities and the engine; a graphics package made at test time by the
// package writer's command from an animation-writer movie, mounted under
// "/data"; 60 frames of the package's movie layer and one drawn sprite a
// frame. The GL picture matches its reference within the 2D class, the
// recording executor's trace of the last frame matches its reference
// exactly, and nothing of the host graphics layer outlives the run. The
// same again with the package loaded by id through the package loader.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "d3d9lite/host_device.h"
#include "gl/golden.h"
#include "kzm-vfs.h"
#include "tl2d-engine.h"
#include "tl2d-layer-pool.h"
#include "tl2d-memory.h"
#include "tl2d-package-loader.h"
#include "tl2d-package.h"
#include "tl2d-render.h"
#include "tl2d-sprite.h"

namespace {

constexpr int kFrames = 60;
// The table the loader runs use: id 0 is the smoke package, resident.
constexpr char kSmokeTable[] =
    "<packages><language region=\"J\" suffix=\"jpn\"/>"
    "<row id=\"0\" path=\"smoke.ifs\" stage=\"0\" mode=\"1\"/></packages>";
constexpr UINT kWidth = 360, kHeight = 640;

// Twips for the movie's translations, 1/1024 for its scales.
int Twips(int pixels) { return pixels * 20; }

// The package: a texture with the bitmaps "tile" and "spark", the mask's
// geometry, and the movie "smoke": a clip moving over 60 frames, a clip
// masked by a clip-depth shape, a clip with an additive child, and the
// label "loop" at frame 30.
std::string Description() {
  std::ostringstream d;
  d << "<ngppack><package name=\"smoke\" image=\"smoke.ifs\">\n"
       "<texturelist compress=\"none\"><texture name=\"smoke-tex\" format=\"argb8888\" "
       "mag_filter=\"linear\" min_filter=\"linear\" wrap_s=\"clamp\" wrap_t=\"clamp\" size=\"128 64\">\n"
       "  <image name=\"tile\" uvrect=\"0 128 0 128\" seed=\"11\"/>\n"
       "  <image name=\"spark\" uvrect=\"128 192 0 64\" seed=\"5\"/>\n"
       "</texture></texturelist>\n"
       "<geometry name=\"smoke_shape9\" flags=\"4\" vertices=\"0 0 96 0 0 96\" colours=\"255 255 255 255\" "
       "rect=\"0 96 0 96\"><primitive indices=\"0 1 2\"/></geometry>\n"
       "<animation name=\"smoke\" geo=\"9\">\n"
       "<movie name=\"smoke\" bounds=\"0 360 0 640\" frame_rate=\"60\"><timeline>\n"
       "<label frame=\"30\" name=\"loop\"/>\n"
       "<frame>\n"
       "  <bitmap id=\"1\" width=\"64\" height=\"64\" image=\"tile\"/>\n"
       "  <bitmap id=\"2\" width=\"32\" height=\"32\" image=\"spark\"/>\n"
       "  <shape id=\"9\" bounds=\"0 96 0 96\"/>\n"
       "  <sprite id=\"3\"><timeline><frame><place depth=\"1\" id=\"1\"/></frame></timeline></sprite>\n"
       "  <sprite id=\"4\"><timeline><frame><place depth=\"1\" id=\"2\"/></frame></timeline></sprite>\n"
       "  <sprite id=\"5\"><timeline><frame><place depth=\"1\" id=\"1\"/>"
       "<place depth=\"2\" id=\"4\" name=\"glow\" blend=\"8\" flags=\"4\" translate=\""
    << Twips(16) << " " << Twips(16) << "\"/></frame></timeline></sprite>\n";
  d << "  <place depth=\"1\" id=\"3\" name=\"mover\" flags=\"4\" translate=\"" << Twips(20) << " " << Twips(40)
    << "\"/>\n";
  d << "  <place depth=\"2\" id=\"9\" name=\"mask\" clip_depth=\"3\" flags=\"4\" translate=\"" << Twips(150)
    << " " << Twips(250) << "\"/>\n";
  d << "  <place depth=\"3\" id=\"3\" name=\"masked\" flags=\"4\" scale=\"2048 2048\" translate=\"" << Twips(140)
    << " " << Twips(240) << "\"/>\n";
  d << "  <place depth=\"4\" id=\"5\" name=\"additive\" flags=\"4\" translate=\"" << Twips(60) << " "
    << Twips(450) << "\"/>\n";
  d << "</frame>\n";
  for (int f = 1; f < kFrames; f++)
    d << "<frame><place depth=\"1\" flags=\"5\" translate=\"" << Twips(20 + 4 * f) << " " << Twips(40 + 2 * f)
      << "\"/></frame>\n";
  d << "</timeline></movie></animation></package></ngppack>\n";
  return d.str();
}

std::string GoldenPath(const std::string &name) { return std::string(TL2D_GOLDEN_DIR) + "/" + name; }

bool UpdateGoldensAsked() {
  const char *value = std::getenv("UPDATE_GOLDENS");
  return value != nullptr && std::string(value) == "1";
}

class SmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    liveBefore = d3d9lite::LiveObjectCount();
    char pattern[] = "/tmp/tl2d-smoke-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    std::ofstream(root + "/smoke.xml") << Description();
    std::string command = std::string(KZM_NGPPACK_PROGRAM) + " --ifs " + root + "/smoke.xml " + root + "/graphics";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_GT(kzm_fs_mount("/data", root.c_str(), "fs", "posix=1"), 0);
  }
  void TearDown() override {
    kzm_fs_umount("/data");
    std::string command = "rm -rf '" + root + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(d3d9lite::LiveObjectCount(), liveBefore);
  }

  // Runs the 60 frames on a device of that executor, then `check` while
  // the device (and its GL context) is still there; the trace lines of
  // the last frame go to `lastFrame`.
  template <typename F>
  void Play(d3d9lite::ExecutorKind executor, F check, std::vector<std::string> *lastFrame) {
    std::vector<std::string> lines;
    d3d9lite::DeviceConfig config;
    config.executor = executor;
    config.back_buffer_width = kWidth;
    config.back_buffer_height = kHeight;
    config.trace = [&lines](const std::string &line) { lines.push_back(line); };
    IDirect3DDevice9 *device = nullptr;
    ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device), 1);
    TL2D::PackageSlot *slot = nullptr;
    if (useLoader) {
      ASSERT_EQ(ParseGraphicPackageTable(kSmokeTable, sizeof kSmokeTable - 1), 0);
      GraphicUtility::InitPackageLoader();
      slot = GraphicUtility::LoadPackage(0, GraphicUtility::kStageFromTable, false, 0);
    } else {
      slot = TL2D::GetPackageSlotTable()->LoadByName(nullptr, "smoke.ifs", 0, false);
    }
    ASSERT_NE(slot, nullptr);
    TL2D::CLayer *layer = TL2D::CreateLayer(TL2D::GetLayerPool(), slot, "smoke", 100, 1);
    ASSERT_NE(layer, nullptr);
    layer->Play(true);
    for (int f = 0; f < kFrames; f++) {
      lines.clear();
      TL2D::Period(1.0f / 60.0f);
      ASSERT_NE(TL2D::DrawSprite(TL2D::GetSpritePools(), "spark", 300 - 4 * f, 560, 1.0f, 50, 0), nullptr);
      device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF203040, 1, 0);
      device->BeginScene();
      TL2D::RenderAll();
      device->EndScene();
    }
    EXPECT_EQ(layer->GetCurrentFrame(), 59);
    EXPECT_TRUE(layer->IsPastLabel("loop"));
    *lastFrame = lines;
    check(device);
    if (useLoader) {
      GraphicUtility::TermPackageLoader();
      ClearGraphicPackageTable();
    }
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    EXPECT_EQ(device->Release(), 0u);
  }

  void CheckPicture() {
    std::vector<std::string> lines;
    Play(
        d3d9lite::ExecutorKind::Gl,
        [](IDirect3DDevice9 *device) {
          std::vector<uint32_t> pixels;
          ASSERT_EQ(d3d9lite::ReadBackBuffer(device, &pixels), D3D_OK);
          ASSERT_EQ(pixels.size(), static_cast<size_t>(kWidth) * kHeight);
          EXPECT_TRUE(MatchesGolden("tl2d_smoke", pixels, kWidth, kHeight, kClass2D));
        },
        &lines);
  }

  void CheckTrace() {
    std::vector<std::string> lines;
    Play(d3d9lite::ExecutorKind::Recording, [](IDirect3DDevice9 *) {}, &lines);
    ASSERT_FALSE(lines.empty());
    std::string path = GoldenPath("tl2d_smoke.trace");
    if (UpdateGoldensAsked() && !useLoader) {
      std::ofstream out(path);
      for (const std::string &line : lines) out << line << "\n";
      return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << "no reference " << path << " (UPDATE_GOLDENS=1 makes it)";
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    EXPECT_EQ(lines, expected);
  }

  // The package comes through the package loader's thread and table.
  bool useLoader = false;
  long liveBefore = 0;
  std::string root;
};

TEST_F(SmokeTest, GlPictureMatchesItsReference) { CheckPicture(); }
TEST_F(SmokeTest, RecordingTraceMatchesItsReference) { CheckTrace(); }

TEST_F(SmokeTest, LoaderGlPictureMatchesItsReference) {
  useLoader = true;
  CheckPicture();
}

TEST_F(SmokeTest, LoaderRecordingTraceMatchesItsReference) {
  useLoader = true;
  CheckTrace();
}

}  // namespace
