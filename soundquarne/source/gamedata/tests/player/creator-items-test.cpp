// The creator items of the player-load answer: answer order, the creator
// types kept, and the fixed room.
#include <gtest/gtest.h>

#include "gamedata-fixed-tables.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Reads creator items from an answer into a fresh store and checks which entries are kept, in what
// order and how many fit. CreatorInfo leaves the param element out, so the default shows as well.
class CreatorItemsTest : public PlayerTest {};

std::string CreatorInfo(int type, int item_id) {
  return "<info><creator_type __type=\"u32\">" + std::to_string(type) +
         "</creator_type><item_id __type=\"u32\">" + std::to_string(item_id) + "</item_id></info>";
}

TEST_F(CreatorItemsTest, TypesOutsideTheCreatorsAreLeftOut) {
  CCreatorItemGameData creator;
  // Type 11 sits between two good entries; dropping it leaves no gap, so item 32 lands at index 1.
  AnswerDocument answer("<player><creator_item>" + CreatorInfo(3, 30) + CreatorInfo(11, 31) +
                        CreatorInfo(0, 32) + "</creator_item></player>");
  ASSERT_TRUE(creator.ReadCreatorItems(answer.Top()));
  ASSERT_EQ(creator.GetCount(), 2);
  EXPECT_EQ(creator.GetItem(0)->itemId, 30);
  EXPECT_EQ(creator.GetItem(1)->itemId, 32);
  EXPECT_EQ(creator.GetItem(1)->param, 0);  // missing: 0
  EXPECT_TRUE(creator.HasCreatorType(3));
  EXPECT_FALSE(creator.HasCreatorType(11));
  AnswerDocument none("<player/>");
  // An answer without the element succeeds and leaves the earlier items in place.
  EXPECT_TRUE(creator.ReadCreatorItems(none.Top()));
  EXPECT_EQ(creator.GetCount(), 2);
}

TEST_F(CreatorItemsTest, A257thItemEndsTheReading) {
  std::string infos;
  // Each id equals its index, so item 255 proves that the first 256 were kept in order.
  for (int i = 0; i < 257; ++i) infos += CreatorInfo(1, i);
  CCreatorItemGameData creator;
  AnswerDocument answer("<player><creator_item>" + infos + "</creator_item></player>");
  // The document has a fixed amount of memory; stop here if this long text did not fit.
  ASSERT_NE(answer.prop, nullptr);
  EXPECT_FALSE(creator.ReadCreatorItems(answer.Top()));
  EXPECT_EQ(creator.GetCount(), 256);
  EXPECT_EQ(creator.GetItem(255)->itemId, 255);
}

}  // namespace
}  // namespace gamedata_test
