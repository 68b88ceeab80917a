// Texture files loaded on two platform threads while the main thread runs
// frames and ends the shared textures handed to it; the loaders end some
// themselves (ThreadSanitizer also runs this).
#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

#include "kzm-thread.h"
#include "tl2d-ixa-texture.h"
#include "tl2d-package-fixture.h"

namespace {

constexpr int kTexturesPerThread = 40;

// One per thread, but both point to the same mutex and vector, which the main thread uses too. The
// vector may be touched only under the mutex until the threads are joined.
struct TextureLoader {
  std::mutex *handedMutex;
  std::vector<TL2D::IxaTextureExPtr> *handed;
  std::atomic<int> failures{0};
  std::atomic<bool> done{false};
};

intptr_t RunTextureLoader(void *arg) {
  TextureLoader *loader = static_cast<TextureLoader *>(arg);
  for (int i = 0; i < kTexturesPerThread; i++) {
    TL2D::IxaTextureExPtr texture = TL2D::LoadSharedTextureFile("/data/tile.png");
    if (texture == nullptr || texture->GetInfo().displayWidth != 32) {
      loader->failures.fetch_add(1);
      continue;
    }
    // Every other texture ends here, the rest on the main thread.
    if (i % 2 == 0) continue;
    // Held to the end of the loop body, which covers just the push. The move passes the pointer
    // on, so this thread keeps no hold on a texture that is meant to end elsewhere.
    std::lock_guard<std::mutex> lock(*loader->handedMutex);
    loader->handed->push_back(std::move(texture));
  }
  loader->done.store(true);
  return 0;
}

class TextureFileThreadsTest : public tl2d_test::PackageTest {
 protected:
  void WriteTile() {
    std::vector<uint8_t> rgba(32 * 32 * 4, 0x60);
    png_image image;
    // The libpng simplified API needs the structure zeroed and its version set before any other
    // use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 32;
    image.format = PNG_FORMAT_RGBA;
    std::string path = root + "/tile.png";
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr));
  }
};

TEST_F(TextureFileThreadsTest, SharedTexturesEndOnEitherThread) {
  WriteTile();
  std::mutex handedMutex;
  std::vector<TL2D::IxaTextureExPtr> handed;
  TextureLoader loaders[2];
  int32_t threads[2];
  for (int i = 0; i < 2; i++) {
    loaders[i].handedMutex = &handedMutex;
    loaders[i].handed = &handed;
    threads[i] = kzm_thread_create(&RunTextureLoader, &loaders[i], 0x20000, 2);
    ASSERT_GT(threads[i], 0);
  }
  int ended = 0;
  while (!loaders[0].done.load() || !loaders[1].done.load()) {
    TL2D::RenderAll();
    // The swap empties the shared vector under a short lock. The textures then end with this
    // vector at the close of the loop body, on the main thread and outside the lock, so the
    // loaders need not wait for it.
    std::vector<TL2D::IxaTextureExPtr> taken;
    {
      std::lock_guard<std::mutex> lock(handedMutex);
      taken.swap(handed);
    }
    ended += static_cast<int>(taken.size());
  }
  for (int i = 0; i < 2; i++) {
    kzm_thread_join(threads[i], nullptr);
    EXPECT_EQ(loaders[i].failures.load(), 0) << i;
  }
  // A loader may hand over its last textures after the final swap. Both threads are joined here,
  // so the vector can be read without the lock.
  ended += static_cast<int>(handed.size());
  // Must come before the registry check, as textures still held here would not have ended yet.
  handed.clear();
  // Odd values of i are handed over, 20 out of 40 on each thread, which makes 40 in all.
  EXPECT_EQ(ended, 2 * (kTexturesPerThread / 2));
  for (int32_t index = 0; index < TL2D::kTextureRegistrySize; index++)
    EXPECT_EQ(TL2D::GetGameTextureByIndex(index), nullptr) << index;
}

}  // namespace
