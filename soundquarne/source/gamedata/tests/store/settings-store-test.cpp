// The operator settings over the booted core's nvram store and the credit
// service: start-up loads with missing and partial files, the bookkeeping
// totals, power-saving windows and clock editing, the coin options
// through the service's option bytes, and the one-time tax migration.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-setting-rules.h"
#include "kzm-std-number.h"
#include "kzm-vfs.h"
#include "store/store-fixture.h"
#include "wbq-host.h"
#include "wbq.h"

namespace gamedata_test {
namespace {

class SettingsStoreTest : public StoreTest {
 protected:
  void TearDown() override {
    wbq_term();
    StoreTest::TearDown();
  }

  // The credit service started over a state folder of this test.
  void StartCreditService(int ovcoinStatus = 0) {
    std::string folder = root_ + "/wbq";
    std::filesystem::create_directories(folder);
    wbq_host_config config = {};
    config.folder = folder.c_str();
    config.log = [](const char *) {};
    config.ovcoin_status = ovcoinStatus;
    ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
    ASSERT_EQ(wbq_init(0), WBQ_OK);
    while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
    }
    ASSERT_TRUE(wbq_is_active());
  }

  std::unique_ptr<CCabinetSettingGameData> Start(int32_t region = kSoftRegionJ) {
    auto settings = std::make_unique<CCabinetSettingGameData>(region);
    settings->Initialize();
    return settings;
  }

