// The e-money hub, the extra-value supply and the two logs over the
// credit library: rows skipped while the e-money is not available, the
// abort waited for, the supply's fast steps and its limit, the income
// log's page ring and password change, a refused password, the player
// log read with a card and its PIN, and the log table's lines.
#include <cstring>

#include "device-card-unit.h"
#include "testmenu-menus.h"
#include "testmenu-ovcoin.h"
#include "vcoin/vcoin-fixture.h"

namespace testmenu_test {
namespace {

// Drives the e-money menus with scripted buttons, keypad digits and a card, and checks them by
// their prints and the credit library's call record. Scripts are fixed before the cabinet starts,
// so each case times its presses to the frames at which the menu is ready for them. Cases that
// look for a call first empty the record, so that only the menu's own calls are found. The last
// two cases call the drawing functions directly, without a menu.
constexpr char kOperatorPassword[] = "13572468";

class VcoinEmoneyTest : public VcoinMenuTest {
 protected:
  // The credit library started again on its folder with the e-money
  // status given, as a service that went away.
  void RestartCreditWithStatus(int status) {
    // Stops the library while the menu and game data stay up, so the running menu meets the
    // change. Only the folder, with its stored state, and the status are set; the other options
    // return to zero.
    wbq_term();
    wbq_host_config credit = {};
    std::string folder = CreditFolder();
    credit.folder = folder.c_str();
    credit.ovcoin_status = status;
    ASSERT_EQ(wbq_host_configure(&credit), WBQ_OK);
    ASSERT_EQ(wbq_init(0), WBQ_OK);
    while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
    }
  }
  // One digit every three frames, each held for one: eight digits from frame 3 go down at 3, 6 and
  // so on to 24. The gap gives a repeated digit a release before its next press.
  static InputScript &TypeDigits(InputScript &script, int32_t frame, const char *digits) {
    for (int32_t i = 0; digits[i]; ++i) {
      char key[2] = {digits[i], 0};
      script.Keypad(frame + 3 * i, key);
    }
    return script;
  }
  // The yellow value right-aligned at 334, beside the currency text there.
  int32_t SupplyValue() const {
    // Returns -1 when no value is drawn, which the callers can tell from a real amount.
    for (const Print &print : Prints())
      if (print.x == 334 && print.y == 100 && !print.text.empty()) return std::stoi(print.text);
    return -1;
  }
};

TEST_F(VcoinEmoneyTest, HubSkipsTheEmoneyRowsWhileItIsNotAvailable) {
  Cabinet cabinet;
  cabinet.ovcoin_status = 3;
  StartCabinet(InputScript().Press(3, kVcoinB), cabinet);
  StartMenu(kVcoinMainTestMenuId);
  RunFrames(2);
  EXPECT_TRUE(Find("NOTAVAILABLE")->IsRed());
  for (int32_t y : {220, 244, 268}) EXPECT_TRUE(At(100, y)->IsGrey()) << y;
  RunFrames(3);
  EXPECT_TRUE(At(100, 316)->IsRed());  // B went from OPERATION SETTINGS to EXIT

  // Available while SUPPLY was called, gone when it returns: row 0.
  TearDown();
  // A second cabinet within the case, with a new store and credit folder.
  SetUp();
  // B and START at 3 and 5 open SUPPLY; the three Bs and START from frame 12 leave it. The case
  // stops the service after eight frames, between the two.
  StartCabinet(InputScript().Press(3, kVcoinB).Press(5, kInputStart).Press(12, kVcoinB)
                   .Press(14, kVcoinB).Press(16, kVcoinB).Press(18, kInputStart));
  StartMenu(kVcoinMainTestMenuId);
  RunFrames(8);
  ASSERT_TRUE(IsRunning(kVcoinSupplyTestMenuId));
  RestartCreditWithStatus(3);
  EXPECT_GE(FramesUntilReturn(kVcoinSupplyTestMenuId, 30), 0);
  RunFrames(1);
  EXPECT_TRUE(At(100, 196)->IsRed());
}

TEST_F(VcoinEmoneyTest, HubExitWaitsForTheAbort) {
  Cabinet cabinet;
  cabinet.abort_busy = 5;
  StartCabinet(InputScript().Press(3, kInputBtA).Press(5, kInputStart), cabinet);
  StartMenu(kVcoinMainTestMenuId);
  // Drops the calls made so far, so the abort found at the end was made on the way out.
  TakeCreditCalls();
  RunFrames(10);
  EXPECT_TRUE(IsRunning(kVcoinMainTestMenuId));
  EXPECT_GE(FramesUntilReturn(kVcoinMainTestMenuId, 10), 0);
  std::string calls = TakeCreditCalls();
  EXPECT_NE(calls.find("wbq_ovcoin_abort()"), std::string::npos) << calls;
}

TEST_F(VcoinEmoneyTest, HeldDSpeedsUpAfterThirtyFramesAndStopsAtTheLimit) {
  Cabinet cabinet;
  cabinet.supply_limit = 100;
  // Held until frame 83, past the 70 frames run, so the release never plays a part.
  StartCabinet(InputScript().Press(3, kVcoinD, 80), cabinet);
  StartMenu(kVcoinSupplyTestMenuId);
  std::vector<int32_t> values;
  for (int32_t frame = 0; frame < 70; ++frame) {
    RunFrames(1);
    values.push_back(SupplyValue());
  }
  // Passes over the frames before the press, where the value is 0 or, if not drawn, -1.
  size_t first = 0;
  while (first < values.size() && values[first] <= 0) ++first;
  // Makes sure the indexes read below, up to first + 31, are within the list.
  ASSERT_LT(first + 32, values.size());
  EXPECT_EQ(values[first], 1);
  EXPECT_EQ(values[first + 29], 1);
  // The value stays 1 for thirty frames, then grows by 5 a frame: 6, 11 and so on to 96, where the
  // next step would give 101 and the limit holds it at 100.
  EXPECT_EQ(values[first + 30], 6);
  EXPECT_EQ(values[first + 31], 11);
  EXPECT_EQ(values.back(), 100);
}

TEST_F(VcoinEmoneyTest, NoToTheSupplyQuestionSetsTheFirstValueAgain) {
  Cabinet cabinet;
  cabinet.supply_limit = 100;
  StartCabinet(InputScript().Press(3, kVcoinD).Press(5, kVcoinB).Press(7, kVcoinB).Press(9, kVcoinB)
                   .Press(11, kInputStart).Press(14, kInputStart),
               cabinet);
  // Sets 40 before the menu opens, so the menu has a first value to go back to after D changes it.
  ASSERT_EQ(wbq_ovcoin_supply_extra(1, 40), WBQ_OK);
  StartMenu(kVcoinSupplyTestMenuId);
  // Needed because the setup above made the very same supply call; without this the search below
  // would find that one.
  TakeCreditCalls();
  ASSERT_TRUE(RunUntilPrinted("YOU HAVE NOT SET YET. SET CHANGES NOW?", 20));
  ASSERT_TRUE(RunUntilPrinted("NO MODIFICATION", 20));
  EXPECT_NE(TakeCreditCalls().find("wbq_ovcoin_supply_extra(1, 40)"), std::string::npos);
  EXPECT_EQ(wbq_ovcoin_query_extra(1), 40);
  EXPECT_GT(FramesUntilReturn(kVcoinSupplyTestMenuId, 200), 100);
}

TEST_F(VcoinEmoneyTest, IncomeLogPagesGoRoundBothWays) {
  Cabinet cabinet;
  cabinet.operator_password = kOperatorPassword;
  InputScript script;
  TypeDigits(script, 3, kOperatorPassword);
  // After the 180 frames of the answer: D, D (52 weeks), C (2 months),
  // C (7 days), C (detail), D (7 days).
  int32_t keys[] = {kVcoinD, kVcoinD, kVcoinC, kVcoinC, kVcoinC, kVcoinD};
  // Presses fall at frames 240, 250 and so on to 290, leaving each page ten frames to be seen
  // before the next key.
  for (int32_t i = 0; i < 6; ++i) script.Press(240 + 10 * i, keys[i]);
  StartCabinet(script, cabinet);
  StartMenu(kVcoinIncomeLogTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("確認しました", 60));
  ASSERT_TRUE(RunUntilPrinted("COIN DATA OF LAST 7 DAYS", 200));
  const char *expected[] = {"COIN DATA OF LAST 2 MONTHS", "COIN DATA OF LAST 52 WEEKS", "COIN DATA OF LAST 2 MONTHS",
                            "COIN DATA OF LAST 7 DAYS",   "DETAIL",                     "COIN DATA OF LAST 7 DAYS"};
  // The headings must come in this order. One that appears twice has another page between, so the
  // second match cannot be the first one still on screen.
  for (const char *heading : expected) EXPECT_TRUE(RunUntilPrinted(heading, 60)) << heading;
  EXPECT_NE(Find("TODAY"), nullptr);
  EXPECT_NE(Find("集計日時"), nullptr);
}

TEST_F(VcoinEmoneyTest, WrongPasswordIsToldThenTheMenuReturns) {
  Cabinet cabinet;
  cabinet.operator_password = kOperatorPassword;
  InputScript script;
  TypeDigits(script, 3, "11112222");
  StartCabinet(script, cabinet);
  StartMenu(kVcoinIncomeLogTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("パスワードが違います", 60));
  // Starts at 1 because RunUntilPrinted has already run one frame with the message; the bound of
  // 300 ends the loop if the menu never returns.
  int32_t shown = 1;
  while (IsRunning(kVcoinIncomeLogTestMenuId) && shown < 300) {
    RunFrames(1);
    if (Find("パスワードが違います")) ++shown;
  }
  EXPECT_GE(shown, 179);
  EXPECT_LE(shown, 182);
  EXPECT_FALSE(IsRunning(kVcoinIncomeLogTestMenuId));
}

TEST_F(VcoinEmoneyTest, PasswordChangeThatCannotBeMadeCallsNothing) {
  struct Case {
    const char *old_password, *new_password, *confirmation, *message;
  } cases[] = {{kOperatorPassword, "24682468", "24682460", "パスワードの確認入力が正しくありません"},
               {kOperatorPassword, kOperatorPassword, kOperatorPassword, "パスワードを変更しません"}};
  for (const Case &c : cases) {
    // The framework has already run SetUp for the first round, so each round ends the current
    // cabinet before making its own.
    TearDown();
    SetUp();
    Cabinet cabinet;
    cabinet.operator_password = kOperatorPassword;
    InputScript script;
    script.Press(3, kInputTest, 6).Press(5, kInputService);
    // Eight digits take 22 frames, so entries starting 28 frames apart, at 12, 40 and 68, do not
    // overlap.
    TypeDigits(script, 12, c.old_password);
    TypeDigits(script, 40, c.new_password);
    TypeDigits(script, 68, c.confirmation);
    StartCabinet(script, cabinet);
    StartMenu(kVcoinIncomeLogTestMenuId);
    TakeCreditCalls();
    ASSERT_TRUE(RunUntilPrinted("パスワードを変更します", 20));
    ASSERT_TRUE(RunUntilPrinted(c.message, 120)) << c.message;
    EXPECT_EQ(TakeCreditCalls().find("opchpass"), std::string::npos);
  }
}

TEST_F(VcoinEmoneyTest, PlayerLogReadsTheCardAndItsPin) {
  Cabinet cabinet;
  cabinet.start_balance = 1500;
  InputScript script;
  script.Card(6, "0123456789ABCDEF", false);
  TypeDigits(script, 40, "2580");
  StartCabinet(script, cabinet);
  // Registers the card with the PIN the script types later; the menu would otherwise meet a card
  // the library was never given.
  ASSERT_EQ(wbq_cardmng_cardactivate("0123456789ABCDEF", 1, 0, "2580"), WBQ_OK);
  int status = 0;
  while (wbq_cardmng_cardactivate_wait(&status) == WBQ_WAIT_BUSY) {
  }
  StartMenu(kVcoinPlayerLogTestMenuId);
  ASSERT_TRUE(RunUntilPrinted("暗証番号を入力してください", 60));
  ASSERT_TRUE(RunUntilPrinted("確認しました", 60));
  ASSERT_TRUE(RunUntilPrinted("         DATE     TIME  CONSUME SUPPLY CARD", 200));
  const Print *balance = At(850, 16);
  ASSERT_NE(balance, nullptr);
  EXPECT_NE(balance->text.find("残高 1500"), std::string::npos) << balance->text;
  // The record shows stars in place of the PIN.
  EXPECT_NE(TakeCreditCalls().find("wbq_ovcoin_playerlog(1, ****)"), std::string::npos);
}

TEST_F(VcoinEmoneyTest, LogTableDrawsFilledRowsThenNumbersOnly) {
  StartCabinet(InputScript());
  // Zeroed, so the bytes this case does not fill in, such as those after the 16 characters of the
  // date, read as terminators.
  uint8_t rows[3 * kOvcoinLogRowSize] = {};
  for (int32_t i = 0; i < 3; ++i) {
    uint8_t *row = rows + i * kOvcoinLogRowSize;
    std::memcpy(row, "2026/12/30 10:00", 16);
    int32_t consumed = 100 * (i + 1), supplied = -1;
    std::memcpy(row + 24, &consumed, 4);
    std::memcpy(row + 28, &supplied, 4);
    std::memcpy(row + 36, "0123456789ABCDEF", 16);
  }
  prints_.clear();
  DrawOvcoinLogTable(rows, 3, 10);
  for (int32_t i = 0; i < 10; ++i) {
    int32_t y = 124 + 24 * i;
    int32_t at_line = 0;
    bool red_dash = false;
    for (const Print &print : Prints()) {
      if (print.y != y) continue;
      ++at_line;
      red_dash = red_dash || (print.IsRed() && print.text.find('-') != std::string::npos);
    }
    // A filled line makes three prints; a line past the three rows has just its number.
    EXPECT_EQ(at_line, i < 3 ? 3 : 1) << i;
    EXPECT_EQ(red_dash, i < 3) << i;
    const Print *first = At(150, y);
    ASSERT_NE(first, nullptr);
    // Row numbers count down from -1, padded on the left to three characters: " -1" for the first
    // line and "-10" for the tenth.
    EXPECT_EQ(first->text.substr(0, 3), std::to_string(-1 - i).insert(0, 3 - std::to_string(-1 - i).size(), ' '));
  }
}

TEST_F(VcoinEmoneyTest, PasswordBoxesPutStarsInsideTheBoxes) {
  StartCabinet(InputScript());
  prints_.clear();
  // Three of eight digits typed: the star text is padded to nine full-width characters, matching
  // the eight boxes and the dash between them.
  DrawPasswordBoxes(148, 3, 8, true);
  ASSERT_EQ(Prints().size(), 2u);
  EXPECT_EQ(Prints()[0].text, "＊＊＊　　　　　　");
  EXPECT_EQ(Prints()[1].text, "□□□□－□□□□");
}

}  // namespace
}  // namespace testmenu_test
