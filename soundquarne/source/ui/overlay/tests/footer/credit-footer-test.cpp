// The credit footer on the script back end of the I/O board and the credit
// library: coins into credits across the board's 8-bit counter, the
// service credit by mode, and the lines it draws.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "device-jrma.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "support/cabinet-fixture.h"
#include "ui-credit-footer.h"
#include "support/partner-member.h"
#include "network-report-counters.h"

namespace {

int32_t ReportedServiceCredits() {
  int32_t credits = 0;
  GetReportServiceCounters(nullptr, &credits);
  return credits;
}

std::vector<int32_t> g_toldCoins;
int32_t g_toldServiceCredits = 0;
int32_t g_sounds = 0;

void RecordCoins(int32_t coins) { g_toldCoins.push_back(coins); }
void RecordServiceCredit() { ++g_toldServiceCredits; }
void RecordSound() { ++g_sounds; }

const CreditFooterOutputs kRecorder = {RecordCoins, RecordServiceCredit, RecordSound};

class CreditFooterTest : public overlay_test::CabinetTest {
 protected:
  void SetUp() override {
    CabinetTest::SetUp();
    StartCreditLibrary();
    SetCreditFooterOutputs(&kRecorder);
    g_toldCoins.clear();
    g_toldServiceCredits = 0;
    g_sounds = 0;
    ASSERT_TRUE(footer_.Attach());
  }
  void TearDown() override {
    SetCreditFooterOutputs(nullptr);
    SetCreditOption(kCreditModeNone);
    CabinetTest::TearDown();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      UpdateIODevices();
      footer_.Move();
    }
  }

  static int32_t Credits() {
    wbq_credit_status status = {};
    EXPECT_EQ(wbq_credit_get_status(1, &status), WBQ_OK);
    return status.credits;
  }

  static std::string CreditLine() {
    char line[256];
    return FormatCreditLine(line, sizeof line) ? line : "(none)";
  }

  CCreditInfoDisplayProcess footer_;
};

