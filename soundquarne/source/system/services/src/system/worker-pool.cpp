// KzmBackgroundWorkerThreadPool. The semaphore counts queued jobs plus one
// wake-up per worker at shutdown; a worker that wakes to the stop mark
// ends, so jobs left in the queue are dropped, never run.
#include <mutex>
#include <utility>

#include "kzm-log.h"
#include "kzm-thread.h"
#include "kzmx-worker-pool.h"

namespace KzmX {

namespace {

const char kPoolModule[] = "KzmBackgroundWorkerThreadPool";
const uint32_t kSemaphoreMax = 0x7fffffff;

}  // namespace

KzmBackgroundWorkerThreadPool::KzmBackgroundWorkerThreadPool(int32_t thread_count) {
  mutex_ = kzm_mutex_create();
  semaphore_ = kzm_semaphore_create(0, kSemaphoreMax);
  if (mutex_ <= 0 || semaphore_ <= 0) {
    log_warning(kPoolModule, "cannot create the pool's mutex or semaphore");
    return;
  }
  for (int32_t i = 0; i < thread_count; ++i) {
    KzmThread worker([this] { RunWorker(); }, kWorkerPriority, kWorkerStackSize);
    if (worker.Start() <= 0) {
      log_warning(kPoolModule, "cannot start worker %d", i);
      break;
    }
    workers_.push_back(std::move(worker));
  }
}

KzmBackgroundWorkerThreadPool::~KzmBackgroundWorkerThreadPool() {
  if (mutex_ > 0) {
    kzm_mutex_lock(mutex_);
    stopping_ = true;
    for (auto &job : queue_) {
      job->work_ = nullptr;
      job->state_.store(KzmBackgroundJob::kDropped, std::memory_order_release);
    }
    queue_.clear();
    kzm_mutex_unlock(mutex_);
    for (size_t i = 0; i < workers_.size(); ++i) kzm_semaphore_signal(semaphore_);
  }
  workers_.clear();
  if (semaphore_ > 0) kzm_semaphore_destroy(semaphore_);
  if (mutex_ > 0) kzm_mutex_destroy(mutex_);
}

std::shared_ptr<KzmBackgroundJob> KzmBackgroundWorkerThreadPool::Post(std::function<void()> work) {
  auto job = std::make_shared<KzmBackgroundJob>(std::move(work));
  if (workers_.empty() || kzm_mutex_lock(mutex_) != 0) {
    log_warning(kPoolModule, "job dropped: no worker or the caller cannot lock");
    job->state_.store(KzmBackgroundJob::kDropped, std::memory_order_release);
    return job;
  }
  queue_.push_back(job);
  kzm_mutex_unlock(mutex_);
  kzm_semaphore_signal(semaphore_);
  return job;
}

int32_t KzmBackgroundWorkerThreadPool::GetPendingCount() const {
  if (mutex_ <= 0) return 0;
  int32_t rc = kzm_mutex_lock(mutex_);
  if (rc != 0) return rc;
  int32_t pending = (int32_t)queue_.size() + running_;
  kzm_mutex_unlock(mutex_);
  return pending;
}

void KzmBackgroundWorkerThreadPool::RunWorker() {
  for (;;) {
    kzm_semaphore_wait(semaphore_);
    kzm_mutex_lock(mutex_);
    if (stopping_) {
      kzm_mutex_unlock(mutex_);
      return;
    }
    std::shared_ptr<KzmBackgroundJob> job = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    job->state_.store(KzmBackgroundJob::kRunning, std::memory_order_release);
    kzm_mutex_unlock(mutex_);

    if (job->work_) job->work_();
    job->work_ = nullptr;

    kzm_mutex_lock(mutex_);
    job->state_.store(KzmBackgroundJob::kDone, std::memory_order_release);
    --running_;
    kzm_mutex_unlock(mutex_);
  }
}

// The platform's shutdown waits for every platform thread, so the pool
// must go before it: the shell's shutdown releases it. Left over at exit it
// is not destroyed, as its ids would no longer name anything.
namespace {

std::mutex g_background_pool_lock;
KzmBackgroundWorkerThreadPool *g_background_pool;

}  // namespace

KzmBackgroundWorkerThreadPool &GetBackgroundJobPool() {
  std::lock_guard<std::mutex> guard(g_background_pool_lock);
  if (!g_background_pool) g_background_pool = new KzmBackgroundWorkerThreadPool(1);
  return *g_background_pool;
}

void ReleaseBackgroundJobPool() {
  KzmBackgroundWorkerThreadPool *pool;
  {
    std::lock_guard<std::mutex> guard(g_background_pool_lock);
    pool = g_background_pool;
    g_background_pool = nullptr;
  }
  delete pool;
}

}  // namespace KzmX
