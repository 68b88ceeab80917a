// The shared menu frame over its package written at test time, on a
// cabinet run from the I/O board's script, with the sound recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tl2d-graphic-utility.h"
#include "ui-menu-frame.h"
#include "ui-volume.h"
#include "volume/recording-sound.h"
#include "widget/scripted-cabinet.h"
#include "widget/widget-fixture.h"

namespace {

class MenuFrameTest : public ui_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ClearMenuFrameFlag();
  }
  // The volume levels belong to the process: a case's steps would meet the next case.
  void TearDown() override {
    DestroyMenuFrame();
    SetVolumeLevels(0, 0, 0);
    WidgetTest::TearDown();
  }
  // One frame: the cabinet's inputs, the frame's move and render steps,
  // then the period step.
  void Step(MenuFrame *frame, int count = 1) {
    for (int i = 0; i < count; i++) {
      cabinet.Frames(1);
      frame->Update();
      frame->Draw();
      Frame();
    }
  }
  static std::vector<std::string> Digits(const MenuFrame *frame) {
    std::vector<std::string> names;
    for (int i = 0; i < kMenuFrameDigits; i++) names.push_back(frame->GetDigit(i)->GetTextureName());
    return names;
  }
  // Steps until the frame runs, at most a second.
  void OpenFully(MenuFrame *frame) {
    frame->Open();
    for (int i = 0; i < 60 && !frame->IsOpen(); i++) Step(frame);
    ASSERT_TRUE(frame->IsOpen());
  }

  ui_test::ScriptedCabinet cabinet;
  ui_test::RecordingSound sound;
};

