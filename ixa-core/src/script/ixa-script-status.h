// Status codes of script runs shared by both engines, and the one limit on
// how deeply script calls of either dialect nest on the native stack.
#ifndef IXA_SCRIPT_STATUS_H
#define IXA_SCRIPT_STATUS_H

#include <stdint.h>

enum {
  IXA_SCRIPT_OK = 0,
  IXA_SCRIPT_NO_CODE = -3,
  IXA_SCRIPT_NOT_MEMBER = -4,
  IXA_SCRIPT_THROWN = -17,
  // A script given up after a fault in its data was reported (unknown push
  // kind, broken block, calls nested too deep).
  IXA_SCRIPT_ABANDONED = -19,
  IXA_SCRIPT_ERROR_FIRST = -2999,
  IXA_SCRIPT_ERROR_LAST = -1000,
  // Far above what real content nests, far below what the native stack
  // holds with the interpreters' frames.
  IXA_SCRIPT_MAX_DEPTH = 200
};

// Every entry into script code goes through these: enter abandons the
// running script (logged) when the limit is reached.
void ixa_script_enter(void);
void ixa_script_leave(void);
int32_t ixa_script_depth(void);

// Runs work() as one script: a script abandoned inside answers
// IXA_SCRIPT_ABANDONED and the depth is back where it was.
template <typename Work>
int32_t ixa_script_guarded(Work work);

#include "ixa-log.h"

void ixa_script_restore_depth(int32_t depth);

template <typename Work>
int32_t ixa_script_guarded(Work work) {
  int32_t depth = ixa_script_depth();
  int32_t status = ixa_guard<int32_t>(IXA_SCRIPT_ABANDONED, work);
  ixa_script_restore_depth(depth);
  return status;
}

#endif
