// The skill level select's levels: which courses are offered, the level
// set, the start level, the knob's steps (no wrap) and the dots' places.
#include "scene-skill-courses.h"
#include "skill-model/skill-fixture.h"

namespace skill_test {
namespace {

using SkillLevelsTest = SkillCourseTest;

// A stored level that is offered is kept. Otherwise the start falls downwards and never up: from 9
// it reaches 3, but with just 12 offered a stored 2 gives 1, a level that is itself not offered.
TEST_F(SkillLevelsTest, StartLevelFallsToAnOfferedLevelOrOne) {
  struct Case {
    std::vector<int32_t> offered;
    int32_t stored, start;
  } cases[] = {{{3, 12}, 9, 3}, {{12}, 2, 1}, {{3, 12}, 12, 12}, {{}, 5, 1}, {{3}, 0, 1}};
  for (const Case &c : cases) {
    std::set<int32_t> levels(c.offered.begin(), c.offered.end());
    EXPECT_EQ(ChooseSkillStartLevel(levels, c.stored), c.start) << c.stored;
  }
}

// Next takes the nearest offered level above, previous the nearest below. At either end of the set
// the level stays. From a level outside the set with nothing below it, previous takes the highest
// instead: from 0 with {3, 12} it gives 12. An empty set leaves the level unchanged.
TEST_F(SkillLevelsTest, KnobStepsStopAtTheEndsAndLeaveAnEmptyLevel) {
  const std::set<int32_t> two = {3, 12}, one = {12}, none = {};
  struct Case {
    const std::set<int32_t> *levels;
    int32_t current, next, previous;
  } cases[] = {
      {&two, 3, 12, 3}, {&two, 12, 12, 3},  // no wrap at either end
      {&one, 1, 12, 12},                    // the empty start: the lowest up, the highest down
      {&two, 0, 3, 12}, {&none, 1, 1, 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(NextSkillLevel(*c.levels, c.current), c.next) << c.current;
    EXPECT_EQ(PreviousSkillLevel(*c.levels, c.current), c.previous) << c.current;
  }
}

TEST_F(SkillLevelsTest, DotsAreCentredOnTheScreen) {
  EXPECT_EQ(SkillLevelDotX(0, 1), 165);
  EXPECT_EQ(SkillLevelDotX(0, 2), 352);
  EXPECT_EQ(SkillLevelDotX(1, 2), 727);
  EXPECT_EQ(SkillLevelDotX(1, 3), 415);
}

TEST_F(SkillLevelsTest, OfferedCoursesMakeTheLevelSetAndGroups) {
  // The rows are season, id, level and rate. Level 3 has two courses, averaging (9000 + 5000) / 2
  // = 7000, and the fixture files level 15 under class 13.
  AddCourses({{0, 4, 3, 9000}, {1, 4, 3, 5000}, {0, 9, 12, 12000}, {1, 2, 15, 100}});
  EXPECT_EQ(CollectSkillLevels(), (std::set<int32_t>{3, 12, 13}));
  SkillLevelGroups groups;
  FillSkillLevelGroups(&groups);
  ASSERT_EQ(groups[3].entries.size(), 2u);
  EXPECT_EQ(groups[3].entries[0].course->seasonId, 0) << "id first, then season";
  EXPECT_EQ(groups[3].cursor, 1) << "on the last collected";
  EXPECT_EQ(groups[3].average, 7000);
  EXPECT_EQ(groups[13].entries.size(), 1u) << "a level outside 1..12 is the thirteenth group";
}

TEST_F(SkillLevelsTest, ACourseTheEventMasksOrThePlayerCannotOpenIsNotOffered) {
  AddCourses({{0, 4, 3}, {0, 5, 7}});
  // Edits the stored course in place, so course 4 keeps its type and stays listed. Level 7 has no
  // other course and drops out of the set with this one.
  GetSkillAnalyzerCourseData()->FindCourse(0, 5)->courseType = 1;  // needs level 7 or a medal
  EXPECT_TRUE(IsSkillCourseListed(0, 4));
  EXPECT_FALSE(IsSkillCourseListed(0, 5));
  EXPECT_FALSE(IsSkillCourseListed(0, 6)) << "no such course";
  EXPECT_EQ(CollectSkillLevels(), std::set<int32_t>{3});
}

}  // namespace
}  // namespace skill_test
