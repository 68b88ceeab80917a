// The skill course's windows over package 43 (and 212 for the answer) as
// the manifests lay them out: the course result's level, rate count,
// medal and badge change, and the skill name question's answer by the
// timer, by the knobs and during a change of the answer.
#include <algorithm>

#include "popups/popups-fixture.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "total-result-skill.h"

namespace result_popups_test {
namespace {

// Drives the skill course result and the skill name question frame by frame and checks them
// through their layers, their shown values and the voices the fixture records. Each component is
// created once the base SetUp has loaded the packages, then set up or opened, and stepped with
// Frame until it reports its end or a frame limit runs out. The limits keep a stuck component from
// hanging the program, so the tests assert the end state after the loop. ClipShown gives false for
// a null layer, an invalid clip and a hidden clip alike.
bool ClipShown(TL2D::CLayer *layer, const char *path) {
  TL2D::CMovieClip *clip = layer ? TL2D::CreateMovieClip(layer, path) : nullptr;
  return clip && clip->IsValid() && clip->IsVisible();
}

TEST(SkillRulesTest, MedalsAndRateSteps) {
  // The rows -1 and 5 lie on either side of the medals 1 to 4: both fall back to the crash texture
  // and count as not cleared.
  const struct {
    int32_t medal;
    const char *texture;
    bool cleared;
  } kMedals[] = {{-1, "skill_usr_crash", false}, {1, "skill_usr_crash", false}, {2, "skill_usr_comp", true},
                 {3, "skill_usr_uc", true},      {4, "skill_usr_per", true},    {5, "skill_usr_crash", false}};
  for (const auto &m : kMedals) {
    EXPECT_STREQ(SkillMedalTexture(m.medal), m.texture) << m.medal;
    EXPECT_EQ(IsSkillCourseCleared(m.medal), m.cleared) << m.medal;
  }
  // The step changes exactly at 100, and a rate above it keeps the step of 3.
  EXPECT_EQ(SkillRateStep(99), 2);
  EXPECT_EQ(SkillRateStep(100), 3);
  EXPECT_EQ(SkillRateStep(130), 3);
}

class SkillAnalyzerTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    ASSERT_TRUE(analyzer_.Create(65));
  }
  void TearDown() override {
    // Released before the base TearDown, which ends the package loader and the texture managers
    // the layers came from.
    analyzer_.Release();
    PopupsTest::TearDown();
  }
  // Runs the result to its end; the rate shown on each counting frame.
  std::vector<int32_t> Run() {
    std::vector<int32_t> counted;
    analyzer_.Start();
    for (int32_t i = 0; i < 3000 && !analyzer_.IsFinished(); ++i) {
      Frame(analyzer_);
      // A value that stays for several frames is kept once, so the difference of two neighbours is
      // one counting step.
      if (analyzer_.IsCountingRate() && (counted.empty() || counted.back() != analyzer_.GetShownRate()))
        counted.push_back(analyzer_.GetShownRate());
    }
    return counted;
  }
  CTotalResultSkillAnalyzerComponent analyzer_;
};

TEST_F(SkillAnalyzerTest, TheInfiniteLevelHidesTheDigits) {
  for (int32_t level : {5, 12}) {
    // The second round sets up the same component again without a release, so level 12 must also
    // hide the digit that level 5 showed.
    analyzer_.Setup(level, 50, 2, 3, false, 3, false);
    analyzer_.Start();
    Frame(analyzer_);
    TL2D::CLayer *result = analyzer_.GetLayer(0);
    EXPECT_EQ(ClipShown(result, "skill_lv_inf_usr"), level == 12) << level;
    EXPECT_EQ(ClipShown(result, "skill_lv_2_usr"), false) << level;  // a leading zero, or the infinite level
    EXPECT_EQ(ClipShown(result, "skill_lv_1_usr"), level != 12) << level;
  }
}

