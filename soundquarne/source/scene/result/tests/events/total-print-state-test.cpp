// The total result's last wait, run frame by frame to its end with START
// pressed through the chain: without a generated card pending it passes
// at once and opens no window; with one still printing the print error
// window opens with its message and holds the chain until SERVICE gives
// the print up, then plays out and the chain ends.
#include <gtest/gtest.h>

#include <string>

#include "app-font-component.h"
#include "events/total-scene-fixture.h"
#include "gamedata-manager.h"
#include "gamehelper-printed-cards.h"
#include "scene-generator-error.h"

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

TEST_F(TotalPrintStateTest, APrintingCardHoldsTheChainUntilServiceGivesItUp) {
  static const GenesisCardDefinition kPrintingCard = {};
  RealGeneratorSlot *slot = GetRealGeneratorSlot(3);
  slot->card = &kPrintingCard;
  slot->kind = 5;
  slot->state = kSlotPrinting;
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

  musicselect_test::StopIoScript();
  Script("1 button 1 down\n2 button 1 up\n");
  ASSERT_GE(Reach(scene, "StateFuncEnd"), 0);
  EXPECT_EQ(slot->state, kSlotAbandoned);
  EXPECT_TRUE(window->IsIdleAndSettled());
  DetachScene(scene);
}

}  // namespace
}  // namespace result_events_test
