/*
 * Creates the lock on the first call, which C++ makes thread-safe.
 */
#include "lock/chart-lock.h"

std::recursive_mutex &ChartLock() {
  static std::recursive_mutex lock;
  return lock;
}
