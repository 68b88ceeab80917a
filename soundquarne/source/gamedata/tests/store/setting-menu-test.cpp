// The operator menu's side of the settings: saves of edited copies and the
// shop-closing watch they re-arm, the tax screen's texts and hidden row,
// and the virtual-coin fields' access, steps and texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gamedata-cabinet-blob.h"
#include "gamedata-setting-devices.h"
#include "gamedata-setting-menu.h"
#include "gamedata-setting-rules.h"
#include "store/store-fixture.h"
#include "wbq-host.h"
#include "wbq.h"

namespace gamedata_test {
namespace {

struct WatchCall {
  std::string what;
  int32_t a, b;
};

std::vector<WatchCall> g_watch_calls;

const ShopClosingWatchOps kRecordingWatch = {
    [](int32_t now, int32_t time_of_day) { g_watch_calls.push_back({"time", now, time_of_day}); },
    [](bool enabled) { g_watch_calls.push_back({"enabled", enabled, 0}); },
    [] { g_watch_calls.push_back({"update", 0, 0}); }};

class SettingMenuTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    g_watch_calls.clear();
    SetShopClosingWatchOps(&kRecordingWatch);
  }
  void TearDown() override {
    wbq_term();
    SetShopClosingWatchOps(nullptr);
    StoreTest::TearDown();
  }
};

TEST_F(SettingMenuTest, GameSavesRearmTheWatchOnlyWhenTheClosingChanged) {
  CCabinetSettingGameData settings(kSoftRegionJ);
  settings.Reset();
  settings.SetOperationMode(1);
  CabinetGameSettings edited = *settings.GetGameSettings();
  edited.continueLimit = 3;
  edited.operationMode = 0;
  ASSERT_TRUE(settings.SaveGameSettings(edited));
  EXPECT_TRUE(g_watch_calls.empty()) << "only the continue limit changed";
  EXPECT_EQ(settings.GetGameSettings()->operationMode, 1) << "the mode is the main menu's";

  edited.ToggleShopClose();
  edited.StepShopCloseMinutes(kStepNext);  // 23:05
  ASSERT_TRUE(settings.SaveGameSettings(edited));
  ASSERT_EQ(g_watch_calls.size(), 3u);
  int32_t now = settings.GetClockSettings()->GetLocalSeconds();
  EXPECT_EQ(g_watch_calls[0].what, "time");
  EXPECT_NEAR(g_watch_calls[0].a, now, 2);
  EXPECT_EQ(g_watch_calls[0].b, 1385 * 60);
  EXPECT_EQ(g_watch_calls[1].what, "enabled");
  EXPECT_EQ(g_watch_calls[1].a, 1);
  EXPECT_EQ(g_watch_calls[2].what, "update");

  CabinetGameSettings stored{};
  stored.Load();
  EXPECT_EQ(stored.shopClose, 1);
  EXPECT_EQ(stored.shopCloseMinutes, 1385);
  EXPECT_EQ(stored.continueLimit, 3);
}

TEST_F(SettingMenuTest, ClockSavesMarkTheClockAndAlwaysRearm) {
  CCabinetSettingGameData settings(kSoftRegionJ);
  settings.Reset();
  CabinetClockSettings edited{0x1200, 3600};
  edited.MarkSet();
  EXPECT_EQ(edited.clockSet, 0x1201) << "only the low byte is the flag";
  ASSERT_TRUE(settings.SaveClockSettings(edited));
  ASSERT_EQ(g_watch_calls.size(), 3u);
  EXPECT_EQ(g_watch_calls[1].a, 0) << "shop close is off by default";
  CabinetClockSettings stored{};
  ASSERT_TRUE(LoadCabinetBlob("clock", &stored, sizeof stored));
  EXPECT_TRUE(stored.IsSet());
  EXPECT_EQ(stored.offsetSeconds, 3600);

  SetShopClosingWatchOps(nullptr);
  EXPECT_TRUE(settings.SaveClockSettings(edited)) << "no watch installed: the save still holds";
  EXPECT_EQ(g_watch_calls.size(), 3u);
}

