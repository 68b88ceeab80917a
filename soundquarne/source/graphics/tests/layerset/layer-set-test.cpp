// Layer sets built from definition tables over loaded packages, and the
// controllers they own.
#include <gtest/gtest.h>

#include "tl2d-fixed-pool.h"
#include "tl2d-layer-set.h"
#include "tl2d-utility-fixture.h"

namespace {

using namespace GraphicUtility;
using tl2d_test::UtilityTest;

// Rows 0, 3 and 4 produce layers, while rows 1 and 2 leave their entries null but still count. Row
// 3 is the one created stopped. The tests rely on these positions and on the total of three
// layers.
const LayerDefinition kScreen[] = {
    {21, "end_last", 10, 1, true},
    {-1, "end_last", 10, 1, true},
    {21, "", 10, 1, true},
    {21, "end_more", 20, kLayerStoppedFlag, false},
    {20, "test", 5, 1, true},
};

// Counts its deletions and updates.
struct CountingController : CLayerControler {
  // The count lives outside the object because it is read after the controller is gone, so the int
  // must outlive every controller given its address.
  explicit CountingController(int *deleted) : deleted_(deleted) {}
  ~CountingController() override { (*deleted_)++; }
  void Update() override { updates++; }
  int updates = 0;
  int *deleted_;
};

TEST_F(UtilityTest, CreateLeavesEmptyEntriesAndRebuildsOnSecondCreate) {
  CLayerSet set;
  ASSERT_TRUE(set.Create(kScreen, 5, 100));
  EXPECT_EQ(set.GetCount(), 5);
  EXPECT_NE(set.GetLayer(0), nullptr);
  EXPECT_EQ(set.GetLayer(1), nullptr);
  EXPECT_EQ(set.GetLayer(2), nullptr);
  EXPECT_EQ(set.GetLayer(-1), nullptr);
  EXPECT_EQ(set.GetLayer(5), nullptr);
  // The base priority is added to the row's own before conversion: 100 + 20 = 120.
  EXPECT_EQ(GetLayerCreationPriority(set.GetLayer(3)), 200 - TL2D::ToPlayerPriority(120));
  EXPECT_FALSE(set.GetLayer(3)->IsPlaying());
  set.StopAll();
  EXPECT_FALSE(set.GetLayer(0)->IsPlaying());
  set.PlayAll(true);
  EXPECT_TRUE(set.GetLayer(3)->IsPlaying());
  set.GotoLabelAll("end_decide");
  // Only movies with the label move: layer 0 jumps to frame 40, layer 4 stays at 0.
  EXPECT_EQ(set.GetLayer(0)->GetCurrentFrame(), 40);
  EXPECT_EQ(set.GetLayer(4)->GetCurrentFrame(), 0);
  set.SetVisibleAll(false);
  EXPECT_FALSE(set.GetLayer(4)->IsVisible());
  set.RestartAll(true);
  EXPECT_EQ(set.GetLayer(0)->GetCurrentFrame(), 0);
  // Restarting also shows the layers again, undoing the SetVisibleAll(false) above.
  EXPECT_TRUE(set.GetLayer(0)->IsVisible());

  int32_t freeBefore = TL2D::CountFreeLayers(TL2D::GetLayerPool());
  ASSERT_TRUE(set.Create(kScreen, 1, 0));
  EXPECT_TRUE(CrashLogHas("CLayerSet::Create non0"));
  EXPECT_EQ(set.GetCount(), 1);
  // The second Create() first gives back the three layers of the old table and then takes one, a
  // net gain of two.
  EXPECT_EQ(TL2D::CountFreeLayers(TL2D::GetLayerPool()), freeBefore + 2);
  ASSERT_TRUE(set.Create(kScreen, 0, 0));
  EXPECT_EQ(set.GetCount(), 0);
  EXPECT_EQ(set.GetLayer(0), nullptr);
}

TEST_F(UtilityTest, CreateFailsWholeOnAPackageNotLoaded) {
  const LayerDefinition missing[] = {{21, "end_last", 0, 1, true}, {22, "x", 0, 1, true}};
  int32_t freeBefore = TL2D::CountFreeLayers(TL2D::GetLayerPool());
  CLayerSet set;
  EXPECT_FALSE(set.Create(missing, 2, 0));
  EXPECT_TRUE(CrashLogHas("CLayerSet::Create f103 "));
  EXPECT_EQ(set.GetCount(), 0);
  // Row 0 alone could have been built, yet no layer may remain from it once row 1 fails.
  EXPECT_EQ(TL2D::CountFreeLayers(TL2D::GetLayerPool()), freeBefore);
  const LayerDefinition badMovie[] = {{21, "no_movie", 0, 1, true}};
  EXPECT_FALSE(set.Create(badMovie, 1, 0));
  EXPECT_TRUE(CrashLogHas("CLayerSet::Create l0 no_movie"));
}

TEST_F(UtilityTest, EntriesLayersAndControllers) {
  CLayerSet set;
  ASSERT_TRUE(set.Allocate(4));
  // Entries can be allocated once; a set that already has some refuses and keeps its four.
  EXPECT_FALSE(set.Allocate(2));
  EXPECT_TRUE(CrashLogHas("CLayerSet::Create f447 "));
  // SetInto() writes to the fixed index 4, so it needs at least five entries; with four it logs
  // the index and the count.
  EXPECT_FALSE(set.SetInto(&kScreen[0], 0));
  EXPECT_TRUE(CrashLogHas("CLayerSet::SetInto irr.ix=4{4}"));

  TL2D::CLayer *made[4] = {};
  for (int i = 0; i < 4; i++) {
    ASSERT_TRUE(CreateLayerFromPackage(&made[i], labelled, "end_last", 10, 1, true));
    EXPECT_EQ(set.AddLayer(made[i]), i);
  }
  TL2D::CLayer *extra = nullptr;
  ASSERT_TRUE(CreateLayerFromPackage(&extra, labelled, "end_last", 10, 1, true));
  EXPECT_EQ(set.AddLayer(extra), -1);
  EXPECT_EQ(set.IndexOfLayer(extra), -1);
  // The full set did not take this layer over, so the test has to destroy it itself.
  extra->Destroy();

  int deleted = 0;
  auto *controller = new CountingController(&deleted);
  // Binding gives the controller its index and layer and hands it to the set, which deletes it
  // when the controller is released further down.
  set.SetObject(2, controller);
  EXPECT_EQ(controller->GetIndex(), 2);
  EXPECT_EQ(controller->GetLayer(), made[2]);
  EXPECT_EQ(set.GetObjectOfLayer(made[2]), controller);
  set.UpdateObjects();
  EXPECT_EQ(controller->updates, 1);
  controller->Stop(true);
  EXPECT_FALSE(made[2]->IsPlaying());
  EXPECT_TRUE(controller->IsVisible());

  set.SwapLayers(2, 3);
  EXPECT_EQ(set.GetLayer(3), made[2]);
  // The controller travels with its layer, from entry 2 to entry 3.
  EXPECT_EQ(set.GetObject(3), controller);
  set.SwapLayers(-1, 3);

  CLayerControler *unbound = new CountingController(&deleted);
  CLayerControler *pointer = unbound;
  EXPECT_TRUE(set.ReleaseControllerLayer(&pointer));
  EXPECT_EQ(pointer, nullptr);
  // A controller that the set does not hold is only unlinked from the caller's pointer, not
  // deleted, so the test deletes it. That raises the counter, hence the reset to 0.
  EXPECT_EQ(deleted, 0);
  delete unbound;
  deleted = 0;

  // The call nulls the pointer it is given and deletes the object, so controller dangles from here
  // on and must not be used.
  CLayerControler *bound = controller;
  EXPECT_TRUE(set.ReleaseControllerLayer(&bound));
  EXPECT_EQ(bound, nullptr);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(set.GetLayer(3), nullptr);

  TL2D::CLayer *first = made[0];
  EXPECT_TRUE(set.ReleaseLayerByPointer(first));
  EXPECT_EQ(first, nullptr);
  EXPECT_FALSE(set.ReleaseLayer(4));

  ASSERT_NE(set.CreateLayerAt(0, 21, "end_more", 5, 1, true), nullptr);
  // A null definition clears the entry: the layer made just above is gone although the call
  // returns null.
  EXPECT_EQ(set.CreateLayerAtFromDefinition(0, nullptr), nullptr);
  EXPECT_EQ(set.GetLayer(0), nullptr);
  EXPECT_EQ(set.CreateLayerAt(0, 22, "end_more", 5, 1, true), nullptr);
  EXPECT_EQ(set.CreateMovieClip(9, "slot_usr"), nullptr);
}

TEST_F(UtilityTest, SetIntoReplacesEntryFour) {
  CLayerSet set;
  ASSERT_TRUE(set.Create(kScreen, 5, 0));
  EXPECT_TRUE(set.SetInto(&kScreen[0], 50));
  ASSERT_NE(set.GetLayer(4), nullptr);
  // Here the sum is 50 + 10 = 60.
  EXPECT_EQ(GetLayerCreationPriority(set.GetLayer(4)), 200 - TL2D::ToPlayerPriority(60));
  // Clearing with null counts as success, unlike the definition below whose package is not loaded.
  EXPECT_TRUE(set.SetInto(nullptr, 0));
  EXPECT_EQ(set.GetLayer(4), nullptr);
  const LayerDefinition absent = {22, "end_last", 0, 1, true};
  EXPECT_FALSE(set.SetInto(&absent, 0));
  EXPECT_TRUE(CrashLogHas("CLayerSet::Create f223 "));
}

}  // namespace

