// The payment flow over the credit library, the partner's scripted board
// and the e-money sessions: what each kind of charge takes, which window
// messages the player sees, and that a declined, refused or failed charge
// leaves the credits as they were.
#include <cstring>
#include <string>

#include "entry-mode-select.h"
#include "gamehelper-player.h"
#include "network-answers.h"
#include "payment-fixture.h"
#include "tl2d-guide-text.h"

namespace payment_test {
namespace {

enum { kTypeLight = 1, kTypeStandard = 4, kTypeBlaster = 6 };

// The player's side of the re-authentication: yes to the question, then
// each PIN in turn, every later message confirmed with START.
class PinPlayer {
 public:
  explicit PinPlayer(std::vector<std::string> pins) : pins_(std::move(pins)) {}
  EntryFrameInput Next(CoinConsumeFlow &flow) {
    EntryFrameInput input = {};
    const int32_t message = flow.GetWindow().GetMessage();
    frames_ = message == shown_ ? frames_ + 1 : 0;
    shown_ = message;
    if (message == 10 && frames_ == 2) input.direction = -1;
    if (message == 10 && frames_ == 4) input.start = true;
    if (message == 13 && flow.GetPin().GetLength() == 0 && next_ < pins_.size() && frames_ == 1) {
      for (char digit : pins_[next_]) flow.GetPin().Press(digit - '0');
      ++next_;
    }
    if (message >= 15 && frames_ == 70) input.start = true;
    return input;
  }

