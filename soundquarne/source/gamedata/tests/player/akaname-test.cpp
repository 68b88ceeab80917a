// The title parts file and the text lookups over it.
#include <gtest/gtest.h>

#include "gamedata-akaname.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Checks how the title parts file becomes texts and default ids, and how texts added later mix
// with them. Each test puts the file in place before Initialize, which reads it; Reset reads it
// again. A plain lookup gives an empty string for an unknown id, and the Find form gives null.
class AkaNameTest : public PlayerTest {};

// The id attribute is passed whole, with its leading space, so that a part can be written without
// one.
std::string Part(const std::string &id_attribute, const std::string &fields) {
  return "<part" + id_attribute + ">" + fields + "</part>";
}

// The ids are out of order, and one text and one id occur twice, so the tests can tell file order
// from id order.
const std::string kPartsFile =
    "<akaname_parts>" +
    Part(" id=\"5\"", "<word __type=\"str\">Swift</word><default __type=\"u8\">2</default>") +
    Part(" id=\"12\"", "<word __type=\"str\">Star</word>") +
    Part(" id=\"7\"", "<word __type=\"str\">Star</word><default __type=\"u8\">0</default>") +
    Part("", "<word __type=\"str\">NoId</word><default __type=\"u8\">1</default>") +
    Part(" id=\"9\"", "<default __type=\"u8\">1</default>") +
    Part(" id=\"3\"", "<word __type=\"str\">Old</word><default __type=\"u8\">1</default>") +
    Part(" id=\"3\"", "<word __type=\"str\">New</word>") + "</akaname_parts>";

TEST_F(AkaNameTest, PartsFileGivesTextsAndDefaults) {
  ASSERT_TRUE(PutOthersFile("akaname_parts.xml", kPartsFile));
  CAkaNameGameData titles;
  titles.Initialize();
  EXPECT_STREQ(titles.GetPartText(5), "Swift");
  EXPECT_STREQ(titles.GetPartText(9), "");  // no word: an empty text
  EXPECT_STREQ(titles.FindPartText(9), "");
  // Part 9 exists without a word and gives an empty text; part 4 does not exist and gives null.
  EXPECT_EQ(titles.FindPartText(4), nullptr);
  EXPECT_STREQ(titles.GetPartText(3), "New");                  // the later element wins
  // Part 3 is missing here because its later element has no default: that element replaces the
  // flag along with the text. A default of 0, as in part 7, does not count.
  EXPECT_EQ(titles.DefaultPartIds(), (std::vector<int32_t>{5, 9}));  // "default" 2 counts
  // Parts 12 and 7 share the word, and the smaller id wins though 12 comes first in the file.
  EXPECT_EQ(titles.FindPartIdByText("Star"), 7);
  EXPECT_EQ(titles.FindPartIdByText("NoId"), 0);  // a part without an id is skipped
  EXPECT_EQ(log_.Count("load 5=Swift"), 1);
  EXPECT_EQ(log_.Count("loaded."), 1);
}

TEST_F(AkaNameTest, AddedTextsGrowThePoolOnlyWhenNew) {
  ASSERT_TRUE(PutOthersFile("akaname_parts.xml", kPartsFile));
  CAkaNameGameData titles;
  titles.Initialize();
  size_t size = titles.Pool().PoolSize();
  titles.AddPartText(5, "Swift");
  EXPECT_EQ(titles.Pool().PoolSize(), size);
  titles.AddPartText(5, "Swifter");
  EXPECT_GT(titles.Pool().PoolSize(), size);
  EXPECT_STREQ(titles.GetPartText(5), "Swifter");
  // An id the file does not have can be added as well.
  titles.AddPartText(40, "Delivered");
  EXPECT_EQ(titles.FindPartIdByText("Delivered"), 40);
}

TEST_F(AkaNameTest, LostFileEmptiesTextsAndKeepsDefaults) {
  ASSERT_TRUE(PutOthersFile("akaname_parts.xml", kPartsFile));
  CAkaNameGameData titles;
  titles.Initialize();
  // The file goes away between the two reads, so the reset below meets a failed open.
  std::filesystem::remove(root_ + "/data/others/akaname_parts.xml");
  titles.Reset();
  EXPECT_STREQ(titles.GetPartText(5), "");
  // The failed read clears the texts but not the default ids, which are still those of the first
  // read.
  EXPECT_EQ(titles.DefaultPartIds(), (std::vector<int32_t>{5, 9}));
  EXPECT_EQ(log_.Count("cannot open '/data/others/akaname_parts.xml'"), 1);
}

}  // namespace
}  // namespace gamedata_test
