// Stop signals: blocked in every thread (the launcher blocks them before
// the platform starts its threads), taken by one waiting thread.
#include <pthread.h>
#include <signal.h>

#include <thread>

#include "app-ends.h"
#include "app-main.h"

namespace {

std::thread g_waiter;

sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGUSR2);  // wakes the waiter to end it
  return set;
}

void Wait() {
  sigset_t set = StopSignals();
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0 || signal == SIGUSR2) return;
    RequestQuitBySignal(signal);
  }
}

}  // namespace

void StartStopSignalWaiter() {
  if (g_waiter.joinable()) return;
  sigset_t set = StopSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  g_waiter = std::thread(Wait);
}

void StopStopSignalWaiter() {
  if (!g_waiter.joinable()) return;
  pthread_kill(g_waiter.native_handle(), SIGUSR2);
  g_waiter.join();
}