namespace {

TEST_F(UtilityTest, FixedPoolHandsOutItsHiddenStoppedLayers) {
  int32_t freeBefore = TL2D::CountFreeLayers(TL2D::GetLayerPool());
  GraphicUtility::CFixedPool<TL2D::CLayer *> pool;
  ASSERT_TRUE(pool.Create(3, labelled, "end_last", 10, 1));
  EXPECT_TRUE(pool.IsCreated());
  // All three layers are taken when the pool is created, so Alloc() hands out existing ones and
  // does not touch the layer pool.
  EXPECT_EQ(TL2D::CountFreeLayers(TL2D::GetLayerPool()), freeBefore - 3);
  GraphicUtility::CFixedPool<TL2D::CLayer *>::Element *taken[3];
  for (auto &element : taken) {
    element = pool.Alloc();
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(element->layer->IsVisible());
    EXPECT_FALSE(element->layer->IsPlaying());
  }
  EXPECT_EQ(pool.Alloc(), nullptr);
  EXPECT_EQ(pool.GetUsedCount(), 3);
  pool.Free(taken[1]);
  EXPECT_EQ(pool.GetUsedCount(), 2);
  // The freed element is the only one available, so it must be the one that comes back.
  EXPECT_EQ(pool.Alloc(), taken[1]);

  const GraphicUtility::LayerDefinition absent = {22, "end_last", 0, 1, true};
  EXPECT_FALSE(pool.Create(2, absent));
  EXPECT_FALSE(pool.IsCreated());
  // A failed Create() has already given up the previous three layers, so the pointers in taken are
  // stale after this.
  EXPECT_EQ(TL2D::CountFreeLayers(TL2D::GetLayerPool()), freeBefore);
  const GraphicUtility::LayerDefinition present = {21, "end_more", 0, 1, true};
  EXPECT_TRUE(pool.Create(2, present));
  pool.DestroyAll();
  EXPECT_EQ(TL2D::CountFreeLayers(TL2D::GetLayerPool()), freeBefore);
}

}  // namespace