  static bool Exists(const char *path) {
    int32_t fd = kzm_fs_open(path, 1, 420);
    if (fd >= 0) kzm_fs_close(fd);
    return fd >= 0;
  }
};

TEST_F(SettingsStoreTest, NoFilesAndASilentCreditServiceGiveDefaultsAndWriteNoCoinSettings) {
  auto settings = Start();
  EXPECT_EQ(settings->GetMonitorSettings()->brightness, 4);
  EXPECT_EQ(settings->GetMonitorSettings()->contrast, 1);
  EXPECT_EQ(settings->GetGameSettings()->shopCloseMinutes, 1380);
  EXPECT_EQ(settings->GetGameSettings()->continueLimit, -1);
  EXPECT_EQ(settings->GetSoundSettings()->attractVolume, 10);
  EXPECT_EQ(settings->GetSoundSettings()->soundVolume, 30);
  EXPECT_EQ(settings->GetSoundSettings()->wooferVolume, 30);
  EXPECT_EQ(settings->GetTaxSettings()->mode, 1);
  EXPECT_EQ(settings->GetClockSettings()->offsetSeconds, 32400);
  EXPECT_EQ(settings->GetCoinSettings()->startCredits, 1);
  EXPECT_FALSE(Exists("/dev/nvram/qn_coin.xml"));  // the silent service's defaults stay in memory
  EXPECT_TRUE(Exists("/dev/nvram/rb_vcoin.xml"));
}

TEST_F(SettingsStoreTest, PartialFilesOperationModeAndPrinterLimit) {
  const int32_t game[2] = {1, 1200};
  ASSERT_TRUE(SaveCabinetBlob("game", game, sizeof game));
  CabinetPrinterSettings printer{1, 0, 2, {}};
  ASSERT_TRUE(SaveCabinetBlob("printer", &printer, sizeof printer));
  auto settings = std::make_unique<CCabinetSettingGameData>(kSoftRegionJ);
  settings->GetGameSettings()->operationMode = 2;
  settings->Initialize();
  EXPECT_EQ(settings->GetGameSettings()->operationMode, 0);
  EXPECT_EQ(settings->GetGameSettings()->shopClose, 1);
  EXPECT_EQ(settings->GetGameSettings()->shopCloseMinutes, 1200);
  EXPECT_EQ(settings->GetGameSettings()->continueLimit, -1);
  EXPECT_EQ(settings->GetPrinterSettings()->usePrinter, 1);
  EXPECT_EQ(settings->GetPrinterSettings()->purchaseLimitCode, 4);
  EXPECT_FALSE(settings->IsCardPrinterInUse());
}

TEST_F(SettingsStoreTest, BookkeepingPlaysAndCancels) {
  CCabinetSettingGameData settings(kSoftRegionJ);
  CabinetClockSettings *clock = settings.GetClockSettings();
  CabinetBookkeeping *book = settings.GetBookkeeping();
  book->Clear();
  book->BeginFirstPlay(*clock);  // disabled: nothing
  EXPECT_EQ(book->playStart, 0);
  book->SetEnabledFromMenu(1);
  book->BeginFirstPlay(*clock);
  clock->offsetSeconds += 120;
  book->EndPlay(*clock);
  book->BeginPlayAfterGameEnd(*clock);
  clock->offsetSeconds += 300;
  book->EndPlay(*clock);
  BookkeepingTotals totals = book->GetTotals();
  EXPECT_EQ(totals.playSeconds, 420);
  EXPECT_EQ(totals.longestPlay, 300);
  EXPECT_EQ(totals.shortestPlay, 120);
  EXPECT_EQ(totals.firstPlays, 1);
  EXPECT_EQ(totals.playsAfterGameEnd, 1);

  for (int32_t plays : {0, 5}) {
    book->book.stats.firstPlays = plays;
    book->playStart = clock->GetLocalSeconds();
    book->CancelPlay(*clock);
    EXPECT_EQ(book->GetTotals().firstPlays, plays == 0 ? 0 : 4);
    EXPECT_EQ(book->playStart, 0);
  }
  CabinetBookkeeping stored{};
  ASSERT_TRUE(stored.Load());
  EXPECT_EQ(stored.GetTotals().playSeconds, 420);
}

TEST_F(SettingsStoreTest, EcoModeWindowsAndClockSteps) {
  CabinetEcoSettings eco{};
  InitCabinetEcoSettings(&eco, kSoftRegionJ);
  for (int32_t &day : eco.weekly) day = 1;
  struct Case {
    CabinetEcoPattern pattern;
    int32_t hour, minute;
    bool expected;
  } cases[] = {
      {{1320, 360, 0, 0}, 7, 0, true},  // PART 2 covers the whole day
      {{1320, 360, 720, 780}, 23, 0, true},
      {{1320, 360, 720, 780}, 5, 0, true},
      {{1320, 360, 720, 780}, 12, 30, true},
      {{1320, 360, 720, 780}, 7, 0, false},
  };
  for (const Case &c : cases) {
    eco.patterns[1] = c.pattern;
    EXPECT_EQ(IsEcoModeTimeAt(eco, kSoftRegionJ, 3, c.hour, c.minute), c.expected)
        << c.hour << ":" << c.minute;
  }
  EXPECT_FALSE(IsEcoModeTimeAt(eco, 1, 3, 7, 0));  // outside region J
  eco.weekly[3] = 7;                                // a stored day entry out of range
  EXPECT_FALSE(IsEcoModeTimeAt(eco, kSoftRegionJ, 3, 7, 0));

  CabinetClockSettings clock{0, 43000};
  clock.StepTimeField(kClockHours, kStepNext);
  EXPECT_EQ(clock.offsetSeconds, -39800);
}

// The e-money status, the revision before, and whether the migration
// acts; a second call in the same run never does.
TEST_F(SettingsStoreTest, TaxModeMigration) {
  struct Row {
    const char *name;
    bool service;
    int ovcoinStatus;
    int32_t revision;
    bool migrated;
  } rows[] = {
      {"no service status", false, 0, 0, false},
      {"status 0", true, 0, 0, true},
      {"status 1", true, 1, 1, true},
      {"status 2", true, 2, 0, false},
      {"already migrated", true, 0, 2, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    wbq_term();
    if (row.service) StartCreditService(row.ovcoinStatus);
    ResetTaxModeMigration();
    const CTaxRateSettings before{row.revision, 1};
    ASSERT_TRUE(SaveCabinetBlob("tax", &before, sizeof before));
    CTaxRateSettings tax = before;
    EXPECT_EQ(MigrateTaxMode(&tax), row.migrated);
    CTaxRateSettings stored{};
    ASSERT_TRUE(LoadCabinetBlob("tax", &stored, sizeof stored));
    EXPECT_EQ(stored.revision, row.migrated ? 2 : row.revision);
    EXPECT_EQ(tax.revision, stored.revision);
    EXPECT_EQ(stored.mode, 1);
    tax.revision = row.revision;
    EXPECT_FALSE(MigrateTaxMode(&tax)) << "once a run";
    EXPECT_EQ(tax.revision, row.revision);
  }
}

// A child process migrates and stores the record before it in turn and is
// killed after a varying number of writes, so that the kill lands at
// different points of a write: the record read back after a restart is
// the one before or the migrated one, whole.
TEST_F(SettingsStoreTest, AKillDuringTheTaxMigrationsSaveKeepsTheRecordBefore) {
  StartCreditService();
  const CTaxRateSettings before{0, 1};
  for (int writes : {0, 1, 2, 3, 5, 8, 13}) {
    ASSERT_TRUE(SaveCabinetBlob("tax", &before, sizeof before));
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_fds[0]);
      for (int32_t call = 0;; ++call) {
        CTaxRateSettings tax = before;
        ResetTaxModeMigration();
        if (call % 2 ? !SaveCabinetBlob("tax", &before, sizeof before) : !MigrateTaxMode(&tax)) _exit(1);
        if (write(pipe_fds[1], "w", 1) != 1) _exit(1);
      }
    }
    close(pipe_fds[1]);
    char byte;
    for (int i = 0; i < writes; ++i) ASSERT_EQ(read(pipe_fds[0], &byte, 1), 1) << "the writer stopped";
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipe_fds[0]);
    RemountStore();
    CTaxRateSettings stored{};
    ASSERT_TRUE(LoadCabinetBlob("tax", &stored, sizeof stored)) << "killed after " << writes << " writes";
    EXPECT_TRUE(stored.revision == 0 || stored.revision == 2) << writes << ": " << stored.revision;
    EXPECT_EQ(stored.mode, 1) << writes;
  }
}

