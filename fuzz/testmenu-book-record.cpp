// Any bytes as the bookkeeping file "book": the first 6224 bytes are the
// stored file, read through the store's loader; the rest come in steps of
// five bytes, a kind and a number: a roll-over at that cabinet time, or
// coins counted at the time the last roll-over left. Then the five report
// pages compute and draw from the record.
#include <cstring>
#include <string>

#include "book/book-pages.h"
#include "fuzz-testmenu.h"
#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"

namespace {

constexpr size_t kStepBytes = 5;

int32_t TakeNumber(const uint8_t *bytes) {
  uint32_t n = 0;
  std::memcpy(&n, bytes, sizeof n);
  return (int32_t)n;
}

// After a roll-over no row may be dated after the day it rolled to.
bool HasRowAfterToday(const BookRecord &record, int32_t now) {
  for (int32_t k = 0; k < kBookDayRows; ++k)
    if (record.GetDayRow(k).day > CabinetDayOf(now)) return true;
  return false;
}

void DrawPages(const BookRecord &record, int32_t now) {
  using namespace testmenu_book;
  DrawLast7Days(ComputeLast7Days(record));
  DrawLast52Weeks(ComputeLast52Weeks(record));
  DrawEachDay(record);
  DrawEachHour(record);
  for (bool on : {false, true}) DrawPlaySummary(ComputePlaySummary(record.GetStats()), {on, on, on});
  DrawCabinetClock(now, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::string root = fuzz_boot_test_menus();
  if (root.empty() || size > 8192) return 0;
  uint8_t stored[CabinetBookkeeping::kStoredBytes] = {};
  size_t head = size < sizeof stored ? size : sizeof stored;
  std::memcpy(stored, data, head);
  if (!SaveCabinetBlob("book", stored, sizeof stored)) __builtin_trap();
  CabinetBookkeeping book{};
  if (!book.Load()) __builtin_trap();
  int32_t now = 0;
  for (size_t at = head; at + kStepBytes <= size; at += kStepBytes) {
    int32_t number = TakeNumber(data + at + 1);
    if (data[at] & 1) {
      book.book.CountCoins(number, now);
    } else {
      now = number;
      book.book.RollOver(now);
    }
    if (!(data[at] & 1) && HasRowAfterToday(book.book, now)) __builtin_trap();
  }
  DrawPages(book.book, now);
  return 0;
}
