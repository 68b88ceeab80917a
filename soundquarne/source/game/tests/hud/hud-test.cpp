// The play HUD over its swatch packages (13 the HUD, 15 the lane frame, 18
// the marks) on the recording device: the layer set's rows and the
// background's text, the intro and finish states with the crew's game-in
// line, the score, chain and
// numbers with the adjust panel, the lamps and the early/late indicator,
// the gauge with the skill bonus, and the marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app-stage-loading.h"
#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "hud/hud-fixture.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"

namespace {

using hud_test::HudTest;

using hud_Layers = HudTest;
using hud_Intro = HudTest;
using hud_Numbers = HudTest;
using hud_LaneFrame = HudTest;
using hud_Gauge = HudTest;

TEST_F(hud_Layers, BackgroundPartsByCommaQuoteAndColon) {
  const struct {
    const char *text;
    int32_t part;
    const char *name;
    int32_t offset;
  } cases[] = {{"bg_a:5,bg_b,bg_c", 0, "bg_a", 5},
               {"bg_a:5,bg_b,bg_c", 1, "bg_b", 0},
               {"bg_a,\"bg,b\":-2,bg_c", 1, "bg,b", -2},
               {"bg_a,bg_b\r\n,bg_c", 2, "", 0},
               {"bg_a", 2, "", 0},
               {nullptr, 0, "", 0},
               {"bg:x", 0, "bg", 0}};
  for (const auto &c : cases) {
    char name[kHudBackgroundNameBytes];
    int32_t offset = -1;
    ReadBackgroundPart(name, c.text, c.part, &offset);
    EXPECT_STREQ(name, c.name) << (c.text ? c.text : "null") << " " << c.part;
    EXPECT_EQ(offset, c.offset) << (c.text ? c.text : "null") << " " << c.part;
  }
  // A part keeps 127 characters.
  char name[kHudBackgroundNameBytes];
  int32_t offset;
  ReadBackgroundPart(name, std::string(300, 'a').c_str(), 0, &offset);
  EXPECT_EQ(std::string(name).size(), 127u);
}

TEST_F(hud_Layers, RowsOfTheBackground) {
  HudLayerRow rows[kHudMaxRows];
  // Part 0 with '#' goes under the lanes with the create flag; row 3 still
  // takes part 0's offset.
  EXPECT_EQ(BuildHudLayerRows(3, 90, "mv_a#more:3,mv_b:1,mv_c:2", false, 0, rows), 11);
  EXPECT_STREQ(rows[6].movie, "mv_a");
  EXPECT_EQ(rows[6].priority, 2);
  EXPECT_EQ(rows[6].flags, 1u);
  EXPECT_EQ(rows[3].priority, 43 + 3 + 2);
  EXPECT_STREQ(rows[3].movie, "bg_all");
  EXPECT_EQ(rows[9].priority, 43 + 1);
  EXPECT_TRUE(rows[9].visible);
  EXPECT_EQ(rows[10].priority, 43 + 2 + 3);
  EXPECT_EQ(rows[8].package, -1);  // no matching picture
  BuildHudLayerRows(3, 90, "mv_a,mv_b,mv_c", false, 0, rows);
  EXPECT_EQ(rows[6].priority, 44);
  EXPECT_EQ(rows[6].flags, 0u);
  BuildHudLayerRows(76, 90, "", true, 0, rows);
  EXPECT_STREQ(rows[3].movie, "ap_bg_all");
  EXPECT_EQ(rows[6].package, -1);  // an empty part makes no layer
  EXPECT_STREQ(rows[8].movie, "chara_usr");
  // The part monitors of a generated music, at most 30.
  EXPECT_EQ(BuildHudLayerRows(3, 90, "", false, 4, rows), 15);
  EXPECT_STREQ(rows[14].movie, "ap_monitor");
  EXPECT_EQ(rows[14].package, 224);
  EXPECT_EQ(BuildHudLayerRows(3, 90, "", false, 99, rows), 41);
}

TEST_F(hud_Layers, TheHiSpeedPopUpRowAndTheNumbers) {
  auto hud = Make();
  // Row 2 is the pop-up of package 13; rows of packages not loaded stay
  // empty.
  ASSERT_EQ(hud->RowCount(), 11);
  EXPECT_NE(hud->RowLayer(2), nullptr);
  EXPECT_EQ(hud->RowLayer(4), nullptr);
  EXPECT_EQ(hud->HiSpeedStep(), 0);  // the speed digits are in
  EXPECT_EQ(cPlayHud::DifficultySprite(0), "lv_01_k1");
  EXPECT_EQ(cPlayHud::DifficultySprite(7), "lv_08_k8");
}

TEST_F(hud_Intro, PhasesWithAndWithoutMatching) {
  auto hud = std::make_unique<cPlayHud>(GetGameSceneWork());
  const float colours[4][4] = {};
  hud->Init(0, 14, "", 16, colours, 0, 0);
  Frame(*hud, -100);
  EXPECT_EQ(hud->state, 4);  // no matching: straight to the game-in
  // One matched player leaves the matching for phase 3 at once; more wait
  // in phase 2 for 300 frames.
  const struct {
    int32_t players, framesInTwo;
  } cases[] = {{1, 0}, {2, 300}};
  for (const auto &c : cases) {
    hud->SetMatchedPlayers(c.players);
    hud->state = 1;
    Frame(*hud, -100);
    int32_t frames = 0;
    while (hud->state == 2 && frames < 1000) {
      Frame(*hud, -100);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesInTwo) << c.players;
    EXPECT_GE(hud->state, 3) << c.players;
  }
}

// The loading screen the chart was chosen behind: lifted above the HUD as
// the intro starts, off screen once the play goes on to the game-in (at
// once alone, when the group is complete matched), freed after the
// game-in, or with the HUD.
TEST_F(hud_Intro, TheLoadingScreenLeavesAsThePlayGoesOnAndIsFreedAfterTheGameIn) {
  auto runUntil = [](cPlayHud &hud, int32_t phase) {
    for (int32_t i = 0; i < 1000 && hud.state < phase; ++i) Frame(hud, -100);
  };
  // The screen's package comes through the scenes' loader.
  GraphicUtility::InitPackageLoader();
  for (int32_t players : {1, 2}) {
    SCOPED_TRACE(players);
    CStageLoading *loading = CStageLoading::Create(30);
    ASSERT_NE(loading, nullptr);
    loading->Setup(1200, 2, 0);
    ASSERT_TRUE(loading->IsShown());
    auto hud = std::make_unique<cPlayHud>(GetGameSceneWork());
    const float colours[4][4] = {};
    ASSERT_TRUE(hud->Init(0, 14, "", 16, colours, 0, 0));
    hud->SetMatchedPlayers(players);
    EXPECT_TRUE(loading->IsShown());
    TL2D::CLayer *layer = loading->GetLayer()->GetLayer();
    int32_t created = layer->GetPriority();
    loading->SetPriority(62);
    int32_t aboveHud = layer->GetPriority();
    loading->SetPriority(30);
    runUntil(*hud, 1);
    EXPECT_NE(created, aboveHud);
    EXPECT_EQ(layer->GetPriority(), aboveHud);
    EXPECT_EQ(loading->GetState(), kStageLoadingReady);
    EXPECT_EQ(loading->IsShown(), players > 1) << hud->state;
    runUntil(*hud, 3);
    EXPECT_FALSE(loading->IsShown());
    EXPECT_EQ(loading->GetState(), kStageLoadingReady);
    runUntil(*hud, 5);
    EXPECT_EQ(hud->state, 5);
    EXPECT_EQ(loading->GetState(), kStageLoadingNone);

    // Torn down before its game-in, the HUD frees it too.
    loading = CStageLoading::Create(30);
    ASSERT_NE(loading, nullptr);
    loading->Setup(1200, 2, 0);
    hud = std::make_unique<cPlayHud>(GetGameSceneWork());
    hud.reset();
    EXPECT_EQ(loading->GetState(), kStageLoadingNone);
    CStageLoading::Destroy();
  }
  GraphicUtility::TermPackageLoader();
}

// The crews' lines played on the sound control, as the shell has them.
bool PlayOnTheSoundControl(int32_t bank, int32_t index) {
  return TLSoundLib2017::CtrlSound::Get().PlayVoice(bank, index, false);
}

// On the null back end over the demo's voice packs: as the HUD comes in,
// crew 39 with its card says the game-in line of bank 14, or music 826's
// own line; another crew says nothing.
TEST_F(hud_Intro, TheCrewSaysItsGameInLineFromItsVoicePack) {
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  ASSERT_TRUE(BootNullSound());
  ASSERT_EQ(sound.GetBankVoices(14).size(), 6u);
  const CrewVoiceHooks hooks = {PlayOnTheSoundControl};
  SetCrewVoiceHooks(&hooks);
  CreateAllGameData();
  PlayerItemData *card = GetPlayerItemGameData()->FindItem(4, 599);
  ASSERT_NE(card, nullptr);
  card->MarkObtained();
  card->param = 1;
  cGameSceneWork *work = GetGameSceneWork();
  const struct {
    int32_t crew, music, voice;  // -1: none
  } cases[] = {{39, 101, 1}, {39, 826, 2}, {38, 101, -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.music);
    sound.StopBank(14);
    SetPlayerCrewId(c.crew);
    work->musicId = c.music;
    auto hud = std::make_unique<cPlayHud>(work);
    const float colours[4][4] = {};
    ASSERT_TRUE(hud->Init(0, 14, "", 16, colours, 0, 0));
    for (int32_t i = 0; i < 200 && !hud->IsIntroDone(); ++i) Frame(*hud, -10);
    ASSERT_TRUE(hud->IsIntroDone());
    for (int32_t voice = 0; voice < 6; ++voice) EXPECT_EQ(sound.IsVoicePlaying(14, voice), voice == c.voice) << voice;
    hud->Release();
  }
  DestroyAllGameData();
  SetCrewVoiceHooks(nullptr);
  sound.Shutdown();
}

TEST_F(hud_Intro, TitleLineEscapesAndDropsAnEmptyArtist) {
  const struct {
    const char *title, *artist;
    bool withArtist;
  } cases[] = {{"t", "", false}, {"t", "\x81\x40", false}, {"t", "a", true}};
  for (const auto &c : cases) {
    std::string line = cPlayHud::FormatTitleLine(c.title, c.artist);
    EXPECT_EQ(line.find(" / ") != std::string::npos, c.withArtist) << c.artist;
    EXPECT_EQ(line.rfind("[c:FFF][dsc:3666:8666][ds:2][sz:22]", 0), 0u);
  }
  EXPECT_NE(cPlayHud::FormatTitleLine("[c:F00]x", "").find("[esc:][c:F00]x[/esc]"),
            std::string::npos);  // A title holding the escape's own end stays literal: it leaves the
  // escape only for a doubled bracket.
  EXPECT_EQ(cPlayHud::FormatTitleLine("a[/esc][sz:99]", ""),
            "[c:FFF][dsc:3666:8666][ds:2][sz:22][esc:]a[/esc][[[esc:]/esc][sz:99][/esc]");
}

TEST_F(hud_Intro, FinishStatesRunToTheEnd) {
  // Chain mark 7 shows nothing but still enters state 1; a clear mark
  // then shows for 121 frames, the end display waits (or is skipped), the
  // shutter closes and the play is over.
  for (bool skip : {false, true}) {
    auto hud = Make();
    hud->ShowChainMark(kChainMarkNone);
    EXPECT_EQ(hud->GetFinishState(), kHudFinishDeciding);
    EXPECT_FALSE(hud->HasMarkLayer());
    EXPECT_TRUE(hud->IsChainMarkDone());
    hud->ShowClearMark(kClearMarkComplete);
    EXPECT_TRUE(hud->HasMarkLayer());
    std::vector<int32_t> seen = {hud->GetFinishState()};
    for (int32_t f = 0; f < 1000 && seen.back() != kHudFinishDone; ++f) {
      Frame(*hud, 5000 + f);
      if (skip && seen.back() == kHudFinishEndDisplay) hud->SkipFinishWait();
      int32_t s = hud->GetFinishState();
      if (s != seen.back()) seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3, 4, 5})) << skip;
  }
  // A mark the table lacks creates nothing but still enters state 2.
  auto hud = Make();
  hud->ShowClearMark(7);
  EXPECT_FALSE(hud->HasMarkLayer());
  EXPECT_EQ(hud->GetFinishState(), kHudFinishMarkShown);
}

