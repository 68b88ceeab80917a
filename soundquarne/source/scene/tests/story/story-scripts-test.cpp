// The story script table read from files written into the test's /data:
// chat numbering across episodes, the joined pieces, the piece limit, empty
// chats, indexes outside the table and unreadable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "component/component-fixture.h"
#include "scene-story-scripts.h"
#include "tl2d-fixture.h"

namespace {

// Each test writes a whole script file under root, reloads the shared table from it and reads
// chats back by index. The table keeps what the last reload left, so a test has to reload before
// it looks anything up.
class StoryScriptsTest : public app_component_test::ComponentTest {
 protected:
  void WriteScripts(const std::string &xml) {
    std::filesystem::create_directories(root + "/others/story");
    // The stream is a temporary, so the file is closed and complete before the next statement
    // reloads it. A second call replaces the earlier file.
    std::ofstream(root + "/others/story/story_scripts.xml", std::ios::binary) << xml;
  }
  static std::string Chat(const std::string &pieces) { return "<chat>" + pieces + "</chat>"; }
  static std::string Piece(const std::string &text) { return "<script>" + text + "</script>"; }
};

TEST_F(StoryScriptsTest, ChatsAreNumberedAcrossEpisodes) {
  // The first episode takes indexes 0 to 2, the element between the episodes takes none, and the
  // second goes on at 3 instead of starting over.
  WriteScripts("<?xml version=\"1.0\" encoding=\"UTF-8\"?><story><episode>" + Chat(Piece("a\n")) +
               Chat(Piece("b\n")) + Chat(Piece("c\n")) + "</episode><other/><episode>" + Chat(Piece("d\n")) +
               Chat(Piece("e\n")) + "</episode></story>");
  ASSERT_TRUE(ReloadStoryScripts());
  ASSERT_EQ(GetStoryScriptTable()->chats.size(), 5u);
  EXPECT_STREQ(GetChatScript(0), "a\n");
  EXPECT_STREQ(GetChatScript(3), "d\n");
  EXPECT_STREQ(GetChatScript(4), "e\n");
  EXPECT_STREQ(GetChatScript(-1), "");
  EXPECT_STREQ(GetChatScript(5), "");
}

TEST_F(StoryScriptsTest, PiecesJoinWithoutSeparator) {
  std::string long_piece(1021, 'x');
  // A piece keeps at most 1023 bytes. The character's first two bytes would still fit, but it is
  // dropped whole, so chat 4 ends after 1021 bytes and not in broken UTF-8.
  long_piece += "\xe3\x81\x82" "tail";  // a three-byte character over bytes 1021 to 1023
  WriteScripts("<story><episode>" + Chat(Piece("l1\t\t\t\"v\"\n") + Piece("l2\t\t\t\"w\"\n")) +
               Chat(Piece("open") + Piece("ed\n")) + Chat("") + Chat(Piece(std::string(1500, 'y'))) +
               Chat(Piece(long_piece)) + "</episode></story>");
  ASSERT_TRUE(ReloadStoryScripts());
  ASSERT_EQ(GetStoryScriptTable()->chats.size(), 5u);
  EXPECT_STREQ(GetChatScript(0), "l1\t\t\t\"v\"\nl2\t\t\t\"w\"\n");
  EXPECT_STREQ(GetChatScript(1), "opened\n");
  EXPECT_STREQ(GetChatScript(2), "");
  EXPECT_EQ(std::string(GetChatScript(3)), std::string(1023, 'y'));
  EXPECT_EQ(std::string(GetChatScript(4)), std::string(1021, 'x'));
}

TEST_F(StoryScriptsTest, UnreadableFilesLeaveTheTableEmpty) {
  struct Case {
    const char *name;
    const char *xml;  // null: no file
  } cases[] = {{"no story root", "<stories><episode><chat><script>a</script></chat></episode></stories>"},
               {"broken", "<story><episode><chat>"},
               {"missing", nullptr}};
  for (const Case &c : cases) {
    // A good table is loaded first for each case, so the empty one seen later shows that a failed
    // reload drops the old chats.
    WriteScripts("<story><episode><chat><script>old\n</script></chat></episode></story>");
    ASSERT_TRUE(ReloadStoryScripts());
    if (c.xml) WriteScripts(c.xml);
    else std::filesystem::remove(root + "/others/story/story_scripts.xml");
    // Capture starts after the good load, so the one message counted comes from the failing
    // reload.
    tl2d_test::LogCapture log;
    EXPECT_FALSE(ReloadStoryScripts()) << c.name;
    EXPECT_TRUE(GetStoryScriptTable()->chats.empty()) << c.name;
    EXPECT_EQ(log.Count("xml read error /data/others/story/story_scripts.xml"), 1) << c.name;
  }
}

}  // namespace
