// The message window's modes and the universal window's hold and close.
#include <gtest/gtest.h>

#include "tl2d-movie-clip.h"
#include "tl2d-sprite.h"
#include "ui-message-window.h"
#include "ui-universal-window.h"
#include "windows/window-fixture.h"

namespace ui_window_test {
namespace {

using MessageWindowTest = WindowTest;

// Frames until the window is finished, at most `limit`; -1 when it is not.
static int FramesToFinish(WindowTest *test, CMessageWindow *window, int limit) {
  int frames = 0;
  while (frames < limit && !window->IsFinished()) {
    test->RunOne([&] {
      window->Update();
      window->ShowText();
      window->Draw();
    });
    ++frames;
  }
  return window->IsFinished() ? frames : -1;
}

TEST_F(MessageWindowTest, ModesWaitCloseOrVanish) {
  struct Case {
    int32_t mode;
    int startFrame;  // -1: none
    int finished;    // frames until finished; -1: still open at 400
    std::vector<WindowVoice> voices;
  } cases[] = {
      // The loop is reached at frame 20, the wait runs 180 frames and
      // the closing 10 more.
      {kMessageWait, -1, 211, {{89, false, false}, {93, false, false}}},
      {kMessageWait, 50, 61, {{89, false, false}, {93, false, false}}},
      {kMessageWaitSkippable, 50, 61, {{89, false, false}, {93, false, false}}},
      // START during the opening does not shorten it.
      {kMessageWait, 5, 211, {{89, false, false}, {93, false, false}}},
      {kMessageStay, 50, -1, {{89, false, false}}},
      {7, -1, 21, {{89, false, false}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " start " << c.startFrame);
    WindowVoices().clear();
    PressStartAt(c.startFrame);
    CMessageWindow window;
    window.Open("はい", c.mode);
    EXPECT_EQ(window.GetPriority(), kMessagePriority);
    EXPECT_EQ(FramesToFinish(this, &window, 400), c.finished);
    EXPECT_EQ(WindowVoices(), c.voices);
  }
}

TEST_F(MessageWindowTest, StayClosesAfterTheRequestAndTheNextShowText) {
  PressStartAt(-1);
  CMessageWindow window;
  window.Open("待って", kMessageStay);
  EXPECT_EQ(FramesToFinish(this, &window, 100), -1);
  window.RequestClose();
  EXPECT_EQ(FramesToFinish(this, &window, 100), 11);
  // A second opening starts again without the old request.
  window.Open("もう一度", kMessageStay);
  EXPECT_EQ(FramesToFinish(this, &window, 100), -1);
}

using UniversalWindowTest = WindowTest;

// Frames until the window is idle again, at most `limit`; -1 when not.
static int FramesToIdle(WindowTest *test, CUniversalWindow *window, int limit, bool requestAt50) {
  for (int frame = 0; frame < limit; frame++) {
    if (requestAt50 && frame == 50) window->RequestClose();
    test->RunOne([&] {
      window->Update();
      window->Draw();
    });
    if (window->IsIdle() && !window->IsActive()) return frame + 1;
  }
  return -1;
}

TEST_F(UniversalWindowTest, ClosableClosesAfterTheHoldOrAtStart) {
  struct Case {
    bool closable;
    int startFrame;
    bool request;
    int idle;
  } cases[] = {
      // Holding from the 21st update; the counter passes 180 at the
      // 181st; "out_end" ten frames after "out", then the finishing
      // update.
      {true, -1, false, 192},
      {true, 60, false, 72},
      {false, 60, false, -1},
      {false, -1, true, 62},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "closable " << c.closable << " start " << c.startFrame);
    PressStartAt(c.startFrame);
    CUniversalWindow window;
    ASSERT_TRUE(window.Create(20));
    window.SetText("[c:ffffff]ようこそ");
    window.Open(c.closable);
    EXPECT_EQ(FramesToIdle(this, &window, 400, c.request), c.idle);
    window.Release();
  }
}

TEST_F(UniversalWindowTest, SecondOpeningHoldsAgainAndTheTextFades) {
  PressStartAt(-1);
  CUniversalWindow window;
  ASSERT_TRUE(window.Create(20));
  window.SetText("ようこそ");
  window.Open(true);
  EXPECT_EQ(FramesToIdle(this, &window, 400, false), 192);
  window.Open(true);
  EXPECT_EQ(FramesToIdle(this, &window, 400, false), 192);
  EXPECT_FALSE(window.IsVisible());
  window.Open(false);
  for (int i = 0; i < 30; i++) RunOne([&] {
      window.Update();
      window.Draw();
    });
  EXPECT_EQ(window.GetState(), kUniversalHolding);
  EXPECT_FLOAT_EQ(window.GetTextAlpha(), 1.0f);
}

// The image of an "[img:" tag sits by "text_usr" (at 10, 10) and takes
// the clip's alpha while the window opens, full alpha while it holds.
TEST_F(UniversalWindowTest, InlineImageFollowsTheTextClip) {
  PressStartAt(-1);
  CUniversalWindow window;
  ASSERT_TRUE(window.Create(20));
  window.SetText("[img:text_wait 5,6]ようこそ");
  window.Open(false);
  struct Seen {
    int32_t state, sprites, x, y;
    float alpha, textAlpha;
  };
  std::vector<Seen> seen;
  for (int frame = 0; frame < 30; frame++) {
    RunOne([&] {
      window.Update();
      if (window.GetLayer() != nullptr)
        TL2D::CreateMovieClip(window.GetLayer(), "text_usr")->SetColor(0.5f, 1, 1, 1);
      TL2D::ResetDrawSprites(TL2D::GetSpritePools());
      window.Draw();
      Seen s = {window.GetState(), TL2D::GetSpritePools()->perFrameCount, 0, 0, 0, window.GetTextAlpha()};
      if (s.sprites > 0) {
        const TL2D::CMovieClip *clip = TL2D::GetSpritePools()->perFrame[0].GetRootClip();
        clip->GetPosition(&s.x, &s.y);
        clip->GetColor(&s.alpha, nullptr, nullptr, nullptr);
      }
      seen.push_back(s);
    });
  }
  ASSERT_EQ(window.GetInlineItems().items.size(), 1u);
  const Seen &opening = seen[5];
  EXPECT_EQ(opening.state, kUniversalOpening);
  ASSERT_EQ(opening.sprites, 1);
  EXPECT_EQ(opening.x, 15);
  EXPECT_EQ(opening.y, 16);
  EXPECT_FLOAT_EQ(opening.alpha, 0.5f);
  EXPECT_FLOAT_EQ(opening.textAlpha, 0.5f);
  const Seen &holding = seen[29];
  EXPECT_EQ(holding.state, kUniversalHolding);
  ASSERT_EQ(holding.sprites, 1);
  EXPECT_FLOAT_EQ(holding.alpha, 1.0f);
  EXPECT_FLOAT_EQ(holding.textAlpha, 1.0f);
}

}  // namespace
}  // namespace ui_window_test
