// Layers made by the utility functions, their clip chores and label
// queries, over the real player and packages from the package writer.
#include <gtest/gtest.h>

#include "tl2d-graphic-utility.h"
#include "tl2d-utility-fixture.h"

namespace {

using namespace GraphicUtility;
using tl2d_test::UtilityTest;

// Checks the layer helpers against real movies: creation and rebuilding, label queries, clip
// changes and restart. Each test makes its own layer from the labels package and destroys it at
// the end, while the fixture owns the packages and the table. Expected frames come from the
// fixture's movies, which run 60 frames with end_decide at 40. Clip state is checked by resolving
// the path again after each change.
TEST_F(UtilityTest, CreationFlagsAndPackageIds) {
  TL2D::CLayer *layer = nullptr;
  ASSERT_TRUE(CreateLayerFromPackage(&layer, labelled, "end_last", 10, kLayerModeFlag, true));
  EXPECT_TRUE(layer->IsPlaying());
  EXPECT_TRUE(layer->IsVisible());
  EXPECT_EQ(GetLayerCreationPriority(layer), 200 - TL2D::ToPlayerPriority(10));
  layer->Destroy();

  ASSERT_TRUE(CreateLayerFromPackage(&layer, labelled, "end_last", 10, kLayerStoppedFlag | kLayerCentredFlag, true));
  EXPECT_FALSE(layer->IsPlaying());
  EXPECT_TRUE(layer->IsVisible());
  layer->Destroy();

  EXPECT_FALSE(CreateLayerFromPackage(&layer, labelled, "no_such_movie", 10, 1, true));
  // Id 22 has a table row but no loaded package, so creation by id fails just as an unknown movie
  // name does.
  EXPECT_FALSE(CreateLayerByPackageId(&layer, 22, "end_last", 10, 1, true));
  // Destroy cannot clear the caller's variable, so the null comes from the failed creations.
  EXPECT_EQ(layer, nullptr);
  // The last member is the initial visibility; the layer is created, but hidden.
  const LayerDefinition definition = {21, "end_more", 10, 1, false};
  ASSERT_TRUE(CreateLayerFromDef(&layer, &definition));
  EXPECT_FALSE(layer->IsVisible());
  layer->Destroy();
}

TEST_F(UtilityTest, RebuildKeepsPriorityAndPlacement) {
  TL2D::CLayer *layer = nullptr;
  ASSERT_TRUE(CreateLayerFromPackage(&layer, labelled, "end_last", 30, 1, true));
  layer->SetPosition(12, 34);
  int32_t playerPriority = layer->GetPriority();
  // A null package still finds end_more, which is in the package the layer came from.
  ASSERT_TRUE(RebuildLayer(&layer, "end_more", nullptr));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetPriority(), playerPriority);
  EXPECT_TRUE(layer->IsVisible());
  // end_last has no label "after", so frame 50 proves that the movie was really exchanged.
  EXPECT_EQ(layer->GetLabelFrame("after"), 50);
  ASSERT_TRUE(RebuildLayerByPackageId(&layer, "end_last", 21));
  EXPECT_EQ(layer->GetPriority(), playerPriority);
  layer->Destroy();

  TL2D::CLayer *none = nullptr;
  // There is no old layer to take a package or priority from, so the rebuild fails and the pointer
  // stays null.
  EXPECT_FALSE(RebuildLayer(&none, "end_last", nullptr));
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(RebuildLayer(nullptr, "end_last", labelled));
}

TEST_F(UtilityTest, LabelQueriesCountAMissingLabelAsFrameZero) {
  TL2D::CLayer *layer = nullptr;
  ASSERT_TRUE(CreateLayerFromPackage(&layer, labelled, "end_last", 10, 1, true));
  // At frame 0 the missing label plus offset 0 is reached, while offset 5 is not.
  EXPECT_TRUE(IsLayerPastLabel(layer, "missing", 0));
  EXPECT_FALSE(IsLayerPastLabel(layer, "missing", 5));
  // Frame 0 lies beyond -1, yet the answer is false; the same holds at frame 5 below, so a
  // negative offset does not make a missing label count as passed.
  EXPECT_FALSE(IsLayerPastLabel(layer, "missing", -1));
  EXPECT_TRUE(IsLayerAtLabel(layer, "start", 0));
  layer->SetFrame(5, true, false);
  EXPECT_TRUE(IsLayerPastLabel(layer, "missing", 5));
  EXPECT_FALSE(IsLayerPastLabel(layer, "missing", -1));
  // The range includes its first label and excludes its second: frame 5 is inside 0 to 40, and
  // frame 40 itself is outside.
  EXPECT_TRUE(IsLayerBetweenLabels(layer, "start", "end_decide"));
  EXPECT_FALSE(IsLayerPastLabel(layer, "end_decide", 0));
  layer->SetFrame(40, true, false);
  EXPECT_TRUE(IsLayerPastLabel(layer, "end_decide", 0));
  EXPECT_TRUE(IsLayerAtLabel(layer, "end_decide", 0));
  EXPECT_FALSE(IsLayerBetweenLabels(layer, "start", "end_decide"));
  EXPECT_FALSE(IsLayerPastLabel(nullptr, "start", 0));
  // A null label name answers false, unlike a name that the movie lacks, which counts as frame 0.
  EXPECT_FALSE(IsLayerPastLabel(layer, nullptr, 0));
  EXPECT_TRUE(IsClipPastLabel(layer->GetRootClip(), "end_decide", 0));
  layer->Destroy();
}

