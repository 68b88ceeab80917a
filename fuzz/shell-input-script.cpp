// Feeds arbitrary bytes to the key replay's reader: it either reads
// events whose frames and keys are in range, or names the bad line.
#include <cstdint>

#include "app-input-script.h"
#include "app-input.h"
#include "fuzz-support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<InputScriptEvent> events;
  std::string error;
  bool read = ParseInputScript(reinterpret_cast<const char *>(data), size, &events, &error);
  check(read || (events.empty() && error.rfind("line ", 0) == 0));
  for (const InputScriptEvent &event : events)
    check(event.frame >= 0 && event.virtual_key >= 0 && event.virtual_key < kVirtualKeyCount);
  return 0;
}
