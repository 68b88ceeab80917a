// The memorial card offer over its packages as the manifests lay them
// out, paid by the cabinet's own payment rules as the shell installs them,
// on the credit and e-money library: when a card is offered at all, the
// coin purchase that queues one card and takes one credit, the e-money
// purchase that takes the price from the balance and no credit, with the
// PIN asked again past the e-money limit, the refusals that take nothing
// and queue nothing but tell the player, the cancel, the one purchase an
// offer allows; and the guide's pictures and explanation pages.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app-debug-trace.h"
#include "entry-coin-consume.h"
#include "entry-payment.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-player.h"
#include "gamedata-stage-result.h"
#include "gamehelper-genesis.h"
#include "gamehelper-player.h"
#include "gamehelper-printed-cards.h"
#include "memorial-payment-links.h"
#include "network-entry.h"
#include "popups/popups-fixture.h"
#include "result-memorial-payment.h"
#include "result-memorial-print.h"
#include "support/entry-credit.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "ui-menu-frame.h"
#include "wbq.h"

namespace result_popups_test {
namespace {

constexpr int32_t kTotalMemorialCard = 853, kOtherCard = 7;
constexpr int32_t kRefusedVoice = 3, kYesVoice = 72, kNoVoice = 73;

int32_t g_memorialCapacity = 0;

int32_t TestPrinterCapacity() { return g_memorialCapacity; }

constexpr char kEmoneyCard[] = "E004010012345678";
constexpr char kEmoneyPin[] = "8642";
constexpr int32_t kEmoneyCardPrice = 300, kEmoneyPriceByte = 8 + 2 * 12;
enum {
  kEmoneyAsk = 10,
  kEmoneyPinEntry = 13,
  kEmoneyPaid = 6,
  kEmoneyShort = 8,
  kEmoneyOverLimit = 11,
  kEmoneyCancelled = 12
};

int32_t Credits() {
  wbq_credit_status status = {};
  EXPECT_EQ(wbq_credit_get_status(kCreditKindPlay, &status), WBQ_OK);
  return status.credits;
}

bool TraceHas(const std::string &line) {
  const std::vector<std::string> lines = ReadDebugTrace();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string &l) { return l.find(line) != std::string::npos; });
}

class MemorialPrintTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    g_memorialCapacity = 2;
    // What the shell installs, with a printer that takes as many cards as
    // the case says.
    const MemorialPaymentHooks cabinet = MakeMemorialPaymentLinks(TestPrinterCapacity);
    SetMemorialPaymentHooks(&cabinet);
    SetOvcoinDeclined(0);
    std::filesystem::create_directories(root + "/others");
    std::ofstream(root + "/others/genesis_card.xml", std::ios::binary)
        << "<genesis_card_data><card id=\"" << kOtherCard << "\"><info><valid __type=\"u8\">1</valid></info></card>"
        << "<card id=\"" << kTotalMemorialCard << "\"><info><valid __type=\"u8\">1</valid>"
        << "<volume_type __type=\"u8\">5</volume_type></info></card></genesis_card_data>";
    ASSERT_TRUE(LoadGenesisCardCatalog());
    GetCabinetSettingGameData()->GetBookkeeping()->SetEnabledFromMenu(1);
    ClearDebugTraces();
  }
  void TearDown() override {
    memorial_.Release();
    SetMemorialPaymentHooks(nullptr);
    SetOvcoinDeclined(0);
    if (creditStarted_) wbq_term();
    UnloadGenesisCardCatalog();
    PopupsTest::TearDown();
  }

  // The credit library with one credit a coin, a play and a printed card
  // one credit each.
  void StartCredit(int coins, wbq_host_config config = {}) {
    entry_test::StartEntryCredit("memorial-" + std::to_string(++credits_), config, coins);
    creditStarted_ = true;
    wbq_credit_options options = {};
    ASSERT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
    options.bytes[8] = 1;
    ASSERT_EQ(wbq_credit_update_option_blocking(&options), WBQ_OK);
  }

  // An e-money player with one credit, the card checked in with the
  // balance; past the notch the next charge asks for the PIN again.
  void StartEmoney(int balance, bool pastTheNotch) {
    wbq_host_config config = {};
    config.ovcoin_start_balance = balance;
    config.ovcoin_notch_amount = pastTheNotch ? 50 : 0;
    StartCredit(1, config);
    ASSERT_NO_FATAL_FAILURE(entry_test::CheckInEmoneyCard(kEmoneyCard, kEmoneyPin));
    wbq_ovcoin_options options = {};
    ASSERT_EQ(wbq_ovcoin_get_option(&options), WBQ_OK);
    options.bytes[4] = 100;
    options.bytes[5] = 0;
    options.bytes[kEmoneyPriceByte] = kEmoneyCardPrice & 0xff;
    options.bytes[kEmoneyPriceByte + 1] = kEmoneyCardPrice >> 8;
    ASSERT_EQ(wbq_ovcoin_set_option(&options), WBQ_OK);
    if (pastTheNotch) {
      ASSERT_EQ(wbq_ovcoin_consume(1), WBQ_OK);
    }
    ASSERT_EQ(IsOvcoinReauthNeeded(), pastTheNotch);
    GetPlayerInfoGameData()->GetPlayerInfoRecord()->paid_by_emoney = 1;
  }
  // Frames until the offer is over, answering the e-money dialogue: yes
  // to its question, then each PIN in turn; the messages it showed, each
  // once in a row.
  std::vector<int32_t> RunEmoneyToIdle(std::vector<std::string> pins) {
    std::vector<int32_t> messages;
    size_t typed = 0;
    for (int32_t i = 0; i < 6000 && !active_->IsIdle(); ++i) {
      Frame(*active_);
      const CoinConsumeFlow *shown = GetMemorialEmoneyFlow();
      if (!shown || !shown->IsWindowUp()) continue;
      CoinConsumeFlow *flow = GetMemorialEmoneyFlow();
      const int32_t message = flow->GetWindow().GetMessage();
      if (!messages.empty() && messages.back() == message) continue;
      messages.push_back(message);
      if (message == kEmoneyAsk) {
        StopHolding();
        AnswerYes();
      }
      if (message == kEmoneyPinEntry && typed < pins.size())
        for (char digit : pins[typed++]) flow->GetPin().Press(digit - '0');
    }
    EXPECT_TRUE(active_->IsIdle());
    return messages;
  }
  static int32_t Balance() { return WbqOvcoinQueryBalance(); }
  static int32_t EmoneyPrints() { return GetCabinetSettingGameData()->GetBookkeeping()->GetTotals().drawsFirst; }

  void Offer() {
    ASSERT_TRUE(memorial_.Create(0));
    ASSERT_TRUE(memorial_.IsAvailable(false, true));
    memorial_.StartTotalMemorial(1);
  }
  // Frames until the question waits for its answer.
  void RunToQuestion() {
    for (int32_t i = 0; i < 300 && !Asking(); ++i) Frame(*active_);
    ASSERT_TRUE(Asking());
  }
  bool Asking() const {
    const MemorialPrintWindow *window = active_->GetWindow();
    return window && window->GetQuestionLayer() && !window->IsIdle() && active_->IsBusy() &&
           std::string(window->GetText()).find("TOTAL MEMORIAL") != std::string::npos;
  }
  // Frames until the offer is over; the texts the window showed.
  std::vector<std::string> RunToIdle() {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < 2000 && !memorial_.IsIdle(); ++i) {
      Frame(memorial_);
      if (const MemorialPrintWindow *window = memorial_.GetWindow())
        if (texts.empty() || texts.back() != window->GetText()) texts.push_back(window->GetText());
    }
    EXPECT_TRUE(memorial_.IsIdle());
    return texts;
  }
  static bool Showed(const std::vector<std::string> &texts, const char16_t *words) {
    const std::string wanted = GraphicUtility::JapaneseText(words);
    return std::any_of(texts.begin(), texts.end(), [&](const std::string &t) { return t.find(wanted) != std::string::npos; });
  }
  static int32_t QueuedMemorials() { return CountRealGeneratorCards(kRealGeneratorAnyState, kMemorialCardKind); }
  static int32_t CreditPrints() { return GetCabinetSettingGameData()->GetBookkeeping()->GetTotals().drawsSecond; }
  // The knob turned left (yes), then START.
  void AnswerYes() { Script("0 knob 0 512\n1 knob 1 512\n6 knob 0 460\n14 button 3 down\n15 button 3 up\n"); }

  MemorialPrintController memorial_;
  // The offer the frames step.
  MemorialPrintController *active_ = &memorial_;
  int32_t credits_ = 0;
  bool creditStarted_ = false;
};

