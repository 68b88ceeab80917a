// The skill analyzer's definitions and results as the data tool's answers
// give them: slot order, dropped definitions, results without a slot, and
// the medals and summaries read from them.
#include "gamehelper-skill.h"
#include "skill/skill-fixture.h"

namespace gamedata_test {
namespace {

class SkillCoursesTest : public SkillTest {};

// One definition of season 6 with three exhaust tracks of the demo
// musics; fields can be replaced.
std::string Definition(int id, const std::string &level = "4", int music = 101, int type = 2,
                       int season = 6) {
  std::string x = "<qn5_common><skill_course><info><season_id __type=\"s32\">" + std::to_string(season) +
                  "</season_id><season_new_flg __type=\"bool\">1</season_new_flg><course_id __type=\"s16\">" +
                  std::to_string(id) + "</course_id><course_type __type=\"s16\">0</course_type>";
  if (!level.empty()) x += "<skill_level __type=\"s16\">" + level + "</skill_level>";
  x += "<skill_name_id __type=\"s16\">1</skill_name_id><matching_assist __type=\"bool\">0</matching_assist>"
       "<clear_rate __type=\"s32\">70000</clear_rate><avg_score __type=\"u32\">1</avg_score>";
  const int musics[3] = {music, 102, 103};
  for (int t = 0; t < 3; ++t)
    x += "<track><track_no __type=\"s16\">" + std::to_string(t) + "</track_no><music_id __type=\"s32\">" +
         std::to_string(musics[t]) + "</music_id><music_type __type=\"s8\">" + std::to_string(type) +
         "</music_type></track>";
  return x + "</info></skill_course></qn5_common>";
}

TEST_F(SkillCoursesTest, TheDemoDefinitionsFillTheirSlotsInIdOrder) {
  auto answer = DemoAnswer("skill_courses.xml");
  CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
  EXPECT_FALSE(courses->ReadCourses(answer->top));  // the definition without skill_level
  EXPECT_EQ(courses->GetCourse(2, 0)->courseId, 3);
  EXPECT_EQ(courses->GetCourse(2, 1)->courseId, 5);
  EXPECT_EQ(courses->GetCourse(2, 2)->courseId, 0);
  EXPECT_STREQ(courses->GetCourse(2, 1)->courseName, "Course 5");
  EXPECT_EQ(courses->GetCourse(2, 1)->levelClass, 11);
  EXPECT_EQ(courses->FindCourse(1, 7)->levelClass, 13);  // course type 2
  EXPECT_EQ(GetCourseTrack(courses->FindCourse(1, 7), 2).musicId, 104);
  EXPECT_EQ(courses->GetCourse(4, 15)->courseId, 55);
  EXPECT_FALSE(courses->HasCourse(4, 56));  // the seventeenth of its season
  for (int id : {64, 9, 8, 2}) EXPECT_FALSE(courses->HasCourse(3, id)) << id;
  EXPECT_EQ(courses->FindSeasonOfCourse(0), 4);
  EXPECT_EQ(courses->FindSeasonOfCourse(5), 2);
  EXPECT_EQ(courses->FindSeasonOfCourse(64), -1);
  EXPECT_EQ(courses->FindCourseSlot(2, 0), -1);
  EXPECT_EQ(courses->GetCourse(64, 0), nullptr);
  EXPECT_EQ(courses->GetCourse(0, 16), nullptr);
  EXPECT_EQ(courses->GetCourse(-1, 0), nullptr);
}

TEST_F(SkillCoursesTest, UnusableDefinitionsAreDropped) {
  struct {
    const char *what;
    std::string answer;
    bool kept;
  } cases[] = {
      {"usable", Definition(12), true},
      {"course id 0", Definition(0), false},
      {"course id 64", Definition(64), false},
      {"season 64", Definition(12, "4", 101, 2, 64), false},
      {"negative skill level", Definition(12, "-1"), false},
      {"unknown music", Definition(12, "4", 999), false},
      {"music type 5", Definition(12, "4", 101, 5), false},
      {"a difficulty without a level", Definition(12, "4", 101, 4), false},  // 102 has no maximum
  };
  for (const auto &c : cases) {
    CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData();
    courses->Reset();
    AnswerText answer(c.answer);
    EXPECT_TRUE(courses->ReadCourses(answer.top)) << c.what;
    int32_t season = c.kept ? 6 : 0;
    EXPECT_EQ(courses->GetCourse(6, 0)->courseId != 0, c.kept) << c.what;
    EXPECT_EQ(courses->FindSeasonOfCourse(0), season) << c.what;
  }
  AnswerText missing(Definition(12, ""));
  EXPECT_FALSE(GetSkillAnalyzerCourseData()->ReadCourses(missing.top));
}

TEST_F(SkillCoursesTest, ResultsFollowTheirDefinitionSlots) {
  LoadDemoResults();
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  const SkillCourseResult *five = results->GetCourseResult(2, 5);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five, results->GetResult(2, 1));
  EXPECT_EQ(GetResultClearMark(five, 2), 2);
  EXPECT_EQ(GetResultRate(five, 2), 15999);
  EXPECT_EQ(five->blocks[2].cnt, 2);
  EXPECT_TRUE(IsResultCleared(five, 7));  // read as block 2
  EXPECT_FALSE(results->HasCourseResult(2, 9));
  EXPECT_EQ(results->GetCourseSummary(9)->blocks[2].ct, 0);  // no definition, no summary change
  EXPECT_EQ(results->GetCourseSummary(64), nullptr);
  EXPECT_EQ(results->GetCourseSummary(3)->blocks[2].ct, 3);
  EXPECT_EQ(results->GetCourseSummary(3)->blocks[2].ar, 17000);
  EXPECT_EQ(results->GetCourseSummary(3)->ssnid, 2);
  EXPECT_EQ(results->GetResult(2, 2)->crsid, 0);  // the empty slot took nothing of id 0
  EXPECT_EQ(results->HasClearInSeason(2), 1);
  EXPECT_EQ(results->HasClearInSeason(4), 0);
}

TEST_F(SkillCoursesTest, WithoutTheSkillNodeResultsKeepTheResetState) {
  LoadDemoCourses();
  AnswerText none("<qn5_load/>");
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  EXPECT_TRUE(results->ReadResults(none.top));
  const SkillCourseResult *three = results->GetResult(2, 0);
  EXPECT_EQ(three->crsid, 3);
  EXPECT_EQ(three->ssnid, 2);
  for (const SkillResultBlock &block : three->blocks) {
    EXPECT_EQ(block.available, 0);
    EXPECT_EQ(block.ct, 0);
    EXPECT_EQ(block.tracks[1].music_id, -1);
    EXPECT_EQ(block.tracks[1].values[3], -1);
  }
  EXPECT_EQ(results->GetCourseSummary(3)->ssnid, 2);
}

TEST_F(SkillCoursesTest, AResultMissingAFieldEndsTheReading) {
  LoadDemoCourses();
  AnswerText answer(
      "<qn5_load><skill><course><ssnid __type=\"s16\">2</ssnid><crsid __type=\"s16\">3</crsid>"
      "<sc __type=\"s32\">1</sc><ct __type=\"s16\">2</ct><gr __type=\"s16\">1</gr><ar __type=\"s16\">5</ar>"
      "<cnt __type=\"s16\">1</cnt></course><course><ssnid __type=\"s16\">2</ssnid><crsid __type=\"s16\">5"
      "</crsid><sc __type=\"s32\">1</sc><ct __type=\"s16\">2</ct></course></skill></qn5_load>");
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  EXPECT_FALSE(results->ReadResults(answer.top));
  EXPECT_EQ(GetResultClearMark(results->GetCourseResult(2, 3), 2), 2);  // read before, and committed
  EXPECT_EQ(GetResultClearMark(results->GetCourseResult(2, 5), 2), 0);
}

TEST_F(SkillCoursesTest, MedalsCountOnlyAvailableCourses) {
  LoadDemoResults();
  CSkillAnalyzerGameData *results = GetSkillAnalyzerGameData();
  EXPECT_EQ(results->GetSkillLevelMedal(11, 2), 0);  // no track made available yet
  MakeAllCourseResultsAvailable();
  EXPECT_TRUE(AreCourseTracksAvailable(results->GetCourseResult(2, 5)));
  // Level 11 is rated from 16000: cleared everywhere, not rated everywhere.
  EXPECT_EQ(results->GetSkillLevelMedal(11, 2), 2);
  results->GetCourseResult(2, 5)->blocks[2].ar = 16000;
  EXPECT_EQ(results->GetSkillLevelMedal(11, 2), 2);  // course 7 is rated 12000
  results->GetCourseResult(1, 7)->blocks[2].ar = 16000;
  EXPECT_EQ(results->GetSkillLevelMedal(11, 2), 3);
  results->GetCourseResult(2, 3)->blocks[2].ct = 1;  // failed at two thirds of the course
  results->GetCourseResult(2, 3)->blocks[2].ar = 6666;
  EXPECT_EQ(results->GetSkillLevelMedal(11, 2), 1);
  EXPECT_EQ(results->GetSkillLevelMedal(11, 9), 1);  // read as block 2
  EXPECT_EQ(results->GetSkillLevelMedal(0, 2), 0);
  EXPECT_EQ(results->GetSkillLevelMedal(4, 2), 0);  // no new-season clear
  EXPECT_EQ(results->GetHighestClearedLevel(2), 11);
}

TEST_F(SkillCoursesTest, TracksWithoutAPlayableDifficultyAreNotAvailable) {
  LoadDemoResults();
  MakeAllCourseResultsAvailable();
  const SkillCourseResult *five = GetSkillAnalyzerGameData()->GetCourseResult(2, 5);
  ASSERT_TRUE(AreCourseTracksAvailable(five));
  SkillCourseDefinition *course = GetSkillAnalyzerCourseData()->FindCourse(2, 5);
  course->tracks[1].musicId = 999;
  EXPECT_FALSE(AreCourseTracksAvailable(five));
  SkillCourseResult orphan = *five;
  orphan.crsid = 6;
  EXPECT_FALSE(AreCourseTracksAvailable(&orphan));
}

}  // namespace
}  // namespace gamedata_test
