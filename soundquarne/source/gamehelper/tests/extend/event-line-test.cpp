// The total result's event lines: play-count expressions over the stages
// of the play, filling a line from its entry, and the server's texts
// filled with one number without ever being a format.
#include <gtest/gtest.h>

#include <cstring>

#include "extend/extend-fixture.h"

namespace gamedata_test {
namespace {

// Checks how the extend entries of type 14 become event lines and how their texts are filled. The
// fixture first plays three stages, and the play-count expression of an entry counts over them to
// give the line its value. A filled line then takes its text from that value or, for a progress
// line, from a later call with the progress. The last test runs the text filling alone, with texts
// that would be dangerous as real formats.
class EventLineTest : public ExtendTest {
 protected:
  void SetUp() override {
    ExtendTest::SetUp();
    Musics({{7, {1, 2, 3, -1, -1}, {3, 3, 3, -1, -1}},
            {9, {1, 2, 3, -1, -1}, {3, 3, 3, -1, -1}},
            {12, {1, 2, 3, -1, -1}, {3, 3, 3, -1, -1}}});
    // The three stages are what the PlayMusic and PlayGenre terms count, so "PlayMusic:7,12" is
    // worth 2 here.
    for (uint32_t music : {7u, 9u, 12u}) GetStageResultGameData()->AddStage(Stage(music, 0, 2));
  }
};

TEST_F(EventLineTest, PlayCountExpressions) {
  // Genres: music 9 alone has bit 2.
  const_cast<MusicInfoData *>(GetMusicInfo()->FindMusic(9))->genre = 4;
  // Terms add up: 3 + 2 gives 5. A word without a colon is passed over, while an unknown key
  // before a colon ends the sum, so the Constant:5 after Bogus:1 adds nothing. A list ends at its
  // first non-number: in "7,x,12" only 7 counts.
  struct Row {
    const char *expression;
    int32_t value;
  } rows[] = {
      {"Constant:3 PlayMusic:7,12", 5},
      {"Constant:12", 12},
      {"PlayMusic:7 Bogus:1 Constant:5", 1},
      {"Constant 4", 0},
      {"Constant 4 Constant:2", 2},
      {"  \t\nNone:1   Constant:-3 Constant:5", 2},
      {"Constant:x", 0},
      {"PlayMusic:7,x,12", 1},
      {"PlayMusic:-7,9", 1},
      {"PlayGenre:4", 1},
      {"PlayGenre:1,2 PlayGenre:4", 1},
      {"Bogus:1 Constant:5", 0},
      {"", 0},
      {"Constant:2147483647 Constant:1", INT32_MIN},  // wraps as the server's int does
  };
  for (const Row &row : rows)
    EXPECT_EQ(EvaluatePlayCountExpression(row.expression), row.value) << row.expression;
  EXPECT_EQ(EvaluatePlayCountExpression(nullptr), 0);
  // A term longer than 1023 characters: only its start counts, the rest is
  // passed over.
  EXPECT_EQ(EvaluatePlayCountExpression(("Constant:5" + std::string(2000, 'x') + " Constant:1").c_str()), 6);
}

TEST_F(EventLineTest, LinesFromEntries) {
  GetCommonGameData()->Reset();
  // The second number is the event number, the third the text type, the fourth minutes (3 gives
  // 180 seconds) and the fifth marks a campaign-only line. The texts are the expression, the text
  // for region J and the text for region A.
  AnswerEntries({
      {14, 40, {0, 5, 1, 3, 0}, {"Constant:3 PlayMusic:7,12", "J %d", "Progress %d of 5"}},
      {14, 41, {0, 6, 2, 10, 0}, {"Constant:12", "J %d", "Value %05d%% %n%s%08x %d"}},
      {14, 42, {0, 0, 2, 1, 0}, {"Constant:1", "", "No event number"}},
      {14, 43, {0, 8, 3, 1, 0}, {"Constant:1", "", "Text type 3"}},
      {14, 44, {0, 9, 0, 1, 0}, {"Constant:1", "", "No text"}},
      {14, 45, {0, 9, 2, 1, 1}, {"Constant:1", "", "Campaign %d"}},
  });
  ExtendEventLine line;
  ASSERT_TRUE(FillExtendEventLine(&line, 0));
  EXPECT_EQ(line.entryKey, 40);
  EXPECT_EQ(line.eventNumber, 5);
  EXPECT_EQ(line.value, 5);
  EXPECT_EQ(line.durationSeconds, 180);
  EXPECT_STREQ(line.text, "Progress %d of 5");
  // A line of text type 1 keeps its raw "%d" and is not ready until the progress is set, although
  // its value of 5 is already known.
  EXPECT_FALSE(IsExtendEventLineReady(&line));
  SetExtendEventProgress(&line, 2);
  EXPECT_STREQ(line.text, "Progress 2 of 5");
  EXPECT_EQ(line.shownValue, 2);
  EXPECT_TRUE(line.updated);
  EXPECT_TRUE(IsExtendEventLineReady(&line));

  // A line of type 2 is filled from its own value at once. The 12 goes into "%05d", "%%" becomes
  // one percent sign, and the later conversions stay as plain characters.
  ASSERT_TRUE(FillExtendEventLine(&line, 1));
  EXPECT_STREQ(line.text, "Value 00012% %n%s%08x %d");
  EXPECT_EQ(line.shownValue, 12);
  EXPECT_TRUE(IsExtendEventLineReady(&line));
  SetExtendEventProgress(&line, 3);  // a value line keeps its text
  EXPECT_STREQ(line.text, "Value 00012% %n%s%08x %d");

  // Event number 0, text type 3 and indexes outside the entries are refused. The 77 shows that a
  // refusal leaves the caller's index as it was.
  for (int32_t index : {2, 3, 6, -1}) {
    line.index = 77;
    EXPECT_FALSE(FillExtendEventLine(&line, index)) << index;
    EXPECT_EQ(line.index, 77) << index;
  }
  // Text type 0 still fills the line, but the line does not become ready.
  ASSERT_TRUE(FillExtendEventLine(&line, 4));
  EXPECT_FALSE(IsExtendEventLineReady(&line));

  // Campaign-only: stock of campaign 7, an entered player who has not won it.
  EXPECT_FALSE(FillExtendEventLine(&line, 5));
  Answer(
      "<campaign><stock><campaign_id __type=\"s32\">7</campaign_id><stock_num __type=\"s32\">2</stock_num>"
      "</stock></campaign>" +
      Entries({{14, 45, {0, 9, 2, 1, 1}, {"Constant:1", "J %d", "Campaign %d"}}}));
  // The new answer replaces the entries, so the campaign line is now index 0. Stock alone is not
  // enough: a player has to have entered as well.
  EXPECT_FALSE(FillExtendEventLine(&line, 0));
  Enter(true);
  EXPECT_TRUE(FillExtendEventLine(&line, 0));
  EXPECT_STREQ(line.text, "Campaign 1");
  GetPlayerInfoRecord()->jackpot_campaigns = {3, 7};
  EXPECT_FALSE(FillExtendEventLine(&line, 0));

  Region("J");
  GetPlayerInfoRecord()->jackpot_campaigns.clear();
  ASSERT_TRUE(FillExtendEventLine(&line, 0));
  EXPECT_STREQ(line.text, "J 1");
}

TEST_F(EventLineTest, ServerTextsFilledAsText) {
  struct Row {
    const char *text;
    int32_t number;
    const char *filled;
  } rows[] = {
      {"%d", 42, "42"},
      {"%5d|", 42, "   42|"},
      {"%-5d|", 42, "42   |"},
      {"%+i", 42, "+42"},
      {"%05d", -42, "-0042"},
      {"%u", -1, "4294967295"},
      {"%%d", 42, "%d"},
      {"%d %d", 1, "1 %d"},
      {"%n", 42, "%n"},
      {"%s%d", 42, "%s42"},
      {"%08x then %3d", 5, "%08x then   5"},
      {"100%", 1, "100%"},
      {"%", 1, "%"},
      {"%ld", 1, "%ld"},
      {"%.3d", 1, "%.3d"},
      {"%#d", 1, "%#d"},
      {"", 1, ""},
  };
  // Only the first plain d, i or u conversion takes the number, with flags "-", "+" or "0" and a
  // width. Precision, "#", length letters and other conversions are copied as they stand.
  char out[kExtendEventTextSize];
  for (const Row &row : rows) {
    FormatExtendText(out, sizeof out, row.text, row.number);
    EXPECT_STREQ(out, row.filled) << row.text;
  }
  // The huge width must not write past the buffer; the padding is cut like any other text. The
  // 3000 percent signs below would make 1500 after pairing and are cut too.
  FormatExtendText(out, sizeof out, "%99999999d", 1);
  EXPECT_EQ(std::strlen(out), 1023u);
  FormatExtendText(out, sizeof out, std::string(3000, '%').c_str(), 1);
  EXPECT_EQ(std::strlen(out), 1023u);
  // Three digits and the terminator fill the four bytes.
  char small[4];
  FormatExtendText(small, sizeof small, "%d", 123456);
  EXPECT_STREQ(small, "123");
}

}  // namespace
}  // namespace gamedata_test
