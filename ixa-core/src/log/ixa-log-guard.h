// The unwind behind ixa_abandon: a private exception that never leaves the
// guard that catches it.
#ifndef IXA_LOG_GUARD_H
#define IXA_LOG_GUARD_H

struct ixa_abandoned {};

// Guards currently running; an abandon without one is a broken invariant.
extern int32_t ixa_guard_depth;

template <typename T, typename Work>
T ixa_guard(T refused, Work work) {
  ixa_guard_depth++;
  try {
    T result = work();
    ixa_guard_depth--;
    return result;
  } catch (const ixa_abandoned &) {
    ixa_guard_depth--;
    return refused;
  }
}

#endif
