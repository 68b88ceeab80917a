// Host locks with condition variables, counting semaphores and auto-reset
// events. Every timed wait runs on CLOCK_MONOTONIC so that wall-clock
// changes neither shorten nor stretch it.
#include <pthread.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "kzm-error.h"
#include "sysdep/sysdep.h"

namespace {

// About 31 years: beyond it a time-out is as good as none, and time_t
// arithmetic stays far from overflow.
constexpr uint64_t kFarMsec = 1000ull * 1000 * 1000 * 1000;

// A timed wait reads its deadline on the condition's own clock, so this must be the clock
// sysdep_deadline_after uses. The attributes can go once the condition is initialised.
bool init_monotonic_cond(pthread_cond_t *cond) {
  pthread_condattr_t attr;
  if (pthread_condattr_init(&attr) != 0) return false;
  bool ok = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0 &&
            pthread_cond_init(cond, &attr) == 0;
  pthread_condattr_destroy(&attr);
  return ok;
}

// Leaves either both objects initialised or neither, so a caller has nothing to undo on failure.
bool init_mutex_and_cond(pthread_mutex_t *mutex, pthread_cond_t *cond) {
  if (pthread_mutex_init(mutex, nullptr) != 0) return false;
  if (init_monotonic_cond(cond)) return true;
  pthread_mutex_destroy(mutex);
  return false;
}

// Waits on cond with mutex held; false only when the time-out passed.
bool timed_wait(pthread_cond_t *cond, pthread_mutex_t *mutex, const struct timespec *deadline) {
  // A true result may also be a wake-up without cause, so callers must check their own condition
  // again.
  if (!deadline) return pthread_cond_wait(cond, mutex) == 0;
  return pthread_cond_timedwait(cond, mutex, deadline) == 0;
}

}  // namespace