TEST_F(hud_Intro, AChainMarkHoldsTheDecisionWhilePlaying) {
  auto hud = Make();
  hud->ShowChainMark(kChainMarkPerfect);
  ASSERT_TRUE(hud->HasMarkLayer());
  EXPECT_FALSE(hud->IsChainMarkDone());
}

TEST_F(hud_Numbers, ScoreCountsUpInThreeStepSizesAndLands) {
  auto hud = Make();
  hud->SetScore(1000000);
  std::vector<std::pair<int64_t, int32_t>> steps;  // step size, count
  int64_t shown = hud->ShownScore();
  for (int32_t f = 0; f < 200 && shown != 1000000; ++f) {
    Frame(*hud, f + 1);
    int64_t step = hud->ShownScore() - shown;
    shown = hud->ShownScore();
    if (steps.empty() || steps.back().first != step)
      steps.push_back({step, 1});
    else
      ++steps.back().second;
  }
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0], (std::pair<int64_t, int32_t>{17190, 49}));
  EXPECT_EQ(steps[1], (std::pair<int64_t, int32_t>{5730, 25}));
  EXPECT_EQ(steps[2], (std::pair<int64_t, int32_t>{573, 25}));
  EXPECT_EQ(steps[3], (std::pair<int64_t, int32_t>{115, 1}));
  EXPECT_EQ(hud->ShownScore(), 1000000);
}

