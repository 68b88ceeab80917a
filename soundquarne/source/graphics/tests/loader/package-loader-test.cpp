// The package loader on its real thread over the real slot table, with
// packages written by the package writer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>

#include "app-numbers.h"
#include "kzm-thread.h"
#include "loader/load-requests.h"
#include "tl2d-layer-pool.h"
#include "tl2d-layer.h"
#include "tl2d-loader-fixture.h"
#include "tl2d-player-jobs.h"

namespace {

using GraphicUtility::LoadPackage;
using tl2d_test::LoaderTest;

// Load requests are kept per scene. Two ids let the tests tell a repeated load by one scene from
// loads by two.
constexpr int32_t kSceneA = 101;
constexpr int32_t kSceneB = 102;

// The loader thread changes the table, so the whole scan runs under the lock. Free entries are
// skipped, which makes 0 mean that no request for the path is pending or held.
int32_t CountEntriesOf(const char *path) {
  int32_t count = 0;
  GraphicUtility::LockLoadRequests();
  for (int32_t i = 0; i < GraphicUtility::kLoadRequestCount; i++) {
    const GraphicUtility::IfsLoadRequest &entry = GraphicUtility::GetLoadRequests()[i];
    if (entry.state != GraphicUtility::kRequestFree && std::strcmp(entry.path, path) == 0) count++;
  }
  GraphicUtility::UnlockLoadRequests();
  return count;
}

TEST_F(LoaderTest, OneSceneLoadingTwiceSharesItsEntry) {
  TL2D::PackageSlot *first = LoadPackage(5, GraphicUtility::kStageFromTable, false, kSceneA);
  ASSERT_NE(first, nullptr);
  // LoadPackage() blocks until its request is served, so the slot can be checked at once without
  // polling.
  EXPECT_TRUE(first->IsLoaded());
  EXPECT_EQ(first->GetCreateLevel(), 5);
  EXPECT_EQ(LoadPackage(5, GraphicUtility::kStageFromTable, false, kSceneA), first);
  EXPECT_EQ(CountEntriesOf("scene.ifs"), 1);
  // The repeated load by the same scene neither adds an entry nor raises the counter, so one
  // release would be enough to undo both calls.
  EXPECT_EQ(first->GetLoadCounter(), 1);
  EXPECT_TRUE(GraphicUtility::IsPackageLoaded(5));
  EXPECT_TRUE(GraphicUtility::IsBitmapLoaded("scene-bitmap"));
  EXPECT_TRUE(GraphicUtility::HasMovieInPackage("scene.ifs", "scene-movie"));
  EXPECT_FALSE(GraphicUtility::HasMovieInPackage("scene.ifs", "other-movie"));
  EXPECT_TRUE(GraphicUtility::HasImageInPackage("scene.ifs", "scene-bitmap"));
  EXPECT_FALSE(GraphicUtility::HasImageInPackage("other.ifs", "scene-bitmap"));
}

TEST_F(LoaderTest, TwoScenesCountTwoLoadsOfOneSlot) {
  TL2D::PackageSlot *slot = LoadPackage(5, GraphicUtility::kStageFromTable, false, kSceneA);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(LoadPackage(5, GraphicUtility::kStageFromTable, false, kSceneB), slot);
  EXPECT_EQ(CountEntriesOf("scene.ifs"), 2);
  // Each scene has its own entry and its own count on the shared slot. Releasing scene A takes the
  // counter from 2 to 1 and the package stays; a second release for A finds nothing and returns
  // false; the release for B unloads it.
  EXPECT_EQ(slot->GetLoadCounter(), 2);
  EXPECT_TRUE(GraphicUtility::ReleaseScenePackages(kSceneA));
  EXPECT_TRUE(slot->IsLoaded());
  EXPECT_EQ(slot->GetLoadCounter(), 1);
  EXPECT_FALSE(GraphicUtility::ReleaseScenePackages(kSceneA));
  EXPECT_TRUE(GraphicUtility::ReleaseScenePackages(kSceneB));
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(5));
  EXPECT_EQ(CountEntriesOf("scene.ifs"), 0);
}

TEST_F(LoaderTest, SharedStageSlotIsReturnedWithoutRequest) {
  TL2D::PackageSlot *slot = LoadPackage(0, GraphicUtility::kStageFromTable, false, kSceneA);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(FindLoadedGraphicPackage(0), slot);
  EXPECT_EQ(LoadPackage(0, GraphicUtility::kStageFromTable, false, kSceneB), slot);
  // Unlike the package of the previous test, this one is not counted per scene: the second scene
  // gets the slot, but entries and counter both stay at 1.
  EXPECT_EQ(CountEntriesOf("base.ifs"), 1);
  EXPECT_EQ(slot->GetLoadCounter(), 1);
}

