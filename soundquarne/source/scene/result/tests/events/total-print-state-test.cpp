// The total result's last states, run frame by frame to its end with START
// pressed through the chain: the memorial offer, which explains a card
// once and asks for it on its keypad key, and whose one purchase, paid,
// queues the card and leaves the offer spent; and the last wait, which
// without a generated card pending passes at once and opens no window,
// and with one still printing opens the print error window with its
// message and holds the chain until SERVICE gives the print up, then
// plays out and the chain ends; a card still to come out is reminded of
// before the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app-font-component.h"
#include "device-card-unit.h"
#include "device-table.h"
#include "events/total-scene-fixture.h"
#include "gamedata-manager.h"
#include "gamehelper-genesis.h"
#include "gamehelper-player.h"
#include "gamehelper-printed-cards.h"
#include "network-answers.h"
#include "pwio-host.h"
#include "pwio.h"
#include "result-memorial-payment.h"
#include "result-memorial-print.h"
#include "scene-generator-error.h"
#include "tl2d-layer.h"

namespace result_events_test {
namespace {

constexpr int32_t kStartEvery = 20, kHeldFrames = 300, kPrintScriptFrames = 8000;

std::string StartPressesThroughTheChain() {
  std::string lines;
  for (int32_t frame = kStartEvery; frame < kPrintScriptFrames; frame += kStartEvery)
    lines += std::to_string(frame) + " button 3 down\n" + std::to_string(frame + 1) + " button 3 up\n";
  return lines;
}

class TotalPrintStateTest : public TotalSceneTest {
 protected:
  void TearDown() override {
    UnloadGenesisCardCatalog();
    SetMemorialPaymentHooks(nullptr);
    TotalSceneTest::TearDown();
  }
  void Attach(CTotalResultScene &scene) {
    Script(StartPressesThroughTheChain());
    AttachScene(scene);
  }
};

TEST_F(TotalPrintStateTest, NothingPendingPassesWithoutTheWindow) {
  CTotalResultScene scene;
  Attach(scene);
  const int32_t print = Reach(scene, "StateFuncGeneratorPrint");
  ASSERT_GE(print, 0) << ::testing::PrintToString(ReadDebugTrace());
  const int32_t end = Reach(scene, "StateFuncEnd");
  ASSERT_GE(end, 0);
  EXPECT_LE(end - print, 3);
  ASSERT_NE(scene.GetGeneratorError(), nullptr);
  EXPECT_EQ(scene.GetGeneratorError()->GetLayerComponent("base"), nullptr) << "the window never opened";
  DetachScene(scene);
}

// A card of the kind in the slot, in the state.
RealGeneratorSlot *PutCard(int32_t index, int32_t kind, int32_t state) {
  static const GenesisCardDefinition kCard = {};
  RealGeneratorSlot *slot = GetRealGeneratorSlot(index);
  slot->card = &kCard;
  slot->kind = kind;
  slot->state = state;
  return slot;
}

TEST_F(TotalPrintStateTest, APrintingCardHoldsTheChainUntilServiceGivesItUp) {
  RealGeneratorSlot *slot = PutCard(3, 5, kSlotPrinting);
  CTotalResultScene scene;
  Attach(scene);
  ASSERT_GE(Reach(scene, "StateFuncGeneratorPrint"), 0) << ::testing::PrintToString(ReadDebugTrace());
  for (int32_t i = 0; i < kHeldFrames; ++i) StepScene(scene);
  EXPECT_FALSE(Traced("StateFuncEnd")) << "START does not end the wait";
  CGeneratorError_OLD *window = scene.GetGeneratorError();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->GetFontComponent("text"), nullptr);
  const std::string message = window->GetFontComponent("text")->GetFont()->GetText();
  EXPECT_NE(message.find("\x88\xf3\x8d\xfc\x83G\x83\x89\x81["), std::string::npos) << message;  // "印刷エラー", code page 932

  device_test::EndScriptBoard();
  Script("1 button 1 down\n2 button 1 up\n");
  ASSERT_GE(Reach(scene, "StateFuncEnd"), 0);
  EXPECT_EQ(slot->state, kSlotAbandoned);
  EXPECT_TRUE(window->IsIdleAndSettled());
  DetachScene(scene);
}

// A card that is not a generated one is still to come out of the printer:
// no print error, but the reminder to take it plays its hold before the
// chain ends.
TEST_F(TotalPrintStateTest, ACardStillToComeOutIsRemindedBeforeTheEnd) {
  constexpr int32_t kRemindHold = 240;
  PutCard(2, 3, kSlotQueued);
  CTotalResultScene scene;
  Attach(scene);
  const int32_t print = Reach(scene, "StateFuncGeneratorPrint");
  ASSERT_GE(print, 0) << ::testing::PrintToString(ReadDebugTrace());
  MemorialPrintController *memorial = scene.GetTotalMemorial();
  ASSERT_NE(memorial, nullptr);
  int32_t reminded = 0;
  for (; frame_ < kTotalSceneFrameLimit && !Traced("StateFuncEnd"); StepScene(scene)) {
    const MemorialPrintWindow *window = memorial->GetWindow();
    if (window && window->GetRemindLayer() && window->GetRemindLayer()->IsVisible()) ++reminded;
  }
  ASSERT_TRUE(Traced("StateFuncEnd"));
  EXPECT_GT(reminded, kRemindHold);
  EXPECT_EQ(scene.GetGeneratorError()->GetLayerComponent("base"), nullptr) << "no print error";
  EXPECT_EQ(memorial->GetWindow()->GetRemindLayer(), nullptr) << "the reminder is gone once it played out";
  DetachScene(scene);
}

// A printer that takes cards, and no payment kind the player can use:
// the card is offered, asked for, and answered no.
int32_t TwoCardsFree() { return 2; }
const MemorialPaymentHooks kPrinterOnly = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                           TwoCardsFree, nullptr, nullptr, nullptr, nullptr};
constexpr int32_t kTotalInfoSeen = 32, kTotalMemorialKey = 9;

