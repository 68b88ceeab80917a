// The MIX ID input from the card unit's key pad and the I/O board's knobs,
// START and FX pair: the digits and the cursor at both ends, a code the
// player's tracks hold (taken without a request), leaving with the FX pair
// and the code kept for the next opening; and against the loopback game
// server, one LoadAutomation request per START with the typed code, an
// answered track taken and shown on the MIX information panel, and each
// failed answer told and returning to the input with the code kept and
// the player's tracks as they were.
#include <memory>

#include "gamedata-automation.h"
#include "genmusic-params.h"
#include "genmusic-registry.h"
#include "kzm-thread.h"
#include "musicselect-mix-id-input.h"
#include "musicselect-mix-info.h"
#include "network-loopback.h"
#include "device-card-unit.h"
#include "device-table.h"
#include "ovm-serv.h"
#include "panels/panels-fixture.h"
#include "ui-message-window.h"
#include "words/sjis.h"

namespace musicselect_test {
namespace {

using MusicSelectComponent::CMusicSelectAutomationIDInput;

// Keypad presses two frames apart from the frame on; "0".."9", or "x"
// for the double zero.
std::string TypeLines(int32_t frame, const std::string &keys) {
  std::string lines;
  for (char key : keys) {
    std::string name = key == 'x' ? "00" : std::string(1, key);
    lines += std::to_string(frame) + " keypad " + name + " down\n" + std::to_string(frame + 1) + " keypad " + name +
             " up\n";
    frame += 2;
  }
  return lines;
}

// The knob turned by the step every fourth frame, the given times.
std::string KnobLines(int32_t frame, int32_t knob, int32_t from, int32_t step, int32_t times) {
  std::string lines;
  for (int32_t i = 1; i <= times; ++i)
    lines += std::to_string(frame + 4 * i) + " knob " + std::to_string(knob) + " " + std::to_string(from + step * i) +
             "\n";
  return lines;
}

std::string Press(int32_t frame, int32_t button) {
  return std::to_string(frame) + " button " + std::to_string(button) + " down\n" + std::to_string(frame + 1) +
         " button " + std::to_string(button) + " up\n";
}

std::string FxPair(int32_t frame) {
  return std::to_string(frame) + " button 8 down\n" + std::to_string(frame + 1) + " button 9 down\n" +
         std::to_string(frame + 2) + " button 8 up\n" + std::to_string(frame + 2) + " button 9 up\n";
}

class MixIdInputTest : public PanelsTest {
 protected:
  void SetUp() override {
    PanelsTest::SetUp();
    GetAutomationTrackGameData()->Reset();
    Renew();
  }
  void TearDown() override {
    input_.reset();
    PanelsTest::TearDown();
  }
  // The board's script with the card unit's key pad enabled.
  void KeyScript(const std::string &lines) {
    Script(lines);
    for (int32_t calls = 0; !GetCardUnitDevice()->EnableCardUnit(); ++calls) ASSERT_LT(calls, 10);
  }
  void Step() {
    ++frames_;
    UpdateIODevices();
    input_->Move();
    input_->Render();
    TL2D::Period(1.0f / 60.0f);
  }
  // Steps until the frame is reached.
  void StepTo(int32_t frame) {
    while (frames_ < frame) Step();
  }
  // Opens and steps until it takes keys, before frame 30.
  void OpenForInput() {
    input_->Open();
    while (!input_->IsInput() && frames_ < 30) Step();
    ASSERT_TRUE(input_->IsInput());
  }
  static std::vector<int32_t> Digits(const std::string &text) {
    std::vector<int32_t> digits;
    for (char c : text) digits.push_back(c - '0');
    return digits;
  }
  static void StoreTrack(int32_t mix_id, const char *code) {
    GridData::ReadDocument("<player><automation><mix_id __type=\"s32\">" + std::to_string(mix_id) +
                               "</mix_id><mix_code __type=\"str\">" + code +
                               "</mix_code><generate_param __type=\"str\">{\"musics\":[{\"id\":10,\"grade\":0}]}"
                               "</generate_param></automation></player>",
                           [](property_node top) { GetAutomationTrackGameData()->ReadAnswer(top); });
  }

