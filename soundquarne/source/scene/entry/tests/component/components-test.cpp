// The entry components on the recording device over the content's
// packages: the common opening and closing, the attention windows, the
// card prompt and the inquiry message, the yes/no panels and the PIN
// panels.
#include <gtest/gtest.h>

#include "app-debug-trace.h"
#include "entry-components.h"
#include "support/entry-fixture.h"

namespace {

using namespace CardEntryComponent;

constexpr int32_t kPriority = kEntryComponentPriority;

class ComponentsTest : public entry_test::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ASSERT_TRUE(LoadEntryPackages());
  }
  template <class Component>
  void OpenFully(Component *component) {
    component->Open();
    ASSERT_GT(RunUntil(component, [component] { return component->IsOpen(); }), 0);
  }
};

int32_t LabelFrame(const TL2D::CLayer *layer, const char *label) { return layer->GetLabelFrame(label); }

TEST_F(ComponentsTest, ANeverOpenedComponentIsClosedRightAfterCreate) {
  CCardEntryError error;
  ASSERT_TRUE(error.Create(kPriority));
  EXPECT_TRUE(error.IsClosed());
  EXPECT_FALSE(error.IsVisible());
}

// The state changes on the Update after the one that saw "loop".
TEST_F(ComponentsTest, IsOpenTurnsTrueOnTheUpdateAfterLoopIsReached) {
  CCardEntryError error;
  ASSERT_TRUE(error.Create(kPriority));
  error.Open();
  TL2D::CLayer *layer = error.GetMainLayer();
  ASSERT_NE(layer, nullptr);
  bool reached = false;
  for (int frame = 0; frame < 200 && !reached; ++frame) {
    error.Update();
    reached = IsRootPastLabel(layer, "loop");
    if (!reached) Frame();
  }
  ASSERT_TRUE(reached);
  EXPECT_FALSE(error.IsOpen());
  error.Update();
  EXPECT_TRUE(error.IsOpen());
}

TEST_F(ComponentsTest, ACommandWhileOpeningReplacesItAtTheNextUpdate) {
  CCardEntryError error;
  ASSERT_TRUE(error.Create(kPriority));
  error.Open();
  Run(&error, 3);
  error.Close();
  EXPECT_FALSE(error.IsOpen());
  EXPECT_FALSE(error.IsClosed());
  error.Update();
  EXPECT_EQ(error.GetMainLayer()->GetCurrentFrame(), LabelFrame(error.GetMainLayer(), "out"));
  EXPECT_GT(RunUntil(&error, [&error] { return error.IsClosed(); }), 0);
  EXPECT_FALSE(error.IsVisible());
}

TEST_F(ComponentsTest, OpenOnAnOpenComponentRestartsTheOpening) {
  CCardEntryError error;
  ASSERT_TRUE(error.Create(kPriority));
  OpenFully(&error);
  error.Open();
  error.Update();
  EXPECT_FALSE(error.IsOpen());
  EXPECT_EQ(error.GetMainLayer()->GetCurrentFrame(), LabelFrame(error.GetMainLayer(), "in"));
  EXPECT_GT(RunUntil(&error, [&error] { return error.IsOpen(); }), 0);
}

TEST_F(ComponentsTest, TheErrorPictureShowsFromTheFirstFrameAndGoesWhenClosing) {
  CCardEntryError error;
  ASSERT_TRUE(error.Create(kPriority));
  error.Draw();
  EXPECT_EQ(GetLastMessage(), "CCardEntryError::Draw ");
  error.ShowSprite("error_01");
  error.Update();
  error.Draw();
  EXPECT_EQ(GetLastMessage(), "CCardEntryError::Draw*");
  EXPECT_STREQ(error.GetSprite(), "error_01");
  OpenFully(&error);
  error.Close();
  error.Update();
  EXPECT_EQ(error.GetSprite(), nullptr) << "the window animates out empty";
}

TEST_F(ComponentsTest, TheWarningPictureShowsOnlyOnceTheWindowIsOpen) {
  CCardEntryWarning warning;
  ASSERT_TRUE(warning.Create(kPriority));
  warning.Open();
  Run(&warning, 2);
  EXPECT_STREQ(warning.GetText().GetText(), "entry_02check06");
  EXPECT_FALSE(warning.GetText().IsShown()) << "during the in-animation";
  ASSERT_GT(RunUntil(&warning, [&warning] { return warning.IsOpen(); }), 0);
  EXPECT_TRUE(warning.GetText().IsShown());
  warning.Close();
  ASSERT_GT(RunUntil(&warning, [&warning] { return warning.IsClosed(); }), 0);
  warning.Open();
  warning.Update();
  EXPECT_FALSE(warning.GetText().IsShown()) << "hidden again until the next loop";
}

TEST_F(ComponentsTest, ThePlainCardPromptAndItsConnectingSwitch) {
  CCardEntryWaitCard wait;
  ASSERT_TRUE(wait.Create(kPriority));
  EXPECT_FALSE(wait.HasQr()) << "no partner connection here";
  EXPECT_STREQ(wait.GetLayer(0)->GetName(), "entry_01_no_qr");
  EXPECT_TRUE(wait.IsClosed());
  wait.Open();
  ASSERT_GT(RunUntil(&wait, [&wait] { return wait.IsOpen(); }), 0);
  wait.StartConnecting();
  wait.Update();
  EXPECT_FALSE(wait.IsOpen());
  EXPECT_FALSE(wait.IsConnecting()) << "not before the prompt went out and the loop came in";
  ASSERT_GT(RunUntil(&wait, [&wait] { return wait.IsConnecting(); }), 0);
  EXPECT_FALSE(wait.GetLayer(0)->IsVisible());
  EXPECT_TRUE(wait.GetLayer(1)->IsVisible());
  wait.CloseConnecting();
  ASSERT_GT(RunUntil(&wait, [&wait] { return wait.IsClosed(); }), 0);
  EXPECT_FALSE(wait.GetLayer(1)->IsVisible());
}

