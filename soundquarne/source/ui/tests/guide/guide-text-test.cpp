// The front end's guide texts as the screens take them from the 2D
// engine's table: which languages each key has, the fallback between
// them, and the language the region selects at start.
#include <gtest/gtest.h>

#include <string>

#include "tl2d-guide-text.h"

namespace {

using namespace GraphicUtility;

constexpr int32_t kGuideTextCount = 88;

bool StartsWith(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

TEST(GuideTextTableTest, EveryKeyHasItsLanguages) {
  for (int32_t key = 0; key < kGuideTextCount; key++) {
    SCOPED_TRACE(key);
    // A language's own text carries its font tag; a fallback the other's.
    bool japaneseOnly = key >= 6 && key <= 8;
    bool chineseOnly = key >= 84;
    std::string japanese = GetGuideText(key, kLanguageJapanese);
    std::string chinese = GetGuideText(key, kLanguageChinese);
    EXPECT_TRUE(StartsWith(japanese, chineseOnly ? "[f:8]" : "[f:0]"));
    EXPECT_TRUE(StartsWith(chinese, japaneseOnly ? "[f:0]" : "[f:8]"));
    EXPECT_GT(japanese.size(), 5u);
    EXPECT_GT(chinese.size(), 5u);
  }
}

TEST(GuideTextTableTest, LookupsFallBackOrGiveNothing) {
  struct Case {
    int32_t key, language;
    const char *text;  // the texts' first bytes
  } cases[] = {
      {6, kLanguageChinese, "[f:0][sz:34][c:ffffff]\x8e\x9f\x89\xf1"},  // Japanese "next time"
      {84, kLanguageJapanese, "[f:8][ds:2][dsc:44333333][sz:32][c:707070]"},
      {29, kLanguageJapanese, "[f:0][sz:26][ol:4][olc:444444]"},
      {5, kLanguageChinese, "[f:8][sz:34][c:ffffff]COMING SOON"},
      {88, kLanguageJapanese, ""},
      {-1, kLanguageJapanese, ""},
      {88, kLanguageChinese, ""},
      {-1, kLanguageChinese, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " in " << c.language);
    std::string text = GetGuideText(c.key, c.language);
    EXPECT_TRUE(StartsWith(text, c.text)) << text;
    if (c.text[0] == '\0') {
      EXPECT_EQ(text, "");
    }
  }
}

TEST(GuideTextTableTest, RegionCSelectsTheChineseTexts) {
  int32_t *setting = GetLanguageSetting();
  int32_t before = GetLanguage(setting);
  InitLanguageSetting(setting, kChineseRegion);
  for (int32_t key : {0, 9, 35, 65, 83}) {
    EXPECT_TRUE(StartsWith(GetGuideText(key, GetLanguage(GetLanguageSetting())), "[f:8]")) << key;
  }
  InitLanguageSetting(setting, 0);
  EXPECT_TRUE(StartsWith(GetGuideText(9, GetLanguage(GetLanguageSetting())), "[f:0]"));
  SetLanguage(setting, before);
}

}  // namespace