  // A fresh input, as the scene makes one for each screen.
  void Renew() {
    if (input_) input_->Release();
    input_ = std::make_unique<CMusicSelectAutomationIDInput>();
    input_->Setup(nullptr);
  }

  std::unique_ptr<CMusicSelectAutomationIDInput> input_;
};

// Thirteen digits: the last one overwrites position 11, and the double
// zero there writes 0 twice; the knobs stop at both ends; the FX pair
// leaves without a result, and the next opening shows the code again.
TEST_F(MixIdInputTest, DigitsCursorAndLeaving) {
  KeyScript("0 knob 0 512\n0 knob 1 512\n" + TypeLines(40, "1234567890123") + TypeLines(70, "x") +
            KnobLines(80, 0, 512, -20, 14) + KnobLines(140, 0, 232, 20, 14) + FxPair(200));
  OpenForInput();
  EXPECT_EQ(input_->GetDigits(), Digits("000000000000"));
  EXPECT_EQ(input_->GetPrompt()->GetText(), ui_test::Sjis("[f:0][sz:20]MIX IDを入力してくだサイ！"));
  StepTo(68);
  EXPECT_EQ(input_->GetDigits(), Digits("123456789013"));
  EXPECT_EQ(input_->GetCursor(), 11);
  StepTo(74);
  EXPECT_EQ(input_->GetDigits(), Digits("123456789010"));
  StepTo(138);
  EXPECT_EQ(input_->GetCursor(), 0);
  StepTo(198);
  EXPECT_EQ(input_->GetCursor(), 11);
  StepTo(204);
  EXPECT_TRUE(input_->IsClosing() || input_->IsFinished());
  while (!input_->IsFinished() && frames_ < 300) Step();
  ASSERT_TRUE(input_->IsFinished());
  EXPECT_FALSE(input_->GetResult().has_value());
  frames_ = 0;
  OpenForInput();
  EXPECT_EQ(input_->GetDigits(), Digits("123456789010"));
  EXPECT_EQ(input_->GetCursor(), 0);
}

// A code the player's tracks hold is taken at once: no request, no wait
// window, and the close starts on the next frame.
TEST_F(MixIdInputTest, ACodeTheTracksHoldIsTakenWithoutARequest) {
  StoreTrack(33, "123456789012");
  KeyScript(TypeLines(40, "123456789012") + Press(70, kInputStart));
  OpenForInput();
  StepTo(70);
  std::vector<int32_t> steps;
  while (!input_->IsClosing() && frames_ < 90) {
    Step();
    steps.push_back(input_->GetSubmitStep());
  }
  ASSERT_TRUE(input_->IsClosing());
  // The lookup, the success step, then the close on the next frame.
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(std::vector<int32_t>(steps.end() - 3, steps.end()), (std::vector<int32_t>{0, 3, -1}));
  EXPECT_TRUE(input_->GetMessageWindow()->IsFinished());
  while (!input_->IsFinished() && frames_ < 200) Step();
  EXPECT_EQ(input_->GetResult(), MixId{33});
}

std::unique_ptr<network_testing::LoopbackOnBootedCore> g_mixLoopback;

std::string LoadAnswer(const std::string &data, const char *more = "") {
  return "<answer method=\"qn5_load_ap\"" + std::string(more) + " body=\"{&quot;code&quot;:0,&quot;data&quot;:" +
         data + "}\"/>";
}

// The generation text as a string inside the answer's JSON, in the
// server's XML row.
std::string QuotedParams(const std::string &text) {
  std::string quoted;
  for (char c : text) quoted += c == '"' ? std::string("\\&quot;") : std::string(1, c);
  return quoted;
}

// A track with the generation text; by default of one source chart that
// this cabinet has no sources for, with no versions.
std::string TrackData(int32_t result, int32_t mix_id,
                      const std::string &params = QuotedParams("{\"musics\":[{\"id\":10,\"grade\":0}]}")) {
  return "{&quot;result&quot;:" + std::to_string(result) + ",&quot;automation&quot;:{&quot;mix_id&quot;:" +
         std::to_string(mix_id) +
         ",&quot;mix_code&quot;:&quot;555566667777&quot;,&quot;mix_name&quot;:&quot;Got&quot;,"
         "&quot;generate_param&quot;:&quot;" +
         params + "&quot;}}";
}

class MixIdServerTest : public MixIdInputTest {
 protected:
  static void SetUpTestSuite() {
    g_mixLoopback = std::make_unique<network_testing::LoopbackOnBootedCore>("mixid-token", "mixid-secret-0123456789");
  }
  static void TearDownTestSuite() { g_mixLoopback.reset(); }
  void SetUp() override {
    MixIdInputTest::SetUp();
    ASSERT_TRUE(g_mixLoopback->Ready()) << "the simulated board or the server did not start";
    g_mixLoopback->StartMachine();
    first_ = g_mixLoopback->server->RequestLog().size();
  }
  std::vector<std::string> Loads() const {
    std::vector<std::string> found;
    std::vector<std::string> lines = g_mixLoopback->server->RequestLog();
    for (size_t i = first_; i < lines.size(); ++i)
      if (lines[i].find("qn5_load_ap") != std::string::npos) found.push_back(lines[i]);
    return found;
  }
  // Types the code and presses START, then steps with the machine until
  // the input takes keys again or closes; the frames in the submit state
  // and whether the wait window showed.
  void Submit(int32_t *submitFrames, bool *waited) {
    KeyScript(TypeLines(40, "555566667777") + Press(70, kInputStart));
    OpenForInput();
    StepTo(72);
    *submitFrames = 0;
    *waited = false;
    mirt_test::WaitFor([&] {
      OvmServ::Update();
      Step();
      if (input_->IsSubmitting()) ++*submitFrames;
      if (input_->GetMessageWindow()->GetMode() == kMessageStay) {
        *waited = true;
        EXPECT_EQ(input_->GetMessageWindow()->GetText(), ui_test::Sjis("しばらくお待ちください"));
      }
      if (input_->IsSubmitting()) kzm_thread_delay(1);
      return input_->IsInput() || input_->IsClosing();
    }, std::chrono::seconds(180));
  }

