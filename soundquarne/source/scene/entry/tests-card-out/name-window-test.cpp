// The name entry window over the content's package 48: the wheel wraps
// both ways, the slots around the current position, the eighth letter's
// jump to confirm, blank and refused names becoming the default, the
// countdown's confirm only in input, and the marker's glide.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "card-out-fixture.h"
#include "entry-name-entry.h"
#include "taboo-demo.h"
#include "ui-taboo.h"

namespace name_window_test {

class NameEntryWindowTest : public card_out_test::CardOutTest {
 protected:
  void SetUp() override {
    CardOutTest::SetUp();
    const std::string taboo = taboo_file_demo();
    ASSERT_TRUE(GetTabooList()->Load(taboo.data(), static_cast<int32_t>(taboo.size()), ",", "\n"));
    const int32_t package[] = {48};
    ASSERT_TRUE(GraphicUtility::LoadPackages(package, 1));
    window_ = std::make_unique<CNameEntryWindow>();
    ASSERT_TRUE(window_->Attach());
  }
  void TearDown() override {
    window_.reset();
    CardOutTest::TearDown();
  }
  // Into input with the name.
  void Open(const char *name) {
    window_->SetName(name);
    window_->StartIntro();
    for (int frame = 0; frame < 200 && !window_->IsInInput(); ++frame) Feed();
    ASSERT_TRUE(window_->IsInInput());
  }
  void Feed(bool confirm = false, bool remove = false, int32_t knob = 0) {
    window_->Feed(confirm, remove, knob);
    Frame();
  }

  std::unique_ptr<CNameEntryWindow> window_;
};

TEST_F(NameEntryWindowTest, TheWheelWrapsBothWaysAndItsSlotsShowTheNeighbours) {
  Open("");
  EXPECT_EQ(window_->GetPosition(), 0);
  const int32_t left[] = {42, 43, 44, 45, 46}, right[] = {1, 2, 3, 4, 5};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(window_->SlotPosition(i - 5), left[i]);
    EXPECT_EQ(window_->SlotPosition(i + 1), right[i]);
  }
  Feed(false, false, -1);
  EXPECT_EQ(window_->GetPosition(), kNameDeletePosition);
  EXPECT_STREQ(GetNamePositionPicture(window_->SlotPosition(0)), "name_moji_back");
  Feed(false, false, 1);
  EXPECT_EQ(window_->GetPosition(), 0);
}

TEST_F(NameEntryWindowTest, TheEighthLetterMovesTheWheelToConfirm) {
  Open("");
  for (int32_t i = 0; i < 7; ++i) {
    Feed(true);
    EXPECT_EQ(window_->GetPosition(), 0);
  }
  Feed(true);
  EXPECT_STREQ(window_->GetBuffer().GetText(), "AAAAAAAA");
  EXPECT_EQ(window_->GetPosition(), kNameConfirmPosition);
  Feed(false, true);
  EXPECT_STREQ(window_->GetBuffer().GetText(), "AAAAAAA");
}

// A name given to the window starts the wheel on confirm; a blank or a
// refused one is replaced there by the default and input goes on.
TEST_F(NameEntryWindowTest, BlankAndRefusedNamesBecomeTheDefault) {
  struct Row {
    const char *name;
    bool confirmed;
    const char *after;
  } rows[] = {{"        ", false, "QUARNE"}, {"ADMIN", false, "QUARNE"}, {"TESTER", false, "QUARNE"},
              {"KAZU", true, "KAZU"}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(window_->Attach());
    Open(row.name);
    EXPECT_EQ(window_->GetPosition(), kNameConfirmPosition);
    Feed(true);
    EXPECT_STREQ(window_->GetBuffer().GetText(), row.after);
    Feed();
    EXPECT_EQ(window_->IsInInput(), !row.confirmed);
  }
}

TEST_F(NameEntryWindowTest, TheNameHandedOverBecomesTheDefaultWhenTooLongOrMissing) {
  window_->SetName("NINECHARS");
  EXPECT_STREQ(window_->GetBuffer().GetText(), "QUARNE");
  window_->SetName(nullptr);
  EXPECT_STREQ(window_->GetBuffer().GetText(), "QUARNE");
  window_->SetName("A~B");
  EXPECT_STREQ(window_->GetBuffer().GetText(), "AB") << "a character not on the wheel is skipped";
  char copy[12];
  window_->CopyName(copy, sizeof copy);
  EXPECT_STREQ(copy, "AB");
}

// The countdown's confirm does nothing before and after the input; in it
// the name (or the default) is confirmed.
TEST_F(NameEntryWindowTest, TheCountdownConfirmsOnlyInInput) {
  window_->SetName("");
  window_->StartIntro();
  Feed();
  window_->Confirm();
  Feed();
  EXPECT_FALSE(window_->IsDone());
  for (int frame = 0; frame < 200 && !window_->IsInInput(); ++frame) Feed();
  ASSERT_TRUE(window_->IsInInput());
  window_->Confirm();
  Feed();
  EXPECT_STREQ(window_->GetBuffer().GetText(), "QUARNE");
  EXPECT_FALSE(window_->IsInInput());
  window_->Confirm();
  int frames = 0;
  while (!window_->IsDone() && frames < 200) {
    Feed();
    ++frames;
  }
  EXPECT_TRUE(window_->IsDone());
}

TEST_F(NameEntryWindowTest, ATwoStepTurnGlidesOntoItsTargetIn16Frames) {
  Open("");
  const int32_t start = window_->GetMarkerX();
  Feed(false, false, 2);
  const int32_t target = window_->GetTargetX();
  EXPECT_GT(target, start);
  std::vector<int32_t> drawn = {window_->GetMarkerX()};
  for (int frame = 2; frame <= 16; ++frame) {
    Feed();
    drawn.push_back(window_->GetMarkerX());
  }
  EXPECT_EQ(drawn.back(), target);
  EXPECT_NE(drawn[14], target) << "the 15th frame is still on the way";
  for (size_t i = 1; i < drawn.size(); ++i) EXPECT_GE(drawn[i], drawn[i - 1]);
  EXPECT_LT(drawn[0] - start, (target - start) / 10) << "the curve starts slowly";
}

}  // namespace name_window_test
