// The print request, passed on to the installed request machine.
#include "gamedata-common.h"
#include "gamehelper-genesis.h"

namespace {

bool no_start() { return false; }
int32_t no_state() { return kRequestFailed; }

constexpr PrintRequestHooks kNoRequests = {no_start, no_state};
PrintRequestHooks g_print = kNoRequests;

}  // namespace

void SetPrintRequestHooks(const PrintRequestHooks *hooks) {
  g_print = kNoRequests;
  if (!hooks) return;
  if (hooks->start) g_print.start = hooks->start;
  if (hooks->state) g_print.state = hooks->state;
}

bool StartPrintRequest() { return g_print.start(); }
int32_t GetPrintRequestState() { return g_print.state(); }
