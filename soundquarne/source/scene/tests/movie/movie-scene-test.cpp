// The movie scene on the real dispatcher, called by a scripted caller with
// a mode: the story movies written at test time, the shutter's and the
// frame's packages from the content manifests, the board's input script,
// and a movie clock that follows the frames.
#include <gtest/gtest.h>

#include <climits>

#include "app-dispatcher.h"
#include "app-frame-timing.h"
#include "app-shutter.h"
#include "media-movie-player.h"
#include "scene-appeal-card-window.h"
#include "scene-movie.h"
#include "scene-stand-in-script.h"
#include "support/movie-scene-world.h"
#include "tl2d-package-loader.h"
#include "ui-cabinet-clock.h"
#include "ui-shop-closing.h"

namespace {

using namespace scene_test;

class MovieSceneTest : public app_component_test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    WriteScenePackages(root);
    WriteStoryMovies(root, 96, 160);
    GetMoviePlayer()->SetClock(&MovieClock, nullptr);
    CreateVideoLibrary();
    scene_standin::Journal().clear();
    scene_standin::ScriptStoryMovieNumbers(0, 0);
    g_movieMs = 0;
    g_returned = kNoReturn;
    SetFrameTimingMode(GetFrameTiming(), 0);
  }
  void TearDown() override {
    dispatcher_.reset();
    CShutter::Destroy();
    GetMoviePlayer()->Release();
    GetMoviePlayer()->SetClock(nullptr, nullptr);
    ClearGraphicPackageTable();
    ComponentTest::TearDown();
  }

  void Start(intptr_t mode) {
    g_mode = mode;
    dispatcher_ = std::make_unique<CDispatcher>(kTable);
    ASSERT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
  }
  // One frame: the dispatcher, the engine and the board, the shutter, and
  // the movie clock by the frame timing's rate.
  void RunFrame() {
    dispatcher_->RunFrame();
    Frame();
    UpdateShutter();
    g_movieMs += 1000.0 / GetFrameTiming()->rate;
  }
  // Frames until the scene returns; the frames it took.
  int RunUntilReturned(int limit) {
    for (int frame = 1; frame <= limit; frame++) {
      RunFrame();
      if (g_returned != kNoReturn) return frame;
    }
    return -1;
  }
  CMovieScene *Scene() { return static_cast<CMovieScene *>(dispatcher_->Find(kMovieSceneProcessId)); }

  std::unique_ptr<CDispatcher> dispatcher_;
};

TEST_F(MovieSceneTest, WithoutAStoryMovieItReturnsAtOnce) {
  for (intptr_t mode : {0, 2, 4, -1}) {
    Start(mode);
    // Six frames are the dispatcher's: call, attach, move, dispose, resume.
    const int frames = RunUntilReturned(40);
    EXPECT_GT(frames, 0) << mode;
    EXPECT_LE(frames, 6) << mode;
    EXPECT_EQ(g_returned, 0) << mode;
    g_returned = kNoReturn;
  }
}

TEST_F(MovieSceneTest, AMissingMovieFileReturnsAtOnce) {
  ASSERT_EQ(system(("rm '" + root + "/movie/last.wmv'").c_str()), 0);
  scene_standin::ScriptStoryMovieNumbers(2, 0);
  Start(2);
  const int frames = RunUntilReturned(40);
  EXPECT_GT(frames, 0);
  EXPECT_LE(frames, 6);
  EXPECT_EQ(g_returned, 0);
  // No card was counted or shown for a movie that was not shown.
  EXPECT_EQ(scene_standin::Journal(), std::vector<std::string>{"story-movie-number 0"});
}

