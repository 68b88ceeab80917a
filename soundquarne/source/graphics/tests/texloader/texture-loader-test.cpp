// The threaded loaders on a test clock: when a key starts loading, what it
// shows meanwhile, when it is dropped, and loads that come too late.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "tl2d-texture-loader-fixture.h"

namespace {

using ThreadedTextureLoader::TextureKey;

// In milliseconds of the test clock: a key first requested at 1000 is due at 1300.
constexpr int32_t kStartDelay = 300;
constexpr TextureKey kThumbnailKey = 1;

// Key k loads "/data/tex/<k>.png"; key 1 also has a thumbnail.
class TestLoader : public ThreadedTextureLoader::CDynamicTextureLoaderWithTextureAtlasThumbnails {
 public:
  TestLoader() : CDynamicTextureLoaderWithTextureAtlasThumbnails(kStartDelay) {
    // Replaces the time source before any request, so the tests alone decide how much time has
    // passed.
    SetClock(&tl2d_test::TextureLoaderTest::Clock);
  }
  // Recording the key here makes asked the evidence that a load was started, whether or not the
  // file exists.
  std::string GetPath(TextureKey key) override {
    asked.push_back(key);
    return "/data/tex/" + std::to_string(key) + ".png";
  }
  ThumbnailMap BuildAtlasMap(TL2D::CIxaTextureAtlas *atlas) override {
    return {{kThumbnailKey, TL2D::AddImageFileToAtlas(atlas, "/data/tex/thumb.png", 16, 16)}};
  }
  using CDynamicTextureLoaderWithThumbnails::GetPlaceholder;

  std::vector<TextureKey> asked;  // keys whose path was taken, in order
};

class DynamicLoaderTest : public tl2d_test::TextureLoaderTest {
 protected:
  void SetUp() override {
    tl2d_test::TextureLoaderTest::SetUp();
    loader = std::make_unique<TestLoader>();
  }
  void TearDown() override {
    // A test that stops early may leave the worker spinning in BlockWorker's task, which reads
    // this fixture. It is let go before the loader and the fixture are torn down.
    blocked.store(false);
    loader.reset();
    tl2d_test::TextureLoaderTest::TearDown();
  }
  // Requests the key every 10 ms from `from` up to and including `to`.
  void RequestEvery10ms(TextureKey key, uint64_t from, uint64_t to) {
    // The end is included: 1000 to 1300 makes 31 requests, the last of them exactly at the start
    // delay.
    for (uint64_t t = from; t <= to; t += 10) {
      now.store(t);
      loader->Request(key);
    }
  }
  // The pool's worker waits until the test lets it go.
  void BlockWorker() {
    // Set before the task is posted, or the worker could run it and leave at once.
    blocked.store(true);
    ThreadedTextureLoader::GetTextureLoaderPool().Post([this] {
      while (blocked.load()) kzm_thread_delay(1);
    });
  }
  // Counts the occupied registry slots, so a texture left behind shows up as a difference.
  int RegisteredTextures() {
    int n = 0;
    for (int32_t i = 0; i < TL2D::kTextureRegistrySize; i++)
      if (TL2D::GetGameTextureByIndex(i) != nullptr) n++;
    return n;
  }

