// The transport: calls queue jobs that carry copies of the endpoint, so a
// later endpoint change leaves queued jobs as they were; the worker takes
// one job at a time and never holds the mutex while it runs. It leaves
// only when woken with the queue empty, which the destructor's extra post
// does after every queued job has had its own post. The guard is a
// standard mutex: the platform's refuses threads it did not make, and the
// callers' threads are not all its own.
#include "jrpc/jrpc-transport.h"

#include "kzm-thread.h"

namespace {

using MutexLock = std::lock_guard<std::mutex>;

const char *OrEmpty(const char *text) { return text ? text : ""; }

}  // namespace

JrpcTransport::JrpcTransport()
    : semaphore_(kzm_semaphore_create(0, 0x7fffffff)),
      worker_([this] { WorkerLoop(); }, 2, 0x100000) {
  worker_.Start();
}

JrpcTransport::~JrpcTransport() {
  kzm_semaphore_signal(semaphore_);
  worker_.Join();
  queue_.clear();
  kzm_semaphore_destroy(semaphore_);
}

void JrpcTransport::SetEndpoint(const char *application_code, const char *url, const char *token,
                                const char *private_value) {
  {
    MutexLock lock(mutex_);
    application_code_ = OrEmpty(application_code);
  }
  {
    MutexLock lock(mutex_);
    url_ = OrEmpty(url);
  }
  MutexLock lock(mutex_);
  token_ = OrEmpty(token);
  private_value_ = OrEmpty(private_value);
}

void JrpcTransport::SetTimeout(uint32_t milliseconds) {
  MutexLock lock(mutex_);
  timeout_ms_ = milliseconds;
}

void JrpcTransport::Cancel() { cancelled_.store(true, std::memory_order_release); }

int32_t JrpcTransport::Call(const char *method_key, void *user, JrpcDone done, void *done_argument, void *extra) {
  MutexLock lock(mutex_);
  JrpcMethodDescriptor descriptor;
  {
    MethodRegistry &registry = GetMethodRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto found = registry.methods.find(OrEmpty(method_key));
    if (found == registry.methods.end()) return kJrpcUnknownMethod;
    descriptor = found->second;
  }
  if (descriptor.precheck && !descriptor.precheck(user, extra)) return 0;
  JrpcJob job{descriptor, user,           done,   done_argument, document_size_, application_code_,
              url_,       token_,         private_value_, timeout_ms_,   &cancelled_};
  queue_.emplace_back([job = std::move(job)] { SendRequest(job); });
  kzm_semaphore_signal(semaphore_);
  return 0;
}

void JrpcTransport::WorkerLoop() {
  kzm_semaphore_wait(semaphore_);
  std::unique_lock<std::mutex> lock(mutex_);
  while (!queue_.empty()) {
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    job();
    job = nullptr;
    kzm_semaphore_wait(semaphore_);
    lock.lock();
  }
}