TEST_F(MemorialPrintTest, ACardIsOfferedOnlyWhileThePrinterCanTakeOneMore) {
  StartCredit(1);
  const struct {
    const char *name;
    int32_t capacity, queued;
    bool offered;
  } kCases[] = {
      {"the cabinet's printer takes none", 0, 0, false},
      {"two free", 2, 0, true},
      {"one free, one queued", 1, 1, false},
      {"two free, one queued", 2, 1, true},
  };
  for (const auto &c : kCases) {
    while (QueuedMemorials() < c.queued)
      ASSERT_TRUE(AddRealGeneratorCard(kOtherCard, kMemorialCardKind, 0, 0, nullptr, 0, 0, 0, 0.75f));
    g_memorialCapacity = c.capacity;
    MemorialPrintController memorial;
    memorial.Create(0);
    EXPECT_EQ(memorial.IsAvailable(false, true), c.offered) << c.name;
    memorial.Release();
  }
}

TEST_F(MemorialPrintTest, NothingIsOfferedInFreePlayOrToAnEmoneyPlayerWithoutASession) {
  StartCredit(1);
  for (int32_t reason = 0; reason < 2; ++reason) {
    GetCabinetSettingGameData()->GetCoinSettings()->freePlay = reason == 0 ? 1 : 0;
    GetPlayerInfoGameData()->GetPlayerInfoRecord()->paid_by_emoney = reason == 1 ? 1 : 0;
    MemorialPrintController memorial;
    memorial.Create(0);
    EXPECT_FALSE(memorial.IsAvailable(false, true)) << reason;
    EXPECT_TRUE(memorial.IsFinished()) << reason;
    memorial.Release();
  }
}

TEST_F(MemorialPrintTest, AnEmoneyPurchasePaysFromTheBalanceAndTakesNoCredit) {
  StartEmoney(1000, false);
  Offer();
  RunToQuestion();
  EXPECT_TRUE(memorial_.GetWindow()->IsPaymentPossible());
  AnswerYes();
  const std::vector<int32_t> messages = RunEmoneyToIdle({});
  EXPECT_EQ(messages, (std::vector<int32_t>{5, kEmoneyPaid}));
  EXPECT_EQ(Balance(), 1000 - kEmoneyCardPrice);
  EXPECT_EQ(Credits(), 1);
  EXPECT_EQ(QueuedMemorials(), 1);
  EXPECT_EQ(EmoneyPrints(), 1);
  EXPECT_EQ(CreditPrints(), 0);
  EXPECT_TRUE(memorial_.IsFinished());
  EXPECT_EQ(GetMemorialEmoneyFlow(), nullptr) << "the dialogue is dropped after its charge";
}

// A balance short of the price is refused by the service with nothing
// taken; the player may try again, but the third refusal of a play ends
// the offers.
TEST_F(MemorialPrintTest, AShortBalanceIsRefusedAndTheThirdRefusalEndsTheOffers) {
  StartEmoney(kEmoneyCardPrice - 1, false);
  ASSERT_TRUE(memorial_.Create(0));
  for (int32_t attempt = 1; attempt <= 3; ++attempt) {
    ASSERT_TRUE(memorial_.IsAvailable(false, true)) << attempt;
    memorial_.StartTotalMemorial(1);
    RunToQuestion();
    AnswerYes();
    const std::vector<int32_t> messages = RunEmoneyToIdle({});
    StopHolding();
    EXPECT_EQ(messages, (std::vector<int32_t>{5, kEmoneyShort})) << attempt;
    EXPECT_EQ(memorial_.IsFinished(), attempt == 3) << attempt;
  }
  EXPECT_FALSE(memorial_.IsAvailable(false, true));
  EXPECT_EQ(Balance(), kEmoneyCardPrice - 1);
  EXPECT_EQ(QueuedMemorials(), 0);
  EXPECT_EQ(EmoneyPrints(), 0);
}

