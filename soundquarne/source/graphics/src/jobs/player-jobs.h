// Posting calls into the player to the main thread. Lock order: a caller
// holds no lock of the engine while its job is queued or run.
#ifndef TL2D_JOBS_PLAYER_JOBS_H
#define TL2D_JOBS_PLAYER_JOBS_H

#include <type_traits>

#include "tl2d-player-jobs.h"

namespace TL2D {

typedef void (*PlayerJobFunction)(void *context);

// The calling thread becomes the main thread (the engine's start-up).
void SetPlayerThread();
// Runs what is still queued; from then on every call runs where it is
// made (the engine's shutdown, on the main thread).
void ClearPlayerThread();
// True on the main thread, and on every thread while there is none.
bool IsOnPlayerThread();
// True while a job waits to be run.
bool HasPlayerJobs();

// Runs the function now on the main thread; elsewhere queues it with the
// caller's texture creation mode, which it runs under, and waits.
void RunOnPlayerThread(PlayerJobFunction function, void *context);

template <typename F>
void RunOnPlayerThread(F &&function) {
  typedef std::remove_reference_t<F> Function;
  RunOnPlayerThread([](void *context) { (*static_cast<Function *>(context))(); },
                    static_cast<void *>(&function));
}

// Ends the main thread's current (or next) WaitForPlayerJobs early: what
// it waits for has happened.
void WakePlayerThread();

// Placed before every call into the player and its utilities: in checked
// (debug) builds a call off the main thread stops the program.
void CheckPlayerThread(const char *caller);

}  // namespace TL2D

#endif
