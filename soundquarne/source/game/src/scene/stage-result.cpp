// The play's stage for the stage results, and the stage-music guard that
// keeps the music each stage of the credit started with.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chart-qel.h"
#include "gamedata-manager.h"
#include "gamedata-stage-result.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-reports.h"
#include "genmusic-system.h"
#include "kzm-log.h"
#include "play-button-lane.h"
#include "play-cursor.h"
#include "play-frame.h"
#include "play-player-entry.h"
#include "play-scene.h"
#include "play-work.h"
#include "scene/stage-partners.h"

namespace {

// Turns the finished play into one StageResultData, adds it to the stage results and returns the
// clear mark, by which the scene counts a failed stage. Small helpers each fill one part of the
// result from the work. The guard is shared by the plays of a credit: RecordStageMusic notes the
// music when a play is attached, and LogMax300 holds the work's music id against that note when
// the result is built.
const char kGuardModule[] = "CGameScene";
constexpr int32_t kGuardStages = 4;
static_assert(sizeof(PlayTallyBlock::counters) == sizeof(cGameSceneWork::tallies), "the tallies are copied whole");

struct StageMusic {
  int32_t music, difficulty, gaugeOption, excessive, blaster, matched;
};

// The index stage moves only after RecordStageMusic has checked its range, so stages[stage] is a
// valid entry even before the first record. Armed tells whether that entry belongs to the current
// play.
struct StageMusicGuard {
  StageMusic stages[kGuardStages] = {};
  int32_t stage = 0;
  bool armed = false;
};

StageMusicGuard g_guard;

// The chips' timing classes 1..7 (early to late, the exact ones in the
// middle) as the button lane counted them, nothing without the lane.
void FillJustChecker(const cGameSceneWork &work, StageReportFacts *report) {
  const TimingHistogram *histogram = static_cast<const TimingHistogram *>(work.laneStatistics);
  if (!histogram) return;
  // Bins count from 1 and the report's array from 0, so bin 1 lands in element 0.
  for (int32_t i = 0; i < (int32_t)(sizeof report->just_checker / sizeof report->just_checker[0]); ++i)
    report->just_checker[i] = (uint16_t)histogram->GetBinTotal(i + 1);
}

// The frames the chart's tick jumped, its longest run of them and where it
// began, and the runs; all -1 without a cursor.
void FillDroppedFrames(const cGameSceneWork &work, StageReportFacts *report) {
  const cNoteCursor *cursor = work.frame ? work.frame->GetCursor() : nullptr;
  // In the 16-bit fields the -1 is kept as 65535.
  report->drop_frame = (uint16_t)(cursor ? cursor->jumpFrames : -1);
  report->drop_frame_max = (uint16_t)(cursor ? cursor->longestRun : -1);
  report->drop_count = (uint16_t)(cursor ? cursor->runCount : -1);
  report->dfmt = cursor ? cursor->longestRunTick : -1;
}

// The mix the player chose and the plan's seed go with the generated
// music's parts.
void FillGeneratedMusic(const cGameSceneWork &work, StageResultData *stage) {
  // Set before the lookup, so the mix id is reported even when the system holds no generated
  // music.
  stage->report.mix_id = work.generatedId;
  const auto *generated = VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem()->GetGeneratedMusic();
  if (!generated) return;
  stage->report.generator_seed = generated->GetGeneratedId();
  FillGeneratedStage(generated->GetSourceParts(), generated->GetChartPath(), stage);
}

}  // namespace

// Appends the parts to two lists, each with its own limit, so a part may still fit one when the
// other is full; parts past a limit are dropped. Without a readable chart or any tempo, the tempo
// fields stay as the caller left them.
void FillGeneratedStage(const std::vector<SourcePart> &parts, const char *chartPath, StageResultData *stage) {
  StageReportFacts &report = stage->report;
  for (const SourcePart &part : parts) {
    if (stage->source_count < kStageSourceMusics) stage->source_musics[stage->source_count++] = part.musicId;
    if (report.source_count < kStageReportSources) report.sources[report.source_count++] = {part.musicId, part.grade};
  }
  CQelFile chart;
  if (!chartPath || !chart.Load(chartPath)) return;
  const std::vector<TempoInfo> &tempos = chart.GetData().tempos;
  // An empty list has to leave here, because both iterators are dereferenced below.
  if (tempos.empty()) return;
  auto [lowest, highest] = std::minmax_element(
      tempos.begin(), tempos.end(), [](const TempoInfo &a, const TempoInfo &b) { return a.tempo < b.tempo; });
  // Tempos are kept in hundredths with the rest cut off: 128.5 becomes 12850.
  stage->lowest_tempo = (uint32_t)(lowest->tempo * 100);
  stage->highest_tempo = (uint32_t)(highest->tempo * 100);
}

// Gives 'n' for 0 up to 'm' for 4, and '?' for anything outside.
char DifficultyLetter(int32_t difficulty) {
  static const char kDifficultyLetters[] = "naeim";
  return difficulty >= 0 && difficulty < 5 ? kDifficultyLetters[difficulty] : '?';
}

