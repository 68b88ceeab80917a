// The jacket caches between two threads: a thread drives the 2D engine's
// threaded jacket manager as its frames would, the main thread acquires
// the same jackets through the loader, for 300 frames each. Both resolve
// paths through the shared file-existence cache.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "gamedata-manager.h"
#include "gamehelper-jacket.h"
#include "jacket/jacket-fixture.h"
#include "kzm-time.h"
#include "tl2d-texture-loader.h"
#include "tl2d-texture-managers.h"

namespace media_test {
namespace {

constexpr int kFrames = 300;
// Frames long enough that the manager's start delay passes within them.
constexpr std::chrono::milliseconds kFrame{3};
// Entries nobody asks for are dropped a keep life after their last request.
constexpr uint64_t kDrainMs = ThreadedTextureLoader::CDynamicTextureLoader::kKeepLife + 100;

struct Key {
  int32_t musicId, difficulty, kind;
};
constexpr Key kKeys[] = {{5, 0, 0}, {5, 3, 1}, {5, 4, 2}, {12, 2, 0}, {12, 1, 1},
                         {8, 1, 2}, {7, 0, 2}, {0, 0, 1}};

// The game data as the manager reads it; a record per asking thread.
const ThreadedTextureLoader::JacketMusicInfo *FindManagerMusic(int32_t musicId) {
  thread_local ThreadedTextureLoader::JacketMusicInfo info;
  const MusicInfoData *music = GetMusicInfo()->FindMusic(musicId);
  if (music == nullptr) return nullptr;
  info.musicId = music->music_id;
  info.ascii = music->ascii;
  info.difficulties = 0x1F;
  for (int d = 0; d < 5; d++) info.jacketMask[d] = music->jacket_mask[d];
  return &info;
}
int32_t NoMusicCount() { return 0; }
const ThreadedTextureLoader::JacketMusicInfo *NoMusicAt(int32_t) { return nullptr; }
int32_t RegionJ() { return 0; }
const ThreadedTextureLoader::AppealCardPicture *NoCard(int32_t) { return nullptr; }
int32_t NoCardCount() { return 0; }

const ThreadedTextureLoader::TextureManagerSources kManagerSources = {
    FindManagerMusic, NoMusicCount, NoMusicAt, RegionJ, NoCard, NoCardCount, NoCard};

TL2D::TextureRegion AskManager(const Key &key) {
  auto &manager = ThreadedTextureLoader::GetJacketTextureManager();
  if (key.kind == 0) return manager.GetBigJacket(key.musicId, key.difficulty);
  if (key.kind == 1) return manager.GetSmallJacket(key.musicId, key.difficulty);
  return manager.GetJacket(key.musicId, key.difficulty);
}

TEST_F(JacketTest, TheManagersThreadAndTheMainThreadShareTheJacketCaches) {
  ThreadedTextureLoader::SetTextureManagerSources(&kManagerSources);
  ThreadedTextureLoader::GetJacketTextureManager();
  std::atomic<int> unanswered{0};
  std::thread managerThread([&] {
    for (int frame = 0; frame < kFrames; frame++) {
      for (const Key &key : kKeys)
        if (AskManager(key).textureId == 0) unanswered++;
      ThreadedTextureLoader::GetJacketTextureManager().Update();
      std::this_thread::sleep_for(kFrame);
    }
    for (uint64_t start = kzm_time_get_msec(); kzm_time_get_msec() - start < kDrainMs;) {
      ThreadedTextureLoader::GetJacketTextureManager().Update();
      std::this_thread::sleep_for(kFrame);
    }
  });
  CIndividualJacketLoader &loader = GetIndividualJacketLoader();
  for (int frame = 0; frame < kFrames; frame++) {
    for (const Key &key : kKeys)
      if (Width(loader.Acquire(key.musicId, key.difficulty, key.kind)) == 0) unanswered++;
    if (frame % 50 == 49) loader.ReleaseAll();
    std::this_thread::sleep_for(kFrame);
  }
  managerThread.join();
  EXPECT_EQ(unanswered.load(), 0);
  ThreadedTextureLoader::ReleaseTextureLoaderPool();
  ThreadedTextureLoader::SetTextureManagerSources(nullptr);
}

}  // namespace
}  // namespace media_test