TEST_F(SettingMenuTest, TaxTextsAndTheHiddenRevisionRow) {
  const struct {
    CTaxRateSettings tax;
    const char *text;
    bool recommended;
  } cases[] = {{{0, 0}, "NOT USE", true}, {{1, 1}, "108/105", false}, {{2, 1}, "108/105", true},
               {{3, 0}, "NOT USE", false}, {{0, 5}, "", false}};
  for (const auto &c : cases) {
    EXPECT_STREQ(TaxModeText(c.tax.mode), c.text);
    EXPECT_EQ(IsRecommendedTaxMode(c.tax), c.recommended) << c.tax.revision << " " << c.tax.mode;
  }
  EXPECT_EQ(NextTaxRevision(3), 0);

  CTaxRateSettings tax{2, 1};
  std::vector<int32_t> revisions;
  for (int32_t held = 0; held <= 1000; ++held) {
    bool shown = StepHeldTaxRevision(&tax, held);
    EXPECT_EQ(shown, held >= 300) << held;
    if (revisions.empty() || revisions.back() != tax.revision) revisions.push_back(tax.revision);
  }
  // 600, 720, 840 and 960 frames.
  EXPECT_EQ(revisions, (std::vector<int32_t>{2, 3, 0, 1, 2}));
  CTaxRateSettings stored{};
  ASSERT_TRUE(LoadCabinetBlob("tax", &stored, sizeof stored));
  EXPECT_EQ(stored.revision, 2);

  char text[8];
  ShopCloseTimeText(1380, text, sizeof text);
  EXPECT_STREQ(text, "23:00");
  ShopCloseTimeText(5, text, sizeof text);
  EXPECT_STREQ(text, "00:05");
}

TEST_F(SettingMenuTest, VirtualCoinSavesKeepTheDaysRemainingStarts) {
  std::string folder = root_ + "/wbq";
  std::filesystem::create_directories(folder);
  wbq_host_config config = {};
  config.folder = folder.c_str();
  config.log = [](const char *) {};
  ASSERT_EQ(wbq_host_configure(&config), WBQ_OK);
  ASSERT_EQ(wbq_init(0), WBQ_OK);
  while (wbq_init_wait(nullptr) == WBQ_INIT_STARTING) {
  }
  CCabinetSettingGameData settings(kSoftRegionJ);
  settings.Initialize();
  GetVirtualCoinDay()->SetRemaining(3);
  CabinetVirtualCoinSettings edited = *settings.GetVirtualCoinSettings();
  for (int32_t pattern = 0; pattern < kVcoinPatternCount; ++pattern)
    SetVcoinField(&edited, pattern, kVcoinRate, 50);
  ASSERT_TRUE(settings.SaveVirtualCoinSettings(edited, 0));
  EXPECT_EQ(GetVirtualCoinDay()->GetRemaining(), 3);
  CabinetVirtualCoinSettings stored{};
  ASSERT_TRUE(LoadVirtualCoinSettings(&stored));
  EXPECT_EQ(GetVcoinField(stored, 0, kVcoinRate), 50);
  wbq_ovcoin_options options{};
  ASSERT_EQ(wbq_ovcoin_get_option(&options), 0);
  EXPECT_EQ(options.bytes[1], 50) << "the service has the new rate";
}

