// The drama player in the components' test loop (the engine's frame, the
// board's input script, then Update), without the drama packages: every
// layer fails to load, so label and end triggers fire at once. A case
// gives a script and the loop frame on whose Update the script ended.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "component/component-fixture.h"
#include "gamedata-demo.h"
#include "scene-story-scripts.h"
#include "scene-story.h"

namespace {

constexpr int32_t kAtOnce = -1;  // ended inside PlayScript
constexpr int32_t kNever = -2;   // not within the frames run

TEST(DramaLineTest, Cases) {
  struct Case {
    const char *name, *text;
    bool found;
    const char *target, *action, *argument, *value, *rest;
  } cases[] = {
      {"plain", "a\tb\tc\t\"v\"\nnext", true, "a", "b", "c", "v", "next"},
      {"empty fields", "\t\t\t\"\"\n", true, "", "", "", "", ""},
      {"value with a line feed and a quote", "t\ta\t\t\"say \"hi\"\nnow\"\n", true, "t", "a", "", "say \"hi\"\nnow", ""},
      {"value ends before the next tab", "t\ta\t\t\"x\"\ny\"\nt2\ta\t\t\"z\"\n", true, "t", "a", "", "x\"\ny",
       "t2\ta\t\t\"z\"\n"},
      {"a line without tabs joins the target", "junk\nt\ta\tb\t\"v\"\n", true, "junk\nt", "a", "b", "v", ""},
      {"text before a line is dropped", "x\ty\tz\nt\ta\tb\t\"v\"\n", true, "t", "a", "b", "v", ""},
      {"a failed start joins the next line", "x\ty\n\"\nt\ta\tb\t\"v\"\n", true, "\"\nt", "a", "b", "v", ""},
      {"no final line feed", "t\ta\tb\t\"v\"", false, "", "", "", "", ""},
      {"no quote", "t\ta\tb\tv\n", false, "", "", "", "", ""},
      {"empty", "", false, "", "", "", "", ""},
  };
  for (const Case &c : cases) {
    DramaLine line;
    std::string_view text = c.text;
    ASSERT_EQ(FindDramaLine(text, &line), c.found) << c.name;
    if (!c.found) continue;
    EXPECT_EQ(line.target, c.target) << c.name;
    EXPECT_EQ(line.action, c.action) << c.name;
    EXPECT_EQ(line.argument, c.argument) << c.name;
    EXPECT_EQ(line.value, c.value) << c.name;
    EXPECT_EQ(text.substr(line.end), c.rest) << c.name;
  }
}

TEST(DramaTablesTest, Lookups) {
  int32_t row = -1;
  EXPECT_STREQ(FindDramaCharacter("nobody", &row).package, "ver03/drama_chara01.ifs");
  EXPECT_EQ(row, 0);
  FindDramaCharacter("left", &row);
  EXPECT_EQ(row, 2);
  EXPECT_STREQ(FindDramaBackground("bg03").movie, "bg03");
  EXPECT_TRUE(FindDramaBackground("bg03").attach);
  EXPECT_FALSE(FindDramaBackground("bg04").attach);
  EXPECT_STREQ(FindDramaBackground("BG03").package, "ver03/drama.ifs");
  EXPECT_STREQ(FindDramaBackground("BG03").movie, "");
  EXPECT_EQ(FindDramaSound("s289_stamp_02"), 127);
  EXPECT_EQ(FindDramaSound("xx03_music_select_ver02"), 162);
  EXPECT_EQ(FindDramaSound("s289"), -1);
}

class StoryPlayerTest : public app_component_test::ComponentTest {
 protected:
  // Plays the script; the loop frame whose Update ended it.
  int32_t RunToEnd(const std::string &script, const char *buttons = "", int32_t frames = 320) {
    if (buttons[0] != '\0') ScriptButtons(buttons);
    story_.Reset();
    story_.PlayScript(script.c_str());
    if (story_.GetStep() == -1) return kAtOnce;
    for (int32_t i = 0; i < frames; ++i) {
      Frame();
      story_.Update();
      if (story_.GetStep() == -1) return i;
    }
    return kNever;
  }
  CStoryComponent story_;
};

const char kText[] = "drama_top\t\tleft\t\"hello\"\n";

struct RunCase {
  const char *name;
  const char *script;
  const char *buttons;  // board script; "" for none
  int32_t ends;
};

// A frame wait of n ends on the n-th Update, a skip on the Update of the
// frame the button went down.
const RunCase kRunCases[] = {
    {"empty script", "", "", kAtOnce},
    {"no complete line", "system\twait\tframe\t\"3\"", "", kAtOnce},
    {"wait 10", "system\twait\tframe\t\"10\"\n", "", 9},
    {"wait 0", "system\twait\tframe\t\"0\"\n", "", 0},
    {"wait with another argument", "system\twait\tframes\t\"10\"\n", "", kAtOnce},
    {"false wait 10 with both FX held", "system\tfalsewait\tframe\t\"10\"\n", "0 button 8 down\n0 button 9 down\n", 9},
    {"wait 10 with both FX held", "system\twait\tframe\t\"10\"\n", "0 button 8 down\n0 button 9 down\n", 6},
    {"unknown targets then drama move", "a\t\t\t\"\"\nb\t\t\t\"\"\nc\t\t\t\"\"\ndrama\tmove\t10\t\"20\"\n", "", 0},
    {"a label trigger on a layer that failed", "drama\tin\tbg01\t\"place\"\n", "", 0},
    {"a text line", kText, "", 299},
    {"START on the 20th step", kText, "19 button 3 down\n21 button 3 up\n", 299},
    {"START on the 21st step", kText, "20 button 3 down\n22 button 3 up\n", 20},
    {"both FX held", kText, "0 button 8 down\n0 button 9 down\n", 6},
    {"big text", "drama_big\ttext\tnobody\t\"x\"\n", "", 299},
    {"mission_result in runs the next line at once", "mission_result\tin\t\t\"\"\nsystem\twait\tframe\t\"10\"\n",
     "", 9},
    {"mission_result with another action waits a frame", "mission_result\tstay\t\t\"\"\n", "", 0},
    {"ms_mission without a current mission", "ms_mission\tin\t\t\"\"\n", "", kAtOnce},
    {"an unknown sound", "sound\tse\tnothing\t\"\"\n", "", kAtOnce},
    {"a known sound", "sound\tse\ts289_stamp_02\t\"\"\n", "", 0},
    {"music_start without a record", "music_start\t999999\t\t\"\"\n", "", 0},
    {"mission_start waits 300 frames after its label", "mission_start\tin\t\t\"\"\n", "", 300},
};

class StoryRunTest : public StoryPlayerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(StoryRunTest, EndsOnItsFrame) {
  const RunCase &c = GetParam();
  EXPECT_EQ(RunToEnd(c.script, c.buttons), c.ends);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoryRunTest, ::testing::ValuesIn(kRunCases),
                         [](const ::testing::TestParamInfo<RunCase> &info) {
                           std::string name;
                           for (const char *p = info.param.name; *p; ++p)
                             name += std::isalnum((unsigned char)*p) ? *p : '_';
                           return name;
                         });

TEST_F(StoryPlayerTest, EndProtocol) {
  story_.Reset();
  story_.PlayScript("system\twait\tframe\t\"10\"\n");
  for (int32_t i = 0; i < 9; ++i) {
    story_.Update();
    EXPECT_FALSE(story_.IsIdleAndSettled()) << i;
  }
  story_.Update();
  EXPECT_EQ(story_.GetStep(), -1);
  EXPECT_TRUE(story_.IsIdleAndSettled());

  // A pause: idle, but not ended, until the owner's Setup.
  story_.PlayScript("system\tidle\t\t\"\"\nsystem\twait\tframe\t\"0\"\n");
  story_.Update();
  EXPECT_TRUE(story_.IsIdle());
  EXPECT_FALSE(story_.IsIdleAndSettled());
  story_.Setup();
  story_.Update();
  story_.Update();
  EXPECT_TRUE(story_.IsIdleAndSettled());

  // A chat outside the table ends at once.
  story_.PlayChat(100000);
  EXPECT_EQ(story_.GetStep(), -1);

  // The inserted wait is a line of its own in front of the rest.
  story_.Reset();
  story_.PlayScript("system\tidle\t\t\"\"\nrest\t\t\t\"\"\n");
  story_.InsertWaitLine();
  EXPECT_EQ(story_.GetPendingScript(), "system\twait\tframe\t\"300\"\nrest\t\t\t\"\"\n");
}

TEST_F(StoryPlayerTest, DramaTitle) {
  std::filesystem::create_directories(root + "/others/story");
  std::ofstream(root + "/others/story/story_scripts.xml")
      << "<story><episode><chat><script>drama_top\t\tleft\t\"hi\"\n</script>"
         "<script>drama\tin\tbg01\t\"The Harbour\"\n</script></chat>"
         "<chat><script>drama_top\t\tleft\t\"hi\"\n</script></chat></episode></story>";
  ASSERT_TRUE(ReloadStoryScripts());
  CStoryComponent reader;
  EXPECT_STREQ(reader.GetDramaTitle(0), "The Harbour");
  EXPECT_STREQ(reader.GetDramaTitle(1), "");
  EXPECT_STREQ(reader.GetDramaTitle(7), "");
}

}  // namespace

