#include "jacket/jacket-fixture.h"

#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

#include "gamedata-manager.h"
#include "kzm-vfs.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-render.h"
#include "tl2d-texture.h"

namespace media_test {
namespace {

std::string Png(uint32_t side) {
  std::vector<uint8_t> rgba(side * side * 4, 0x80);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = side;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string bytes(size, '\0');
  png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
  return bytes;
}

void WriteMusicJackets(const kzm_test::host_folder &folder, const char *folder_name, int id) {
  char name[128];
  for (int n = 1; n <= 5; n++)
    for (const char *suffix : {"_b", "_s", ""}) {
      std::snprintf(name, sizeof name, "music/%s/jk_%04d_%d%s.png", folder_name, id, n, suffix);
      folder.write(name, Png(kJacketSide));
    }
}

class JacketFiles : public ::testing::Environment {
 public:
  void SetUp() override {
    core_ = std::make_unique<kzm_test::booted_core>(64u << 20);
    folder_ = std::make_unique<kzm_test::host_folder>("gamehelper-jackets");
    const kzm_test::host_folder &f = *folder_;
    f.write("graphics/jk_dummy_b.png", Png(kBigDummySide));
    f.write("graphics/jk_dummy_s.png", Png(kSmallDummySide));
    f.write("graphics/jk_dummy.png", Png(kNormalDummySide));
    WriteMusicJackets(f, "0005_full", 5);
    WriteMusicJackets(f, "0008_masked", 8);
    f.write("music/0007_empty/jk_0007_1.png", "");
    f.write("music/0009_broken/jk_0009_1.png", "no image here");
    f.write("music/0012_onlybig/jk_0012_1_b.png", Png(kJacketSide));
    ASSERT_GT(kzm_fs_mount("/jackethost", f.path().c_str(), "fs", "posix=1"), 0);
    ASSERT_TRUE(AddCountingFileSystem());
    ASSERT_GT(kzm_fs_mount("/data", "/jackethost", "countfs", nullptr), 0);
  }
  void TearDown() override {
    kzm_fs_umount("/data");
    RemoveCountingFileSystem();
    kzm_fs_umount("/jackethost");
    core_->shutdown();
  }

  static std::unique_ptr<kzm_test::booted_core> core_;
  std::unique_ptr<kzm_test::host_folder> folder_;
};

std::unique_ptr<kzm_test::booted_core> JacketFiles::core_;

::testing::Environment *const g_jacketFiles = ::testing::AddGlobalTestEnvironment(new JacketFiles);

void AddMusic(int32_t id, const char *ascii, int32_t hiddenDifficulty = -1) {
  MusicInfoData r;
  InitMusicInfoData(&r);
  r.music_id = id;
  r.version = 4;
  r.inf_ver = 4;
  for (int d = 0; d < 5; ++d) r.level[d] = 10;
  std::snprintf(r.ascii, sizeof r.ascii, "%s", ascii);
  if (hiddenDifficulty >= 0) r.jacket_mask[hiddenDifficulty] = 1;
  GetMusicInfo()->AddMusic(r);
}

}  // namespace

std::string TakeLog() {
  std::string text = JacketFiles::core_->logged();
  JacketFiles::core_->reset_logged();
  return text;
}

int JacketTest::Count(const std::string &log, const std::string &text) {
  int n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) n++;
  return n;
}

void JacketTest::SetUp() {
  d3d9lite::DeviceConfig config;
  config.texture_budget = 64ull << 20;
  ASSERT_EQ(d3d9lite::CreateDevice(config, &device), D3D_OK);
  TL2D::SetTextureDevice(device);
  TL2D::InitializeAllocator();
  TL2D::SetNearFar(1.0f, 1000.0f);
  ASSERT_EQ(TL2D::SystemInitialize(device), 1);
  CreateAllGameData();
  AddMusic(5, "full");
  AddMusic(7, "empty");
  AddMusic(8, "masked", 1);
  AddMusic(9, "broken");
  AddMusic(12, "onlybig");
  AddMusic(20, "../x");
  TakeLog();
}

void JacketTest::TearDown() {
  GetIndividualJacketLoader().ReleaseAll();
  DestroyAllGameData();
  TL2D::SystemTerminate();
  TL2D::TerminateAllocator();
  TL2D::SetTextureDevice(nullptr);
  if (device != nullptr) {
    EXPECT_EQ(device->Release(), 0u);
  }
}

}  // namespace media_test
