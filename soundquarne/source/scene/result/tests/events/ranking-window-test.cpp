// The ranking window over the answer's rankings and the common data's
// definitions: the texts of an entry, where the window stops, and a
// window with nothing to show.
#include <gtest/gtest.h>

#include <string>

#include "events/events-fixture.h"
#include "result-answers.h"
#include "result-ranking-window.h"

namespace result_events_test {
namespace {

// Defines three rankings in the common data, puts entries for them into the answer and checks what
// the ranking window makes of the two together. An entry gives an id, a value and a rank; the
// definition under the same id gives the title, type, unit and border. The window walks the
// entries in order and stops at the first one it cannot show, so its final entry index is the
// number shown.
class RankingWindowTest : public EventWindowTest {
 protected:
  void SetUp() override {
    EventWindowTest::SetUp();
    // Ranking 1 scores points (type 1), 3 times (type 3), 9 has type 7.
    auto define = [](int32_t id, int32_t type) {
      return "<info>" + S32("ranking_id", id) + S32("ranking_type", type) +
             "<ranking_title __type=\"str\">R" + std::to_string(id) + "</ranking_title>" + S32("border_rank", 100) +
             "<unit_str __type=\"str\">pt</unit_str></info>";
    };
    // Id 5 is left undefined, and a test below relies on that.
    Common("<something>" + define(1, 1) + define(3, 3) + define(9, 7) + "</something>");
  }
  void TearDown() override {
    ReadTotalResultAnswer(nullptr);
    EventWindowTest::TearDown();
  }
  struct Entry {
    int32_t id;
    int64_t value;
    int32_t rank;
  };
  static void Answer(std::initializer_list<Entry> entries) {
    std::string xml = "<a>";
    for (const Entry &e : entries)
      xml += "<something>" + S32("ranking_id", e.id) + "<value __type=\"s64\">" + std::to_string(e.value) +
             "</value>" + S32("rank", e.rank) + "</something>";
    EventAnswer answer(xml + "</a>");
    ReadTotalResultAnswer(answer.top);
  }
  // Opens the window and runs it until it closes; the entries it showed
  // (an entry it cannot show is where it stopped).
  int32_t Show(CTotalResultSomethingRanking &window) {
    window.Open();
    // One frame runs before the closed state is asked for, so that the opening has had an update.
    Frame(window);
    RunUntil(window, [&] { return window.IsClosed(); });
    return window.GetEntryIndex();
  }
};

TEST_F(RankingWindowTest, ScoreAndRankTexts) {
  struct Case {
    Entry entry;
    const char *score, *rank;
  } cases[] = {
      {{1, 5000, 1}, "5000 [sz:22]pt", "[c:FFFFFF:FFFFFF:FFEEAA:E6B422]1 "},
      {{1, 5000, 2}, "5000 [sz:22]pt", "[c:FFFFFF:FFFFFF:CCCCCC:AAAAAA]2 "},
      {{1, 5000, 4}, "5000 [sz:22]pt", "[ds:0][ol:0][olc:FFF][c:303030]4 "},
      {{1, 5000, 101}, "5000 [sz:22]pt", "[c:303030]\x83\x89\x83\x93\x83L\x83\x93\x83O\x8C\x97\x8A" "O"},
      {{3, 36000, 3}, "1.00 [sz:22]pt", "[c:F5B1AA:F5B1AA:C0A080:8C4841]3 "},
  };
  CTotalResultSomethingRanking window;
  ASSERT_TRUE(window.Create(60));
  for (const Case &c : cases) {
    Answer({c.entry});
    // The texts are built directly for entry 0, without opening the window, so one window serves
    // every row.
    ASSERT_TRUE(window.BuildRankingText(0));
    std::string text = window.GetScoreText();
    EXPECT_NE(text.find(c.score), std::string::npos) << text;
    EXPECT_NE(text.find(c.rank), std::string::npos) << text;
    // The blank after the number keeps R1 from matching a longer id such as R10.
    EXPECT_NE(std::string(window.GetHeadingText()).find("R" + std::to_string(c.entry.id) + " "), std::string::npos);
  }
}

TEST_F(RankingWindowTest, AnUnknownRankingOrTypeEndsTheWindowThere) {
  struct Case {
    std::initializer_list<Entry> entries;
    int32_t shown;
  } cases[] = {{{{1, 10, 1}, {3, 360, 2}}, 2},
               {{{1, 10, 1}, {5, 10, 1}, {3, 360, 2}}, 1},  // 5 is not defined
               {{{9, 10, 1}, {1, 10, 1}}, 0}};              // type 7
  for (const Case &c : cases) {
    Answer(c.entries);
    CTotalResultSomethingRanking window;
    ASSERT_TRUE(window.Create(60));
    EXPECT_EQ(Show(window), c.shown);
  }
}

TEST_F(RankingWindowTest, NothingToShowClosesAtOnce) {
  for (bool entered : {true, false}) {
    // Two separate reasons to show nothing: a player without entries, and a guest although the
    // answer holds one.
    Answer(entered ? std::initializer_list<Entry>{} : std::initializer_list<Entry>{{1, 10, 1}});
    Enter(entered);
    CTotalResultSomethingRanking window;
    ASSERT_TRUE(window.Create(60));
    window.Open();
    Frame(window);
    int32_t frames = RunUntil(window, [&] { return window.IsClosed(); });
    EXPECT_LE(frames, 3);
    EXPECT_FALSE(window.GetLayer()->IsVisible());
    EXPECT_FALSE(window.HasImages());
  }
}

// Each entry stands 180 frames, or until START.
TEST_F(RankingWindowTest, StartHurriesAnEntry) {
  Answer({{1, 10, 1}});
  for (bool press : {false, true}) {
    CTotalResultSomethingRanking window;
    ASSERT_TRUE(window.Create(60));
    window.Open();
    // The frames are counted from the moment the entry is up, not from the opening.
    RunUntil(window, [&] { return window.GetLayer()->IsVisible() && window.HasImages(); });
    // The press at frame 40 falls well inside the 180 frames an entry stands.
    if (press) Script("40 button 3 down\n41 button 3 up\n");
    int32_t frames = RunUntil(window, [&] { return window.IsClosed(); });
    if (press) {
      // The count also holds the frames the window takes to go away, so the test asks only on
      // which side of the standing time it falls.
      EXPECT_LT(frames, kRankingShowFrames);
    } else {
      EXPECT_GT(frames, kRankingShowFrames);
    }
  }
}

}  // namespace
}  // namespace result_events_test
