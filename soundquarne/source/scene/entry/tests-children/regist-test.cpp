// The registration, the new-pass guide and the check-in called on their
// own. The player turns a knob and presses START every 10 frames and types
// a PIN on the keypad over and over: a PIN that repeats every four keys
// is confirmed, one of four equal digits or one whose confirmation
// differs is refused, and the third refusal ends the registration before
// anything is asked of the card manager or the game server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "children-support.h"
#include "device-input.h"
#include "device-card-unit.h"
#include "device-knob-steps.h"
#include "device-table.h"
#include "gamehelper-player.h"
#include "network-entry.h"
#include "support/entry-credit.h"
#include "wbq-host.h"
#include "wbq.h"

namespace {

using entry_children_test::ChildTest;
using entry_children_test::g_run;
using entry_children_test::g_script;
using entry_children_test::kNoReturn;

int32_t g_knobStep = 0;
constexpr char kCard[] = "E004010012345678";

// START every 10 frames and the digits of `keys` typed in turn every 8
// frames, from frame 1 until `until`.
std::string PlayerTyping(const std::string &keys, int until) {
  std::string lines = entry_children_test::StartPresses(1, until);
  size_t next = 0;
  for (int frame = 4; frame < until && !keys.empty(); frame += 8, next = (next + 1) % keys.size())
    lines += std::to_string(frame) + " keypad " + keys[next] + " down\n" + std::to_string(frame + 1) + " keypad " +
             keys[next] + " up\n";
  return lines;
}

class RegistTest : public ChildTest {
 protected:
  void SetUp() override {
    ChildTest::SetUp();
    SetKnobStepReader([](int32_t knob, int32_t) { return knob == 0 ? g_knobStep : 0; });
    // As the join leaves it: the frame open, its countdown running.
    work_->frame.Open();
    for (int frame = 0; frame < 600 && !work_->frame.IsFrameOpened(); ++frame) {
      work_->Update();
      Frame();
    }
    ASSERT_TRUE(work_->frame.IsFrameOpened());
  }
  // The board's script with the card tapped before it; the reader has
  // read it and takes the keypad's keys.
  void ScriptPlayer(const std::string &lines) {
    ScriptButtons(std::string("0 card ") + kCard + "\n" + lines);
    CCardUnitDevice *reader = GetCardUnitDevice();
    ASSERT_NE(reader, nullptr);
    for (int tries = 0; !reader->EnableCardUnit(); ++tries) ASSERT_LT(tries, 10);
    reader->StartRead(false);
    for (int frame = 0; frame < 20 && !reader->IsCardRead(); ++frame) Frame();
    ASSERT_STREQ(GetCardId(), kCard);
  }
  void TearDown() override {
    SetKnobStepReader(nullptr);
    ChildTest::TearDown();
  }
  // Runs the child with the knob held at `knob` steps a frame; the error
  // pictures shown, in turn.
  std::vector<std::string> RunWithKnob(int32_t child, int32_t knob, int limit = 12000) {
    g_knobStep = knob;
    std::vector<std::string> pictures;
    bool showing = false;
    Start(child);
    for (int frame = 0; frame < limit && g_run.returned == kNoReturn; ++frame) {
      Step();
      const char *sprite = work_->error.GetSprite();
      if (sprite != nullptr && !showing) pictures.push_back(sprite);
      showing = sprite != nullptr;
    }
    return pictures;
  }
};

constexpr int32_t kKnobAgree = -1, kKnobDecline = 1;
constexpr char kActivate[] = "activate E004010012345678 <pin>";

// The calls with the PIN the activation was given written "<pin>": the
// keys repeat every four, so the PIN is the four in whichever turn the
// panel opened on, and the log-in must be given the same.
std::vector<std::string> WithPinNamed(std::vector<std::string> calls) {
  if (calls.empty() || calls[0].rfind("activate ", 0) != 0) return calls;
  const std::string pin = calls[0].substr(calls[0].size() - 4);
  EXPECT_NE(std::string("12341234").find(pin), std::string::npos) << pin;
  for (std::string &call : calls)
    if (call.size() >= 4 && call.compare(call.size() - 4, 4, pin) == 0) call.replace(call.size() - 4, 4, "<pin>");
  return calls;
}

// A PIN refused three times ends in the eighth picture; none of them asks
// the card manager.
TEST_F(RegistTest, ARefusedPinIsAskedAgainTwiceAndTheThirdRefusalEndsTheRegistration) {
  const struct {
    const char *name, *keys;
    std::vector<std::string> pictures;
  } cases[] = {
      {"four equal digits", "1111", {"error_07", "error_07", "error_08"}},
      {"a confirmation that differs", "12345678", {"error_06", "error_06", "error_08"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    g_script.calls.clear();
    g_run = {};
    ScriptPlayer(PlayerTyping(c.keys, 12000));
    EXPECT_EQ(RunWithKnob(kCardEntryRegistId, kKnobAgree), c.pictures);
    EXPECT_EQ(g_run.returned, 1);
    EXPECT_TRUE(work_->termsAgreed);
    EXPECT_TRUE(Calls().empty()) << "no activation, log-in or load after the PIN was refused";
  }
}

// From the terms to the first load: what the card manager and the game
// server are asked and how each answer ends the registration.
TEST_F(RegistTest, TheCardManagerAndTheFirstLoadDecideTheEnd) {
  const std::vector<std::string> allAsked = {kActivate, "login <pin>", "load E004010012345678", "frozen"};
  const struct {
    const char *name;
    void (*script)();
    intptr_t returned;
    const char *picture;
    std::vector<std::string> calls;
  } cases[] = {
      {"all answered", [] {}, 0, nullptr, allAsked},
      {"the activation refused", [] { g_script.activate = 1; }, 1, "error_01", {kActivate}},
      {"the activation's status 2", [] { g_script.activateStatus = 2; }, 1, "error_07", {kActivate}},
      {"the activation failed", [] { g_script.activateResult = 5; }, 1, "error_01", {kActivate}},
      {"the log-in's status", [] { g_script.loginStatus = 3; }, 1, "error_01", {kActivate, "login <pin>"}},
      {"the load failed",
       [] { g_script.load = 0xffff; },
       1,
       "error_01",
       {kActivate, "login <pin>", "load E004010012345678"}},
      {"the frozen request failed", [] { g_script.frozen = 0xffff; }, 1, "error_01", allAsked},
      {"the frozen result 1", [] { g_script.frozenResult = 1; }, 1, "error_01", allAsked},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    g_script = entry_children_test::Script{};
    c.script();
    g_run = {};
    ScriptPlayer(PlayerTyping("1234", 12000));
    const std::vector<std::string> pictures = RunWithKnob(kCardEntryRegistId, kKnobAgree);
    EXPECT_EQ(g_run.returned, c.returned);
    EXPECT_EQ(WithPinNamed(Calls()), c.calls);
    if (c.picture == nullptr) {
      EXPECT_TRUE(pictures.empty());
    } else {
      EXPECT_EQ(pictures, std::vector<std::string>{c.picture});
    }
  }
}

TEST_F(RegistTest, DecliningTheTermsReturnsOneWithNothingAsked) {
  ScriptPlayer(PlayerTyping("1234", 3000));
  EXPECT_TRUE(RunWithKnob(kCardEntryRegistId, kKnobDecline).empty());
  EXPECT_EQ(g_run.returned, 1);
  EXPECT_FALSE(work_->termsAgreed);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(RegistTest, APinNeverTypedRunsOutAndReturnsOne) {
  ScriptPlayer(PlayerTyping("", 6000));
  EXPECT_TRUE(RunWithKnob(kCardEntryRegistId, kKnobAgree).empty());
  EXPECT_EQ(g_run.returned, 1);
  EXPECT_TRUE(Calls().empty());
}

// The guide's yes leaves the registration chosen; its no shows the card's
// page first; a guide left alone closes at its countdown.
TEST_F(RegistTest, TheNewPassGuideLeavesTheChoiceInTheWork) {
  const struct {
    const char *name;
    int32_t knob;
    bool start, chosen;
  } cases[] = {
      {"yes", kKnobAgree, true, true},
      {"no, then the guide page", kKnobDecline, true, false},
      {"no answer", 0, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    g_run = {};
    work_->registChosen = false;
    ScriptPlayer(c.start ? PlayerTyping("", 9000) : std::string());
    RunWithKnob(kCardEntryNewOvPassId, c.knob);
    EXPECT_EQ(g_run.returned, 0);
    EXPECT_EQ(work_->registChosen, c.chosen);
    EXPECT_TRUE(work_->notTiedGuide.IsClosed());
  }
}

class CheckinTest : public RegistTest {
 protected:
  void TearDown() override {
    wbq_term();
    RegistTest::TearDown();
  }
  static std::string TakeCreditCalls() {
    char calls[4096] = {};
    wbq_host_take_calls(calls, sizeof calls);
    return calls;
  }
};

// The check-in's outcome is the payment flow's: the child returns 0 with
// the session open or not.
TEST_F(CheckinTest, TheCheckInReturnsZeroWhateverTheServiceAnswers) {
  const struct {
    const char *name;
    bool maintenance, sessionOpen;
  } cases[] = {{"checked in", false, true}, {"in maintenance", true, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    wbq_host_config config = {};
    config.ovcoin_maintenance = c.maintenance ? 1 : 0;
    entry_test::StartEntryCredit(std::string("wbq-checkin-") + (c.maintenance ? "m" : "ok"), config, 0);
    int32_t status = kCardManagerStatusPreset;
    ASSERT_EQ(WbqCardmngCardActivate(kCard, 1, "8642"), WBQ_OK);
    ASSERT_EQ(WbqCardmngCardActivateWait(&status), 0);
    work_->pin.Clear();
    work_->pin.Open();
    for (int32_t digit : {8, 6, 4, 2}) work_->pin.Press(digit);
    TakeCreditCalls();
    g_run = {};
    ScriptPlayer(PlayerTyping("", 3000));
    RunWithKnob(kCardEntryCheckinId, 0, 3000);
    EXPECT_EQ(g_run.returned, 0);
    EXPECT_EQ(IsOvcoinSessionActive(), c.sessionOpen);
    const std::string calls = TakeCreditCalls();
    EXPECT_NE(calls.find("wbq_ovcoin_checkin("), std::string::npos) << calls;
    EXPECT_TRUE(work_->frame.IsFrameOpened());
    wbq_term();
  }
}

// Before any card was read the reader gives an empty card id: the
// check-in hands it on as it is, the service refuses it, and the child
// still returns 0.
TEST_F(CheckinTest, ACheckInBeforeAnyCardWasReadIsRefusedAndReturnsZero) {
  entry_test::StartEntryCredit("wbq-checkin-nocard", {}, 0);
  ScriptButtons(PlayerTyping("", 3000));
  ASSERT_STREQ(GetCardId(), "");
  TakeCreditCalls();
  RunWithKnob(kCardEntryCheckinId, 0, 3000);
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_FALSE(IsOvcoinSessionActive());
  EXPECT_NE(TakeCreditCalls().find("wbq_ovcoin_checkin("), std::string::npos);
}

}  // namespace
