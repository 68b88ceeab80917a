// The bonus of a skill course cleared for the first time: which clears
// give it, how the courses cleared before choose its amounts, and what
// the server's newest congratulation entry changes.
#include <gtest/gtest.h>

#include <string>

#include "gamedata-manager.h"
#include "gamedata-skill.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "musicdata/music-fixture.h"
#include "player/player-fixture.h"
#include "result-stamp-event.h"
#include "tl2d-guide-text.h"

namespace gamedata_test {
namespace {

// Checks when a skill course clear earns a bonus and how large it is. The fixture lays out one
// season of four courses, and each test sets their clear marks before and after the credit and
// then asks for the bonus. The number of courses already cleared picks the amount, either from the
// defaults or from the lists in a server entry. Server entries take the same route as an answer:
// they are written as XML and read into the extend data.
constexpr int32_t kCongratulationSeason = 0, kCongratulationCourses = 4;

struct Congratulation {
  uint32_t id;
  // The amounts are text because the server sends a list of numbers in one string, and the tests
  // also need lists that are short or hold no number.
  std::string text, packets, blocks;
};

class SkillCongratulationTest : public MusicTest {
 protected:
  // Courses 5 to 8 of season 0, results laid out, none cleared; course 5
  // selected.
  void SetUp() override {
    MusicTest::SetUp();
    for (int32_t slot = 0; slot < kCongratulationCourses; ++slot) {
      SkillCourseDefinition *course = GetSkillAnalyzerCourseData()->GetCourse(kCongratulationSeason, slot);
      InitSkillCourseDefinition(course);
      course->courseId = 5 + slot;
      course->skillLevel = 4;
    }
    GetSkillAnalyzerGameData()->Reset();
    SelectSkillCourse(5, kCongratulationSeason);
  }
  // Clear marks of slot's result as loaded (block 0) and now (block 2).
  static void Cleared(int32_t slot, bool before, bool now) {
    // Both marks are written on every call, so a row of a table leaves nothing behind for the
    // next.
    SkillCourseResult *result = GetSkillAnalyzerGameData()->GetResult(kCongratulationSeason, slot);
    result->blocks[0].ct = before ? 2 : 0;
    result->blocks[2].ct = now ? 2 : 0;
  }
  static void Entries(std::initializer_list<Congratulation> entries) {
    std::string xml = "<common><extend>";
    // The strings are pasted into the XML unescaped, so an entry's text must not contain markup
    // characters.
    for (const Congratulation &e : entries)
      xml += "<info><extend_id __type=\"u32\">" + std::to_string(e.id) +
             "</extend_id><extend_type __type=\"u32\">3</extend_type><param_num_1 __type=\"s32\">3</param_num_1>"
             "<param_str_2 __type=\"str\">" + e.text + "</param_str_2><param_str_3 __type=\"str\">" + e.text +
             "</param_str_3><param_str_4 __type=\"str\">" + e.packets + "</param_str_4><param_str_5 __type=\"str\">" +
             e.blocks + "</param_str_5></info>";
    AnswerDocument answer(xml + "</extend></common>");
    GetExtendGameData()->ReadExtend(answer.Top());
  }
};

TEST_F(SkillCongratulationTest, OnlyAFirstClearGivesItAndTheEarlierClearsChooseTheAmount) {
  const std::string kDefaultText = GraphicUtility::JapaneseText(u"分析成功 おめでとうございマス！");
  const struct {
    const char *name;
    int32_t newClears, earlierClears;  // earlier: cleared before and still
    bool given;
    int32_t amount;
  } cases[] = {
      {"nothing cleared", 0, 0, false, 0},
      {"cleared before only", 0, 2, false, 0},
      {"the season's first clear", 1, 0, true, 512},
      {"after one earlier clear", 1, 1, true, 256},
      {"after three, the last amount", 1, 3, true, 128},
      {"two new clears count as one bonus", 2, 0, true, 512},
  };
  for (const auto &c : cases) {
    // The earlier clears take the first slots and the new ones follow. With one of each, slot 0 is
    // cleared before and now, slot 1 only now, and slots 2 and 3 not at all. The sum must not
    // exceed the four courses.
    for (int32_t slot = 0; slot < kCongratulationCourses; ++slot)
      Cleared(slot, slot < c.earlierClears, slot < c.earlierClears + c.newClears);
    std::string text;
    // No row expects -1, so an amount the call fails to write shows up.
    int32_t packets = -1, blocks = -1;
    ASSERT_EQ(GetSkillAnalyzerCongratulation(&text, &packets, &blocks), c.given) << c.name;
    if (!c.given) continue;
    EXPECT_EQ(text, kDefaultText) << c.name;
    EXPECT_EQ(packets, c.amount) << c.name;
    EXPECT_EQ(blocks, c.amount) << c.name;
  }
}

TEST_F(SkillCongratulationTest, TheNewestServerEntryGivesTheTextAndTheAmounts) {
  // One earlier clear makes the index 1 in every row below: "100,200,300" gives 200 and "7 / 8 /
  // 9" gives 8. A list with the single number 50 gives 50, and one without numbers leaves the
  // default of 256.
  Cleared(0, true, true);
  Cleared(1, false, true);
  const struct {
    const char *name;
    Congratulation entry;
    const char *text;
    int32_t packets, blocks;
  } cases[] = {
      {"its own lists", {40, "Well analysed", "100,200,300", "7 / 8 / 9"}, "Well analysed", 200, 8},
      {"a list shorter than the index", {41, "Short", "50", "60"}, "Short", 50, 60},
      {"lists without numbers keep the defaults", {42, "Kept", "", "none"}, "Kept", 256, 256},
  };
  for (const auto &c : cases) {
    // Without the reset, entries of earlier rows would remain beside the two of this row.
    GetExtendGameData()->Reset();
    // The older entry loses to the newer one whatever their order.
    Entries({c.entry, {1, "Old", "1", "1"}});
    std::string text;
    int32_t packets = -1, blocks = -1;
    ASSERT_TRUE(GetSkillAnalyzerCongratulation(&text, &packets, &blocks)) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(packets, c.packets) << c.name;
    EXPECT_EQ(blocks, c.blocks) << c.name;
  }
}

TEST_F(SkillCongratulationTest, WithoutASelectedCourseNoSeasonIsLookedAt) {
  // This first clear would earn a bonus if a course were selected, so the false below comes from
  // the missing selection.
  Cleared(0, false, true);
  GetPlayerInfoRecord()->selected_course_id = 0;
  std::string text;
  int32_t packets = 0, blocks = 0;
  EXPECT_FALSE(GetSkillAnalyzerCongratulation(&text, &packets, &blocks));
}

}  // namespace
}  // namespace gamedata_test
