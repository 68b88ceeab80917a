// The appeal-card message font over a card file of two cards: every
// message becomes chips with the first call, later calls only report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fontset/fontset-fixture.h"
#include "gamedata-appeal-card.h"
#include "gamedata-game-rules.h"
#include "gamedata-manager.h"
#include "gamehelper-appeal-message-font.h"
#include "gamehelper-appeal.h"

namespace {

// The eight message slots read guide texts 76 to 83; each gets letters of
// its own, so a slot left out lacks its chips.
const char *MessageGuideText(int32_t number) {
  static const char *const texts[] = {"ab", "cd", "ef", "gh", "ij", "kl", "mn", "op"};
  return number >= 76 && number <= 83 ? texts[number - 76] : "";
}

class AppealMessageFontTest : public ui_test::FontSetTest {
 protected:
  void SetUp() override {
    ownsTree_ = true;
    FontSetTest::SetUp();
    CreateAllGameData();
    // Static because SetGameRuleHooks takes a pointer that must outlive SetUp. It has to be in
    // place before the first GetAcmFont call, which lays out the guide texts.
    static GameRuleHooks hooks{};
    hooks.guide_text = MessageGuideText;
    SetGameRuleHooks(&hooks);
    std::string x = "<appeal_card_data>";
    for (const char *id : {"1001", "2002"})
      x += std::string("<card id=\"") + id + "\"><info><distribution_date __type=\"u32\">20000101</distribution_date>" +
           "</info></card>";
    std::filesystem::create_directories(root_ + "/others");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // ReadAppealCardFile opens the file.
    std::ofstream(root_ + "/others/appeal_card.xml", std::ios::binary) << x + "</appeal_card_data>";
    ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
    core_.reset_logged();
  }
  void TearDown() override {
    // The font set goes first, while the hooks and the card data it was built from still exist.
    ReleaseAcmFont();
    SetGameRuleHooks(nullptr);
    DestroyAllGameData();
    FontSetTest::TearDown();
  }
  // True when the text still lacked chips.
  static bool Missing(const std::string &text) {
    // Parsing also adds the chips that were lacking, so asking twice about the same text gives
    // true only the first time. Each call goes through GetAcmFont and so writes a usage report
    // too.
    RECT box;
    bool missing = false;
    ParseFontSetText(GetAcmFont(), text.c_str(), &box, &missing);
    return missing;
  }
};

TEST_F(AppealMessageFontTest, EveryMessageIsLaidOutOnceAndLaterCallsAddNoGlyph) {
  FontSetHandle *set = GetAcmFont();
  ASSERT_NE(set->set, nullptr);
  const int64_t chips = GetFontSetChipUsage(set);
  EXPECT_GT(chips, 0);
  for (int32_t id : {1001, 2002})
    for (int32_t row = 0; row < 2; ++row)
      for (int32_t column = 0; column < 4; ++column)
        EXPECT_FALSE(Missing(std::string(kAppealMessagePrefix) + GetAppealCardText(id, row, column)))
            << id << " " << row << " " << column;
  EXPECT_TRUE(Missing(std::string(kAppealMessagePrefix) + "Zq"));
  // Counted again because parsing "Zq" has just added chips. The report count is likewise taken
  // only now, after all the reports made through Missing.
  const int64_t withStranger = GetFontSetChipUsage(set);
  const int reports = CountLogged("AppealCardMessage Font TextureUsage = ");
  EXPECT_EQ(GetAcmFont(), set);
  EXPECT_EQ(GetFontSetChipUsage(set), withStranger) << "a second call lays nothing out again";
  EXPECT_EQ(CountLogged("AppealCardMessage Font TextureUsage = "), reports + 1) << "every call reports";
}

TEST_F(AppealMessageFontTest, ReleasingTheSetLetsTheNextCallLayOutAgain) {
  GetAcmFont();
  ReleaseAcmFont();
  EXPECT_EQ(GetAcmFont()->set != nullptr, true);
  // Row 1, column 3 is the last of the 2 * 4 message slots, so the new layout must have run to its
  // end.
  EXPECT_FALSE(Missing(std::string(kAppealMessagePrefix) + GetAppealCardText(1001, 1, 3)));
}

}  // namespace
