// The serial-code window over the work on the content's manifests, the
// check's answer scripted: START wants all 16 digits, the knob keeps the
// cursor within what is typed, typing at the last place overwrites it, an
// accepted code starts the next input empty and a refused one keeps it,
// and a check that could not be queued tells the line is busy. The
// authentication arms the window only while serial-code entry is on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "children-support.h"
#include "device-card-unit.h"
#include "device-input.h"
#include "device-knob-steps.h"
#include "device-table.h"
#include "entry-serial-code.h"
#include "gamedata-serial-code.h"
#include "gamehelper-player.h"
#include "network-answers.h"
#include "words/sjis.h"

namespace {

using entry_children_test::g_script;

// Keys typed in turn every 4 frames from `from`, START at `start` (-1:
// never).
std::string SerialTyping(const std::string &keys, int from, int start) {
  std::string lines;
  for (size_t n = 0; n < keys.size(); ++n) {
    const int frame = from + static_cast<int>(n) * 4;
    lines += std::to_string(frame) + " keypad " + keys[n] + " down\n" + std::to_string(frame + 1) + " keypad " +
             keys[n] + " up\n";
  }
  if (start >= 0) lines += std::to_string(start) + " button 3 down\n" + std::to_string(start + 1) + " button 3 up\n";
  return lines;
}

constexpr char kCode[] = "1234567890123456";

class SerialCodeTest : public entry_children_test::ChildTest {
 protected:
  void SetUp() override {
    ChildTest::SetUp();
    ASSERT_TRUE(window_.Create(45));
    window_.SetFrame(&work_->frame);
  }
  void TearDown() override {
    SetKnobStepReader(nullptr);
    window_.Release();
    ChildTest::TearDown();
  }
  // Frames of the work and the window until `done`; -1 past the limit.
  template <class Done>
  int RunWindow(Done done, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      work_->Update();
      window_.Update();
      work_->Draw();
      window_.Draw();
      Frame();
      if (done()) return frame;
    }
    return -1;
  }
  bool IsTyping() const { return window_.IsState(&CSerialCodeInput::StateInput) && window_.GetStep() == 2; }
  // The board's script with a card tapped before it, so that the reader
  // takes the keypad's keys; the input opened and run until typing. The
  // script's frames run so far, -1 when it never types.
  int OpenWith(const std::string &script) {
    const int frames = TapCardWith(script);
    if (frames < 0) return -1;
    window_.OpenInput();
    const int opened = RunWindow([this] { return IsTyping(); }, 200);
    return opened < 0 ? -1 : frames + opened;
  }
  // The script's frames until the reader read the card; -1 when it did not.
  int TapCardWith(const std::string &script) {
    ScriptButtons(std::string("0 card E004010012345678\n") + script);
    CCardUnitDevice *reader = GetCardUnitDevice();
    if (reader == nullptr) return -1;
    for (int tries = 0; !reader->EnableCardUnit(); ++tries)
      if (tries > 10) return -1;
    reader->StartRead(false);
    int frames = 0;
    for (; frames < 20 && !reader->IsCardRead(); ++frames) Frame();
    return reader->IsCardRead() ? frames : -1;
  }
  static void Answer(int32_t result, const std::string &items = "") {
    network_testing::AnswerDocument answer(
        "<qn5_serial><serial_name __type=\"str\">CAMPAIGN</serial_name>" + items +
        "<gamecoin_packet __type=\"u32\">10</gamecoin_packet><gamecoin_block __type=\"u32\">20</gamecoin_block>"
        "<result __type=\"s8\">" +
        std::to_string(result) + "</result></qn5_serial>");
    ASSERT_TRUE(OvmServ::OnSerialCodeAnswer(answer.top));
    ASSERT_EQ(GetSerialCodeGameData()->GetSerialResult(), result);
  }
  // The message the result page bound, "" until it did.
  std::string ResultMessage() const { return window_.GetText(CSerialCodeInput::kMessageText).GetText(); }

  CSerialCodeInput window_;
};