// Disarms before the checks, so a demo, the tutorial or a stage outside 0 to 3 goes unguarded
// instead of being compared with the music of an earlier stage.
void RecordStageMusic(const PlayMusicRecord &record, bool counts) {
  g_guard.armed = false;
  if (!counts || record.musicId == kTutorialMusicId || record.stage < 0 || record.stage >= kGuardStages)
    return;
  // Stage 0 starts the list anew, so no entry of the credit before remains. The matched count
  // starts at -1 until SetStageMatchedCount sets it.
  if (record.stage == 0) std::fill(std::begin(g_guard.stages), std::end(g_guard.stages), StageMusic{});
  g_guard.stages[record.stage] = {record.musicId, record.difficulty, record.playMode,
                                  record.excessive, record.blaster, -1};
  g_guard.stage = record.stage;
  g_guard.armed = true;
}

// Returns the id to store. With the guard armed and music 120 recorded, an id of 121 is logged and
// 120 comes back; unarmed, the id passes unchanged.
int32_t LogMax300(int32_t id, const char *label) {
  const StageMusic &recorded = g_guard.stages[g_guard.stage];
  if (!g_guard.armed || id == recorded.music) return id;
  log_warning(kGuardModule, "Max300! %.31s st%d mid%d-%d%c %d %d %d %d", label, g_guard.stage, id,
              recorded.music, DifficultyLetter(recorded.difficulty), recorded.gaugeOption,
              recorded.excessive, recorded.blaster, recorded.matched);
  return recorded.music;
}

void ResetStageMusicGuard() { g_guard = StageMusicGuard{}; }

// The count goes to the stage recorded last and is read only for the warning in LogMax300.
void SetStageMatchedCount(int32_t count) { g_guard.stages[g_guard.stage].matched = count; }

int32_t CGameScene::SetStageResultGameData() {
  const cGameSceneWork &work = *m_pGameSceneWork;
  StageResultData stage;
  ClearStageResult(&stage);
  stage.music_id = (uint32_t)LogMax300(work.musicId, "SetStageResultGameData");
  stage.blaster_gate = work.blasterValue;
  StagePlayerResult &player = stage.player;
  PlayerEntryRecord own;
  BuildPlayerEntry(&own);
  ReadStageSettings(own, &player.settings);
  // Clamped while still signed, since a negative score cast to unsigned would become a huge one.
  int32_t score = std::clamp(work.score, 0, (int32_t)kScoreMax);
  int32_t gauge = work.GetCurrentGauge();
  // Has to follow ReadStageSettings, which fills the same field from the entry's byte.
  player.settings.gauge_option = (uint8_t)work.gaugeKind;
  player.difficulty = work.difficulty;
  player.clear_mark = GetClearMark((uint32_t)score, gauge, work.errorCount, work.gaugeKind, 0, true,
                                   false, work.arsSwitched);
  player.score_grade = GetScoreGrade(score, kScoreMax);
  player.score = (uint32_t)score;
  // The float cast keeps the fraction; whole-number division would give 0 for any gauge below the
  // maximum.
  player.gauge_rate = work.GetGauge(kGaugeNormal) / (float)kGaugeMax;
  player.chosen_gauge_rate = work.GetGauge(kGaugeHard) / (float)kGaugeMax;
  // Whole percent, rounded down: a gauge of 7050 gives 70.
  player.rate = (uint8_t)(gauge / 100);
  player.max_chain = work.maxChain;
  player.critical = work.criticalCount;
  player.near = work.nearCount;
  player.error = work.errorCount;
  player.completion_ratio = work.GetProgress();
  std::memcpy(player.tallies.counters, work.tallies, sizeof player.tallies.counters);
  stage.stage_state = GetCurrentStageState(false) == kGameOverStageState;
  // The stage played in the slot past the credit's last is the extra
  // track; a play the event folder started carries the folder's value.
  stage.report.is_extrack = stage.stage_state;
  stage.report.is_omega = work.coursePlay != 0;
  stage.report.option_word = GetEntryFlags(own);
  stage.generated_music = work.generatedMusic;
  if (work.generatedMusic) FillGeneratedMusic(work, &stage);
  stage.report.btn_rate = (uint32_t)work.GetChipRate();
  stage.report.long_rate = (uint32_t)work.GetLongRate();
  stage.report.vol_rate = (uint32_t)work.GetLaserRate();
  FillJustChecker(work, &stage.report);
  FillDroppedFrames(work, &stage.report);
  // Without a history the whole graph is set to 0xFF bytes, which overwrites anything a failed
  // call put there.
  if (!work.frame || !work.frame->GetGaugeHistory(stage.gauge_graph, work.activeGauge))
    std::memset(stage.gauge_graph, -1, sizeof stage.gauge_graph);
  FillStagePartners(work, &stage);
  CStageResultGameData *stages = GetStageResultGameData();
  // Without a store the stage is dropped, yet the clear mark is still returned, so a failed stage
  // counts all the same.
  if (stages) stages->AddStage(stage);
  log_info(kGuardModule, "stage %d: mid%d score %d near %d error %d max chain %d clear mark %d",
           record_.stage, (int)stage.music_id, score, player.near, player.error, player.max_chain,
           player.clear_mark);
  log_info(kGuardModule, "partners of stage %d: %d", record_.stage, stage.partner_count);
  return player.clear_mark;
}
