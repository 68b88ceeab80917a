// The hit chart: the music's popularity ranking, for each of seven genre
// selections up to 60 music ids in rank order with their play counts.
// Music select sorts by a music's rank in the table of the genre being
// shown. Until an answer fills it every table is empty and every rank -1.
#ifndef GAMEDATA_HIT_CHART_H
#define GAMEDATA_HIT_CHART_H

#include <cstdint>

#include "gamedata-base.h"
#include "kzm-property.h"

struct HitChartEntry {
  int32_t musicId;  // -1 in a cleared entry
  int32_t count;    // the answer's "cnt"
  int32_t rank;     // 0-based position in its table; -1 in a cleared entry
};

enum { kHitChartTables = 7, kHitChartEntries = 60 };

struct HitChartTable {
  int32_t entryCount;  // 0..60
  HitChartEntry entries[kHitChartEntries];
};

// Entry count 0; every entry's music id and rank -1, its count kept.
void ClearHitChartTable(HitChartTable *table);
// The first of the table's entries with that music id; null for none.
const HitChartEntry *FindHitChartEntry(const HitChartTable *table, int32_t music_id);
int32_t GetHitChartRank(const HitChartTable *table, int32_t music_id);   // -1 when absent
int32_t GetHitChartCount(const HitChartTable *table, int32_t music_id);  // 0 when absent

class CHitChartGameData : public CBaseGameData {
 public:
  CHitChartGameData();
  void Initialize() override;
  void Finalize() override {}
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }

  // Appends every "d" row of every "hit" node under the node, in document
  // order, to table 0 and to each table whose genre the music has; a music
  // the database does not hold and rows past a table's 60th are dropped.
  // Always true.
  bool ReadHitChartAnswer(property_node answer);

  // Tables by genre selection 0..6; another selection gives table 0.
  HitChartTable *GetHitChartTable(int32_t genre_selection);

 private:
  HitChartTable tables_[kHitChartTables];
};

#endif