  size_t first_ = 0;
};

// Every failed answer is told and the input returns with the code kept;
// the track store is changed only by an answer that holds a track.
TEST_F(MixIdServerTest, FailedAnswersAreToldAndTheCodeIsKept) {
  const struct {
    const char *what;
    std::string rows;
    int32_t message;
    const char *told;
    bool stored;
  } kCases[] = {
      {"unknown code", LoadAnswer("{&quot;result&quot;:3}"), kMixIdMessageUnknown, "IDが見つかりませんでした", false},
      {"HTTP failure", "<answer method=\"qn5_load_ap\" times=\"0\" http_status=\"500\" body=\"down\"/>",
       kMixIdMessageFailed, "通信に失敗しました", false},
      {"track not stored", LoadAnswer("{&quot;result&quot;:0}"), kMixIdMessageFailed, "通信に失敗しました", false},
      {"unplayable track", LoadAnswer(TrackData(0, 41)), kMixIdMessageUnplayable, "このバージョンでは再生できません",
       true},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.what);
    GetAutomationTrackGameData()->Reset();
    StoreTrack(33, "123456789012");
    g_mixLoopback->StartMachine();
    ASSERT_TRUE(g_mixLoopback->Answers(c.rows));
    first_ = g_mixLoopback->server->RequestLog().size();
    frames_ = 0;
    device_test::EndScriptBoard();
    int32_t submitFrames = 0;
    bool waited = false;
    Submit(&submitFrames, &waited);
    ASSERT_TRUE(input_->IsInput());
    EXPECT_EQ(input_->GetMessageIndex(), c.message);
    EXPECT_EQ(input_->GetMessageWindow()->GetText(), ui_test::Sjis(c.told));
    EXPECT_FALSE(input_->GetResult().has_value());
    EXPECT_EQ(input_->GetDigits(), Digits("555566667777"));
    EXPECT_FALSE(waited);
    EXPECT_EQ(GetAutomationTrackGameData()->HasTrackWithCode("555566667777"), c.stored);
    // The player's own track is still there, as it was.
    ASSERT_NE(GetAutomationTrackGameData()->FindTrack(MixId{33}), nullptr);
    EXPECT_EQ(GetAutomationTrackGameData()->FindTrack(MixId{33})->mix_code, "123456789012");
    EXPECT_EQ(GetAutomationTrackGameData()->GetTrackCount(), c.stored ? 2 : 1);
    std::vector<std::string> sent = Loads();
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent[0].find("\"mix_code\":\"555566667777\""), std::string::npos) << sent[0];
    Renew();
  }
}