TEST_F(LoaderTest, BadIdsAndMissingFilesGiveNull) {
  for (int32_t id : {269, -1}) {
    EXPECT_EQ(LoadPackage(id, GraphicUtility::kStageFromTable, false, kSceneA), nullptr) << id;
    EXPECT_TRUE(TraceHas("IXApsIf" + std::to_string(id))) << id;
    EXPECT_FALSE(GraphicUtility::IsPackageLoaded(id));
  }
  EXPECT_EQ(LoadPackage(8, GraphicUtility::kStageFromTable, false, kSceneA), nullptr);
  EXPECT_TRUE(TraceHas("IXAclLFmissing.ifs"));
  // A failed load must leave no entry behind, or the request table would fill up with paths that
  // cannot be served.
  EXPECT_EQ(CountEntriesOf("missing.ifs"), 0);
  EXPECT_EQ(LoadPackage(100, GraphicUtility::kStageFromTable, false, kSceneA), nullptr);
  // An id the table does not hold has the empty path: nothing to release.
  EXPECT_TRUE(GraphicUtility::ReleasePackage(100, false));
}

TEST_F(LoaderTest, ReleasesKeepSharedStagesAndReportStages) {
  const int32_t ids[] = {0, 5};
  ASSERT_TRUE(GraphicUtility::LoadPackages(ids, 2));
  EXPECT_TRUE(GraphicUtility::ArePackagesLoaded(ids, 2));
  // The result is true even though package 0 is kept: a shared stage is passed over and is not an
  // error.
  EXPECT_TRUE(GraphicUtility::ReleasePackages(ids, 2));
  EXPECT_TRUE(GraphicUtility::IsPackageLoaded(0));
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(5));
  const int32_t bad[] = {5, 269};
  // One bad id makes the whole call report false.
  EXPECT_FALSE(GraphicUtility::ReleasePackages(bad, 2));

  // False means that the stage held nothing to release. Package 9 then fills stage 3 and the same
  // call succeeds.
  EXPECT_FALSE(GraphicUtility::ReleasePackagesOfStage(3));
  ASSERT_NE(LoadPackage(9, GraphicUtility::kStageFromTable, false, 0), nullptr);
  EXPECT_TRUE(GraphicUtility::ReleasePackagesOfStage(3));
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(9));
  // Releasing from stage 0 does take the shared package that ReleasePackages() left alone above.
  EXPECT_TRUE(GraphicUtility::ReleasePackagesFromStage(0));
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(0));
}

TEST_F(LoaderTest, ForcedReleaseDestroysTheLayersFirst) {
  TL2D::PackageSlot *slot = LoadPackage(6, GraphicUtility::kStageFromTable, false, kSceneA);
  ASSERT_NE(slot, nullptr);
  TL2D::CLayer *layer = TL2D::CreateLayer(TL2D::GetLayerPool(), slot, "other-movie", 10, 1);
  ASSERT_NE(layer, nullptr);
  // The live layer is what makes this case differ from a plain release: the forced one has to
  // clear it before the slot goes.
  EXPECT_EQ(TL2D::CountLayersOfPackage(TL2D::GetLayerPool(), slot), 1);
  EXPECT_TRUE(GraphicUtility::ReleasePackage(6, true));
  EXPECT_EQ(TL2D::CountLayersOfPackage(TL2D::GetLayerPool(), slot), 0);
  EXPECT_FALSE(GraphicUtility::IsPackageFileLoaded("other.ifs"));
}

