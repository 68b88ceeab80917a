// The radar-map select's frame: it needs the card entry's work and both of
// its packages, and its detach releases the map's package but keeps the
// other.
#include "d3d9lite/host_device.h"
#include "map-select/map-select-fixture.h"
#include "scene-radar-map.h"

namespace map_select_test {
namespace {

TEST_F(MapSelectTest, AttachNeedsTheWorkAndBothPackages) {
  {
    CMapSelectScene scene;
    EXPECT_FALSE(scene.OnAttach(0)) << "no work";
  }
  {
    CMapSelectScene scene;
    EXPECT_TRUE(scene.OnAttach(reinterpret_cast<intptr_t>(&work_)));
    scene.OnDetach(false);
    EXPECT_FALSE(GraphicUtility::IsPackageLoaded(119)) << "detached before any step";
    EXPECT_TRUE(GraphicUtility::IsPackageLoaded(120));
  }
  GraphicUtility::ReleasePackage(120, false);
  ClearGraphicPackageTable();
  CMapSelectScene scene;
  EXPECT_FALSE(scene.OnAttach(reinterpret_cast<intptr_t>(&work_))) << "no packages";
}

}  // namespace
}  // namespace map_select_test

namespace map_select_test {
namespace {

// Without a target texture for its intercept the map is failed and
// decided; its frames then touch no part it did not make, and the next
// advance takes it in.
TEST_F(MapSelectTest, NoInterceptTextureLeavesTheMapDecided) {
  Player(23, {}, Item(5, 2, 3));
  SetCurrentStory(14);
  ASSERT_TRUE(LoadEntryPackages());
  const int32_t map_packages[] = {119, 120};
  ASSERT_TRUE(GraphicUtility::LoadPackages(map_packages, 2));
  CRadarMap map;
  // The font set's chips are the first texture, the intercept's the second.
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 2);
  EXPECT_FALSE(map.Setup(GetWHoleDataMan()));
  d3d9lite::InjectCreationFailure(device, d3d9lite::CreationKind::Texture, 0);
  EXPECT_EQ(map.Mode(), kRadarMapFailed);
  EXPECT_TRUE(map.IsDecided());
  EXPECT_EQ(map.CurrentEpisode(), 14) << "the current story stays the choice";
  map.AddSteps(1);
  for (int frame = 0; frame < 3; ++frame) {
    map.Update();
    map.Draw();
    Frame();
  }
  map.SetMode(-1);
  EXPECT_EQ(map.Mode(), kRadarMapIn);
}

}  // namespace
}  // namespace map_select_test
