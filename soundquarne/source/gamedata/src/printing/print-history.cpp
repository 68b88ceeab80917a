// The print history in memory: entries newest first, a print id at most
// once. The dirty flag says the cabinet's file no longer matches.
#include <cstring>

#include "gamedata-print-history.h"

namespace {

bool holds_print_id(const PrintHistory *history, int32_t print_id) {
  for (const PrintHistoryEntry &entry : history->entries)
    if (entry.print_id == print_id) return true;
  return false;
}

}  // namespace

bool AddPrintHistory(PrintHistory *history, int32_t card_id, int32_t print_id,
                     const PrintOptions *options, int32_t oc_type, int32_t oc_param) {
  history->dirty = 1;
  if (holds_print_id(history, print_id)) return true;
  if (history->capacity > 1)
    std::memmove(&history->entries[1], &history->entries[0],
                 sizeof history->entries[0] * (size_t)(history->capacity - 1));
  if (history->capacity < 1) return true;
  PrintHistoryEntry *entry = &history->entries[0];
  std::memset(entry, 0, sizeof *entry);
  entry->card_id = card_id;
  entry->print_id = print_id;
  entry->print_time = history->now;
  if (options) {
    static_assert(sizeof entry->option_str == sizeof options->option_str, "option strings");
    std::memcpy(entry->option_str, options->option_str, sizeof entry->option_str);
    std::memcpy(entry->option_int, options->option_int, sizeof entry->option_int);
  }
  entry->oc_type = oc_type;
  entry->oc_param = oc_param;
  history->count = history->count + 1 < history->capacity ? history->count + 1 : history->capacity;
  return true;
}

const PrintHistoryEntry *GetPrintHistoryEntry(const PrintHistory *history, int32_t i) {
  if (i < 0 || i >= history->count || i >= history->capacity || i >= kPrintHistoryEntries) return nullptr;
  return &history->entries[i];
}

void SetPrintHistoryCapacity(PrintHistory *history, int32_t capacity) {
  history->capacity = capacity < 0 ? 0 : capacity > kPrintHistoryEntries ? kPrintHistoryEntries : capacity;
}

void ClearPrintHistory(PrintHistory *history) {
  std::memset(history->entries, 0, sizeof history->entries);
  history->count = history->test_count = history->total_count = 0;
  history->dirty = 1;
}
