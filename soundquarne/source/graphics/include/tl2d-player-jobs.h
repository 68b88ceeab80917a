// The player and its utility library are single-threaded: only the thread
// that started the engine (the main thread) calls them. Another thread's
// call is posted as a job and waits until the main thread has run it, so
// the main thread runs the queue at the start of every frame and whenever
// it waits for another thread itself.
#ifndef TL2D_PLAYER_JOBS_H
#define TL2D_PLAYER_JOBS_H

#include <cstdint>

namespace TL2D {

// Main thread only (elsewhere nothing runs): runs the queued jobs; the
// number run.
int32_t RunPlayerJobs();
// Main thread only: waits up to msec for a job, then runs the queue; the
// number run.
int32_t WaitForPlayerJobs(int32_t msec);

}  // namespace TL2D

#endif
