// The queue of request kinds, the pump that takes one at a time and the
// state machine that starts, polls, retries and pauses its call.
#ifndef NETWORK_MACHINE_REQUEST_MACHINE_H
#define NETWORK_MACHINE_REQUEST_MACHINE_H

#include <cstdint>

namespace OvmServ {

enum { kMachineIdle = 0, kMachineStart = 1, kMachinePoll = 2, kMachinePause = 3, kMachineDone = 4 };
constexpr int32_t kQueueSize = 32;
constexpr int32_t kCancelledKind = 28;
constexpr int32_t kTries = 3;
constexpr int32_t kPauseSteps = 300;  // the pause leaves on the step that sees 301

// Empties the queue and the current request, idles the machine.
void ResetRequestSet();
bool PushRequest(int32_t kind);
void CancelQueuedKind(int32_t kind);
void PumpRequests();
bool BeginRequest(int32_t kind);
void StepRequestMachine();
bool IsMachineBusy();
int32_t MachineState();
int32_t TotalRetries();

}  // namespace OvmServ

#endif
