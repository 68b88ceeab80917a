// Repair of a music record after it is filled. The steps run in this
// order because later ones read fields that earlier ones fixed (bpm_max
// against the repaired bpm_min; the fourth difficulty against its level).
// Nothing is rejected: every out-of-range value is replaced.
#include <cstring>

#include "gamedata-music-info.h"
#include "gamedata-value-rules.h"

namespace {

const int32_t kFourthDifficulty = 3;

void validate_ids(MusicInfoData *r) {
  if (r->music_id != kMusicIdExempt) KeepOrDefault(&r->music_id, 0, kMusicIdCount, -1);
  KeepOrDefault(&r->version, 0, 5, 4);
  if (r->inf_ver != -1) KeepOrDefault(&r->inf_ver, 0, 5, 4);
  if (!InHalfOpenRange(r->genre, 0, 128)) r->genre &= 0x7f;
  KeepOrDefault(&r->bg_no, 0, 82, 3);
  if (r->demo_pri != -2) KeepOrDefault(&r->demo_pri, 0, 3, 0);
  if (!IsValidDistributionDate(r->distribution_date)) r->distribution_date = 0;
}

void validate_sound(MusicInfoData *r) {
  KeepOrDefault(&r->bpm_min, 0, 100000, 0);
  KeepOrDefault(&r->bpm_max, r->bpm_min, 100000, r->bpm_min);
  r->SetVolume(r->volume);
}

void validate_difficulties(MusicInfoData *r) {
  for (int d = 0; d < kDifficultyCount; ++d) {
    if (r->level[d] != -1) KeepOrDefault(&r->level[d], 0, 20, -1);
    KeepOrDefault(&r->limited[d], 0, 4, 0);
    KeepOrClamp(&r->price[d], -2, 10000);
  }
  if (r->level[kFourthDifficulty] == -1) r->inf_ver = -1;
  if (r->inf_ver == -1) r->level[kFourthDifficulty] = -1;
}

}  // namespace

void InitMusicInfoData(MusicInfoData *record) {
  std::memset(record, 0, sizeof *record);
  record->music_id = -1;
  record->version = -1;
  record->bg_no = -1;
  record->demo_pri = -1;
  for (int d = 0; d < kDifficultyCount; ++d) {
    record->level[d] = -1;
    record->price[d] = -1;
  }
}

void ValidateMusicInfoData(MusicInfoData *record) {
  validate_ids(record);
  validate_sound(record);
  validate_difficulties(record);
}

bool IsValidDistributionDate(uint32_t date) { return date - 20100101u <= 99999u; }

bool MusicLevelIsValid(int32_t level) { return (uint32_t)level < 20u; }

bool GenreIndexIsValid(int32_t index) { return (uint32_t)index < 3u; }

bool MusicInfoData::HasDifficulty(int32_t difficulty) const {
  return difficulty >= 0 && difficulty < kDifficultyCount && level[difficulty] != -1;
}

int32_t MusicInfoData::GetPrice(int32_t difficulty) const {
  if (difficulty < 0 || difficulty >= kDifficultyCount) return -1;
  if (price[difficulty] != -2) return price[difficulty];
  return GetAutoPrice(difficulty);
}

void MusicInfoData::SetVolume(int32_t value) {
  volume = (uint16_t)(InHalfOpenRange(value, 0, 128) ? value : 64);
}