TEST_F(hud_Numbers, ChainWindowByKindAndObject) {
  auto hud = Make();
  // (kind, object) -> the window after the frame.
  const struct {
    int32_t kind, object, window;
  } cases[] = {{0, 0, 59}, {0, 0, 29}, {1, 0, 59}, {1, 1, 59}, {1, 1, 29}};
  int32_t chain = 0;
  for (const auto &c : cases) {
    hud->SetChainState(c.kind, ++chain, c.object, true);
    Frame(*hud, chain);
    EXPECT_EQ(hud->ChainWindow(), c.window) << chain;
  }
}

TEST_F(hud_Numbers, MilestonesFireOnceAndNeverMoveBack) {
  auto hud = Make();
  const struct {
    int32_t chain;
    const char *label;
    int32_t next;
  } cases[] = {{99, "", 100},
               {150, "eff_combo_01", 200},
               {160, "eff_combo_01", 200},
               {0, "eff_combo_01", 200},
               {200, "eff_combo_02", 300}};
  for (const auto &c : cases) {
    hud->SetChainState(0, c.chain, 0, true);
    Frame(*hud, 1);
    EXPECT_EQ(hud->MilestoneLabel(), c.label) << c.chain;
    EXPECT_EQ(hud->NextMilestone(), c.next) << c.chain;
  }
  for (int32_t chain = 300; chain <= 1200; chain += 100) {
    hud->SetChainState(0, chain, 0, true);
    Frame(*hud, 1);
  }
  EXPECT_EQ(hud->MilestoneLabel(), "eff_combo_05");
}

