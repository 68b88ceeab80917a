// The generated cards' print state over the store's slots, and the print
// error window's texts.
#include <gtest/gtest.h>

#include "extras/extras-fixture.h"
#include "gamedata-manager.h"
#include "gamehelper-printed-cards.h"
#include "result-generator-print.h"
#include "words/sjis.h"

namespace {

class GeneratorPrintTest : public GameDataTest {
 protected:
  static void Put(int32_t index, int32_t kind, int32_t state) {
    RealGeneratorSlot *slot = GetRealGeneratorSlot(index);
    slot->kind = kind;
    slot->state = state;
  }
};

TEST_F(GeneratorPrintTest, NoPendingCardIsIdleAndOpensNoWindow) {
  EXPECT_EQ(GetGeneratorPrintState(), kGeneratorPrintIdle);
  Put(0, 0, kSlotPrinting);  // a player card, not a generated one
  Put(1, 5, kSlotPrinted);
  EXPECT_EQ(GetGeneratorPrintState(), kGeneratorPrintIdle);
  GeneratorErrorText text;
  EXPECT_FALSE(GetGeneratorErrorText(kGeneratorPrintIdle, "x", &text));
}

// The printer never reports ready here: a printing card is an error,
// wherever its slot lies.
TEST_F(GeneratorPrintTest, APrintingOrFailedCardInAnySlotShowsTheError) {
  for (int32_t state : {kSlotQueued, kSlotPrinting, kSlotFailed}) {
    Put(kRealGeneratorSlots - 1, 5, state);
    EXPECT_EQ(GetGeneratorPrintState(), kGeneratorPrintError) << state;
  }
  GeneratorErrorText text;
  ASSERT_TRUE(GetGeneratorErrorText(kGeneratorPrintError, "E-32 ribbon %s out", &text));
  EXPECT_STREQ(text.titleTexture, "er_tx");
  EXPECT_NE(text.message.find("[posx:16][c:f80]E-32 ribbon %s out[/c]"), std::string::npos);
  // The window's own texts reach the font in code page 932.
  EXPECT_EQ(text.message.rfind(ui_test::Sjis("[c:444][ol:1][olc:fff][c:bb0]印刷エラーが発生しました。"), 0), 0u);
  EXPECT_NE(text.message.find(ui_test::Sjis("印刷をスキップしてゲームを続行させることができます。")), std::string::npos);
  ASSERT_TRUE(GetGeneratorErrorText(kGeneratorPrinting, "", &text));
  EXPECT_STREQ(text.titleTexture, "er_tx2");
  EXPECT_EQ(text.message, ui_test::Sjis("[ol:6][olc:FFFFFF][ds:4][dsc:DD000000][sz:46][c:99FF00A8:FF00A8][center:]"
                                        "カードを生成しています[br:50]しばらくお待ち下さい"));
}

}  // namespace
