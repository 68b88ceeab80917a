// Crash helper for the cabinet's print history, in the frame of
// crash-driver.h. Round N holds N % 30 + 1 entries whose every field is
// made from N and the entry's place, and test_count N, so a load tells a
// whole history from a torn one.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "crash-driver.h"
#include "gamedata-print-history.h"

namespace {

void fill_entry(PrintHistoryEntry *entry, uint32_t counter, int32_t i) {
  std::memset(entry, 0, sizeof *entry);
  entry->card_id = (int32_t)(counter % 1000) + i;
  entry->print_id = (int32_t)(counter * 64 + (uint32_t)i);
  entry->remain = i % 3;
  entry->print_time = counter * 7 + (uint32_t)i;
  std::snprintf(entry->option_str[0], sizeof entry->option_str[0], "round %u entry %d", counter, (int)i);
  for (int32_t k = 0; k < 32; ++k) entry->option_int[k] = (int32_t)(counter ^ (uint32_t)(k * 131 + i));
  entry->oc_type = 7 + i % 10;
  entry->oc_param = (int32_t)(counter % 100);
}

void fill_history(PrintHistory *history, uint32_t counter) {
  std::memset(history, 0, sizeof *history);
  SetPrintHistoryCapacity(history, kPrintHistoryEntries);
  history->count = (int32_t)(counter % kPrintHistoryEntries) + 1;
  for (int32_t i = 0; i < history->count; ++i) fill_entry(&history->entries[i], counter, i);
  history->test_count = (int32_t)counter;
  history->total_count = (int32_t)(counter * 3);
  history->dirty = 1;
}

int save_round(uint32_t counter) {
  PrintHistory history;
  fill_history(&history, counter);
  return SavePrintHistory(&history) ? 0 : 6;
}

int load_round(uint32_t *counter) {
  PrintHistory loaded{};
  SetPrintHistoryCapacity(&loaded, kPrintHistoryEntries);
  LoadPrintHistory(&loaded);
  if (loaded.count == 0) return 4;
  PrintHistory expected;
  fill_history(&expected, (uint32_t)loaded.test_count);
  if (loaded.count != expected.count || loaded.total_count != expected.total_count ||
      std::memcmp(loaded.entries, expected.entries, sizeof loaded.entries[0] * (size_t)loaded.count) != 0)
    return 5;
  *counter = (uint32_t)loaded.test_count;
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  return crash_driver_main(argc, argv, {"print-history-crash", save_round, load_round});
}
