// One kind's call as the transport leaves it: the completion status and
// whether the worker still owns the call. The worker writes the status,
// then clears the busy flag, then pending, each release; the main thread
// reads pending with acquire before it looks at the status.
#ifndef NETWORK_MACHINE_CALL_RECORD_H
#define NETWORK_MACHINE_CALL_RECORD_H

#include <atomic>
#include <cstdint>

#include "partner-jrpc.h"

struct OvmServCallRecord {
  JrpcStatus status{};
  std::atomic<uint8_t> pending{0};

  void Write(int16_t result) { status = JrpcStatus{result, 0, 0, 0}; }
  bool Succeeded() const { return pending.load(std::memory_order_acquire) == 0 && status.result == 0; }
};

#endif
