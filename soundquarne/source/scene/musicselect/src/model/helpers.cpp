// The widgets' shared rules. Play settings are read from the player's
// current settings record at each call.
#include "musicselect-helpers.h"

#include "gamedata-manager.h"
#include "gamedata-music-info.h"
#include "gamedata-partner-player.h"
#include "gamehelper-player.h"
#include "musicselect-sort.h"
#include "tl2d-graphic-utility.h"

namespace {

// The record keeps the speed as an integer in units of 1e-8, so 1.0 is stored as 100000000. A
// 32-bit field holds speeds up to about 21.47.
constexpr double kHiSpeedScale = 1e8;

}  // namespace

// Both values are reduced before they are added, so even a huge step cannot overflow the sum. Step
// -1 from order 0 lands on the last order.
int32_t StepSortOrder(int32_t current, int32_t step) {
  return WrapIndex(current % kSortOrderCount + step % kSortOrderCount, kSortOrderCount);
}

// Checks the upper bound only, so a caller whose value may be negative tests that itself, as
// NextAutoStartChart does.
bool IsDifficultyIndex(int32_t difficulty) { return difficulty < kDifficultyCount; }

int32_t PreviousDifficulty(int32_t difficulty) {
  return difficulty <= 0 ? kDifficultyCount - 1 : difficulty - 1;
}

// Goes through the difficulties of a music, then on to difficulty 0 of the next id, wrapping after
// the last id. It counts ids only and does not check that the chart exists.
MusicSelection NextAutoStartChart(const MusicSelection &selection) {
  int32_t difficulty = selection.difficulty + 1;
  int32_t music_id = selection.music_id;
  if (!IsDifficultyIndex(difficulty) || difficulty < 0) {
    difficulty = 0;
    music_id = WrapIndex(music_id + 1, kMusicIdCount);
  }
  return MakeSelection(music_id, difficulty);
}

// The remainder takes the sign of the dividend, so negative results are shifted up: -1 with a
// count of 6 gives 5. A count of 0 gives 0 instead of dividing by zero.
int32_t WrapIndex(int32_t value, int32_t count) {
  if (count == 0) return 0;
  int32_t r = value % count;
  return r < 0 ? r + count : r;
}

int32_t WrapAdd(int32_t index, int32_t count, int32_t step) { return WrapIndex(index + step, count); }

// Returns how many times the index went round, negative when going backward. Index 4 of 5 plus 3
// makes 7: the index becomes 2 and the result is 1. Index 0 minus 1 becomes 4 with result -1.
int32_t WrapAddInPlace(int32_t *index, int32_t count, int32_t step) {
  if (count == 0) return *index = 0;
  int32_t sum = *index + step;
  *index = WrapIndex(sum, count);
  // The difference is an exact multiple of the count, so the division loses nothing.
  return (sum - *index) / count;
}

int32_t ValueOrDefault(int32_t value, int32_t lo, int32_t hi, int32_t fallback) {
  return lo <= value && value < hi ? value : fallback;
}

bool ClampIndexInPlace(int32_t *value, int32_t lo, int32_t hi) {
  // Must be read before the clamp overwrites the value; hi is exclusive.
  bool inside = lo <= *value && *value < hi;
  *value = ClampIndex(*value, lo, hi);
  return inside;
}

int32_t IndexOfPair(const int32_t (&pair)[2], int32_t value) {
  if (pair[0] == value) return 0;
  return pair[1] == value ? 1 : -1;
}

bool IsGeneratedMixChoice(const MusicSelection &selection) {
  return selection.music_id == kGeneratedMusicId && selection.mix_id.has_value();
}

double GetHiSpeed(bool use_default) {
  int32_t stored = GetPlayerSettingRecord()->hispeed;
  // A stored 0 counts as not set only when the caller asks for the default; otherwise it is
  // returned as 0.0.
  if (stored == 0 && use_default) return 1.0;
  return stored / kHiSpeedScale;
}

// The cast cuts off any fraction below one stored unit.
void SetHiSpeed(double speed) { GetPlayerSettingRecord()->hispeed = (int32_t)(speed * kHiSpeedScale); }

uint32_t GetLaneSpeed() { return GetPlayerSettingRecord()->lanespeed; }
int32_t GetNotesOption() { return GetPlayerSettingRecord()->notes_option; }
int32_t GetEarlyLateDisplay() { return GetPlayerSettingRecord()->early_late_disp; }
int32_t GetDrawAdjust() { return GetPlayerSettingRecord()->draw_adjust; }

int32_t GetEffectorChannel(int32_t side) {
  const PlayerSettingData *s = GetPlayerSettingRecord();
  return side == 0 ? s->eff_c_left : s->eff_c_right;
}

int32_t GetParam50() { return GetPlayerParam(1, 50); }

void ShowPartnerVipBadge(TL2D::CLayerBase *layer) {
  constexpr uint32_t kVipPlayer = 4;
  const CPlayerMirtInfo *partner = GetPlayerMirtInfo();
  if (layer && partner && partner->GetPlayerValue() == kVipPlayer)
    GraphicUtility::SetMovieClipTexture(layer, "tarsylle_vip_usr", "io_main_vip_i_eeb");
}
