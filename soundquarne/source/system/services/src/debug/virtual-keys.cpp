// The window's key hold counts. Key messages only mark what is down;
// VirtualKeysUpdate, once a frame, grows the counts, so every caller of one
// frame sees the same answers. Main thread only, like the window messages
// that feed it.
#include <cstring>

#include "app-virtual-keys.h"

namespace {

struct VirtualKeys {
  bool down[kVirtualKeyCount];
  int32_t held_frames[kVirtualKeyCount];
};

VirtualKeys g_keys;

bool IsKey(int32_t key) { return key >= 0 && key < kVirtualKeyCount; }

}  // namespace

void VirtualKeysReset() { std::memset(&g_keys, 0, sizeof g_keys); }

void InputKeyEvent(int32_t virtual_key, bool down) {
  if (IsKey(virtual_key)) g_keys.down[virtual_key] = down;
}

void VirtualKeysUpdate() {
  for (int32_t key = 0; key < kVirtualKeyCount; ++key) {
    g_keys.held_frames[key] = g_keys.down[key] ? g_keys.held_frames[key] + 1 : 0;
  }
}

int32_t GetKeyHeldFrames(int32_t virtual_key) {
  return IsKey(virtual_key) ? g_keys.held_frames[virtual_key] : 0;
}
