// The job queue between other threads and the main thread. A job lives on
// its poster's stack until the main thread marks it done; the poster waits
// for that under the queue's mutex.
#include "jobs/player-jobs.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kzm-log.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

struct PlayerJob {
  PlayerJobFunction function;
  void *context;
  int32_t creationMode;
  bool done;
  PlayerJob *next;
};

std::mutex g_queueMutex;
std::condition_variable g_jobPosted;
std::condition_variable g_jobDone;
PlayerJob *g_firstJob = nullptr;
PlayerJob *g_lastJob = nullptr;
// Set by WakePlayerThread until a wait of the main thread sees it: a wake
// between a waiter's look and its wait is not lost.
bool g_woken = false;
// Default-constructed: no main thread.
std::atomic<std::thread::id> g_playerThread{};

PlayerJob *TakeQueue() {
  std::lock_guard<std::mutex> lock(g_queueMutex);
  PlayerJob *jobs = g_firstJob;
  g_firstJob = g_lastJob = nullptr;
  return jobs;
}

int32_t RunJobs(PlayerJob *job) {
  int32_t count = 0;
  while (job != nullptr) {
    PlayerJob *next = job->next;
    int32_t savedMode = GetTextureCreationMode();
    SetTextureCreationMode(job->creationMode);
    job->function(job->context);
    SetTextureCreationMode(savedMode);
    {
      std::lock_guard<std::mutex> lock(g_queueMutex);
      job->done = true;
    }
    g_jobDone.notify_all();
    job = next;
    count++;
  }
  return count;
}

}  // namespace

void SetPlayerThread() { g_playerThread.store(std::this_thread::get_id()); }

void ClearPlayerThread() {
  PlayerJob *jobs;
  {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_playerThread.store(std::thread::id());
    jobs = g_firstJob;
    g_firstJob = g_lastJob = nullptr;
  }
  RunJobs(jobs);
}

bool IsOnPlayerThread() {
  std::thread::id main = g_playerThread.load();
  return main == std::thread::id() || main == std::this_thread::get_id();
}

bool HasPlayerJobs() {
  std::lock_guard<std::mutex> lock(g_queueMutex);
  return g_firstJob != nullptr;
}

void RunOnPlayerThread(PlayerJobFunction function, void *context) {
  PlayerJob job = {function, context, GetTextureCreationMode(), false, nullptr};
  std::unique_lock<std::mutex> lock(g_queueMutex);
  if (IsOnPlayerThread()) {
    lock.unlock();
    function(context);
    return;
  }
  if (g_lastJob != nullptr)
    g_lastJob->next = &job;
  else
    g_firstJob = &job;
  g_lastJob = &job;
  g_jobPosted.notify_all();
  g_jobDone.wait(lock, [&job] { return job.done; });
}

int32_t RunPlayerJobs() {
  if (!IsOnPlayerThread()) return 0;
  return RunJobs(TakeQueue());
}

int32_t WaitForPlayerJobs(int32_t msec) {
  if (!IsOnPlayerThread()) return 0;
  {
    std::unique_lock<std::mutex> lock(g_queueMutex);
    g_jobPosted.wait_for(lock, std::chrono::milliseconds(msec),
                         [] { return g_firstJob != nullptr || g_woken; });
    g_woken = false;
  }
  return RunJobs(TakeQueue());
}

void WakePlayerThread() {
  {
    std::lock_guard<std::mutex> lock(g_queueMutex);
    g_woken = true;
  }
  g_jobPosted.notify_all();
}

void CheckPlayerThread(const char *caller) {
#ifdef NDEBUG
  (void)caller;
#else
  if (!IsOnPlayerThread()) log_fatal("TL2D", "%s: called off the main thread", caller);
#endif
}

}  // namespace TL2D
