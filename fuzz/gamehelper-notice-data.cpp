// The notice data from outside: a first byte says what the rest is.
//   0: the present list file, read from "/data/others/game_db"; each
//      creator's works are then marked into short flag arrays.
//   1: a common answer through the request stand-in's handler, then the
//      goods list built over its factory goods and goods fragments.
//   2: a player-load answer whose "pb" group the policy-break events read,
//      then the station's view of every event.
// Flags are set only inside the arrays handed over, goods are stored only
// with an id and a name, and every shown event fills its three slots.
#include <fstream>
#include <string>

#include "fuzz-data-root.h"
#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamedata-policy-break.h"
#include "gamehelper-goods.h"
#include "gamehelper-policy-break.h"
#include "ovm-serv.h"

namespace {

std::string g_root;

void boot() {
  g_root = fuzz_boot_data_root(32u << 20, "/tmp/fuzz-notice-data-XXXXXX", {"others/game_db"});
  CreateAllGameData();
}

property read_document(const std::string &bytes, std::vector<uint64_t> &memory) {
  return property_mem_read(bytes.data(), (uint32_t)bytes.size(),
                           PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                           memory.data(), (uint32_t)(memory.size() * 8));
}

property_node top_of(property prop) {
  return property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
}

void present_list(const std::string &bytes) {
  if (g_root.empty()) return;
  std::ofstream(g_root + "/others/game_db/present_db.xml", std::ios::binary) << bytes;
  LoadPresentDb();
  check(GetPresentDbCount() >= 0 && GetPresentDbCount() <= kPresentDbEntries);
  // Guard bytes behind each array show a write past its end.
  uint8_t first[65] = {}, second[33] = {};
  for (uint32_t creator = 0; creator < 4; ++creator) MarkPresentWorks(creator, first, 64, second, 32);
  check(first[64] == 0 && second[32] == 0);
}

void goods(const std::string &bytes) {
  std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = read_document(bytes, memory);
  if (!prop) return;
  if (property_node top = top_of(prop)) OvmServ::OnCommonAnswer(top);
  property_destroy(prop);
  CGoodsDataList list;
  BuildGoodsList(&list);
  for (int32_t i = 0; i < list.GetGoodsCount(); ++i) {
    const GoodsRecord *stored = list.GetGoodsAt(i);
    check(stored->id != 0 && stored->HasName());
  }
}

void policy_break(const std::string &bytes) {
  std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = read_document(bytes, memory);
  if (!prop) return;
  CPolicyBreakGameData *data = GetPolicyBreakGameData();
  data->Reset();
  if (property_node top = top_of(prop)) data->ReadResponse(top);
  property_destroy(prop);
  for (int32_t i = 0; i <= data->GetEventCount(); ++i) {
    PolicyBreakEntry entry;
    int32_t next = -1;
    if (!GetPolicyBreakEntry(i, &entry, nullptr, nullptr, &next)) continue;
    check(entry.max_point >= 0 && entry.music_count >= 0);
    for (const PolicyBreakSlot &slot : entry.slots) check(slot.music_id != -1 || slot.point == 0);
  }
  CountPolicyBreakEntries();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  if (size < 1) return 0;
  std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
  switch (data[0]) {
    case 0: present_list(bytes); break;
    case 1: goods(bytes); break;
    case 2: policy_break(bytes); break;
    default: break;
  }
  return 0;
}
