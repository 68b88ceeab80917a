// KzmX::KzmThread: owning wrapper of one platform thread that runs a
// callable once. A started object joins and destroys its thread when it
// goes; moving is allowed only into an object that runs no thread, because
// the running thread's platform id would otherwise be lost unjoined.
#ifndef APP_KZMX_THREAD_H
#define APP_KZMX_THREAD_H

#include <cstdint>
#include <functional>
#include <memory>

namespace KzmX {

class KzmThread {
 public:
  static constexpr uint32_t kDefaultPriority = 2;
  static constexpr uint32_t kDefaultStackSize = 0x100000;
  // Smaller stacks overflow in decoders and in sanitizer builds.
  static constexpr uint32_t kMinimumStackSize = 0x40000;

  KzmThread();
  explicit KzmThread(std::function<void()> body, uint32_t priority = kDefaultPriority,
                     uint32_t stack_size = kDefaultStackSize);
  ~KzmThread();
  KzmThread(KzmThread &&other) noexcept;
  // Fatal when this object already runs a thread.
  KzmThread &operator=(KzmThread &&other) noexcept;
  KzmThread(const KzmThread &) = delete;
  KzmThread &operator=(const KzmThread &) = delete;

  // Creates the platform thread when none exists yet: its id, or a
  // negative code (no callable, or the platform refused).
  int32_t Start();
  // Waits for the thread and destroys it; 0 when none was started.
  int32_t Join();
  bool IsStarted() const { return thread_id_ > 0; }
  // True once a started callable has returned.
  bool IsFinished() const;
  int32_t GetId() const { return thread_id_; }
  uint32_t GetPriority() const { return priority_; }
  uint32_t GetStackSize() const { return stack_size_; }

  struct Body;

 private:
  std::unique_ptr<Body> body_;
  int32_t thread_id_ = 0;
  uint32_t priority_ = kDefaultPriority;
  uint32_t stack_size_ = kDefaultStackSize;
};

}  // namespace KzmX

#endif
