// Feeds arbitrary bytes to the input file's reader: it either reads key
// events whose frames and keys are in range, with the file line for line
// in the I/O layer's form, or names the bad line and keeps nothing.
#include <algorithm>
#include <cstdint>

#include "app-input-script.h"
#include "app-virtual-keys.h"
#include "fuzz-support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  InputScript script;
  std::string error;
  const char *text = reinterpret_cast<const char *>(data);
  bool read = ParseInputScript(text, size, &script, &error);
  check(read || (script.keys.empty() && script.board_script.empty() && error.rfind("line ", 0) == 0));
  for (const InputScriptEvent &event : script.keys)
    check(event.frame >= 0 && event.virtual_key >= 0 && event.virtual_key < kVirtualKeyCount);
  if (read) {
    size_t lines = (size_t)std::count(text, text + size, '\n') + 1;
    check((size_t)std::count(script.board_script.begin(), script.board_script.end(), '\n') == lines);
  }
  return 0;
}