TEST_F(SkillAnalyzerTest, AFullRateCountsThreeAFrameAndPlaysTheEffect) {
  analyzer_.Setup(7, 100, 4, 7, true, 7, true);
  std::vector<int32_t> counted = Run();
  ASSERT_TRUE(analyzer_.IsFinished());
  // With three values, counted[1] is not the last one, so a last step cut short at the rate can't
  // be taken for the normal step.
  ASSERT_GE(counted.size(), 3u);
  EXPECT_EQ(counted[1] - counted[0], 3);
  EXPECT_EQ(counted.back(), 100);
  EXPECT_TRUE(HasSkillLayerStarted(analyzer_.GetLayer(5)));
  EXPECT_TRUE(analyzer_.GetLayer(5)->IsVisible());
  // A cleared course counts with the looped roll and ends it with 53.
  auto roll = std::find_if(sounds_.begin(), sounds_.end(), [](const SoundEvent &e) { return e.voice == 52 && !e.stop; });
  ASSERT_NE(roll, sounds_.end());
  EXPECT_TRUE(roll->loop);
  // FirstFrameOf gives -1 for a voice that never started, so this also fails when 53 is missing.
  EXPECT_GE(FirstFrameOf(53), roll->frame);
  for (int32_t voice : {123, 125, 105}) EXPECT_GE(FirstFrameOf(voice), 0) << voice;
}

TEST_F(SkillAnalyzerTest, AFailedCourseShowsTheFailLayerAndCountsWithTheShortSound) {
  // Medal 1 is not cleared, and a rate of 60 is below 100, hence the step of 2 checked below.
  analyzer_.Setup(4, 60, 1, 4, true, 4, true);
  std::vector<int32_t> counted = Run();
  ASSERT_TRUE(analyzer_.IsFinished());
  EXPECT_EQ(counted[1] - counted[0], 2);
  EXPECT_EQ(counted.back(), 60);
  EXPECT_TRUE(HasSkillLayerStarted(analyzer_.GetLayer(3)));
  EXPECT_FALSE(HasSkillLayerStarted(analyzer_.GetLayer(2)));
  EXPECT_FALSE(HasSkillLayerStarted(analyzer_.GetLayer(5)));
  std::vector<SoundEvent> fail;
  for (const SoundEvent &e : sounds_)
    if (!e.stop && (e.voice == 52 || e.voice == 56)) fail.push_back(e);
  ASSERT_EQ(fail.size(), 2u);
  EXPECT_EQ(fail[0].voice, 52);  // the fail layer's loop
  EXPECT_TRUE(fail[0].loop);
  EXPECT_EQ(fail[1].voice, 56);  // the count-up's short sound
  EXPECT_FALSE(fail[1].loop);
}

TEST_F(SkillAnalyzerTest, OnlyAChangedBadgePlaysTheBadgeChange) {
  // The same level with a record changes nothing, 5 to 6 is a change, and the same level without a
  // record counts as a change too.
  const struct {
    int32_t loaded, level;
    bool recorded, slcs, changes;
  } kCases[] = {{5, 5, true, true, false}, {5, 6, true, true, true}, {5, 5, false, true, true}};
  for (const auto &c : kCases) {
    // The recorder keeps adding to one list: without this the third row could pass on the 108
    // played in the second.
    sounds_.clear();
    analyzer_.Release();
    ASSERT_TRUE(analyzer_.Create(65));
    analyzer_.Setup(6, 80, 2, c.loaded, c.recorded, c.level, c.slcs);
    Run();
    ASSERT_TRUE(analyzer_.IsFinished());
    EXPECT_EQ(analyzer_.IsBadgeChanged(), c.changes) << c.level;
    EXPECT_EQ(FirstFrameOf(108) >= 0, c.changes) << c.level;
  }
}

TEST_F(SkillAnalyzerTest, TheResultSlidesUpAndPlaysOutToHidden) {
  analyzer_.Setup(3, 40, 3, 3, false, 3, false);
  Run();
  // Both steps cut toward zero: -53.5 becomes -53, and -53 / -2 gives 26, where rounding to -54
  // first would give 27.
  EXPECT_EQ(analyzer_.GetOffsetY(), 26);  // the block at y -54: (int)(-53.5) / -2
  analyzer_.StartOut();
  for (int32_t i = 0; i < 300 && !analyzer_.IsHidden(); ++i) Frame(analyzer_);
  EXPECT_TRUE(analyzer_.IsHidden());
  EXPECT_FALSE(analyzer_.GetLayer(0)->IsVisible());
}

class SkillNameDialogTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    ASSERT_TRUE(dialog_.Create(60));
  }
  void TearDown() override {
    dialog_.Release();
    PopupsTest::TearDown();
  }
  void OpenToAnswer() {
    dialog_.Open();
    for (int32_t i = 0; i < 300 && !dialog_.IsWaitingForAnswer(); ++i) Frame(dialog_);
    ASSERT_TRUE(dialog_.IsWaitingForAnswer());
  }
  TL2D::CMovieClip *Answer() { return TL2D::CreateMovieClip(dialog_.GetLayer(), "select_usr"); }
  CTotalResultSkillNameDialog dialog_;
};

TEST_F(SkillNameDialogTest, ATimerThatRunsOutAnswersYes) {
  // Both knobs rest at 512, so the selection stays on yes, and Decide is called by the test in
  // place of the timer.
  Script("0 knob 0 512\n1 knob 1 512\n");
  EXPECT_TRUE(dialog_.IsClosed());
  OpenToAnswer();
  EXPECT_TRUE(dialog_.IsYes());
  dialog_.Decide();
  for (int32_t i = 0; i < 300 && !dialog_.IsClosed(); ++i) Frame(dialog_);
  EXPECT_TRUE(dialog_.IsClosed());
  EXPECT_TRUE(dialog_.IsYes());
  // The whole list is compared: 62 starts once and no change sound (71) is heard.
  EXPECT_EQ(Voices(), std::vector<int32_t>{62});
}

TEST_F(SkillNameDialogTest, KnobsBackAndForthChangeOnceAFrameWithOneSoundEach) {
  std::string script = "0 knob 0 512\n1 knob 1 512\n";
  // From poll 40 to 59 the knob alternates between 500 and 560, so its direction turns at every
  // poll.
  for (int32_t f = 40; f < 60; ++f) script += std::to_string(f) + " knob 0 " + (f % 2 ? "560" : "500") + "\n";
  Script(script);
  OpenToAnswer();
  std::vector<int32_t> selections;
  for (int32_t i = 0; i < 80; ++i) {
    Frame(dialog_);
    selections.push_back(dialog_.GetSelection());
  }
  int32_t changes = 0;
  for (size_t i = 1; i < selections.size(); ++i) changes += selections[i] != selections[i - 1];
  // The loop above compares neighbours only; a change in the very first frame shows as a
  // difference from the starting answer 0.
  changes += selections.front() != 0;
  EXPECT_GT(changes, 4);
  EXPECT_EQ((int32_t)FramesOf(71).size(), changes);
  std::vector<int32_t> frames = FramesOf(71);
  // Voices are recorded in frame order, so two in the same frame would stand side by side.
  EXPECT_EQ(std::adjacent_find(frames.begin(), frames.end()), frames.end());  // never two in a frame
}

TEST_F(SkillNameDialogTest, ADecisionDuringAChangeWaitsForIt) {
  Script("0 knob 0 512\n1 knob 1 512\n30 knob 0 560\n");
  OpenToAnswer();
  // Stops on the first frame that shows the new answer, while its change is still playing.
  for (int32_t i = 0; i < 60 && dialog_.GetSelection() == 0; ++i) Frame(dialog_);
  ASSERT_EQ(dialog_.GetSelection(), 1);
  TL2D::CMovieClip *clip = Answer();
  ASSERT_TRUE(clip && clip->IsValid());
  int32_t changeEnds = clip->GetLabelFrame("no_loop");
  dialog_.Decide();
  int32_t waited = 0;
  int32_t before = Answer()->GetCurrentFrame();
  ASSERT_LT(before, changeEnds);  // still changing
  while (!dialog_.IsDecided() && waited < 60) {
    // Read before the frame runs, so after the loop it holds where the clip stood just ahead of
    // the deciding frame; that must be at or past no_loop.
    before = Answer()->GetCurrentFrame();
    Frame(dialog_);
    ++waited;
  }
  EXPECT_GE(before, changeEnds);
  EXPECT_TRUE(dialog_.IsDecided());
  EXPECT_GT(waited, 1);
  EXPECT_FALSE(dialog_.IsYes());
}

}  // namespace
}  // namespace result_popups_test
