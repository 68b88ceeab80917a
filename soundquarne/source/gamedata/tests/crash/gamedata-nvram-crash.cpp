// Crash helper for the stored records: saves or loads the bookkeeping
// record "book" and the coin settings file in the frame of crash-driver.h.
// Each saved round carries a counter: the bookkeeping bytes are made from
// it, and the coin file's card print value is the counter too, so a load
// tells a whole record from a torn or mixed one.
#include <cstdint>
#include <cstring>

#include "crash-driver.h"
#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

void fill_book(CabinetBookkeeping *book, uint32_t counter) {
  std::memset(book, 0, sizeof *book);
  book->enabled = (int32_t)counter;
  auto *bytes = reinterpret_cast<uint8_t *>(&book->book);
  for (size_t i = 0; i < sizeof book->book; ++i)
    bytes[i] = (uint8_t)(counter * 31 + i * 7 + (i >> 8));
}

int save_round(uint32_t counter) {
  CabinetBookkeeping book;
  fill_book(&book, counter);
  if (!SaveCabinetBlob("book", &book, CabinetBookkeeping::kStoredBytes)) return 6;
  CabinetCoinSettings coin{};
  coin.SetDefaults(kSoftRegionJ);
  coin.cardPrintCredits = (int32_t)counter;
  SaveCoinSettings(coin);  // no credit service here: the file alone counts
  CKzmProperty check("/dev/nvram/qn_coin.xml", 17, 0);
  return check.GetTree() ? 0 : 6;
}

// 0 with *counter set when both stored records are ones this helper wrote,
// the coin file of the same round or of the one before.
int load_round(uint32_t *counter) {
  CabinetBookkeeping book{};
  if (!LoadCabinetBlob("book", &book, CabinetBookkeeping::kStoredBytes)) return 4;
  CabinetBookkeeping expected;
  fill_book(&expected, (uint32_t)book.enabled);
  if (std::memcmp(&book, &expected, CabinetBookkeeping::kStoredBytes) != 0) return 5;
  *counter = (uint32_t)book.enabled;
  CKzmProperty coin("/dev/nvram/qn_coin.xml", 17, 0);
  int32_t card = -1;
  if (!coin.GetTree() ||
      ReadPropertyS32(coin.GetTree(), nullptr, "/coin/genesis_card", &card) <= 0)
    return 4;
  if ((uint32_t)card != *counter && (uint32_t)card + 1 != *counter) return 5;
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  return crash_driver_main(argc, argv, {"gamedata-nvram-crash", save_round, load_round});
}
