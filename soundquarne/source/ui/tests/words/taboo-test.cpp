// The taboo list: its file checks (zlib's crc32 as the checksum's
// reference), the words each list line gives, the searches after stripping
// and folding, and the start-up load with its warning.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kzm-test-core.h"
#include "kzm-vfs.h"
#include "taboo-demo.h"
#include "ui-taboo.h"
#include "words/crc32.h"
#include "words/sjis.h"

namespace {

using ui_test::Sjis;

// Builds taboo files in memory, with zlib rather than the code under test computing the checksum,
// and checks what TabooList makes of them. TabooFile puts the header in front of a body, ListLines
// makes the six list lines of that body and LoadBytes loads the result. The match tests share one
// list loaded in their fixture. The start-up tests instead boot a core, mount a temporary
// directory as /data and go through the global list, so a file has to be on disk before the load
// that reads it.
uint32_t ZlibCrc(const std::string &bytes) {
  return static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef *>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// "TAB", the big-endian checksum of the rest, a line feed, the rest.
std::string TabooFile(const std::string &body) {
  uint8_t crc[4];
  WriteU32BE(crc, ZlibCrc(body));
  // The explicit length of 4 keeps zero bytes of the checksum. An empty body has the CRC-32 0, and
  // a string built up to the first zero byte would lose all four.
  return "TAB" + std::string(reinterpret_cast<char *>(crc), 4) + "\n" + body;
}

const char kHeaderLine[] = "1,0,0,0,0,0\n";

std::string ListLines(const std::string &list0, const std::string &list1 = "l1,w1",
                      const std::string &list2 = "l2,w2", const std::string &list3 = "l3,w3",
                      const std::string &list4 = "l4,w4", const std::string &list5 = "l5,w5") {
  return list0 + "\n" + list1 + "\n" + list2 + "\n" + list3 + "\n" + list4 + "\n" + list5 + "\n";
}

// Callers pass temporaries that are gone after the statement, so the words they read from the list
// later must be its own copies.
bool LoadBytes(TabooList *list, const std::string &bytes, TabooLoadResult *result = nullptr) {
  return list->Load(bytes.data(), static_cast<int32_t>(bytes.size()), ",", "\n", result);
}

TEST(TabooChecksumTest, MatchesZlib) {
  EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
  std::string bytes;
  // The pattern runs through many byte values, and the comparison is made at 11 lengths from 1 to
  // 971 bytes, one every 97.
  for (int i = 0; i < 1000; i++) {
    bytes += static_cast<char>(i * 37 + (i >> 3));
    if (i % 97 == 0) {
      EXPECT_EQ(Crc32(bytes.data(), bytes.size()), ZlibCrc(bytes)) << i;
    }
  }
  EXPECT_EQ(Crc32("", 0), ZlibCrc(""));
  uint8_t word[4];
  WriteU32BE(word, 0x12345678u);
  EXPECT_EQ(word[0], 0x12);
  EXPECT_EQ(ReadU32BE(word), 0x12345678u);
}

// Each case breaks one thing and keeps the rest valid, so the result names the check that stopped
// the load. The body cases go through TabooFile to get a correct checksum; without it they would
// already stop at kTabooChecksum.
TEST(TabooLoadTest, DamagedFilesFailAtTheirCheck) {
  std::string good = TabooFile(kHeaderLine + ListLines("l0,a"));
  std::string wrongSum = good;
  // Bytes 3 to 6 hold the checksum, so this changes its second byte and leaves the body alone.
  wrongSum[4] = static_cast<char>(wrongSum[4] ^ 0x01);
  std::string flipped = good;
  // The file ends in "w5" and a line feed, so this turns the w into W: still a well-formed line,
  // which only the checksum can tell from the good one.
  flipped[good.size() - 3] = static_cast<char>(flipped[good.size() - 3] ^ 0x20);
  std::string lost = good;
  lost.pop_back();
  struct Case {
    const char *name;
    std::string bytes;
    TabooLoadCheck check;
    int32_t line;
  } cases[] = {
      {"good", good, kTabooLoaded, 0},
      {"wrong checksum bytes", wrongSum, kTabooChecksum, 0},
      {"one byte flipped after the header", flipped, kTabooChecksum, 0},
      {"one byte lost", lost, kTabooChecksum, 0},
      {"no TAB", "TAX" + good.substr(3), kTabooHeader, 0},
      {"shorter than the header", "TAB\n", kTabooHeader, 0},
      {"five header fields", TabooFile("1,0,0,0,0\n" + ListLines("l0,a")), kTabooFieldCount, 0},
      {"seven header fields", TabooFile("1,0,0,0,0,0,0\n" + ListLines("l0,a")), kTabooFieldCount,
       0},
      {"no lines", TabooFile(""), kTabooFieldCount, 0},
      {"label only", TabooFile(kHeaderLine + ListLines("l0")), kTabooListLine, 3},
      {"ends on a skipped field", TabooFile(kHeaderLine + ListLines("l0,a,x")), kTabooListLine, 3},
      {"a list line missing", TabooFile(std::string(kHeaderLine) + "a,b\nc,d\n"), kTabooListLine,
       5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TabooList list;
    TabooLoadResult result;
    EXPECT_EQ(LoadBytes(&list, c.bytes, &result), c.check == kTabooLoaded);
    EXPECT_EQ(result.check, c.check);
    EXPECT_EQ(result.line, c.line);
    // Header and checksum are tested before any list line is read, so these failures must leave no
    // words behind.
    if (c.check == kTabooChecksum || c.check == kTabooHeader) {
      for (int32_t i = 0; i < TabooList::kListCount; i++) EXPECT_TRUE(list.GetList(i).empty()) << i;
    }
  }
}

// After the label, words and skipped fields alternate: "label,word1,x,word2" gives word1 and
// word2. A line therefore needs an even number of fields, which is why "l0" and "l0,a,x" fail.
TEST(TabooLoadTest, ListLinesGiveEveryOtherField) {
  TabooList list;
  ASSERT_TRUE(LoadBytes(&list, TabooFile(kHeaderLine + ListLines("label,word1,x,word2"))));
  EXPECT_EQ(list.GetList(0), (StringList{"word1", "word2"}));
  EXPECT_EQ(list.GetList(5), StringList{"w5"});
  // Empty lines and fields vanish; a failing line keeps what came before.
  ASSERT_TRUE(LoadBytes(
      &list, TabooFile(std::string("\n\n") + kHeaderLine + "\n" + ListLines(",,l0,,a,,,x,b"))));
  EXPECT_EQ(list.GetList(0), (StringList{"a", "b"}));
  EXPECT_FALSE(LoadBytes(&list, TabooFile(kHeaderLine + ListLines("l0,a", "l1,b,x"))));
  EXPECT_EQ(list.GetList(0), StringList{"a"});
  EXPECT_EQ(list.GetList(1), StringList{"b"});
  // The load before gave this list "w2". Finding it empty shows that a load clears the old lists
  // first and that nothing after the failing line is read.
  EXPECT_TRUE(list.GetList(2).empty());
}

// The line feed is also the line separator, so a loader that looked for the first one would end
// the header inside the checksum. The header has to be taken by its fixed 8 bytes.
TEST(TabooLoadTest, AChecksumHoldingALineFeedStillLoads) {
  // Vary a header number until the checksum has a line-feed byte.
  std::string body;
  // About one checksum in 64 has such a byte, so the loop normally stops early, with body holding
  // the text that gave it.
  for (int n = 0; n < 100000; n++) {
    body = std::to_string(n) + ",0,0,0,0,0\n" + ListLines("l0,a");
    uint8_t crc[4];
    WriteU32BE(crc, ZlibCrc(body));
    if (crc[0] == '\n' || crc[1] == '\n' || crc[2] == '\n' || crc[3] == '\n') break;
  }
  TabooList list;
  ASSERT_TRUE(LoadBytes(&list, TabooFile(body)));
  EXPECT_EQ(list.GetList(0), StringList{"a"});
}

class TabooMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The position of a line picks its search, not its label: lists 0 and 2 compare the whole
    // name, 1 and 3 look anywhere in it, 4 at its start and 5 at its end.
    std::string lines = ListLines("equal,abc", "contains," + Sjis("ばか"), "equal2,admin",
                                  "contains2,ng", "starts,test", "ends,xxx");
    ASSERT_TRUE(LoadBytes(&list_, TabooFile(kHeaderLine + lines)));
    list_.AddBuiltInStripTexts();
  }
  TabooList list_;
};

TEST_F(TabooMatchTest, NamesAreStrippedAndFoldedBeforeTheSearches) {
  struct Case {
    const char *name;
    bool taboo;
  } cases[] = {
      {"ＡＢＣ", true},  // full-width capitals against an ASCII word
      {"abc", true},          {"ABC", true},
      {"abcd", false},        {"オバカさん", true},  // katakana against a hiragana word
      {"ば★か", true},                               // a strip symbol between the letters
      {"Ａ　Ｂ・Ｃ！", true}, {"ADMIN", true},
      {"xadmin", false},      {"kingng", true},
      {"ＴＥＳＴer", true},   {"atest", false},
      {"boxxx", true},        {"xxxa", false},
      {"player", false},      {"", false},
      {"★", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(list_.IsTaboo(Sjis(c.name).c_str()), c.taboo);
  }
  EXPECT_FALSE(list_.IsTaboo(nullptr));
}

TEST_F(TabooMatchTest, StripListsLoadFromMemory) {
  TabooList list;
  // The length covers the whole text, yet only the part before the first ";" is used. The last
  // argument says whether the old strip texts are dropped first.
  EXPECT_TRUE(list.LoadStripListFromMemory("-,+,=;rest", 10, ",", ";", true));
  EXPECT_EQ(list.GetList(TabooList::kStripList), (StringList{"-", "+", "="}));
  // A false result does not mean nothing changed: "~" is added here, and the empty text below
  // still clears the list.
  EXPECT_FALSE(list.LoadStripListFromMemory("~", 1, ",", ";", false));
  EXPECT_EQ(list.GetList(TabooList::kStripList), (StringList{"-", "+", "=", "~"}));
  EXPECT_FALSE(list.LoadStripListFromMemory("", 0, ",", ";", true));
  EXPECT_TRUE(list.GetList(TabooList::kStripList).empty());
}

TEST(TabooDemoFileTest, TheDataToolsFileLoads) {
  TabooList list;
  ASSERT_TRUE(LoadBytes(&list, taboo_file_demo()));
  list.AddBuiltInStripTexts();
  EXPECT_TRUE(list.IsTaboo(Sjis("ＮＧＮＡＭＥ").c_str()));
  EXPECT_TRUE(list.IsTaboo(Sjis("ダメ").c_str()));
  EXPECT_TRUE(list.IsTaboo(Sjis("キン★シ").c_str()));
  EXPECT_FALSE(list.IsTaboo(Sjis("プレーヤー").c_str()));
}

// The start-up load from a data tree of its own.
class TabooStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/ui-taboo-XXXXXX";
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer, and the
    // path may be copied to root_ only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ + "/others");
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
  }
  void TearDown() override {
    // The mount goes before the directory behind it is deleted.
    kzm_fs_umount("/data");
    core_.shutdown();
    std::error_code ignored;
    // With an error_code, a failed removal is ignored instead of throwing out of TearDown.
    std::filesystem::remove_all(root_, ignored);
  }
  void WriteTaboo(const std::string &bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // load can follow.
    std::ofstream(root_ + "/others/taboo", std::ios::binary | std::ios::trunc) << bytes;
  }
  int CountLogged(const std::string &text) {
    std::string logged = core_.logged();
    int n = 0;
    for (size_t at = logged.find(text); at != std::string::npos; at = logged.find(text, at + 1))
      n++;
    return n;
  }

