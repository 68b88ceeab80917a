// The hit chart tables and the answer that fills them.
#include "gamedata-hit-chart.h"
#include "gamedata-manager.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"

namespace {

// The genre mask each table tests; table 0 takes every music.
const int32_t kHitChartGenreSelector[kHitChartTables] = {0, 1, 2, 4, 8, 16, -1};

bool table_takes(int32_t table, const MusicInfoData *music) {
  return table == 0 || music->IsGenre(kHitChartGenreSelector[table]);
}

void append_hit(HitChartTable *table, int32_t music_id, int32_t count) {
  if (table->entryCount >= kHitChartEntries) return;
  HitChartEntry *entry = &table->entries[table->entryCount];
  entry->musicId = music_id;
  entry->count = count;
  entry->rank = table->entryCount;
  ++table->entryCount;
}

}  // namespace

void ClearHitChartTable(HitChartTable *table) {
  table->entryCount = 0;
  for (HitChartEntry &entry : table->entries) {
    entry.musicId = -1;
    entry.rank = -1;
  }
}

const HitChartEntry *FindHitChartEntry(const HitChartTable *table, int32_t music_id) {
  for (int32_t i = 0; i < table->entryCount; ++i)
    if (table->entries[i].musicId == music_id) return &table->entries[i];
  return nullptr;
}

int32_t GetHitChartRank(const HitChartTable *table, int32_t music_id) {
  const HitChartEntry *entry = FindHitChartEntry(table, music_id);
  return entry ? entry->rank : -1;
}

int32_t GetHitChartCount(const HitChartTable *table, int32_t music_id) {
  const HitChartEntry *entry = FindHitChartEntry(table, music_id);
  return entry ? entry->count : 0;
}

CHitChartGameData::CHitChartGameData() {
  for (HitChartTable &table : tables_)
    for (HitChartEntry &entry : table.entries) entry.count = 0;
  Initialize();
}

void CHitChartGameData::Initialize() {
  for (HitChartTable &table : tables_) ClearHitChartTable(&table);
  IsValid();
}

HitChartTable *CHitChartGameData::GetHitChartTable(int32_t genre_selection) {
  bool known = genre_selection >= 0 && genre_selection < kHitChartTables;
  return &tables_[known ? genre_selection : 0];
}

bool CHitChartGameData::ReadHitChartAnswer(property_node answer) {
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  for (property_node hit = FindPropertyNode(answer, "hit"); hit; hit = NextSameNameNode(hit)) {
    for (property_node row = FindPropertyNode(hit, "d"); row; row = NextSameNameNode(row)) {
      uint32_t id = 0, count = 0;
      ReadPropertyU32(nullptr, row, "id", &id);
      ReadPropertyU32(nullptr, row, "cnt", &count);
      const MusicInfoData *music = db ? db->FindMusic((int32_t)id) : nullptr;
      if (!music) continue;
      for (int32_t t = 0; t < kHitChartTables; ++t)
        if (table_takes(t, music)) append_hit(&tables_[t], (int32_t)id, (int32_t)count);
    }
  }
  return true;
}