TEST(RecordMenuSteps, PrinterNetworkAndAttractVolume) {
  CabinetPrinterSettings printer{};
  InitCabinetPrinterSettings(&printer);
  CabinetPrinterSettings factory = printer;
  const struct {
    int32_t direction, from, to;
  } limit_steps[] = {{kStepPrevious, 0, 4}, {kStepNext, 4, 0}, {kStepNext, 2, 3}};
  for (const auto &c : limit_steps) {
    printer.purchaseLimitCode = c.from;
    printer.StepPurchaseLimitCode(c.direction);
    EXPECT_EQ(printer.purchaseLimitCode, c.to) << c.from;
  }
  const struct {
    int32_t value, use, show, limit;
  } sets[] = {{1, 1, 1, 1}, {2, 0, 1, 2}, {-1, 0, 1, 4}, {5, 0, 1, 4}};
  for (const auto &c : sets) {
    printer.SetUsePrinter(c.value);
    printer.SetShowRemaining(c.value);
    printer.SetPurchaseLimitCode(c.value);
    EXPECT_EQ(printer.usePrinter, c.use) << c.value;
    EXPECT_EQ(printer.showRemaining, c.show) << c.value;
    EXPECT_EQ(printer.purchaseLimitCode, c.limit) << c.value;
  }
  printer = factory;
  printer.ToggleUsePrinter();
  EXPECT_FALSE(printer.Equals(factory));
  printer.ToggleUsePrinter();
  printer.reserved[11] = 1;
  EXPECT_FALSE(printer.Equals(factory)) << "every byte counts";

  CabinetNetSettings net{};
  net.StepCabinetGroup(kStepPrevious);
  EXPECT_EQ(net.GetCabinetGroup(), 15);
  net.StepCabinetGroup(kStepNext);
  EXPECT_EQ(net.GetCabinetGroup(), 0);

  CabinetSoundSettings sound{10, 30, 30};
  sound.StepAttractVolume(kStepNext);
  EXPECT_EQ(sound.attractVolume, 10) << "no wrap-around";
  sound.attractVolume = 0;
  sound.StepAttractVolume(kStepPrevious);
  EXPECT_EQ(sound.attractVolume, 0);
  sound.attractVolume = 25;  // as a damaged record holds it
  sound.StepAttractVolume(kStepPrevious);
  EXPECT_EQ(sound.attractVolume, 9);
}

std::vector<std::vector<int32_t>> g_device_calls;

const SettingDeviceOps kRecordingDevices = {
    [](int32_t b, int32_t c) { g_device_calls.push_back({0, b, c}); },
    [](int32_t s, int32_t w, int32_t t) { g_device_calls.push_back({1, s, w, t}); },
    [](bool in_use) { g_device_calls.push_back({2, in_use}); }};

TEST_F(SettingMenuTest, RecordsReachTheInstalledDevices) {
  CCabinetSettingGameData settings(kSoftRegionJ);
  settings.Reset();
  settings.GetSoundSettings()->SetSoundVolume(12);
  settings.GetPrinterSettings()->usePrinter = 1;
  settings.GetMonitorSettings()->Apply();  // nothing installed yet: no call, no fault
  g_device_calls.clear();
  SetSettingDeviceOps(&kRecordingDevices);
  settings.GetMonitorSettings()->Apply();
  settings.GetSoundSettings()->Apply();
  settings.GetPrinterSettings()->Apply();
  settings.GetPrinterSettings()->usePrinter = 2;  // only 1 is "in use"
  settings.GetPrinterSettings()->Apply();
  SetSettingDeviceOps(nullptr);
  EXPECT_EQ(g_device_calls, (std::vector<std::vector<int32_t>>{
                                {0, 4, 1}, {1, 12, 30, 0}, {2, 1}, {2, 0}}));
}

TEST(VirtualCoinFields, StepsWrapWithinEachFieldsRange) {
  const struct {
    int32_t field, from, direction, to;
  } cases[] = {
      {kVcoinRate, 120, kStepNext, 20},        {kVcoinRate, 20, kStepPrevious, 120},
      {kVcoinReference, 3, kStepNext, 0},      {kVcoinPremiumStart, 0, kStepNext, 1},
      {kVcoinPremiumStart, 1, kStepPrevious, 0}, {kVcoinServiceValue, 100, kStepNext, 10},
      {kVcoinServiceValue, 10, kStepPrevious, 100}, {kVcoinServiceLimit, 100, kStepNext, 1},
      {kVcoinServiceStart, 1400, kStepNext, 20}, {kVcoinServiceEnd, 30, kStepPrevious, 1410},
      {kVcoinCardPrint, 120, kStepNext, 100},  {kVcoinCardPrint, 100, kStepPrevious, 120},
  };
  for (const auto &c : cases) {
    CabinetVirtualCoinSettings vcoin;
    InitCabinetVirtualCoinSettings(&vcoin);
    SetVcoinField(&vcoin, 1, c.field, c.from);
    StepVcoinField(&vcoin, 1, c.field, c.direction);
    EXPECT_EQ(GetVcoinField(vcoin, 1, c.field), c.to) << c.field << " from " << c.from;
    EXPECT_EQ(GetVcoinField(vcoin, 0, c.field), GetVcoinField(vcoin, 2, c.field))
        << "the other patterns stay";
  }

  CabinetVirtualCoinSettings vcoin;
  InitCabinetVirtualCoinSettings(&vcoin);
  SetVcoinField(&vcoin, 0, kVcoinServiceStart, 7 * 60 + 50);
  StepVcoinServiceTime(&vcoin, 0, kVcoinServiceStart, kVcoinTimeMinutes, kStepNext);
  EXPECT_EQ(GetVcoinField(vcoin, 0, kVcoinServiceStart), 7 * 60 + 5) << "minutes wrap in the hour";
  StepVcoinServiceTime(&vcoin, 0, kVcoinServiceStart, kVcoinTimeMinutes, kStepPrevious);
  EXPECT_EQ(GetVcoinField(vcoin, 0, kVcoinServiceStart), 7 * 60 + 50);

  SetVcoinField(&vcoin, 0, kVcoinRate, 500);
  EXPECT_EQ(GetVcoinField(vcoin, 0, kVcoinRate), 120) << "set values stay in range";
  StepVcoinDayEntry(&vcoin, 7, kStepPrevious);
  EXPECT_EQ(GetVcoinDayEntry(vcoin, 7), 2);
  StepVcoinDayEntry(&vcoin, 7, kStepNext);
  EXPECT_EQ(GetVcoinDayEntry(vcoin, 7), 0);
}

