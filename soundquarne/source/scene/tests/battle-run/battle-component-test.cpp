// The story battle stepped a frame at a time over the content's packages on
// the recording device: which sequence an enemy's thresholds lead to, what
// a won or lost fight drains and grants through the music-get window, the
// hit-point bar's colours, the crew's status with its support crews and
// the bonuses that join it, the enemy's shake, and the missing packages'
// ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app-debug-trace.h"
#include "app-shutter.h"
#include "gamedata-demo.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-charts.h"
#include "gamehelper-music-font.h"
#include "gamehelper-play-mode.h"
#include "result-unlock-popup.h"
#include "scene-battle-component.h"
#include "story/story-answers.h"
#include "support/entry-fixture.h"
#include "tl2d-package-loader.h"

namespace {

using State = void (CBattleComponent::*)();

// Plays whole story battles frame by frame and looks at the battle's state, layers and totals on
// the way. Fight places a crew and an opponent and fixes the outcome, StartBattle loads the
// packages and hands over the rewards, and StepUntil and RunToIdle move time on. The enemy's
// thresholds choose between a fight and the experience alone. A reward packs a music id and chart
// bits into one number, id * 100 + bits, so all five charts of music 30 are 3031.
constexpr int32_t kRewardMusic = 30, kBattleCrew = 4, kBattleOpponent = 26;
constexpr int32_t kAllBits = 0b11111;

class BattleComponentTest : public entry_test::EntryTest, public gamedata_test::StoryAnswers {
 protected:
  void SetUp() override {
    // 256 MiB of textures, set before the base class's SetUp runs.
    textureBudget = 256ull << 20;
    EntryTest::SetUp();
    app_component_test::WriteCachedPackages(root, "battle-run", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"battle.xml", "crew-select.xml", "crew.xml"}, out);
    });
    std::string error;
    ASSERT_EQ(gamedata_demo_write_data_others(root + "/others", &error), 0) << error;
    InstallGameHelperRules();
    CreateAllGameData();
    LoadAnswer(Answer(""));
    MusicInfoData reward;
    InitMusicInfoData(&reward);
    reward.music_id = kRewardMusic;
    reward.version = reward.inf_ver = 4;
    // Five charts with levels 3 to 7, one for each of the five reward bits. The reward's music has
    // to be in the database for its charts to be granted.
    for (int32_t d = 0; d < 5; ++d) reward.level[d] = 3 + d, reward.limited[d] = 3;
    GetMusicInfo()->AddMusic(reward);
    CShutter::GetInstance()->Open(false, true);
    window_ = std::make_unique<CTotalResultUnlockWindow>();
    window_->Create(60);
    // The battle keeps working with this window after Init, so the window has to outlive it.
    // TearDown therefore releases the battle first, then the window, and the game data after both.
    ASSERT_TRUE(battle_.Init(40, window_.get()));
  }
  void TearDown() override {
    battle_.Release();
    window_.reset();
    ReleaseMusicFontSet();
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    EntryTest::TearDown();
  }
  // The crew and the opponent with the fight's values: a strong crew wins
  // at its first blow, a weak one loses at the opponent's first.
  void Fight(const int32_t thresholds[kBattleSegments], bool strong, int32_t crew_id = kBattleCrew) {
    // The values are written after SetPartySlot, on the members now standing in the slots. Side 0
    // is the crew and side 1 the opponent. A failed ASSERT in a helper like this leaves only the
    // helper, and the test goes on.
    CBattleMemberGameData *battle = GetBattleMemberGameData();
    ASSERT_TRUE(battle->SetPartySlot(0, 0, crew_id, 0));
    ASSERT_TRUE(battle->SetPartySlot(1, 0, kBattleOpponent, 0));
    BattleMember *crew = battle->GetMember(0, 0), *enemy = battle->GetMember(1, 0);
    crew->hp = 100, crew->atk = strong ? 1000000 : 1, crew->spd = 50, crew->crt = 0;
    // hp and max_hp both start at 50000, so the fight opens in the segment whose threshold is
    // 50000. The strong crew's atk of 1000000 is far above that, and against the weak crew's hp of
    // 100 the enemy has the same.
    enemy->hp = enemy->max_hp = 50000, enemy->atk = strong ? 1 : 1000000, enemy->spd = 10, enemy->crt = 0;
    for (int32_t i = 0; i < kBattleSegments; ++i) enemy->hp_phases[i] = thresholds[i];
  }
  // The battle releases its packages when it ends, so each start loads them.
  void StartBattle(const int32_t rewards[kBattleSegments]) {
    const int32_t ids[] = {kBattleDamagePackage, kCutInPackage, kBattleStatusPackage};
    ASSERT_TRUE(GraphicUtility::LoadPackages(ids, 3));
    // The rewards are set before Start, for the battle that Start begins.
    battle_.SetSegmentRewards(rewards);
    battle_.Start();
  }
  // One frame of the game. The shutter isn't moved by the battle's own Update, so it is stepped
  // here; a fight ends through StateFuncEnd, which closes it.
  void Step() {
    battle_.Update();
    battle_.Draw();
    UpdateShutter();
    Frame();
  }
  // What a run to idle went through.
  struct Run {
    // frames stays at -1 if the battle isn't idle within the limit, so a test asks for more than
    // 0.
    bool fought = false, ended_by_shutter = false;
    int windows = 0, frames = -1;
  };
  Run RunToIdle(int limit = 4000) {
    Run run;
    bool open = false;
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      // The states are sampled once a frame after the step, and a state seen once stays noted to
      // the end of the run.
      run.fought = run.fought || battle_.IsState(&CBattleComponent::StateFuncBattle);
      run.ended_by_shutter = run.ended_by_shutter || battle_.IsState(&CBattleComponent::StateFuncEnd);
      const bool open_now = !window_->IsIdle();
      // Counts openings, not open frames: 1 is added only when the window is open now and was idle
      // a frame ago.
      run.windows += open_now && !open;
      open = open_now;
      if (battle_.IsIdle()) {
        run.frames = frame;
        break;
      }
    }
    return run;
  }
  // Steps at least once before it looks, and stops on the first frame found in the state. The
  // answer is -1 when the limit runs out, so callers check for more than 0.
  int StepUntil(State state, int limit = 3000) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (battle_.IsState(state)) return frame;
    }
    return -1;
  }

  std::unique_ptr<CTotalResultUnlockWindow> window_;
  CBattleComponent battle_;
};

