// The timing adjustments: the draw offset's per-cabinet default and the
// online service's setting lines (extension entries of type 5) that move
// the draw offset, the button and laser judgement offsets and the chart's
// start. The values are process-wide and keep their last setting from play
// to play. A line's value outside the player's own ranges (draw offset
// -4.0..4.0, tick offsets -16..16) is refused and logged with its key.
#ifndef PLAY_TIMING_H
#define PLAY_TIMING_H

#include <cstdint>

struct ExtendData;

enum { kTimingExtendType = 5, kDefaultButtonJudgeOffset = 3, kTimingTickLimit = 16 };
constexpr double kTimingDrawLimit = 4.0;

// On every play's attach: the default draw offset the first time, then
// every type-5 extension entry in index order.
void ApplyTimingAdjustments();
// The entry's five texts in order.
void ApplyTimingAdjustLines(const ExtendData &entry);
// One setting line; conditions may stand before the key
// ("[PC=5]drawadjtime:-0.8") or after its value.
void ApplyTimingAdjustLine(const char *line);

int32_t GetButtonJudgeOffset();
int32_t GetLaserJudgeOffset();

// The table's handlers: each takes the text after its name.
bool AdjCondMonitor(const char *text);
bool AdjCondSoftCodeAtLeast(const char *text);
bool AdjCondSoftCodeBelow(const char *text);
bool AdjCondSoftTypeEquals(const char *text);
bool AdjCondSoftTypeNotEquals(const char *text);
bool AdjCondPcNumber(const char *text);
bool AdjCondRomNumber(const char *text);
bool AdjKeyDrawAdjTime(const char *text);
bool AdjKeyGeoHitAdjTime(const char *text);
bool AdjKeyAirHitAdjTime(const char *text);
bool AdjKeyScoreAdjTime(const char *text);

#endif
