// The request table of a threaded texture loader. An entry goes waiting ->
// loading (a Request after the start delay) -> loaded (its job finished);
// a synchronous request takes it straight to loaded. Every created entry
// puts its key once at the end of the check queue, which Update walks five
// keys a frame; a dropped entry's key may stay queued until then.
//
// A job looks its entry up again before and after the file load: the
// entry may have been dropped meanwhile, and then the texture goes with
// the job.
#include <algorithm>

#include "kzm-log.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "tl2d-texture-loader.h"

namespace ThreadedTextureLoader {
namespace {

constexpr const char *kLoaderModule = "TexLoader";
constexpr size_t kFirstBuckets = 8;
constexpr uint64_t kJobWaitStep = 1;

}  // namespace

CDynamicTextureLoader::CDynamicTextureLoader(int32_t startDelay)
    : startDelay_(startDelay), mutex_(kzm_mutex_create()) {
  table_.max_load_factor(1.0f);
  table_.rehash(kFirstBuckets);
}

CDynamicTextureLoader::~CDynamicTextureLoader() {
  WaitForJobs();
  kzm_mutex_destroy(mutex_);
}

void CDynamicTextureLoader::SetClock(TextureLoaderClock clock) { clock_ = clock; }

uint64_t CDynamicTextureLoader::Now() const {
  return clock_ != nullptr ? clock_() : kzm_time_get_msec();
}

// Call under the lock.
void CDynamicTextureLoader::StartLoad(TextureKey key, Entry *entry, uint64_t now) {
  lastStart_ = now;
  entry->state = kLoading;
  entry->expiry = now + kKeepLife;
  std::string path = GetPath(key);
  if (path.empty()) return;
  jobs_.erase(std::remove_if(jobs_.begin(), jobs_.end(),
                             [](const std::shared_ptr<KzmX::KzmBackgroundJob> &job) {
                               return job->IsDone() || job->IsDropped();
                             }),
              jobs_.end());
  jobs_.push_back(GetTextureLoaderPool().Post([this, key, path] { RunLoadJob(key, path); }));
}

TL2D::IxaTextureExPtr CDynamicTextureLoader::Request(TextureKey key) {
  uint64_t now = Now();
  TL2D::IxaTextureExPtr result;
  kzm_mutex_lock(mutex_);
  auto found = table_.find(key);
  if (found == table_.end()) {
    found = table_.emplace(key, Entry{kWaiting, now + startDelay_, now + kWaitLife, nullptr}).first;
    checkQueue_.push_back(key);
  }
  Entry &entry = found->second;
  if (entry.state == kLoading) {
    entry.expiry = now + kKeepLife;
  } else if (entry.state == kLoaded) {
    entry.expiry = now + kKeepLife;
    result = entry.texture;
  } else if (now >= entry.expiry) {
    table_.erase(found);
  } else {
    entry.expiry = now + kWaitLife;
    if (now != lastStart_ && now >= entry.notBefore) StartLoad(key, &entry, now);
  }
  kzm_mutex_unlock(mutex_);
  return result;
}

TL2D::IxaTextureExPtr CDynamicTextureLoader::RequestSync(TextureKey key) {
  uint64_t now = Now();
  kzm_mutex_lock(mutex_);
  auto found = table_.find(key);
  if (found == table_.end()) {
    found = table_.emplace(key, Entry{kWaiting, now, now + kKeepLife, nullptr}).first;
    checkQueue_.push_back(key);
  }
  Entry &entry = found->second;
  if (entry.state != kLoaded) {
    std::string path = GetPath(key);
    if (!path.empty()) {
      log_misc(kLoaderModule, "Loading %s...", path.c_str());
      entry.texture = TL2D::LoadSharedTextureFile(path.c_str());
      if (entry.texture != nullptr) {
        entry.state = kLoaded;
        loadedCount_++;
      }
    }
  }
  entry.expiry = now + kKeepLife;
  TL2D::IxaTextureExPtr result = entry.texture;
  kzm_mutex_unlock(mutex_);
  return result;
}

void CDynamicTextureLoader::Update() {
  kzm_mutex_lock(mutex_);
  uint64_t now = Now();
  size_t checks = std::min(checkQueue_.size(), static_cast<size_t>(kChecksPerUpdate));
  for (size_t i = 0; i < checks; i++) {
    TextureKey key = checkQueue_.front();
    checkQueue_.pop_front();
    auto found = table_.find(key);
    if (found == table_.end()) continue;
    if (now < found->second.expiry) {
      checkQueue_.push_back(key);
      continue;
    }
    if (found->second.texture != nullptr) loadedCount_--;
    table_.erase(found);
  }
  kzm_mutex_unlock(mutex_);
}

void CDynamicTextureLoader::RunLoadJob(TextureKey key, const std::string &path) {
  kzm_mutex_lock(mutex_);
  auto found = table_.find(key);
  bool wanted = found != table_.end() && found->second.state == kLoading;
  kzm_mutex_unlock(mutex_);
  if (!wanted) return;
  log_misc(kLoaderModule, "Loading %s...", path.c_str());
  TL2D::IxaTextureExPtr texture = TL2D::LoadSharedTextureFile(path.c_str());
  if (texture != nullptr) {
    kzm_mutex_lock(mutex_);
    found = table_.find(key);
    if (found != table_.end() && found->second.state == kLoading) {
      found->second.state = kLoaded;
      found->second.texture = std::move(texture);
      loadedCount_++;
    }
    kzm_mutex_unlock(mutex_);
  }
  kzm_thread_delay(kWorkerPause);
}

int32_t CDynamicTextureLoader::GetLoadedCount() const {
  kzm_mutex_lock(mutex_);
  int32_t count = loadedCount_;
  kzm_mutex_unlock(mutex_);
  return count;
}

// Jobs hold a plain pointer to their loader.
void CDynamicTextureLoader::WaitForJobs() {
  for (const std::shared_ptr<KzmX::KzmBackgroundJob> &job : jobs_)
    while (!job->IsDone() && !job->IsDropped()) kzm_thread_delay(kJobWaitStep);
  jobs_.clear();
}

}  // namespace ThreadedTextureLoader