// One to three thresholds lead to a fight; none or all four lead to the experience alone, whatever
// the rewards say. After a win the segments' bits for the first reward's music are merged: 0b01111
// and 0b10000 give 0b11111, which takes two windows. The bit of music 31 is left out of the merge
// for music 30, and charts already held open no window.
TEST_F(BattleComponentTest, TheEnemysThresholdsAndTheFightDecideWhatPlaysAndWhatIsGranted) {
  struct Case {
    const char *name;
    int32_t thresholds[kBattleSegments];
    bool strong;
    int32_t rewards[kBattleSegments];
    int32_t held_bits;
    bool fought, victory;
    int windows;
    int32_t held_after;
  } cases[] = {
      {"no threshold: the experience alone", {0, 0, 0, 0}, true, {kRewardMusic * 100 + kAllBits}, 0, false, false,
       0, 0},
      {"four thresholds: the experience alone", {10, 20, 30, 40}, true, {kRewardMusic * 100 + 1}, 0, false, false,
       0, 0},
      {"lost: nothing drained, nothing granted",
       {10000, 30000, 50000, 0}, false, {kRewardMusic * 100 + 1, kRewardMusic * 100 + 2, kRewardMusic * 100 + 4},
       0, true, false, 0, 0},
      {"won: all five bits open the window twice",
       {10000, 30000, 50000, 0}, true, {0, kRewardMusic * 100 + 0b01111, kRewardMusic * 100 + 0b10000}, 0,
       true, true, 2, kAllBits},
      {"won: two bits open it once", {50000, 0, 0, 0}, true, {kRewardMusic * 100 + 0b00011}, 0, true, true, 1, 0b00011},
      {"won: a reward of another music is not merged",
       {25000, 50000, 0, 0}, true, {kRewardMusic * 100 + 1, (kRewardMusic + 1) * 100 + 2}, 0, true, true, 1, 0b00001},
      {"won: charts held are dropped", {50000, 0, 0, 0}, true, {kRewardMusic * 100 + 0b00011}, 0b00011, true,
       true, 0, 0b00011},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fight(c.thresholds, c.strong);
    // Clears the charts granted by the case before. Left in place they would count as held, and
    // the window would stay shut.
    GetMusicRecordGameData()->Reset();
    for (int32_t d = 0; d < 5; ++d)
      if (c.held_bits & (1 << d)) RaiseOpenState(kRewardMusic, d, 2);
    StartBattle(c.rewards);
    const Run run = RunToIdle();
    ASSERT_GT(run.frames, 0) << "back to idle";
    EXPECT_EQ(run.fought, c.fought);
    EXPECT_EQ(run.ended_by_shutter, c.fought) << "only a fight closes the shutter";
    EXPECT_EQ(run.windows, c.windows);
    // Without a fight there is no result to ask for, so the victory and the enemy's remaining hit
    // points are checked only after one.
    if (c.fought) {
      EXPECT_EQ(battle_.IsVictory(), c.victory);
      EXPECT_EQ(GetBattleEnemyHpAfter(), GetBattleMemberGameData()->GetMember(1, 0)->hp);
    }
    EXPECT_EQ(battle_.GetLayer(0), nullptr) << "everything released";
    EXPECT_EQ(battle_.GetDamageNumberCount(), 0);
    // A chart counts as held at the value 2, the same value RaiseOpenState gave above. For
    // held_after 0b00011, difficulties 0 and 1 must read 2 and the other three must not.
    for (int32_t d = 0; d < 5; ++d)
      EXPECT_EQ(GetMusicRecordValue(kRewardMusic, d) == 2, (c.held_after >> d & 1) != 0) << "difficulty " << d;
  }
}

