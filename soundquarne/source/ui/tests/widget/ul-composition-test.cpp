// Compositions, gauges and controls over a real host layout.
#include <gtest/gtest.h>

#include "ixa-layer.h"
#include "ui-shared-layer.h"
#include "ui-ul-composition.h"
#include "ui-ul-control.h"
#include "widget/widget-fixture.h"
#include "widget/widget-host.h"

namespace {

using ui_test::WidgetTest;

// Drives compositions, masks, gauges, controls and shared layers against a real host layer, and
// checks where they put their layers and when they show them. SetUp builds the host; the tests
// then create or attach a layer, set the widget's state and call Draw or Apply, because placing
// happens in that call. Results are read back from the layer, from the host's clips and from the
// clip pool count. Frame steps the engine between draws, so that playing layers move on. The last
// test checks plain rectangle arithmetic and needs no engine.
class CompositionTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    host = MakeLayer("host", true);
    ASSERT_NE(host, nullptr);
  }
  // A path the host lacks still yields a layer, so an unresolved path shows up at Draw and not
  // here. A failed ASSERT returns from this helper alone; the calling test runs on.
  void CreatePanel(CULComposition &composition, const char *path = "comp_usr") {
    composition.Create(host, path, ui_test::kWidgetPackage, "panel", 20, 0, 0);
    ASSERT_NE(composition.GetLayer(), nullptr);
  }
  static float LayerX(const TL2D::CLayerBase *layer) {
    float matrix[6] = {};
    ixa_layer_get_matrix(layer->GetLayerId(), matrix);
    // Entry 4 is the x translation: a panel over "comp_usr" at 50 with an offset of 3 reads 53.
    return matrix[4];
  }
  TL2D::CLayer *host = nullptr;
};

TEST_F(CompositionTest, ShowsItsLayerOnlyOverAShownPlaceholder) {
  struct ShowCase {
    const char *name;
    bool hostShown;
    const char *path;
    float alphaFactor;
    bool layerShown, placed;
  };
  // Shown and placed are separate results: an alpha factor of 0 hides the layer but still places
  // it, whereas a hidden host or an unresolved path does neither.
  const ShowCase cases[] = {
      {"placed", true, "comp_usr", -1.0f, true, true},
      {"hidden host", false, "comp_usr", -1.0f, false, false},
      {"unresolved path", true, "missing_usr", -1.0f, false, false},
      {"alpha factor 0", true, "comp_usr", 0.0f, false, true},
      {"alpha factor 0.5", true, "comp_usr", 0.5f, true, true},
  };
  for (const ShowCase &c : cases) {
    SCOPED_TRACE(c.name);
    CULComposition composition;
    CreatePanel(composition, c.path);
    composition.SetVisible(true, false);
    composition.SetAlphaFactor(c.alphaFactor);
    composition.SetOffset(3, 4);
    host->SetVisible(c.hostShown);
    // Counted right before the draw, so a difference can come only from the draw itself. Under a
    // hidden host it must take no clip from the pool.
    int32_t before = ClipsInUse();
    composition.Draw();
    EXPECT_EQ(composition.GetLayer()->IsVisible(), c.layerShown);
    EXPECT_EQ(composition.IsPlaced(), c.placed);
    if (!c.hostShown) {
      EXPECT_EQ(ClipsInUse(), before);
    }
    if (c.placed) {
      EXPECT_FLOAT_EQ(LayerX(composition.GetLayer()), 53.0f);
      EXPECT_FALSE(Clip(host, "comp_usr")->IsVisible());  // hidden at the first placement
    }
    // Succeeds in the hidden and unplaced cases too, since the composition has a layer; without
    // one the result is false, as the next test checks.
    EXPECT_TRUE(composition.DrawTextures());
    Frame();
  }
}

