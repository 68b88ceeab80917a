// Build on the background pool: the main thread's other calls wait until
// no build is queued or running, since a build reads the plan and replaces
// the track and mounts.
#include "genmusic-system.h"
#include "kzmx-worker-pool.h"

namespace VavodovevoZizeruzu {

void CVavodovevoZizeruzuSystem::BuildJobStarted() {
  std::lock_guard<std::mutex> hold(buildMutex_);
  ++pendingBuilds_;
}

void CVavodovevoZizeruzuSystem::BuildJobEnded() {
  std::lock_guard<std::mutex> hold(buildMutex_);
  --pendingBuilds_;
  buildEnded_.notify_all();
}

void CVavodovevoZizeruzuSystem::WaitForBuild() {
  std::unique_lock<std::mutex> hold(buildMutex_);
  buildEnded_.wait(hold, [this] { return pendingBuilds_ == 0; });
}

std::shared_ptr<KzmX::KzmBackgroundJob> CVavodovevoZizeruzuSystem::PostBuild(
    KzmX::KzmBackgroundWorkerThreadPool &pool) {
  BuildJobStarted();
  // Its last owner ends the count: the job after its work ran, or the pool
  // when it drops the job unrun.
  std::shared_ptr<void> ticket(nullptr, [this](void *) { BuildJobEnded(); });
  return pool.Post([this, ticket] { Build(false); });
}

}  // namespace VavodovevoZizeruzu
