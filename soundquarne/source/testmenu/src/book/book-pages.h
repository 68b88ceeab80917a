// The five report pages of the bookkeeping menu: what each computes from
// a record, and how it draws it.
#ifndef TESTMENU_BOOK_BOOK_PAGES_H
#define TESTMENU_BOOK_BOOK_PAGES_H

#include <cstdint>

#include "gamedata-book-record.h"

namespace testmenu_book {

enum BookPage { kPageLast7Days, kPageLast52Weeks, kPageEachDay, kPageEachHour, kPagePlaySummary };
constexpr int32_t kBookPageCount = 5;
const char *BookPageLabel(int32_t page);

// A shown count; without data the page shows a red "-".
struct BookValue {
  int32_t value;
  bool has;
};

struct Last7Days {
  BookValue lines[11];  // today, average, total, a blank, -1 .. -7 days
};
Last7Days ComputeLast7Days(const BookRecord &record);

struct Last52Weeks {
  BookValue weeks[52];
};
Last52Weeks ComputeLast52Weeks(const BookRecord &record);

constexpr int32_t kPlaySummaryRows = 13;
struct PlaySummary {
  int32_t values[kPlaySummaryRows];
};
PlaySummary ComputePlaySummary(const BookkeepingTotals &stats);

// Which summary rows show: the print rows with a printer in use (the
// e-money one in region J only), the free first play rows with free first
// play set.
struct PlaySummaryShown {
  bool printer, regionJ, freeFirstPlay;
};

void DrawLast7Days(const Last7Days &page);
void DrawLast52Weeks(const Last52Weeks &page);
void DrawEachDay(const BookRecord &record);
void DrawEachHour(const BookRecord &record);
void DrawPlaySummary(const PlaySummary &page, const PlaySummaryShown &shown);
// The cabinet time and date under the summary; "CLOCK NOT SET" beside
// them while the operator has not set the clock.
void DrawCabinetClock(int32_t now, bool clock_set);

}  // namespace testmenu_book

#endif
