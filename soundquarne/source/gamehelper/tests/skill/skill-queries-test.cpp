// The skill analyzer's game-wide functions: course rate and clear mark
// from the stages, the course result sent and kept, course choice, the
// skill name table and the badge names and texts.
#include <cstring>

#include "app-debug-trace.h"
#include "gamedata-readers.h"
#include "gamehelper-player.h"
#include "gamehelper-reports.h"
#include "gamehelper-skill.h"
#include "ovm-serv.h"
#include "skill/skill-fixture.h"

namespace gamedata_test {
namespace {

class SkillQueriesTest : public SkillTest {
 protected:
  void TearDown() override {
    SetSkillCourseSender(nullptr);
    ResetSkillNames();
    SkillTest::TearDown();
  }
  static void SetSkillLevel(int32_t level) { GetPlayerInfoRecord()->skill_level = level; }
};

TEST_F(SkillQueriesTest, CourseRateAndClearMarkFromTheStages) {
  struct Played {
    int32_t clear_mark;
    uint32_t score;
    uint8_t gauge;
    float completion;
  };
  struct {
    const char *what;
    std::vector<Played> stages;
    int32_t rate, clear_mark;
  } cases[] = {
      {"all cleared, average 9500000", {{2, 9400000, 1, 1}, {4, 9500000, 1, 1}, {3, 9600000, 1, 1}}, 15000, 2},
      {"third failed at 40 %", {{2, 9400000, 1, 1}, {2, 9500000, 1, 1}, {1, 3000000, 1, 0.4f}}, 8000, 1},
      {"all perfect", {{5, 10000000, 1, 1}, {5, 10000000, 1, 1}, {5, 10000000, 1, 1}}, 20000, 4},
      {"all cleared below 9000000", {{4, 8000000, 1, 1}, {4, 8500000, 1, 1}, {4, 8900000, 1, 1}}, 10000, 3},
      {"first stage on another gauge", {{2, 9400000, 0, 1}, {2, 9400000, 1, 1}}, 0, 0},
      {"no stages", {}, 0, 0},
  };
  for (const auto &c : cases) {
    GetStageResultGameData()->Reset();
    for (const Played &p : c.stages) AddStage(101, p.clear_mark, p.score, p.gauge, p.completion);
    EXPECT_EQ(GetCourseRate(), c.rate) << c.what;
    EXPECT_EQ(GetCourseRatePercent(), c.rate / 100) << c.what;
    EXPECT_EQ(GetCourseClearMark(), c.clear_mark) << c.what;
  }
}

SkillCourseSaveRecord g_sent;
int g_sends = 0;

TEST_F(SkillQueriesTest, ASavedCourseIsSentAndRaisesTheStoredResults) {
  LoadDemoResults();
  SetSkillCourseSender([](const SkillCourseSaveRecord &r) {
    g_sent = r;
    ++g_sends;
    return true;
  });
  g_sends = 0;
  AddStage(101, 4, 9600000, 1);
  AddStage(102, 2, 9500000, 1);
  AddStage(103, 3, 9700000, 1);
  EXPECT_FALSE(SaveSkillCourseResult());  // no course chosen
  SelectSkillCourse(6, 2);
  EXPECT_FALSE(HasSelectedSkillCourse());
  SelectSkillCourse(5, 2);
  EXPECT_EQ(GetSelectedCourseSkillLevel(), 11);
  ASSERT_TRUE(SaveSkillCourseResult());
  ASSERT_EQ(g_sends, 1);
  EXPECT_EQ(g_sent.course_id, 5);
  EXPECT_EQ(g_sent.season, 2);
  EXPECT_EQ(g_sent.total_score, 28800000);
  EXPECT_EQ(g_sent.clear_mark, 2);
  EXPECT_EQ(g_sent.score_grade, GetScoreGrade(28800000, 30000000));
  EXPECT_EQ(g_sent.rate, 16000);
  EXPECT_EQ(g_sent.stage_count, 3);
  EXPECT_EQ(g_sent.stages[2].score, 9700000);
  const SkillCourseResult *stored = GetSkillAnalyzerGameData()->GetCourseResult(2, 5);
  EXPECT_EQ(stored->blocks[2].sc, 29100000);  // the answer's better score stays
  EXPECT_EQ(stored->blocks[2].ar, 16000);
  EXPECT_EQ(GetSkillAnalyzerGameData()->GetCourseSummary(5)->blocks[2].ar, 16000);
  SetSkillCourseSender(nullptr);
  EXPECT_FALSE(SaveSkillCourseResult());  // nothing could be sent
}

TEST_F(SkillQueriesTest, TheCourseSaveDocumentCarriesTheRecord) {
  LoadDemoResults();
  SetSkillCourseSender(OvmServ::StartSaveCourse);
  network_testing::ClearRequests();
  OvmServ::SetRefId("DEMOREF");
  GetPlayerMirtInfo()->SetPlayerValue(1234);
  AddStage(101, 4, 9600000, 1);
  SelectSkillCourse(3, 2);
  ASSERT_TRUE(SaveSkillCourseResult());
  EXPECT_EQ(OvmServ::GetSaveCourseState(), 1);
  AnswerText document(network_testing::RequestText(OvmServ::kRequestSaveCourse));
  OvmServ::SetRefId(nullptr);
  GetPlayerMirtInfo()->SetPlayerValue(0);
  network_testing::ClearRequests();
  ASSERT_NE(document.top, nullptr);
  int16_t course = 0, track = -1;
  uint32_t score = 0, player = 0;
  EXPECT_GT(ReadPropertyS16(nullptr, document.top, "crsid", &course), 0);
  EXPECT_GT(ReadPropertyU32(nullptr, document.top, "sc", &score), 0);
  EXPECT_GT(ReadPropertyU32(nullptr, document.top, "player_id", &player), 0);
  EXPECT_GT(ReadPropertyS16(nullptr, document.top, "tr/st", &track), 0);
  EXPECT_EQ(course, 3);
  EXPECT_EQ(score, 9600000u);
  EXPECT_EQ(player, 1234u);
  EXPECT_EQ(track, 0);
}

TEST_F(SkillQueriesTest, ACourseOfType1NeedsItsChartsOpened) {
  LoadDemoCourses();
  SkillCourseDefinition *course = GetSkillAnalyzerCourseData()->FindCourse(2, 5);
  ASSERT_NE(course, nullptr);
  SetSkillLevel(12);
  for (const SkillCourseTrack &t : course->tracks) Record(t.musicId, t.musicType)->open_state = 1;
  EXPECT_TRUE(IsSkillCourseOpen(course));
  Record(course->tracks[1].musicId, course->tracks[1].musicType)->open_state = 0;
  EXPECT_FALSE(IsSkillCourseOpen(course));  // even above its level
  Record(course->tracks[1].musicId, course->tracks[1].musicType)->open_state = 1;
  SetSkillLevel(9);  // below it, without the medal of level 10
  EXPECT_FALSE(IsSkillCourseOpen(course));
  EXPECT_TRUE(IsSkillCourseOpen(GetSkillAnalyzerCourseData()->FindCourse(1, 7)));  // type 2
  EXPECT_FALSE(IsSkillCourseOpen(nullptr));
}

TEST_F(SkillQueriesTest, TheLevelStandsOnANewSeasonClear) {
  SetSkillLevel(0);
  EXPECT_FALSE(IsSLCS());
  EXPECT_EQ(GetLastMessage(), "IsSLCS false");  // no season above 0
  LoadDemoResults();
  EXPECT_FALSE(IsSLCS());  // skill level 0, nothing available: l = 0
  EXPECT_EQ(GetLastMessage(), "IsSLCS0,0");
  MakeAllCourseResultsAvailable();
  SetSkillLevel(11);
  EXPECT_TRUE(IsSLCS());
  EXPECT_EQ(GetLastMessage(), "IsSLCS11,11");
  SetSkillLevel(12);
  EXPECT_FALSE(IsSLCS());
  EXPECT_EQ(GetSkillMedal(2), 0);  // level 12 has no course
  SetSkillLevel(11);
  EXPECT_EQ(GetSkillMedal(2), 2);
  EXPECT_STREQ(GetPlayerSkillFrameName(), "skill_frame");
}

ExtendData NameLines(const char *lines, int32_t count) {
  ExtendData entry{};
  std::snprintf(entry.paramStr[2], sizeof entry.paramStr[2], "%s", lines);
  entry.paramNum[2] = count;
  return entry;
}

TEST_F(SkillQueriesTest, NameLinesChangeTheTable) {
  ResetSkillNames();
  EXPECT_EQ(GetSkillLevelCount(), 13);
  EXPECT_EQ(GetSkillNameCount(), 15);
  std::string old_name = GetSkillName(5)->name;
  ExtendData prefixes = NameLines("-1,0,ignored,\"[sz:30][pos:1,2]\",[sz:31]\r\n", 1);
  ApplySkillNameLines(&prefixes);
  EXPECT_STREQ(GetSkillName(0)->prefix[0], "");
  EXPECT_STREQ(GetSkillName(1)->prefix[0], "[sz:30][pos:1,2]");  // the comma inside stays
  EXPECT_STREQ(GetSkillName(31)->prefix[1], "[sz:31]");
  EXPECT_EQ(GetSkillName(5)->name, old_name);
  EXPECT_EQ(GetSkillNameCount(), 15);
  ExtendData entries = NameLines("20,13,Twenty,a,b\r\n3,3,Three,(x,y),c\r\n32,1,Out,a,b\r\n", 2);
  ApplySkillNameLines(&entries);
  EXPECT_STREQ(GetSkillName(20)->name, "Twenty");
  EXPECT_EQ(GetSkillName(20)->level, 13);
  EXPECT_STREQ(GetSkillName(3)->prefix[0], "(x,y)");
  EXPECT_EQ(GetSkillNameCount(), 21);
  EXPECT_EQ(GetSkillLevelCount(), 13);  // level 13 names no skill level
  ExtendData third = NameLines("32,1,Out,a,b\r\n", 1);  // the third line is not counted above
  ApplySkillNameLines(&third);
  EXPECT_EQ(GetSkillNameCount(), 21);
}

TEST_F(SkillQueriesTest, BadgeNamesAndTexts) {
  ResetSkillNames();
  EXPECT_STREQ(GetSkillLevelSpriteName(0, true), "skill_00");
  EXPECT_STREQ(GetSkillLevelSpriteName(0, false), "skill_none");
  EXPECT_STREQ(GetSkillLevelSpriteName(12, false), "skill_12");
  EXPECT_STREQ(GetSkillLevelSpriteName(13, true), "skill_00");
  EXPECT_STREQ(GetSkillBadgeName(4), "b04_skill");
  EXPECT_STREQ(GetSkillBadgeName(5), "b00_skill");
  EXPECT_STREQ(GetSkillBadgeSpriteName(40, 1), "b000skills");
  EXPECT_STREQ(GetSkillBadgeSpriteName(3, 0), "b003skillf");
  EXPECT_STREQ(GetSkillFrameName(1), "skill_frame_nomal");
  EXPECT_STREQ(GetSkillFrameName(3), "skill_frame_sp");
  EXPECT_EQ(GetSkillFrameName(0), nullptr);
  EXPECT_STREQ(GetSkillMonitorName(2), "skill_moni");
  EXPECT_EQ(GetSkillMonitorName(4), nullptr);
  EXPECT_EQ(NormalizeSkillLevel(12), 12);
  EXPECT_EQ(NormalizeSkillLevel(13), 0);
  EXPECT_EQ(NormalizeSkillLevel(-1), 0);

  int32_t level = 0;
  EXPECT_STREQ(BuildSkillBadgeText(0, 1, &level), "");  // entry 0: no colour
  EXPECT_EQ(level, 0);
  level = 11;
  std::string eleven = BuildSkillBadgeText(11, 0, &level);
  EXPECT_EQ(eleven, std::string("[ol:1][olc:B6000000][c:ffffc89b:ffffc89b:fffbd8c5:ffdc956e]"
                                "[sz:40][sx:100][pos:-4,1]") + GetSkillName(11)->name);
  EXPECT_EQ(level, 11);
  level = 0;
  std::string first = BuildSkillBadgeText(1, 1, &level);
  EXPECT_EQ(first.rfind("[ol:0][c:D0FFFFFF:FFFFFFFF:FFFFFFFF:C0FFFFFF][sz:40][sx:120][pos:0,2]", 0), 0u);
  EXPECT_EQ(level, 1);
  level = 5;
  std::string outside = BuildSkillBadgeText(40, 0, &level);  // taken as entry 0
  EXPECT_EQ(outside, "");
}

}  // namespace
}  // namespace gamedata_test
