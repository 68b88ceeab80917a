// The chart lock: one process-wide lock over what all charts share, the
// package mount point and the control value curves. It is held across a
// package lookup with its open and read, and across each parse, so charts
// may be loaded and parsed from several threads. Recursive: a load holds it
// across the open and the parse it makes.
//
// A standard lock, not a platform mutex: the lock outlives every boot of
// the platform core and is taken by threads the core never registered.
#ifndef CHART_LOCK_CHART_LOCK_H
#define CHART_LOCK_CHART_LOCK_H

#include <mutex>

std::recursive_mutex &ChartLock();

#endif
