// Extend entries from outside through the store's extend reader; each of
// type 11 gives its daily limit and filter text to the track liberation,
// read through the filter, the candidates of a catalog of 96 offered
// musics and the draw, and the whole choice made as the scene makes it:
// every list stays within its room, every candidate is a music of the
// database with charts 0..4, the pick is one of them and today's record
// holds five places.
#include <vector>

#include "fuzz-game-data.h"
#include "fuzz-support.h"
#include "gamedata-catalog.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"
#include "gamedata-player-params.h"
#include "gamehelper-charts.h"
#include "result-track-liberation.h"

namespace {

constexpr int32_t kFuzzMusics = 96;

void add_music(int32_t id) {
  MusicInfoData music;
  InitMusicInfoData(&music);
  music.music_id = id;
  music.version = id % 6;
  music.distribution_date = 20140101 + (uint32_t)(id % 12) * 100;
  for (int32_t d = 0; d < 5; ++d) {
    bool exists = d < 3 + id % 3;
    music.level[d] = exists ? (id + d * 4) % 20 : -1;
    music.limited[d] = exists ? 1 : 0;
  }
  GetMusicInfo()->AddMusic(music);
}

void boot() {
  InstallGameHelperRules();
  fuzz_boot_game_data();
  for (int32_t i = 0; i < kFuzzMusics; ++i) {
    int32_t id = 100 + i * 13;
    add_music(id);
    CatalogEntry *entry = GetCatalogInfoGameData()->AppendEntry(i % 4 == 1 ? 2 : 0);
    entry->kind = i % 4 == 1 ? 2 : 0;
    entry->id = id;
    entry->state = i % 7 == 0 ? 2 : 3;
    entry->SetConditionText(kCatalogTextJapanese, i % 5 == 0 ? kCatalogPcbOnly : kCatalogNoCondition);
    for (int32_t d = 0; d < 5; ++d) entry->items.push_back({id, d, 100, d == 0 ? 2 : 0});
  }
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 1;
  GetPlayerInfoGameData()->GetPlayerInfoRecordAtLoad()->today_count = 1;
}

void check_window(const TrackLiberationComponent::CTrackLiberationComponent &window) {
  const LiberationFilter &f = window.GetFilter();
  check(f.musicIds.count <= kLiberationMusicFilterMax && f.difficulties.count <= kLiberationDifficultyFilterMax);
  check(f.levels.count <= kLiberationLevelFilterMax && f.versions.count <= kLiberationVersionFilterMax);
  check((int32_t)window.GetCandidates().size() <= kLiberationCandidatesMax);
  bool pickedIsCandidate = window.GetPickedMusicId() == -1;
  for (const LiberationCandidate &c : window.GetCandidates()) {
    check(FindMusicInfo(c.musicId) != nullptr && c.difficulties > 0 && c.difficulties < 32);
    pickedIsCandidate = pickedIsCandidate || c.musicId == window.GetPickedMusicId();
  }
  check(pickedIsCandidate);
  check(window.GetShownDifficulties().size() <= (size_t)kLiberationShownMax);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool booted = (boot(), true);
  (void)booted;
  static std::vector<uint64_t> memory((1u << 20) / 8);
  property prop = fuzz_read_document(data, size, &memory);
  if (!prop) return 0;
  CExtendGameData *extend = GetExtendGameData();
  extend->Reset();
  if (property_node top = fuzz_top_node(prop)) extend->ReadExtend(top);
  for (int32_t i = 0; i < extend->GetCount(kLiberationExtendType); ++i) {
    TrackLiberationComponent::CTrackLiberationComponent window;
    window.ParseFilter(extend->GetEntry(kLiberationExtendType, i)->GetString(1));
    window.CollectCandidates();
    window.PickTrack();
    check_window(window);
  }
  PlayerParamData *today = GetPlayerParamGameData()->GetList(4, 1);
  for (int32_t i = 0; i < kLiberationTodayMax; ++i) today->SetValue(i, -1);
  TrackLiberationComponent::CTrackLiberationComponent window;
  window.Prepare();
  check_window(window);
  check(window.GetTodayCount() >= 0 && window.GetTodayCount() <= kLiberationTodayMax);
  property_destroy(prop);
  return 0;
}