// The milestone's effect plays by the frames' time, none of them drawn:
// within a second it has run through its label and stopped at its end,
// never reaching the next milestone's.
TEST_F(hud_Numbers, TheMilestoneEffectRunsOutByTimeUndrawn) {
  auto hud = Make();
  hud->SetChainState(0, 100, 0, true);
  Frame(*hud, 1);
  TL2D::CLayer *effect = hud->MilestoneLayer();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->IsVisible());
  for (int32_t tick = 2; tick <= 60; ++tick) Frame(*hud, tick);
  EXPECT_EQ(effect->GetCurrentFrame(), effect->GetLabelFrame("eff_combo_02") - 1);
}

TEST_F(hud_Numbers, TheAdjustPanelShowsItsOffsetsWhileOpen) {
  cSpriteNumber panel;
  panel.Create(54, 0.8f);
  panel.Show(1234, 380, 560, 100);
  panel.SetVisible(true);
  panel.SetOffset(0, -3);
  panel.SetOffset(1, 0);
  panel.Update();
  EXPECT_TRUE(panel.IsShown());
  EXPECT_STREQ(panel.DigitName(0), "h_hi_bpm_04");
  EXPECT_STREQ(panel.DigitName(3), "h_hi_bpm_01");
  EXPECT_FALSE(panel.IsOffsetShown(0));  // shut: no offsets
  panel.SetOffsetsOpen(true);
  panel.Update();
  EXPECT_TRUE(panel.IsOffsetShown(0));
  EXPECT_FALSE(panel.IsOffsetShown(1));  // 0 is hidden
  EXPECT_EQ(panel.SignY(0), 564);
  panel.Release();
}

