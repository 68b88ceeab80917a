// The shared document holder over the platform's documents. The platform's
// destroy is wrapped here, so a test sees how often each document went.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "kzm-test-core.h"
#include "kzm-vfs.h"
#include "ui-shared-property.h"

namespace {

std::mutex g_destroyMutex;
std::map<property, int> g_destroyCounts;

int DestroyCount(property handle) {
  std::lock_guard<std::mutex> lock(g_destroyMutex);
  auto found = g_destroyCounts.find(handle);
  return found == g_destroyCounts.end() ? 0 : found->second;
}

}  // namespace

extern "C" void property_destroy(property prop) {
  using destroy_fn = void (*)(property);
  static destroy_fn platform = reinterpret_cast<destroy_fn>(dlsym(RTLD_NEXT, "property_destroy"));
  {
    std::lock_guard<std::mutex> lock(g_destroyMutex);
    g_destroyCounts[prop]++;
  }
  platform(prop);
}

namespace {

class SharedPropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    std::string pattern = fs::temp_directory_path().string() + "/ui-shared-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    std::ofstream(root_ + "/wave_info_a.xml") << "<wave><part __type=\"s32\">5</part></wave>";
    ASSERT_GT(kzm_fs_mount("/data", root_.c_str(), "fs", "posix=1"), 0);
    std::lock_guard<std::mutex> lock(g_destroyMutex);
    g_destroyCounts.clear();
  }
  void TearDown() override {
    kzm_fs_umount("/data");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  static shared_property_desc ReadWave() {
    return shared_property_desc::Read("/data/wave_info_a.xml", kSharedPropertyFlags, 64 * 1024);
  }
  static bool Searchable(const shared_property_desc &holder) {
    return property_search(holder.Get(), nullptr, "/wave/part") != nullptr;
  }

  kzm_test::booted_core core_{64u << 20};
  std::string root_;
};

TEST_F(SharedPropertyTest, EmptyAndUnreadableHolders) {
  shared_property_desc empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.Get(), nullptr);

  shared_property_desc missing = shared_property_desc::Read("/data/none.xml", kSharedPropertyFlags, 4096);
  EXPECT_FALSE(missing.IsEmpty());
  EXPECT_FALSE(missing.IsValid());
  EXPECT_EQ(missing.Get(), nullptr);
  EXPECT_EQ(missing.AreaBytes(), 4096u);
  missing = shared_property_desc();  // the area goes (the leak check would see it stay)
  EXPECT_EQ(DestroyCount(nullptr), 0);

  // The area is the size cut to whole words.
  shared_property_desc made = shared_property_desc::Create(1001);
  EXPECT_EQ(made.AreaBytes(), 1000u);
  EXPECT_TRUE(made.IsValid());
  EXPECT_FALSE(shared_property_desc::Create(500).IsValid());  // too small for a document
}

TEST_F(SharedPropertyTest, TheLastCopyDestroysTheDocumentOnce) {
  property handle = nullptr;
  {
    shared_property_desc first = ReadWave();
    ASSERT_TRUE(first.IsValid());
    handle = first.Get();
    {
      shared_property_desc second = first;
      EXPECT_EQ(second.Get(), handle);
    }
    EXPECT_EQ(DestroyCount(handle), 0);
    EXPECT_TRUE(Searchable(first));
  }
  EXPECT_EQ(DestroyCount(handle), 1);
}

TEST_F(SharedPropertyTest, AssignmentsDropWhatWasHeld) {
  shared_property_desc a = ReadWave();
  shared_property_desc b = a;
  property shared = a.Get();
  // Moved onto another copy of the same data: one owner, still alive.
  a = std::move(b);
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(DestroyCount(shared), 0);
  EXPECT_TRUE(Searchable(a));

  // A copy assigned over the last owner of other data releases that data.
  shared_property_desc other = shared_property_desc::Create(4096);
  property dropped = other.Get();
  other = a;
  EXPECT_EQ(DestroyCount(dropped), 1);
  EXPECT_EQ(other.Get(), shared);
  // A move leaves its source empty.
  shared_property_desc taken(std::move(other));
  EXPECT_TRUE(other.IsEmpty());
  EXPECT_EQ(taken.Get(), shared);
  a = shared_property_desc();
  EXPECT_EQ(DestroyCount(shared), 0);
  taken = shared_property_desc();
  EXPECT_EQ(DestroyCount(shared), 1);
}

TEST_F(SharedPropertyTest, AMoveOntoACopyLeavesOneOwner) {
  shared_property_desc a = ReadWave();
  shared_property_desc b = a;
  property shared = a.Get();
  a = std::move(b);
  a = shared_property_desc();  // the only owner left
  EXPECT_EQ(DestroyCount(shared), 1);
}

}  // namespace