TEST_F(MovieSceneTest, TheSecondMovieSkipsAfterTwoSecondsAndShowsBothCards) {
  // FX held from the first frame with START pressed at frame 30 (too early)
  // and at frame 100 (after two seconds of the movie's 30 a second).
  ScriptButtons("0 button 8 down\n0 button 9 down\n30 button 3 down\n32 button 3 up\n"
                "100 button 3 down\n102 button 3 up\n");
  scene_standin::ScriptStoryMovieNumbers(2, 0);
  Start(2);
  for (int i = 0; i < 4; i++) RunFrame();
  ASSERT_NE(Scene(), nullptr);
  EXPECT_EQ(Scene()->GetMode(), 2);
  EXPECT_EQ(Scene()->GetCardList()[0], 2564);
  EXPECT_EQ(Scene()->GetCardList()[1], 2565);
  int skipAt = -1;
  std::vector<int32_t> shown;
  // Each card's window closes at the latest 240 steps into its show.
  for (int frame = 4; frame < 800 && g_returned == kNoReturn; frame++) {
    RunFrame();
    if (Scene() == nullptr) continue;
    if (skipAt < 0 && Scene()->GetSkipCounter() > 0) skipAt = frame;
    const CAppealCardGetWindow *window = Scene()->GetCardWindow();
    if (window != nullptr && !window->IsDone() && (shown.empty() || shown.back() != window->GetCard()))
      shown.push_back(window->GetCard());
  }
  EXPECT_GE(skipAt, 98);
  EXPECT_LE(skipAt, 104);
  EXPECT_EQ(g_returned, 0);  // mode 2 leaves without the shutter
  EXPECT_EQ(shown, (std::vector<int32_t>{2564, 2565}));
  EXPECT_EQ(scene_standin::Journal(), std::vector<std::string>{"story-movie-number 0"});
  EXPECT_EQ(GetFrameTiming()->mode, 0);
}

TEST_F(MovieSceneTest, ThePrologueEndsAndTheShutterCloses) {
  Start(1);
  const int frames = RunUntilReturned(400);
  EXPECT_GT(frames, 120);  // the whole movie played
  EXPECT_EQ(g_returned, 0);
  EXPECT_EQ(CShutter::GetInstance()->GetState(), kShutterClosed);
  EXPECT_FALSE(GetMoviePlayer()->IsLoaded("prologue_852_8k-10k_30.wmv"));
}

TEST_F(MovieSceneTest, TheAttractPrologueLeavesForTheClosingOnceTheShopIsClosed) {
  // The closing time is this very second, so the watch reads closed.
  CShopClosingWatch *watch = GetShopClosingWatch();
  watch->SetEnabled(true);
  const int32_t now = GetCabinetTime();
  watch->SetClosingTime(now, (int32_t)((uint32_t)now % kSecondsPerCabinetDay));
  ASSERT_EQ(watch->GetState(), ShopClosingUtilitySpace::kShopClosed);
  Start(1);
  const int frames = RunUntilReturned(40);
  watch->SetEnabled(false);
  watch->Update();
  EXPECT_GT(frames, 0);
  EXPECT_LE(frames, 6);
  EXPECT_EQ(g_returned, kMovieReturnShopClosing);
  // Closing soon is not closed: the prologue plays.
  watch->SetEnabled(true);
  watch->SetClosingTime(now, (int32_t)(((uint32_t)now + 900) % kSecondsPerCabinetDay));
  EXPECT_EQ(watch->GetState(), ShopClosingUtilitySpace::kShopClosingSoon);
  g_returned = kNoReturn;
  Start(1);
  for (int i = 0; i < 20; i++) RunFrame();
  watch->SetEnabled(false);
  watch->Update();
  EXPECT_EQ(g_returned, kNoReturn);
}

TEST_F(MovieSceneTest, TheFadeDarkensOverSixteenFrames) {
  ScriptButtons("0 button 8 down\n0 button 9 down\n100 button 3 down\n102 button 3 up\n");
  scene_standin::ScriptStoryMovieNumbers(0, 3);
  Start(3);
  // Once skipped, the counter grows a frame at a time to 16, where the
  // movie ends and the shutter closes.
  int32_t previous = 0;
  int32_t highest = 0;
  for (int frame = 0; frame < 300 && g_returned == kNoReturn; frame++) {
    RunFrame();
    if (Scene() == nullptr) continue;
    const int32_t counter = Scene()->GetSkipCounter();
    if (previous > 0 && previous < 16) {
      EXPECT_EQ(counter, previous + 1);
    }
    previous = counter;
    highest = std::max(highest, counter);
  }
  EXPECT_EQ(highest, 16);
  EXPECT_EQ(g_returned, 0);
  EXPECT_EQ(CShutter::GetInstance()->GetState(), kShutterClosed);
}

}  // namespace
