// The engine with "/data" mounted, PNG files written under it, a test
// clock the loaders read, and the texture loader pool released after each
// test (the platform waits for its thread at exit).
#ifndef TL2D_TESTS_TEXTURE_LOADER_FIXTURE_H
#define TL2D_TESTS_TEXTURE_LOADER_FIXTURE_H

#include <png.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "kzm-thread.h"
#include "tl2d-package-fixture.h"
#include "tl2d-texture-loader.h"

namespace tl2d_test {

// A side x side grey PNG at a "/data" path of the host folder mounted
// there, its folders made.
inline bool WritePngFile(const std::string &root, const std::string &dataPath, uint32_t side) {
  std::string path = root + dataPath.substr(std::strlen("/data"));
  for (size_t slash = path.find('/', root.size() + 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0755);
  std::vector<uint8_t> rgba(side * side * 4, 0x80);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = side;
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// Until the texture loader pool has run every job; false after ten seconds.
inline bool WaitForTextureLoaderPool() {
  for (int i = 0; i < 10000; i++) {
    if (ThreadedTextureLoader::GetTextureLoaderPool().IsIdle()) return true;
    kzm_thread_delay(1);
  }
  return false;
}

class TextureLoaderTest : public PackageTest {
 public:
  // The loaders' clock in the tests.
  static uint64_t Clock() { return now.load(); }
  static inline std::atomic<uint64_t> now{0};

 protected:
  void SetUp() override {
    PackageTest::SetUp();
    now.store(1000);
  }
  void TearDown() override {
    ThreadedTextureLoader::ReleaseTextureLoaderPool();
    PackageTest::TearDown();
  }

  void WritePng(const std::string &dataPath, uint32_t side) {
    ASSERT_TRUE(WritePngFile(root, dataPath, side)) << dataPath;
  }

  static bool WaitForPool() { return WaitForTextureLoaderPool(); }
};

}  // namespace tl2d_test

#endif
