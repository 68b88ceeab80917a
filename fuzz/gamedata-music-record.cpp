// Any bytes as a music record through the validation: afterwards every
// field lies in its range, the fourth difficulty and its edition exist
// together, and the price and date rules take whatever the record holds.
#include <cstring>

#include "fuzz-support.h"
#include "gamedata-music-info.h"

namespace {

bool in(int32_t v, int32_t low, int32_t high) { return v >= low && v < high; }

void check_record(const MusicInfoData &r, int32_t id_before) {
  check(id_before == kMusicIdExempt ? r.music_id == kMusicIdExempt
                                    : in(r.music_id, 0, kMusicIdCount) || r.music_id == -1);
  check(in(r.version, 0, 5));
  check(r.inf_ver == -1 || in(r.inf_ver, 0, 5));
  check(in(r.genre, 0, 128));
  check(in(r.bg_no, 0, 82));
  check(r.demo_pri == -2 || in(r.demo_pri, 0, 3));
  check(r.distribution_date == 0 || IsValidDistributionDate(r.distribution_date));
  check(in(r.bpm_min, 0, 100000));
  check(in(r.bpm_max, r.bpm_min, 100000));
  check(r.volume <= 127);
  for (int d = 0; d < kDifficultyCount; ++d) {
    check(r.level[d] == -1 || in(r.level[d], 0, 20));
    check(in(r.limited[d], 0, 4));
    check(in(r.price[d], -2, 10000));
    int32_t price = r.GetPrice(d);
    check(price >= -1 && price <= 9999);
  }
  check((r.level[3] == -1) == (r.inf_ver == -1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  MusicInfoData record;
  InitMusicInfoData(&record);
  std::memcpy(&record, data, size < sizeof record ? size : sizeof record);
  const int32_t id_before = record.music_id;
  ValidateMusicInfoData(&record);
  check_record(record, id_before);
  MusicInfoData again = record;
  ValidateMusicInfoData(&again);
  check(std::memcmp(&again, &record, sizeof record) == 0);
  DateToSeconds(record.distribution_date);
  return 0;
}
