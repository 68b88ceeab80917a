// The print histories: the cabinet's own, kept as a whole in the
// non-volatile file "/dev/nvram/rc_history.xml", and the player's as the
// game server last sent it. Entries are newest first; the count never
// passes the capacity a reader sees through GetPrintHistoryEntry.
#ifndef GAMEDATA_PRINT_HISTORY_H
#define GAMEDATA_PRINT_HISTORY_H

#include <cstdint>

#include "gamedata-records.h"
#include "kzm-property.h"

extern const char kPrintHistoryPath[];
constexpr int32_t kPrintHistoryEntries = 30;

// Adds an entry in front (the one at capacity - 1 is lost); a print id
// already held by any of the 30 entries only sets the dirty flag. True.
bool AddPrintHistory(PrintHistory *history, int32_t card_id, int32_t print_id,
                     const PrintOptions *options, int32_t oc_type, int32_t oc_param);
// Null unless 0 <= i < count and i < capacity.
const PrintHistoryEntry *GetPrintHistoryEntry(const PrintHistory *history, int32_t i);
// capacity clamped to 0..30.
void SetPrintHistoryCapacity(PrintHistory *history, int32_t capacity);
// Zeroes the entries and the counts and sets the dirty flag.
void ClearPrintHistory(PrintHistory *history);
// Writes the file when the history changed (dirty) and its count is 0..30;
// the dirty flag is cleared once the write succeeded, so an unchanged
// history is not written again. True when written.
bool SavePrintHistory(PrintHistory *history);
// Empties the history (dirty clear) and reads the file into it, at most 30
// entries; a missing file logs "cannot open '%s'" under "property" and
// leaves it empty. True.
bool LoadPrintHistory(PrintHistory *history);
// The counts and at most 30 entries of a history document already read.
void ReadPrintHistoryDocument(PrintHistory *history, property doc);
// Empties the history (dirty clear) and reads the "history" nodes below
// the answer's "genesis_card", at most 30, times in milliseconds. True.
bool ReadServerPrintHistory(PrintHistory *history, property_node answer);

#endif
