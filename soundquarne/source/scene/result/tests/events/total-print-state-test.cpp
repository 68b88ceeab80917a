// The total result's last states, run frame by frame to its end with START
// pressed through the chain: the memorial offer, which explains a card
// once and asks for it on its keypad key; and the last wait, which
// without a generated card pending passes at once and opens no window,
// and with one still printing opens the print error window with its
// message and holds the chain until SERVICE gives the print up, then
// plays out and the chain ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app-debug-trace.h"
#include "app-font-component.h"
#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "device-card-unit.h"
#include "device-table.h"
#include "events/events-fixture.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "gamehelper-printed-cards.h"
#include "network-answers.h"
#include "ovm-serv.h"
#include "result-memorial-payment.h"
#include "result-memorial-print.h"
#include "scene-generator-error.h"
#include "total-result-scene.h"

namespace result_events_test {
namespace {

constexpr int32_t kPrintFrameLimit = 8000, kStartEvery = 20, kHeldFrames = 300;

std::string StartPressesThroughTheChain() {
  std::string lines;
  for (int32_t frame = kStartEvery; frame < kPrintFrameLimit; frame += kStartEvery)
    lines += std::to_string(frame) + " button 3 down\n" + std::to_string(frame + 1) + " button 3 up\n";
  return lines;
}

class TotalPrintStateTest : public EventWindowTest {
 protected:
  void TearDown() override {
    SetMemorialPaymentHooks(nullptr);
    OvmServ::Shutdown();
    EventWindowTest::TearDown();
  }
  static bool Traced(const char *state) {
    const std::string wanted = std::string("TR.") + state;
    for (const std::string &line : ReadDebugTrace())
      if (line.find(wanted) != std::string::npos) return true;
    return false;
  }
  // keys: what the card unit's pad reads this frame, after the devices.
  void Step(CTotalResultScene &scene, const std::function<void()> &keys = nullptr) {
    UpdateIODevices();
    if (keys) keys();
    OvmServ::Update();
    scene.MoveMain(false);
    scene.OnRender();
    TL2D::Period(1.0f / 60.0f);
    ++frame_;
  }
  // The frame the scene first traced `state` in; -1 past the limit.
  int32_t Reach(CTotalResultScene &scene, const char *state) {
    for (; frame_ < kPrintFrameLimit; Step(scene))
      if (Traced(state)) return frame_;
    return -1;
  }
  void Attach(CTotalResultScene &scene) {
    ClearDebugTraces();
    Script(StartPressesThroughTheChain());
    OvmServ::Init();
    ASSERT_TRUE(scene.OnAttachScene(0));
    scene.LoadInThread();
    scene.OnLoaded();
  }
  static void Detach(CTotalResultScene &scene) {
    scene.OnDetachScene();
    CMenuBG2::Destroy();
    CShutter::Destroy();
  }
  int32_t frame_ = 0;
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
  Detach(scene);
}

TEST_F(TotalPrintStateTest, APrintingCardHoldsTheChainUntilServiceGivesItUp) {
  static const GenesisCardDefinition kPrintingCard = {};
  RealGeneratorSlot *slot = GetRealGeneratorSlot(3);
  slot->card = &kPrintingCard;
  slot->kind = 5;
  slot->state = kSlotPrinting;
  CTotalResultScene scene;
  Attach(scene);
  ASSERT_GE(Reach(scene, "StateFuncGeneratorPrint"), 0) << ::testing::PrintToString(ReadDebugTrace());
  for (int32_t i = 0; i < kHeldFrames; ++i) Step(scene);
  EXPECT_FALSE(Traced("StateFuncEnd")) << "START does not end the wait";
  CGeneratorError_OLD *window = scene.GetGeneratorError();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->GetFontComponent("text"), nullptr);
  const std::string message = window->GetFontComponent("text")->GetFont()->GetText();
  EXPECT_NE(message.find("\x88\xf3\x8d\xfc\x83G\x83\x89\x81["), std::string::npos) << message;  // "印刷エラー", code page 932

  musicselect_test::StopIoScript();
  Script("1 button 1 down\n2 button 1 up\n");
  ASSERT_GE(Reach(scene, "StateFuncEnd"), 0);
  EXPECT_EQ(slot->state, kSlotAbandoned);
  EXPECT_TRUE(window->IsIdleAndSettled());
  Detach(scene);
}

// A printer that takes cards, and no payment kind the player can use:
// the card is offered, asked for, and answered no.
int32_t TwoCardsFree() { return 2; }
const MemorialPaymentHooks kPrinterOnly = {nullptr, nullptr, nullptr, nullptr, nullptr, TwoCardsFree};
constexpr int32_t kTotalInfoSeen = 32, kTotalMemorialKey = 9;

TEST_F(TotalPrintStateTest, TheMemorialOfferExplainsOnceAndAsksForTheCardOnItsKey) {
  ASSERT_TRUE(network_testing::DeliverCommonAnswer(
      "<qn5_common><event><info><event_id __type=\"str\">TOTAL_MEMORIAL_ENABLE</event_id></info></event></qn5_common>"));
  SetMemorialPaymentHooks(&kPrinterOnly);
  ASSERT_EQ(GetPlayerMainParam(kTotalInfoSeen), 0);
  CTotalResultScene scene;
  Attach(scene);
  ASSERT_GE(Reach(scene, "StateFuncMemorialSetup"), 0) << ::testing::PrintToString(ReadDebugTrace());
  CCardUnitDevice *unit = GetCardUnitDevice();
  ASSERT_NE(unit, nullptr);
  // The pad's bit of key 9 (the pad is wired in its own order), down
  // every other frame so that it is pressed in any frame between two
  // START presses.
  uint16_t nine = 0;
  for (int32_t bit = 0; bit < 16 && nine == 0; ++bit) {
    unit->ApplyKeyWord(static_cast<uint16_t>(1u << bit));
    if (unit->IsKeyHeld(kTotalMemorialKey)) nine = static_cast<uint16_t>(1u << bit);
  }
  for (; frame_ < kPrintFrameLimit && !Traced("StateFuncEnd");
       Step(scene, [&] { unit->ApplyKeyWord(frame_ % 2 == 0 ? nine : 0); })) {
  }
  ASSERT_TRUE(Traced("StateFuncEnd"));
  EXPECT_TRUE(Traced("StateFuncMemorialPrint"));
  EXPECT_NE(GetPlayerMainParam(kTotalInfoSeen), 0);
  ASSERT_NE(scene.GetMemorialGuide(), nullptr);
  EXPECT_NE(scene.GetMemorialGuide()->GetInfoLayer(), nullptr);
  ASSERT_NE(scene.GetTotalMemorial(), nullptr);
  EXPECT_TRUE(scene.GetTotalMemorial()->IsIdle());
  EXPECT_EQ(CountRealGeneratorCards(kRealGeneratorAnyState, kMemorialCardKind), 0);
  Detach(scene);
}

}  // namespace
}  // namespace result_events_test
