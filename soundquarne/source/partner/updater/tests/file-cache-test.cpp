// The download cache's folder and its one entry.
#include "file-cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/updater-fixture.h"

namespace updater_test {
namespace {

using MirtOvOnlineUpdater::FileCache;

using FileCacheTest = UpdaterTest;

TEST_F(FileCacheTest, MakesItsFolderAndKeepsAnExistingEntry) {
  auto cache = FileCache::Create("/upd-raw/deep/base");
  EXPECT_TRUE(std::filesystem::is_directory(folder_.file("raw/deep/base/oucache")));
  std::string entry = cache->CreateEntry("aa");
  EXPECT_EQ(entry, "/upd-raw/deep/base/oucache/aa");
  folder_.write("raw/deep/base/oucache/aa", "kept");
  auto again = FileCache::Create("/upd-raw/deep/base");
  EXPECT_EQ(again->FindEntry("aa"), entry);
  EXPECT_EQ(folder_.read("raw/deep/base/oucache/aa"), "kept");
}

TEST_F(FileCacheTest, HoldsOneEntryAtATime) {
  auto cache = FileCache::Create("/upd-raw/ou");
  folder_.write("raw/ou/oucache/old", "old bytes");
  folder_.write("raw/ou/oucache/sub/inner", "x");
  cache->CreateEntry("new");
  EXPECT_EQ(Listing(CacheFolder()), std::vector<std::string>{"new"});
  EXPECT_EQ(folder_.read("raw/ou/oucache/new"), "");
}

TEST_F(FileCacheTest, FindsOnlyRegularFiles) {
  auto cache = FileCache::Create("/upd-raw/ou");
  std::filesystem::create_directories(folder_.file("raw/ou/oucache/folder"));
  folder_.write("raw/ou/oucache/file", "x");
  EXPECT_EQ(cache->FindEntry("folder"), "");
  EXPECT_EQ(cache->FindEntry("missing"), "");
  EXPECT_EQ(cache->FindEntry("file"), "/upd-raw/ou/oucache/file");
  cache->Clear();
  EXPECT_TRUE(std::filesystem::is_directory(CacheFolder()));
  EXPECT_TRUE(Listing(CacheFolder()).empty());
}

}  // namespace
}  // namespace updater_test
