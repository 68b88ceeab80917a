// The viewer's file page listing over a generated graphics tree mounted as
// the data tree's graphics folder: packages and folders listed in byte order and narrowed
// by the categories, the folder walk up and down, and the fallback of a
// folder path that would reach 256 characters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "devtest-viewer.h"
#include "kzm-test-folder.h"
#include "kzm-vfs.h"

namespace {

using TeldaneTest::ViewerListing;

// Keeps the order Filtered() gives, so comparing with an expected vector checks the sorting as
// well as the contents.
std::vector<std::string> FilteredNames(const ViewerListing &listing) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < listing.filtered; ++i) names.push_back(listing.Filtered(i));
  return names;
}

// Every case builds its own graphics tree on the host and a fresh ViewerListing; mounted_
// remembers which of two mount points SetUp got, since TearDown has to unmount that one.
class ViewerListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string graphics = folder_.path() + "/graphics";
    // Folders come first, because an ofstream does not create the folders in its path.
    for (const char *sub : {"sub/deeper", "i_menus", "0012.folder"})
      std::filesystem::create_directories(graphics + "/" + sub);
    // The odd names test the rules: b.ifs.bak is listed though .ifs is not its end, notes.txt is
    // not listed, and x0123.ifs has its four digits in the wrong place for the Anm category.
    for (const char *file : {"a.ifs", "0012.ifs", "i_title.ifs", "notes.txt", "b.ifs.bak", "sub/c.ifs", "x0123.ifs"})
      std::ofstream(graphics + "/" + file) << "bytes";
    // The tree as the data folder, or over the one an earlier case left
    // mounted, so that the folder above the graphics folder exists either way.
    mounted_ = "/data";
    // A result of 0 or less means the mount failed; the graphics folder alone is then mounted one
    // level down, which gives the same paths below /data/graphics.
    if (kzm_fs_mount("/data", folder_.path().c_str(), "fs", nullptr) <= 0) {
      mounted_ = "/data/graphics";
      ASSERT_GT(kzm_fs_mount("/data/graphics", graphics.c_str(), "fs", nullptr), 0);
    }
    listing_->folder[0] = '\0';
  }
  void TearDown() override { kzm_fs_umount(mounted_.c_str()); }

  kzm_test::host_folder folder_{"devtest-viewer"};
  std::string mounted_;
  std::unique_ptr<ViewerListing> listing_ = std::make_unique<ViewerListing>();
};

// Sys takes what neither Anm nor Int claims, so "../" shows up there and under All but not in the
// other two. The order is by byte value: '.' (0x2E) before '0' (0x30), and "0012.folder/" before
// "0012.ifs" because 'f' is below 'i'.
TEST_F(ViewerListingTest, PackagesAndFoldersInByteOrderByCategory) {
  const struct {
    int32_t category;
    std::vector<std::string> names;
  } cases[] = {
      {TeldaneTest::kViewerCategorySys, {"../", "a.ifs", "b.ifs.bak", "sub/", "x0123.ifs"}},
      {TeldaneTest::kViewerCategoryAnm, {"0012.folder/", "0012.ifs"}},
      {TeldaneTest::kViewerCategoryInt, {"i_menus/", "i_title.ifs"}},
      {TeldaneTest::kViewerCategoryAll,
       {"../", "0012.folder/", "0012.ifs", "a.ifs", "b.ifs.bak", "i_menus/", "i_title.ifs", "sub/", "x0123.ifs"}},
  };
  for (const auto &c : cases) {
    // The path is emptied for each category, as ReadViewerFolder works from the folder left by the
    // read before.
    listing_->folder[0] = '\0';
    TeldaneTest::ReadViewerFolder(listing_.get(), "/", c.category);
    EXPECT_STREQ(listing_->folder, "/");
    // count is taken before the category narrows the list: "../", three folders and five files
    // make 9, whichever category is asked for. The three narrow categories share them as 5 + 2 +
    // 2.
    EXPECT_EQ(listing_->count, 9);  // neither "." nor the text file
    EXPECT_EQ(FilteredNames(*listing_), c.names) << c.category;
  }
  // An index outside 0..filtered - 1 gives null on either side.
  EXPECT_EQ(listing_->Filtered(-1), nullptr);
  EXPECT_EQ(listing_->Filtered(listing_->filtered), nullptr);
}

