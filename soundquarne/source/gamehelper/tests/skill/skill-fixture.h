// What the skill analyzer, report and answer-object tests share: the demo
// music file loaded, the data tool's answers written and read as
// documents, and stages of the current credit.
#ifndef GAMEHELPER_TESTS_SKILL_FIXTURE_H
#define GAMEHELPER_TESTS_SKILL_FIXTURE_H

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "demo-files.h"
#include "music-demo.h"
#include "music/music-query-fixture.h"

namespace gamedata_test {

class SkillTest : public MusicQueryTest {
 protected:
  void SetUp() override {
    MusicQueryTest::SetUp();
    ASSERT_EQ(WrittenDemoFiles().error, "");
    std::filesystem::create_directories(root_ + "/data/others");
    ASSERT_TRUE(PutFile("/data/others/music_db.xml", music_db_demo()));
    ASSERT_TRUE(GetMusicInfo()->LoadMusicDb());
    GetMusicRecordGameData()->Reset();
  }
  static std::string Demo(const std::string &name) { return ReadDemoFile(name); }
  // The demo answer as a document; the test keeps it alive.
  std::unique_ptr<AnswerText> DemoAnswer(const std::string &name) {
    auto answer = std::make_unique<AnswerText>(Demo(name));
    EXPECT_NE(answer->top, nullptr) << name;
    return answer;
  }
  // The demo courses read and the results reset over them.
  void LoadDemoCourses() {
    auto courses = DemoAnswer("skill_courses.xml");
    GetSkillAnalyzerCourseData()->ReadCourses(courses->top);
    GetSkillAnalyzerGameData()->Reset();
  }
  void LoadDemoResults() {
    LoadDemoCourses();
    auto results = DemoAnswer("skill_results.xml");
    EXPECT_TRUE(GetSkillAnalyzerGameData()->ReadResults(results->top));
  }
  static void AddStage(uint32_t music, int32_t clear_mark, uint32_t score, uint8_t gauge,
                       float completion = 1.0f) {
    StageResultData s = Stage(music, 2, clear_mark, gauge);
    s.player.score = score;
    s.player.completion_ratio = completion;
    GetStageResultGameData()->AddStage(s);
  }
};

}  // namespace gamedata_test

#endif
