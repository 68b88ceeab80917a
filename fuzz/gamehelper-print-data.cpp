// Outside bytes for the printed cards: the first byte picks what the rest
// is. 0: the cabinet's print history file; 1: a print-history answer; 2: a
// print answer over two queued cards. Afterwards a history holds at most
// 30 entries with terminated texts, and a history read from a file is
// written and read back unchanged; the print answer names only used slots.
#include <cstring>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-manager.h"
#include "gamedata-print-history.h"
#include "gamehelper-printed-cards.h"
#include "ovm-serv.h"

namespace {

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
  check(cards->ReadPrintHistoryAnswer(fuzz_top_node(doc)));
  check_history(*cards->GetPlayerHistory());
  check(GetPrintHistoryEntry(cards->GetPlayerHistory(), kPrintHistoryEntries) == nullptr);
}

void print_answer(property doc) {
  CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  cards->Initialize();
  check(AddRealGeneratorCard(0, 3, 0, 0, nullptr, 0, 0, 0, 0.75f));
  check(AddRealGeneratorCard(0, 3, 0, 0, nullptr, 0, 0, 9, 0.5f));
  cards->ReadPrintAnswer(fuzz_top_node(doc));
  for (int32_t i = 2; i < kRealGeneratorSlots; ++i) check(cards->GetSlot(i)->print_id == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  if (size < 1) return 0;
  std::vector<uint64_t> memory(1 << 17);
  property doc = fuzz_read_document(data + 1, size - 1, &memory);
  if (!doc) return 0;
  switch (data[0] % 3) {
    case 0: history_file(doc); break;
    case 1: history_answer(doc); break;
    default: print_answer(doc); break;
  }
  property_destroy(doc);
  return 0;
}