// One listing is carried through all the reads, so each step depends on the folder the step before
// left; reordering them changes the expected paths.
TEST_F(ViewerListingTest, FoldersAreEnteredAndLeftWithinTheGraphicsFolder) {
  const int32_t all = TeldaneTest::kViewerCategoryAll;
  TeldaneTest::ReadViewerFolder(listing_.get(), "/", all);
  // Entries are passed with the trailing "/" they are listed with, so "/" and "sub/" join to
  // "/sub/" without a separator being added.
  TeldaneTest::ReadViewerFolder(listing_.get(), "sub/", all);
  EXPECT_STREQ(listing_->folder, "/sub/");
  EXPECT_EQ(FilteredNames(*listing_), (std::vector<std::string>{"../", "c.ifs", "deeper/"}));
  char path[256];
  ASSERT_TRUE(TeldaneTest::MakeViewerPackagePath(listing_->folder, "c.ifs", path, sizeof path));
  EXPECT_STREQ(path, "sub/c.ifs");  // the package loader takes no leading "/"
  ASSERT_TRUE(TeldaneTest::MakeViewerFsPath(listing_->folder, "c.ifs", path, sizeof path));
  EXPECT_STREQ(path, "/data/graphics/sub/c.ifs");
  TeldaneTest::ReadViewerFolder(listing_.get(), "deeper/", all);
  EXPECT_STREQ(listing_->folder, "/sub/deeper/");
  EXPECT_EQ(FilteredNames(*listing_), (std::vector<std::string>{"../"}));
  // From "/sub/deeper/" two steps reach the top; the third must stay at "/" and not climb out of
  // the graphics folder.
  for (const char *expected : {"/sub/", "/", "/"}) {
    TeldaneTest::ReadViewerFolder(listing_.get(), "../", all);
    EXPECT_STREQ(listing_->folder, expected);
  }
  EXPECT_EQ(listing_->count, 9);
  // A folder that cannot be opened lists nothing.
  TeldaneTest::ReadViewerFolder(listing_.get(), "gone/", all);
  // The nine entries of the read before must be gone, "../" included.
  EXPECT_EQ(listing_->count, 0);
}

// The limit is on folder and entry together: 200 + 55 = 255 characters are kept, as the
// terminating null makes 256 bytes, while 200 + 56 falls back to "/". The result is never a
// shortened path.
TEST(ViewerFolderTest, APathThatWouldReach256CharactersFallsBackToTheTop) {
  const struct {
    size_t folder_length, entry_length;
    bool kept;
  } cases[] = {{1, 254, true}, {1, 255, false}, {200, 55, true}, {200, 56, false}, {255, 1, false}};
  for (const auto &c : cases) {
    char folder[TeldaneTest::kViewerNameSize];
    // folder_length counts the leading "/", so a length of 1 is the top folder itself.
    std::string start = "/" + std::string(c.folder_length - 1, 'f');
    std::snprintf(folder, sizeof folder, "%s", start.c_str());
    const std::string entry(c.entry_length, 'e');
    TeldaneTest::EnterViewerFolder(folder, entry.c_str());
    EXPECT_EQ(std::string(folder), c.kept ? start + entry : "/") << c.folder_length << "+" << c.entry_length;
  }
}

// Listing and category are separate rules: a.txt is not listed yet still counts as Sys. Anm wants
// exactly four digits before the dot, so 123 and 12345 both miss it, and the Int prefix "i_" is
// case-sensitive.
TEST(ViewerFolderTest, ListedEntriesAndCategoryRules) {
  const struct {
    const char *name;
    bool folder, listed, sys, anm, intf;
  } cases[] = {
      {".", true, false, true, false, false},       {"..", true, true, true, false, false},
      {"a.ifs", false, true, true, false, false},   {"a.txt", false, false, true, false, false},
      {"1234.ifs", false, true, false, true, false}, {"123.ifs", false, true, true, false, false},
      {"12345.ifs", false, true, true, false, false}, {"i_x.ifs", false, true, false, false, true},
      {"I_x.ifs", false, true, true, false, false},  {"", false, false, true, false, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(TeldaneTest::IsViewerListedEntry(c.name, c.folder), c.listed) << c.name;
    EXPECT_EQ(TeldaneTest::IsInViewerCategory(c.name, TeldaneTest::kViewerCategorySys), c.sys) << c.name;
    EXPECT_EQ(TeldaneTest::IsInViewerCategory(c.name, TeldaneTest::kViewerCategoryAnm), c.anm) << c.name;
    EXPECT_EQ(TeldaneTest::IsInViewerCategory(c.name, TeldaneTest::kViewerCategoryInt), c.intf) << c.name;
    EXPECT_TRUE(TeldaneTest::IsInViewerCategory(c.name, TeldaneTest::kViewerCategoryAll)) << c.name;
    // kViewerCategoryCount is no category, and no name belongs to it.
    EXPECT_FALSE(TeldaneTest::IsInViewerCategory(c.name, TeldaneTest::kViewerCategoryCount)) << c.name;
  }
}

}  // namespace
