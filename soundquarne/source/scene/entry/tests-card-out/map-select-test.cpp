// The map select's frame on the real dispatcher: it needs the card
// entry's work and both of its packages, its first step ends it with 0,
// and its detach releases the map's package but keeps the other.
#include <gtest/gtest.h>

#include <memory>

#include "app-dispatcher.h"
#include "app-sequence.h"
#include "card-out-fixture.h"
#include "entry-map-select.h"
#include "entry-scene.h"
#include "entry-work.h"

namespace map_select_test {

constexpr int32_t kCallerId = 1;
constexpr intptr_t kNoReturn = -12345;

intptr_t g_returned = kNoReturn;
intptr_t g_startData = 0;

class Caller : public CSequence {
 public:
  void OnMove(bool returned, intptr_t data) override {
    if (returned) g_returned = data;
    if (!called_) called_ = CallProcess(kRadarMapSelectId, g_startData, false, false);
  }

 private:
  bool called_ = false;
};

CProcess *MakeCaller() { return new Caller; }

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
  g_startData = reinterpret_cast<intptr_t>(&work);
  g_returned = kNoReturn;
  auto dispatcher = std::make_unique<CDispatcher>(kTable);
  ASSERT_TRUE(dispatcher->PostCreate(kCallerId, 0));
  for (int frame = 0; frame < 20 && g_returned == kNoReturn; ++frame) {
    dispatcher->RunFrame();
    Frame();
  }
  EXPECT_EQ(g_returned, 0);
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(119));
}

}  // namespace map_select_test