TEST_F(CompositionTest, HoldsSixTexturesAndOwnsOnlyWhatItMade) {
  CULComposition empty;
  EXPECT_EQ(empty.AddTexture("inner_usr", "red", 0, 0, 0), nullptr);
  EXPECT_FALSE(empty.DrawTextures());

  CULComposition composition;
  CreatePanel(composition);
  EXPECT_TRUE(composition.OwnsLayer());
  CULTexture *first = composition.AddTexture("inner_usr", "red", 0, 0, 0);
  ASSERT_NE(first, nullptr);
  // The same path and name give back the existing texture despite the other offsets, and use up no
  // slot: this one plus the five below makes the full six.
  EXPECT_EQ(composition.AddTexture("inner_usr", "red", 3, 3, 0), first);
  const char *const others[] = {"blue", "fill", "zero", "num_0", "num_1"};
  for (const char *name : others) EXPECT_NE(composition.AddTexture("inner_usr", name, 0, 0, 0), nullptr) << name;
  EXPECT_EQ(composition.GetTextureCount(), kCompositionTextures);
  EXPECT_EQ(composition.AddTexture("inner_usr", "num_2", 0, 0, 0), nullptr);  // the 7th
  composition.Draw();
  composition.SetVisible(true, false);
  EXPECT_TRUE(composition.DrawTextures());
  EXPECT_TRUE(first->IsTextureApplied());
  composition.ClearTextures();
  EXPECT_EQ(composition.GetTextureCount(), 0);

  // An attached layer stays the caller's.
  TL2D::CLayer *mine = MakeLayer("panel", true);
  CULComposition attached;
  attached.Attach(host, "comp_usr", mine, 0);
  EXPECT_FALSE(attached.OwnsLayer());
  // Release gives up the attachment but must not destroy the layer, which the fixture still
  // destroys in TearDown.
  attached.Release();
  EXPECT_TRUE(mine->IsValid());
}

TEST_F(CompositionTest, RestartsOncePerPlacement) {
  CULComposition composition;
  CreatePanel(composition);
  composition.SetRestartOnShow(true);
  composition.SetVisible(true, false);
  TL2D::CLayerBase *layer = composition.GetLayer();
  // Moved away from frame 0, so that the restart at the first placement can be seen.
  layer->SetFrame(30, true, false);
  composition.Draw();
  EXPECT_EQ(layer->GetCurrentFrame(), 0);
  // The restarted layer plays: five steps of 1/60 second in a movie of 60 frames a second reach
  // frame 5.
  Frame(5);
  composition.Draw();
  EXPECT_EQ(layer->GetCurrentFrame(), 5);  // not again while placed
  // Losing the placeholder ends the placement, so the next draw that finds one counts as a new
  // placement and restarts the layer.
  composition.SetPath("missing_usr");
  composition.Draw();
  EXPECT_FALSE(layer->IsVisible());
  composition.SetPath("comp_usr");
  composition.Draw();
  EXPECT_EQ(layer->GetCurrentFrame(), 0);
}

// The grade panel's shine goes with the panel: hidden with it, started
// again from its first frame when the panel shows again; without a shine
// the panel is a plain composition.
TEST_F(CompositionTest, AGradePanelHidesAndRestartsItsEffectWithIt) {
  CULComposition plain;
  CULCompositionGrade bare;
  // The cast gives both list elements one pointer type; without it the type of the braced list
  // can't be deduced.
  for (CULComposition *composition : {&plain, static_cast<CULComposition *>(&bare)}) {
    CreatePanel(*composition);
    composition->SetVisible(true, true);
    composition->GetLayer()->SetFrame(30, true, false);
    composition->Draw();
  }
  plain.SetVisible(false, true);
  plain.SetVisible(true, true);
  plain.Draw();
  // The grade panel's one-argument call is held against the base class's call with true as its
  // second argument: visibility, placement and frame must come out the same.
  bare.SetVisible(false);
  bare.SetVisible(true);
  bare.Draw();
  EXPECT_TRUE(bare.GetLayer()->IsVisible());
  EXPECT_EQ(bare.IsPlaced(), plain.IsPlaced());
  EXPECT_EQ(bare.GetLayer()->GetCurrentFrame(), plain.GetLayer()->GetCurrentFrame());

  CULCompositionGrade grade;
  CreatePanel(grade);
  TL2D::CLayer *effect = MakeLayer("panel", true);
  grade.SetSecondLayer(effect);
  grade.SetVisible(true);
  grade.Draw();
  // Lets the effect run past frame 0, since otherwise the check for a restart below would prove
  // nothing.
  Frame(12);
  EXPECT_GT(effect->GetCurrentFrame(), 0);
  grade.SetVisible(false);
  // Checked without a Draw in between: SetVisible itself hides the effect, and below it shows and
  // rewinds it.
  EXPECT_FALSE(effect->IsVisible());
  grade.SetVisible(true);
  EXPECT_TRUE(effect->IsVisible());
  EXPECT_EQ(effect->GetCurrentFrame(), 0);
}

