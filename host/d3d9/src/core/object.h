// Reference counting shared by every object of the layer.
//
// An object has public references (AddRef/Release of the interface) and
// holds (bindings in the device, captures in state blocks, a level's claim
// on its texture). Both live in one atomic word so that "both reached zero"
// is seen exactly once, by whichever thread drops the last one.
#pragma once

#include <atomic>
#include <cstdint>

#include "d3d9lite/d3d9.h"

namespace d3d9lite {

class Counted {
 public:
  Counted(ULONG initial_public) : counts_(initial_public) { live_objects.fetch_add(1); }
  virtual ~Counted() { live_objects.fetch_sub(1); }
  Counted(const Counted &) = delete;
  Counted &operator=(const Counted &) = delete;

  ULONG AddPublic() {
    uint64_t old = counts_.fetch_add(1);
    if (old == 0) OnRevived();
    return (ULONG)(old & 0xffffffffu) + 1;
  }
  // The count a caller sees; a release below zero is refused with 0. The
  // last public reference turns into a hold while OnPublicZero runs, so
  // the object cannot vanish under it.
  ULONG ReleasePublic() {
    uint64_t old = counts_.load();
    uint64_t next;
    do {
      ULONG pub = (ULONG)(old & 0xffffffffu);
      if (pub == 0) return 0;
      next = pub == 1 ? old - 1 + kHold : old - 1;
    } while (!counts_.compare_exchange_weak(old, next));
    ULONG left = (ULONG)(next & 0xffffffffu);
    if (left == 0) {
      OnPublicZero();
      Unhold();
    }
    return left;
  }
  void Hold() {
    uint64_t old = counts_.fetch_add(kHold);
    if (old == 0) OnRevived();
  }
  void Unhold() {
    if (counts_.fetch_sub(kHold) - kHold == 0) OnUnused();
  }

  static std::atomic<long> live_objects;

 protected:
  // Both counts reached zero: top-level objects delete themselves here.
  virtual void OnUnused() = 0;
  // A count rose from zero (only levels of a texture start at zero).
  virtual void OnRevived() {}
  virtual void OnPublicZero() {}

 private:
  static constexpr uint64_t kHold = 1ull << 32;
  std::atomic<uint64_t> counts_;
};

// Holds the object for the life of the slot; assigning rebinds.
template <class T>
void Rebind(T *&slot, T *object) {
  if (slot == object) return;
  if (object) object->Hold();
  T *old = slot;
  slot = object;
  if (old) old->Unhold();
}

}  // namespace d3d9lite