TEST_F(SerialCodeTest, StartWantsAllSixteenDigitsAndTheLastPlaceIsOverwritten) {
  const int opened = OpenWith(SerialTyping("123456789012345", 40, 180) + SerialTyping("67", 200, -1));
  ASSERT_GT(opened, 0);
  // 15 typed and START at 180: nothing is sent.
  RunWindow([] { return false; }, 190 - opened);
  EXPECT_STREQ(window_.GetCode(), "123456789012345");
  EXPECT_TRUE(IsTyping());
  EXPECT_TRUE(g_script.calls.empty());
  EXPECT_EQ(window_.GetCursor(), 15);
  // The prompt is in the fonts' code page, and offers START only once the
  // code is whole.
  const std::string decide = ui_test::Sjis("STARTボタンで決定しマス。");
  std::string prompt = window_.GetText(CSerialCodeInput::kPromptText).GetText();
  EXPECT_NE(prompt.find(ui_test::Sjis("お手持ちのシリアルコードをインプットしてくだサイ。")), std::string::npos);
  EXPECT_NE(prompt.find(ui_test::Sjis("FX-L + FX-R を同時押しするとウィンドウを閉じマス。")), std::string::npos);
  EXPECT_EQ(prompt.find(decide), std::string::npos);
  // The 16th digit, then another at the last place.
  RunWindow([] { return false; }, 40);
  EXPECT_STREQ(window_.GetCode(), "1234567890123457");
  EXPECT_EQ(window_.GetCursor(), 15);
  prompt = window_.GetText(CSerialCodeInput::kPromptText).GetText();
  EXPECT_NE(prompt.find(decide), std::string::npos);
}

TEST_F(SerialCodeTest, TheCursorStopsAfterTheLastTypedDigit) {
  SetKnobStepReader([](int32_t knob, int32_t) { return knob == 0 ? 1 : 0; });
  ASSERT_GT(OpenWith(SerialTyping("123", 40, -1)), 0);
  RunWindow([] { return false; }, 60);
  EXPECT_STREQ(window_.GetCode(), "123");
  EXPECT_EQ(window_.GetCursor(), 3);
  SetKnobStepReader([](int32_t knob, int32_t) { return knob == 1 ? -5 : 0; });
  RunWindow([] { return false; }, 2);
  EXPECT_EQ(window_.GetCursor(), 0);
}

struct CheckCase {
  const char *name;
  bool queued;
  int32_t result;
  const char *message;
  const char *nextCode;  // the code when the input is typing again
};

