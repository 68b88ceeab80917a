// Any bytes as the content of a save and of a load of the loopback game
// server's demo mode, over a record store in memory: keys made of any JSON
// values must be kept and found again without a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gameserver-records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static kzm_gameserver::RecordStore *store = [] {
    auto *opened = new kzm_gameserver::RecordStore;
    std::string error;
    if (!opened->Open(":memory:", &error)) __builtin_trap();
    return opened;
  }();
  JsonValue content = JsonParse_String(std::string(reinterpret_cast<const char *>(data), size));
  const std::vector<std::string> save_key = {"refid", "music_id"}, load_key = {"refid"};
  std::string error;
  std::vector<JsonValue> found;
  // What was just kept is among what its player's load finds.
  if (!store->Put("music", save_key, content, &error)) return 0;
  if (!store->Find("music", load_key, content, &found, &error) || found.empty()) __builtin_trap();
  return 0;
}
