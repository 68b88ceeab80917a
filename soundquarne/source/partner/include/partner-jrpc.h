// The game's JSON-RPC client to the partner's game server. A context runs
// its calls one at a time, in call order, on a worker thread of its own:
// each call builds its request document through the method's callbacks,
// travels as a signed JSON envelope over HTTPS (only to an "https"
// endpoint) and ends with the done callback and its status.
#ifndef PARTNER_JRPC_H
#define PARTNER_JRPC_H

#include <cstdint>

#include "kzm-property.h"

// The completion status, laid out like the online client's answer status.
struct JrpcStatus {
  int16_t result;  // 0, or one of the kJrpc* results below
  int16_t detail;  // the HTTP status code for kJrpcExchangeFailed
  int16_t status;  // the answer's code for kJrpcServerRefused
  int16_t fault;   // always 0
};
static_assert(sizeof(JrpcStatus) == 8, "JrpcStatus is 8 bytes");

constexpr int16_t kJrpcBuildFailed = -10;      // 0xfff6
constexpr int16_t kJrpcExchangeFailed = -11;   // 0xfff5
constexpr int16_t kJrpcServerRefused = -18;    // 0xffee
constexpr int16_t kJrpcAnswerUnreadable = -16; // 0xfff0

constexpr int32_t kJrpcUnknownContext = static_cast<int32_t>(0x800d0016);
constexpr int32_t kJrpcUnknownMethod = static_cast<int32_t>(0x800d2820);

using JrpcPrecheck = bool (*)(void *user, void *extra);
// Fills the request's "bizContent" node; true when the request is complete.
using JrpcBuild = bool (*)(void *user, property_node content);
// Reads the answer's "/data" node (null when the answer has none).
using JrpcAnswer = void (*)(void *user, property_node data);
using JrpcDone = void (*)(void *user, JrpcStatus status, void *done_argument);

// One request method; an array of them ends with a record whose name is
// null. The name must stay valid: it is kept, not copied.
struct JrpcMethodDescriptor {
  const char *name;
  JrpcPrecheck precheck;
  JrpcBuild build;
  JrpcAnswer answer;
  uint8_t caller_data[16];
};

// encoding must be "utf-8" in any letter case; else null and a warning.
void *ovu_jrpc_new(const char *encoding);
// Waits for the calls already queued, then ends the context.
void ovu_jrpc_delete(void *handle);
// For the calls queued from now on; kJrpcUnknownContext for a bad handle.
int32_t ovu_jrpc_set_endpoint(void *handle, const char *application_code, const char *url, const char *token,
                              const char *private_value);
// Each call queued from now on ends within this many milliseconds, as a
// failed exchange when the server is slower (0, as at creation: no bound
// beyond the web request's own time-outs). kJrpcUnknownContext for a bad
// handle.
int32_t ovu_jrpc_set_timeout(void *handle, uint32_t milliseconds);
// Gives up on every call of the context: the one in flight is broken off,
// the queued ones and any later ones end without being sent, each as a
// failed exchange through its done callback. For a shutdown that must not
// wait for a slow server; kJrpcUnknownContext for a bad handle.
int32_t ovu_jrpc_cancel(void *handle);
// method_key: "game." and the method's name. 0 when queued, or when the
// precheck said no (then no callback runs); kJrpcUnknownContext or
// kJrpcUnknownMethod.
int32_t ovu_jrpc_call(void *handle, const char *method_key, void *user, JrpcDone done, void *done_argument,
                      void *extra);

// For tests against a loopback game server: while on, the requests the
// client answers in place are sent to the endpoint like the others, so
// that the server's answer reaches them. Off at start; process-wide.
void ovu_jrpc_send_canned(bool on);

namespace OvmServ {
// Registers each method under "game." and its name; a name again replaces
// the earlier record. The registry is process-wide.
void RegisterJrpcMethods(const JrpcMethodDescriptor *descriptors);
}  // namespace OvmServ

#endif
