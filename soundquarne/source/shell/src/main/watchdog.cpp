// The watchdog runs on a runtime thread, not the platform's, so it still
// fires when the platform's threads are the ones that hang. Such a thread
// may not write the platform's log once it runs: its line goes to the
// trace ring (and so the dump) and to stderr.
#include "app-watchdog.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app-debug-trace.h"
#include "app-frame-timing.h"

namespace {

std::atomic<int64_t> g_last_kick{0};
std::mutex g_lock;
std::condition_variable g_wake;
std::thread g_thread;
bool g_stopping = false;

[[noreturn]] void Bite(int64_t silent_ms) {
  char line[96];
  std::snprintf(line, sizeof line, "Watchdog: no kick for %lld ms: ending the process",
                (long long)silent_ms);
  DebugTrace("%s", line);
  WriteDebugDump();
  std::fprintf(stderr, "%s\n", line);
  std::fflush(stderr);
  _exit(kWatchdogExitCode);
}

void Watch(int32_t check_ms, int32_t timeout_ms) {
  std::unique_lock<std::mutex> guard(g_lock);
  while (!g_wake.wait_for(guard, std::chrono::milliseconds(check_ms), [] { return g_stopping; })) {
    int64_t silent_ms = (GetPerformanceCounter() - g_last_kick.load()) / 1000000;
    if (silent_ms >= timeout_ms) Bite(silent_ms);
  }
}

}  // namespace

void KickWatchdog() { g_last_kick.store(GetPerformanceCounter()); }

void StartWatchdog(int32_t check_ms, int32_t timeout_ms) {
  if (g_thread.joinable()) return;
  KickWatchdog();
  g_stopping = false;
  g_thread = std::thread(Watch, check_ms > 0 ? check_ms : 1, timeout_ms);
}

void StopWatchdog() {
  if (!g_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    g_stopping = true;
  }
  g_wake.notify_all();
  g_thread.join();
}

bool IsWatchdogRunning() { return g_thread.joinable(); }