  kzm_test::booted_core core_;
  std::string root_;
};

TEST_F(TabooStartTest, EachFailedLoadLogsOneWarningNamingItsCheck) {
  std::string good = TabooFile(kHeaderLine + ListLines("l0,abc"));
  std::string bad = good;
  bad[5] = static_cast<char>(bad[5] ^ 0x40);
  struct Case {
    const char *name;
    std::string bytes;
    bool write;
    const char *logged;
  } cases[] = {
      {"missing", "", false, "taboo file /data/others/taboo not loaded: cannot be read whole"},
      {"checksum", bad, true, "taboo file /data/others/taboo not loaded: checksum"},
      {"header", "TA", true, "taboo file /data/others/taboo not loaded: header"},
      {"fields", TabooFile("1,2\n"), true, "taboo file /data/others/taboo not loaded: field count"},
      {"line", TabooFile(kHeaderLine + ListLines("l0,a,x")), true,
       "taboo file /data/others/taboo not loaded: line 3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the file of the case before, so that the case without a file really finds none.
    std::filesystem::remove(root_ + "/others/taboo");
    if (c.write) WriteTaboo(c.bytes);
    int before = CountLogged("taboo file");
    EXPECT_FALSE(LoadTabooListAtStart());
    EXPECT_EQ(CountLogged(c.logged), 1);
    // The log grows over the cases, so the common prefix is compared with its count before the
    // load: exactly one warning more, whatever its reason.
    EXPECT_EQ(CountLogged("taboo file"), before + 1);
  }
  EXPECT_TRUE(GetTabooList()->GetList(TabooList::kStripList).empty());

  WriteTaboo(good);
  int before = CountLogged("taboo file");
  EXPECT_TRUE(LoadTabooListAtStart());
  EXPECT_EQ(CountLogged("taboo file"), before);
  // One set of built-in texts after five failures and one success: a failed load adds none, so
  // they do not pile up.
  EXPECT_EQ(GetTabooList()->GetList(TabooList::kStripList).size(), 29u);
  EXPECT_TRUE(GetTabooList()->IsTaboo(Sjis("Ａ★ＢＣ").c_str()));
}

TEST_F(TabooStartTest, StripListsLoadTheFirstLineOfAFile) {
  std::ofstream(root_ + "/others/strip", std::ios::binary) << "-,+;cut\n=,~";
  TabooList list;
  // Put in first so that the load has something to clear; "old" must be gone afterwards.
  list.AddStripText("old");
  EXPECT_TRUE(list.LoadStripList("/data/others/strip", ",", ";", true));
  EXPECT_EQ(list.GetList(TabooList::kStripList), (StringList{"-", "+"}));
  EXPECT_FALSE(list.LoadStripList("/data/others/none", ",", ";", false));
  EXPECT_EQ(list.GetList(TabooList::kStripList).size(), 2u);
}

}  // namespace
