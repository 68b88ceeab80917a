// The play scene's parts that stand alone: the timing adjustments' lines
// and their bounds, the play screen's answers without a play, the
// stage-music guard and the stage the play hands over.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <regex>
#include <string>

#include "app-debug-config.h"
#include "app-debug-trace.h"
#include "chart-qel.h"
#include "device-monitor.h"
#include "device-table.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-manager.h"
#include "gamedata-player-params.h"
#include "gamedata-player.h"
#include "gamedata-records.h"
#include "gamedata-stage-result.h"
#include "chart-generator.h"
#include "chartload/load-fixture.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-reports.h"
#include "kzm-test-core.h"
#include "kzm-vfs.h"
#include "play-button-lane.h"
#include "play-clock.h"
#include "play-note-data.h"
#include "play-objects.h"
#include "play-scene.h"
#include "play-timing.h"
#include "play-work.h"
#include "tl2d-texture-prim.h"

namespace {

class scene_Timing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { core_.emplace(); }
  static void TearDownTestSuite() {
    core_->shutdown();
    core_.reset();
  }
  void SetUp() override {
    AdjKeyDrawAdjTime("0");
    AdjKeyGeoHitAdjTime("3");
    AdjKeyAirHitAdjTime("0");
    AdjKeyScoreAdjTime("0");
  }
  void TearDown() override { SetUp(); }

  static int32_t Monitor() {
    CMonitorDevice *monitor = GetMonitorDevice();
    return monitor ? monitor->GetMonitorType() : 0;
  }

  static std::optional<kzm_test::booted_core> core_;
};

std::optional<kzm_test::booted_core> scene_Timing::core_;

TEST_F(scene_Timing, LinesSetTheirValueOnlyWhereTheirConditionsHold) {
  std::string pc = std::to_string(GetPcNumber()), other = std::to_string(GetPcNumber() + 1);
  std::string monitor = std::to_string(Monitor());
  struct Row {
    std::string line;
    int32_t button, laser;
    double draw, score;
  } rows[] = {
      {"geohitadjtime:5", 5, 0, 0.0, 0.0},
      {":geohitadjtime:5", 5, 0, 0.0, 0.0},
      {"airhitadjtime:-2", 3, -2, 0.0, 0.0},
      {"[PC=" + pc + "][MONITOR=" + monitor + "]drawadjtime:-0.8", 3, 0, -0.8, 0.0},
      {"drawadjtime:-0.8[PC=" + pc + "]", 3, 0, -0.8, 0.0},
      {"[PC=" + other + "][MONITOR=" + monitor + "]drawadjtime:-0.8", 3, 0, 0.0, 0.0},
      {"[NOSUCH=1]geohitadjtime:7", 3, 0, 0.0, 0.0},
      {"[PC=" + pc + "geohitadjtime:7", 3, 0, 0.0, 0.0},
      {"nosuchkey:7", 3, 0, 0.0, 0.0},
      {"scoreadjtime:2", 3, 0, 0.0, 2.0},
      {"geohitadjtime:", 3, 0, 0.0, 0.0},
      {"geohitadjtime:%n%s", 3, 0, 0.0, 0.0},
      // Outside the player's own ranges: refused.
      {"drawadjtime:9", 3, 0, 0.0, 0.0},
      {"geohitadjtime:17", 3, 0, 0.0, 0.0},
      {"airhitadjtime:-17", 3, 0, 0.0, 0.0},
      {"scoreadjtime:1e300", 3, 0, 0.0, 0.0},
      {"drawadjtime:4", 3, 0, 4.0, 0.0},
      {"geohitadjtime:-16", -16, 0, 0.0, 0.0},
  };
  for (const Row &row : rows) {
    SetUp();
    ApplyTimingAdjustLine(row.line.c_str());
    EXPECT_EQ(GetButtonJudgeOffset(), row.button) << row.line;
    EXPECT_EQ(GetLaserJudgeOffset(), row.laser) << row.line;
    EXPECT_DOUBLE_EQ(GetDefaultDrawOffset(), row.draw) << row.line;
    EXPECT_DOUBLE_EQ(GetChartScoreAdjustment(), row.score) << row.line;
  }
}