TEST_F(LoaderTest, LoadGroupsOfTextsStayBelowTheGraphicsFolder) {
  struct Case {
    const char *text;
    // The number of packages the text gets loaded. Spaces around the colon are optional and an
    // unclosed group still counts, but a path with a dot segment, a leading or trailing slash or a
    // backslash loads nothing. Rows such as ./scene.ifs would lead to an existing file, so their 0
    // comes from the form of the path.
    int32_t loaded;
  } cases[] = {
      {"news [load : scene.ifs] and [img: a.png] end", 1},
      {"[load:scene.ifs][load : other.ifs]", 2},
      {"[load : missing.ifs]", 0},
      {"[load : ../graphics/scene.ifs]", 0},
      {"[load : /data/graphics/scene.ifs]", 0},
      {"[load : a\\b.ifs]", 0},
      {"[load : sub/../scene.ifs]", 0},
      {"[load : ./scene.ifs]", 0},
      {"[load : scene.ifs/]", 0},
      {"[load : scene.ifs", 1},
      {"no groups at all", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(GraphicUtility::LoadPackagesInText(c.text), c.loaded) << c.text;
    // Unloads what the row brought in, so that each text starts from the same state.
    GraphicUtility::ReleasePackagesFromStage(0);
  }
  EXPECT_EQ(GraphicUtility::LoadPackagesInText(nullptr), 0);
  // Covers a path that is too long; the next one has a control character in its name. Both are
  // refused with null.
  std::string longPath(300, 'a');
  EXPECT_EQ(GraphicUtility::LoadPackageByPath(longPath.c_str(), 5, 0, kSceneA), nullptr);
  EXPECT_EQ(GraphicUtility::LoadPackageByPath("x\x01.ifs", 5, 0, kSceneA), nullptr);
}

TEST_F(LoaderTest, RegionPathsResolveOnlyToFilesThatExist) {
  EXPECT_STREQ(GetGraphicPackagePath(7).text, "title_jpn.ifs");
  TL2D::PackageSlot *slot = LoadPackage(7, GraphicUtility::kStageFromTable, false, kSceneA);
  ASSERT_NE(slot, nullptr);
  // The package is loaded at this point, so changing the region must also swap it: the _jpn file
  // is unloaded and the _zhs file loaded, with no further call from the test.
  GraphicUtility::ResolveAllPackagePaths(4);
  EXPECT_STREQ(GetGraphicPackagePath(7).text, "title_zhs.ifs");
  EXPECT_FALSE(GraphicUtility::IsPackageFileLoaded("title_jpn.ifs"));
  EXPECT_TRUE(GraphicUtility::IsPackageFileLoaded("title_zhs.ifs"));
  // Region 1 has no suffix in this table: the path stays.
  GraphicUtility::ResolveAllPackagePaths(1);
  EXPECT_STREQ(GetGraphicPackagePath(7).text, "title_zhs.ifs");
  GraphicUtility::ResolveAllPackagePaths(0);
  EXPECT_STREQ(GetGraphicPackagePath(7).text, "title_jpn.ifs");
  // A path without a region suffix passes through all the changes untouched.
  EXPECT_STREQ(GetGraphicPackagePath(5).text, "scene.ifs");
}

struct Waiter {
  // Set last by the thread and polled by the test. The store comes after slot is written, so a
  // reader that sees true also sees the final slot.
  std::atomic<bool> done{false};
  TL2D::PackageSlot *slot = nullptr;
};

intptr_t WaitForScene(void *arg) {
  Waiter *waiter = static_cast<Waiter *>(arg);
  waiter->slot = LoadPackage(5, GraphicUtility::kStageFromTable, false, kSceneA);
  waiter->done.store(true);
  return 0;
}

// Returns -1 if no entry has the path. Free entries are not skipped here, and with several matches
// the last one in the table wins, so it suits tests with one request per path.
int32_t StateOf(const char *path) {
  int32_t state = -1;
  GraphicUtility::LockLoadRequests();
  for (int32_t i = 0; i < GraphicUtility::kLoadRequestCount; i++) {
    const GraphicUtility::IfsLoadRequest &entry = GraphicUtility::GetLoadRequests()[i];
    if (std::strcmp(entry.path, path) == 0) state = entry.state;
  }
  GraphicUtility::UnlockLoadRequests();
  return state;
}

// The load of the waiter cannot finish while the main thread runs no
// jobs, so the release surely comes first.
TEST_F(LoaderTest, WaiterWhoseEntryIsReleasedGetsNull) {
  Waiter waiter;
  int32_t thread = kzm_thread_create(&WaitForScene, &waiter, 0x40000, 2);
  ASSERT_GT(thread, 0);
  while (StateOf("scene.ifs") != GraphicUtility::kRequestUrgent) kzm_thread_delay(1);
  // The wait above ends once the request is marked urgent, so the release hits an entry that
  // another thread is still waiting on.
  GraphicUtility::ReleasePackage(5, false);
  while (!waiter.done.load()) TL2D::WaitForPlayerJobs(5);
  // The join has to follow the loop that runs the player jobs: joining first would block the main
  // thread while the other threads still depend on it.
  kzm_thread_join(thread, nullptr);
  EXPECT_EQ(waiter.slot, nullptr);
  EXPECT_FALSE(GraphicUtility::IsPackageLoaded(5));
  EXPECT_EQ(CountEntriesOf("scene.ifs"), 0);
}

struct Releaser {
  void (*release)();
  std::atomic<bool> done{false};
};

intptr_t RunReleaser(void *arg) {
  Releaser *releaser = static_cast<Releaser *>(arg);
  releaser->release();
  releaser->done.store(true);
  return 0;
}

// The loader's first release waits for a job of the main thread, which
// runs none until the other release has been seen asked for too (the
// forced release of a scene's packages shares the way): asked
// one by one, each waited for, a scene's packages held the frame that
// released them for a loader cycle apiece.
TEST_F(LoaderTest, TheReleasesOfOneCallAreAskedForTogether) {
  // Static storage lets the lambda below use the array without a capture, and only a lambda
  // without captures converts to a plain function pointer.
  static const int32_t kBoth[] = {5, 6};
  void (*const releases[])() = {
      [] { GraphicUtility::ReleasePackagesFromStage(5); },
      [] { GraphicUtility::ReleasePackages(kBoth, 2); },
  };
  for (auto release : releases) {
    // Both packages are loaded again for each way of releasing, since the previous round left
    // neither.
    ASSERT_NE(LoadPackage(5, GraphicUtility::kStageFromTable, false, kSceneA), nullptr);
    ASSERT_NE(LoadPackage(6, GraphicUtility::kStageFromTable, false, kSceneA), nullptr);
    Releaser releaser{release};
    int32_t thread = kzm_thread_create(&RunReleaser, &releaser, 0x40000, 2);
    ASSERT_GT(thread, 0);
    while (!TL2D::HasPlayerJobs()) kzm_thread_delay(1);
    // A queued player job means the loader is busy with the first release and stuck until jobs
    // run. If the releases were asked for one at a time, the second entry could not be in this
    // state yet.
    EXPECT_EQ(StateOf("scene.ifs"), GraphicUtility::kRequestRelease);
    EXPECT_EQ(StateOf("other.ifs"), GraphicUtility::kRequestRelease);
    while (!releaser.done.load()) TL2D::WaitForPlayerJobs(5);
    kzm_thread_join(thread, nullptr);
    EXPECT_FALSE(GraphicUtility::IsPackageLoaded(5));
    EXPECT_FALSE(GraphicUtility::IsPackageLoaded(6));
    EXPECT_EQ(CountEntriesOf("scene.ifs") + CountEntriesOf("other.ifs"), 0);
  }
}

struct ListLoader {
  // Written after loaded, so the result is complete once this reads true.
  std::atomic<bool> done{false};
  bool loaded = false;
};

intptr_t LoadBothScenePackages(void *arg) {
  static const int32_t kBoth[] = {5, 6};
  ListLoader *loader = static_cast<ListLoader *>(arg);
  loader->loaded = GraphicUtility::LoadPackages(kBoth, 2);
  loader->done.store(true);
  return 0;
}

// The loader's first load waits for its read on the main thread, which
// runs none until it has seen the second load asked for too: loads of a
// list asked and waited for one by one held the attaching scene's frame
// for a loader cycle apiece. The list's packages take their slots in its
// order. A package that cannot be read is reported failed and leaves no
// slot.
TEST_F(LoaderTest, TheLoadsOfOneListAreAskedForTogetherAndServedInOrder) {
  ListLoader loader;
  int32_t thread = kzm_thread_create(&LoadBothScenePackages, &loader, 0x40000, 2);
  ASSERT_GT(thread, 0);
  while (!TL2D::HasPlayerJobs()) kzm_thread_delay(1);
  // Both requests must be visible while the first is still held up on the main thread, which has
  // run no job so far.
  EXPECT_EQ(StateOf("scene.ifs"), GraphicUtility::kRequestUrgent);
  EXPECT_EQ(StateOf("other.ifs"), GraphicUtility::kRequestUrgent);
  while (!loader.done.load()) TL2D::WaitForPlayerJobs(5);
  kzm_thread_join(thread, nullptr);
  EXPECT_TRUE(loader.loaded);
  TL2D::PackageSlot *first = FindLoadedGraphicPackage(5), *second = FindLoadedGraphicPackage(6);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Slots are numbered in the order they are taken, so the lower number shows that package 5 was
  // served before package 6.
  EXPECT_LT(first->GetPackageNumber(), second->GetPackageNumber());
  EXPECT_TRUE(GraphicUtility::IsBitmapLoaded("other-bitmap"));

  // The stream is a temporary, so the file is written and closed by the end of this statement,
  // before the load opens it. The file exists but its content is unreadable, and the load reports
  // the same trace as for a missing file.
  std::ofstream(HostPath("broken.ifs"), std::ios::binary) << "not an image file";
  EXPECT_EQ(GraphicUtility::LoadPackageByPath("broken.ifs", 5, 0, kSceneA), nullptr);
  EXPECT_FALSE(GraphicUtility::IsPackageFileLoaded("broken.ifs"));
  EXPECT_TRUE(TraceHas("IXAclLFbroken.ifs"));
}

TEST_F(LoaderTest, TerminationStopsTheThreadAndAFreshStartServesAgain) {
  ASSERT_NE(LoadPackage(5, GraphicUtility::kStageFromTable, false, kSceneA), nullptr);
  GraphicUtility::TermPackageLoader();
  GraphicUtility::InitPackageLoader();
  // Stopping the loader drops its requests, even that of a package still loaded. The load after it
  // can only return if the new thread is serving requests.
  EXPECT_EQ(CountEntriesOf("scene.ifs"), 0);
  EXPECT_NE(LoadPackage(6, GraphicUtility::kStageFromTable, false, kSceneA), nullptr);
}

}  // namespace