TEST_F(hud_Numbers, AdjustOffsetsClampAndDropTheMinus) {
  const struct {
    int32_t value, clamped, drop;
    bool shown;
  } cases[] = {{-3, -3, 4, true}, {0, 0, 4, false}, {150, 99, 0, true}, {-150, -99, 4, true}};
  for (const auto &c : cases) {
    EXPECT_EQ(cSpriteNumber::ClampedOffset(c.value), c.clamped) << c.value;
    EXPECT_EQ(cSpriteNumber::SignDrop(c.value), c.drop) << c.value;
    EXPECT_EQ(cSpriteNumber::OffsetShown(c.value), c.shown) << c.value;
  }
}

TEST_F(hud_LaneFrame, EarlyLateIndicator) {
  for (int32_t offset : {-2, 0, 2}) EXPECT_EQ(PushTimingIndicator::KindOf(offset), 2) << offset;
  for (int32_t offset : {-9, 9}) EXPECT_EQ(PushTimingIndicator::KindOf(offset), -1) << offset;
  EXPECT_EQ(PushTimingIndicator::KindOf(-3), PushTimingIndicator::kEarly);
  EXPECT_EQ(PushTimingIndicator::KindOf(8), PushTimingIndicator::kLate);
  EXPECT_EQ(PushTimingIndicator::PositionOf(3), -100);
  EXPECT_EQ(PushTimingIndicator::PositionOf(8), -100);
  PushTimingIndicator push;
  push.Create(PushTimingIndicator::PositionOf(3));  // off-screen, still runs
  push.Show(-5);
  push.Update();
  EXPECT_EQ(push.Kind(), PushTimingIndicator::kEarly);
  // Offsets inside -2..2 and errors cut nothing.
  for (int32_t offset : {-2, 0, 2, -9, 9}) push.Show(offset);
  for (int32_t f = 0; f < 10; ++f) push.Update();
  EXPECT_EQ(push.Kind(), PushTimingIndicator::kEarly);
  EXPECT_EQ(push.Countdown(), 34);
  // A late press within the 45 frames switches and shows 45 more.
  push.Show(4);
  push.Update();
  EXPECT_EQ(push.Kind(), PushTimingIndicator::kLate);
  EXPECT_EQ(push.Countdown(), 44);
  for (int32_t f = 0; f < 44; ++f) push.Update();
  EXPECT_EQ(push.Kind(), PushTimingIndicator::kNone);
  push.Release();
}

TEST_F(hud_LaneFrame, AHeldButtonPressesOnlyFromTheIdleLoop) {
  // The swatch lamps' labels: "btn_nor" 5, "btn_hit" 25, "btn_push" 35.
  auto hud = Make();
  Frame(*hud, 10);
  hud->ResetButtonEffect(0);
  EXPECT_EQ(hud->LampFrame(0), 5);
  hud->PlayButtonEffect(0, 1);
  hud->SetButtonLamp(0, true);  // the hit is not cut
  EXPECT_EQ(hud->LampFrame(0), 25);
  hud->ResetButtonEffect(0);
  hud->SetButtonLamp(0, true);  // idle: the press starts
  EXPECT_EQ(hud->LampFrame(0), 35);
  hud->SetButtonLamp(0, false);  // released: back to the idle loop
  EXPECT_EQ(hud->LampFrame(0), 5);
  hud->PlayButtonEffect(0, 2);
  EXPECT_EQ(hud->LampFrame(0), 35);
  hud->SetButtonLamp(7, true);  // no such lane
}

TEST_F(hud_LaneFrame, LaserNoticesKeep110TicksApart) {
  const struct {
    int32_t gap, notices;
  } cases[] = {{100, 1}, {111, 2}};
  for (const auto &c : cases) {
    auto hud = Make();
    int32_t notices = 0;
    for (int32_t tick : {200, 200 + c.gap}) {
      Frame(*hud, tick);
      notices += hud->ShowKnobNotice(0);
    }
    EXPECT_EQ(notices, c.notices) << c.gap;
  }
}

TEST_F(hud_LaneFrame, KnobStatesAndTiltBox) {
  auto hud = Make();
  hud->SetKnobState(0, 2);
  EXPECT_EQ(hud->KnobState(0), 2);
  hud->SetKnobState(0, 5);
  EXPECT_EQ(hud->KnobState(0), 0);
  hud->ResetKnobLamp(0);
  EXPECT_EQ(hud->KnobState(0), -1);
  hud->SetKnobState(3, 2);  // no such side
  hud->SetLaneTransform(20, 30, 0.0, 1.0);
  Frame(*hud, 1);
  EXPECT_FALSE(hud->IsTiltBoxShown());
  hud->SetLaneTransform(20, 30, 0.1, 1.0);
  Frame(*hud, 2);
  EXPECT_TRUE(hud->IsTiltBoxShown());
}

