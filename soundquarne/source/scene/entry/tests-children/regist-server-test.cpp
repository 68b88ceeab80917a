// The registration against the loopback game server behind the request
// machine, the card manager scripted: a new card confirmed and activated
// is loaded from the server by its card id, and the frozen hold is
// answered in place; a load the server answers with an error code ends in
// "error_01"; and a card whose PIN is refused three times ends the
// registration with no request after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "children-support.h"
#include "device-card-unit.h"
#include "device-input.h"
#include "device-knob-steps.h"
#include "device-table.h"
#include "kzm-thread.h"
#include "network-loopback.h"
#include "ovm-serv.h"

namespace {

using entry_children_test::ChildTest;
using entry_children_test::g_run;
using entry_children_test::kNoReturn;

constexpr char kServerCard[] = "E004010087654321";
std::unique_ptr<network_testing::LoopbackOnBootedCore> g_registServer;

// START every 10 frames, the keys typed in turn every 8 frames and the
// left knob turned toward yes, from frame 1 on.
std::string RegistrantTyping(const std::string &keys, int until) {
  std::string lines = std::string("0 card ") + kServerCard + "\n" + entry_children_test::StartPresses(1, until);
  for (int frame = 4, next = 0; frame < until; frame += 8, next = (next + 1) % static_cast<int>(keys.size()))
    lines += std::to_string(frame) + " keypad " + keys[next] + " down\n" + std::to_string(frame + 1) + " keypad " +
             keys[next] + " up\n";
  return lines;
}

class RegistServerTest : public ChildTest {
 protected:
  static void SetUpTestSuite() {
    g_registServer =
        std::make_unique<network_testing::LoopbackOnBootedCore>("regist-token", "regist-secret-0123456789");
  }
  static void TearDownTestSuite() { g_registServer.reset(); }
  void SetUp() override {
    ChildTest::SetUp();
    ASSERT_TRUE(g_registServer->Ready()) << "the simulated board or the server did not start";
    g_registServer->StartMachine();
    // The request machine's own requests, the card manager's answers
    // scripted.
    const CardEntryChildServices scripted = GetCardEntryChildServices();
    SetCardEntryChildServices(nullptr);
    services_ = GetCardEntryChildServices();
    services_.card_activate = scripted.card_activate;
    services_.card_activate_wait = scripted.card_activate_wait;
    services_.player_login = scripted.player_login;
    services_.player_login_wait = scripted.player_login_wait;
    SetCardEntryChildServices(&services_);
    SetKnobStepReader([](int32_t knob, int32_t) { return knob == 0 ? -1 : 0; });
    work_->frame.Open();
    for (int frame = 0; frame < 600 && !work_->frame.IsFrameOpened(); ++frame) {
      work_->Update();
      Frame();
    }
    first_ = g_registServer->server->RequestLog().size();
  }
  void TearDown() override {
    SetKnobStepReader(nullptr);
    ChildTest::TearDown();
  }
  // The card read, then frames with the request machine stepped until the
  // child returned; the answers come from the server's thread meanwhile.
  void RunRegistration(const std::string &keys) {
    ScriptButtons(RegistrantTyping(keys, 12000));
    CCardUnitDevice *reader = GetCardUnitDevice();
    ASSERT_NE(reader, nullptr);
    for (int tries = 0; !reader->EnableCardUnit(); ++tries) ASSERT_LT(tries, 10);
    reader->StartRead(false);
    for (int frame = 0; frame < 20 && !reader->IsCardRead(); ++frame) Frame();
    ASSERT_STREQ(GetCardId(), kServerCard);
    Start(kCardEntryRegistId);
    for (int frame = 0; frame < 12000 && g_run.returned == kNoReturn; ++frame) {
      OvmServ::Update();
      Step();
      kzm_thread_delay(1);
    }
  }
  // The methods the server received since the case began.
  std::vector<std::string> Received() const {
    std::vector<std::string> methods;
    const std::vector<std::string> lines = g_registServer->server->RequestLog();
    const std::string key = "\"method\":\"";
    for (size_t i = first_; i < lines.size(); ++i) {
      const size_t at = lines[i].find(key);
      if (at == std::string::npos) continue;
      const size_t from = at + key.size();
      methods.push_back(lines[i].substr(from, lines[i].find('"', from) - from));
    }
    return methods;
  }
  bool ReceivedCard() const {
    const std::vector<std::string> lines = g_registServer->server->RequestLog();
    for (size_t i = first_; i < lines.size(); ++i)
      if (lines[i].find(std::string("\"cardid\":\"") + kServerCard + "\"") != std::string::npos) return true;
    return false;
  }

  CardEntryChildServices services_ = {};
  size_t first_ = 0;
};

TEST_F(RegistServerTest, ARegisteredCardIsLoadedFromTheServerAndHeldInPlace) {
  ASSERT_TRUE(g_registServer->Answers(""));
  RunRegistration("1234");
  EXPECT_EQ(g_run.returned, 0);
  EXPECT_EQ(Received(), std::vector<std::string>{"qn5_load"}) << "the frozen hold is answered in place";
  EXPECT_TRUE(ReceivedCard());
}

TEST_F(RegistServerTest, ALoadAnsweredWithAnErrorCodeEndsInTheFirstError) {
  ASSERT_TRUE(g_registServer->Answers("<answer method=\"qn5_load\" code=\"110\" times=\"0\"/>"));
  RunRegistration("1234");
  EXPECT_EQ(g_run.returned, 1);
  EXPECT_STREQ(ErrorPicture(), "error_01");
  EXPECT_EQ(Received(), std::vector<std::string>{"qn5_load"});
}

TEST_F(RegistServerTest, AThirdRefusedPinEndsWithNoRequestAfterIt) {
  RunRegistration("1111");
  EXPECT_EQ(g_run.returned, 1);
  EXPECT_STREQ(ErrorPicture(), "error_08");
  EXPECT_TRUE(Received().empty());
  EXPECT_TRUE(entry_children_test::g_script.calls.empty()) << "nor of the card manager";
}

}  // namespace
