// Tees: the graph's sample callbacks. Each tee's callback is set, looked at
// and called under its own spin lock, so once a new one is set the old one
// is not called again.
#include "engine.h"

namespace TLSoundLib2017 {

namespace {

class SlotLock {
 public:
  explicit SlotLock(TapSlot &slot) : slot_(slot) {
    while (slot_.busy.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~SlotLock() { slot_.busy.clear(std::memory_order_release); }
  SlotLock(const SlotLock &) = delete;
  SlotLock &operator=(const SlotLock &) = delete;

 private:
  TapSlot &slot_;
};

}  // namespace

void Engine::SetTap(int tee, TapCallback callback, void *user) {
  TapSlot &slot = taps_[tee];
  SlotLock lock(slot);
  slot.callback = callback;
  slot.user = user;
}

bool Engine::HasTap(int tee) {
  TapSlot &slot = taps_[tee];
  SlotLock lock(slot);
  return slot.callback != nullptr;
}

void Engine::RunTap(int tee, const void *samples, uint32_t bytes) {
  TapSlot &slot = taps_[tee];
  SlotLock lock(slot);
  if (slot.callback) slot.callback(slot.user, samples, bytes);
}

}  // namespace TLSoundLib2017
