// Boot rows, printer texts and the data error report.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "app-debug-trace.h"
#include "gamedata-boot-check.h"
#include "gamedata-game-rules.h"

namespace {

// Checks what the boot screen and error reporting show: rows with state, value and text, the
// printer wording by region, the data error report and the crash trace. The functions under test
// keep their state outside any object, so the tests reset the rows, clear the report and detach
// hooks and senders themselves. One test also reads a row while another thread writes it.
TEST(BootCheckTest, RowsStatesAndLabels) {
  ResetBootRows();
  SetBootRowState(1, 3, "E-0001");
  SetBootRowValue(1, 42);
  SetBootRowState(9, 2, nullptr);  // clamped to row 4
  BootCheckRow row = GetBootRow(1);
  EXPECT_EQ(row.label, 1);
  EXPECT_EQ(row.state, 3);
  EXPECT_EQ(row.value, 42);
  EXPECT_STREQ(row.text, "E-0001");
  EXPECT_EQ(GetBootRow(4).state, 2);
  // Row numbers are clamped at the lower end too, so -3 reads row 0.
  EXPECT_EQ(GetBootRow(-3).label, 0);
  BootCheckRow error{};
  // State 3 is the one that marks an error, and row 1 alone holds it here.
  ASSERT_TRUE(FindErrorBootRow(&error));
  EXPECT_EQ(error.label, 1);
  std::string long_text(400, 'x');
  SetBootRowState(0, 1, long_text.c_str());
  EXPECT_EQ(std::strlen(GetBootRow(0).text), 255u);
  ResetBootRows();
  EXPECT_FALSE(FindErrorBootRow(&error));
  EXPECT_STREQ(GetBootRow(1).text, "");

  struct {
    int32_t state;
    const char *text;
    float green;
  } states[] = {{-1, "WAITING", 1}, {0, "WAITING", 1}, {1, "OK", 1},      {3, "ERROR", 0},
                {5, "INITIALIZING THE BACKUP DATA COMPLETE.", 1},         {7, "INITIALIZE ABORTED", 1},
                {8, "INITIALIZE ABORTED", 1}};
  for (auto c : states) {
    EXPECT_STREQ(GetBootRowStateText(c.state), c.text) << c.state;
    EXPECT_EQ(GetBootRowStateColour(c.state).green, c.green) << c.state;
  }
  EXPECT_EQ(GetBootRowStateColour(3).red, 1);
  EXPECT_EQ(GetBootRowStateColour(1).red, 0);
  const char *labels[] = {"PARTNER BOARD", "I/O BOARD", "BACKUP DATA", "NETWORK", "", ""};
  // Labels 4 and 5 have no text, while the negative label below is treated as 0.
  for (int32_t label = 0; label < 6; ++label) EXPECT_STREQ(GetBootRowLabel(label), labels[label]);
  EXPECT_STREQ(GetBootRowLabel(-1), "PARTNER BOARD");
}

TEST(BootCheckTest, RowsWrittenWhileTheBootSceneReads) {
  ResetBootRows();
  std::atomic<bool> done{false};
  std::thread writer([&] {
    // Row 2 receives both texts, since 5 is odd: i = 2 writes "OK B" and i = 7 writes "CHECKING
    // A". The reader must see one of them whole, or the empty text from the reset, but never a
    // mixture.
    for (int i = 0; i < 2000; ++i) SetBootRowState(i % 5, i % 8, i % 2 ? "CHECKING A" : "OK B");
    done = true;
  });
  while (!done) {
    BootCheckRow row = GetBootRow(2);
    std::string text(row.text);
    EXPECT_TRUE(text.empty() || text == "CHECKING A" || text == "OK B") << text;
  }
  writer.join();
}

TEST(BootCheckTest, PrinterTexts) {
  const char *states[] = {"NOT AVAILABLE", "AVAILABLE", "PRINTING", "INITIALIZING", "SENDING", ""};
  for (int32_t state = 0; state < 6; ++state)
    EXPECT_STREQ(GetPrinterDeviceStateText(state), states[state]);
  EXPECT_STREQ(GetPrinterDeviceStateText(-1), "");

  // The hook lambda captures nothing, so region must be static for it to be read. Assigning region
  // later switches the language without installing the hooks again.
  static int32_t region;
  static const GameRuleHooks regional = [] {
    GameRuleHooks hooks{};
    hooks.soft_region = [] { return region; };
    return hooks;
  }();
  SetGameRuleHooks(&regional);
  region = 2;
  struct {
    int32_t code;
    bool supply;
    const char *english;
  } codes[] = {{0, false, ""},
               {1001, true, "Ink ribbon runs out. \nSupply a new roll paper and ink ribbon."},
               {102, false, "Now printing. Wait until finished."},
               {2000, false, "Thermal head had outlived its usefulness. \nPlease change thermal head."},
               {1322, false, "An error was occurred. \nTurn the printer power off. Leave it more than 10 seconds. Then restart it."},
               {4242, false, ""}};
  for (auto c : codes) {
    EXPECT_EQ(IsPrinterSupplyError(c.code), c.supply) << c.code;
    EXPECT_STREQ(GetPrinterErrorMessage(c.code), c.english) << c.code;
  }
  EXPECT_EQ(std::string(GetPrinterSupplyGuide()).rfind("Supply both roll paper", 0), 0u);
  region = 0;
  // "Now printing" in Shift-JIS begins with the katakana "pu" (0x83 0x76).
  EXPECT_EQ(std::string(GetPrinterErrorMessage(102)).substr(0, 2), "\x83\x76");
  EXPECT_STREQ(GetPrinterErrorMessage(4242), "");
  EXPECT_GT(std::strlen(GetPrinterSupplyGuide()), 50u);
  // Detaches the regional hooks so that they do not affect tests that run later.
  SetGameRuleHooks(nullptr);
  EXPECT_FALSE(IsCardPrinterBusy());  // no settings object, no poll
}

TEST(BootCheckTest, DataErrorAndTraceLines) {
  // Static because the sender lambda has no capture through which to reach a local string.
  static std::string sent;
  SetFaultCodeSender([](const char *text) { sent = text; });
  ClearDataErrorReport();
  EXPECT_FALSE(GetDataErrorReport().raised);
  ShowHddDataError();
  DataErrorReport report = GetDataErrorReport();
  EXPECT_TRUE(report.raised);
  EXPECT_EQ(report.kind, 2);
  EXPECT_STREQ(report.title, "HDD DATA ERROR (GRAPHIC)");
  EXPECT_EQ(sent, "ERU:0002-0000");
  SetFaultCodeSender(nullptr);
  ClearDataErrorReport();
  std::string long_name(100, 'n');
  TraceLine("attach %s", long_name.c_str());
  std::vector<std::string> lines = ReadCrashTrace();
  ASSERT_FALSE(lines.empty());
  // Only the last line is examined, as earlier calls may have left lines of their own. The
  // formatted text has 7 + 100 characters, so it must be cut to fit 63.
  EXPECT_EQ(lines.back().rfind("attach nnn", 0), 0u);
  EXPECT_LE(lines.back().size(), 63u);
}

}  // namespace