class SerialCodeCheckTest : public SerialCodeTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(SerialCodeCheckTest, TheAnswerIsToldAndDecidesTheNextInput) {
  const CheckCase &c = GetParam();
  g_script.serialQueued = c.queued;
  GetPlayerInfoRecord()->entered = 1;
  Answer(c.result);
  ASSERT_GT(OpenWith(SerialTyping(kCode, 40, 200)), 0);
  ASSERT_GT(RunWindow([this] { return window_.IsState(&CSerialCodeInput::StateResult); }, 300), 0);
  EXPECT_EQ(g_script.calls, std::vector<std::string>{std::string("serial ") + kCode});
  ASSERT_GT(RunWindow([this] { return !ResultMessage().empty(); }, 10), 0);
  EXPECT_EQ(ResultMessage(), "[c:0045aa]" + ui_test::Sjis(c.message));
  ASSERT_GT(RunWindow([this] { return IsTyping(); }, 900), 0);
  EXPECT_STREQ(window_.GetCode(), c.nextCode);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, SerialCodeCheckTest,
    testing::Values(CheckCase{"accepted", true, 0, "シリアルコードの入力を受け付けました。", ""},
                    CheckCase{"wrong", true, 2, "シリアルコードが正しくありません。入力を確認してください。", kCode},
                    // An earlier acceptance does not count for a check never sent.
                    CheckCase{"unqueued", false, 0, "ただいま回線が混雑しています。再度お試しください。", kCode}),
    [](const testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

// An accepted code's rewards are applied and shown one page each; the
// answer's totals replace the player's.
TEST_F(SerialCodeTest, AnAcceptedCodesRewardsAreShownAndItsTotalsTaken) {
  GetPlayerInfoRecord()->entered = 1;
  Answer(0,
         "<item><type __type=\"u32\">1</type><id __type=\"u32\">4001</id><param __type=\"u32\">0</param>"
         "<param_after __type=\"u32\">0</param_after></item>"
         "<item><type __type=\"u32\">2</type><id __type=\"u32\">2</id><param __type=\"u32\">300</param>"
         "<param_after __type=\"u32\">0</param_after></item>");
  ASSERT_GT(OpenWith(SerialTyping(kCode, 40, 200)), 0);
  std::vector<std::string> pages;
  ASSERT_GT(RunWindow(
                [&] {
                  if (window_.IsState(&CSerialCodeInput::StateReward)) {
                    const std::string text = window_.GetText(CSerialCodeInput::kMessageText).GetText();
                    if (!text.empty() && (pages.empty() || pages.back() != text)) pages.push_back(text);
                  }
                  return window_.IsState(&CSerialCodeInput::StateInput) && window_.GetStep() == 2 &&
                         CSerialCodeInput::GetRewardIndex() > 0;
                },
                2000),
            0);
  EXPECT_EQ(pages, (std::vector<std::string>{ui_test::Sjis("[c:0045aa]アピールカードがインプットされました。"),
                                             ui_test::Sjis("[c:0045aa]ボーナスを獲得しました。")}));
  EXPECT_EQ(CSerialCodeInput::GetRewardIndex(), 2);
  // The answer's total, and a first play's 5000 on top.
  ASSERT_TRUE(IsFirstPlay());
  EXPECT_EQ(GetPlayerBlocks(), 20u + 5000u);
}

// START on an empty code or FX-L with FX-R closes the window after its
// first 120 frames, not before.
TEST_F(SerialCodeTest, AnEmptyCodesStartClosesOnlyAfterTheFirst120Frames) {
  const int opened = OpenWith("60 button 3 down\n61 button 3 up\n200 button 3 down\n201 button 3 up\n");
  ASSERT_GT(opened, 0);
  RunWindow([] { return false; }, 190 - opened);
  EXPECT_TRUE(IsTyping()) << "START in the first 120 frames";
  EXPECT_GT(RunWindow([this] { return window_.IsIdle(); }, 100), 0);
}

// At the player-data screen FX-L with FX-R opens the window only while
// serial-code entry is on; a code typed and sent is checked, the window
// closed again by the FX pair, and the screen ends on START.
class SerialCodeAuthTest : public SerialCodeTest, public testing::WithParamInterface<bool> {};

TEST_P(SerialCodeAuthTest, TheAuthenticationArmsTheWindowOnlyWhileEntryIsOn) {
  SetSerialCodeEntryEnabled(GetParam());
  Answer(2);
  std::string script = "300 button 8 down\n302 button 9 down\n304 button 9 up\n304 button 8 up\n" +
                       SerialTyping(kCode, 420, 560) +
                       "1100 button 8 down\n1102 button 9 down\n1104 button 9 up\n1104 button 8 up\n"
                       "1300 button 3 down\n1301 button 3 up\n";
  ASSERT_GE(TapCardWith(script), 0);
  const int frames = RunChild(kCardEntryAuthId, 4000);
  SetSerialCodeEntryEnabled(false);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(g_run.returned, 0);
  const std::vector<std::string> calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("serial ") + kCode), GetParam() ? 1 : 0);
  // Off, the START that sends the code ends the screen; on, the window
  // takes it and the later START ends the screen.
  if (GetParam()) {
    EXPECT_GT(frames, 1300);
  } else {
    EXPECT_LT(frames, 900);
  }
}

INSTANTIATE_TEST_SUITE_P(EntryOnAndOff, SerialCodeAuthTest, testing::Bool());

}  // namespace
