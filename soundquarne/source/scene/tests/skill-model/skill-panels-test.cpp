// What a course panel shows of the best result, its glide, and the
// course list's column over one level.
#include "scene-skill-list.h"
#include "scene-skill-panel.h"
#include "skill-model/skill-fixture.h"

namespace skill_test {
namespace {

using SkillPanelTest = SkillCourseTest;

// The score is split at four digits, 1234567 into 123 and 4567, and dimmed to 50 when cnt is 0.
// The rate is ar divided by 100 and cut, 9950 giving 99, while the gauge follows the rate only up
// to 100, so 15000 shows a rate of 150 on a full gauge.
TEST_F(SkillPanelTest, FillFollowsTheBestResult) {
  struct Case {
    int32_t gr, ct, sc, ar, cnt;
    const char *grade;
    int32_t gradePackage;
    const char *medal, *clear;
    int32_t upper, lower, alpha, rate, gauge;
  } cases[] = {
      {12, 0, 0, 0, 1, "usr_sps", 35, "usr_nomedal_b", "usr_no_b", 0, 0, 100, 0, 0},
      {-1, 1, 0, 0, 1, "usr_no_grade", -1, "usr_crash_b", "usr_failed_b", 0, 0, 100, 0, 0},
      {5, 3, 1234567, 15000, 1, "usr_a", -1, "usr_uc", "usr_clear_b", 123, 4567, 100, 150, 100},
      {8, 4, 9876543, 9950, 0, "usr_aaa", -1, "usr_p", "usr_clear_b", 987, 6543, 50, 99, 99},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.grade);
    // After season, course and level the fixture's row takes ar, gr, ct, sc and cnt, which is not
    // the order of the fields in Case.
    AddCourses({{0, 4, 3, c.ar, c.gr, c.ct, c.sc, c.cnt}});
    const SkillCourseDefinition *course = GetSkillAnalyzerCourseData()->FindCourse(0, 4);
    const SkillPanelFill fill = MakeSkillPanelFill(*course, *GetSkillAnalyzerGameData()->GetCourseResult(0, 4), false);
    EXPECT_STREQ(fill.grade.name, c.grade);
    EXPECT_EQ(fill.grade.package, c.gradePackage);
    EXPECT_STREQ(fill.medal.name, c.medal);
    EXPECT_STREQ(fill.clearMark.name, c.clear);
    // The packages are compared only from ct 2 up; below that the names alone are checked.
    if (c.ct >= 2) {
      EXPECT_EQ(fill.clearMark.package, kSkillSelectPackage);
      EXPECT_EQ(fill.medal.package, c.ct >= 3 ? kSkillSelectPackage : kSkillAnyPackage);
    }
    EXPECT_EQ(fill.scoreUpper, c.upper);
    EXPECT_EQ(fill.scoreLower, c.lower);
    EXPECT_EQ(fill.scoreAlpha, c.alpha);
    EXPECT_EQ(fill.rate, c.rate);
    EXPECT_EQ(fill.gauge, c.gauge);
    EXPECT_EQ(fill.gradePlus, c.gr == 5);
    EXPECT_EQ(fill.trackLevels[2], 3 + 8 + 1);
    // Every row adds course 4 of season 0 again, so the course data is reset before the next one.
    GetSkillAnalyzerCourseData()->Reset();
  }
}

// Season 2 is the last one here. IsSkillCourseNew looks at the course alone, while the fill also
// weighs the result: both calls pass true, and only course 6, whose ct is 2, loses the mark.
TEST_F(SkillPanelTest, TheLastSeasonIsNewUntilItsCourseIsCleared) {
  AddCourses({{0, 4, 3}, {2, 5, 3, 0, 0, 0}, {2, 6, 3, 0, 0, 2}});
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  EXPECT_FALSE(IsSkillCourseNew(*courses->FindCourse(0, 4)));
  ASSERT_TRUE(IsSkillCourseNew(*courses->FindCourse(2, 5)));
  EXPECT_TRUE(MakeSkillPanelFill(*courses->FindCourse(2, 5), *results->GetCourseResult(2, 5), true).newMark);
  EXPECT_FALSE(MakeSkillPanelFill(*courses->FindCourse(2, 6), *results->GetCourseResult(2, 6), true).newMark);
}

TEST_F(SkillPanelTest, GlideLandsOnTheEleventhStepAndASlowMoveJumps) {
  CSkillLevelPanel panel;
  panel.Create(66, false);
  panel.SetPosition(0, 876);
  // A distance of 400 at 40 a step is covered in ten steps, and the panel stops moving on the one
  // after.
  panel.MoveTo(400, 876, 40);
  int steps = 0;
  // The cap of 50 ends the loop if the glide never lands, so the test fails instead of hanging.
  while (panel.IsMoving() && steps < 50) {
    panel.Update();
    ++steps;
  }
  EXPECT_EQ(steps, 11);
  // At this speed the move is made at once: the panel stands at its target before any Update.
  panel.MoveTo(10, 20, 0.05f);
  EXPECT_FALSE(panel.IsMoving());
  EXPECT_EQ(panel.GetY(), 20);
}

class SkillListTest : public SkillCourseTest {
 protected:
  void Build(const std::vector<CourseRow> &rows) {
    AddCourses(rows);
    // The courses must be added before the list is built from them. A failed ASSERT here leaves
    // only this helper, not the test that called it.
    ASSERT_TRUE(list_.Build());
  }
  // A change takes effect at the list's next step, as in the scene.
  void RunToIdle() {
    // The update comes before the idle check because a list with a change still waiting may read
    // as idle. After 200 updates the loop gives up, so a test that depends on the end state has to
    // check it.
    int frames = 0;
    do list_.Update();
    while (!list_.IsIdle() && ++frames < 200);
  }
  // Gives one entry for each panel from top to bottom, with 0 for a hidden one, so the tests can
  // compare the whole column at once. Index 3 is the centre.
  std::vector<int32_t> ShownCourses() const {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < kSkillPanelCount; ++i) {
      const CSkillLevelPanel *panel = list_.GetSmallPanel(i);
      ids.push_back(panel->IsVisible() ? panel->GetCourseId() : 0);
    }
    return ids;
  }
  CSkillLevelListView list_;
};