TEST_F(scene_Timing, LaterLinesOverwriteEarlierOnes) {
  ApplyTimingAdjustLine("geohitadjtime:5");
  ApplyTimingAdjustLine("geohitadjtime:-1");
  ApplyTimingAdjustLine("geohitadjtime:99");
  EXPECT_EQ(GetButtonJudgeOffset(), -1);
}

TEST(scene_Screen, NoPlayMeansTheEndAtOnce) {
  int32_t before = cUtBase::GetLiveCount();
  {
    cGameScreen screen;
    EXPECT_FALSE(screen.IsLoaded());
    EXPECT_FALSE(screen.Init(nullptr));
    EXPECT_EQ(screen.work, nullptr);
    EXPECT_EQ(screen.Update(), 1);
    screen.Draw();
    screen.Finish();
    EXPECT_EQ(screen.work, nullptr);
  }
  EXPECT_EQ(cUtBase::GetLiveCount(), before);
}

// An ended work stays ended: the screen reports the end, never steps again.
TEST(scene_Screen, EndedWorkAnswersTheEnd) {
  int32_t before = cUtBase::GetLiveCount();
  {
    cGameScreen screen;
    screen.work = new cGSWork;
    for (int32_t state : {(int32_t)cGSWork::kNone, (int32_t)cGSWork::kEnded}) {
      screen.work->state = state;
      EXPECT_EQ(screen.Update(), 1) << state;
      EXPECT_EQ(screen.work->state, state);
    }
  }
  EXPECT_EQ(cUtBase::GetLiveCount(), before);
}

PlayMusicRecord Request(int32_t music, int32_t stage) {
  PlayMusicRecord record = {};
  record.musicId = music;
  record.stage = stage;
  record.difficulty = 2;
  return record;
}

TEST(scene_Guard, Max300AnswersTheStagesMusic) {
  ResetStageMusicGuard();
  EXPECT_EQ(LogMax300(7, "unarmed"), 7);
  RecordStageMusic(Request(101, 0), true);
  EXPECT_EQ(LogMax300(101, "same"), 101);
  EXPECT_EQ(LogMax300(102, "other"), 101);
  RecordStageMusic(Request(103, 1), true);
  EXPECT_EQ(LogMax300(104, "second stage"), 103);
  // Stage 4 and above is not recorded: the guard is disarmed.
  RecordStageMusic(Request(105, 4), true);
  EXPECT_EQ(LogMax300(105, "fifth"), 105);
  // The tutorial's music, and a play that does not count, neither.
  RecordStageMusic(Request(kTutorialMusicId, 0), true);
  EXPECT_EQ(LogMax300(1, "tutorial"), 1);
  RecordStageMusic(Request(106, 2), false);
  EXPECT_EQ(LogMax300(1, "demo"), 1);
  // A first stage clears what the credit before recorded.
  RecordStageMusic(Request(107, 0), true);
  EXPECT_EQ(LogMax300(1, "new credit"), 107);
  ResetStageMusicGuard();
  EXPECT_EQ(LogMax300(1, "reset"), 1);
}

class StageScene : public CGameScene {
 public:
  StageScene() { m_pGameSceneWork = GetGameSceneWork(); }
  void Take(const PlayMusicRecord &record) { record_ = record; }
};

using scene_Stage = scene_Timing;

// The stage keeps the play's judgement table whole and the chips' timing
// classes 1..7 (early to late) the button lane counted; without a chart
// cursor its frame counters read -1.
TEST_F(scene_Stage, TheStageKeepsTheTalliesAndTheChipsTiming) {
  CreateAllGameData();
  cGameSceneWork *work = GetGameSceneWork();
  work->musicId = 101;
  work->frame = nullptr;
  work->tallies[0][3] = 7;
  work->tallies[4][1] = 5;
  work->tallies[11][8] = 2;
  TimingHistogram histogram;
  for (int32_t offset : {-20, -5, -2, -1, 0, 0, 1, 2, 5, 20}) histogram.Add(offset, 0);
  work->laneStatistics = &histogram;
  StageScene().SetStageResultGameData();
  work->laneStatistics = nullptr;
  std::memset(work->tallies, 0, sizeof work->tallies);

  const StageResultData *stage = GetStageResultGameData()->GetLastStage();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->player.tallies.counters[0][3], 7);
  EXPECT_EQ(stage->player.tallies.counters[4][1], 5);
  EXPECT_EQ(stage->player.tallies.counters[11][8], 2);
  EXPECT_EQ(stage->player.tallies.counters[0][0], 0);
  const uint16_t timing[7] = {1, 1, 1, 2, 1, 1, 1};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(stage->report.just_checker[i], timing[i]) << i;
  EXPECT_EQ(stage->report.drop_frame, 0xFFFF);
  EXPECT_EQ(stage->report.drop_frame_max, 0xFFFF);
  EXPECT_EQ(stage->report.drop_count, 0xFFFF);
  EXPECT_EQ(stage->report.dfmt, -1);
  DestroyAllGameData();
}

