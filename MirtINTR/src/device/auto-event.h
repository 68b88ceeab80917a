// An event that wakes one waiter and then resets itself.
#ifndef MIRT_AUTO_EVENT_H
#define MIRT_AUTO_EVENT_H

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace mirt {

class AutoResetEvent {
 public:
  void Set() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      signalled_ = true;
    }
    changed_.notify_one();
  }
  void Reset() {
    std::lock_guard<std::mutex> hold(lock_);
    signalled_ = false;
  }
  // True when the event was signalled within `timeout`; it is reset again.
  bool Wait(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(lock_);
    bool signalled = changed_.wait_for(hold, timeout, [this] { return signalled_; });
    signalled_ = false;
    return signalled;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool signalled_ = false;
};

}  // namespace mirt

#endif