TEST_F(MenuFrameTest, CountsDownWithTicksAndIsTimeUpBackAtTheLoop) {
  cabinet.BringUp("");
  MenuFrame *frame = CreateMenuFrame(0, 10);
  ASSERT_TRUE(frame->IsBuilt());
  frame->InitTimer(30, true, true);
  frame->StartTimer();
  EXPECT_FALSE(frame->IsTimerFrozen());
  OpenFully(frame);

  std::vector<int32_t> ticks;
  std::vector<std::string> firstTurnOver;
  int timeUpAt = -1;
  for (int f = 0; f < 40 * 66 && timeUpAt < 0; f++) {
    size_t played = ui_test::PlayedVoices().size();
    Step(frame);
    if (ui_test::PlayedVoices().size() > played) ticks.push_back(frame->GetRemaining());
    if (firstTurnOver.empty() && GraphicUtility::IsLayerAtLabel(frame->GetLayer(3), "loop_timer", 1))
      firstTurnOver = Digits(frame);
    if (frame->IsTimeUp()) timeUpAt = f;
    if (frame->GetRemaining() == 0 && timeUpAt < 0) {
      EXPECT_FALSE(GraphicUtility::IsLayerAtLabel(frame->GetLayer(3), "loop_timer", 0));
    }
  }
  ASSERT_GE(timeUpAt, 0);
  EXPECT_EQ(frame->GetRemaining(), 0);
  EXPECT_EQ(ticks, (std::vector<int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  for (const ui_test::PlayedVoice &voice : ui_test::PlayedVoices()) {
    EXPECT_EQ(voice.bank, 3);
    EXPECT_EQ(voice.voice, 85);
    EXPECT_FALSE(voice.loop);
  }
  // The first loop passed while the frame opened: the pair (29, 28), ones
  // and tens of each.
  EXPECT_EQ(firstTurnOver, (std::vector<std::string>{"time_9_i_eab", "time_2_i_eab", "time_8_i_eab", "time_2_i_eab"}));
  Step(frame);
  EXPECT_EQ(Digits(frame), (std::vector<std::string>{"time_0_i_eab", "time_0_i_eab", "time_0_i_eab", "time_0_i_eab"}));
  EXPECT_EQ(frame->GetLayer(3)->GetPlaySpeed(), 0.0f);
  EXPECT_TRUE(frame->IsTimeUp());
  EXPECT_EQ(frame->GetElapsed(), 30);
}

TEST_F(MenuFrameTest, TimerSettings) {
  cabinet.BringUp("");
  MenuFrame *frame = CreateMenuFrame(2, 10);
  frame->InitTimer(60, true, false);
  frame->SetRemaining(120);
  EXPECT_EQ(frame->GetRemaining(), 60);
  frame->SetRemaining(20);
  frame->AddFiveSeconds();
  EXPECT_EQ(frame->GetRemaining(), 25);
  EXPECT_EQ(frame->GetElapsed(), 35);
  frame->SetTimerEnabled(false);
  EXPECT_TRUE(frame->IsTimerFrozen());
  EXPECT_EQ(frame->GetRemaining(), 99);
  EXPECT_EQ(Digits(frame), (std::vector<std::string>{"time_9_i_eab", "time_9_i_eab", "time_9_i_eab", "time_9_i_eab"}));
  frame->StartTimer();
  EXPECT_TRUE(frame->IsTimerFrozen());  // a disabled timer stays frozen
  frame->SetTimerEnabled(true);
  EXPECT_EQ(frame->GetRemaining(), 60);
}

TEST_F(MenuFrameTest, GuideButtonsAndIcons) {
  cabinet.BringUp("");
  MenuFrame *frame = CreateMenuFrame(2, 10);
  frame->SetGuide(true, false, false, false, true, true);
  const bool shown[kMenuFrameButtons] = {true, false, true, true, true, false, false, false};
  for (int i = 0; i < kMenuFrameButtons; i++) EXPECT_EQ(frame->IsButtonShown(i), shown[i]) << i;
  CULComposition *icons = frame->GetButton(4);
  ASSERT_EQ(icons->GetTextureCount(), 2);
  EXPECT_STREQ(icons->GetTexture(0)->GetTextureName(), "select_13_i_eab");  // row 3, left
  EXPECT_STREQ(icons->GetTexture(1)->GetTextureName(), "select_15_i_eab");  // row 2, right
  EXPECT_TRUE(icons->GetLayer()->IsVisible());

  EXPECT_FALSE(frame->SetSelectIcon(1, 3));  // row 3 has no right texture
  EXPECT_FALSE(frame->SetSelectIcon(2, 1));
  EXPECT_FALSE(frame->SetSelectIcon(0, 7));
  EXPECT_TRUE(frame->SetSelectIcon(0, 0));
  EXPECT_FALSE(icons->GetTexture(2)->IsVisible());  // the empty icon

  frame->SetGuideDefault();
  ASSERT_EQ(icons->GetTextureCount(), 2);
  EXPECT_STREQ(icons->GetTexture(0)->GetTextureName(), "select_08_i_eab");
  EXPECT_STREQ(icons->GetTexture(1)->GetTextureName(), "select_07_i_eab");
  frame->SetButtonOut(0);
  EXPECT_FALSE(frame->IsButtonShown(0));
  frame->ShowButton(8);
  EXPECT_EQ(frame->GetButton(8), nullptr);
}

TEST_F(MenuFrameTest, HeadphoneVolumeSteps) {
  cabinet.BringUp("0 button 10 down\n");
  SetVolumeLevels(10, 10, 0);
  MenuFrame *frame = CreateMenuFrame(2, 10);
  struct VolumeCase {
    int32_t level, step;
  };
  const VolumeCase cases[] = {{0, 1}, {15, 10}, {1, 1}, {5, 5}};
  for (const VolumeCase &c : cases) {
    frame->SetHeadphoneVolume(c.level, false);
    EXPECT_EQ(GetHeadphoneStep(), c.step) << c.level;
  }
  // Guarded: only with the headphones in, the keys on and the guard run out.
  frame->SetVolumeKeysEnabled(true);
  Step(frame);
  EXPECT_TRUE(frame->IsHeadphoneConnected());
  frame->SetHeadphoneVolume(8, true);
  EXPECT_EQ(GetHeadphoneStep(), 5);
  Step(frame, 8);
  frame->SetHeadphoneVolume(8, true);
  EXPECT_EQ(GetHeadphoneStep(), 5);
  Step(frame);  // the 10th frame since the change
  frame->SetHeadphoneVolume(8, true);
  EXPECT_EQ(GetHeadphoneStep(), 8);
  frame->SetVolumeKeysEnabled(false);
  Step(frame, 10);
  frame->SetHeadphoneVolume(3, true);
  EXPECT_EQ(GetHeadphoneStep(), 8);
  EXPECT_EQ(frame->GetLayer(2)->GetCurrentFrame(), 8);  // the indicator at "vol_08"
}

TEST_F(MenuFrameTest, ASecondCreateKeepsTheLayersAndReprioritises) {
  cabinet.BringUp("");
  MenuFrame *frame = CreateMenuFrame(0, 10);
  TL2D::CLayer *bar = frame->GetLayer(0);
  EXPECT_EQ(bar->GetPriority(), TL2D::ToPlayerPriority(13));
  EXPECT_EQ(frame->GetButton(4)->GetLayer()->GetPriority(), TL2D::ToPlayerPriority(11));
  EXPECT_EQ(CreateMenuFrame(4, 20), frame);
  EXPECT_EQ(frame->GetLayer(0), bar);
  EXPECT_EQ(frame->GetMode(), 4);
  EXPECT_EQ(bar->GetPriority(), TL2D::ToPlayerPriority(23));
  EXPECT_EQ(frame->GetLayer(6)->GetPriority(), TL2D::ToPlayerPriority(23));
  EXPECT_EQ(frame->GetButton(4)->GetLayer()->GetPriority(), TL2D::ToPlayerPriority(21));
  EXPECT_EQ(GetMenuFrame(), frame);
}

TEST_F(MenuFrameTest, OpensAndClosesThroughItsLabels) {
  cabinet.BringUp("");
  MenuFrame *frame = CreateMenuFrame(0, 10);
  EXPECT_TRUE(frame->IsIdle());
  EXPECT_FALSE(frame->GetLayer(0)->IsVisible());
  OpenFully(frame);
  EXPECT_TRUE(frame->GetLayer(0)->IsVisible());
  EXPECT_TRUE(frame->GetLayer(6)->IsVisible());  // the top frame in mode 0
  frame->Close();
  for (int i = 0; i < 60 && !frame->IsIdle(); i++) Step(frame);
  EXPECT_TRUE(frame->IsIdle());
}

TEST_F(MenuFrameTest, AFrameWhoseLayersFailLeavesTheMissingObjectsAlone) {
  cabinet.BringUp("0 button 10 down\n");
  ClearGraphicPackageTable();  // package 8 cannot be found
  MenuFrame *frame = CreateMenuFrame(0, 10);
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->IsBuilt());
  frame->SetVolumeKeysEnabled(true);
  frame->Open();
  frame->InitTimer(30, true, true);
  frame->StartTimer();
  frame->SetRemaining(10);
  frame->SetGuide(true, true, true, true, false, false);
  frame->SetGuideDefault();
  frame->SetSkipButtonVisible(true);
  frame->SetPriority(30);
  frame->SetOverlayPriorities();
  frame->SetVisible(true);
  frame->SetHeadphoneVolume(4, false);
  Step(frame, 3);
  frame->Close();
  EXPECT_FALSE(frame->IsOpen());
  EXPECT_FALSE(frame->IsTimeUp());
  EXPECT_EQ(frame->GetButton(0), nullptr);
  EXPECT_EQ(frame->GetDigit(0), nullptr);
  EXPECT_EQ(CreateMenuFrame(2, 10), frame);
}

}  // namespace
