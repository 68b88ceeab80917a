// The JSON reader over any bytes, then the writer in its three layouts:
// whatever the reader accepted reads back from each layout as the same
// value, so the compact text of a re-read equals the compact text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz-support.h"
#include "nanojson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char *begin = reinterpret_cast<const char *>(data);
  JsonValue value = JsonParse_Range(begin, begin + size);
  std::string compact = JsonValue_ToText(value, true);
  std::string single = JsonValue_ToText(value, false);
  std::string multi = JsonValue_Write(value, false, false, 0);
  if (JsonValue_IsUndefined(value)) {
    check(compact == "undefined" && single == compact && multi == compact);
    return 0;
  }
  check(JsonValue_ToText(JsonParse_String(compact), true) == compact);
  check(JsonValue_ToText(JsonParse_String(single), true) == compact);
  check(JsonValue_ToText(JsonParse_String(multi), true) == compact);
  return 0;
}
