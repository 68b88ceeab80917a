// The server's draw setting overrides: extend entries of type 2 whose first
// number is 1, each with a title and up to four texts of items. An item is
// a run of numbers, each ended by its separator: ':' weight, '/' rarity,
// '@' generator bits, '-' the start of a card range; the number ended by
// anything else is the card (or the range's end) and ends the item.
#ifndef GAMEHELPER_DRAW_ITEMS_H
#define GAMEHELPER_DRAW_ITEMS_H

#include <cstdint>

#include "gamedata-fixed-tables.h"

struct AppealDrawItem {
  int32_t weight = -1;  // -1: not named
  int32_t rarity = -1;
  int32_t bits = -1;
  int32_t first = -1;
  int32_t last = -1;
  bool Covers(int32_t id) const { return first <= id && id <= last; }
};

// Calls visit (entry, item) for every item of every override entry in
// entry and text order until it answers true; whether one did.
bool VisitAppealDrawItems(bool (*visit)(const ExtendData &entry, const AppealDrawItem &item, void *context),
                          void *context);
// CRC-16 of every override entry's title in entry order, chained from 0.
uint16_t AppealDrawTitleChecksum();

#endif
