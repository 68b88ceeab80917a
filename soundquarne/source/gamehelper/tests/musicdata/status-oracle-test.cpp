// The status words of all 7680 records against a brute-force reading of
// the rules, over random musics, unlock rules, open states, catalog
// entries, level-cap ranks, stages and players.
#include <random>
#include <vector>

#include "gamedata-catalog.h"
#include "musicdata/music-fixture.h"

namespace gamedata_test {
namespace {

// Each round builds a random world, lets UpdateAllStatusWords fill the records, then works out
// each word again with Oracle, which walks the rules one record at a time. Oracle should share
// only plain getters with the tested code, since a rule borrowed from it would agree by
// definition.
class StatusOracleTest : public MusicTest {
 protected:
  // The fixed seed repeats the same draws on every run with a given standard library. All rounds
  // share this engine, so one Pick added or removed changes every world after it.
  std::mt19937 random_{20260};

  int32_t Pick(int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(random_);
  }

  void RandomWorld() {
    // Comes before any getter below, so the pointers fetched there belong to the new objects.
    DestroyAllGameData();
    CreateAllGameData();
    for (int32_t id = 0; id < kMusicIdCount; ++id) {
      if (Pick(0, 3) == 0) continue;
      MusicInfoData r;
      InitMusicInfoData(&r);
      r.music_id = id;
      r.version = 4;
      r.inf_ver = 4;
      for (int32_t d = 0; d < kDifficultyCount; ++d) {
        r.level[d] = Pick(0, 4) == 0 ? -1 : Pick(0, 19);
        // The four values cover the rules Oracle tells apart: 0 closes the chart, 1 needs an
        // unlock, 2 needs an entered player, 3 adds no condition of its own.
        r.limited[d] = Pick(0, 3);
      }
      GetMusicInfo()->AddMusic(r);
    }
    CCatalogInfoGameData *catalog = GetCatalogInfoGameData();
    for (int32_t n = 0; n < 300; ++n) {
      CatalogEntry *entry = catalog->AppendEntry(std::vector<int32_t>{0, 2, 3}[Pick(0, 2)]);
      entry->id = Pick(0, kMusicIdCount - 1);
      // States 0 to 5 reach each outcome in Oracle: 0 and 1 close the chart, 2 and 3 add their own
      // flag, 4 and 5 leave the flags alone.
      entry->SetState(Pick(0, 5), true);
      int32_t items = Pick(0, 3);
      for (int32_t i = 0; i < items; ++i)
        entry->items.push_back({Pick(0, 3) == 0 ? Pick(0, 1535) : entry->id, Pick(0, 4), 100,
                                Pick(0, 2)});
    }
    SetPlayMode(Pick(0, 5));
    SetPlayStyle(Pick(0, 3));
    Enter(Pick(0, 1) == 1);
    SetFreeFirstPlayCredit(Pick(0, 3) == 0);
    for (int32_t s = Pick(0, 3); s > 0; --s) {
      StageResultData stage = Stage((uint32_t)Pick(0, 1535), 0, Pick(1, 3), (uint8_t)Pick(0, 1));
      stage.generated_music = Pick(0, 5) == 0;
      GetStageResultGameData()->AddStage(stage);
    }
    CMusicRecordGameData *records = GetMusicRecordGameData();
    records->Reset();
    records->SetLevelCapRank(Pick(-1, 12));
    for (int32_t id = 0; id < kMusicIdCount; ++id)
      for (int32_t d = 0; d < kDifficultyCount; ++d) {
        MusicRecordData *record = records->GetRecord(id, d);
        record->open_state = Pick(0, 4) == 0 ? Pick(1, 2) : 0;
        record->forced_open = Pick(0, 9) == 0;
        // Must equal the value Oracle returns for an unknown music. For the other records it shows
        // that the update really wrote the word.
        record->status_word = 0x12345678;  // stale
      }
  }