// Past the e-money limit the PIN is asked again: the right one pays, and
// as the use is then over the limit the player is told and the check-in
// ends; three wrong ones end the check-in and every later offer, with
// nothing taken.
TEST_F(MemorialPrintTest, PastTheEmoneyLimitThePinIsAskedAgain) {
  const struct {
    const char *name;
    std::vector<std::string> pins;
    std::vector<int32_t> messages;
    bool paid;
  } kCases[] = {
      {"the right PIN at the second try",
       {"1111", kEmoneyPin},
       {kEmoneyAsk, 13, 14, 16, 13, 14, 15, 5, kEmoneyPaid, kEmoneyOverLimit},
       true},
      {"three wrong PINs", {"1111", "2222", "3333"}, {kEmoneyAsk, 13, 14, 16, 13, 14, 16, 13, 14, 17, kEmoneyCancelled},
       false},
  };
  for (const auto &c : kCases) {
    SetOvcoinDeclined(0);
    StartEmoney(1000, true);
    const int32_t queued = QueuedMemorials(), prints = EmoneyPrints();
    MemorialPrintController memorial;
    active_ = &memorial;
    ASSERT_TRUE(memorial.Create(0));
    ASSERT_TRUE(memorial.IsAvailable(false, true)) << c.name;
    memorial.StartTotalMemorial(1);
    RunToQuestion();
    AnswerYes();
    EXPECT_EQ(RunEmoneyToIdle(c.pins), c.messages) << c.name;
    StopHolding();
    EXPECT_FALSE(IsOvcoinSessionActive()) << c.name;
    EXPECT_NE(IsOvcoinDeclined(), 0) << c.name;
    EXPECT_EQ(QueuedMemorials() - queued, c.paid ? 1 : 0) << c.name;
    EXPECT_EQ(EmoneyPrints() - prints, c.paid ? 1 : 0) << c.name;
    EXPECT_TRUE(memorial.IsFinished()) << c.name;
    EXPECT_EQ(Credits(), 1) << c.name;
    memorial.Release();
    active_ = &memorial_;
    wbq_term();
    creditStarted_ = false;
  }
}

TEST_F(MemorialPrintTest, ACoinPurchaseTakesOneCreditAndQueuesOneCardOnce) {
  StartCredit(2);
  // The play's one stage, with the titles the player wore.
  StageResultData stage = {};
  stage.music_id = 1;
  stage.player.settings.title_parts[0] = 21;
  stage.player.settings.title_parts[1] = 22;
  stage.player.settings.title_parts[2] = 23;
  GetStageResultGameData()->AddStage(stage);
  const uint32_t bought = GetPlayerInfoGameData()->GetPlayerInfoRecord()->print_card_count;
  Offer();
  RunToQuestion();
  AnswerYes();
  const std::vector<std::string> texts = RunToIdle();
  EXPECT_EQ(Credits(), 1);
  EXPECT_EQ(QueuedMemorials(), 1);
  EXPECT_EQ(CreditPrints(), 1);
  EXPECT_EQ(GetPlayerInfoGameData()->GetPlayerInfoRecord()->print_card_count, bought + 1);
  EXPECT_TRUE(Showed(texts, u"　　生成します。"));
  EXPECT_EQ(FirstFrameOf(kYesVoice) >= 0, true);
  // The card's face reads the record: its template, the titles and the
  // stage.
  const RealGeneratorSlot *slot = nullptr;
  for (int32_t i = 0; i < kRealGeneratorSlots && !slot; ++i)
    if (GetRealGeneratorSlot(i)->kind == kMemorialCardKind) slot = GetRealGeneratorSlot(i);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->options.option_int[0], kTotalMemorialCard);
  CourseResultView face;
  UnpackCourseResultOptions(&slot->options, &face);
  EXPECT_EQ(face.title_part_id, 21);
  EXPECT_EQ(std::vector<int32_t>(face.carried, face.carried + 2), (std::vector<int32_t>{22, 23}));
  EXPECT_EQ(face.tracks[0].music_id, 1);
  // The offer is spent: asked again it neither asks nor charges.
  EXPECT_FALSE(memorial_.IsAvailable(false, true));
  memorial_.StartTotalMemorial(1);
  RunToIdle();
  EXPECT_EQ(Credits(), 1);
  EXPECT_EQ(QueuedMemorials(), 1);
}

