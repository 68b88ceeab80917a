// The map select's frame on the real dispatcher: it needs the card
// entry's work and both of its packages, its first step ends it with 0,
// and its detach releases the map's package but keeps the other.
#include <gtest/gtest.h>

#include <memory>

#include "app-dispatcher.h"
#include "card-out-fixture.h"
#include "entry-map-select.h"
#include "entry-scene.h"
#include "entry-work.h"

namespace map_select_test {

using card_out_test::kCallerId;
using card_out_test::kNoReturn;
using card_out_test::MakeCaller;
using card_out_test::Plan;


const int32_t kNoIds[] = {kProcessTableEnd};
const CProcessTable kTable[] = {
    {kCallerId, 4, MakeCaller, "CALLER", kNoIds, kNoIds},
    {kRadarMapSelectId, 4, CreateMapSelectScene, "RADARMAP SELECT SCENE", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class MapSelectTest : public card_out_test::CardOutTest {};

TEST_F(MapSelectTest, AttachNeedsTheWorkAndBothPackages) {
  CCardEntryWork work;
  {
    CMapSelectScene scene;
    EXPECT_FALSE(scene.OnAttach(0)) << "no work";
  }
  {
    CMapSelectScene scene;
    EXPECT_TRUE(scene.OnAttach(reinterpret_cast<intptr_t>(&work)));
    scene.OnDetach(false);
    EXPECT_FALSE(GraphicUtility::IsPackageLoaded(119)) << "detached before any step";
    EXPECT_TRUE(GraphicUtility::IsPackageLoaded(120));
  }
  GraphicUtility::ReleasePackage(120, false);
  ClearGraphicPackageTable();
  CMapSelectScene scene;
  EXPECT_FALSE(scene.OnAttach(reinterpret_cast<intptr_t>(&work))) << "no packages";
}

TEST_F(MapSelectTest, TheFirstStepEndsTheSceneWithZero) {
  CCardEntryWork work;
  Plan() = {kRadarMapSelectId, reinterpret_cast<intptr_t>(&work), kNoReturn};
  auto dispatcher = std::make_unique<CDispatcher>(kTable);
  ASSERT_TRUE(dispatcher->PostCreate(kCallerId, 0));
  for (int frame = 0; frame < 20 && Plan().returned == kNoReturn; ++frame) {
    dispatcher->RunFrame();
    Frame();
  }
  EXPECT_EQ(Plan().returned, 0);
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(119));
}

}  // namespace map_select_test
