// A hit chart answer from outside (any document form) over a small music
// database: every table stays within its 60 entries, ranks are the
// positions, every entry names a music the database holds and every
// table's rank and count queries answer without reading past it.
#include <cstring>
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-manager.h"

namespace {

void boot() {
  fuzz_boot_game_data();
  for (int32_t id = 0; id < 40; ++id) {
    MusicInfoData r;
    InitMusicInfoData(&r);
    r.music_id = id * 37;
    r.genre = id % 128;
    std::strcpy(r.ascii, "music");
    GetMusicInfo()->AddMusic(r);
  }
}

void check_table(const HitChartTable *table) {
  check(table->entryCount >= 0 && table->entryCount <= kHitChartEntries);
  for (int32_t i = 0; i < table->entryCount; ++i) {
    const HitChartEntry &entry = table->entries[i];
    check(entry.rank == i && GetMusicInfo()->FindMusic(entry.musicId) != nullptr);
    check(GetHitChartRank(table, entry.musicId) <= i);
    GetHitChartCount(table, entry.musicId);
  }
  check(GetHitChartRank(table, -1) == -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(data, size, &memory);
  if (!prop) return 0;
  property_node top = fuzz_top_node(prop);
  CHitChartGameData *hits = GetHitChartGameData();
  hits->Reset();
  if (top) check(hits->ReadHitChartAnswer(top));
  for (int32_t t = -1; t <= kHitChartTables; ++t) check_table(hits->GetHitChartTable(t));
  property_destroy(prop);
  return 0;
}