TEST_F(hud_Gauge, ClearLineEffectAndLamps) {
  const int32_t kDefault[6] = {50, 200, 20, 40, 30, 60};
  const int32_t kExcessive[6] = {0, 0, 160, 15, 224, 31};
  const int32_t kBlastive[6] = {256, 0, 0, 0, 0, 0};
  const struct {
    int32_t kind, line, high, low, effects;
    const int32_t *lampsAfterFall;
  } cases[] = {{0, 7000, 7500, 6000, 1, kDefault},
               {2, 3000, 5000, 2000, 0, kExcessive},
               {5, 3000, 5000, 2000, 0, kBlastive}};
  for (const auto &c : cases) {
    auto hud = Make(c.kind);
    EXPECT_EQ(hud->GetClearThreshold(), c.line) << c.kind;
    auto lamps = [&] { return std::vector<int32_t>(hud->LampColours(), hud->LampColours() + 6); };
    // Low, up through the line, down again, up again.
    const int32_t series[4] = {c.low, c.high, c.low, c.high};
    for (int32_t i = 0; i < 4; ++i) {
      hud->SetGauge(series[i]);
      Frame(*hud, 1);
      EXPECT_EQ(hud->GaugeClear(), series[i] >= c.line) << c.kind << " " << i;
      const int32_t *want = i == 2 ? c.lampsAfterFall : kDefault;
      EXPECT_EQ(lamps(), std::vector<int32_t>(want, want + 6)) << c.kind << " " << i;
    }
    EXPECT_EQ(hud->SeventyEffects(), c.effects) << c.kind;
  }
}

TEST_F(hud_Gauge, PercentDigitsTopAndBlink) {
  const struct {
    int32_t gauge, ones, tens;
    bool hundred;
  } digits[] = {{10000, 0, 0, true}, {9999, 9, 9, false}, {0, 0, 0, false}};
  for (const auto &d : digits) {
    int32_t ones, tens;
    bool hundred;
    cPlayHud::GaugePercentDigits(d.gauge, &ones, &tens, &hundred);
    EXPECT_EQ(ones, d.ones) << d.gauge;
    EXPECT_EQ(tens, d.tens) << d.gauge;
    EXPECT_EQ(hundred, d.hundred) << d.gauge;
  }
  auto normal = Make();
  normal->SetGauge(0);
  Frame(*normal, 1);
  EXPECT_EQ(normal->GaugeTop(), 1090);
  auto hard = Make(2);
  hard->SetGauge(1500);
  int32_t low = 1000, high = 0;
  for (int32_t tick = 100; tick < 120; ++tick) {
    Frame(*hard, tick);
    low = std::min(low, hard->GaugeAlpha());
    high = std::max(high, hard->GaugeAlpha());
  }
  EXPECT_EQ(low, 30);
  EXPECT_EQ(high, 120);
}

TEST_F(hud_Gauge, TheSkillBonusOfAMatchedHardGauge) {
  cGameSceneWork *work = GetGameSceneWork();
  work->gaugeKind = 2;
  work->matchingGaugeBonus = true;
  work->gauges[0] = work->gauges[1] = 9500;
  auto hud = std::make_unique<cPlayHud>(work);
  const float colours[4][4] = {};
  hud->Init(0, 14, "", 16, colours, 0, 0);
  hud->SetMatchedPlayers(3);
  hud->state = 4;
  Frame(*hud, -10);
  // 2,000 for two others, but no more than the gauge has room for.
  EXPECT_EQ(hud->SkillBonus(), 500);
  work->gaugeKind = 0;
  work->matchingGaugeBonus = false;
  work->gauges[0] = work->gauges[1] = 0;
}

TEST_F(hud_Gauge, SwitchToTheNormalGauge) {
  auto hud = Make(2);
  hud->SwitchToNormalGauge();
  EXPECT_EQ(hud->GetClearThreshold(), 7000);
  Frame(*hud, 1);
  EXPECT_GE(hud->FallbackStep(), 2);
  EXPECT_EQ(hud->ShownGauge(), 0);
}

}  // namespace
