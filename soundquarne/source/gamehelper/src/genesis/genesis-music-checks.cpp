// The checks a card face makes on the musics it names (up to four).
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-charts.h"
#include "gamehelper-genesis.h"

namespace {

constexpr int32_t kMaxFaceMusics = 4;

const MusicInfoData *find_music(int32_t music_id) {
  CMusicInfoGameData *db = GetMusicInfoGameData();
  return db ? db->FindMusic(music_id) : nullptr;
}

int32_t count_failing(const int32_t *ids, const int32_t *difficulties, int32_t count,
                      bool (*fails)(int32_t, int32_t)) {
  if (!ids || !difficulties || count < 1 || count > kMaxFaceMusics) return 1;
  int32_t failing = 0;
  for (int32_t i = 0; i < count; ++i)
    if (fails(ids[i], difficulties[i])) ++failing;
  if (failing == 0) return 0;
  return failing == count ? 1 : 2;
}

}  // namespace

bool IsMusicUnplayable(int32_t music_id, int32_t difficulty) {
  const MusicInfoData *music = find_music(music_id);
  return !music || !IsMusicDifficultyPlayable(music, difficulty);
}

bool IsJacketUnprintable(int32_t music_id, int32_t difficulty) {
  const MusicInfoData *music = find_music(music_id);
  return !music || !music->IsJacketPrintable(difficulty);
}

int32_t CountUnplayableMusics(const int32_t *music_ids, const int32_t *difficulties, int32_t count) {
  return count_failing(music_ids, difficulties, count, IsMusicUnplayable);
}

int32_t CountUnprintableJackets(const int32_t *music_ids, const int32_t *difficulties, int32_t count) {
  return count_failing(music_ids, difficulties, count, IsJacketUnprintable);
}