// A generated music's stage keeps its parts, the report at most eight
// with their difficulties, and its chart's tempo range in hundredths
// (truncated); a chart that does not read leaves the range 0.
TEST_F(scene_Stage, AGeneratedStageKeepsItsPartsAndItsChartsTempoRange) {
  kzm_test::host_folder folder("generated-data");
  ASSERT_GT(kzm_fs_mount("/data", folder.path().c_str(), "fs", nullptr), 0);
  folder.write("music/mix.qel", play_test::CurrentChart("", 10,
                                                         "001,01,00\t120.0\t4\n003,01,00\t187.456\t4\n"
                                                         "005,01,00\t90.5\t4\n"));
  std::vector<SourcePart> parts;
  for (int32_t i = 0; i < 10; ++i) parts.push_back({1501 + i, i % 3});
  const struct {
    const char *chart;
    uint32_t lowest, highest;
  } cases[] = {{"/data/music/mix.qel", 9050, 18745}, {"/data/music/missing.qel", 0, 0}, {nullptr, 0, 0}};
  for (const auto &c : cases) {
    StageResultData stage;
    ClearStageResult(&stage);
    FillGeneratedStage(parts, c.chart, &stage);
    EXPECT_EQ(stage.lowest_tempo, c.lowest) << (c.chart ? c.chart : "no chart");
    EXPECT_EQ(stage.highest_tempo, c.highest) << (c.chart ? c.chart : "no chart");
    ASSERT_EQ(stage.source_count, 10);
    EXPECT_EQ(stage.source_musics[9], 1510);
    ASSERT_EQ(stage.report.source_count, kStageReportSources);
    EXPECT_EQ(stage.report.sources[7].music_id, 1508);
    EXPECT_EQ(stage.report.sources[7].difficulty, 1);
  }
  kzm_fs_umount("/data");
}

// What the attach takes: the printer's queue waits while a song plays
// (not the tutorial's, nor in a demo), a blaster stage counts on the
// profile, and the laser cursors take the player's colours.
TEST_F(scene_Stage, TheAttachHoldsThePrintsCountsABlasterStageAndTakesTheCursorColours) {
  CreateAllGameData();
  GetPlayerSettingRecord()->eff_c_left = 3;
  GetPlayerSettingRecord()->eff_c_right = 2;
  cGameSceneWork *work = GetGameSceneWork();
  const struct {
    int32_t music, blaster;
    bool demo;
    int32_t held;
    uint32_t blasterCount;
  } cases[] = {{101, 0, false, 10800, 0}, {kTutorialMusicId, 0, false, 0, 0}, {101, 0, true, 0, 0},
               {101, 2, false, 10800, 1}};
  for (const auto &c : cases) {
    *GetRealGeneratorGameData()->DelayFrames() = 0;
    GetPlayerInfoRecord()->blaster_count = 0;
    work->demoMode = c.demo;
    work->leftCursorColour = 0;
    work->rightCursorColour = 1;
    PlayMusicRecord record = Request(c.music, 0);
    record.blaster = c.blaster;
    StageScene scene;
    ASSERT_TRUE(scene.OnAttachScene((intptr_t)&record));
    EXPECT_EQ(*GetRealGeneratorGameData()->DelayFrames(), c.held) << c.music << (c.demo ? " demo" : "");
    EXPECT_EQ(GetPlayerInfoRecord()->blaster_count, c.blasterCount) << c.blaster;
    EXPECT_EQ(work->leftCursorColour, 3);
    EXPECT_EQ(work->rightCursorColour, 2);
  }
  work->demoMode = false;
  ResetStageMusicGuard();
  DestroyAllGameData();
}