TEST_F(SettingsStoreTest, CoinSettingsRules) {
  CabinetCoinSettings coin{};
  coin.SetDefaults(kSoftRegionJ);
  coin.SetCoinSlot(2, kSoftRegionJ);  // 1 COIN 3 CREDITS
  EXPECT_STREQ(CoinSlotText(coin.coinSlot), "1 COIN 3 CREDITS");
  coin.SetCardPrintCredits(0, kSoftRegionJ);
  EXPECT_EQ(coin.cardPrintCredits, 2);
  coin.SetCoinSlot(0, kSoftRegionJ);
  EXPECT_EQ(coin.cardPrintCredits, 2);
  coin.SetCardPrintCredits(0, kSoftRegionJ);
  coin.Step(kCoinRowCardPrint, kStepPrevious, kSoftRegionJ);
  EXPECT_EQ(coin.cardPrintCredits, 9);

  coin.SetDefaults(kSoftRegionJ);
  coin.SetStartCredits(5);
  EXPECT_EQ(coin.standardStartCredits, 5);
  EXPECT_EQ(coin.blasterStartCredits, 5);
  EXPECT_EQ(coin.paradiseStartCredits, 5);
  coin.Step(kCoinRowStandardStart, kStepPrevious, kSoftRegionJ);
  EXPECT_EQ(coin.standardStartCredits, 9);
  EXPECT_STREQ(CreditCountText(coin.startCredits), "6 CREDITS");
  EXPECT_STREQ(CreditCountText(42), "10 CREDITS");
}

