// KzmX::KzmBackgroundWorkerThreadPool: worker threads taking jobs from one
// first-in first-out queue kept under a platform mutex, with a platform
// semaphore counting the jobs to take. A job is pending from Post until a
// worker has run it; destroying the pool drops the jobs still queued (they
// never run) and joins every worker after its current job.
#ifndef APP_KZMX_WORKER_POOL_H
#define APP_KZMX_WORKER_POOL_H

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "kzmx-thread.h"

namespace KzmX {

class KzmBackgroundJob {
 public:
  enum State { kQueued = 0, kRunning = 1, kDone = 2, kDropped = 3 };
  explicit KzmBackgroundJob(std::function<void()> work) : work_(std::move(work)) {}
  State GetState() const { return state_.load(std::memory_order_acquire); }
  bool IsDone() const { return GetState() == kDone; }
  bool IsDropped() const { return GetState() == kDropped; }

 private:
  friend class KzmBackgroundWorkerThreadPool;
  std::function<void()> work_;
  std::atomic<State> state_{kQueued};
};

class KzmBackgroundWorkerThreadPool {
 public:
  static constexpr uint32_t kWorkerPriority = 2;
  static constexpr uint32_t kWorkerStackSize = 0x100000;

  explicit KzmBackgroundWorkerThreadPool(int32_t thread_count);
  ~KzmBackgroundWorkerThreadPool();
  KzmBackgroundWorkerThreadPool(const KzmBackgroundWorkerThreadPool &) = delete;
  KzmBackgroundWorkerThreadPool &operator=(const KzmBackgroundWorkerThreadPool &) = delete;

  // The job, queued; already dropped when the pool has no worker or the
  // caller may not take the platform mutex (an unregistered thread).
  std::shared_ptr<KzmBackgroundJob> Post(std::function<void()> work);
  // Queued plus running jobs, read under the mutex; the platform's code
  // when the caller may not take it (so such a caller never sees idle).
  int32_t GetPendingCount() const;
  bool IsIdle() const { return GetPendingCount() == 0; }
  int32_t GetWorkerCount() const { return (int32_t)workers_.size(); }

 private:
  void RunWorker();

  int32_t mutex_ = 0;
  int32_t semaphore_ = 0;
  bool stopping_ = false;
  int32_t running_ = 0;
  std::deque<std::shared_ptr<KzmBackgroundJob>> queue_;
  std::vector<KzmThread> workers_;
};

// The game's background job pool: one worker, made on first use. The
// platform's shutdown waits for every platform thread, so the shell's
// shutdown releases the pool (dropping its queued jobs) before it.
KzmBackgroundWorkerThreadPool &GetBackgroundJobPool();
void ReleaseBackgroundJobPool();

}  // namespace KzmX

#endif