// Each load step logs its time; under the developer's debug bit the test
// chart is played instead of the request's, and a step that fails names
// the file it could not load.
TEST_F(scene_Stage, TheLoadStepsLogTheirTimeAndTheDebugBitPlaysTheTestChart) {
  kzm_test::host_folder folder("test-chart-data");
  ASSERT_GT(kzm_fs_mount("/data", folder.path().c_str(), "fs", nullptr), 0);
  folder.write("music/test.qel", play_test::CurrentChart(""));
  folder.write("config.txt", "[DEBUG]\n100\n");
  PlayMusicRecord record = Request(101, 0);
  std::strcpy(record.chartPath, "/data/music/missing.qel");
  std::strcpy(record.soundPath, "/data/music/missing.t8v");
  StageScene scene;
  scene.Take(record);
  const struct {
    const char *config;
    bool loaded;
  } cases[] = {{"no-such-config.txt", false}, {"config.txt", true}};
  for (const auto &c : cases) {
    core_->reset_logged();
    LoadDebugConfig(folder.file(c.config).c_str());
    cNoteData noteData;
    EXPECT_EQ(scene.LoadChart(&noteData), c.loaded) << c.config;
    ASSERT_TRUE(core_->wait_logged("qel Load ")) << c.config;
    EXPECT_TRUE(std::regex_search(core_->logged(), std::regex("I:CGameScene: qel Load [0-9]+ms"))) << c.config;
    EXPECT_EQ(core_->logged().find("W:CGameScene: LoadErr /data/music/missing.qel") != std::string::npos, !c.loaded);
  }
  LoadDebugConfig(folder.file("no-such-config.txt").c_str());
  core_->reset_logged();
  EXPECT_FALSE(scene.LoadMusic());
  ASSERT_TRUE(core_->wait_logged("W:CGameScene: LoadErr /data/music/missing.t8v"));
  EXPECT_TRUE(std::regex_search(core_->logged(), std::regex("I:CGameScene: q7w Load [0-9]+ms")));
  kzm_fs_umount(kQelMountPoint);
  kzm_fs_umount("/data");
}

// A crash report names the scene's phase while a step runs, and that the
// step was left once it is over.
TEST_F(scene_Stage, TheLastMessageNamesThePhaseWhileAStepRuns) {
  class PhaseScene : public CGameScene {
   public:
    void LoadInThread() override {}
    void MoveAlways() override { during = GetLastMessage(); }
    std::string during;
  } scene;
  scene.OnMove(false, 0);
  EXPECT_EQ(scene.during, "P0");
  EXPECT_EQ(GetLastMessage(), "end switch");
  scene.JoinLoadThread();
}

// The parameter list of the recently played mixes.
enum { kRecentMixesList = 8, kRecentMixesId = 3 };

// A finished play keeps the player's last music for the effective and
// the excessive gauge only; a generated music goes first in the recent
// mixes instead.
TEST_F(scene_Stage, OnlyTheEffectiveAndExcessiveGaugesKeepTheLastMusic) {
  CreateAllGameData();
  cGameSceneWork *work = GetGameSceneWork();
  work->frame = nullptr;
  const struct {
    int32_t gaugeKind;
    bool generated;
    int32_t lastMusic;
  } cases[] = {{0, false, 102}, {2, false, 102}, {1, false, 4}, {3, false, 4}, {12, false, 4}, {0, true, 4}};
  for (const auto &c : cases) {
    GetPlayerSettingRecord()->last_music_id = 4;
    work->musicId = 102;
    work->difficulty = 2;
    work->gaugeKind = c.gaugeKind;
    work->generatedMusic = c.generated;
    work->generatedId = 77;
    StageScene().HandOverPlay();
    EXPECT_EQ(GetPlayerSettingRecord()->last_music_id, c.lastMusic) << c.gaugeKind << (c.generated ? " mix" : "");
    EXPECT_EQ(IsRecentMusic(102), c.lastMusic == 102) << c.gaugeKind;
    const PlayerParamData *mixes = GetPlayerParamGameData()->FindList(kRecentMixesList, kRecentMixesId);
    EXPECT_EQ(mixes && mixes->GetValue(0) == 77, c.generated) << c.gaugeKind;
    DestroyAllGameData();
    CreateAllGameData();
  }
  work->gaugeKind = 0;
  work->generatedMusic = false;
  DestroyAllGameData();
}