TEST_F(SettingsStoreTest, CoinSettingsThroughTheCreditService) {
  StartCreditService();
  CabinetCoinSettings coin{};
  coin.SetDefaults(kSoftRegionJ);
  coin.SetCardPrintCredits(2, kSoftRegionJ);
  coin.SetPremiumOptionCredits(1);
  ASSERT_TRUE(SaveCoinSettings(coin));
  wbq_credit_options options{};
  ASSERT_EQ(wbq_credit_get_option_blocking(&options), 0);
  const uint8_t expected[10] = {3, 6, 9, 12, 15, 5, 8, 11, 14, 17};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(options.bytes[8 + i], expected[i]) << 8 + i;
  EXPECT_EQ(options.bytes[1], 2);  // start credits index 1

  // Free play 2 and coin code 0x04 match nothing: those fields stay.
  options.bytes[0] = 2;
  options.bytes[59] = 0x04;
  options.bytes[1] = 5;
  ASSERT_EQ(wbq_credit_update_option_blocking(&options), 0);
  CabinetCoinSettings loaded{};
  loaded.SetDefaults(kSoftRegionJ);
  loaded.freePlay = 1;
  loaded.coinSlot = 1;
  ASSERT_TRUE(loaded.LoadFromCreditService(kSoftRegionJ));
  EXPECT_EQ(loaded.freePlay, 1);
  EXPECT_EQ(loaded.coinSlot, 1);
  EXPECT_EQ(loaded.startCredits, 4);
  EXPECT_EQ(loaded.cardPrintCredits, 2);  // from qn_coin.xml
  EXPECT_EQ(loaded.premiumOptionCredits, 1);

  // With the service up, a start writes the coin settings back.
  auto settings = Start();
  EXPECT_TRUE(Exists("/dev/nvram/qn_coin.xml"));
  EXPECT_EQ(settings->GetCoinSettings()->startCredits, 4);
}

}  // namespace
}  // namespace gamedata_test

