// Pictures chosen at run time (jackets, appeal cards), asked for every frame
// by a 64-bit key and answered at once with the best texture ready: the
// full texture once loaded, else a thumbnail, else a white placeholder.
//
// A key asked for continuously (at least once every wait life) for the
// start delay is loaded from its image file on the one worker of the
// texture loader pool; at most one load starts per loader and clock tick.
// An entry nobody asks for is dropped by a later Update once its life has
// run out, and its texture with it. A failed load is not retried while the
// key keeps being asked for.
//
// Everything but the load jobs runs on the main thread. The loader's mutex
// guards its table, queue and loaded count; the asynchronous path never
// holds it while reading a file, the synchronous path does. A loader waits
// for its own queued and running jobs before it ends.
#ifndef TL2D_TEXTURE_LOADER_H
#define TL2D_TEXTURE_LOADER_H

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kzmx-worker-pool.h"
#include "tl2d-ixa-texture.h"
#include "tl2d-texture-atlas.h"

namespace ThreadedTextureLoader {

using TextureKey = uint64_t;
// Milliseconds of the platform clock, or of a test's clock.
typedef uint64_t (*TextureLoaderClock)();

struct TextureAndInfo {
  TL2D::IxaTextureExPtr texture;
  TL2D::TextureRegion info;
};

// The process-wide pool of one worker that every loader posts to, made on
// first use. The platform's shutdown waits for its threads, so the shell's
// shutdown releases it first (queued loads are dropped).
KzmX::KzmBackgroundWorkerThreadPool &GetTextureLoaderPool();
void ReleaseTextureLoaderPool();

class CDynamicTextureLoader : private TYPEDEF::IUncopyable {
 public:
  enum EntryState : int32_t { kWaiting = 0, kLoading = 1, kLoaded = 2 };
  static constexpr int32_t kWaitLife = 100;
  static constexpr int32_t kKeepLife = 1000;
  static constexpr int32_t kChecksPerUpdate = 5;
  static constexpr uint64_t kWorkerPause = 20;

  explicit CDynamicTextureLoader(int32_t startDelay);
  virtual ~CDynamicTextureLoader();
  // The key's image file; empty for none. Called with the mutex held.
  virtual std::string GetPath(TextureKey key) = 0;

  // Never loads on this thread; the texture once loaded, else empty.
  TL2D::IxaTextureExPtr Request(TextureKey key);
  // Loads on this thread when the texture is not there yet.
  TL2D::IxaTextureExPtr RequestSync(TextureKey key);
  // Checks at most five queued keys, dropping those whose life ran out.
  void Update();
  // Entries holding a texture that Update has not dropped yet.
  int32_t GetLoadedCount() const;

  // Null: the platform clock. Set before the first request.
  void SetClock(TextureLoaderClock clock);

 private:
  struct Entry {
    int32_t state;
    uint64_t notBefore;
    uint64_t expiry;
    TL2D::IxaTextureExPtr texture;
  };

  uint64_t Now() const;
  void StartLoad(TextureKey key, Entry *entry, uint64_t now);
  void RunLoadJob(TextureKey key, const std::string &path);
  void WaitForJobs();

  int32_t startDelay_;
  uint64_t lastStart_ = 0;
  int32_t mutex_;
  std::unordered_map<TextureKey, Entry> table_;
  std::deque<TextureKey> checkQueue_;
  int32_t loadedCount_ = 0;
  TextureLoaderClock clock_ = nullptr;
  std::vector<std::shared_ptr<KzmX::KzmBackgroundJob>> jobs_;
};

class CDynamicTextureLoaderWithThumbnails : public CDynamicTextureLoader {
 public:
  explicit CDynamicTextureLoaderWithThumbnails(int32_t startDelay);
  ~CDynamicTextureLoaderWithThumbnails() override;

  // Request: the loaded texture's record, else the thumbnail's.
  virtual TL2D::TextureRegion GetInfo(TextureKey key);
  // RequestSync: the loaded texture and its record, else the placeholder.
  virtual TextureAndInfo GetTexture(TextureKey key);
  virtual TL2D::TextureRegion GetThumbnailInfo(TextureKey key) = 0;

 protected:
  const TL2D::IxaTextureExPtr &GetPlaceholder() const { return placeholder_; }

 private:
  // The engine's white texture, 2 x 2.
  TL2D::IxaTextureExPtr placeholder_;
};

class CDynamicTextureLoaderWithTextureAtlasThumbnails : public CDynamicTextureLoaderWithThumbnails {
 public:
  using ThumbnailMap = std::map<TextureKey, int32_t>;

  explicit CDynamicTextureLoaderWithTextureAtlasThumbnails(int32_t startDelay);
  ~CDynamicTextureLoaderWithTextureAtlasThumbnails() override;

  // The key's atlas cell, else the placeholder's record.
  TL2D::TextureRegion GetThumbnailInfo(TextureKey key) override;
  // Fills and builds the atlas once the game's main flow starts.
  virtual void GenerateAtlas();
  // Adds every thumbnail to the atlas; key -> cell.
  virtual ThumbnailMap BuildAtlasMap(TL2D::CIxaTextureAtlas *atlas) = 0;

 private:
  TL2D::CIxaTextureAtlasPtr atlas_;
  ThumbnailMap thumbnails_;
};

}  // namespace ThreadedTextureLoader

#endif
