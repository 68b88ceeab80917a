// The play settings as the music select and the play ask them: the gauge
// choice and the last chosen music.
#include "gamehelper-player.h"
#include "player/player-access.h"

namespace {

// Reads and writes the gauge choice and last music in the player's settings. Without settings,
// setters do nothing and getters return a fallback.
constexpr int32_t kNoLastMusicType = 6;
constexpr int32_t kHighestDifficulty = 4;

}  // namespace

void SetGaugeChoice(int32_t choice) {
  PlayerSettingData *s = play_settings();
  if (!s) return;
  switch (choice) {
    // The ars option keeps its old value here; GetGaugeChoice ignores it unless the gauge option
    // is 1.
    case 0: s->gauge_option = 0; break;
    case 1:
    case 2:
      s->gauge_option = 1;
      // Choices 1 and 2 share gauge option 1 and differ only in this field.
      s->ars_option = choice == 2 ? 1 : 0;
      break;
    default: break;
  }
}

int32_t GetGaugeChoice() {
  const PlayerSettingData *s = play_settings();
  if (!s || s->gauge_option != 1) return 0;
  return s->ars_option ? 2 : 1;
}

bool IsGaugeOption1() {
  const PlayerSettingData *s = play_settings();
  return s && s->gauge_option == 1;
}

void SetLastMusicId(int32_t music_id) {
  if (PlayerSettingData *s = play_settings()) s->last_music_id = music_id;
}

void SetLastMusicType(int32_t type) {
  // Clamps to 0 to 4, so -1 is stored as 0. Writing back the 6 that GetLastMusicType may return
  // stores 4.
  if (PlayerSettingData *s = play_settings())
    s->last_music_type = type < 0 ? 0 : type > kHighestDifficulty ? kHighestDifficulty : type;
}

void SetLastMusic(int32_t music_id, int32_t type) {
  SetLastMusicId(music_id);
  SetLastMusicType(type);
}

int32_t GetLastMusicId() {
  const PlayerSettingData *s = play_settings();
  return s ? s->last_music_id : 0;
}

int32_t GetLastMusicType() {
  const PlayerSettingData *s = play_settings();
  // A stored value outside 0 to 4 is answered like missing settings, with 6, which no valid type
  // uses.
  if (!s || s->last_music_type < 0 || s->last_music_type > kHighestDifficulty) return kNoLastMusicType;
  return s->last_music_type;
}
