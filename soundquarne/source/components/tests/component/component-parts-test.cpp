// A 2D component's parts and life: layers by name, texts that follow their
// placeholders, and the step counter through Reset, ResetState and
// Restart.
#include <gtest/gtest.h>

#include "component-fixture.h"
#include "tl2d-clip-raw.h"
#include "tl2d-movie-clip.h"

namespace app_component_test {
namespace {

// Covers a component's named layers and texts, its step counter, and CLayerComponent used by
// itself. AddMainAndName is the plan for tests that want a component already set up: Restart leads
// to Setup, which passes it step 0, and it adds the layer before the text because a text is
// refused while its layer is missing. At later steps it returns at once, so the parts are added
// once per restart. Other tests pass a null plan and add parts by hand. Expected frames come from
// the labels of the test movies: "in" 0, "active" 10 and "out" 20 in "scene", "loop" 5 in "part".
void AddMainAndName(ProbeComponent *self, int32_t step) {
  if (step != 0) return;
  ASSERT_TRUE(self->AddLayerComponent("main", kTestPackage, "scene", 10, 0, nullptr));
  ASSERT_TRUE(self->AddFontComponent("name", 0, "main", "name_usr", kWhiteText, false, "%s", "text"));
}

// IsIdle looks at pending waits and triggers, while IsIdleAndSettled also depends on the step:
// with nothing pending it is false at step 1 and true at step -1.
TEST_F(ComponentTest, CountersOfResetResetStateAndRestart) {
  ProbeComponent component(AddMainAndName);
  EXPECT_TRUE(component.IsIdleAndSettled());
  component.Restart();
  // Setup read step 0 and stored 1 before it ran the plan.
  EXPECT_EQ(component.GetStep(), 1);
  EXPECT_NE(component.GetLayerComponent("main"), nullptr);
  EXPECT_TRUE(component.IsIdle());
  EXPECT_FALSE(component.IsIdleAndSettled());

  // The wait gives Reset something pending to drop.
  component.StartWait(-1, true);
  EXPECT_FALSE(component.IsIdle());
  EXPECT_TRUE(component.Reset());
  // Reset removes the layers, texts and waits but keeps the step; ResetState is what takes it back
  // to -1.
  EXPECT_EQ(component.GetStep(), 1);
  EXPECT_EQ(component.GetLayerComponent("main"), nullptr);
  EXPECT_EQ(component.GetFontComponent("name"), nullptr);
  EXPECT_TRUE(component.IsIdle());
  EXPECT_FALSE(component.IsIdleAndSettled());

  component.ResetState();
  EXPECT_EQ(component.GetStep(), -1);
  EXPECT_TRUE(component.IsIdleAndSettled());

  component.Restart();
  // One setup for each Restart; Reset and ResetState ran none.
  EXPECT_EQ(component.setups.size(), 2u);
  EXPECT_EQ(component.GetStep(), 1);
}

TEST_F(ComponentTest, ANameAddedTwiceLeavesOneLayer) {
  int32_t free = FreeLayers();
  ProbeComponent component(nullptr);
  ASSERT_TRUE(component.AddLayerComponent("main", kTestPackage, "scene", 10, 0, nullptr));
  // The second add uses another movie and a start label, so frame 5, where "loop" begins in
  // "part", shows that the new layer took the name. The pool being down by one, not two, shows
  // that the old layer was given back.
  ASSERT_TRUE(component.AddLayerComponent("main", kTestPackage, "part", 10, 0, "loop"));
  EXPECT_EQ(FreeLayers(), free - 1);
  EXPECT_EQ(component.GetLayerComponent("main")->GetFrame(), 5);
  component.ClearAll();
  EXPECT_EQ(FreeLayers(), free);
}

TEST_F(ComponentTest, ANewLayerStartsHiddenAtAlphaZeroPlayingFromFrameZero) {
  ProbeComponent component(nullptr);
  ASSERT_TRUE(component.AddLayerComponent("main", kTestPackage, "scene", 10, 0, nullptr));
  TL2D::CLayer *layer = component.GetLayerComponent("main")->GetLayer();
  EXPECT_FALSE(layer->IsVisible());
  EXPECT_EQ(layer->GetCurrentFrame(), 0);
  EXPECT_TRUE(layer->IsPlaying());
  // The layer is still hidden here, and its frame advances from 0 to 1 all the same: playing does
  // not depend on being visible.
  Frame();
  EXPECT_EQ(layer->GetCurrentFrame(), 1);
  EXPECT_FALSE(component.AddLayerComponent("bad", kTestPackage, "nomovie", 10, 0, nullptr));
  EXPECT_FALSE(component.AddLayerComponent("bad", "component/none.ifs", "scene", 10, 0, nullptr));
  // A failed add leaves no entry under its name, whether the movie or the package was missing.
  EXPECT_EQ(component.GetLayerComponent("bad"), nullptr);
}

TEST_F(ComponentTest, FontsFollowAMovingPlaceholderAndHideIt) {
  ProbeComponent component(AddMainAndName);
  component.Restart();
  CLayerComponent *main = component.GetLayerComponent("main");
  main->Show();
  CFontComponent *name = component.GetFontComponent("name");
  EXPECT_EQ(name->GetFont()->GetAlignment(), kFontAlignDefault);
  EXPECT_STREQ(name->GetFont()->GetText(), "text");
  // The first entry is the placeholder's own position in the movie; the other two move it away
  // from there.
  const float moves[][2] = {{100, 200}, {140, 260}, {400, 90}};
  for (const auto &move : moves) {
    Frame();
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(main->GetLayer(), "name_usr");
    ASSERT_NE(clip, nullptr);
    // The clip is moved after the engine's frame and before Update, so the position read below is
    // the one the text has to follow.
    TL2D::SetPivotPositionById(clip->GetId(), move[0], move[1]);
    // Shown on purpose, so that finding it hidden after Update proves that Update hid it.
    clip->SetVisible(true);
    int32_t x = 0, y = 0;
    clip->GetPosition(&x, &y);
    component.Update();
    EXPECT_TRUE(name->GetFont()->IsPlaced());
    // The text's x includes its own offset, which is taken off before the comparison with the
    // clip's x.
    EXPECT_EQ(name->GetFont()->GetX() - static_cast<int32_t>(name->GetFont()->offsetX), x) << move[0];
    EXPECT_FALSE(clip->IsVisible());
  }
  name->SetText("%d", 42);
  EXPECT_STREQ(name->GetFont()->GetText(), "42");
  component.HideFonts();
  EXPECT_FALSE(name->GetFont()->IsVisible());
  component.ShowFonts();
  EXPECT_TRUE(name->GetFont()->IsVisible());
}

TEST_F(ComponentTest, AFontNeedsItsLayer) {
  ProbeComponent component(nullptr);
  // Refused because no layer is called "main" yet; the same name succeeds once the layer is there.
  // The 1 is an alignment, given where the other form takes a format string.
  EXPECT_FALSE(component.AddFontComponent("name", 0, "main", "name_usr", kWhiteText, false, 1, nullptr));
  ASSERT_TRUE(component.AddLayerComponent("main", kTestPackage, "scene", 10, 0, nullptr));
  EXPECT_TRUE(component.AddFontComponent("name", 0, "main", "name_usr", kWhiteText, true, 1, nullptr));
  EXPECT_EQ(component.GetFontComponent("name")->GetFont()->GetAlignment(), 1);
  // A hidden layer places nothing.
  Frame();
  component.Update();
  EXPECT_FALSE(component.GetFontComponent("name")->GetFont()->IsPlaced());
}

TEST_F(ComponentTest, LayerComponentAnswersForWhatIsMissing) {
  // With no layer, questions about having finished answer true, so a caller waiting for an end is
  // not held up. Lookups give -1 and changes report false.
  CLayerComponent none;
  EXPECT_EQ(none.GetFrame(), -1);
  EXPECT_EQ(none.GetLabelFrame("in"), -1);
  EXPECT_TRUE(none.IsClipPastLabel("/", "out", 0));
  EXPECT_TRUE(none.IsRootAtEnd());
  EXPECT_TRUE(none.IsClipAtLastFrame("part"));
  EXPECT_FALSE(none.IsTextBoxVisible());
  EXPECT_FALSE(none.GotoLabel("/", "in", true, true));
  EXPECT_FALSE(none.SetClipVisible("/", false));
  EXPECT_FALSE(none.SetClipTexture("name_usr", kTestPackage, "swatch"));
  EXPECT_FALSE(none.AttachClipMovie("name_usr", kTestPackage, "part"));
  none.Show();
  none.Stop();

  CLayerComponent layer;
  ASSERT_TRUE(layer.Create(kTestPackage, "scene", 10, true));
  EXPECT_EQ(layer.GetLabelFrame("out"), 20);
  EXPECT_EQ(layer.GetLabelFrame("nolabel"), -1);
  EXPECT_FALSE(layer.GotoLabel("/", "nolabel", true, true));
  EXPECT_FALSE(layer.GotoLabel("nothing", "in", true, true));
  // A missing clip or label counts as passed, although GotoLabel with the same names fails.
  EXPECT_TRUE(layer.IsClipPastLabel("nothing", "in", 0));
  EXPECT_TRUE(layer.IsClipPastLabel("/", "nolabel", 0));
  // The root stands at frame 0 and "active" starts at 10.
  EXPECT_FALSE(layer.IsClipPastLabel("/", "active", 0));
  EXPECT_FALSE(layer.IsRootPastActive());
  EXPECT_FALSE(layer.SetClipVisible("nothing", true));
  EXPECT_TRUE(layer.SetClipVisible("/", true));
  EXPECT_FALSE(layer.SetClipTexture("nothing", kTestPackage, "swatch"));
  EXPECT_FALSE(layer.SetClipTexture("name_usr", kTestPackage, "nothing"));
  EXPECT_FALSE(layer.SetClipTexture("name_usr", "component/none.ifs", "swatch"));
  EXPECT_TRUE(layer.SetClipTexture("name_usr", kTestPackage, "spare"));
  // The guarded form reports true even for an image that does not exist; SetChildTexture with the
  // same arguments reports false.
  EXPECT_TRUE(layer.SetClipTextureGuarded("name_usr", "nothing"));
  EXPECT_FALSE(layer.SetChildTexture("name_usr", "nothing"));
  EXPECT_TRUE(layer.SetChildTexture("name_usr", "swatch"));
  EXPECT_FALSE(layer.AttachClipMovie("name_usr", kTestPackage, "nomovie"));
  EXPECT_TRUE(layer.AttachClipMovie("name_usr", kTestPackage, "part"));
  EXPECT_TRUE(layer.IsTextBoxVisible());
  // IsTextBoxVisible follows the clip "tx_box", so hiding that one clip turns the answer.
  EXPECT_TRUE(layer.SetClipVisible("tx_box", false));
  EXPECT_FALSE(layer.IsTextBoxVisible());
}

TEST_F(ComponentTest, LayerComponentFramesAndVisibility) {
  CLayerComponent layer;
  ASSERT_TRUE(layer.Create(kTestPackage, "scene", 10, true));
  // "out" starts at 20, and 20 + 50 would be frame 70, so the position is held at the movie's last
  // frame, 29. The last argument sets the layer's visibility.
  EXPECT_TRUE(layer.GotoRootLabelAt("out", true, false, 50, true));
  EXPECT_EQ(layer.GetFrame(), 29);
  EXPECT_TRUE(layer.IsRootAtEnd());
  EXPECT_TRUE(layer.GetLayer()->IsVisible());
  EXPECT_TRUE(layer.GotoRootLabelAt("in", true, false, 3, false));
  EXPECT_EQ(layer.GetFrame(), 3);
  EXPECT_FALSE(layer.GetLayer()->IsVisible());
  EXPECT_TRUE(layer.GotoRootLabel("active", true));
  // Standing on the label's first frame, 10, already counts as past it.
  EXPECT_TRUE(layer.IsRootPastActive());
  layer.GotoFrame(12);
  EXPECT_EQ(layer.GetFrame(), 12);
  EXPECT_TRUE(layer.GotoLabel("part", "loop", true, false));
  EXPECT_TRUE(layer.IsClipPastLabel("part", "loop", 0));
  // The clip is at frame 5, where "loop" starts: offset 0 is reached, while offset 1 means frame
  // 6.
  EXPECT_FALSE(layer.IsClipPastLabel("part", "loop", 1));

  layer.Show();
  EXPECT_TRUE(layer.GetLayer()->IsVisible());
  layer.Stop();
  EXPECT_FALSE(layer.GetLayer()->IsVisible());
  EXPECT_FALSE(layer.GetLayer()->IsPlaying());
  // Stop hid the layer as well as halting it, and Resume undoes only the halt; showing it again
  // takes a separate Show.
  layer.Resume();
  EXPECT_TRUE(layer.GetLayer()->IsPlaying());
  EXPECT_FALSE(layer.GetLayer()->IsVisible());
}

}  // namespace
}  // namespace app_component_test