// The pad's bit of a key (the pad is wired in its own order); 0 when none.
uint16_t KeyWord(CCardUnitDevice *unit, int32_t key) {
  for (int32_t bit = 0; bit < 16; ++bit) {
    unit->ApplyKeyWord(static_cast<uint16_t>(1u << bit));
    if (unit->IsKeyHeld(key)) return static_cast<uint16_t>(1u << bit);
  }
  return 0;
}

TEST_F(TotalPrintStateTest, TheMemorialOfferExplainsOnceAndAsksForTheCardOnItsKey) {
  ASSERT_TRUE(network_testing::DeliverCommonAnswer(
      "<qn5_common><event><info><event_id __type=\"str\">TOTAL_MEMORIAL_ENABLE</event_id></info></event></qn5_common>"));
  SetMemorialPaymentHooks(&kPrinterOnly);
  ASSERT_EQ(GetPlayerMainParam(kTotalInfoSeen), 0);
  CTotalResultScene scene;
  Attach(scene);
  ASSERT_NE(scene.GetMemorialGuide(), nullptr) << "made with the scene's windows";
  EXPECT_FALSE(scene.GetMemorialGuide()->GetPictureLayer()->IsVisible());
  ASSERT_GE(Reach(scene, "StateFuncMemorialSetup"), 0) << ::testing::PrintToString(ReadDebugTrace());
  CCardUnitDevice *unit = GetCardUnitDevice();
  ASSERT_NE(unit, nullptr);
  // Key 9 down every other frame, so that it is pressed in any frame
  // between two START presses.
  const uint16_t nine = KeyWord(unit, kTotalMemorialKey);
  for (; frame_ < kTotalSceneFrameLimit && !Traced("StateFuncEnd");
       StepScene(scene, [&] { unit->ApplyKeyWord(frame_ % 2 == 0 ? nine : 0); })) {
  }
  ASSERT_TRUE(Traced("StateFuncEnd"));
  EXPECT_TRUE(Traced("StateFuncMemorialPrint"));
  EXPECT_NE(GetPlayerMainParam(kTotalInfoSeen), 0);
  ASSERT_NE(scene.GetMemorialGuide(), nullptr);
  EXPECT_NE(scene.GetMemorialGuide()->GetInfoLayer(), nullptr);
  ASSERT_NE(scene.GetTotalMemorial(), nullptr);
  EXPECT_TRUE(scene.GetTotalMemorial()->IsIdle());
  EXPECT_EQ(CountRealGeneratorCards(kRealGeneratorAnyState, kMemorialCardKind), 0);
  DetachScene(scene);
}

// A printer that takes cards and a coin charge the cabinet always pays.
bool CoinPayable(int32_t kind) { return kind == kMemorialPayCoin; }
MemorialPrice OneCredit(int32_t kind) {
  return kind == kMemorialPayCoin ? MemorialPrice{kMemorialPayCoin, kMemorialGroupCoin, 1} : MemorialPrice{0, 0, 0};
}
bool ChargeTaken(int32_t, int32_t) { return true; }
int32_t ChargePaid(int32_t) { return kMemorialChargePaid; }
void ChargeForgotten() {}
constexpr int32_t kTotalMemorialCard = 853;
const MemorialPaymentHooks kCoinsPaid = {CoinPayable, OneCredit, ChargeTaken, ChargePaid, ChargeForgotten,
                                         TwoCardsFree, nullptr, nullptr, nullptr, nullptr};