TEST_F(ComponentsTest, TheInquiryMessageChangesWithoutReplayingTheOpening) {
  CCardEntryCardInquire inquire;
  ASSERT_TRUE(inquire.Create(kPriority));
  OpenFully(&inquire);
  EXPECT_EQ(inquire.GetMessageKind(), 0);
  inquire.SetMessageKind(1);
  Run(&inquire, 1);
  EXPECT_TRUE(inquire.IsOpen());
  EXPECT_EQ(inquire.GetMessageKind(), 1);
}

TEST_F(ComponentsTest, TheAgreementsCursorSoundAndItsDecision) {
  CCardEntryAgreement agreement;
  ASSERT_TRUE(agreement.Create(kPriority));
  OpenFully(&agreement);
  ui_test::PlayedVoices().clear();
  agreement.SetChoice(1);
  agreement.SetChoice(1);
  EXPECT_EQ(Voices(), std::vector<int32_t>{11}) << "the same choice twice sounds once";
  agreement.SetChoice(0);
  EXPECT_EQ(Voices(), (std::vector<int32_t>{11, 11}));
  agreement.Decide();
  Run(&agreement, 30);
  EXPECT_TRUE(agreement.IsDeciding()) << "a decision without a choice waits";
  EXPECT_FALSE(agreement.IsOpen());
  EXPECT_FALSE(agreement.IsClosed());
  agreement.SetChoice(2);
  agreement.Decide();
  EXPECT_GT(RunUntil(&agreement, [&agreement] { return agreement.IsClosed(); }), 0);
  EXPECT_EQ(agreement.GetChoice(), 2);
}

TEST_F(ComponentsTest, TheNotTiedGuidesChoiceMovesFromNoToYesAndDecides) {
  CCardEntryNotTiedOVPassGuide guide;
  ASSERT_TRUE(guide.Create(kPriority));
  OpenFully(&guide);
  guide.OpenChoice();
  ASSERT_GT(RunUntil(&guide, [&guide] { return guide.IsChoiceIdle(); }), 0);
  TL2D::CLayer *page = guide.GetLayer(1);
  TL2D::CMovieClip *choice = TL2D::CreateMovieClip(page, "confirmation_new");
  ASSERT_NE(choice, nullptr);
  guide.SetChoice(1);
  EXPECT_EQ(choice->GetCurrentFrame(), choice->GetLabelFrame("yes")) << "from no choice";
  guide.SetChoice(2);
  Run(&guide, 40);
  guide.SetChoice(1);
  choice = TL2D::CreateMovieClip(page, "confirmation_new");
  EXPECT_EQ(choice->GetCurrentFrame(), choice->GetLabelFrame("no_yes")) << "from no";
  guide.Decide();
  guide.Update();
  EXPECT_FALSE(guide.IsChoiceIdle());
  ASSERT_GT(RunUntil(&guide, [&guide] { return guide.IsChoiceIdle(); }), 0);
  EXPECT_GT(RunUntil(&guide, [&guide] { return guide.IsChoiceOutDone(); }), 0);
  guide.Close();
  EXPECT_GT(RunUntil(&guide, [&guide] { return guide.IsClosed(); }), 0);
}

// Marks lit: the lit count in the order of the mark clips.
int32_t LitMarks(TL2D::CLayerBase *keypad, int32_t marks) {
  static const char *const kMarks[] = {"up_key_01_usr",   "up_key_02_usr",   "up_key_03_usr",   "up_key_04_usr",
                                       "down_key_01_usr", "down_key_02_usr", "down_key_03_usr", "down_key_04_usr"};
  int32_t lit = 0;
  for (int32_t i = 0; i < marks; ++i) {
    TL2D::CMovieClip *mark = TL2D::CreateMovieClip(keypad, kMarks[i]);
    if (mark != nullptr && mark->IsVisible()) ++lit;
  }
  return lit;
}

TEST_F(ComponentsTest, ThePinPanelLightsAMarkADigit) {
  CCardEntryAuthPassword panel;
  ASSERT_TRUE(panel.Create(kPriority));
  ASSERT_NE(panel.GetKeypadLayer(), nullptr);
  OpenFully(&panel);
  for (int32_t count : {0, 3, 4}) {
    panel.SetDigitCount(count);
    Run(&panel, 1);
    EXPECT_EQ(LitMarks(panel.GetKeypadLayer(), 4), count);
  }
}

TEST_F(ComponentsTest, TheRegistrationPanelsConfirmationRow) {
  CCardEntryRegistPassword panel;
  ASSERT_TRUE(panel.Create(kPriority));
  OpenFully(&panel);
  panel.SetRowOffset(4);
  panel.SetDigitCount(2);
  Run(&panel, 1);
  EXPECT_EQ(LitMarks(panel.GetKeypadLayer(), 8), 6);
  EXPECT_EQ(panel.SetTitleKind(1), 0);
  EXPECT_EQ(panel.GetTitleKind(), 1);
}

}  // namespace