// The board's counter after each scripted frame, and what the footer throws.
TEST_F(CreditFooterTest, CoinsFollowTheBoardCounterAcrossItsWrap) {
  const struct {
    const char *name, *script;
    std::vector<int32_t> thrown;
  } cases[] = {
      {"5 to 7", "1 coin 5\n4 coin 2\n", {5, 2}},
      {"7 down to 0, then counting from 0", "1 coin 7\n4 coin 249\n7 coin 1\n", {7, 1}},
      {"250 over the wrap to 3", "1 coin 250\n4 coin 9\n", {250, 9}},
      {"127 down to 0 is a wrap", "1 coin 129\n4 coin 127\n", {129, 127}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    BringUp(c.script);
    ASSERT_TRUE(footer_.Attach());
    wbq_credit_reset();
    g_toldCoins.clear();
    g_sounds = 0;
    Frames(10);
    EXPECT_EQ(g_toldCoins, c.thrown);
    EXPECT_EQ(g_sounds, (int32_t)c.thrown.size());
    int32_t total = 0;
    for (int32_t coins : c.thrown) total += coins;
    EXPECT_EQ(Credits(), total);
    DestroyIODevices();
    EndBoard();
  }
}

TEST_F(CreditFooterTest, ServiceCreditOnlyInTheCreditModes) {
  const struct {
    int32_t mode;
    int32_t granted;
  } cases[] = {{kCreditModeNone, 0}, {kCreditModeCredits, 1}, {3, 1}, {kCreditModePartner, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    BringUp("1 button 1 down\n3 button 1 up\n");
    SetCreditOption(c.mode);
    int32_t before = ReportedServiceCredits();
    g_toldServiceCredits = 0;
    g_sounds = 0;
    Frames(6);
    EXPECT_EQ(ReportedServiceCredits() - before, c.granted);
    EXPECT_EQ(g_toldServiceCredits, c.granted);
    EXPECT_EQ(g_sounds, c.granted);
    wbq_credit_status status = {};
    ASSERT_EQ(wbq_credit_get_status(1, &status), WBQ_OK);
    EXPECT_EQ(status.credits, c.granted) << "a service credit is a credit";
    wbq_credit_reset();
    DestroyIODevices();
    EndBoard();
  }
}

TEST_F(CreditFooterTest, CreditModeZeroResetsTheCreditsAndHidesTheLine) {
  BringUp("1 coin 3\n");
  SetCreditOption(kCreditModeCredits);
  Frames(3);
  EXPECT_EQ(Credits(), 3);
  EXPECT_EQ(CreditLine(), "[c:FFFFFF][sz:16][ol:2][olc:000000]\xc7\xeb\xcd\xb6\xb1\xd2 [sz:20](3/1)");
  SetCreditOption(kCreditModeNone);
  EXPECT_EQ(Credits(), 0);
  EXPECT_EQ(CreditLine(), "(none)");
}

TEST_F(CreditFooterTest, ShownCreditsStopAt99) {
  BringUp("1 coin 150\n");
  SetCreditOption(kCreditModeCredits);
  Frames(3);
  EXPECT_EQ(Credits(), 150);
  EXPECT_NE(CreditLine().find("[sz:20](99/1)"), std::string::npos) << CreditLine();
}

// With bookkeeping on, the board's new coins reach today's row and the
// current hour's row of the record; with it off the record stays as it was.
TEST_F(CreditFooterTest, CoinsReachTheBookkeepingRecordWhenItIsOn) {
  for (int32_t on : {1, 0}) {
    SCOPED_TRACE(on);
    CreateAllGameData();
    CCabinetSettingGameData *settings = GetCabinetSettingGameData();
    ASSERT_NE(settings, nullptr);
    CabinetBookkeeping *book = settings->GetBookkeeping();
    book->SetEnabledFromMenu(on);
    BringUp("1 coin 4\n");
    ASSERT_TRUE(footer_.Attach());
    Frames(3);
    int32_t now = settings->GetClockSettings()->GetLocalSeconds();
    EXPECT_EQ(book->book.GetDayRow(0).coins, on ? 4 : 0);
    EXPECT_EQ(book->book.GetDayRow(0).day, on ? CabinetDayOf(now) : 0);
    EXPECT_EQ(book->book.GetHourRow(CabinetHourOf(now)).coins, on ? 4 : 0);
    EXPECT_EQ(book->book.GetHourRow(CabinetHourOf(now)).recorded, on);
    DestroyIODevices();
    EndBoard();
    DestroyAllGameData();
  }
}

// The operation mode and the free-play flag choose the line; the price of
// a play is the settings' credits-per-play index plus one.
TEST_F(CreditFooterTest, ModeLinesTakeTheirTurn) {
  CreateAllGameData();
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  ASSERT_NE(settings, nullptr);
  settings->GetCoinSettings()->startCredits = 2;
  const struct {
    int32_t operation;
    bool freePlay;
    const char *line;
  } cases[] = {
      {2, false, "VORSEN MODE"},
      {2, true, "VORSEN MODE"},
      {1, true, "EVENT MODE"},
      {0, true, "\xc3\xe2\xb7\xd1\xd3\xce\xcf\xb7"},
      {0, false, "\xc7\xeb\xcd\xb6\xb1\xd2 [sz:20](0/3)"},
      {1, false, "\xc7\xeb\xcd\xb6\xb1\xd2 [sz:20](0/3)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    settings->SetOperationMode(c.operation);
    wbq_credit_options options = {};
    ASSERT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
    options.bytes[0] = c.freePlay ? 1 : 0;
    ASSERT_EQ(wbq_credit_update_option_blocking(&options), WBQ_OK);
    SetCreditOption(kCreditModeCredits);
    EXPECT_EQ(IsCreditFreePlay(), c.freePlay);
    EXPECT_EQ(CreditLine(), std::string("[c:FFFFFF][sz:16][ol:2][olc:000000]") + c.line);
  }
  DestroyAllGameData();
}

TEST_F(CreditFooterTest, PartnerLineOnlyForAMemberInPartnerMode) {
  char line[256];
  overlay_test::ScriptPartnerMember(true, 1200, "Player");
  SetCreditOption(kCreditModeCredits);
  EXPECT_FALSE(FormatPartnerLine(line, sizeof line));
  SetCreditOption(kCreditModePartner);
  ASSERT_TRUE(FormatPartnerLine(line, sizeof line));
  EXPECT_STREQ(line, "[c:FFFFFF][ol:2][olc:000000][sz:20]1200 Player");
  // The service keeps 8 characters of the name.
  overlay_test::ScriptPartnerMember(true, 5, "\xe5\x90\x8d" "0123456789ABCDEFGHIJ");
  ASSERT_TRUE(FormatPartnerLine(line, sizeof line));
  EXPECT_STREQ(line, "[c:FFFFFF][ol:2][olc:000000][sz:20]5 \xe5\x90\x8d" "0123456");
  overlay_test::ScriptPartnerMember(false, 5, "Player");
  EXPECT_FALSE(FormatPartnerLine(line, sizeof line));
}

TEST(AgingNotice, HiddenInTheFirstSecondOfEveryThree) {
  const struct {
    int32_t frames;
    bool shown;
  } cases[] = {{0, false}, {59, false}, {60, true},   {179, true},
               {180, false}, {239, false}, {240, true}, {359, true}};
  for (const auto &c : cases) EXPECT_EQ(IsAgingNoticeFrameShown(c.frames), c.shown) << c.frames;
}

}  // namespace
