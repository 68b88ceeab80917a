// The yes/no prompt over package 212, driven by knob turns from the I/O
// board's script: it opens on no, only a turn towards the other answer
// switches, a decision waits for a switch to settle, and forcing no
// always plays the switch.
#include "musicselect-yes-no.h"
#include "panels/panels-fixture.h"
#include "widgets/clip-labels.h"

namespace musicselect_test {
namespace {

using MusicSelectComponent::CMusicSelectYesNo;
const char kAnswerClip[] = "yes_no_usr/confirmation_yn_usr";

class YesNoTest : public PanelsTest {
 protected:
  void OpenToChoosing() {
    prompt_.Setup();
    ASSERT_NE(prompt_.GetLayer(), nullptr);
    prompt_.SetText("BUY?");
    prompt_.Open();
    for (int32_t frame = 0; frame < 60 && !prompt_.IsChoosing(); ++frame) Frame(prompt_);
    ASSERT_TRUE(prompt_.IsChoosing());
  }
  bool AnswerAt(const char *label) {
    TL2D::CMovieClip *clip = FindChildClip(prompt_.GetLayer(), kAnswerClip);
    return clip && clip->IsAtFrameLabel(label);
  }
  void RunToClosed() {
    for (int32_t frame = 0; frame < 200 && !prompt_.IsClosed(); ++frame) Frame(prompt_);
    ASSERT_TRUE(prompt_.IsClosed());
  }

  CMusicSelectYesNo prompt_;
};

TEST_F(YesNoTest, OpensOnNoAndOnlyALeftTurnSwitchesToYes) {
  Script("0 knob 0 512\n1 knob 1 512\n70 knob 0 560\n90 knob 0 500\n");
  OpenToChoosing();
  EXPECT_EQ(prompt_.GetChoice(), CMusicSelectYesNo::kNo);
  EXPECT_EQ(prompt_.GetMessage(), "BUY?");
  struct Seen {
    int32_t frame;
    CMusicSelectYesNo::Choice choice;
  };
  const Seen kSeen[] = {{85, CMusicSelectYesNo::kNo}, {100, CMusicSelectYesNo::kYes}};
  for (const Seen &seen : kSeen) {
    while (frames_ < seen.frame) Frame(prompt_);
    EXPECT_EQ(prompt_.GetChoice(), seen.choice) << "frame " << seen.frame;
  }
  prompt_.Decide();
  RunToClosed();
  EXPECT_TRUE(prompt_.IsYes());
  EXPECT_FALSE(prompt_.GetLayer()->IsVisible());
}

TEST_F(YesNoTest, ADecisionWaitsForTheSwitchToSettle) {
  Script("0 knob 0 512\n1 knob 1 512\n70 knob 0 440\n");
  OpenToChoosing();
  while (!prompt_.IsYes()) Frame(prompt_);
  prompt_.ChooseNo();
  EXPECT_EQ(prompt_.GetChoice(), CMusicSelectYesNo::kSwitching);
  prompt_.Decide();
  Frame(prompt_);
  EXPECT_EQ(prompt_.GetChoice(), CMusicSelectYesNo::kNo);
  RunToClosed();
  EXPECT_FALSE(prompt_.IsYes());
}

TEST_F(YesNoTest, ForcingNoWhileNoShowsStillPlaysTheSwitch) {
  Script("0 knob 0 512\n1 knob 1 512\n");
  OpenToChoosing();
  ASSERT_EQ(prompt_.GetChoice(), CMusicSelectYesNo::kNo);
  prompt_.ForceNo();
  EXPECT_TRUE(AnswerAt("yes_no"));
  EXPECT_EQ(prompt_.GetChoice(), CMusicSelectYesNo::kSwitching);
  // Choosing no again when no shows plays nothing.
  Frame(prompt_);
  ASSERT_EQ(prompt_.GetChoice(), CMusicSelectYesNo::kNo);
  prompt_.ChooseNo();
  EXPECT_EQ(prompt_.GetChoice(), CMusicSelectYesNo::kNo);
}

}  // namespace
}  // namespace musicselect_test