TEST_F(MemorialPrintTest, WithoutCreditsTheYesIsRefusedAndOnlyNoEndsTheQuestion) {
  StartCredit(0);
  Offer();
  RunToQuestion();
  Script("0 knob 0 512\n1 knob 1 512\n6 knob 0 460\n14 button 3 down\n15 button 3 up\n22 knob 0 520\n"
         "30 button 3 down\n31 button 3 up\n");
  const std::vector<std::string> texts = RunToIdle();
  EXPECT_TRUE(Showed(texts, u"クレジットが不足していマス"));
  EXPECT_GE(FirstFrameOf(kRefusedVoice), 0);
  EXPECT_GE(FirstFrameOf(kNoVoice), 0);
  EXPECT_EQ(FirstFrameOf(kYesVoice), -1);
  EXPECT_EQ(QueuedMemorials(), 0);
  EXPECT_EQ(CreditPrints(), 0);
}

// The credit is gone between the answer and the charge: the charge is
// refused, the player is told, and nothing is queued.
TEST_F(MemorialPrintTest, ARefusedChargeQueuesNothingAndTellsThePlayer) {
  StartCredit(1);
  Offer();
  RunToQuestion();
  AnswerYes();
  for (int32_t i = 0; i < 300 && !memorial_.GetWindow()->IsDecided(); ++i) Frame(memorial_);
  ASSERT_TRUE(memorial_.GetWindow()->IsYes());
  CreditConsume(kCreditKindPlay);
  ASSERT_EQ(Credits(), 0);
  const std::vector<std::string> texts = RunToIdle();
  EXPECT_TRUE(TraceHas("Can't Pay CREDIT"));
  EXPECT_TRUE(Showed(texts, u"お支払いできませんでした。"));
  EXPECT_EQ(QueuedMemorials(), 0);
  EXPECT_EQ(CreditPrints(), 0);
  EXPECT_FALSE(memorial_.IsFinished());
}

// Every slot holds a card of another kind: the paid card would find no
// place, so nothing is charged.
TEST_F(MemorialPrintTest, NoFreePrintSlotChargesNothing) {
  StartCredit(1);
  for (int32_t i = 0; i < kRealGeneratorSlots; ++i)
    ASSERT_TRUE(AddRealGeneratorCard(kOtherCard, 3, 0, 0, nullptr, 0, 0, 0, 0.75f));
  Offer();
  RunToQuestion();
  AnswerYes();
  const std::vector<std::string> texts = RunToIdle();
  EXPECT_EQ(Credits(), 1);
  EXPECT_TRUE(Showed(texts, u"クレジットは使われていません。"));
  EXPECT_EQ(QueuedMemorials(), 0);
}

TEST_F(MemorialPrintTest, ACancelDuringTheQuestionAnswersNo) {
  StartCredit(1);
  Offer();
  RunToQuestion();
  Script("0 knob 0 512\n1 knob 1 512\n6 knob 0 460\n");
  for (int32_t i = 0; i < 10; ++i) Frame(memorial_);
  memorial_.RequestCancel();
  RunToIdle();
  EXPECT_FALSE(memorial_.GetWindow()->IsYes());
  EXPECT_GE(FirstFrameOf(kNoVoice), 0);
  EXPECT_EQ(Credits(), 1);
  EXPECT_EQ(QueuedMemorials(), 0);
}

// Without its package the question cannot be shown: nobody can answer
// it, so it is a no and the offer ends without a charge.
TEST_F(MemorialPrintTest, AQuestionThatCannotBeShownIsANo) {
  StartCredit(1);
  ASSERT_TRUE(GraphicUtility::ReleasePackage(kMemorialQuestionPackage, true));
  Offer();
  RunToIdle();
  EXPECT_FALSE(memorial_.GetWindow()->IsYes());
  EXPECT_EQ(memorial_.GetWindow()->GetQuestionLayer(), nullptr);
  EXPECT_EQ(Credits(), 1);
  EXPECT_EQ(QueuedMemorials(), 0);
}