  // The nearest highest difficulty wins before the kind does. For difficulty 1, a kind 3 entry
  // reaching 2 is returned ahead of a kind 0 entry reaching 3; ties go to kind 0, 2, 3 and then
  // the lowest row.
  static const CatalogEntry *OracleCatalog(int32_t id, int32_t d) {
    CCatalogInfoGameData *catalog = GetCatalogInfoGameData();
    for (int32_t top = d; top <= 4; ++top)
      for (int32_t kind : {0, 2, 3})
        for (int32_t row = 0; row < catalog->GetCount(kind); ++row) {
          const CatalogEntry *entry = catalog->GetEntry(kind, row);
          if (entry->items.empty() || entry->items[0].musicId != id) continue;
          int32_t highest = 0;
          for (const CatalogItem &item : entry->items) highest = std::max(highest, item.difficulty);
          if (highest == top) return entry;
        }
    return nullptr;
  }

  static uint32_t Oracle(const MusicRecordData &record) {
    int32_t id = record.music_id, d = record.difficulty;
    const MusicInfoData *music = FindMusicInfo(id);
    if (!music) return 0x12345678;  // unknown musics keep their word
    int32_t rule = music->GetLimited(d);
    if (rule == 0) return kChartClosed;
    uint32_t flags = 0;
    int32_t rank = GetMusicRecordGameData()->GetLevelCapRank();
    if (rank != -1 && id != 840 && id != 1219 && id != 1438) {
      int32_t level = music->level[d];
      // With level 15 and a current cap of 13, a cap of 15 at index 1 gives kChartCappedStage1; if
      // only index 2 reaches 15 it is kChartCappedStage2, and if neither does the chart is closed.
      if (GetLevelCap(rank, GetStageIndex(false)) < level) {
        if (GetLevelCap(rank, 1) >= level) flags = kChartCappedStage1;
        else if (GetLevelCap(rank, 2) < level) flags = kChartClosed;
        else flags = kChartCappedStage2;
      }
    }
    if ((id == 1259 || id == 1438) && GetStageResultGameData()->AnyGeneratedMusic() &&
        GetPlayStyle() != 3)
      flags |= kChartClosed;
    if (rule == 2 && !IsPlayerEntered()) flags |= kChartNeedsEntry;
    if (rule != 1 || record.open_state >= 1 || record.forced_open) return flags;
    const CatalogEntry *entry = OracleCatalog(id, d);
    if (!entry) return kChartClosed;
    for (const CatalogItem &item : entry->items) {
      // The entry may have been found through a higher difficulty, so it can hold no item for d;
      // the flags then pass through unchanged.
      if (item.difficulty != d || item.ownership == 2) continue;
      if (entry->state == 2) flags |= kChartCatalogState2;
      else if (entry->state == 3) flags |= kChartCatalogState3;
      else if (entry->state < 4) flags = kChartClosed;
    }
    return flags;
  }
};

TEST_F(StatusOracleTest, EveryRecordAgreesWithTheRules) {
  for (int round = 0; round < 4; ++round) {
    RandomWorld();
    GetMusicRecordGameData()->UpdateAllStatusWords();
    int mismatches = 0;
    for (int32_t id = 0; id < kMusicIdCount; ++id)
      for (int32_t d = 0; d < kDifficultyCount; ++d) {
        const MusicRecordData &record = *Record(id, d);
        uint32_t expected = record.music_id < 0 ? kChartClosed : Oracle(record);
        // The counter moves only when the words differ, and keeps counting after the fifth printed
        // failure so the final check reports the full total.
        if (record.status_word != expected && ++mismatches <= 5)
          ADD_FAILURE() << "round " << round << " music " << id << " difficulty " << d
                        << ": " << std::hex << record.status_word << " != " << expected;
      }
    EXPECT_EQ(mismatches, 0) << "round " << round;
  }
}

}  // namespace
}  // namespace gamedata_test