TEST_F(UtilityTest, EndDecideLengthRunsToTheNextLabelOrTheEnd) {
  // The length is the distance from end_decide to the next label or the movie's end: 60 - 40 = 20
  // and 50 - 40 = 10. A movie without the label gives 0.
  const struct {
    const char *movie;
    int32_t length;
  } cases[] = {{"end_last", 20}, {"end_more", 10}, {"holder", 0}};
  for (const auto &c : cases) {
    TL2D::CLayer *layer = nullptr;
    ASSERT_TRUE(CreateLayerFromPackage(&layer, labelled, c.movie, 10, 1, true)) << c.movie;
    EXPECT_EQ(GetEndDecideLength(layer), c.length) << c.movie;
    layer->Destroy();
  }
  EXPECT_EQ(GetEndDecideLength(nullptr), 0);
}

TEST_F(UtilityTest, ClipChoresResolveThePathFirst) {
  TL2D::CLayer *layer = nullptr;
  ASSERT_TRUE(CreateLayerFromPackage(&layer, labelled, "holder", 10, 1, true));
  SetMovieClipVisible(layer, "slot_usr", false);
  EXPECT_FALSE(TL2D::CreateMovieClip(layer, "slot_usr")->IsVisible());
  SetMovieClipTextureOrHide(layer, "slot_usr", "label-bitmap");
  SetMovieClipVisible(nullptr, "slot_usr", true);
  // The clip is shown first so that the hiding caused by the null bitmap name can be seen.
  SetMovieClipVisible(layer, "slot_usr", true);
  SetMovieClipTextureOrHide(layer, "slot_usr", nullptr);
  EXPECT_FALSE(TL2D::CreateMovieClip(layer, "slot_usr")->IsVisible());
  EXPECT_FALSE(SetMovieClipTextureChecked(layer, "nowhere", "label-bitmap"));
  EXPECT_TRUE(SetMovieClipTextureChecked(layer, "slot_usr", "label-bitmap"));

  // The first three attachments fail for different reasons: an id without a table row, a row
  // without a loaded package, and a null layer.
  EXPECT_FALSE(AttachPackageMovieToClipChecked(layer, "slot_usr", 269, "end_last"));
  EXPECT_FALSE(AttachPackageMovieToClipChecked(layer, "slot_usr", 22, "end_last"));
  EXPECT_FALSE(AttachPackageMovieToClipChecked(nullptr, "slot_usr", 21, "end_last"));
  EXPECT_TRUE(AttachPackageMovieToClipChecked(layer, "slot_usr", 21, "end_last"));

  // The second path does not exist; the calls must pass over it and still hide the first clip.
  const char *const paths[] = {"slot_usr", "nowhere"};
  SetMovieClipVisible(layer, "slot_usr", true);
  HideMovieClips(layer, paths, 2);
  EXPECT_FALSE(TL2D::CreateMovieClip(layer, "slot_usr")->IsVisible());
  SetChildClipVisible(layer->GetRootClip(), "slot_usr", true);
  EXPECT_TRUE(TL2D::CreateMovieClip(layer, "slot_usr")->IsVisible());
  HideChildClips(layer->GetRootClip(), paths);
  EXPECT_FALSE(TL2D::CreateMovieClip(layer, "slot_usr")->IsVisible());
  layer->Destroy();
}

TEST_F(UtilityTest, RestartRewindsAndPlays) {
  TL2D::CLayer *layer = nullptr;
  // Starts stopped, hidden and then at frame 30, so each of the three checks after the restart
  // needs a real change.
  ASSERT_TRUE(CreateLayerFromPackage(&layer, labelled, "end_last", 10, kLayerStoppedFlag, false));
  layer->SetFrame(30, true, false);
  RestartLayer(layer);
  EXPECT_EQ(layer->GetCurrentFrame(), 0);
  EXPECT_TRUE(layer->IsPlaying());
  EXPECT_TRUE(layer->IsVisible());
  // A null layer is accepted and does nothing.
  RestartLayer(nullptr);
  SetMovieClipFrameLabel(layer, "", "end_decide", false);
  layer->Destroy();
}

}  // namespace
