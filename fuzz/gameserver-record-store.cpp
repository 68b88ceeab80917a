// Any bytes as the content of a save and of a load of the loopback game
// server's demo mode, over a record store in memory: keys made of any JSON
// values must be kept and found again, and merged into in each record form
// and given as a load's data, without a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gameserver-forms.h"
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
  // What was just kept is among what its player's load finds, in every
  // record form, twice so that a record is merged into.
  for (const char *form : {"", "player", "music"}) {
    for (int round = 0; round < 2; ++round) {
      found.clear();
      if (!store->Put(form, save_key, content, &error, [form](const JsonValue *previous, const JsonValue &sent) {
            return kzm_gameserver::MergeSave(form, previous, sent);
          }))
        return 0;
      if (!store->Find(form, load_key, content, &found, &error) || found.empty()) __builtin_trap();
      kzm_gameserver::LoadData(form, form, found, content);
    }
  }
  return 0;
}