// With the single threshold 50000 no segment is left under the first, so the bar beneath stays
// hidden. With 10000, 30000 and 50000 the enemy starts in the top segment, and the bar of the next
// one shows behind it in another colour.
TEST_F(BattleComponentTest, TheFightsNumbersLandOnTheTotalsAndTheBarTakesTheSegmentsColour) {
  struct Case {
    int32_t thresholds[kBattleSegments];
    uint32_t colour;
    bool next_bar;
  } cases[] = {
      {{50000, 0, 0, 0}, 0xFF94FF00u, false},
      {{10000, 30000, 50000, 0}, 0xFF9F49DEu, true},
  };
  const int32_t no_rewards[kBattleSegments] = {};
  for (const Case &c : cases) {
    Fight(c.thresholds, true);
    StartBattle(no_rewards);
    ASSERT_GT(StepUntil(&CBattleComponent::StateFuncBattle), 0);
    EXPECT_EQ(battle_.GetSegmentColours()[0], c.colour);
    ASSERT_NE(battle_.GetLayer(11), nullptr);
    EXPECT_EQ(battle_.GetLayer(11)->IsVisible(), c.next_bar) << "the next segment's bar";
    // This state is reached even without rewards. By then the fight's numbers have landed, so the
    // totals can be compared.
    ASSERT_GT(StepUntil(&CBattleComponent::StateFuncMusicGet), 0);
    const BattleMember *enemy = GetBattleMemberGameData()->GetMember(1, 0);
    EXPECT_LE(enemy->hp, 0) << "the crew's blow took every point";
    // The hit points may go below zero, and the total counts the whole blow: an enemy left at
    // -950000 must have taken 1000000.
    EXPECT_EQ(battle_.GetDamageTotal(1), 50000 - enemy->hp) << "every landed number counted once";
    EXPECT_EQ(battle_.GetShownEnemyHp(), enemy->hp);
    // Running on to idle lets the battle release its packages before the next case loads them
    // again.
    ASSERT_GT(RunToIdle().frames, 0);
  }
}