// A rate bar whose placeholder is gone hides; with it back it shows again.
TEST_F(CompositionTest, AMaskWithoutItsPlaceholderHidesItsLayer) {
  CULCompositionMask mask;
  CreatePanel(mask);
  mask.SetVisible(true, false);
  mask.Draw();
  EXPECT_TRUE(mask.IsPlaced());
  EXPECT_TRUE(mask.GetLayer()->IsVisible());
  // Only the path changes from here on. The requested visibility stays on, so the layer comes back
  // without another SetVisible.
  mask.SetPath("missing_usr");
  mask.Draw();
  EXPECT_FALSE(mask.GetLayer()->IsVisible());
  mask.SetPath("comp_usr");
  mask.Draw();
  EXPECT_TRUE(mask.GetLayer()->IsVisible());
}

TEST_F(CompositionTest, GaugeFrameFollowsTheValue) {
  struct GaugeCase {
    int32_t value;
    int32_t frame;
  };
  // The frame is value * 60 / 100 with the value held to 0..100: 50 gives 30, while 150 stops at
  // 60, the last of the movie's 61 frames, and -1 stops at 0.
  const GaugeCase cases[] = {{50, 30}, {150, 60}, {-1, 0}, {100, 60}, {0, 0}};
  for (const GaugeCase &c : cases) {
    SCOPED_TRACE(c.value);
    TL2D::CLayer *gaugeLayer = MakeLayer("gauge", true);
    CULGaugeComposition gauge;
    gauge.AttachGauge(host, "comp_usr", gaugeLayer, 60, 100, c.value, c.value, 1, 0, 0);
    gauge.Draw();
    EXPECT_EQ(gauge.GetFrame(), c.frame);
    EXPECT_TRUE(gaugeLayer->IsVisible());
  }
  // The arguments are value, minimum and maximum. An empty range gives 0 instead of a division by
  // zero; a reversed one still works, as (25 - 100) / (0 - 100) is 0.75.
  EXPECT_DOUBLE_EQ(GaugeRatio(5, 10, 10), 0.0);
  EXPECT_DOUBLE_EQ(GaugeRatio(25, 100, 0), 0.75);  // maximum below minimum
}

TEST_F(CompositionTest, GaugeRollsTowardItsTarget) {
  TL2D::CLayer *gaugeLayer = MakeLayer("gauge", true);
  CULGaugeComposition gauge;
  // Starts at 0 and rolls toward 100 by 25 a draw, so one draw gives value 25 and frame 25 * 60 /
  // 100 = 15.
  gauge.AttachGauge(host, "comp_usr", gaugeLayer, 60, 100, 100, 0, 25, 0, 0);
  gauge.Draw();
  EXPECT_EQ(gauge.GetValue(), 25);
  EXPECT_EQ(gauge.GetFrame(), 15);
  gauge.SetFrameMode(false);
  gauge.Draw();
  // With frame mode off the gauge reports frame 0, whatever the value has rolled to.
  EXPECT_EQ(gauge.GetFrame(), 0);
  EXPECT_FALSE(gauge.IsRollDone());
}

