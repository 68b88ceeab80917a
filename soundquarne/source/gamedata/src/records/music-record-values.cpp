// A chart's values in their four kinds, the merges of a finished stage and
// the open state. Scores and param5 compare unsigned, marks and grades
// signed.
#include <algorithm>

#include "gamedata-game-rules.h"
#include "gamedata-music-records.h"
#include "kzm-time.h"

namespace {

template <typename T>
T max3(T a, T b, T c) {
  return std::max(a, std::max(b, c));
}

}  // namespace

uint32_t MusicRecordData::GetScore(int32_t kind, int32_t *detail0, int32_t *detail1,
                                   int32_t *detail2) const {
  uint32_t value = 0;
  bool details = true;
  switch (kind) {
    case 0: value = score; break;
    case 1: value = play_score, details = false; break;
    case 2: value = std::max(score, play_score); break;
    case 3: value = max3(score, play_score, third_score); break;
    default: return 0;
  }
  int32_t *outs[3] = {detail0, detail1, detail2};
  for (int i = 0; i < 3; ++i)
    if (outs[i]) *outs[i] = details ? score_detail[i] : 0;
  return value;
}

int32_t MusicRecordData::GetClearMark(int32_t kind) const {
  switch (kind) {
    case 0: return clear_mark;
    case 1: return play_clear_mark;
    case 2: return std::max(clear_mark, play_clear_mark);
    case 3: return max3(clear_mark, play_clear_mark, third_clear_mark);
    default: return -1;
  }
}

int32_t MusicRecordData::GetGrade(int32_t kind) const {
  switch (kind) {
    case 0: return grade;
    case 1: return play_grade;
    case 2: return std::max(grade, play_grade);
    case 3: return max3(grade, play_grade, third_grade);
    default: return -1;
  }
}

int32_t MusicRecordData::GetPlayCount(int32_t kind) const {
  switch (kind) {
    case 0: return play_count;
    case 1: return play_play_count;
    case 2: return play_count + play_play_count;
    case 3: return play_count + play_play_count + third_play_count;
    default: return 0;
  }
}

void MusicRecordData::SetOpenState(int32_t state, bool keep) {
  if (state < 0 || state > 2) return;
  previous_open_state = keep ? state : open_state;
  open_state = state;
  UpdateStatusWord();
}

void MusicRecordData::MergeBestScore(uint32_t value, const int32_t details[3]) {
  if (value <= score) return;
  score = value;
  for (int i = 0; i < 3; ++i) score_detail[i] = details[i];
}

void MusicRecordData::MergeClearMark(int32_t value) { clear_mark = std::max(clear_mark, value); }
void MusicRecordData::MergeGrade(int32_t value) { grade = std::max(grade, value); }
void MusicRecordData::MergeParam5(uint32_t value) { param5 = std::max(param5, value); }

void MusicRecordData::CountPlay() {
  ++play_count;
  last_play_time = (int32_t)(uint32_t)(kzm_time_clock_get(1) / 1000);
}

void MusicRecordData::RecomputeZemtraValue() {
  if (!GameRules()->event_active("ZEMTRA_ENABLE")) return;
  uint32_t value = ComputeZemtraValue(music_id, difficulty, GetScore(2), GetGrade(2), GetClearMark(2));
  zemtra_value = std::max(zemtra_value, (int32_t)value);
}
