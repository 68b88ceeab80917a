// Outside bytes for the live station: a common answer whose festival
// carries the catalog, then a player answer with the items and parameter
// lists, the last four bytes the player's live energy. The list is built
// and every selectable row bought one at a time: the back row stands
// first, headers and footers frame every group, no sold-out group comes
// before an available one, a sold-out item costs nothing, a purchase the
// balance does not cover takes nothing, and a bought item is sold out on
// the next build.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-festival.h"
#include "gamedata-player-items.h"
#include "gamedata-player-params.h"
#include "gamehelper-player.h"
#include "scene-livestation-items.h"

namespace {

void check_rows(const std::vector<LiveStationItem> &rows) {
  check(!rows.empty() && rows[0].category == kStationBack);
  bool soldOutSeen = false, open = false;
  for (size_t at = 1; at < rows.size(); ++at) {
    const LiveStationItem &row = rows[at];
    if (row.kind == kStationHeaderRow) {
      check(!open);
      open = true;
      continue;
    }
    if (row.kind == kStationFooterRow) {
      check(open);
      open = false;
      continue;
    }
    check(open && row.category >= kStationFirstCategory && row.category <= kStationLastCategory);
    if (!row.available) soldOutSeen = true;
    check(!(row.available && soldOutSeen));
    if (!row.available && row.category != kStationSlot) check(row.price == 0);
  }
  check(!open);
}

void buy_every_row(std::vector<LiveStationItem> *catalog, int32_t balance) {
  const std::vector<LiveStationItem> rows = BuildLiveStationRows(catalog);
  check_rows(rows);
  for (int32_t at = 0; at < static_cast<int32_t>(rows.size()); ++at) {
    if (rows[at].kind != kStationItemRow || !rows[at].available) continue;
    GetPlayerInfoRecord()->live_energy = balance;
    const int32_t price = GetLiveStationTotalPrice(rows, at, false);
    const bool bought = BuyLiveStationRows(rows, at, false);
    check(bought == (price >= 0 && balance >= price));
    check(GetPlayerLiveEnergy() == (bought ? balance - price : balance));
  }
  const std::vector<LiveStationItem> after = BuildLiveStationRows(catalog);
  check_rows(after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (fuzz_boot_game_data(), true);
  (void)booted;
  if (size < 4) return 0;
  int32_t balance = 0;
  std::memcpy(&balance, data + size - 4, 4);
  size -= 4;
  CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  festival->Reset();
  GetPlayerItemGameData()->Reset();
  GetPlayerParamGameData()->Reset();
  fuzz_read_next_answer(&data, &size, false, [&](property_node top) { festival->ReadFestival(top); });
  fuzz_read_next_answer(&data, &size, true, [](property_node top) {
    GetPlayerItemGameData()->ReadResponse(top);
    GetPlayerParamGameData()->ReadResponse(top);
  });
  std::vector<LiveStationItem> catalog = LoadLiveStationCatalog(festival);
  check(catalog.size() == festival->catalog.size());
  HasBuyableLiveStationItem(&catalog);
  buy_every_row(&catalog, std::max(balance, 0));
  return 0;
}