// A coin thrown in while a card is asked for gives the player the full
// time again: 20 seconds, 15 for a track's card.
TEST_F(MemorialPrintTest, ACoinDuringTheQuestionGivesTheFullTimeAgain) {
  constexpr int32_t kLeft = 3;
  StartCredit(1);
  MenuFrame *frame = CreateMenuFrame(5, 40);
  ASSERT_NE(frame, nullptr);
  const struct {
    int32_t kind, seconds;
  } kCases[] = {{kMemorialTotal, 20}, {kMemorialTrack, 15}};
  for (const auto &c : kCases) {
    MemorialPrintController memorial;
    active_ = &memorial;
    ASSERT_TRUE(memorial.Create(0));
    ASSERT_TRUE(memorial.IsAvailable(false, true)) << c.kind;
    if (c.kind == kMemorialTrack) memorial.StartTrackMemorial(0, 1);
    else memorial.StartTotalMemorial(1);
    for (int32_t i = 0; i < 300 && !(memorial.IsBusy() && memorial.GetWindow()->GetQuestionLayer()); ++i)
      Frame(memorial);
    ASSERT_TRUE(memorial.IsBusy()) << c.kind;
    frame->SetTimer(kLeft, true);
    Frame(memorial);
    EXPECT_EQ(frame->GetRemaining(), kLeft) << c.kind << ": no coin, no change";
    ASSERT_EQ(wbq_credit_coin_throw(kCreditKindPlay, 1), WBQ_OK);
    Frame(memorial);
    EXPECT_EQ(frame->GetRemaining(), c.seconds) << c.kind;
    memorial.RequestCancel();
    for (int32_t i = 0; i < 300 && !memorial.IsIdle(); ++i) Frame(memorial);
    memorial.Release();
    active_ = &memorial_;
  }
  DestroyMenuFrame();
}

TEST_F(MemorialPrintTest, TheCardReminderPlaysOnlyOnAnIdleWindow) {
  memorial_.Create(0);
  ASSERT_TRUE(memorial_.ShowCardRemind());
  Frame(memorial_);
  ASSERT_NE(memorial_.GetWindow()->GetRemindLayer(), nullptr);
  EXPECT_FALSE(memorial_.ShowCardRemind());
  RunToIdle();
  EXPECT_EQ(memorial_.GetWindow()->GetRemindLayer(), nullptr);
}

class MemorialGuideTest : public PopupsTest {
 protected:
  void SetUp() override {
    PopupsTest::SetUp();
    ASSERT_TRUE(guide_.Create(70));
    ASSERT_NE(guide_.GetPictureLayer(), nullptr);
  }
  void TearDown() override {
    guide_.Release();
    PopupsTest::TearDown();
  }
  // Frames from the explanation's start until the guide is idle again.
  int32_t RunInfo() {
    guide_.ShowTotalInfo();
    int32_t frames = 0;
    for (; frames < 1000 && !(frames > 0 && guide_.IsIdle()); ++frames) Frame(guide_);
    EXPECT_TRUE(guide_.IsIdle());
    return frames;
  }
  MemorialPrintGuide guide_;
};

TEST_F(MemorialGuideTest, PicturesChangeOnlyWithTheirFlags) {
  TL2D::CLayer *picture = guide_.GetPictureLayer();
  EXPECT_FALSE(picture->IsVisible());
  guide_.SetPictures(true, false, 67);
  picture = guide_.GetPictureLayer();
  EXPECT_TRUE(picture->IsVisible());
  picture->SetVisible(false);
  guide_.SetPictures(true, false, 10);  // the same flags: untouched
  EXPECT_FALSE(guide_.GetPictureLayer()->IsVisible());
  guide_.SetPictures(true, true, 67);
  EXPECT_TRUE(guide_.GetPictureLayer()->IsVisible());
  guide_.SetPictures(false, false, 67);  // built, hidden
  ASSERT_NE(guide_.GetPictureLayer(), nullptr);
  EXPECT_FALSE(guide_.GetPictureLayer()->IsVisible());
}

TEST_F(MemorialGuideTest, StartClosesAnExplanationOnlyAfterItCouldBeRead) {
  const int32_t unattended = RunInfo();
  Script("0 button 3 down\n");
  const int32_t held = RunInfo();
  EXPECT_EQ(unattended - held, 301 - 31);
  EXPECT_EQ(FramesOf(90).size(), 2u);
}

}  // namespace
}  // namespace result_popups_test
