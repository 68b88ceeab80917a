// The cabinet the test menus run on: the core booted once for the program
// with the mirrored nvram store, the 2D engine on a recording device and
// every print kept; per case a fresh store folder, libpwio on its script
// back end with the case's input script, the device table, the credit
// library (host/wbq) started on a folder of its own, and the game data.
// Menus run on the real dispatcher: each frame is the devices' update,
// then one dispatcher frame. Processes the menus call that a case does not
// build return at once.
#ifndef TESTMENU_TESTS_MENU_FIXTURE_H
#define TESTMENU_TESTS_MENU_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app-dispatcher.h"
#include "app-process-table.h"
#include "device-buttons.h"
#include "ui-print.h"
#include "wbq-host.h"

namespace testmenu_test {

// The B, C and D buttons as the input scripts press them.
constexpr int32_t kB = kInputBtA + 1, kC = kInputBtA + 2, kD = kInputBtA + 3;

// One print: where, how and what.
struct Print {
  int32_t x, y, font, align;
  float r, g, b;
  std::string text;
  bool IsRed() const { return r == 1 && g == 0 && b == 0; }
  bool IsWhite() const { return r == 1 && g == 1 && b == 1; }
  bool IsGreen() const { return r == 0 && g == 1 && b == 0; }
  bool IsGrey() const { return r == 0.5f && g == 0.5f && b == 0.5f; }
};

// An input script under construction: "<frame> button <n> down|up",
// "<frame> keypad <key> down|up" and "<frame> coin <n>" lines; frames count from 0, the first
// frame a case runs.
class InputScript {
 public:
  // Down at frame, up after `frames` frames.
  InputScript &Press(int32_t frame, int32_t button, int32_t frames = 1);
  InputScript &Keypad(int32_t frame, const char *key, int32_t frames = 1);
  InputScript &Knob(int32_t frame, int32_t knob, int32_t position);
  // A card on the reader: 16 hexadecimal digits, FeliCa or the other kind.
  InputScript &Card(int32_t frame, const char *uid, bool felica);
  // The coin mechanism counts `coins` more.
  InputScript &Coin(int32_t frame, int32_t coins);
  const std::string &Text() const { return text_; }

 private:
  std::string text_;
};

class MenuTest : public ::testing::Test {
 public:
  // The attract demo's process and how many frames it plays.
  static constexpr int32_t kDemoGameId = 19;
  static constexpr int32_t kDemoFrames = 100;
  // The prints of the last frame run.
  static std::vector<Print> prints_;

 protected:
  // Region: the software region's letter ("J", "A", ...).
  void SetUp() override;
  void TearDown() override;

  // The cabinet up: script, devices, credit library, game data. Call
  // once per case; update_* and abort_busy as host/wbq takes them.
  struct Cabinet {
    const char *region = "J";
    int update_pending = 0;
    int update_state = 0;
    float update_percent = 0;
    int abort_busy = 0;
    unsigned wbq_fail = 0;
    bool trace = false;  // the board's output trace, read with Trace()
    int uid_answer_delay = 0;  // polls the reader leaves a card read unanswered
    wbq_host_target keepalive[3] = {};  // the keep-alive test's ROUTER, CENTER, SERVER
    // The e-money service: its status (0 available), maintenance, the
    // supply limit, a new card's balance, the operator password and the
    // busy polls before each answer.
    int ovcoin_status = 0;
    int ovcoin_maintenance = 0;
    int supply_limit = 0;
    int start_balance = 0;
    const char *operator_password = nullptr;
    int busy_polls = 0;
  };
  void StartCabinet(const InputScript &script, const Cabinet &cabinet);
  void StartCabinet(const InputScript &script) { StartCabinet(script, Cabinet()); }
  // Forks a child that calls write_once for ever, lets it finish `writes`
  // calls and kills it, so that the kill lands somewhere in a write.
  static void KillWriterAfter(int32_t writes, void (*write_once)(int32_t call));
  // The store at "/dev/nvram" mounted again from its folders, as a restart
  // finds it.
  void RemountStore();
  // The credit library stopped and started again on its folder.
  void RestartCreditLibrary();
  // The game data ended and made again from the store, as a restart.
  void RestartGameData();
  // The common data a load finds: "<qn5_common>" inner "</qn5_common>"
  // read, and the common request answered at once (until the case ends).
  void AnswerCommon(const std::string &inner);
  // A dispatcher over the test menus' table, with id started on data.
  void StartMenu(int32_t id, intptr_t data = 0);
  // Runs frames; the prints are those of the last frame.
  void RunFrames(int32_t frames);
  // Frames until text is printed; false past limit frames.
  bool RunUntilPrinted(const std::string &text, int32_t limit);
  bool IsRunning(int32_t id);
  CProcess *Process(int32_t id);
  // Ends the dispatcher, which detaches every menu.
  void StopMenus();
  int32_t RunningMenu();

  const std::vector<Print> &Prints() const { return prints_; }
  const Print *Find(const std::string &text) const;
  // The print at (x, y) of the last frame, or null.
  const Print *At(int32_t x, int32_t y) const;
  // The board's output trace so far: "frame call arguments" lines.
  std::string Trace() const;
  // Its lines as their first four fields (the arguments past the second
  // are left out).
  struct TraceLine {
    int32_t frame;
    std::string call, argument, value;
  };
  std::vector<TraceLine> TraceLines() const;
  // The host/wbq call record since the last take.
  std::string TakeCreditCalls();
  std::string Logged();
  // The host folder mounted at "/data".
  static std::string DataFolder();
  // The host path of the credit library's state folder.
  const std::string &CreditFolder() const { return credit_folder_; }

 private:
  void MountStore();

  std::vector<CProcessTable> table_;
  std::unique_ptr<CDispatcher> dispatcher_;
  std::string store_folder_, credit_folder_;
  bool game_data_ = false;
};

}  // namespace testmenu_test

#endif
