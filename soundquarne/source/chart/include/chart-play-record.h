// The play request record: what a play starts from (sound and chart, the
// music, stage and difficulty, the gauge and play options), copied by
// value. Its layout is shared with the play scene's start record.
#ifndef CHART_PLAY_RECORD_H
#define CHART_PLAY_RECORD_H

#include <cstddef>
#include <cstdint>

constexpr size_t kPlayPathBytes = 256;

struct PlayExtraValue {
  int32_t value;
  bool present;
};

struct PlayMusicRecord {
  char soundPath[kPlayPathBytes];
  char chartPath[kPlayPathBytes];
  int32_t musicId;
  int32_t stage;
  int32_t difficulty;
  bool counted;
  int32_t playMode;
  int32_t subMode;
  uint8_t courseGaugeLevel;
  int32_t excessive;
  int32_t blaster;
  int32_t blastiveLevel;
  bool reservedFlagA;
  bool noteOptionHigh;
  bool noteOptionLow;
  bool reservedFlagB;
  bool permissive;
  int32_t selectionId;
  int32_t alternateBlastiveLevel;
  bool generatedMusic;
  PlayExtraValue extraValue;
};

static_assert(sizeof(PlayMusicRecord) == 580, "the play start record is 580 bytes");

// Fills the paths (the data store's sound and chart paths of the music and
// difficulty), the music, stage and options; clears excessive, blaster,
// blastive level, the note options and the generated flag. The reserved
// flags, permissive, selection id, alternate level and extra value keep
// their values. A path over 255 characters leaves that path empty.
void SetupPlayMusicRecord(PlayMusicRecord *record, int32_t musicId, const char *soundPath,
                          const char *chartPath, int32_t stage, int32_t difficulty, bool counted,
                          int32_t playMode, int32_t subMode, uint8_t courseGaugeLevel);

// Gauge modes: 0 effective, 1 permissive, 2 excessive, 3..12 blastive
// levels 1..10.
enum { kGaugeEffective = 0, kGaugePermissive = 1, kGaugeExcessive = 2, kGaugeBlastiveFirst = 3 };

struct PlayGauge {
  bool hard;
  int32_t mode;
  uint8_t level;  // the course's gauge level, for the permissive gauge
};

// How the play reads the record's gauge options.
PlayGauge ResolvePlayGauge(const PlayMusicRecord &record);

#endif