// The purchase runs in its own state: the total memorial bought on key 9
// is queued once, the offer comes back spent and the key starts nothing
// more.
TEST_F(TotalPrintStateTest, ABoughtMemorialIsQueuedOnceAndTheOfferComesBackSpent) {
  ASSERT_TRUE(network_testing::DeliverCommonAnswer(
      "<qn5_common><event><info><event_id __type=\"str\">TOTAL_MEMORIAL_ENABLE</event_id></info></event></qn5_common>"));
  SetMemorialPaymentHooks(&kCoinsPaid);
  SetPlayerMainParamFlag(kTotalInfoSeen);
  // The card catalog holds the total memorial's face.
  std::filesystem::create_directories(root_ + "/data/others");
  std::ofstream(root_ + "/data/others/genesis_card.xml")
      << "<genesis_card_data><card id=\"" << kTotalMemorialCard << "\"><info><valid __type=\"u8\">1</valid>"
      << "<volume_type __type=\"u8\">5</volume_type></info></card></genesis_card_data>";
  ASSERT_TRUE(LoadGenesisCardCatalog());
  CTotalResultScene scene;
  Script("100000 button 3 up\n");  // the buttons stay up
  AttachScene(scene);
  ASSERT_GE(Reach(scene, "StateFuncMemorialSelect"), 0) << ::testing::PrintToString(ReadDebugTrace());
  CCardUnitDevice *unit = GetCardUnitDevice();
  ASSERT_NE(unit, nullptr);
  const uint16_t nine = KeyWord(unit, kTotalMemorialKey);
  for (int32_t i = 0; i < kStartEvery && !Traced("StateFuncMemorialPrint"); ++i)
    StepScene(scene, [&] { unit->ApplyKeyWord(i % 2 == 0 ? nine : 0); });
  ASSERT_TRUE(Traced("StateFuncMemorialPrint"));
  MemorialPrintController *memorial = scene.GetTotalMemorial();
  ASSERT_NE(memorial, nullptr);
  auto asking = [&] {
    const MemorialPrintWindow *window = memorial->GetWindow();
    return window && window->GetQuestionLayer() && !window->IsIdle() && memorial->IsBusy();
  };
  for (int32_t i = 0; i < kHeldFrames && !asking(); ++i) StepScene(scene);
  ASSERT_TRUE(asking());
  device_test::EndScriptBoard();
  // The knob turns to yes, START answers.
  Script("0 knob 0 512\n1 knob 1 512\n6 knob 0 460\n14 button 3 down\n15 button 3 up\n");
  ClearDebugTraces();
  ASSERT_GE(Reach(scene, "StateFuncMemorialSelect"), 0) << ::testing::PrintToString(ReadDebugTrace());
  EXPECT_EQ(CountRealGeneratorCards(kRealGeneratorAnyState, kMemorialCardKind), 1)
      << ::testing::PrintToString(ReadDebugTrace());
  unit = GetCardUnitDevice();
  ASSERT_NE(unit, nullptr);
  for (int32_t i = 0; i < 10; ++i) StepScene(scene, [&] { unit->ApplyKeyWord(i % 2 == 0 ? nine : 0); });
  EXPECT_FALSE(Traced("StateFuncMemorialPrint")) << "the offer is spent";
  EXPECT_EQ(CountRealGeneratorCards(kRealGeneratorAnyState, kMemorialCardKind), 1);
  DetachScene(scene);
}

// The board again, with no input and its output written to a trace when
// the link ends.
void StartQuietTracedBoard(const std::string &trace) {
  device_test::EndScriptBoard();
  const std::string script = ::testing::TempDir() + "result-lamps-" + std::to_string(getpid()) + ".txt";
  std::ofstream(script) << "";
  pwio_host_config config = {};
  config.backend = PWIO_BACKEND_SCRIPT;
  config.script_path = script.c_str();
  config.trace_path = trace.c_str();
  ASSERT_EQ(pwio_host_configure(&config), PWIO_OK);
  int status = 0;
  ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
  for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
  ASSERT_TRUE(CreateIODevices());
}

// The START lamp's lines of a trace ("<poll> jrma_control_button_led 6 <on>").
std::vector<std::string> StartLampLines(const std::string &trace) {
  std::ifstream in(trace);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string poll, call, lamp, on;
    words >> poll >> call >> lamp >> on;
    if (call == "jrma_control_button_led" && lamp == "6") lines.push_back(on);
  }
  return lines;
}

// While the offer waits for the player, START blinks a second on, a
// second off, over what the buttons light.
TEST_F(TotalPrintStateTest, StartBlinksWhileTheMemorialOfferWaits) {
  constexpr int32_t kWatchedFrames = 130;
  CTotalResultScene scene;
  Attach(scene);
  ASSERT_GE(Reach(scene, "StateFuncMemorialSelect"), 0) << ::testing::PrintToString(ReadDebugTrace());
  const std::string trace = ::testing::TempDir() + "result-lamps-trace-" + std::to_string(getpid()) + ".txt";
  StartQuietTracedBoard(trace);
  ClearDebugTraces();
  for (int32_t i = 0; i < kWatchedFrames; ++i) StepScene(scene);
  EXPECT_FALSE(Traced("StateFuncGeneratorPrint")) << "the offer still waits";
  device_test::EndScriptBoard();
  EXPECT_EQ(StartLampLines(trace), (std::vector<std::string>{"1", "0", "1"}));
  Script("1 button 3 down\n2 button 3 up\n");
  ASSERT_GE(Reach(scene, "StateFuncGeneratorPrint"), 0);
  DetachScene(scene);
}

}  // namespace
}  // namespace result_events_test
