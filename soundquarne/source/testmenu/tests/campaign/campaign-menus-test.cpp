// The collaboration campaign menus over a common answer of the test's
// own and the card manager of host/wbq: a card without an entry, a won
// entry not exchanged, an exchange whose entry is gone, and the
// stock list's removals, its limit of 100 entries and its exit, which asks
// only after a change.
#include <string>
#include <vector>

#include "campaign/campaign-card.h"
#include "device-buttons.h"
#include "gamedata-manager.h"
#include "support/menu-fixture.h"
#include "testmenu-menus.h"

namespace testmenu_test {
namespace {


// One entry as the common answer carries it. Status 0 is in stock, 1 is won and 2 is exchanged; an
// entry in stock has an empty refid. Card number and date are the same for all entries, so the
// cases differ only by number, status and refid.
std::string Entry(int32_t number, int32_t status, const std::string &refid) {
  return "<entry><entry_no __type=\"s32\">" + std::to_string(number) + "</entry_no><status __type=\"s32\">" +
         std::to_string(status) + "</status><refid __type=\"str\">" + refid +
         "</refid><card_number __type=\"str\">E004000011112222</card_number><date __type=\"u64\">1700000000000"
         "</date></entry>";
}

class CampaignMenusTest : public MenuTest {
 protected:
  void Common(const std::string &entries) { AnswerCommon("<campaign>" + entries + "</campaign>"); }
  // Frames until done() holds; -1 past limit.
  template <class Done>
  int32_t FramesUntil(Done done, int32_t limit) {
    // The condition is tested before each frame, so 0 means it held on entry and callers check for
    // a result of at least 0. The state after the last of limit frames is not looked at and gives
    // -1.
    for (int32_t frame = 0; frame < limit; ++frame) {
      if (done()) return frame;
      RunFrames(1);
    }
    return -1;
  }
  // Matches a part of a print, so a case can leave out color tags and the text around it, or
  // include the tag to check which choice is highlighted.
  bool Printed(const std::string &part) const {
    for (const Print &print : Prints())
      if (print.text.find(part) != std::string::npos) return true;
    return false;
  }
  bool RunUntilPart(const std::string &part, int32_t limit) {
    // Unlike FramesUntil this runs a frame before it looks, so a match comes from a frame run
    // inside the call.
    for (int32_t frame = 0; frame < limit; ++frame) {
      RunFrames(1);
      if (Printed(part)) return true;
    }
    return false;
  }
};

TEST_F(CampaignMenusTest, CardWithoutAnEntryIsToldAndStartReturns) {
  InputScript script = CampaignCardAndPin();
  script.Press(120, kInputStart);
  StartCabinet(script);
  RegisterCampaignCard();
  // There is a won entry, but for another reference id, so the menu has to compare the card's id
  // and not just find any entry with status 1.
  Common(Entry(1, 1, "FFFFFFFFFFFFFFFF"));
  StartMenu(kCampaignConfirmTestMenuId);
  ASSERT_TRUE(RunUntilPart("暗証番号を入力してください", 60));
  ASSERT_TRUE(RunUntilPart("当選していません", 60));
  EXPECT_GE(FramesUntil([this] { return !IsRunning(kCampaignConfirmTestMenuId); }, 100), 0);
}

TEST_F(CampaignMenusTest, TestChoosesNotToExchangeAndStartSendsNothing) {
  InputScript script = CampaignCardAndPin();
  script.Press(120, kInputTest).Press(130, kInputStart);
  StartCabinet(script);
  // The card is registered before the answer is built, since the entry must carry the reference id
  // that the card manager gives out.
  std::string refid = RegisterCampaignCard();
  Common(Entry(7, 1, refid));
  StartMenu(kCampaignConfirmTestMenuId);
  ASSERT_TRUE(RunUntilPart("当選しています", 100));
  // The message came within 100 frames, before TEST at 120, so this sees the preselected choice,
  // which is to exchange. TEST then moves the highlight to the other one, and START at 130
  // confirms it.
  EXPECT_TRUE(Printed("<color=FF0000FF>交換する</color>"));
  ASSERT_TRUE(RunUntilPart("<color=FF0000FF>交換しない</color>", 100));
  EXPECT_GE(FramesUntil([this] { return !IsRunning(kCampaignConfirmTestMenuId); }, 30), 0);
  EXPECT_FALSE(Printed("通信中"));
}

TEST_F(CampaignMenusTest, ExchangeWhoseEntryIsGoneAsksToTryAgainAndWaitsForStart) {
  InputScript script = CampaignCardAndPin();
  // The first START confirms the exchange, the second leaves the error message. The wide distance
  // leaves room to see that the menu stays up without a press.
  script.Press(120, kInputStart).Press(300, kInputStart);
  StartCabinet(script);
  std::string refid = RegisterCampaignCard();
  Common(Entry(7, 1, refid));
  StartMenu(kCampaignConfirmTestMenuId);
  ASSERT_TRUE(RunUntilPart("当選しています", 100));
  // The entry gone by the time of the exchange, as the service would
  // refuse it.
  GetCommonGameData()->Reset();
  ASSERT_TRUE(RunUntilPart("通信に失敗しました。もう一度やり直してください。", 100));
  // No press falls into these frames, so a message that closed by itself would show up as a menu
  // no longer running.
  RunFrames(100);
  EXPECT_TRUE(IsRunning(kCampaignConfirmTestMenuId));
  EXPECT_GE(FramesUntil([this] { return !IsRunning(kCampaignConfirmTestMenuId); }, 120), 0);
}

TEST_F(CampaignMenusTest, LoweringMarksTheRowsInStockAndStopsAtThem) {
  // Three presses for two entries in stock: the first two mark entries 1 and 3, the third finds
  // nothing left to take and must leave the won entry 2 alone.
  StartCabinet(InputScript().Press(10, kC).Press(12, kC).Press(14, kC));
  Common(Entry(1, 0, "") + Entry(2, 1, "AAAAAAAAAAAAAAAA") + Entry(3, 0, ""));
  StartMenu(kCampaignListTestMenuId);
  ASSERT_TRUE(RunUntilPart("在庫(内 当選分)", 10));
  RunFrames(12);
  int32_t removed = 0;
  for (const Print &print : Prints())
    if (print.text.find("<color=FF0000FF>  無効  </color>") != std::string::npos) ++removed;
  EXPECT_EQ(removed, 2);
  EXPECT_TRUE(Printed("<color=FF0000FF>1 ( 1)</color>"));  // in stock 2 - 2, one won
}

TEST_F(CampaignMenusTest, NinetyNineEntriesTakeOneMore) {
  std::string entries;
  // Status 2 counts neither as stock nor as won, so the display starts from 0 while the list is
  // one short of its limit.
  for (int32_t i = 1; i <= 99; ++i) entries += Entry(i, 2, "");
  StartCabinet(InputScript().Press(10, kD).Press(12, kD).Press(14, kD));
  Common(entries);
  StartMenu(kCampaignListTestMenuId);
  ASSERT_TRUE(RunUntilPart("在庫(内 当選分)", 10));
  RunFrames(12);
  // The first D makes the 100th entry and the other two are ignored; without the limit the count
  // would read 3 ( 0).
  EXPECT_TRUE(Printed("<color=FF0000FF>1 ( 0)</color>"));
}

TEST_F(CampaignMenusTest, ExitAsksOnlyAfterAChangeAndItsYesSendsNothing) {
  for (bool changed : {false, true}) {
    // Both cases share one test, so the fixture is rebuilt to give each its own input script and
    // menu.
    TearDown();
    SetUp();
    // D (or nothing), A to EXIT, START; A to YES, START.
    InputScript script;
    if (changed) script.Press(10, kD);
    script.Press(14, kInputBtA).Press(18, kInputStart).Press(22, kInputBtA).Press(26, kInputStart);
    StartCabinet(script);
    Common(Entry(1, 0, ""));
    StartMenu(kCampaignListTestMenuId);
    ASSERT_TRUE(RunUntilPart("在庫(内 当選分)", 10));
    if (!changed) {
      // Without a change, START at 18 leaves at once, and the later presses meet no menu.
      EXPECT_GE(FramesUntil([this] { return !IsRunning(kCampaignListTestMenuId); }, 20), 0);
      EXPECT_FALSE(Printed("よろしいですか"));
      continue;
    }
    ASSERT_TRUE(RunUntilPart("在庫状況の変更を保存せずに終了します。よろしいですか？ ", 20));
    ASSERT_TRUE(RunUntilPart("在庫状況の変更を保存しませんでした", 20));
    // The closing message stays up for more than 100 frames. A menu that hangs gives -1 and fails
    // here too.
    EXPECT_GT(FramesUntil([this] { return !IsRunning(kCampaignListTestMenuId); }, 200), 100);
    EXPECT_FALSE(Printed("通信中"));
  }
}

}  // namespace
}  // namespace testmenu_test
