// The queue, the pump and the state machine. All on the main thread: one
// step of progress per update, so popping, beginning and finishing a
// request each take a step of their own.
#include "machine/request-machine.h"

#include <cstdio>

#include "kinds/kind-table.h"
#include "machine/jrpc-glue.h"
#include "machine/service-state.h"

namespace {

struct QueueEntry {
  int32_t kind;
  int32_t argument;
};

// A ring: head is the next entry to pop, tail the next free slot, and head == tail means empty.
// One slot therefore stays unused, so 31 entries fit in the 32.
struct RequestSet {
  bool active, started;
  int32_t kind, argument;
  int32_t head, tail;
  QueueEntry queue[OvmServ::kQueueSize];
};

struct Machine {
  int32_t state, kind, pause, start_result, poll_result, retries, total_retries;
};

RequestSet g_set;
Machine g_machine;

int32_t Next(int32_t index) { return (index + 1) % OvmServ::kQueueSize; }

// A cancelled entry is taken out as well but answers false, so it uses up one pump step without
// becoming the current request.
bool PopRequest(QueueEntry *entry) {
  if (g_set.head == g_set.tail) return false;
  *entry = g_set.queue[g_set.head];
  g_set.head = Next(g_set.head);
  return entry->kind < OvmServ::kCancelledKind;
}

int32_t StartCall(int32_t kind) {
  OvmServCallRecord *record = OvmServ::CallRecord(kind);
  char method[48];
  std::snprintf(method, sizeof method, "game.%s", OvmServ::KindEntryOf(kind).name);
  return OvmServ::CallJrpc(record, OvmServ::GetJrpcTransport(), method, nullptr, OvmServ::OnJrpcDone, record);
}

void StepPoll() {
  int32_t r = OvmServ::EvaluateJrpcStatus(OvmServ::CallRecord(g_machine.kind));
  g_machine.poll_result = r;
  if (r == OvmServ::kPollRunning) return;
  if (r != OvmServ::kPollRetry) {
    g_machine.state = OvmServ::kMachineDone;
    return;
  }
  // Counts the calls that asked for a retry: 1 and 2 are below kTries and lead to a pause, the
  // third ends the machine, so a request makes at most three calls.
  if (++g_machine.retries < OvmServ::kTries) {
    ++g_machine.total_retries;
    g_machine.state = OvmServ::kMachinePause;
  } else {
    g_machine.state = OvmServ::kMachineDone;
  }
}

void Drop() { g_set.active = g_set.started = false; }

void BeginCurrent() {
  COvmServBase *object = OvmServ::RequestObject(g_set.kind);
  object->Prepare(g_set.argument);
  // Otherwise the prepared object goes back to idle and the request is dropped, without Finish and
  // without being queued again.
  if (OvmServ::IsServiceReachable() && OvmServ::BeginRequest(g_set.kind)) {
    g_set.started = true;
    return;
  }
  object->SetStatus(OvmServ::kStateIdle);
  Drop();
}

void FinishCurrent() {
  COvmServBase *object = OvmServ::RequestObject(g_set.kind);
  object->Finish();
  // A nonzero status after Finish also cancels the waiting entries of this kind; other kinds keep
  // their place.
  if (object->Status() != 0) OvmServ::CancelQueuedKind(g_set.kind);
  Drop();
}

}  // namespace

namespace OvmServ {

void ResetRequestSet() {
  g_set = RequestSet{};
  g_machine = Machine{};
}

// The current request has already left the queue, so its kind can be queued again while it runs. A
// cancelled entry is no duplicate, but it holds its slot until it is popped.
bool PushRequest(int32_t kind) {
  for (int32_t i = g_set.head; i != g_set.tail; i = Next(i))
    if (g_set.queue[i].kind == kind && g_set.queue[i].argument == 0) return false;
  if (Next(g_set.tail) == g_set.head) return false;
  g_set.queue[g_set.tail] = {kind, 0};
  g_set.tail = Next(g_set.tail);
  return true;
}

void CancelQueuedKind(int32_t kind) {
  for (int32_t i = g_set.head; i != g_set.tail; i = Next(i))
    if (g_set.queue[i].kind == kind) g_set.queue[i].kind = kCancelledKind;
}

bool IsMachineBusy() {
  return g_machine.state == kMachineStart || g_machine.state == kMachinePoll || g_machine.state == kMachinePause;
}

void PumpRequests() {
  if (IsMachineBusy()) return;
  if (!g_set.active) {
    QueueEntry entry;
    if (PopRequest(&entry)) {
      g_set.active = true;
      g_set.started = false;
      g_set.kind = entry.kind;
      g_set.argument = entry.argument;
    }
    return;
  }
  // The machine is not busy here, so a request that was started has ended its call.
  if (g_set.started)
    FinishCurrent();
  else
    BeginCurrent();
}

bool BeginRequest(int32_t kind) {
  if (IsMachineBusy()) return false;
  g_machine.kind = kind;
  // Cleared here and not in kMachineStart, because each retry passes through that state again.
  g_machine.retries = 0;
  g_machine.state = kMachineStart;
  return true;
}

void StepRequestMachine() {
  switch (g_machine.state) {
    case kMachineStart:
      g_machine.start_result = StartCall(g_machine.kind);
      g_machine.state = g_machine.start_result == kCallSent ? kMachinePoll : kMachineDone;
      break;
    case kMachinePoll:
      StepPoll();
      break;
    case kMachinePause:
      // The count is compared before it grows: the first 301 steps see 0 to 300 and stay, the
      // 302nd sees 301 and leaves.
      if (g_machine.pause++ > kPauseSteps) {
        g_machine.pause = 0;
        g_machine.state = kMachineStart;
      }
      break;
    default:
      break;
  }
}

int32_t MachineState() { return g_machine.state; }
int32_t TotalRetries() { return g_machine.total_retries; }

}  // namespace OvmServ