TEST_F(BattleComponentTest, MissingPackagesEndBothSequencesWithoutALayer) {
  const int32_t none[kBattleSegments] = {};
  const int32_t ids[] = {kCutInPackage};
  GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = 1;
  // Old traces are dropped, so a matching line found below comes from this run.
  ClearDebugTraces();
  Fight(none, true);
  StartBattle(none);
  // The package is taken away after Start and before the first step, so the sequence finds it gone
  // when it comes to build its layers. The other two packages stay loaded.
  ASSERT_TRUE(GraphicUtility::ReleasePackages(ids, 1));
  ASSERT_GT(RunToIdle().frames, 0);
  bool logged = false;
  for (const std::string &line : ReadDebugTrace())
    logged = logged || line.find("C.::StateFuncExpOnly loaderr") != std::string::npos;
  EXPECT_TRUE(logged);
  const int32_t thresholds[kBattleSegments] = {50000, 0, 0, 0};
  Fight(thresholds, true);
  // StartBattle loads the cut-in package again, so it has to be released a second time for the
  // fight's intro to miss it.
  StartBattle(none);
  ASSERT_TRUE(GraphicUtility::ReleasePackages(ids, 1));
  const Run run = RunToIdle();
  ASSERT_GT(run.frames, 0);
  EXPECT_FALSE(run.fought) << "the intro releases everything and ends";
  EXPECT_EQ(battle_.GetLayer(0), nullptr);
}

// A clip that the layer doesn't have reads as hidden.
bool ClipVisible(TL2D::CLayer *layer, const char *path) {
  const TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, path);
  return clip != nullptr && clip->IsVisible();
}

// A missing clip gives -1, which no alpha expected here comes near, so it can't pass for a dimmed
// one.
float ClipAlpha(TL2D::CLayer *layer, const char *path) {
  const TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, path);
  float alpha = -1;
  if (clip != nullptr) clip->GetColor(&alpha, nullptr, nullptr, nullptr);
  return alpha;
}

