// The transport glue. The busy flag and the pending byte are the only
// things both threads touch; the worker writes the status first, then
// clears busy, then pending, so a cleared pending byte shows a whole status.
#include "machine/jrpc-glue.h"

#include <atomic>

#include "kzm-log.h"
#include "ov3-wtrp.h"

namespace {

constexpr uint32_t kDefaultCallTimeoutMs = 30000;

uint32_t g_call_timeout_ms = kDefaultCallTimeoutMs;
void *g_transport;
std::atomic<uint8_t> g_busy{0};

bool IsAnswerCodeFinal(int16_t code) {
  return code == 109 || code == 110 || code == 112 || code == 116 || code == 124;
}

bool IsAnswerCodeRetried(int16_t code) { return code == 200 || code == 201 || code == 203 || code == 206; }

bool IsClassifiedFailure(int16_t result) {
  return result == -18 || result == -17 || result == -13 || result == -11 || result == -10;
}

}  // namespace

namespace OvmServ {

bool CreateJrpcTransport() {
  if (!g_transport) g_transport = ovu_jrpc_new("utf-8");
  if (!g_transport) {
    log_warning("APP", "no game-server transport; requests are not sent.");
    return false;
  }
  // The online client's setter keeps the time-out where the transport never
  // looks; the transport's own bound is what holds a slow server to it.
  wtrp_set_timeout(g_transport, g_call_timeout_ms);
  ovu_jrpc_set_timeout(g_transport, g_call_timeout_ms);
  return true;
}

void SetJrpcCallTimeout(uint32_t milliseconds) {
  g_call_timeout_ms = milliseconds;
  if (g_transport) ovu_jrpc_set_timeout(g_transport, milliseconds);
}

void *GetJrpcTransport() { return g_transport; }

void DeleteJrpcTransport() {
  if (!g_transport) return;
  ovu_jrpc_cancel(g_transport);
  ovu_jrpc_delete(g_transport);
  g_transport = nullptr;
}

void ResetJrpcBusy() { g_busy.store(0, std::memory_order_release); }

int32_t CallJrpc(OvmServCallRecord *record, void *transport, const char *method, void *user, JrpcDone done,
                 void *done_argument) {
  if (!transport) {
    record->Write(-1);
    return kCallNoTransport;
  }
  if (g_busy.exchange(1, std::memory_order_acq_rel) != 0) {
    record->Write(-1);
    return kCallInFlight;
  }
  // The worker may finish the call before ovu_jrpc_call returns: the record
  // is the worker's from here on.
  record->Write(0);
  record->pending.store(1, std::memory_order_release);
  if (ovu_jrpc_call(transport, method, user, done, done_argument, nullptr) != 0) {
    record->Write(-1);
    record->pending.store(0, std::memory_order_release);
    g_busy.store(0, std::memory_order_release);
    return kCallFailed;
  }
  return kCallSent;
}

void OnJrpcDone(void *, JrpcStatus status, void *argument) {
  auto *record = static_cast<OvmServCallRecord *>(argument);
  record->status = status;
  g_busy.store(0, std::memory_order_release);
  record->pending.store(0, std::memory_order_release);
}

int32_t EvaluateJrpcStatus(const OvmServCallRecord *record) {
  if (record->pending.load(std::memory_order_acquire) == 1) return kPollRunning;
  const JrpcStatus &status = record->status;
  if (status.result == 0) return kPollFinished;
  if (!IsClassifiedFailure(status.result)) return kPollRetry;
  if (IsAnswerCodeFinal(status.status)) return kPollFinished;
  if (IsAnswerCodeRetried(status.status)) return kPollRetry;
  return kPollFailed;
}

}  // namespace OvmServ
