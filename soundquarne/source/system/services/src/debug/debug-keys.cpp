// Developer keys over the virtual-key hold counts of the input.
#include "app-debug-config.h"
#include "app-virtual-keys.h"

bool IsDebugKeyTriggered(int32_t) { return false; }

int32_t GetDebugTypedKey() { return 0; }

bool IsDebugKeyRepeat(int32_t virtual_key) { return GetKeyHeldFrames(virtual_key) > 2; }

bool IsDebugKeyAutoRepeat(int32_t key, int32_t first, int32_t period) {
  if (IsDebugKeyTriggered(key)) return true;
  int32_t held = GetKeyHeldFrames(key);
  if (held <= 0) return false;
  if (held == first) return true;
  return held > first && period > 0 && (held - first) % period == 0;
}
