// The catalog's built-in content: the entry table in insertion order with
// the shape of each condition sentence, and the chart rows that give the
// entries their items.
#ifndef GAMEDATA_CATALOG_CATALOG_TABLE_H
#define GAMEDATA_CATALOG_CATALOG_TABLE_H

#include <cstdint>

namespace gamedata_catalog {

// Condition sentence shapes; kNone keeps the reset texts.
enum Shape : uint8_t {
  kNone,
  kGenerator,
  kExhaustAOrPlays,   // T EXHAUST over A CLEAR OR over N PLAY
  kExhaustA,          // T EXHAUST over A CLEAR
  kExhaustAaaOrPlays, // T EXHAUST AAA CLEAR OR T over 10 PLAY
  kExhaustClear,      // T EXHAUST CLEAR
  kOverExhaust,       // T over EXHAUST CLEAR
  kMaximumClear,      // T MAXIMUM CLEAR
  kGroupAa,           // T1 T2 T3 EXHAUST 3tracks over AA CLEAR OR over 50 PLAY
  kUnlockFirst,       // Unlock T first, then T EXHAUST CLEAR
  kLevelCount,        // over Lv16, more than 40 tracks, over A clear
  kExtraTrack,        // T MAXIMUM CLEAR, played at the extra track
};

struct BuiltInEntry {
  int8_t kind;
  int16_t id;
  int8_t state;
  int32_t date;
  Shape shape;
  int8_t plays;        // N of the play-count shapes
  int16_t titles[3];   // music ids named by the sentence, 0 after the last
  bool no_chinese;     // the Chinese text falls back to the English one
};

struct ChartRow {
  int8_t kind;
  int16_t id;
  int8_t difficulty;
};

extern const BuiltInEntry kBuiltInEntries[];
extern const int32_t kBuiltInEntryCount;  // 118
extern const ChartRow kChartRows[];
extern const int32_t kChartRowCount;  // 55

// The title a sentence names for a music id (the catalog's own content).
const char *BuiltInTitle(int32_t music_id);

}  // namespace gamedata_catalog

#endif
