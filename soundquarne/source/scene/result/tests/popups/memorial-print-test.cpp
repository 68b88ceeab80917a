// The memorial card offer over its packages as the manifests lay them
// out, paid by the cabinet's own payment rules on the credit library: when
// a card is offered at all, the coin purchase that queues one card and
// takes one credit, the refusals that take nothing and queue nothing but
// tell the player, the cancel, the one purchase an offer allows; and the
// guide's pictures and explanation pages.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app-debug-trace.h"
#include "entry-payment.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-player.h"
#include "gamehelper-genesis.h"
#include "gamehelper-player.h"
#include "gamehelper-printed-cards.h"
#include "network-entry.h"
#include "popups/popups-fixture.h"
#include "result-memorial-payment.h"
#include "result-memorial-print.h"
#include "support/entry-credit.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "wbq.h"

namespace result_popups_test {
namespace {

constexpr int32_t kTotalMemorialCard = 853, kOtherCard = 7;
constexpr int32_t kRefusedVoice = 3, kYesVoice = 72, kNoVoice = 73;

int32_t g_memorialCapacity = 0;

MemorialPrice EntryMemorialPrice(int32_t kind) {
  const PaymentPriceInfo info = MakePaymentPrice(kind);
  return {info.kind, info.paymentClass, info.price};
}
int32_t TestPrinterCapacity() { return g_memorialCapacity; }

// What the shell installs, with a printer that takes as many cards as
// the case says.
const MemorialPaymentHooks kCabinetPayment = {IsPaymentKindAvailable, EntryMemorialPrice,  ConsumeByPaymentType,
                                              GetConsumeResult,       ResetConsumeRequest, TestPrinterCapacity};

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
    SetMemorialPaymentHooks(&kCabinetPayment);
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
    if (creditStarted_) wbq_term();
    UnloadGenesisCardCatalog();
    PopupsTest::TearDown();
  }

  // The credit library with one credit a coin, a play and a printed card
  // one credit each.
  void StartCredit(int coins) {
    entry_test::StartEntryCredit("memorial-" + std::to_string(++credits_), {}, coins);
    creditStarted_ = true;
    wbq_credit_options options = {};
    ASSERT_EQ(wbq_credit_get_option_blocking(&options), WBQ_OK);
    options.bytes[8] = 1;
    ASSERT_EQ(wbq_credit_update_option_blocking(&options), WBQ_OK);
  }

  void Offer() {
    ASSERT_TRUE(memorial_.Create(0));
    ASSERT_TRUE(memorial_.IsAvailable(false, true));
    memorial_.StartTotalMemorial(1);
  }
  // Frames until the question waits for its answer.
  void RunToQuestion() {
    for (int32_t i = 0; i < 300 && !Asking(); ++i) Frame(memorial_);
    ASSERT_TRUE(Asking());
  }
  bool Asking() const {
    const MemorialPrintWindow *window = memorial_.GetWindow();
    return window && window->GetQuestionLayer() && !window->IsIdle() && memorial_.IsBusy() &&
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

TEST_F(MemorialPrintTest, NothingIsOfferedInFreePlayOrToAnEmoneyPlayer) {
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

TEST_F(MemorialPrintTest, ACoinPurchaseTakesOneCreditAndQueuesOneCardOnce) {
  StartCredit(2);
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
  // The card's face reads the record: its template comes first.
  const RealGeneratorSlot *slot = nullptr;
  for (int32_t i = 0; i < kRealGeneratorSlots && !slot; ++i)
    if (GetRealGeneratorSlot(i)->kind == kMemorialCardKind) slot = GetRealGeneratorSlot(i);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->options.option_int[0], kTotalMemorialCard);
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