  std::unique_ptr<TestLoader> loader;
  std::atomic<bool> blocked{false};
};

TEST_F(DynamicLoaderTest, AKeyLoadsAfterTheStartDelayAndShowsItsThumbnailMeanwhile) {
  WritePng("/data/tex/thumb.png", 64);
  WritePng("/data/tex/1.png", 32);
  loader->GenerateAtlas();
  TL2D::TextureRegion thumbnail = loader->GetThumbnailInfo(kThumbnailKey);
  ASSERT_GE(thumbnail.textureId, TL2D::kGameTextureIdBase);
  for (uint64_t t = 1000; t < 1300; t += 10) {
    now.store(t);
    EXPECT_EQ(loader->GetInfo(kThumbnailKey).textureId, thumbnail.textureId) << t;
  }
  EXPECT_TRUE(loader->asked.empty());
  now.store(1300);
  // The load has started, but its result cannot show in the same call: the thumbnail stays until
  // the pool is done and the key is asked for again.
  EXPECT_EQ(loader->GetInfo(kThumbnailKey).textureId, thumbnail.textureId);
  EXPECT_EQ(loader->asked, std::vector<TextureKey>{kThumbnailKey});
  ASSERT_TRUE(WaitForPool());
  now.store(1310);
  TL2D::TextureRegion loaded = loader->GetInfo(kThumbnailKey);
  EXPECT_NE(loaded.textureId, thumbnail.textureId);
  EXPECT_EQ(loaded.displayWidth, 32);
  EXPECT_EQ(loader->GetLoadedCount(), 1);
  // A key without a thumbnail shows the placeholder.
  EXPECT_EQ(loader->GetInfo(2).textureId, loader->GetPlaceholder()->GetTextureId());
}

TEST_F(DynamicLoaderTest, AKeyAskedForOnceIsDroppedByTheNextCheckAfterItsWaitLife) {
  loader->Request(2);
  now.store(1099);
  loader->Update();
  now.store(1100);
  loader->Update();
  // Dropped: asked for again from 1150, it starts 300 ms later. Had it been
  // kept, the first request would only have erased it.
  RequestEvery10ms(2, 1150, 1440);
  EXPECT_TRUE(loader->asked.empty());
  // 1150 + 300 = 1450; the request at 1440 came after only 290 ms.
  now.store(1450);
  loader->Request(2);
  EXPECT_EQ(loader->asked, std::vector<TextureKey>{2});
}

TEST_F(DynamicLoaderTest, OneLoadStartsATick) {
  for (uint64_t t = 1000; t < 1300; t += 10) {
    now.store(t);
    loader->Request(3);
    loader->Request(4);
  }
  EXPECT_TRUE(loader->asked.empty());
  now.store(1300);
  loader->Request(3);
  loader->Request(4);
  // Both keys are due at 1300. Key 3 asks first and takes the tick's one start; key 4 gets its
  // turn as soon as the clock moves, even by 1 ms.
  EXPECT_EQ(loader->asked, std::vector<TextureKey>{3});
  now.store(1301);
  loader->Request(4);
  EXPECT_EQ(loader->asked, (std::vector<TextureKey>{3, 4}));
}

TEST_F(DynamicLoaderTest, GetTextureLoadsInTheCallOrGivesThePlaceholder) {
  WritePng("/data/tex/5.png", 32);
  ThreadedTextureLoader::TextureAndInfo found = loader->GetTexture(5);
  ASSERT_NE(found.texture, nullptr);
  EXPECT_EQ(found.info.displayWidth, 32);
  EXPECT_EQ(found.info.textureId, found.texture->GetTextureId());
  // No file exists for key 6, so the 2 x 2 placeholder comes back, and it does not count as
  // loaded.
  ThreadedTextureLoader::TextureAndInfo missing = loader->GetTexture(6);
  EXPECT_EQ(missing.texture, loader->GetPlaceholder());
  EXPECT_EQ(missing.info.displayWidth, 2);
  EXPECT_EQ(missing.info.displayHeight, 2);
  EXPECT_EQ(loader->GetLoadedCount(), 1);
}

TEST_F(DynamicLoaderTest, AFailedLoadIsNotRetriedUntilTheKeyWasForgotten) {
  RequestEvery10ms(6, 1000, 1300);
  ASSERT_TRUE(WaitForPool());
  // A hundred more requests, far past the start delay, must not start a second load.
  RequestEvery10ms(6, 1310, 2300);
  EXPECT_EQ(loader->asked, std::vector<TextureKey>{6});
  // 1000 ms after the last request at 2300 the failed entry is forgotten, and the key then has to
  // wait its full 300 ms again.
  now.store(3300);
  loader->Update();
  RequestEvery10ms(6, 3310, 3610);
  EXPECT_EQ(loader->asked, (std::vector<TextureKey>{6, 6}));
}

TEST_F(DynamicLoaderTest, ALoadComingAfterItsEntryWasDroppedLeavesNothing) {
  WritePng("/data/tex/7.png", 32);
  int before = RegisteredTextures();
  BlockWorker();
  RequestEvery10ms(7, 1000, 1300);
  ASSERT_EQ(loader->asked, std::vector<TextureKey>{7});
  now.store(2300);
  // The entry is dropped while its load is still stuck behind the blocked worker. Only then is the
  // worker released, so the result arrives with no entry to go to.
  loader->Update();
  blocked.store(false);
  ASSERT_TRUE(WaitForPool());
  EXPECT_EQ(loader->GetLoadedCount(), 0);
  EXPECT_EQ(RegisteredTextures(), before);
  now.store(2310);
  EXPECT_EQ(loader->Request(7), nullptr);
}

TEST_F(DynamicLoaderTest, UpdateChecksFiveQueuedKeysAFrame) {
  for (TextureKey key = 10; key < 17; key++) {
    WritePng("/data/tex/" + std::to_string(key) + ".png", 4);
    ASSERT_NE(loader->RequestSync(key), nullptr);
  }
  EXPECT_EQ(loader->GetLoadedCount(), 7);
  // Seven keys have expired together: the first Update removes five and leaves 7 - 5 = 2, the
  // second removes those.
  now.store(2000);
  loader->Update();
  EXPECT_EQ(loader->GetLoadedCount(), 2);
  loader->Update();
  EXPECT_EQ(loader->GetLoadedCount(), 0);
}

}  // namespace