 private:
  std::vector<std::string> pins_;
  size_t next_ = 0;
  int32_t shown_ = -1;
  int frames_ = 0;
};

TEST_F(PaymentTest, AForcedTypeIsChosenAtOnceWithNothingShown) {
  for (int32_t type = 1; type <= 8; ++type) {
    flow_.OpenPaymentSelect(nullptr, 0, type);
    EXPECT_EQ(flow_.GetChosenKind(), type);
    Run(2);
    EXPECT_TRUE(flow_.IsIdle()) << type;
    EXPECT_TRUE(flow_.GetWindow().IsClosed()) << type;
    EXPECT_TRUE(flow_.GetPaymentSelect().IsClosed()) << type;
  }
}

TEST_F(PaymentTest, TheStatusIsNothingBeforeAChargeRunningDuringItThenItsResult) {
  StartCredit(1);
  EXPECT_EQ(flow_.GetStatus(), kConsumeFailed);
  flow_.StartConsume(kTypeLight);
  EXPECT_EQ(flow_.GetStatus(), kConsumePending);
  Run(1);
  EXPECT_EQ(flow_.GetStatus(), kConsumePending) << "the re-authentication's check comes first";
  ASSERT_GT(RunUntil([&] { return flow_.IsFinished(); }), 0);
  EXPECT_EQ(flow_.GetStatus(), kConsumePaid);
  EXPECT_EQ(Credits(), 0);
}

TEST_F(PaymentTest, ACoinChargeAsksNothingWithoutACheckedInSession) {
  StartCredit(2);
  flow_.StartConsume(kTypeLight);
  EXPECT_TRUE(RunRecordingMessages(600).empty());
  EXPECT_EQ(flow_.GetStatus(), kConsumePaid);
  EXPECT_EQ(Credits(), 1);
  flow_.StartConsume(kTypeLight);
  Run(3);
  flow_.StartConsume(kTypeLight);
  Run(3);
  EXPECT_EQ(flow_.GetStatus(), kConsumeRefused) << "no credit left";
  EXPECT_EQ(Credits(), 0);
}

TEST_F(PaymentTest, AFreePartnerPriceTakesOneCreditWithoutTheWindow) {
  StartCredit(2);
  PartnerOn({0, 0, 0, 0, 0, 0});
  const size_t sent = partner_.requests.size();
  flow_.StartConsume(kTypeStandard);
  EXPECT_TRUE(RunRecordingMessages(600).empty());
  EXPECT_EQ(flow_.GetStatus(), kConsumePaid);
  EXPECT_EQ(Credits(), 1);
  EXPECT_EQ(partner_.requests.size(), sent) << "no payment request for a price of 0";
}

TEST_F(PaymentTest, APartnerPaymentTakesOneCreditOnlyWhenPaid) {
  const struct {
    uint8_t answer;
    int32_t status, credits;
    std::vector<int32_t> messages;
    bool declined;
  } cases[] = {
      {1, kConsumePaid, 1, {5, 6}, false},
      {2, kConsumeRefused, 2, {5, 8}, false},
      // An answer of "not yet" is final once the board replied: a failure.
      {0, kConsumeFailed, 2, {5, 7}, true},
      {9, kConsumeFailed, 2, {5, 7}, true},
  };
  for (const auto &c : cases) {
    SetOvcoinDeclined(0);
    StartCredit(2);
    PartnerOn({12, 13, 14, 15, 16, 17});
    PartnerPays(c.answer, 300);
    flow_.StartConsume(kTypeStandard);
    EXPECT_EQ(RunRecordingMessages(2000), c.messages) << int(c.answer);
    EXPECT_TRUE(flow_.IsIdle());
    EXPECT_EQ(flow_.GetStatus(), c.status) << int(c.answer);
    EXPECT_EQ(Credits(), c.credits) << int(c.answer);
    EXPECT_EQ(IsOvcoinDeclined() != 0, c.declined) << int(c.answer);
    EXPECT_EQ(partner_.requests.back(), (Bytes{1, 4, 6, 0, 0, 0, 0, 0, 1, 1})) << "price 1 for the player";
    wbq_term();
  }
}

TEST_F(PaymentTest, APartnerPaymentThatCannotBeSentEndsWithNothingCharged) {
  StartCredit(2);
  PartnerOn({12, 13, 14, 15, 16, 17});
  partner_.refuse = true;
  flow_.StartConsume(kTypeStandard);
  EXPECT_EQ(RunRecordingMessages(2000), (std::vector<int32_t>{5, 7}));
  EXPECT_TRUE(flow_.IsIdle()) << "no answer is waited for";
  EXPECT_EQ(flow_.GetStatus(), kConsumeFailed);
  EXPECT_EQ(Credits(), 2);
}

TEST_F(PaymentTest, TheReauthenticationTakesThreeTriesThenDeclinesEveryLaterCharge) {
  const struct {
    std::vector<std::string> pins;
    int32_t status;
    std::vector<int32_t> messages;
  } cases[] = {
      {{"1111", "2222", kPin}, kConsumePaid, {10, 13, 14, 16, 13, 14, 16, 13, 14, 15}},
      {{"1111", "2222", "3333"}, kConsumeFailed, {10, 13, 14, 16, 13, 14, 16, 13, 14, 17, 12}},
  };
  for (const auto &c : cases) {
    SetOvcoinDeclined(0);
    wbq_host_config config = {};
    config.ovcoin_start_balance = 10000;
    config.ovcoin_notch_amount = 50;
    StartCredit(2, config);
    CheckedInPastTheNotch();
    PinPlayer player(c.pins);
    flow_.StartConsume(kTypeLight);
    std::vector<int32_t> messages;
    for (int frame = 0; frame < 6000 && !(flow_.IsIdle() && frame > 0); ++frame) {
      Run(1, player.Next(flow_));
      const int32_t shown = flow_.GetWindow().GetMessage();
      if (!flow_.GetWindow().IsClosed() && (messages.empty() || messages.back() != shown)) messages.push_back(shown);
    }
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(flow_.GetStatus(), c.status);
    EXPECT_EQ(Credits(), c.status == kConsumePaid ? 1 : 2);
    flow_.StartConsume(kTypeLight);
    Run(3);
    EXPECT_EQ(flow_.GetStatus(), c.status == kConsumePaid ? kConsumePaid : kConsumeFailed)
        << "a declined play charges nothing more";
    wbq_term();
  }
}

TEST_F(PaymentTest, TheCheckInTellsTheServicesMaintenance) {
  wbq_host_config config = {};
  config.ovcoin_maintenance = 1;
  StartCredit(0, config);
  int status = 6;
  ASSERT_EQ(WbqCardmngCardActivate(kCard, 1, kPin), WBQ_OK);
  ASSERT_EQ(WbqCardmngCardActivateWait(&status), 0);
  flow_.StartCheckin(kCard, 1, kPin);
  EntryFrameInput start = {};
  start.start = true;
  EXPECT_EQ(RunRecordingMessages(700), (std::vector<int32_t>{1, 4}));
  ASSERT_GT(RunUntil([&] { return flow_.HasResult(); }, start), -2);
  EXPECT_EQ(flow_.GetResult(), kConsumeMaintenance);
}

// A cabinet without a card reader hands an empty card id, and a PIN may
// be short: the check-in copies only what they hold and is refused.
TEST_F(PaymentTest, ACheckInWithAnEmptyCardIdAndAShortPinIsRefused) {
  StartCredit(0);
  flow_.StartCheckin("", 1, "12");
  EntryFrameInput start = {};
  start.start = true;
  ASSERT_GT(RunUntil([&] { return flow_.HasResult(); }, start), -2);
  EXPECT_EQ(flow_.GetResult(), kConsumeFailed);
  EXPECT_FALSE(IsOvcoinSessionActive());
}

TEST_F(PaymentTest, EachModeOffersItsTypes) {
  StartCredit(1);
  PartnerOn({12, 13, 14, 15, 16, 17});
  const struct {
    int32_t mode;
    bool cardPlayer;
    PaymentAvailability offered;
  } cases[] = {
      {0, false, {{1, 0, 0, 0}}}, {0, true, {{1, 4, 0, 0}}}, {1, true, {{1, 4, 0, 0}}},
      {2, true, {{0, 0, 0, 0}}},  {3, true, {{1, 0, 0, 0}}}, {4, false, {{0, 0, 0, 0}}},
      {4, true, {{6, 0, 0, 0}}},  {5, true, {{8, 0, 0, 0}}}, {-1, true, {{0, 0, 0, 0}}},
  };
  for (const auto &c : cases) {
    GetPlayerInfoRecord()->entered = c.cardPlayer ? 1 : 0;
    const PaymentAvailability offered = GetPaymentAvailability(c.mode);
    EXPECT_EQ(std::memcmp(offered.types, c.offered.types, sizeof offered.types), 0)
        << c.mode << " " << c.cardPlayer << ": " << offered.types[0] << "," << offered.types[1];
  }
  PartnerService_Stop();
  ASSERT_TRUE(PartnerService_Start());
  GetPlayerInfoRecord()->entered = 1;
  EXPECT_EQ(GetPaymentAvailability(4).types[0], 0) << "partner payment off";
}

// With both events on and the partner's payment for a card player every
// panel but the generated music's is offered, and the cursor turns on from
// the last panel to the first and back.
TEST_F(PaymentTest, WithEveryFeatureOnTheCursorTurnsOnFromTheLastPanelToTheFirst) {
  StartCredit(1);
  PartnerOn({12, 13, 14, 15, 16, 17});
  GetPlayerInfoRecord()->entered = 1;
  ASSERT_TRUE(network_testing::DeliverCommonAnswer(
      "<qn5_common><event><info><event_id __type=\"str\">BLASTER_ABLE</event_id></info>"
      "<info><event_id __type=\"str\">SKILL_ANALYZER_ABLE</event_id></info></event></qn5_common>"));
  CModeSelectComponent modes;
  modes.Create(kPaymentPriority);
  modes.Open();
  for (int frame = 0; frame < 10 && !modes.IsSelecting(); ++frame) modes.Update();
  ASSERT_TRUE(modes.IsSelecting());
  const int32_t availability[kModePanels] = {0, 0, kModeNotSelectable, 0, 0};
  for (int32_t panel = 0; panel < kModePanels; ++panel) EXPECT_EQ(modes.GetAvailability(panel), availability[panel]);
  auto turn = [&](int32_t direction) {
    modes.SetInput(direction, false, false);
    modes.Update();
    return modes.GetCursor();
  };
  EXPECT_EQ(turn(+1), 1);
  EXPECT_EQ(turn(+1), 3);
  EXPECT_EQ(turn(+1), 4);
  EXPECT_EQ(turn(+1), 0) << "from the fifth panel on to the first";
  EXPECT_EQ(turn(-1), 4) << "and back";
  modes.Release();
}

TEST_F(PaymentTest, TheWindowsPinLineAndThePlatesPrices) {
  std::string text;
  int32_t variant = -1;
  ASSERT_TRUE(CoinConsumeComponents::MakeTessumMessage(13, 2, 0, "point", &text, &variant));
  EXPECT_NE(text.find("* * _ _"), std::string::npos) << text;
  EXPECT_EQ(variant, CoinConsumeComponents::kTessumGray);
  ASSERT_TRUE(CoinConsumeComponents::MakeTessumMessage(16, 0, 0, "point", &text, &variant));
  EXPECT_EQ(variant, CoinConsumeComponents::kTessumRed);
  EXPECT_FALSE(CoinConsumeComponents::MakeTessumMessage(42, 0, 0, "point", &text, &variant));

  // The unit is the one the partner's board named.
  PartnerOn({12, 13, 14, 15, 16, 17});
  const std::string plus =
      CoinConsumeComponents::MakePlatePriceText({kTypeStandard, kPaymentClassService, 12}, 1);
  EXPECT_NE(plus.find("1[f:8][sz:32] "), std::string::npos) << plus;
  EXPECT_NE(plus.find("[f:0][sz:65]12[f:8][sz:32] PTS "), std::string::npos) << plus;
  // A unit outside ASCII comes in the window's code page.
  PartnerOn({12, 13, 14, 15, 16, 17}, "\xe7\x82\xb9");
  EXPECT_STREQ(CoinConsumeComponents::GetPartnerUnitName(), "\xb5\xe3");
  ASSERT_TRUE(CoinConsumeComponents::MakeTessumMessage(8, 0, 40, CoinConsumeComponents::GetPartnerUnitName(), &text,
                                                       &variant));
  EXPECT_NE(text.find("\xb5\xe3"), std::string::npos) << text;
  const std::string coin = CoinConsumeComponents::MakePlatePriceText({kTypeLight, kPaymentClassCredit, 1}, 1);
  EXPECT_EQ(coin.find('+'), std::string::npos) << coin;

  GetCabinetSettingGameData()->GetCoinSettings()->freePlay = 1;
  std::string free;
  GraphicUtility::MakeCodePageText(free, GraphicUtility::kLanguageChinese, u"免费游戏");
  EXPECT_NE(CoinConsumeComponents::MakePlatePriceText({kTypeStandard, kPaymentClassService, 12}, 1).find(free),
            std::string::npos);
}

}  // namespace
}  // namespace payment_test