TEST(VirtualCoinFields, IndexesOutOfRangeReadTheDefaultsAndTakeNoWrites) {
  CabinetVirtualCoinSettings vcoin;
  InitCabinetVirtualCoinSettings(&vcoin);
  for (int32_t field = 0; field < kVcoinFieldCount; ++field) SetVcoinField(&vcoin, 0, field, 0);
  for (int32_t &day : vcoin.choices) day = 2;
  CabinetVirtualCoinSettings before = vcoin;
  const int32_t defaults[kVcoinFieldCount] = {100, 1, 0, 10, 10, 420, 660, 100};
  for (int32_t pattern : {-1, 3}) {
    for (int32_t field = 0; field < kVcoinFieldCount; ++field) {
      EXPECT_EQ(GetVcoinField(vcoin, pattern, field), defaults[field]) << pattern << " " << field;
      SetVcoinField(&vcoin, pattern, field, 50);
      StepVcoinField(&vcoin, pattern, field, kStepNext);
    }
  }
  for (int32_t day : {-1, 8}) {
    EXPECT_EQ(GetVcoinDayEntry(vcoin, day), 0);
    SetVcoinDayEntry(&vcoin, day, 1);
    StepVcoinDayEntry(&vcoin, day, kStepNext);
  }
  EXPECT_EQ(std::memcmp(&before, &vcoin, sizeof vcoin), 0);
}

TEST(VirtualCoinFields, MenuTexts) {
  CabinetVirtualCoinSettings vcoin;
  InitCabinetVirtualCoinSettings(&vcoin);
  SetVcoinField(&vcoin, 2, kVcoinReference, 3);
  SetVcoinField(&vcoin, 2, kVcoinPremiumStart, 1);
  SetVcoinField(&vcoin, 2, kVcoinServiceEnd, 1439);
  const struct {
    int32_t pattern, field;
    const char *text;
  } cases[] = {
      {0, kVcoinRate, "100%"},
      {0, kVcoinReference, "STANDARD"},
      {2, kVcoinReference, "EXPANDED"},
      {0, kVcoinPremiumStart, "OFF"},
      {2, kVcoinPremiumStart, "ON"},
      {0, kVcoinServiceValue, "10"},
      {0, kVcoinServiceLimit, "10 PLAY FOR EACH DAY"},
      {0, kVcoinServiceStart, "07:00"},
      {2, kVcoinServiceEnd, "23:59"},
      {0, kVcoinCardPrint, "100 "},
      {0, kVcoinFieldCount, ""},
  };
  char text[32];
  for (const auto &c : cases) {
    VcoinFieldText(vcoin, c.pattern, c.field, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.pattern << " " << c.field;
  }
  const struct {
    int32_t price;
    const char *text;
  } prices[] = {{-1, "OFF"}, {0, "FREE"}, {103, "103"}};
  for (const auto &p : prices) {
    VcoinPriceText(p.price, text, sizeof text);
    EXPECT_STREQ(text, p.text);
  }
}

}  // namespace
}  // namespace gamedata_test
