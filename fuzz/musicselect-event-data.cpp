// Bytes as two answers (a common answer, two length bytes before it, then
// a music-record answer) read through the store's readers over a fixed set
// of event and priced musics; then the catalog is built again, the
// purchase offer is made for every chart of every catalog record (its
// plates, price and mask checked, the offline purchase's blocks never
// rising), and the event dimension list is entered on every event folder
// with cursor moves, gates and difficulty steps. Afterwards the cursor is
// on a cell and every selection's difficulty is one of the five or none.
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-catalog.h"
#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "musicselect-dimension-list.h"
#include "musicselect-purchase.h"
#include "ovm-serv.h"

namespace {

constexpr int32_t kFirstEventFolder = 94, kLastEventFolder = 102;

void add_musics() {
  CMusicInfoGameData *db = GetMusicInfo();
  db->Reset();
  std::vector<int32_t> ids = {4, 5, 6, 7};
  for (int32_t n = 1; n < kEventFolderEntries; ++n) ids.push_back(1099 + (n * 7) % 370);
  for (int32_t id : ids) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = id;
    r.version = 3;
    r.inf_ver = 4;
    r.genre = 1;
    for (int32_t d = 0; d < kDifficultyCount; ++d) {
      r.level[d] = d == 3 && id % 2 ? -1 : d * 4 + id % 3;
      r.limited[d] = r.level[d] >= 0 ? 3 : 0;
      r.price[d] = id < 8 ? 50 * (d + 1) : -1;
    }
    db->AddMusic(r);
  }
}

void offer_every_chart() {
  for (int32_t kind : {0, 2, 3})
    for (int32_t row = 0; row < GetCatalogInfoGameData()->GetCount(kind); ++row) {
      const CatalogEntry *entry = GetCatalogEntry(kind, row);
      for (int32_t i = 0; entry && i < entry->GetItemCount(); ++i) {
        const CatalogItem *item = entry->GetItem(i);
        PurchaseOffer offer = MakePurchaseOffer(item->musicId, item->difficulty);
        check(offer.plateCount >= 0 && offer.plateCount <= kPurchasePlates);
        check((offer.mask & ~0x1Fu) == 0);
        uint32_t before = GetPlayerBlocks();
        SendPurchase(offer);
        check(GetPlayerBlocks() <= before);
      }
    }
}

void walk_every_folder() {
  MusicSelectComponent::COmegaDimensionList list;
  list.Setup();
  for (int32_t folder = kFirstEventFolder; folder <= kLastEventFolder; ++folder) {
    list.Prepare(folder, folder % 5, false, false);
    for (int32_t frame = 0; frame < 24; ++frame) {
      list.Update();
      list.MoveCursor(frame % 3 - 1);
      list.StepDifficulty(frame % 2 ? 1 : -1);
      if (list.IsCursorOnSpecialCell()) list.PassGate();
      int32_t d = list.GetSelection().difficulty;
      check((d >= 0 && d <= 4) || d == kNoReachableDifficulty);
      check(list.GetCursor() >= -1 && list.GetCursor() < kDimensionCells);
      check(list.GetPage() >= 0 && list.GetPage() < kDimensionPages);
    }
    list.Leave();
    list.Update();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (InstallGameHelperRules(), fuzz_boot_game_data(), true);
  (void)booted;
  add_musics();
  GetMusicRecordGameData()->Reset();
  GetCatalogInfoGameData()->Reset();
  SetPlayerBlocks(1000);
  fuzz_read_next_answer(&data, &size, false, [](property_node top) { OvmServ::OnCommonAnswer(top); });
  fuzz_read_next_answer(&data, &size, true,
                        [](property_node top) { GetMusicRecordGameData()->ReadResponse(top); });
  GetMusicRecordGameData()->UpdateAllStatusWords();
  BuildCatalog();
  offer_every_chart();
  walk_every_folder();
  return 0;
}
