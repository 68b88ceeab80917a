// The jacket loader over the fixture's files: which file each key shows,
// the dummies and their warnings, decoding once per entry, the caches in
// front of the file system, and handles that outlive the table.
#include <gtest/gtest.h>

#include "gamehelper-jacket.h"
#include "jacket/jacket-fixture.h"

namespace media_test {
namespace {

// Checks jacket keys of music id, difficulty and kind in two ways: BuildJacketPath gives the path
// alone, while the loader's Acquire also decodes the file into a texture. Texture widths tell a
// jacket (24) from the dummies (40, 12, 30), and the log and file system counters show what was
// searched or opened. Paths and logged misses stay cached between tests, so a test that expects a
// first search needs a key no earlier test has resolved.
constexpr const char *kBigDummy = "/data/graphics/jk_dummy_b.png";
constexpr const char *kSmallDummy = "/data/graphics/jk_dummy_s.png";
constexpr const char *kNormalDummy = "/data/graphics/jk_dummy.png";

// The jacket number in a file name is the difficulty plus 1, and the kind picks the suffix: 0
// gives _b, 1 gives _s and 2 gives none. So music 5, difficulty 3, kind 0 ends in jk_0005_4_b.png.
TEST_F(JacketTest, EachKeyShowsItsFileOrTheDummyOfItsKind) {
  struct Case {
    int32_t musicId, difficulty, kind;
    const char *path;
  } cases[] = {
      {0, 0, 1, kSmallDummy},
      {9001, 2, 0, kBigDummy},
      {-3, 0, 2, kNormalDummy},
      {5, 3, 0, "/data/music/0005_full/jk_0005_4_b.png"},
      {5, 0, 1, "/data/music/0005_full/jk_0005_1_s.png"},
      {5, 4, 2, "/data/music/0005_full/jk_0005_5.png"},
      {5, 5, 2, kNormalDummy},   // no difficulty 5
      {5, -1, 0, kBigDummy},
      {5, 1, 3, kNormalDummy},   // no kind 3
      {8, 1, 0, kBigDummy},      // hidden in this region
      {8, 2, 0, "/data/music/0008_masked/jk_0008_3_b.png"},
      {7, 0, 2, kNormalDummy},   // its only file is empty
  };
  for (const Case &c : cases)
    EXPECT_EQ(BuildJacketPath(c.musicId, c.difficulty, c.kind), c.path)
        << c.musicId << " " << c.difficulty << " " << c.kind;
}

TEST_F(JacketTest, DummiesOfSpecialIdsNeverTouchTheMusicFolder) {
  FileSystemCalls before = GetFileSystemCalls();
  JacketHandle small = GetIndividualJacketLoader().Acquire(0, 0, 1);
  JacketHandle big = GetIndividualJacketLoader().Acquire(9001, 2, 0);
  FileSystemCalls after = GetFileSystemCalls();
  EXPECT_EQ(Width(small), kSmallDummySide);
  EXPECT_EQ(Width(big), kBigDummySide);
  EXPECT_EQ(after.statusCalls, before.statusCalls);
  EXPECT_EQ(after.opens - before.opens, 2);  // the two dummy files
  EXPECT_EQ(TakeLog().find("CIndividualJacketLoader"), std::string::npos);
}

TEST_F(JacketTest, OnlyTheBigJacketOneServesEveryDifficultyOfTheBigKind) {
  // The second pass repeats the same keys, so the small and normal misses must be logged once over
  // both passes, not twice.
  for (int pass = 0; pass < 2; pass++)
    for (int32_t d = 0; d < 5; d++) {
      // Difficulty 4 would be jacket number 5, which is missing, and ends at number 1 of the same
      // kind. The small and normal kinds do not borrow the big file.
      EXPECT_EQ(BuildJacketPath(12, d, 0), "/data/music/0012_onlybig/jk_0012_1_b.png") << d;
      EXPECT_EQ(BuildJacketPath(12, d, 1), kSmallDummy) << d;
      EXPECT_EQ(BuildJacketPath(12, d, 2), kNormalDummy) << d;
    }
  std::string log = TakeLog();
  for (int32_t d = 0; d < 5; d++)
    for (int32_t kind = 0; kind < 3; kind++) {
      std::string line = "Jacket file not found for mid=12 ng=" + std::to_string(d) +
                         " type=" + std::to_string(kind);
      EXPECT_EQ(Count(log, line), kind == 0 ? 0 : 1) << line;
    }
  EXPECT_EQ(Width(GetIndividualJacketLoader().Acquire(12, 4, 0)), kJacketSide);
}

TEST_F(JacketTest, MissingRefusedAndUndecodableJacketsShowTheDummy) {
  struct Case {
    int32_t musicId, difficulty, kind;
    uint32_t width;
    const char *logged;
  } cases[] = {
      {300, 0, 0, kBigDummySide, "Failed to get music info mid=300."},
      {20, 1, 1, kSmallDummySide, "Jacket label of mid=20 refused."},
      {7, 1, 2, kNormalDummySide, "Jacket file not found for mid=7 ng=1 type=2"},
      {9, 0, 2, kNormalDummySide, nullptr},  // the file is there but is no image
  };
  for (const Case &c : cases) {
    JacketHandle handle = GetIndividualJacketLoader().Acquire(c.musicId, c.difficulty, c.kind);
    EXPECT_EQ(Width(handle), c.width) << c.musicId;
    // Taken in each round, so a count covers this case alone. Music 7 is asked at difficulty 1;
    // the path test has already resolved difficulty 0, and a repeated miss logs nothing new.
    std::string log = TakeLog();
    if (c.logged != nullptr) {
      EXPECT_EQ(Count(log, c.logged), 1) << c.musicId << log;
    }
  }
  // The path search accepts this file; the failure comes later, in decoding, so the path stays the
  // jacket's own while the texture is the dummy.
  EXPECT_EQ(BuildJacketPath(9, 0, 2), "/data/music/0009_broken/jk_0009_1.png");
}

TEST_F(JacketTest, JacketsBecomeOpaqueTexturesOfTheirOwnSize) {
  JacketHandle handle = GetIndividualJacketLoader().Acquire(5, 1, 0);
  D3DSURFACE_DESC desc = handle->GetLevelDesc();
  EXPECT_EQ(desc.Width, kJacketSide);
  EXPECT_EQ(desc.Height, kJacketSide);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  IDirect3DTexture9 *texture = handle->GetTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetLevelCount(), 1u);
  texture->Release();
}

TEST_F(JacketTest, ARepeatedKeyDecodesOnceAndAReloadDoesNotSearchAgain) {
  CIndividualJacketLoader &loader = GetIndividualJacketLoader();
  FileSystemCalls start = GetFileSystemCalls();
  // This key must be new to the process: the load has to raise statusCalls, and a path already in
  // the cache would not.
  JacketHandle first = loader.Acquire(5, 2, 2);
  FileSystemCalls loaded = GetFileSystemCalls();
  EXPECT_EQ(loaded.opens - start.opens, 1);
  EXPECT_GT(loaded.statusCalls, start.statusCalls);
  EXPECT_EQ(loader.Acquire(5, 2, 2), first);
  EXPECT_TRUE(loader.IsLoaded(5, 2, 2));
  FileSystemCalls again = GetFileSystemCalls();
  EXPECT_EQ(again.opens, loaded.opens);
  EXPECT_EQ(again.statusCalls, loaded.statusCalls);

  loader.Release(5, 2, 2);
  EXPECT_FALSE(loader.IsLoaded(5, 2, 2));
  JacketHandle reloaded = loader.Acquire(5, 2, 2);
  FileSystemCalls after = GetFileSystemCalls();
  // The old object is still held by first, so the new one cannot take its address and compare
  // equal by chance.
  EXPECT_NE(reloaded, first);
  EXPECT_EQ(after.opens - again.opens, 1);           // decoded again
  EXPECT_EQ(after.statusCalls, again.statusCalls);  // but not searched again
}

TEST_F(JacketTest, ANegativeMusicIdIsStoredAsZeroAndReleasedOnlyByReleaseAll) {
  CIndividualJacketLoader &loader = GetIndividualJacketLoader();
  EXPECT_EQ(Width(loader.Acquire(-5, 1, 2)), kNormalDummySide);
  // The ids 0 and -5 find the same entry, but Release with -5 below leaves it in place.
  EXPECT_TRUE(loader.IsLoaded(0, 1, 2));
  EXPECT_TRUE(loader.IsLoaded(-5, 1, 2));
  loader.Release(-5, 1, 2);
  EXPECT_TRUE(loader.IsLoaded(0, 1, 2));
  loader.ReleaseAll();
  EXPECT_FALSE(loader.IsLoaded(0, 1, 2));
  EXPECT_EQ(loader.GetCount(), 0);
}

TEST_F(JacketTest, ReleaseAllLogsTheCountAndLeavesHeldHandlesShowing) {
  CIndividualJacketLoader &loader = GetIndividualJacketLoader();
  loader.ReleaseAll();
  EXPECT_EQ(Count(TakeLog(), "Releasing all jackets. count=0"), 1);
  JacketHandle kept = loader.Acquire(5, 0, 0);
  // The returned handle is dropped at once, yet the table keeps its entry, which makes the count
  // 2.
  loader.Acquire(5, 0, 1);
  loader.ReleaseAll();
  EXPECT_EQ(Count(TakeLog(), "Releasing all jackets. count=2"), 1);
  EXPECT_EQ(Width(kept), kJacketSide);
  EXPECT_GT(kept->GetTextureId(), 0);
}

}  // namespace
}  // namespace media_test
