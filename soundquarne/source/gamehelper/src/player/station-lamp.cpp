// The station lamp's beat: the background music (bank 8, voice 4) runs at
// 146 beats a minute, so a beat lasts 60000 / 146 ms.
#include "gamehelper-station.h"

namespace {

constexpr int32_t kMusicBank = 8;
constexpr int32_t kMusicVoice = 4;
constexpr double kBeatMs = 410.958904109589;
constexpr int32_t kStationPattern = 5;

uint32_t music_at_start(int32_t, int32_t) { return 0; }
void no_lamp(int32_t, bool) {}

constexpr StationLampHooks kNoStation = {music_at_start, no_lamp};
StationLampHooks g_station = kNoStation;
int32_t g_last_beat;

}  // namespace

void SetStationLampHooks(const StationLampHooks *hooks) {
  g_station = kNoStation;
  if (!hooks) return;
  if (hooks->voice_position_ms) g_station.voice_position_ms = hooks->voice_position_ms;
  if (hooks->set_lamp_pattern) g_station.set_lamp_pattern = hooks->set_lamp_pattern;
}

void UpdateStationLamp() {
  int32_t beat = (int32_t)(g_station.voice_position_ms(kMusicBank, kMusicVoice) / kBeatMs);
  g_station.set_lamp_pattern(kStationPattern, beat != g_last_beat);
  g_last_beat = beat;
}
