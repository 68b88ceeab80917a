// The ZEMTRA value of one chart: its level number scaled by factors of the
// clear mark and the grade and by the score in steps of 10000, in unsigned
// integers (the product stays below 2^31 for scores up to 10000000).
#include "gamedata-manager.h"
#include "gamedata-music-records.h"

namespace {

const uint32_t kClearFactor[6] = {50, 50, 100, 102, 105, 110};
const uint32_t kGradeFactor[11] = {80, 80, 82, 85, 88, 91, 94, 97, 100, 102, 105};

}  // namespace

uint32_t ComputeZemtraValue(int32_t music_id, int32_t difficulty, uint32_t score, int32_t grade,
                            int32_t clear_mark) {
  if (music_id == kGeneratedMusicId || music_id == kStyleOnlyMusicId) return 0;
  const CMusicInfoGameData *db = GetMusicInfoGameData();
  const MusicInfoData *music = db ? db->FindMusic(music_id) : nullptr;
  if (!music) return 0;
  uint32_t clear = kClearFactor[clear_mark >= 0 && clear_mark <= 5 ? clear_mark : 0];
  uint32_t graded = kGradeFactor[grade >= 0 && grade <= 10 ? grade : 0];
  uint64_t product = (uint64_t)music->GetLevelNumber(difficulty) * clear * graded * (score / 10000);
  return (uint32_t)(product / 5000000);
}
