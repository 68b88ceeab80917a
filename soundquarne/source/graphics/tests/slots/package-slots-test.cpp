/*
 * Small packages are written to disk, loaded through the package slot table, and checked by what
 * the slots, the log and the recording device show afterwards. A load either takes a free slot or
 * raises the counter of the slot that already has that name, and unloading lowers the counter
 * until the slot is free again. Several tests unload between steps for that reason, so that the
 * next load really reads the file. The last test runs its load on a second thread, and there the
 * main thread has to run the player jobs for the load to finish.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "d3d9lite/d3dx9.h"
#include "jobs/player-jobs.h"
#include "slots/package-calls.h"
#include "kzm-thread.h"
#include "tl2d-fixture.h"
#include "tl2d-package-fixture.h"
#include "tl2d-player-jobs.h"

namespace {

using tl2d_test::MakeGraphicsPackage;

class PackageSlotsTest : public tl2d_test::PackageTest {};

TEST_F(PackageSlotsTest, LoadsAreCountedUntilTheLastUnload) {
  Write({MakeGraphicsPackage("a", "bitmap-a")});
  tl2d_test::LogCapture log;
  TL2D::PackageSlot *slot = Load("a.ifs", 1);
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->IsLoaded());
  EXPECT_TRUE(TL2D::IsPackageId(slot->GetPackageId()));
  // The second load finds the name already in the table and returns the same slot with its counter
  // at 2. The level 2 asked for here is dropped with a warning, so the level stays the 1 of the
  // first load.
  EXPECT_EQ(Load("a.ifs", 2), slot);
  EXPECT_EQ(slot->GetLoadCounter(), 2);
  EXPECT_EQ(slot->GetCreateLevel(), 1);
  EXPECT_EQ(log.Count("W:TL2D: 前回のロード時と違うCreateLevelが指定されましたが無視されます。2!=1 a.ifs"), 1);

  // One unload takes the counter from 2 to 1, and the package stays loaded and can still be found
  // by name.
  EXPECT_EQ(slot->UpdatePackageLoadCounter(false), 1);
  EXPECT_TRUE(slot->IsLoaded());
  EXPECT_EQ(table->FindPackageByName("a.ifs"), slot);

  // The last unload brings the counter to 0 and empties the slot: its level and name are reset,
  // and neither the table nor the ixau library finds the package any more.
  EXPECT_EQ(slot->UpdatePackageLoadCounter(true), 0);
  EXPECT_TRUE(slot->IsFree());
  EXPECT_EQ(slot->GetCreateLevel(), 0);
  EXPECT_STREQ(slot->GetName(), "");
  EXPECT_EQ(table->FindPackageByName("a.ifs"), nullptr);
  EXPECT_EQ(ixau_package_get_id("a.ifs"), IXAU_E_NOT_FOUND);
  EXPECT_EQ(log.Count("ixau_create_stream_call_all"), 0);
}

// The staging copy of a default-pool texture is made before the read
// (on the loading thread, where the images are decoded) and the read's
// write takes it: the read makes none. A texture written in place needs
// none.
TEST_F(PackageSlotsTest, TheReadTakesTheStagingMadeBeforeIt) {
  struct Case {
    int32_t mode;
    std::vector<std::string> creations;  // the pools of the textures made, in order
  } cases[] = {{TL2D::kTextureModeDefault, {"SYSTEMMEM", "DEFAULT"}},
               {TL2D::kTextureModeDynamic, {"DEFAULT"}}};
  Write({MakeGraphicsPackage("a", "bitmap-a")});
  for (const Case &c : cases) {
    TL2D::SetTextureCreationMode(c.mode);
    lines.clear();
    TL2D::PackageSlot *slot = Load("a.ifs");
    ASSERT_NE(slot, nullptr) << c.mode;
    std::vector<std::string> creations;
    // The pool is the last word of a recorded line: "CreateTexture #5 256x1 levels 1 DYNAMIC
    // A8R8G8B8 DEFAULT" gives "DEFAULT".
    for (const std::string &line : lines)
      if (line.rfind("CreateTexture", 0) == 0) creations.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(creations, c.creations) << c.mode;
    // Without this unload the next pass would find a.ifs still loaded, raise its counter and
    // create no texture at all.
    EXPECT_EQ(slot->UpdatePackageLoadCounter(true), 0);
  }
}

// Each texture's level 0 as the device holds it, by the package's texture
// order.
std::vector<std::vector<uint32_t>> TexturePixels(TL2D::PackageSlot *slot) {
  std::vector<std::vector<uint32_t>> pictures;
  for (int32_t i = 0; i < slot->GetTextureCount(); i++) {
    ixau_texture_record record;
    // These checks use EXPECT because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(TL2D::GetPackageTexture(slot->GetPackageId(), i, &record));
    IDirect3DTexture9 *texture = TL2D::FindTextureById(static_cast<int32_t>(record.handle));
    IDirect3DSurface9 *level = nullptr, *copy = nullptr;
    D3DSURFACE_DESC desc;
    EXPECT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    level->GetDesc(&desc);
    IDirect3DDevice9 *device = nullptr;
    texture->GetDevice(&device);
    // A default-pool texture that is not dynamic cannot be locked, so the level is first copied to
    // a system-memory surface. The copy is A8R8G8B8 whatever the texture's format, which makes
    // each pixel one uint32_t and lets pictures from both modes be compared.
    EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                                  nullptr),
              D3D_OK);
    EXPECT_EQ(D3DXLoadSurfaceFromSurface(copy, nullptr, nullptr, level, nullptr, nullptr, D3DX_FILTER_NONE, 0),
              D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<uint32_t> picture;
    for (UINT y = 0; y < desc.Height; y++) {
      // Rows are stepped by the pitch, which may be larger than the pixels need. Only desc.Width
      // pixels are taken from each, so for a width of 64 the first 256 bytes count and padding
      // never enters the comparison.
      const auto *row = reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(locked.pBits) +
                                                           y * locked.Pitch);
      picture.insert(picture.end(), row, row + desc.Width);
    }
    copy->UnlockRect();
    copy->Release();
    level->Release();
    // GetDevice added a reference, which is given back here just like those of the level and the
    // copy.
    device->Release();
    pictures.push_back(picture);
  }
  return pictures;
}

// The read of a package in the default mode takes its images' rows
// written into their stagings beforehand: its textures hold what a read
// writing them in place (dynamic mode) leaves, and two textures of one
// size and format do not swap their pictures.
TEST_F(PackageSlotsTest, PreparedImagesReachTheirOwnTextures) {
  ngppack::Package package = MakeGraphicsPackage("two", "first");
  // Copying the first texture gives the second the same size and format, the case in which two
  // stagings could be mixed up. Only the names and the seed differ.
  ngppack::Texture second = package.textures->textures[0];
  second.name = "two-tex-2";
  second.images[0].name = "second";
  second.images[0].pixels.seed = 9;
  package.textures->textures.push_back(second);
  Write({package});
  std::vector<std::vector<uint32_t>> written;
  // The dynamic pass has to come first: it fills `written`, and the default pass is then compared
  // with it.
  for (int32_t mode : {TL2D::kTextureModeDynamic, TL2D::kTextureModeDefault}) {
    TL2D::SetTextureCreationMode(mode);
    TL2D::PackageSlot *slot = Load("two.ifs");
    ASSERT_NE(slot, nullptr) << mode;
    std::vector<std::vector<uint32_t>> pictures = TexturePixels(slot);
    ASSERT_EQ(pictures.size(), 2u) << mode;
    // If both pictures were equal, a swap between the textures would go unnoticed by the
    // comparison below.
    EXPECT_NE(pictures[0], pictures[1]) << mode;
    if (written.empty())
      written = pictures;
    else
      EXPECT_EQ(pictures, written) << mode;
    EXPECT_EQ(slot->UpdatePackageLoadCounter(true), 0);
  }
}

TEST_F(PackageSlotsTest, AnUncountedSlotIsFreedByItsFirstUnload) {
  Write({MakeGraphicsPackage("a", "bitmap-a")});
  TL2D::PackageSlot *slot = Load("a.ifs");
  ASSERT_NE(slot, nullptr);
  Load("a.ifs");
  Load("a.ifs");
  ASSERT_EQ(slot->GetLoadCounter(), 3);
  // With counting off the three loads no longer matter: one unload returns 0 and frees the slot,
  // where a counted slot would go from 3 to 2.
  slot->SetCounted(false);
  EXPECT_EQ(slot->UpdatePackageLoadCounter(false), 0);
  EXPECT_TRUE(slot->IsFree());
}

TEST_F(PackageSlotsTest, TheSlotShowsThePackagesRecords) {
  Write({MakeGraphicsPackage("a", "bitmap-a")});
  TL2D::PackageSlot *slot = Load("a.ifs");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetTextureCount(), 1);
  EXPECT_STREQ(slot->GetTextureName(0), "a-tex");
  EXPECT_EQ(slot->GetTextureName(1), nullptr);
  EXPECT_EQ(slot->GetImageCount(), 1);
  EXPECT_STREQ(slot->GetImageName(0), "bitmap-a");
  EXPECT_EQ(slot->GetAnimationCount(), 1);
  EXPECT_STREQ(slot->GetAnimationName(0), "a-movie");
  EXPECT_EQ(table->FindPackageByNumber(slot->GetPackageNumber()), slot);
}

TEST_F(PackageSlotsTest, SearchesByNameNeedANameAndByBitmapPreferTheFirstLoaded) {
  Write({MakeGraphicsPackage("a", "shared"), MakeGraphicsPackage("b", "shared"),
         MakeGraphicsPackage("c", "shared")});
  // A free slot's name is empty, so a plain comparison would match one. The search has to refuse
  // an empty name both here, with nothing loaded, and at the end, with packages in the table.
  EXPECT_EQ(table->FindPackageByName(""), nullptr);
  EXPECT_EQ(table->FindPackageByName(nullptr), nullptr);
  TL2D::PackageSlot *a = Load("a.ifs");
  TL2D::PackageSlot *b = Load("b.ifs");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  a->UpdatePackageLoadCounter(true);
  // c takes a's slot, the first one, but was loaded after b.
  TL2D::PackageSlot *c = Load("c.ifs");
  ASSERT_EQ(c, a);
  EXPECT_EQ(table->FindPackageByBitmap("shared"), b);
  EXPECT_EQ(table->FindPackageByBitmap("none"), nullptr);
  EXPECT_EQ(table->FindPackageByName(""), nullptr);
}

TEST_F(PackageSlotsTest, ReleasesFollowTheCreateLevel) {
  Write({MakeGraphicsPackage("a", "x"), MakeGraphicsPackage("b", "y"), MakeGraphicsPackage("c", "z")});
  TL2D::PackageSlot *a = Load("a.ifs", 1);
  TL2D::PackageSlot *b = Load("b.ifs", 2);
  TL2D::PackageSlot *c = Load("c.ifs", 3);
  ASSERT_TRUE(a && b && c);
  // This releases exactly level 2, leaving levels 1 and 3 loaded. The call below releases its
  // level and those above it, so 1 takes both remaining packages.
  table->ReleasePackagesOfLevel(2);
  EXPECT_TRUE(a->IsLoaded() && b->IsFree() && c->IsLoaded());
  table->ReleasePackagesFromLevel(1);
  EXPECT_TRUE(a->IsFree() && c->IsFree());
  EXPECT_EQ(table->CountFreeSlots(), TL2D::kPackageSlotCount);
  EXPECT_EQ(table->FirstFreeSlot(), 0);
}

TEST_F(PackageSlotsTest, TheTableRefusesThe257thPackage) {
  Write({MakeGraphicsPackage("p", "bitmap")});
  // Each load needs a file name of its own, because loading one name again only raises a counter
  // and takes no further slot. The original p.ifs is kept back as the package that no longer fits.
  for (int i = 0; i < TL2D::kPackageSlotCount; i++)
    std::filesystem::copy_file(HostPath("p.ifs"), HostPath("p" + std::to_string(i) + ".ifs"));
  for (int i = 0; i < TL2D::kPackageSlotCount; i++)
    ASSERT_NE(Load(("p" + std::to_string(i) + ".ifs").c_str()), nullptr) << i;
  EXPECT_EQ(table->CountFreeSlots(), 0);
  EXPECT_EQ(table->FirstFreeSlot(), -1);
  tl2d_test::LogCapture log;
  EXPECT_EQ(Load("p.ifs"), nullptr);
  EXPECT_EQ(log.Count("I:TL2D: Load() ファイルロード最大数を超えています 256"), 1);
}

// A file that must fail to load, and the log text expected once for it.
struct FailureCase {
  const char *name;
  const char *text;
};

TEST_F(PackageSlotsTest, AFailedLoadFreesTheSlotWithItsText) {
  ngppack::Package damaged = MakeGraphicsPackage("damaged", "x");
  damaged.damage = {{"magic", std::nullopt, 0, 0xff}};
  ngppack::Package list;
  list.name = "list";
  list.kind = ngppack::Kind::List;
  list.entries = {"damaged"};
  Write({damaged, list});
  // The failures come at two stages: the missing file fails at the mount, while the damaged
  // package and the list package are mounted and then refused by the read.
  const FailureCase cases[] = {
      {"missing.ifs", "W:TL2D: kzm_fs_mountに失敗しました。mountpoint = /mnt/tl2d/ngp0/data/graphics/missing.ifs"},
      {"damaged.ifs", "W:TL2D: ixau_ngp_readに失敗しました。mountpoint = /mnt/tl2d/ngp0/data/graphics/damaged.ifs"},
      {"list.ifs", "W:TL2D: ixau_ngp_readに失敗しました。mountpoint = /mnt/tl2d/ngp0/data/graphics/list.ifs"},
  };
  for (const FailureCase &c : cases) {
    tl2d_test::LogCapture log;
    EXPECT_EQ(Load(c.name), nullptr) << c.name;
    EXPECT_EQ(log.Count(c.text), 1) << c.name;
    // A failed load must give back the slot it took, with the name cleared. Slot 0 is the one to
    // look at, since it is the first free slot of an empty table.
    EXPECT_EQ(table->CountFreeSlots(), TL2D::kPackageSlotCount) << c.name;
    EXPECT_STREQ(table->GetSlot(0)->GetName(), "") << c.name;
  }
}

TEST_F(PackageSlotsTest, APackageLoadsFromMemory) {
  Write({MakeGraphicsPackage("a", "bitmap-a")});
  std::ifstream file(HostPath("a.ifs"), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  // The slot is named by the argument, while the image names come from the package data.
  TL2D::PackageSlot *slot =
      table->LoadFromMemory("mem.ifs", bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
  ASSERT_NE(slot, nullptr);
  EXPECT_STREQ(slot->GetName(), "mem.ifs");
  EXPECT_STREQ(slot->GetImageName(0), "bitmap-a");
}

// The load runs on another thread and stops at its first job, the read;
// every mount it made is there to see until the main thread runs it.
TEST_F(PackageSlotsTest, ADifferencePackageCopiesItselfAndItsBaseIntoMemory) {
  Write({MakeGraphicsPackage("x", "base"), MakeGraphicsPackage("x-diff", "diff")});
  tl2d_test::LogCapture log;
  std::atomic<TL2D::PackageSlot *> slot{nullptr};
  std::atomic<bool> done{false};
  // The thread function takes a single pointer, so its inputs and outputs are packed together.
  // They point to locals of this test, which stay valid because the thread is joined before the
  // test returns.
  struct Load {
    TL2D::PackageSlotTable *table;
    std::atomic<TL2D::PackageSlot *> *slot;
    std::atomic<bool> *done;
  } load = {table, &slot, &done};
  int32_t tid = kzm_thread_create(
      [](void *arg) -> intptr_t {
        Load *l = static_cast<Load *>(arg);
        // The slot is stored before `done` is set, so whoever sees `done` also finds the result in
        // place.
        l->slot->store(l->table->LoadByName(nullptr, "x-diff.ifs", 0, true));
        l->done->store(true);
        return 0;
      },
      &load, 0x10000, 2);
  ASSERT_GT(tid, 0);
  while (!TL2D::HasPlayerJobs() && !done.load()) std::this_thread::yield();
  // The wait above also ends when the load finishes without queueing a job, so a load that fails
  // early cannot hang the test.
  kzm_fs_print_mountpoints();
  std::vector<std::string> mounts;
  for (const std::string &line : log.Lines())
    if (line.rfind("I:vfs: /mnt/tl2d/", 0) == 0) mounts.push_back(line);
  while (!done.load()) TL2D::WaitForPlayerJobs(5);
  // Joining is possible only after the loop above has run the jobs: the loading thread waits for
  // them, and an earlier join would never return.
  kzm_thread_join(tid, nullptr);
  ASSERT_NE(slot.load(), nullptr);
  EXPECT_STREQ(slot.load()->GetImageName(0), "diff");

  auto count = [&mounts](const char *pattern) {
    std::regex re(pattern);
    int n = 0;
    for (const std::string &line : mounts)
      if (std::regex_search(line, re)) n++;
    return n;
  };
  // The patterns below account for all five mounts: two memory images, one link to each of them,
  // and the image file system of the difference package.
  EXPECT_EQ(mounts.size(), 5u);
  EXPECT_EQ(count(R"(^I:vfs: /mnt/tl2d/rmp_\d+_\d+ image\.bin ramfs)"), 2);
  EXPECT_EQ(count(R"(^I:vfs: /mnt/tl2d/rfs0r\d+/data/graphics/x-diff\.ifs /mnt/tl2d/rmp_\d+_\d+/image\.bin link$)"), 1);
  EXPECT_EQ(count(R"(^I:vfs: /mnt/tl2d/rfs0r\d+/data/graphics/x\.ifs /mnt/tl2d/rmp_\d+_\d+/image\.bin link$)"), 1);
  // The \1 demands that the mounted source is the very path that forms the tail of the mount
  // point, so a mount point ending in /mnt/tl2d/rfs0r3/data/graphics/x-diff.ifs must have that
  // same path as its source.
  EXPECT_EQ(count(R"(^I:vfs: /mnt/tl2d/ngp0(/mnt/tl2d/rfs0r\d+/data/graphics/x-diff\.ifs) \1 imagefs)"), 1);

  // Nothing of the load stays mounted.
  mounts.clear();
  // The capture still holds the first listing, so the five mounts seen during the load are
  // collected again. Entries from index 5 on come from this second listing and are mounts left
  // behind.
  kzm_fs_print_mountpoints();
  for (const std::string &line : log.Lines())
    if (line.rfind("I:vfs: /mnt/tl2d/", 0) == 0) mounts.push_back(line);
  for (size_t i = 5; i < mounts.size(); i++) ADD_FAILURE() << "still mounted: " << mounts[i];
}

}  // namespace
