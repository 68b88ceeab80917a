// KzmThread over the platform threads. The callable lives in a heap block
// of its own whose address the platform thread holds, so the object that
// owns it may move while the thread runs.
#include <atomic>
#include <utility>

#include "kzm-error.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "kzmx-thread.h"

namespace KzmX {

struct KzmThread::Body {
  std::function<void()> callable;
  std::atomic<bool> finished{false};
};

namespace {

const char kThreadModule[] = "KzmThread";

intptr_t RunThreadBody(void *arg) {
  auto *body = static_cast<KzmThread::Body *>(arg);
  body->callable();
  body->finished.store(true, std::memory_order_release);
  return 0;
}

uint32_t RaisedStackSize(uint32_t size) {
  return size < KzmThread::kMinimumStackSize ? KzmThread::kMinimumStackSize : size;
}

}  // namespace

KzmThread::KzmThread() = default;

KzmThread::KzmThread(std::function<void()> callable, uint32_t priority, uint32_t stack_size)
    : body_(new Body), priority_(priority), stack_size_(RaisedStackSize(stack_size)) {
  body_->callable = std::move(callable);
}

KzmThread::~KzmThread() { Join(); }

KzmThread::KzmThread(KzmThread &&other) noexcept
    : body_(std::move(other.body_)),
      thread_id_(std::exchange(other.thread_id_, 0)),
      priority_(other.priority_),
      stack_size_(other.stack_size_) {}

KzmThread &KzmThread::operator=(KzmThread &&other) noexcept {
  if (this == &other) return *this;
  if (IsStarted()) log_fatal(kThreadModule, "Assigned to already running KzmThread object !!!");
  body_ = std::move(other.body_);
  thread_id_ = std::exchange(other.thread_id_, 0);
  priority_ = other.priority_;
  stack_size_ = other.stack_size_;
  return *this;
}

int32_t KzmThread::Start() {
  if (IsStarted()) return thread_id_;
  if (!body_ || !body_->callable) return KZM_ERROR(KZM_EMOD_THREAD, KZM_SC_INVAL);
  int32_t tid = kzm_thread_create(RunThreadBody, body_.get(), stack_size_, priority_);
  if (tid > 0) thread_id_ = tid;
  return tid;
}

int32_t KzmThread::Join() {
  if (!IsStarted()) return 0;
  int32_t rc = kzm_thread_join(thread_id_, nullptr);
  kzm_thread_destroy(thread_id_);
  thread_id_ = 0;
  return rc;
}

bool KzmThread::IsFinished() const {
  return body_ && body_->finished.load(std::memory_order_acquire);
}

}  // namespace KzmX
