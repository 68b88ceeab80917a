// Folding and the character-aligned word searches.
#include <gtest/gtest.h>

#include "ui-string-list.h"
#include "ui-text-fold.h"
#include "words/sjis.h"

namespace {

using ui_test::Sjis;

TEST(TextFoldTest, EveryRangeFoldsToItsTarget) {
  struct Case {
    const char *from, *to;
  } cases[] = {
      {"０９", "09"},       {"ＡＺ", "az"},   {"ａｚ", "az"},       {"ABCxyz", "abcxyz"},
      {"ァアミ", "ぁあみ"}, {"ムン", "むん"}, {"漢字!?", "漢字!?"}, {"", ""},
      {"ヴヵヶ", "ヴヵヶ"},  // just past the last katakana range
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.from);
    std::string text = Sjis(c.from);
    FoldText(&text);
    EXPECT_EQ(text, Sjis(c.to));
  }
}

TEST(TextFoldTest, ConvertWalksCharactersNotBytes) {
  CharRangeConverter converters[kCharRangeConverterCount];
  InitCharRangeConverters(converters);
  // "ー" is 0x81 0x5B: its trail byte is no ASCII capital for converter 4,
  // and a lone lead byte at the end is copied.
  std::string text = Sjis("ー") + "\x82";
  EXPECT_FALSE(converters[3].Convert(&text));
  EXPECT_EQ(text, Sjis("ー") + "\x82");
  text = "Q";
  EXPECT_TRUE(converters[3].Convert(&text));
  EXPECT_EQ(text, "q");
  EXPECT_TRUE(IsLeadByte("\x81\x40"));
  EXPECT_TRUE(IsLeadByte("\xFC\x40"));
  EXPECT_FALSE(IsLeadByte("\xA0"));
  EXPECT_FALSE(IsLeadByte("A"));
}

TEST(StringListTest, SearchesMatchWholeCharactersOnly) {
  // "ー" then "D" holds the bytes 0x5B 0x44, and "・" is 0x81 0x45: a
  // word never starts on a trail byte.
  std::string text = Sjis("ーDE");
  StringList misaligned = {"\x5B\x44"};
  EXPECT_FALSE(MatchStringList(misaligned, text, kMatchContains));
  EXPECT_EQ(RemoveAll(misaligned, text), text);

  struct Case {
    const char *word, *text;
    int32_t mode;
    bool match;
  } cases[] = {
      {"ab", "ab", kMatchEqual, true},        {"ab", "abc", kMatchEqual, false},
      {"bc", "abcd", kMatchContains, true},   {"x", "abcd", kMatchContains, false},
      {"ab", "abcd", kMatchStartsWith, true}, {"cd", "abcd", kMatchStartsWith, false},
      {"cd", "cdabcd", kMatchEndsWith, true}, {"ab", "abcd", kMatchEndsWith, false},
      {"あ", "かあ", kMatchEndsWith, true},   {"ab", "ab", 4, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.text);
    EXPECT_EQ(MatchStringList({Sjis(c.word)}, Sjis(c.text), c.mode), c.match);
  }
  EXPECT_EQ(RemoveAll({"ab", "c"}, "aabbcabc"), "");
  EXPECT_EQ(RemoveAll({Sjis("★")}, Sjis("★ば★か★")), Sjis("ばか"));
}

TEST(StringListTest, TokensSplitLikeTheCTokeniser) {
  EXPECT_EQ(SplitTokens(",,a,,b,", 7, ","), (StringList{"a", "b"}));
  EXPECT_EQ(SplitTokens("a\n\nb,c", 6, "\n,"), (StringList{"a", "b", "c"}));
  EXPECT_EQ(SplitTokens(",,,", 3, ","), StringList{});
}

}  // namespace
