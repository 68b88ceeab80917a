// The engine started on a recording device, with a fresh host folder
// mounted at "/data" and graphics packages written into its "graphics"
// folder by the package writer.
#ifndef TL2D_TESTS_PACKAGE_FIXTURE_H
#define TL2D_TESTS_PACKAGE_FIXTURE_H

#include <stdlib.h>

#include <cstdint>
#include <string>

#include "ixa-writer-place.h"
#include "kzm-vfs.h"
#include "ngppack.h"
#include "tl2d-device.h"
#include "tl2d-engine.h"
#include "tl2d-memory.h"
#include "tl2d-package.h"
#include "tl2d-render.h"

namespace tl2d_test {

// A package of one 8x8 texture holding the bitmap, and one movie.
inline ngppack::Package MakeGraphicsPackage(const std::string &name, const std::string &bitmap) {
  ngppack::Package p;
  p.name = name;
  ngppack::Texture texture;
  texture.name = name + "-tex";
  texture.format = "argb8888";
  texture.mag_filter = texture.min_filter = "linear";
  texture.wrap_s = texture.wrap_t = "clamp";
  texture.width = texture.height = 8;
  ngppack::Image image;
  image.name = bitmap;
  const uint16_t rect[4] = {0, 16, 0, 16};
  std::copy(rect, rect + 4, image.uvrect);
  std::copy(rect, rect + 4, image.imgrect);
  image.pixels.seed = 7;
  texture.images = {image};
  p.textures = ngppack::TextureList{"none", {texture}};
  ngppack::Animation animation;
  animation.name = name + "-movie";
  animation.movie.name = name + "-movie";
  animation.movie.xmax = 64;
  animation.movie.ymax = 64;
  ixaw::add_frame(animation.movie.root, {});
  p.animations = {animation};
  return p;
}

class PackageTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    char pattern[] = "/tmp/tl2d-packages-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    ASSERT_GT(kzm_fs_mount("/data", root.c_str(), "fs", "posix=1"), 0);
    TL2D::InitializeAllocator();
    TL2D::SetNearFar(1.0f, 1000.0f);
    ASSERT_EQ(TL2D::SystemInitialize(device), 1);
    table = TL2D::GetPackageSlotTable();
  }
  void TearDown() override {
    TL2D::SystemTerminate();
    TL2D::TerminateAllocator();
    kzm_fs_umount("/data");
    std::string command = "rm -rf '" + root + "'";
    EXPECT_EQ(system(command.c_str()), 0);
    DeviceTest::TearDown();
  }

  // Writes the packages' image files into the graphics folder.
  void Write(const std::vector<ngppack::Package> &packages) {
    ngppack::Set set;
    set.packages = packages;
    std::string error;
    ASSERT_TRUE(ngppack::WriteSet(set, root + "/graphics", true, &error)) << error;
  }
  std::string HostPath(const std::string &name) const { return root + "/graphics/" + name; }

  TL2D::PackageSlot *Load(const char *name, int32_t level = 0, bool ramCopy = false) {
    return table->LoadByName(nullptr, name, level, ramCopy);
  }

  std::string root;
  TL2D::PackageSlotTable *table = nullptr;
};

}  // namespace tl2d_test

#endif
