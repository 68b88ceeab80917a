// The developer table's generator select test on the engine over a
// recording device (no package loaded, so the menu runs without its
// layers), its inputs played by the I/O board's script back end: the menu
// opens with the developer's allowance only over a listed generator, BT-A
// closes it and so ends the test, and the cabinet's own allowance (none)
// is back once the test has ended; the test's announcements of a pull's
// unlocks run to their end one after the other.
#include <gtest/gtest.h>

#include <memory>

#include "device-script-board.h"
#include "devtest-generator-select.h"
#include "entry-generator-select.h"
#include "gamedata-manager.h"
#include "harness/io-script.h"
#include "support/generator-fixture.h"
#include "tl2d-running-engine-fixture.h"
#include "ui-default-font-set.h"

namespace {

class GeneratorSelectRowTest : public tl2d_test::RunningEngineTest {
 protected:
  void SetUp() override {
    RunningEngineTest::SetUp();
    CreateAllGameData();
  }
  void TearDown() override {
    test_.reset();
    device_test::EndScriptBoard();
    ReleaseDefaultFontSet();
    DestroyAllGameData();
    RunningEngineTest::TearDown();
  }
  // Frames of the board and the test until it reports done.
  int RunUntilDone(int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      UpdateIODevices();
      const bool done = test_->Update(false, 0);
      test_->Draw();
      if (done) return frame;
    }
    return -1;
  }

  std::unique_ptr<TeldaneTest::GeneratorSelectTest> test_ =
      std::unique_ptr<TeldaneTest::GeneratorSelectTest>(
          static_cast<TeldaneTest::GeneratorSelectTest *>(CreateGeneratorSelectTest()));
};

TEST_F(GeneratorSelectRowTest, WithoutAGeneratorTheTestEndsAtOnce) {
  device_test::StartScriptBoard("", "generator-row-empty");
  test_->Init(false, 0);
  EXPECT_FALSE(test_->IsMenuOpen());
  EXPECT_EQ(RunUntilDone(5), 1);
  test_->Term();
}

TEST_F(GeneratorSelectRowTest, TheMenuOpensOverAListedGeneratorAndBtAEndsIt) {
  ASSERT_EQ(GetGeneratorTypeInfoData()->StoreGeneratorType(entry_test::PlainGenerator(5, "Autumn", 1)), 1);
  device_test::StartScriptBoard(musicselect_test::ScriptPress(20, 4), "generator-row-back");
  test_->Init(false, 0);
  ASSERT_TRUE(test_->IsMenuOpen());
  EXPECT_GE(test_->GetMenu()->GetMaxPulls(), 1);
  EXPECT_NE(std::string(test_->GetMenu()->GetNameText()).find("Autumn"), std::string::npos);
  EXPECT_GT(RunUntilDone(400), 20);
  EXPECT_TRUE(test_->GetMenu()->IsClosed());
  EXPECT_FALSE(test_->GetMenu()->IsDone()) << "going back buys nothing";
  test_->Term();
  EXPECT_EQ(GetGeneratorSelectLinks().maxPulls(), 0);
}

TEST_F(GeneratorSelectRowTest, TheUnlockAnnouncementsRunToTheirEndInTurn) {
  device_test::StartScriptBoard("", "generator-row-unlocks");
  test_->Init(false, 0);
  const GeneratorSelectLinks &links = GetGeneratorSelectLinks();
  for (int32_t kind : {kGeneratorUnlockAppealCard, kGeneratorUnlockCrew}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(links.openUnlock(kind, kind == kGeneratorUnlockCrew ? 1 : 4001, 20));
    int frames = 0;
    for (bool done = false; !done && frames < 600; ++frames) {
      UpdateIODevices();
      done = links.stepUnlock();
      links.drawUnlock();
    }
    EXPECT_LT(frames, 600) << "the window ends by itself";
    links.closeUnlock();
  }
  test_->Term();
}

}  // namespace