// The crew's status once the intro is over: the special-attack mark
// against this enemy, the level or the highest-level mark, the speed's
// leading zeros dimmed, the support slots filled by the party, the
// credit's bonuses added to the crew, and the enemy's name.
TEST_F(BattleComponentTest, TheCrewsStatusItsSupportCrewsAndTheBonusesThatJoinIt) {
  struct Case {
    const char *what;
    int32_t crew, support, experience;
    bool special, highest;
  } cases[] = {
      {"crew 4 against its weakness, a support crew", kBattleCrew, 11, 0, true, false},
      {"crew 1 alone at its highest level", 1, 0, 1100, false, true},
  };
  const int32_t thresholds[kBattleSegments] = {50000, 0, 0, 0}, no_rewards[kBattleSegments] = {};
  SetPlayStyle(0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CBattleMemberGameData *battle = GetBattleMemberGameData();
    // The case before changed awakening, experience and fight values, so each case starts over
    // from the answer's data before it fills the party.
    battle->Reset();
    battle->ReadAnswer(nullptr);
    ASSERT_TRUE(battle->SetPartySlot(0, 0, c.crew, 0));
    if (c.support != 0) {
      ASSERT_TRUE(battle->SetPartySlot(0, 1, c.support, 0));
      battle->Find(c.support)->SetAwakening(1);
    }
    ASSERT_TRUE(battle->SetPartySlot(1, 0, kBattleOpponent, 0));
    BattleMember *crew = battle->GetMember(0, 0), *enemy = battle->GetMember(1, 0);
    crew->SetAwakening(1);
    crew->SetExperience(c.experience);
    // The bonuses are worked out before atk is overwritten, so the 1000000 doesn't feed into them.
    // The battle adds them to the crew later, after Start.
    battle->ComputeCreditBonus();
    crew->atk = 1000000, crew->spd = 50, crew->crt = 0;
    enemy->hp = enemy->max_hp = 50000, enemy->atk = 1, enemy->spd = 10, enemy->crt = 0;
    for (int32_t i = 0; i < kBattleSegments; ++i) enemy->hp_phases[i] = thresholds[i];
    // The expected sum is taken before the battle starts: the crew's own 1000000 plus the four
    // totals. A bonus left out or added twice would miss it.
    int64_t joined = crew->atk;
    for (const BattleMember *bonus :
         {&battle->GetSupportTotal(), &battle->GetCardTotal(), &battle->GetSkillTotal(), &battle->GetWeaknessTotal()})
      joined += bonus->atk;
    EXPECT_EQ(battle->GetSupportTotal().atk > 0, c.support != 0) << "the support crew counts";
    StartBattle(no_rewards);
    ASSERT_GT(StepUntil(&CBattleComponent::StateFuncBattle), 0);
    TL2D::CLayer *status = battle_.GetLayer(0);
    EXPECT_EQ(ClipVisible(status, "status_main_usr/icon_tk_usr"), c.special);
    EXPECT_EQ(ClipVisible(status, "status_main_usr/lv_max_usr"), c.highest);
    EXPECT_EQ(ClipVisible(status, "status_main_usr/status_lv_010_usr"), !c.highest);
    EXPECT_EQ(ClipVisible(status, "status_main_usr/support_0_usr"), c.support != 0);
    for (const char *empty : {"status_main_usr/support_1_usr", "status_main_usr/support_3_usr"})
      EXPECT_FALSE(ClipVisible(status, empty)) << empty;
    // The speed of 50 in six places: the leading zeros dimmed.
    const char *lead = "status_main_usr/at_sp_cl_usr/speed_100000_usr";
    const char *ones = "status_main_usr/at_sp_cl_usr/speed_000001_usr";
    EXPECT_TRUE(ClipVisible(status, lead));
    // 50 fills six places as 000050. The first zero is still drawn, at 0.52 alpha, while the last
    // zero belongs to the number and keeps full alpha.
    EXPECT_NEAR(ClipAlpha(status, lead), 0.52f, 0.01f);
    EXPECT_NEAR(ClipAlpha(status, ones), 1.0f, 0.01f);
    EXPECT_EQ(crew->atk, joined) << "the bonuses joined the crew once";
    EXPECT_STREQ(battle_.GetEnemyNameText(), GetBattleEnemy(kBattleOpponent).name);
    ASSERT_GT(RunToIdle().frames, 0);
  }
}

