#include <gtest/gtest.h>

#include <string>

#include "decorated/decorated-fixture.h"
#include "gamedata-akaname.h"
#include "gamedata-manager.h"
#include "gamedata-title-names.h"
#include "kzm-test-core.h"
#include "ui-text-line.h"
#include "words/sjis.h"

namespace {

using ui_test::DecoratedTest;
using Draws = std::vector<std::string>;

TEST_F(DecoratedTest, TextLineAlternatesByPeriod) {
  InlineTextLine line;
  line.Create(nullptr, nullptr);
  line.SetTexts("A", "B");
  struct Span {
    int32_t updates;
    const char *shown;
  };
  const Span spans[] = {{29, "A"}, {30, "B"}, {30, "A"}, {30, "B"}};
  for (const Span &span : spans) {
    for (int32_t i = 0; i < span.updates; i++) {
      line.Update();
      ASSERT_STREQ(line.GetTextObject()->GetText(), span.shown) << i;
    }
  }
}

TEST_F(DecoratedTest, TextLineWithoutBKeepsItsText) {
  InlineTextLine line;
  line.Create(nullptr, nullptr);
  line.SetTexts("A", nullptr);
  line.SetText("C");
  for (int32_t i = 0; i < 70; i++) line.Update();
  EXPECT_STREQ(line.GetTextObject()->GetText(), "C");
}

TEST_F(DecoratedTest, TextLineShowsTextsAsTheyStand) {
  InlineTextLine line;
  line.Create(nullptr, nullptr);
  const char *texts[] = {"50%s %n", "100%", "%d%x%p"};
  for (const char *text : texts) {
    line.SetText(text);
    EXPECT_STREQ(line.GetTextObject()->GetText(), text);
    line.SetTexts(text, "%n");
    EXPECT_STREQ(line.GetTextObject()->GetText(), text);
  }
}

TEST_F(DecoratedTest, TextLineMovesItsItemsByTheLineOffset) {
  InlineTextLine line;
  line.Create(nullptr, nullptr);
  line.SetPriority(0, 10);
  line.SetText("x[img:N 0,40]");
  ASSERT_EQ(line.GetItems().items.size(), 1u);
  EXPECT_EQ(line.GetItems().items[0].y, 20);
  line.SetPriority(0, 25);
  EXPECT_EQ(line.GetItems().items[0].y, 35);
  line.SetText("y[img:M 0,40][img:K 0,0]");
  ASSERT_EQ(line.GetItems().items.size(), 2u);
  EXPECT_EQ(line.GetItems().items[0].y, 35);
  EXPECT_EQ(line.GetItems().items[1].y, -5);
  EXPECT_EQ(line.Printf("[img:P 0,30]%d", 7), 1);
  EXPECT_STREQ(line.GetTextObject()->GetText(), "[img:P 0,30]7");
  EXPECT_EQ(line.GetItems().items[0].y, 25);
}

TEST_F(DecoratedTest, TextLineDrawsOnlyWhileVisible) {
  InlineTextLine line;
  line.Create(nullptr, nullptr);
  line.SetText("ABC");
  line.Draw();
  EXPECT_TRUE(DrawFrame().empty());
  line.SetVisible(true);
  line.SetPosition(540, 960);
  line.Draw();
  EXPECT_EQ(DrawFrame(), Draws{"DrawPrimitiveUP TRIANGLESTRIP 26"});
  line.Release();
  line.Draw();
  EXPECT_TRUE(DrawFrame().empty());
}

TEST(PrizeText, FormatsPointsAndAddsThemUp) {
  struct PrizeCase {
    PrizeRecord prize;
    int32_t totalAfter;
    const char *text;
  };
  const PrizeCase cases[] = {
      {{0, 500}, 1500, "[sz:20]500[sz:15] pcb."},
      {{7, 500}, 1000, ""},
  };
  for (const PrizeCase &c : cases) {
    int32_t total = 1000;
    EXPECT_STREQ(FormatPrizeText(&c.prize, &total), c.text);
    EXPECT_EQ(total, c.totalAfter);
  }
  PrizeRecord points = {0, 20};
  EXPECT_STREQ(FormatPrizeText(&points, nullptr), "[sz:20]20[sz:15] pcb.");
}

// A title prize names its part and, when a total is kept, unlocks it.
TEST(PrizeText, NamesAndUnlocksATitlePart) {
  kzm_test::booted_core core(64u << 20);
  CreateAllGameData();
  GetAkaNameGameData()->AddPartText(2047, "Star");
  PrizeRecord title = {1, 2047};
  EXPECT_EQ(FormatPrizeText(&title, nullptr), ui_test::Sjis("[sz:15]アピール称号[sz:20] : Star"));
  EXPECT_FALSE(AkaName_IsUnlocked(2047));
  int32_t total = 1000;
  EXPECT_EQ(FormatPrizeText(&title, &total), ui_test::Sjis("[sz:15]アピール称号[sz:20] : Star"));
  EXPECT_TRUE(AkaName_IsUnlocked(2047));
  EXPECT_EQ(total, 1000);
  PrizeRecord unknown = {1, 31};
  EXPECT_EQ(FormatPrizeText(&unknown, nullptr), ui_test::Sjis("[sz:15]アピール称号[sz:20] : "));
  DestroyAllGameData();
}

}  // namespace