// The stage keeps the play mode the play was started in, and the track
// save and the play-end report send its code: the skill analyzer, the
// blaster and the paradise modes have codes of their own, the standard
// play, the card entry's mode before a choice and a local matching
// without its link report as the standard play.
TEST_F(scene_Stage, TheReportsSendTheGameModeOfThePlayedStage) {
  cGameSceneWork *work = GetGameSceneWork();
  work->frame = nullptr;
  work->musicId = 102;
  const struct {
    int32_t playMode, reported;
  } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 2}, {4, 3}, {5, 4}, {7, 0}};
  for (const auto &c : cases) {
    CreateAllGameData();
    SetPlayMode(c.playMode);
    StageScene().SetStageResultGameData();
    TrackResultRecord track;
    ASSERT_TRUE(BuildStageReport(false, &track)) << c.playMode;
    EXPECT_EQ(track.mode, (uint32_t)c.reported) << c.playMode;
    PlayEndRecord end;
    ASSERT_TRUE(BuildPlayEndReport(&end)) << c.playMode;
    EXPECT_EQ(end.mode, (uint32_t)c.reported) << c.playMode;
    DestroyAllGameData();
  }
  SetPlayMode(0);
}

// The track save tells how the chart was played: "notes_option" 1 for
// shuffled lanes, 2 for a mirrored chart, both 3; the extra track is the
// stage played once the credit's stages are over, and an event folder's
// play is the one started with the folder's value.
TEST_F(scene_Stage, TheTrackSaveSendsTheNotesOptionsAndTheExtraAndEventFlags) {
  cGameSceneWork *work = GetGameSceneWork();
  work->frame = nullptr;
  work->musicId = 102;
  const struct {
    bool mirrored, shuffled, extra;
    int32_t eventValue;
    uint32_t notesOption;
  } cases[] = {{false, false, false, 0, 0}, {false, true, false, 0, 1}, {true, false, false, 0, 2},
               {true, true, true, 0, 3},    {false, false, true, 0, 0}, {false, false, false, 5, 0}};
  for (const auto &c : cases) {
    CreateAllGameData();
    SetPlayMode(0);
    StageResultData played;
    ClearStageResult(&played);
    played.player.clear_mark = 2;
    for (int32_t stage = 0; c.extra && stage < GetStageCountForMode(0); ++stage)
      GetStageResultGameData()->AddStage(played);
    cNoteData chart;
    chart.mirror = c.mirrored;
    if (c.shuffled) std::strcpy(chart.laneOrder, "abcd");
    work->noteData = &chart;
    work->coursePlay = c.eventValue;
    StageScene().SetStageResultGameData();
    work->noteData = nullptr;
    work->coursePlay = 0;
    TrackResultRecord track;
    ASSERT_TRUE(BuildStageReport(false, &track));
    EXPECT_EQ(track.notes_option, c.notesOption) << c.mirrored << c.shuffled;
    EXPECT_EQ(track.is_extrack, c.extra ? 1 : 0) << c.extra;
    EXPECT_EQ(track.is_omega, c.eventValue != 0 ? 1 : 0) << c.eventValue;
    DestroyAllGameData();
  }
}

// A play's primitives keep the texel bias the last play left (this
// cabinet's PC number is above one), and the scenes between keep theirs.
TEST(scene_Scene, ThePlaysTexelBiasPassesFromPlayToPlay) {
  float outside[4], inPlay[4];
  TL2D::GetDefaultTexelBias(outside);
  const float played[4] = {0.1f, 0.3f, 0.4f, 0.5f};
  {
    CGameScene first;
    TL2D::SetDefaultTexelBias(played);
  }
  float between[4];
  TL2D::GetDefaultTexelBias(between);
  {
    CGameScene second;
    TL2D::GetDefaultTexelBias(inPlay);
  }
  float after[4];
  TL2D::GetDefaultTexelBias(after);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(between[i], outside[i]) << i;
    EXPECT_EQ(inPlay[i], played[i]) << i;
    EXPECT_EQ(after[i], outside[i]) << i;
  }
}

}  // namespace