// The crew stands in its picture clip, in the intro's pose and then the
// fight's, taken from its own package; a crew whose level has the
// small-picture mark stands in the small clip, and without a package of
// its own it stands there without a picture.
TEST_F(BattleComponentTest, TheCrewStandsInItsPictureClipInTheIntrosPoseThenTheFights) {
  const char *large = "chara_clip_usr/chara_usr", *small = "chara_clip_s_usr/chara_usr";
  // The poses are 60 and 64 wide; an empty clip keeps its box's width.
  constexpr int32_t kSmallBox = 240;
  struct Case {
    const char *what;
    int32_t crew;
    const char *shown, *hidden;
    int32_t intro, fight;
  } cases[] = {
      {"crew 1 from its package", 1, large, small, 60, 64},
      {"crew 10, marked, whose package the data lacks", 10, small, large, kSmallBox, kSmallBox},
  };
  const int32_t thresholds[kBattleSegments] = {50000, 0, 0, 0}, no_rewards[kBattleSegments] = {};
  // Looks up layer 1 and the clip on every call, since each case's battle builds its layers anew.
  // A missing clip gives -1, which matches none of the widths.
  const auto width = [this](const char *path) {
    const TL2D::CMovieClip *clip = TL2D::CreateMovieClip(battle_.GetLayer(1), path);
    return clip != nullptr ? clip->GetContentWidth() : -1;
  };
  // The demo's battle values name no crew 10: crew 4's are taken for it.
  CBattleMemberGameData *battle = GetBattleMemberGameData();
  // The list ends at the first null. From here on no crew 4 is left in this test, so its cases use
  // crews 1 and 10.
  for (int32_t i = 0; battle->GetCharacter(i) != nullptr; ++i)
    if (battle->GetCharacter(i)->id == kBattleCrew) battle->GetCharacter(i)->id = 10;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    battle->Reset();
    battle->ReadAnswer(nullptr);
    Fight(thresholds, true, c.crew);
    StartBattle(no_rewards);
    ASSERT_GT(StepUntil(&CBattleComponent::StateFuncIntro), 0);
    // The pose is checked twenty frames into the intro, not on its first frame.
    for (int frame = 0; frame < 20; ++frame) Step();
    EXPECT_TRUE(ClipVisible(battle_.GetLayer(1), c.shown));
    EXPECT_FALSE(ClipVisible(battle_.GetLayer(1), c.hidden));
    EXPECT_EQ(width(c.shown), c.intro);
    ASSERT_GT(StepUntil(&CBattleComponent::StateFuncBattle), 0);
    EXPECT_TRUE(ClipVisible(battle_.GetLayer(1), c.shown));
    // Crew 1 changes from 60 to 64 wide between the intro and the fight. Crew 10 has no picture to
    // change, so its width is 240 in both.
    EXPECT_EQ(width(c.shown), c.fight);
    ASSERT_GT(RunToIdle().frames, 0);
  }
}

// The crew's one blow shakes the enemy: five steps back to rest.
TEST_F(BattleComponentTest, TheEnemyShakesUnderTheBlowThatLands) {
  const int32_t thresholds[kBattleSegments] = {50000, 0, 0, 0}, no_rewards[kBattleSegments] = {};
  Fight(thresholds, true);
  StartBattle(no_rewards);
  ASSERT_GT(StepUntil(&CBattleComponent::StateFuncBattle), 0);
  EXPECT_EQ(battle_.GetEnemyShake().kind, 0) << "at rest before the blow";
  int frames = 0;
  // Stops right after the frame in which the blow lands, so the next Step is the first one of the
  // shake. The limit keeps a blow that doesn't land from looping without end.
  for (; frames < 3000 && battle_.GetDamageTotal(1) == 0; ++frames) Step();
  ASSERT_GT(battle_.GetDamageTotal(1), 0) << "the blow landed";
  const auto enemy = [this] { return TL2D::CreateMovieClip(battle_.GetLayer(2), "enemy_usr"); };
  const float scales[kBattleShakeSteps] = {0.9f, 0.88f, 0.85f, 0.98f, 1.0f};
  for (int32_t i = 0; i < kBattleShakeSteps; ++i) {
    Step();
    ASSERT_NE(enemy(), nullptr);
    EXPECT_NEAR(enemy()->GetScaleX(), scales[i], 1e-5) << i;
    // The tilt may go to either side, so only its size is compared.
    EXPECT_NEAR(std::abs(enemy()->GetRotation()), GetBattleShakeStep(i).radians, 1e-5) << i;
    // The shake is still running after the first four steps. The fifth brings the scale back to
    // 1.0 and also clears the kind, so the enemy is at rest in that same frame.
    EXPECT_EQ(battle_.GetEnemyShake().kind != 0, i + 1 < kBattleShakeSteps) << i;
  }
  ASSERT_GT(RunToIdle().frames, 0);
}

}  // namespace
