// An answer from outside as the game server's JSON: the first byte picks
// the request kind, the rest is the answer's "data" text, carried into
// property nodes as the transport does and read by that kind's reader over
// the game data objects. Every reader stays within what it owns.
#include <string>
#include <vector>

#include "fuzz-game-data.h"
#include "ovm-serv.h"
#include "partner-json-property.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  if (size < 1) return 0;
  int32_t kind = data[0] % OvmServ::kRequestKinds;
  std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                  memory.data(), (uint32_t)(memory.size() * 8));
  if (!prop) return 0;
  property_node answer = property_node_create(prop, nullptr, PROP_TYPE_VOID, "data");
  if (answer && JsonText_ToProperty(answer, text.c_str())) {
    OvmServ::ReadAnswer(kind, answer);
  }
  property_destroy(prop);
  return 0;
}