extern "C" {

void sysdep_deadline_after(uint64_t msec, struct timespec *deadline) {
  if (msec > kFarMsec) msec = kFarMsec;
  clock_gettime(CLOCK_MONOTONIC, deadline);
  deadline->tv_sec += (time_t)(msec / 1000);
  deadline->tv_nsec += (long)(msec % 1000) * 1000000L;
  // One carry is enough, as both parts are below a second. From 10.7 s, 1500 ms gives 11 s and
  // 1200000000 ns, which becomes 12 s and 200000000 ns.
  if (deadline->tv_nsec >= 1000000000L) {
    deadline->tv_sec += 1;
    deadline->tv_nsec -= 1000000000L;
  }
}

// With a spin count, contended enters spin briefly before sleeping.
int32_t sysdep_lock_init(sysdep_lock *lock) {
  // Cleared first so that sysdep_lock_delete won't destroy a condition that was never initialised.
  lock->has_cond = 0;
  pthread_mutexattr_t attr;
  if (pthread_mutexattr_init(&attr) != 0) return -1;
  if (sysdep_lock_spin_count() > 0) pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
  int rc = pthread_mutex_init(&lock->mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  return rc == 0 ? 0 : -1;
}

int32_t sysdep_lock_init_cond(sysdep_lock *lock) {
  if (sysdep_lock_init(lock) != 0) return -1;
  if (!init_monotonic_cond(&lock->cond)) {
    pthread_mutex_destroy(&lock->mutex);
    return -1;
  }
  // Set only once the condition exists; sysdep_lock_delete relies on it.
  lock->has_cond = 1;
  return 0;
}

void sysdep_lock_enter(sysdep_lock *lock) { pthread_mutex_lock(&lock->mutex); }

void sysdep_lock_leave(sysdep_lock *lock) { pthread_mutex_unlock(&lock->mutex); }

void sysdep_lock_delete(sysdep_lock *lock) {
  if (lock->has_cond) pthread_cond_destroy(&lock->cond);
  lock->has_cond = 0;
  pthread_mutex_destroy(&lock->mutex);
}

// The lock must come from sysdep_lock_init_cond and be held by the caller; it is held again on
// return. Zero means no time limit. The deadline is worked out anew on each call, so a caller that
// loops restarts the full time.
bool sysdep_lock_wait(sysdep_lock *lock, uint64_t msec) {
  if (msec == 0) return timed_wait(&lock->cond, &lock->mutex, nullptr);
  struct timespec deadline;
  sysdep_deadline_after(msec, &deadline);
  return timed_wait(&lock->cond, &lock->mutex, &deadline);
}

void sysdep_lock_wake_one(sysdep_lock *lock) { pthread_cond_signal(&lock->cond); }

void sysdep_lock_wake_all(sysdep_lock *lock) { pthread_cond_broadcast(&lock->cond); }

int32_t sysdep_semaphore_create(sysdep_semaphore *sem, uint32_t init_count, uint32_t max_count) {
  // The counts are tested first, so bad ones return before anything is initialised.
  if (max_count == 0 || init_count > max_count ||
      !init_mutex_and_cond(&sem->mutex, &sem->cond))
    return KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_NOMEM);
  sem->count = init_count;
  sem->max_count = max_count;
  sem->waiters = 0;
  return 0;
}

void sysdep_semaphore_wait(sysdep_semaphore *sem) {
  pthread_mutex_lock(&sem->mutex);
  // A loop, because a wake-up may be spurious or another thread may take the count before this one
  // gets the mutex back.
  while (sem->count == 0) {
    sem->waiters += 1;
    pthread_cond_wait(&sem->cond, &sem->mutex);
    sem->waiters -= 1;
  }
  sem->count -= 1;
  pthread_mutex_unlock(&sem->mutex);
}

// Waking is the costly half of a release; a hand-off to a thread that is
// not asleep needs none.
void sysdep_semaphore_release(sysdep_semaphore *sem) {
  pthread_mutex_lock(&sem->mutex);
  // A release at the maximum is dropped without notice, so count never exceeds max_count.
  if (sem->count < sem->max_count) {
    sem->count += 1;
    if (sem->waiters > 0) pthread_cond_signal(&sem->cond);
  }
  pthread_mutex_unlock(&sem->mutex);
}

// No thread may still be waiting on or using the semaphore.
void sysdep_semaphore_close(sysdep_semaphore *sem) {
  pthread_cond_destroy(&sem->cond);
  pthread_mutex_destroy(&sem->mutex);
}

int32_t sysdep_event_create(sysdep_event *event) {
  if (!init_mutex_and_cond(&event->mutex, &event->cond))
    return KZM_ERROR(KZM_EMOD_MUTEX, KZM_SC_NOMEM);
  event->signalled = 0;
  return 0;
}

// The flag stays set until a wait takes it, so a set before the wait isn't lost. Several sets
// before one wait count as one.
void sysdep_event_set(sysdep_event *event) {
  pthread_mutex_lock(&event->mutex);
  event->signalled = 1;
  pthread_cond_signal(&event->cond);
  pthread_mutex_unlock(&event->mutex);
}

bool sysdep_event_wait(sysdep_event *event, uint64_t msec) {
  struct timespec deadline;
  // Fixed once before the loop, so repeated wake-ups don't extend the total time. With msec 0 the
  // deadline is not used and the wait has no limit.
  if (msec != 0) sysdep_deadline_after(msec, &deadline);
  pthread_mutex_lock(&event->mutex);
  bool in_time = true;
  while (!event->signalled && in_time)
    in_time = timed_wait(&event->cond, &event->mutex, msec != 0 ? &deadline : nullptr);
  // The flag decides, not the time-out: a set that arrives just as time runs out still counts.
  // Clearing it under the mutex lets a single waiter take each signal.
  bool taken = event->signalled != 0;
  event->signalled = 0;
  pthread_mutex_unlock(&event->mutex);
  return taken;
}

void sysdep_event_close(sysdep_event *event) {
  pthread_cond_destroy(&event->cond);
  pthread_mutex_destroy(&event->mutex);
}

}  // extern "C"