TEST_F(CompositionTest, AControlWaitsForItsHost) {
  CULControl control;
  host->SetVisible(false);
  control.Setup(host, "ctl_usr", "in", -1, true, false, false);
  // Apply under a hidden host changes nothing and leaves the request pending, so the same call can
  // succeed once the host is shown.
  control.Apply();
  EXPECT_TRUE(control.IsPending());
  host->SetVisible(true);
  control.Apply();
  EXPECT_FALSE(control.IsPending());
  // The label "in" sits on frame 5 of the clip.
  EXPECT_EQ(Clip(host, "ctl_usr")->GetCurrentFrame(), 5);
  control.SetFrame(12);
  control.Apply();
  EXPECT_EQ(Clip(host, "ctl_usr")->GetCurrentFrame(), 12);

  CULControl missing;
  missing.Setup(host, "missing_usr", "in", -1, true, true, false);
  missing.Apply();
  EXPECT_TRUE(missing.IsPending());

  CULGaugeControl gauge;
  gauge.SetupGauge(host, "ctl_usr", 10, 100, 50, 50, 1, 0, true, false);
  gauge.Apply();
  // 50 of 100 over 10 frames is frame 5. The clip stood at 12, so the 5 comes from this gauge and
  // not from the control above.
  EXPECT_EQ(Clip(host, "ctl_usr")->GetCurrentFrame(), 5);
}

TEST_F(CompositionTest, ASharedLayerGoesBackToThePool) {
  TL2D::CLayer *layer = nullptr;
  // Created directly and not through MakeLayer, because the fixture would destroy the layer again
  // in TearDown.
  ASSERT_TRUE(GraphicUtility::CreateLayerByPackageId(&layer, ui_test::kWidgetPackage, "panel", 10, 0, true));
  int32_t playerLayer = layer->GetLayerId();
  {
    std::shared_ptr<TL2D::CLayerBase> first = ShareWidgetLayer(layer);
    std::shared_ptr<TL2D::CLayerBase> second = first;
    // One owner is left, so the layer must survive; it goes back when the second pointer leaves
    // the scope.
    first.reset();
    EXPECT_TRUE(layer->IsValid());
  }
  // The object is still read after its last owner is gone, so the release has to return it to the
  // pool without freeing its memory.
  EXPECT_FALSE(layer->IsValid());
  EXPECT_FALSE(TL2D::IsLayerIdValid(playerLayer));
  EXPECT_EQ(layer->GetPackageNumber(), TL2D::kNoPackage);
  EXPECT_EQ(ShareWidgetLayer(nullptr), nullptr);
}

TEST(WidgetRect, FarEdgesStayInRange) {
  struct RectCase {
    int64_t x, y, width, height;
    TL2D::IntRect cut;
  };
  // The far edge may not pass INT32_MAX: from INT32_MAX - 10 a width of 100 is cut to 10. Negative
  // sizes become 0, and a width above INT32_MAX is cut even where the edge would fit. The cast to
  // int64_t keeps INT32_MAX + 10 from overflowing int.
  const RectCase cases[] = {
      {10, 20, 30, 40, {10, 20, 30, 40}},
      {INT32_MAX, 0, INT32_MAX, 5, {INT32_MAX, 0, 0, 5}},
      {INT32_MAX - 10, INT32_MAX - 1, 100, 100, {INT32_MAX - 10, INT32_MAX - 1, 10, 1}},
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
      {0, 0, -5, -1, {0, 0, 0, 0}},
      {0, 0, static_cast<int64_t>(INT32_MAX) + 10, 1, {0, 0, INT32_MAX, 1}},
      {INT32_MIN, 0, static_cast<int64_t>(INT32_MAX) + 10, 1, {INT32_MIN, 0, INT32_MAX, 1}},
  };
  for (const RectCase &c : cases) {
    TL2D::IntRect cut = ClampWidgetRect(c.x, c.y, c.width, c.height);
    EXPECT_EQ(cut.x, c.cut.x);
    EXPECT_EQ(cut.y, c.cut.y);
    EXPECT_EQ(cut.width, c.cut.width) << c.x << " + " << c.width;
    EXPECT_EQ(cut.height, c.cut.height) << c.y << " + " << c.height;
  }
}

}  // namespace
