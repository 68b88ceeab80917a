// The glue between the request machine and the JSON-RPC transport: one
// call in flight in the whole layer, its completion kept in the kind's
// call record, and the classification of that completion for the machine.
#ifndef NETWORK_MACHINE_JRPC_GLUE_H
#define NETWORK_MACHINE_JRPC_GLUE_H

#include <cstdint>

#include "machine/call-record.h"
#include "partner-jrpc.h"

namespace OvmServ {

// Results of CallJrpc.
enum { kCallSent = 1, kCallInFlight = 3, kCallNoTransport = 4, kCallFailed = 5 };
// Results of EvaluateJrpcStatus.
enum { kPollFinished = 1, kPollRunning = 2, kPollFailed = 3, kPollRetry = 4 };

bool CreateJrpcTransport();
void *GetJrpcTransport();
// Breaks off the call in flight and ends the queued ones as failed, then
// ends the transport's worker: a shutdown never waits for the server.
void DeleteJrpcTransport();
// The bound on each call from now on (30 s unless set).
void SetJrpcCallTimeout(uint32_t milliseconds);
// A call that is not handed over writes status -1 into the record, so that
// its request ends failed and is not tried again.
int32_t CallJrpc(OvmServCallRecord *record, void *transport, const char *method, void *user, JrpcDone done,
                 void *done_argument);
// The completion, with the call record as its argument.
void OnJrpcDone(void *user, JrpcStatus status, void *record);
int32_t EvaluateJrpcStatus(const OvmServCallRecord *record);
// Clears the busy flag (a new request set).
void ResetJrpcBusy();

}  // namespace OvmServ

#endif
