/*
 * Walks one named request from waiting through running to ended, a step a call; g_step is never
 * set back, so a start is tried at most once a process.
 */
#include "start-request.h"

#include "kzm-log.h"
#include "ovm-serv.h"

namespace {

enum { kWaiting, kRunning, kEnded };
int g_step = kWaiting;

}  // namespace

void StepStartRequest(const std::string &name) {
  if (name.empty() || g_step == kEnded || !OvmServ::IsInitialised()) return;
  int32_t kind = OvmServ::KindOfName(name.c_str());
  if (g_step == kWaiting) {
    g_step = kRunning;
    if (!OvmServ::StartKindByName(name.c_str())) {
      log_warning("APP", "start-request %s: not started (state 0x%x)", name.c_str(),
                  (unsigned)OvmServ::GetKindState(kind));
      g_step = kEnded;
    }
    return;
  }
  int32_t state = OvmServ::GetKindState(kind);
  // State 1 is waited out; any other is logged once and ends the watch.
  if (state == 1) return;
  log_info("APP", "start-request %s: state 0x%x", name.c_str(), (unsigned)state);
  g_step = kEnded;
}