TEST_F(SkillListTest, OneCourseShowsTheCentreAndTheBigPanelOnly) {
  Build({{0, 4, 3}});
  ASSERT_TRUE(list_.Refresh(3, false));
  EXPECT_EQ(ShownCourses(), (std::vector<int32_t>{0, 0, 0, 4, 0, 0, 0}));
  EXPECT_EQ(list_.GetBigPanel()->GetCourseId(), 4);
  // MoveCourse returns the steps really made, which is 0 in both directions when there is one
  // course.
  EXPECT_EQ(list_.MoveCourse(1), 0);
  EXPECT_EQ(list_.MoveCourse(-1), 0);
}

TEST_F(SkillListTest, TheCursorOnTheLastOfFiveShowsTheFourBefore) {
  Build({{0, 1, 5}, {0, 2, 5}, {0, 3, 5}, {0, 4, 5}, {0, 5, 5}});
  ASSERT_TRUE(list_.Refresh(5, false));
  EXPECT_EQ(list_.GetGroup(5).cursor, 4);
  // Panel i shows the course at cursor + i - 3. With the cursor at 4 the top panel shows index 1,
  // which is course 2; course 1 lies outside the column, and the three panels below the centre
  // have nothing to show.
  EXPECT_EQ(ShownCourses(), (std::vector<int32_t>{2, 3, 4, 5, 0, 0, 0}));
  EXPECT_EQ(list_.GetSelectedCourseId(), 5);
  EXPECT_EQ(list_.GetSelectedTrackMusicId(0), 101);
}

TEST_F(SkillListTest, AnEmptyLevelIsNeverShown) {
  Build({{0, 4, 3}});
  EXPECT_FALSE(list_.Refresh(7, false));
  EXPECT_EQ(list_.GetCurrentLevel(), 0);
  EXPECT_FALSE(list_.HasSelectedCourse());
  ASSERT_TRUE(list_.Refresh(3, false));
  // The refusal has to come before the list gives up the shown level, so it is tried both with no
  // level shown and with level 3 on screen.
  EXPECT_FALSE(list_.Refresh(7, false));
  EXPECT_EQ(list_.GetCurrentLevel(), 3) << "the shown level stays";
}

TEST_F(SkillListTest, MovingDownGlidesTheColumnUpOneSlot) {
  Build({{0, 1, 5}, {0, 2, 5}, {0, 3, 5}, {0, 4, 5}, {0, 5, 5}});
  list_.Start(5);
  RunToIdle();
  ASSERT_TRUE(list_.IsIdle());
  // The level starts on its last course, so the cursor first goes back two, to course 3, to leave
  // room for a step down.
  ASSERT_EQ(list_.MoveCourse(-2), -2);
  RunToIdle();
  ASSERT_EQ(list_.MoveCourse(1), 1);
  // The panels keep their slots: the column is set 264 lower, 201 instead of -63 for the top
  // panel, and glides back up to where it was.
  EXPECT_EQ(list_.GetSmallPanel(0)->GetY(), 201) << "one slot lower";
  EXPECT_TRUE(list_.GetSmallPanel(0)->IsMoving());
  EXPECT_FALSE(list_.GetSmallPanel(6)->IsMoving()) << "the entering panel comes in place";
  RunToIdle();
  EXPECT_NEAR(list_.GetSmallPanel(0)->GetY(), -63, 1) << "back in its slot, read +0.5 truncated";
  EXPECT_EQ(list_.GetSelectedCourseId(), 4);
}

}  // namespace
}  // namespace skill_test
