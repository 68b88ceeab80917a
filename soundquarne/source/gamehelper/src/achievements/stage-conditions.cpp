// The condition tests over the stages of the current credit, in stage
// order: met as soon as one stage qualifies, except the all-stages tests,
// which need exactly three stages. A generated-music stage qualifies for
// the source tests only when every listed source exists and passes, so an
// unknown source spoils it and an empty list passes.
#include "achievements/condition-tests.h"
#include "gamehelper-charts.h"

namespace {

constexpr int32_t kFullCreditStages = 3;
constexpr int32_t kClearedMark = 2;

const CStageResultGameData *credit_stages() { return GetStageResultGameData(); }

int32_t stage_count() {
  const CStageResultGameData *stages = credit_stages();
  return stages ? stages->GetStageCount() : 0;
}

template <typename Test>
bool any_stage(Test test) {
  for (int32_t i = 0; i < stage_count(); ++i)
    if (test(*credit_stages()->GetStage(i))) return true;
  return false;
}

template <typename Test>
bool all_three_stages(Test test) {
  if (stage_count() != kFullCreditStages) return false;
  for (int32_t i = 0; i < kFullCreditStages; ++i)
    if (!test(*credit_stages()->GetStage(i))) return false;
  return true;
}

template <typename Test>
bool every_source(const StageResultData &stage, Test test) {
  int32_t count = stage.source_count < kStageSourceMusics ? stage.source_count : kStageSourceMusics;
  int32_t passed = 0;
  for (int32_t i = 0; i < count; ++i) {
    const MusicInfoData *music = FindMusicInfo(stage.source_musics[i]);
    if (music && test(*music)) ++passed;
  }
  return passed == count;
}

// The partner count after checking it is not 0, clamped into 1..3.
int32_t partners_of(const StageResultData &stage) {
  return stage.partner_count < 1 ? 1 : stage.partner_count > 3 ? 3 : stage.partner_count;
}

}  // namespace

bool achievement_all_stages_grade(const int32_t *a) {
  return all_three_stages([a](const StageResultData &s) { return s.player.score_grade >= a[0]; });
}

bool achievement_all_stages_clear(const int32_t *a) {
  return all_three_stages([a](const StageResultData &s) { return s.player.clear_mark >= a[0]; });
}

bool achievement_saved_three_at_once(const int32_t *) {
  return any_stage([](const StageResultData &s) {
    if (s.partner_count == 0 || s.player.clear_mark < kClearedMark) return false;
    int32_t saved = 0;
    for (int32_t i = 0; i < partners_of(s); ++i) {
      const StagePartnerResult &p = s.partners[i];
      if (p.player_index >= 0 && p.player_index <= 3 && p.clear_mark < kClearedMark &&
          GetGaugeOption(p.settings) == kGaugeOptionEffective)
        ++saved;
    }
    return saved >= 3;
  });
}

bool achievement_four_player_match(const int32_t *) {
  return any_stage([](const StageResultData &s) {
    return s.partner_count != 0 && s.player.clear_mark >= kClearedMark && partners_of(s) >= 3;
  });
}

bool achievement_mix_genre_only(const int32_t *a) {
  return any_stage([a](const StageResultData &s) {
    return s.generated_music &&
           every_source(s, [a](const MusicInfoData &m) { return m.IsGenre(a[0]); });
  });
}

bool achievement_mix_clear(const int32_t *a) {
  return any_stage(
      [a](const StageResultData &s) { return s.generated_music && s.player.clear_mark >= a[0]; });
}

bool achievement_mix_faster_than_sources(const int32_t *) {
  return any_stage([](const StageResultData &s) {
    return s.generated_music && every_source(s, [&s](const MusicInfoData &m) {
             return (uint32_t)m.GetBpmMaxRaw() < s.lowest_tempo;
           });
  });
}

bool achievement_mix_slower_than_sources(const int32_t *) {
  return any_stage([](const StageResultData &s) {
    return s.generated_music && every_source(s, [&s](const MusicInfoData &m) {
             return (uint32_t)m.GetBpmMinRaw() > s.highest_tempo;
           });
  });
}