// A code the server answers with a track of this cabinet's sources: the
// request carries the typed code, the input closes with the track, and
// the MIX information panel shows it with its parts' levels.
TEST_F(MixIdServerTest, AnAnsweredTrackIsTakenAndShownWithItsParts) {
  OfferSourceMusics(root, {10, 11, 12, 13});
  AutomationParams params;
  params.musics = {{10, 2}, {11, 1}};
  ASSERT_TRUE(IsAutomaMixPlayable(params));
  ASSERT_TRUE(g_mixLoopback->Answers(LoadAnswer(TrackData(0, 42, QuotedParams(AutomationParamsToText(params))))));
  int32_t submitFrames = 0;
  bool waited = false;
  Submit(&submitFrames, &waited);
  ASSERT_TRUE(input_->IsClosing()) << "message " << input_->GetMessageIndex();
  while (!input_->IsFinished() && frames_ < 400) Step();
  EXPECT_EQ(input_->GetResult(), MixId{42});
  std::vector<std::string> sent = Loads();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("\"mix_code\":\"555566667777\""), std::string::npos) << sent[0];

  CAutomationMusicInfo info;
  info.SetShown(1);
  for (int frame = 0; frame < 20 && (frame == 0 || !info.IsIdle()); ++frame) info.Move();
  info.SetMusic(MakeSelection(kGeneratedMusicId, 2, MixId{42}));
  ASSERT_EQ(info.GetTexts().size(), 4u);
  const std::string title = info.GetTexts()[0].GetText(), code = info.GetTexts()[2].GetText();
  EXPECT_EQ(title.substr(title.size() - 3), "Got");
  EXPECT_EQ(code.substr(code.size() - 14), "5555-6666-7777");
  // Music 10 at its third difficulty is level 10, 11 at its second 6.
  const int32_t levels[4] = {10, 6, 0, 0};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(info.GetNumber(4 + i).GetTargetValue(), levels[i]) << i;
}

// An answer later than 179 frames shows the wait window from frame 180;
// one START sends one request.
TEST_F(MixIdServerTest, ASlowAnswerShowsTheWaitWindow) {
  ASSERT_TRUE(g_mixLoopback->Answers(LoadAnswer("{&quot;result&quot;:3}", " delay_ms=\"4000\"")));
  int32_t submitFrames = 0;
  bool waited = false;
  Submit(&submitFrames, &waited);
  ASSERT_TRUE(input_->IsInput());
  EXPECT_GT(submitFrames, 180);
  EXPECT_TRUE(waited);
  EXPECT_EQ(input_->GetMessageIndex(), kMixIdMessageUnknown);
  EXPECT_EQ(Loads().size(), 1u);
}

}  // namespace
}  // namespace musicselect_test