namespace {

// The data tool's chats: every one played to its end, a pause resumed by
// the owner's Setup, with both FX held to hurry the texts.
TEST_F(StoryPlayerTest, DemoChatsPlayToTheirEnd) {
  std::string error;
  ASSERT_EQ(gamedata_demo_write_data_others(root + "/others", &error), 0) << error;
  ASSERT_TRUE(ReloadStoryScripts());
  ASSERT_EQ(GetStoryScriptTable()->chats.size(), 5u);
  EXPECT_STREQ(GetChatScript(2), "");
  EXPECT_EQ(std::string(GetChatScript(3)).size(), 1023u);
  EXPECT_STREQ(story_.GetDramaTitle(0), "The Harbour");
  ScriptButtons("0 button 8 down\n0 button 9 down\n");
  for (int32_t chat = 0; chat < 5; ++chat) {
    story_.Reset();
    story_.PlayChat(chat);
    int32_t frames = 0;
    for (; frames < 2000 && !story_.IsIdleAndSettled(); ++frames) {
      Frame();
      if (story_.IsIdle() && story_.GetStep() != -1) story_.Setup();
      story_.Update();
    }
    EXPECT_TRUE(story_.IsIdleAndSettled()) << chat;
    // The cut piece of chat 3 never forms a line; it stays unread.
    EXPECT_EQ(story_.GetPendingScript().empty(), chat != 3) << chat;
  }
}

}  // namespace
