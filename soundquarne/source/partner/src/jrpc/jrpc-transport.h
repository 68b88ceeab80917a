// The transport behind a context handle: the endpoint strings and the job
// queue under one mutex, a semaphore counting the jobs (and the
// one stop post), and the worker that runs the jobs in order.
#ifndef PARTNER_JRPC_TRANSPORT_H
#define PARTNER_JRPC_TRANSPORT_H

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "kzmx-thread.h"
#include "partner-jrpc.h"

struct JrpcJob {
  JrpcMethodDescriptor descriptor;
  void *user;
  JrpcDone done;
  void *done_argument;
  int32_t document_size;
  std::string application_code, url, token, private_value;
  uint32_t timeout_ms;
  // The transport's, which outlives every job its worker runs.
  const std::atomic<bool> *cancelled;
};

class JrpcTransport {
 public:
  JrpcTransport();
  ~JrpcTransport();
  JrpcTransport(const JrpcTransport &) = delete;
  JrpcTransport &operator=(const JrpcTransport &) = delete;

  void SetEndpoint(const char *application_code, const char *url, const char *token, const char *private_value);
  void SetTimeout(uint32_t milliseconds);
  void Cancel();
  int32_t Call(const char *method_key, void *user, JrpcDone done, void *done_argument, void *extra);

  // Runs one job on the worker: build, exchange, answer, done.
  static void SendRequest(const JrpcJob &job);
  static int64_t NextMessageId();
  struct CannedReply {
    const char *text;
  };
  static std::optional<CannedReply> GetCannedReplies(const char *name);

  struct MethodRegistry {
    std::mutex lock;
    std::map<std::string, JrpcMethodDescriptor> methods;
  };
  static MethodRegistry &GetMethodRegistry();

 private:
  void WorkerLoop();

  std::mutex mutex_;
  int32_t semaphore_;
  std::deque<std::function<void()>> queue_;
  int32_t document_size_ = 0x400000;
  uint32_t timeout_ms_ = 0;
  std::atomic<bool> cancelled_{false};
  std::string application_code_, token_, private_value_, url_;
  KzmX::KzmThread worker_;
};

// The handle: an area the transport never reads (the online client's
// time-out setter writes its record at its start), then the transport.
struct JrpcContext {
  alignas(16) unsigned char reserved[16384];
  JrpcTransport transport;
};

#endif