namespace {

// Row 0 is the good card. The others each break one thing: row 1 the face name, row 2 a number out
// of range, row 3 a name with no file.
const GraphicUtility::GeneratorCardInfo kCards[] = {
    {0, 0, 0, 0, "face01"},
    {1, 5, 2, 7, "../scene"},
    {1, 5, 9, 7, "face01"},
    {0, 0, 0, 0, "nowhere"},
};

const GraphicUtility::GeneratorCardInfo *CardOfRow(int32_t row) {
  // The bound must match the length of kCards. Row 4 is the first one past it and gives null,
  // which a test below uses as the unknown row.
  return row >= 0 && row < 4 ? &kCards[row] : nullptr;
}

class GenesisCardTest : public LoaderTest {
 protected:
  void SetUp() override {
    // The base has to run first, because it provides the root folder that the card package is
    // written into.
    LoaderTest::SetUp();
    ngppack::Set set;
    set.packages = {tl2d_test::MakeGraphicsPackage("face01", "face-bitmap")};
    std::string error;
    ASSERT_TRUE(ngppack::WriteSet(set, root + "/graphics/chara_card", true, &error)) << error;
    GraphicUtility::SetGeneratorCardInfoFunction(&CardOfRow);
  }
  void TearDown() override {
    // The function is global state, so it is taken out again before the base is torn down and
    // cannot serve cards to a later test.
    GraphicUtility::SetGeneratorCardInfoFunction(nullptr);
    LoaderTest::TearDown();
  }
};

TEST_F(GenesisCardTest, PlainPackageStandsInForAMissingImageFile) {
  // With no card mounted there is nothing to release, and the call says so with false; after the
  // mount below the same call returns true.
  EXPECT_FALSE(GraphicUtility::ReleaseGenesisCards());
  TL2D::PackageSlot *slot = GraphicUtility::MountGenesisCard(0);
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(GraphicUtility::IsPackageFileLoaded("chara_card/face01.ifs"));
  EXPECT_EQ(slot->GetCreateLevel(), 3);
  // Confirms the premise of the test: the image file is absent, so the slot can only have come
  // from the plain package.
  EXPECT_FALSE(FileExists("/data/graphics/gcmp3_n_1_b"));
  EXPECT_TRUE(GraphicUtility::ReleaseGenesisCards());
  EXPECT_FALSE(GraphicUtility::IsPackageFileLoaded("chara_card/face01.ifs"));
}

TEST_F(GenesisCardTest, BadRowsAndNamesGiveNull) {
  EXPECT_EQ(GraphicUtility::MountGenesisCard(1), nullptr);  // face name leaves the folder
  EXPECT_EQ(GraphicUtility::MountGenesisCard(2), nullptr);  // letter 9
  EXPECT_EQ(GraphicUtility::MountGenesisCard(3), nullptr);  // no file at all
  EXPECT_EQ(GraphicUtility::MountGenesisCard(4), nullptr);  // no such row
  EXPECT_FALSE(GraphicUtility::IsGenesisCardLoaded(4));
  // The thumbnail gives up when its image file cannot be mounted.
  EXPECT_EQ(GraphicUtility::MountGenesisCardThumbnail(0), nullptr);
  EXPECT_FALSE(GraphicUtility::ReleaseGenesisCardThumbnails());
}

}  // namespace
