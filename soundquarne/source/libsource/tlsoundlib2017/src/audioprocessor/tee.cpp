// Tees: the graph's sample callbacks. Each tee's callback is set and called
// under its own spin lock, so once a new one is set the old one is not
// called again.
#include "engine.h"

namespace TLSoundLib2017 {

void Engine::SetTap(int tee, TapCallback callback, void *user) {
  TapSlot &slot = taps_[tee];
  while (slot.busy.test_and_set(std::memory_order_acquire)) {
  }
  slot.callback = callback;
  slot.user = user;
  slot.busy.clear(std::memory_order_release);
}

bool Engine::HasTap(int tee) {
  TapSlot &slot = taps_[tee];
  while (slot.busy.test_and_set(std::memory_order_acquire)) {
  }
  const bool set = slot.callback != nullptr;
  slot.busy.clear(std::memory_order_release);
  return set;
}

void Engine::RunTap(int tee, const void *samples, uint32_t bytes) {
  TapSlot &slot = taps_[tee];
  while (slot.busy.test_and_set(std::memory_order_acquire)) {
  }
  if (slot.callback) slot.callback(slot.user, samples, bytes);
  slot.busy.clear(std::memory_order_release);
}

}  // namespace TLSoundLib2017
