// The partner board's channel callbacks: any sizes and bytes, in any
// order, are stored as incoming items and then moved by Update; a stored
// length never exceeds the bytes copied.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "device-mirtintr.h"
#include "kzm-boot.h"

namespace {

void Discard(const void *, uint32_t, void *) {}

// The core's threads outlive the static destructors at exit, so its heap
// is never freed.
bool Boot() {
  static std::vector<char> &heap = *new std::vector<char>(16u << 20);
  kzm_boot_mini(nullptr, heap.data(), (int32_t)heap.size(), nullptr, Discard, nullptr);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = Boot();
  (void)booted;
  MirtINTRDevice device;
  device.Init();
  // Each record: the callback, a sequence byte, a length byte, the bytes.
  while (size >= 3) {
    int which = data[0] % 9;
    int64_t sequence = (int8_t)data[1];
    size_t length = data[2] < size - 3 ? data[2] : size - 3;
    std::vector<unsigned char> bytes(data + 3, data + 3 + length);
    unsigned char *payload = length ? bytes.data() : nullptr;
    int claimed = (int)length;
    switch (which) {
      case 0: MirtINTRDevice::CallbackTranspRecv(payload, claimed); break;
      case 1: MirtINTRDevice::CallbackTranspReplySucceed(sequence, payload, claimed); break;
      case 2: MirtINTRDevice::CallbackTranspReplyFailed(sequence, payload, claimed); break;
      case 3: MirtINTRDevice::CallbackUpdateCommRecv(payload, claimed); break;
      case 4: MirtINTRDevice::CallbackUpdateCommReplySucceed(sequence, payload, claimed); break;
      case 5: MirtINTRDevice::CallbackUpdateCommReplyFailed(sequence, payload, claimed); break;
      case 6: MirtINTRDevice::CallbackVCMngReplySucceed(sequence, payload, claimed); break;
      case 7: MirtINTRDevice::CallbackVCMngReplyFailed(sequence, payload, claimed); break;
      default: MirtINTRDevice::CallbackPlayerInfo(1, 2, 3, payload, claimed); break;
    }
    device.Update();
    data += 3 + length;
    size -= 3 + length;
  }
  return 0;
}