namespace gamedata_test {
namespace {

// The holiday list the online client would give: day 100 of 2026.
int32_t holidays_2026_day_100(void *buffer, int32_t size) {
  const int16_t list[] = {2026, 1, 100};
  if (size < (int32_t)sizeof list) return -1;
  std::memcpy(buffer, list, sizeof list);
  return (int32_t)sizeof list;
}

uint32_t local_time(int year, int month, int day, int hour, int minute) {
  std_tm tm{};
  tm.year = (uint16_t)(year - 1900);
  tm.mon = (uint8_t)(month - 1);
  tm.mday = (uint8_t)day;
  tm.hour = (uint8_t)hour;
  tm.min = (uint8_t)minute;
  return std_mktime(&tm);
}

using VirtualCoinTest = SettingsStoreTest;

TEST_F(VirtualCoinTest, DayPatternsAndPremiumWindows) {
  CabinetVirtualCoinSettings vcoin;
  InitCabinetVirtualCoinSettings(&vcoin);
  for (int d = 0; d < 8; ++d) vcoin.choices[d] = d % 3;  // Sunday 0, Monday 1, ..., holiday 1
  // 2026-12-21 is a Monday.
  EXPECT_EQ(GetDayPatternIndex(vcoin, local_time(2026, 12, 21, 4, 30)), 0);
  EXPECT_EQ(GetDayPatternIndex(vcoin, local_time(2026, 12, 21, 5, 0)), 1);
  vcoin.choices[1] = 9;  // damaged entry
  EXPECT_EQ(GetDayPatternIndex(vcoin, local_time(2026, 12, 21, 5, 0)), 0);

  SetHolidayQuery(holidays_2026_day_100);
  vcoin.choices[kDayMapHoliday] = 2;
  EXPECT_EQ(GetDayPatternIndex(vcoin, local_time(2026, 4, 11, 12, 0)), 2);  // day 100
  EXPECT_EQ(GetDayPatternIndex(vcoin, local_time(2026, 4, 12, 4, 0)), 2);   // before 05:00 of 101
  EXPECT_NE(GetDayPatternIndex(vcoin, local_time(2026, 4, 12, 5, 0)), 2);
  SetHolidayQuery(nullptr);

  InitCabinetVirtualCoinSettings(&vcoin);
  vcoin.entries[0].enabled = 1;
  struct Case {
    int start, end, hour, minute;
    bool inside;
  } cases[] = {{1320, 120, 1, 0, true},  {1320, 120, 2, 0, false}, {1320, 120, 3, 0, false},
               {600, 540, 10, 0, true},  {600, 540, 4, 59, true},  {600, 540, 9, 30, false}};
  for (const Case &c : cases) {
    vcoin.entries[0].startMinutes = c.start;
    vcoin.entries[0].endMinutes = c.end;
    EXPECT_EQ(IsPremiumStartTime(vcoin, 1, local_time(2026, 12, 20, c.hour, c.minute)), c.inside)
        << c.start << "-" << c.end << " at " << c.hour << ":" << c.minute;
  }
  EXPECT_FALSE(IsPremiumStartTime(vcoin, 0, local_time(2026, 12, 20, 10, 0)));
}

TEST_F(VirtualCoinTest, Prices) {
  CabinetCoinSettings coin{};
  coin.SetDefaults(kSoftRegionJ);
  coin.SetCoinSlot(1, kSoftRegionJ);  // 1 COIN 2 CREDITS
  VirtualCoinScheduleEntry pattern{100, 1, 1, 100, 10, 420, 660, 100};
  bool flagged = false;
  EXPECT_EQ(GetBasicPrice(pattern, 0, coin, 0, &flagged), 100);  // LIGHT START
  EXPECT_TRUE(flagged);
  EXPECT_EQ(CalculateTaxInPriceFromNormalPrice(100, 1), 103);
  EXPECT_EQ(CalculateTaxInPriceFromNormalPrice(5, 0), 10);
  EXPECT_EQ(CalculateTaxInPriceFromNormalPrice(1500, 0), 1000);
  coin.SetCoinSlot(0, kSoftRegionJ);
  coin.SetParadiseStartCredits(2);  // 300 credit-based, 400 by rate
  pattern.mode = 3;
  EXPECT_EQ(GetBasicPrice(pattern, 3, coin, 0, nullptr), 300);
  pattern.mode = 0;
  pattern.percentage = 75;
  EXPECT_EQ(GetBasicPrice(pattern, 1, coin, 0, nullptr), 180);
  // Premium with discount 100 on 150: max(50, 75).
  pattern.percentage = 75;
  EXPECT_EQ(GetPremiumPrice(pattern, 0, coin, 0, &flagged), 75);
  EXPECT_TRUE(flagged);
  EXPECT_EQ(GetBasicPrice(pattern, 6, coin, 0, nullptr), 300);  // card print x3
  EXPECT_EQ(GetBasicPrice(pattern, 99, coin, 0, nullptr), 0);
}

TEST_F(VirtualCoinTest, OptionsGoToTheEmoneyService) {
  CabinetVirtualCoinSettings vcoin;
  InitCabinetVirtualCoinSettings(&vcoin);
  CabinetCoinSettings coin{};
  coin.SetDefaults(kSoftRegionJ);
  uint32_t noon = local_time(2026, 12, 20, 12, 0);
  EXPECT_FALSE(WriteOvcoinOptions(vcoin, coin, 0, 10, noon, nullptr));  // silent service
  StartCreditService();
  bool premium = true;
  ASSERT_TRUE(WriteOvcoinOptions(vcoin, coin, 0, 10, noon, &premium));
  EXPECT_FALSE(premium);
  wbq_ovcoin_options options{};
  ASSERT_EQ(wbq_ovcoin_get_option(&options), 0);
  EXPECT_EQ(options.bytes[0], 1);
  EXPECT_EQ(options.bytes[1], 100);
  EXPECT_EQ(options.bytes[3], 1);
  EXPECT_EQ(options.bytes[4] | options.bytes[5] << 8, 200);  // LIGHT START: 2 credits x 100
  EXPECT_EQ(options.bytes[10] | options.bytes[11] << 8, 240);

  // A start follows the settings and writes the options again.
  auto settings = Start();
  EXPECT_EQ(GetVirtualCoinDay()->GetRemaining(), 10);
  settings.reset();
  GetVirtualCoinDay()->Update(noon);  // follows nothing after the object went
}

}  // namespace
}  // namespace gamedata_test
