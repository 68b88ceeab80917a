// Guide texts by id and language with their fallbacks, the code-page
// conversion and its cut, and the language setting from the region.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tl2d-guide-text.h"

namespace {

using namespace GraphicUtility;

// The text behind the five-byte font tag.
std::string Body(const char *text) { return std::strlen(text) < 5 ? "" : std::string(text + 5); }

TEST(GuideTextTest, LanguagesFallBackToTheLowestOneAnIdHas) {
  EXPECT_EQ(std::string(GetGuideText(5, 0)), "[f:0][sz:34][c:ffffff]COMING SOON");
  EXPECT_EQ(Body(GetGuideText(5, 0)), Body(GetGuideText(5, 1)));
  EXPECT_STREQ(GetGuideText(7, 1), GetGuideText(7, 0));  // Japanese only
  EXPECT_EQ(std::string(GetGuideText(85, 0)).rfind("[f:8]", 0), 0u);  // Chinese only
  EXPECT_STREQ(GetGuideText(85, 0), GetGuideText(85, 1));
  EXPECT_STREQ(GetGuideText(84, 7), GetGuideText(84, 1));
  for (int32_t id : {88, -1}) {
    SCOPED_TRACE(id);
    EXPECT_STREQ(GetGuideText(id, 0), "");
    EXPECT_STREQ(GetGuideText(id, 1), "");
    EXPECT_EQ(GetGuideTextWide(1, id), std::u16string());
  }
  EXPECT_EQ(GetGuideTextWide(1, 6),
            std::u16string(u"[sz:34][c:ffffff]次回プレーから[br:2]選択できます"));
  EXPECT_EQ(GetGuideTextWide(0, 39), std::u16string(u"この楽曲で決定しますか？"));
  EXPECT_EQ(GetGuideTextWide(1, 39), std::u16string(u"确定选择这首乐曲吗？"));
}

TEST(GuideTextTest, TextsAreInTheLanguagesCodePages) {
  EXPECT_EQ(std::string(GetGuideText(9, 1)),
            "[f:8][sz:34][c:ffffff]\xb5\xb1\xc7\xb0\xce\xde\xb7\xa8\xd1\xa1\xd4\xf1");
  EXPECT_EQ(std::string(GetGuideText(9, 0)),
            "[f:0][sz:32][c:ffffff]\x8c\xbb\x8d\xdd\x91\x49\x91\xf0\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1");
  // Full-width tilde, eighth note and omega have their own code-page bytes.
  std::string out;
  EXPECT_EQ(MakeLanguageText(out, 0, u"1～4♪Ω"), "[f:0]1\x81\x60" "4\x81\xf4\x83\xb6");
  EXPECT_EQ(MakeCodePageText(out, 0, u"1～4♪Ω"), "1\x81\x60" "4\x81\xf4\x83\xb6");
  EXPECT_EQ(MakeCodePageText(out, 2, u"abc"), "");
  // A screen's own text is converted once: an equal text elsewhere gets the
  // same kept bytes.
  const char *kept = JapaneseText(u"[c:fff]在庫");
  EXPECT_STREQ(kept, "[c:fff]\x8d\xdd\x8c\xc9");
  EXPECT_EQ(JapaneseText(std::u16string(u"[c:fff]在庫").c_str()), kept);
  EXPECT_STREQ(JapaneseText(nullptr), "");
}

TEST(GuideTextTest, ConversionMarksMissingCharactersAndCutsBetweenCharacters) {
  std::string out;
  EXPECT_EQ(MakeLanguageText(out, 0, u"a\U0001F600b"), "[f:0]a?b");
  EXPECT_EQ(MakeLanguageText(out, 2, u"abc"), "");
  EXPECT_EQ(MakeLanguageText(out, -1, u"abc"), "");

  // 5 tag bytes, then 2 bytes a character: 509 characters fill 1023 bytes
  // exactly; one ASCII byte more leaves no room for a whole character.
  std::u16string wide = u"x" + std::u16string(600, u'あ');
  MakeLanguageText(out, 0, wide.c_str());
  EXPECT_EQ(out.size(), 5u + 1 + 2 * 508);
  EXPECT_EQ(out.substr(out.size() - 2), "\x82\xa0");
}

TEST(GuideTextTest, TheRegionSetsTheLanguage) {
  int32_t setting = -1;
  for (int32_t region : {0, 1, 2, 3, 7}) {
    InitLanguageSetting(&setting, region);
    EXPECT_EQ(GetLanguage(&setting), 0) << region;
  }
  InitLanguageSetting(&setting, 4);
  EXPECT_EQ(GetLanguage(&setting), 1);
  int32_t *global = GetLanguageSetting();
  int32_t before = GetLanguage(global);
  SetLanguage(global, 1);
  EXPECT_EQ(GetLanguage(GetLanguageSetting()), 1);
  SetLanguage(global, before);
}

}  // namespace
