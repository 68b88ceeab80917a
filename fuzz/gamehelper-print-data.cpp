// Outside bytes for the printed cards: the first byte picks what the rest
// is. 0: the cabinet's print history file; 1: a print-history answer; 2: a
// print answer over two queued cards. Afterwards a history holds at most
// 30 entries with terminated texts, and a history read from a file is
// written and read back unchanged; the print answer names only used slots.
#include <cstring>
#include <vector>

#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamedata-print-history.h"
#include "gamehelper-printed-cards.h"
#include "kzm-boot.h"
#include "ovm-serv.h"

namespace {

void quiet(const void *, uint32_t, void *) {}

void boot() {
  // The core's threads outlive static destructors: the heap is never freed.
  static uint64_t *heap = new uint64_t[(32u << 20) / 8];
  kzm_boot_mini(nullptr, heap, (int32_t)(32u << 20), nullptr, quiet, nullptr);
  CreateAllGameData();
}

property read_document(const void *data, size_t size, std::vector<uint64_t> *memory) {
  return property_mem_read(data, (uint32_t)size,
                           PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                           memory->data(), (uint32_t)(memory->size() * 8));
}

property_node top_of(property prop) {
  return property_node_traversal(property_search(prop, nullptr, "/"), PROP_TRAVERSE_FIRST);
}

void check_history(const PrintHistory &history) {
  check(history.count >= 0 && history.count <= kPrintHistoryEntries);
  for (int32_t i = 0; i < history.count; ++i)
    for (const auto &text : history.entries[i].option_str) check(std::memchr(text, 0, sizeof text) != nullptr);
}

void history_file(property doc) {
  PrintHistory history{};
  SetPrintHistoryCapacity(&history, kPrintHistoryEntries);
  ReadPrintHistoryDocument(&history, doc);
  check_history(history);
  // What was read is kept as read once it is saved and loaded again.
  history.dirty = 1;
  if (!SavePrintHistory(&history)) return;
  PrintHistory again{};
  SetPrintHistoryCapacity(&again, kPrintHistoryEntries);
  LoadPrintHistory(&again);
  check(again.count == history.count && again.test_count == history.test_count &&
        again.total_count == history.total_count);
  check(std::memcmp(again.entries, history.entries, sizeof history.entries[0] * (size_t)history.count) == 0);
}

void history_answer(property doc) {
  CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  check(cards->ReadPrintHistoryAnswer(top_of(doc)));
  check_history(*cards->GetPlayerHistory());
  check(GetPrintHistoryEntry(cards->GetPlayerHistory(), kPrintHistoryEntries) == nullptr);
}

void print_answer(property doc) {
  CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  cards->Initialize();
  check(AddRealGeneratorCard(0, 3, 0, 0, nullptr, 0, 0, 0, 0.75f));
  check(AddRealGeneratorCard(0, 3, 0, 0, nullptr, 0, 0, 9, 0.5f));
  cards->ReadPrintAnswer(top_of(doc));
  for (int32_t i = 2; i < kRealGeneratorSlots; ++i) check(cards->GetSlot(i)->print_id == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  if (size < 1) return 0;
  std::vector<uint64_t> memory(1 << 17);
  property doc = read_document(data + 1, size - 1, &memory);
  if (!doc) return 0;
  switch (data[0] % 3) {
    case 0: history_file(doc); break;
    case 1: history_answer(doc); break;
    default: print_answer(doc); break;
  }
  property_destroy(doc);
  return 0;
}
