// The operator's id display: the START gesture that opens it, what closes
// it, and the ids it prints.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kzm-std.h"
#include "netinfo/netinfo-cabinet.h"
#include "tl2d-print.h"
#include "ui-serial-number.h"

namespace {

// These cases play scripted START presses to the id display on a test cabinet and check when it
// opens, when it closes and what it prints. Open brings up the board with a script, then credits,
// engine and display; RunTo steps both together, and IsShown or the recorded print lines give the
// result. A script belongs to one bring-up, so a case that needs several calls TearDown and SetUp
// itself and sets frame_ back to 0 before the next Open.
std::vector<std::string> g_printedIds;

void RecordIdLine(TL2D::SystemPrintContext *context, const char *text) {
  g_printedIds.push_back(std::to_string(context->x) + "," + std::to_string(context->y) + " " +
                         text);
}

class SerialNumberTest : public overlay_test::NetworkCabinetTest {
 protected:
  void Open(const std::string &script) {
    BringUp(script);
    StartCredits();
    StartEngine();
    display_ = std::make_unique<CDispSerialNumber>();
    ASSERT_TRUE(display_->Attach());
    SetSerialDisplayMode(kSerialDisplayAttract);
  }
  // Must also work with no display: cases that loop end on a SetUp without an Open, and the
  // framework then tears down once more.
  void TearDown() override {
    if (display_) display_->Detach();
    display_.reset();
    SetSerialDisplayMode(kSerialDisplayOff);
    NetworkCabinetTest::TearDown();
  }
  // Moves the display up to (not including) frame `to`.
  void RunTo(int32_t to) {
    for (; frame_ < to; ++frame_) {
      // The devices are updated first, so Move sees the buttons of the same script frame.
      // RunTo(100) runs frames 0 to 99.
      UpdateIODevices();
      display_->Move();
    }
  }

  std::unique_ptr<CDispSerialNumber> display_;
  int32_t frame_ = 0;
};

// Three presses of START from frame 10; the third one's release frame.
std::string Gesture(int32_t second, int32_t third, int32_t release) {
  // Gesture(20, 30, 200) presses at 10, 20 and 30 and lets go at 11, 21 and 200, so the third
  // press is the one held.
  return "10 button 3 down\n11 button 3 up\n" + std::to_string(second) + " button 3 down\n" +
         std::to_string(second + 1) + " button 3 up\n" + std::to_string(third) +
         " button 3 down\n" + std::to_string(release) + " button 3 up\n";
}

TEST_F(SerialNumberTest, GestureOpensOnlyWhenPressedInTimeAndHeld) {
  struct Case {
    const char *what;
    std::string script;
    bool shownAt150;
  } cases[] = {
      {"three presses, held to frame 120", Gesture(20, 30, 200), true},
      {"released before frame 120", Gesture(20, 30, 100), false},
      {"third press after 60 frames", Gesture(40, 75, 200), false},
      {"two presses only", "10 button 3 down\n11 button 3 up\n20 button 3 down\n", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    frame_ = 0;
    Open(c.script);
    // Even the good gesture must not have opened yet here: three presses are not enough without
    // the hold.
    RunTo(100);
    EXPECT_FALSE(display_->IsShown());
    RunTo(150);
    EXPECT_EQ(display_->IsShown(), c.shownAt150);
    TearDown();
    SetUp();
  }
}

TEST_F(SerialNumberTest, ReleasedGestureStartsAgain) {
  // Released at 100, then a fresh gesture from frame 160.
  Open(Gesture(20, 30, 100) +
       "160 button 3 down\n161 button 3 up\n170 button 3 down\n171 button 3 up\n"
       "180 button 3 down\n");
  // The second gesture's last press, at 180, has been held for 120 frames by now.
  RunTo(300);
  EXPECT_TRUE(display_->IsShown());
}

TEST_F(SerialNumberTest, IdsCloseAfter1200FramesOrAtStart) {
  Open(Gesture(20, 30, 200));
  RunTo(150);
  ASSERT_TRUE(display_->IsShown());
  // The ids opened somewhere between frames 100 and 149, so 1200 frames later falls between 1300
  // and 1349: still shown here, gone by 1400. START is not pressed again, so only the time can
  // close them.
  RunTo(1300);
  EXPECT_TRUE(display_->IsShown());
  RunTo(1400);
  EXPECT_FALSE(display_->IsShown());
}

TEST_F(SerialNumberTest, StartPressClosesTheIds) {
  Open(Gesture(20, 30, 200) + "400 button 3 down\n");
  RunTo(400);
  ASSERT_TRUE(display_->IsShown());
  // Runs frames 400 and 401, the press and one more.
  RunTo(402);
  EXPECT_FALSE(display_->IsShown());
}

TEST_F(SerialNumberTest, CreditIgnoresTheGestureAndClosesTheIds) {
  Open(Gesture(20, 30, 200));
  // The credit is there before the first press, so the whole gesture goes unheard. The second half
  // adds it after the ids have opened, and a single frame must then close them.
  ASSERT_EQ(wbq_credit_service(), WBQ_OK);
  RunTo(150);
  EXPECT_FALSE(display_->IsShown());

  TearDown();
  SetUp();
  frame_ = 0;
  Open(Gesture(20, 30, 200));
  RunTo(150);
  ASSERT_TRUE(display_->IsShown());
  ASSERT_EQ(wbq_credit_service(), WBQ_OK);
  RunTo(151);
  EXPECT_FALSE(display_->IsShown());
}

TEST_F(SerialNumberTest, OnlyTheAttractModeListens) {
  for (int32_t mode : {kSerialDisplayOff, kSerialDisplayOther}) {
    SCOPED_TRACE(mode);
    frame_ = 0;
    Open(Gesture(20, 30, 200));
    // Replaces the attract mode that Open has just set.
    SetSerialDisplayMode(mode);
    EXPECT_FALSE(IsSerialDisplayEnabled());
    RunTo(150);
    EXPECT_FALSE(display_->IsShown());
    TearDown();
    SetUp();
  }
}

TEST_F(SerialNumberTest, ShownIdsArePrintedRightAligned) {
  Open(Gesture(20, 30, 200));
  std_setenv("/env/profile/software_id", "ABC0123456789");
  std_setenv("/env/profile/system_id", "SYS-0001");
  std_setenv("/env/profile/hardware_id", "HW-0002");
  TL2D::SystemPrintContext context = {};
  context.enabled = true;
  TL2D::SystemPrintLink link = {&context, RecordIdLine, nullptr, 0};
  TL2D::SetSystemPrintLink(&link);
  g_printedIds.clear();
  // Rendered before the gesture, with the recorder already linked, to show that hidden ids print
  // nothing.
  display_->Render();
  EXPECT_TRUE(g_printedIds.empty());
  RunTo(150);
  display_->Render();
  // The link and its context live on this case's stack, so they are unhooked before it returns.
  TL2D::SetSystemPrintLink(nullptr);
  // The 13 characters of the software id are cut to 12, and the rows lie 16 apart.
  EXPECT_EQ(g_printedIds, (std::vector<std::string>{"660,1202 SOFTWARE ID ABC012345678",
                                                    "660,1218  SYSTEM  ID SYS-0001",
                                                    "660,1234 HARDWARE ID HW-0002"}));
  EXPECT_EQ(context.alignH, 2);
  EXPECT_EQ(context.font, 1);
}

}  // namespace
