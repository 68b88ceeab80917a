// The player's items: the arrays' layout, the answer's items, the value
// rules and the save request's changed items.
#include <gtest/gtest.h>

#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamedata-readers.h"
#include "player/player-fixture.h"

namespace gamedata_test {
namespace {

// Checks the player's item arrays from their creation through the load answer and the value rules
// to the save request. The fixture tests use the shared store, whose type 1 array depends on the
// card file written in SetUp. Info builds answer entries, and Saved turns the store's changes into
// a list that can be compared. The two plain tests at the end do without that data and use a
// single record and an empty store.
class PlayerItemsTest : public PlayerTest {
 protected:
  // The card file has to exist before CreateAllGameData, which sizes and labels the type 1 array
  // from it. The cards are not in id order.
  void SetUp() override {
    PlayerTest::SetUp();
    ASSERT_TRUE(PutOthersFile("appeal_card.xml",
                              "<appeal_card_data><card id=\"4001\"/><card id=\"1001\"/>"
                              "<card id=\"2005\"/></appeal_card_data>"));
    CreateAllGameData();
  }
  void TearDown() override {
    DestroyAllGameData();
    PlayerTest::TearDown();
  }
  CPlayerItemGameData *Items() { return GetPlayerItemGameData(); }
};

std::string Info(int type, int id, int param) {
  return "<info><type __type=\"u8\">" + std::to_string(type) + "</type><id __type=\"u32\">" +
         std::to_string(id) + "</id><param __type=\"u32\">" + std::to_string(param) +
         "</param></info>";
}

struct SavedItem {
  uint32_t type, id, param;
  int32_t diff;  // -1000: no "diff_param"
  // Lets whole lists be compared in one expectation.
  bool operator==(const SavedItem &o) const {
    return type == o.type && id == o.id && param == o.param && diff == o.diff;
  }
};

// Writes a real request and reads it back, so the tests see what would be sent and not the changed
// flags. It uses EXPECT throughout because gtest's ASSERT macros cannot be used in a function that
// returns a value.
std::vector<SavedItem> Saved(const CPlayerItemGameData &items) {
  RequestDocument doc;
  EXPECT_TRUE(items.WriteRequest(doc.prop, doc.request));
  std::vector<SavedItem> saved;
  for (property_node info = property_search(nullptr, doc.request, "item/info"); info;
       info = property_node_traversal(info, PROP_TRAVERSE_NEXT_SAME)) {
    SavedItem s{0, 0, 0, -1000};
    ReadPropertyU32(nullptr, info, "type", &s.type);
    ReadPropertyU32(nullptr, info, "id", &s.id);
    ReadPropertyU32(nullptr, info, "param", &s.param);
    if (property_search(nullptr, info, "diff_param")) ReadPropertyS32(nullptr, info, "diff_param", &s.diff);
    saved.push_back(s);
  }
  // The item node has to be there even when no item changed and the list is empty.
  EXPECT_NE(property_search(nullptr, doc.request, "item"), nullptr);
  return saved;
}

TEST_F(PlayerItemsTest, ArraysFollowTheCardListAndTheAchievementTable) {
  CPlayerItemGameData *items = Items();
  // Type 1 is found by card id. In the other types tested here the id is bounded by the array: 703
  // is the last of type 10, and 16 is already too many for type 5.
  EXPECT_EQ(items->FindItem(1, 1001)->type, 1);
  EXPECT_EQ(items->FindItem(1, 7777), nullptr);
  EXPECT_EQ(items->FindItem(10, 703)->id, 703);
  EXPECT_EQ(items->FindItem(10, 704), nullptr);
  EXPECT_EQ(items->FindItem(4, 2047)->type, 4);
  EXPECT_EQ(items->FindItem(5, 16), nullptr);
  EXPECT_EQ(items->FindItem(1, 0)->type, 0);  // an empty record past the cards
}

TEST_F(PlayerItemsTest, AnswerMarksOwnedItemsAndKeepsPresents) {
  CPlayerItemGameData *items = Items();
  items->Reset();
  // Card 7777 is not in the card file, (1, 0) would match an empty record and type 16 is outside
  // the table. All three are skipped without failing the answer.
  AnswerDocument answer("<player><item>" + Info(0, 12, 3) + Info(1, 1001, 2) + Info(1, 7777, 9) +
                        Info(1, 0, 5) + Info(16, 1, 1) + Info(6, 40, 10) + "</item><item_cloud>" +
                        Info(0, 12, 4) + Info(1, 1001, 3) + Info(6, 40, 99) + "</item_cloud><present>" +
                        Info(4, 9, 1) + Info(16, 2, 2) + "</present></player>");
  ASSERT_TRUE(items->ReadResponse(answer.Top()));
  const PlayerItemData *chart = items->FindItem(0, 12);
  EXPECT_EQ(chart->state, kItemStateOwned);
  EXPECT_EQ(chart->GetParam(false), 3);
  // Type 0 values are bits, so own and cloud combine as 3 | 4 = 7. Type 1 values are amounts and
  // add up: 2 + 3 = 5.
  EXPECT_EQ(chart->GetParam(true), 7);
  EXPECT_EQ(items->FindItem(1, 1001)->GetParam(true), 5);
  EXPECT_EQ(items->FindItem(6, 40)->cloud_state, 0);  // no cloud for type 6
  EXPECT_EQ(items->FindItem(1, 0)->state, 0);  // the empty record is not (1, 0)
  EXPECT_EQ(items->CountAvailable(1), 1);
  // Presents are kept as sent, even with a type that has no item array.
  ASSERT_EQ(items->GetPresentCount(), 2);
  EXPECT_EQ(items->GetPresent(1)->type, 16);
  EXPECT_EQ(items->GetPresent(2), nullptr);
  EXPECT_TRUE(Saved(*items).empty());  // loading changes nothing to send
}

TEST_F(PlayerItemsTest, ChangedItemsAreSavedWithTheDifference) {
  CPlayerItemGameData *items = Items();
  AnswerDocument answer("<player><item>" + Info(0, 12, 3) + Info(6, 40, 10) + "</item></player>");
  ASSERT_TRUE(items->ReadResponse(answer.Top()));
  PlayerItemData *chart = items->FindItem(0, 12);
  // Type 0 gathers bits and does not overwrite: 3 | 4 = 7. The 8 set further down makes 15.
  EXPECT_TRUE(chart->SetParam(4, true));
  EXPECT_EQ(chart->param, 7);
  // Cleared by hand so that the repeated call can show that it leaves the flag alone.
  chart->changed = 0;
  EXPECT_TRUE(chart->SetParam(4, true));  // nothing new: unchanged, still true
  EXPECT_EQ(chart->changed, 0);
  EXPECT_TRUE(chart->SetParam(8, true));
  // Type 6 replaces its value, and its entry also carries the difference to the loaded one: 25 -
  // 10 = 15.
  EXPECT_TRUE(items->FindItem(6, 40)->SetParam(25, true));
  EXPECT_TRUE(items->MarkItemObtained(1, 2005));
  EXPECT_EQ(Saved(*items), (std::vector<SavedItem>{
                               {0, 12, 15, -1000}, {1, 2005, 0, -1000}, {6, 40, 25, 15}}));
  // Drops values and pending changes but keeps the ids, since the arrays' layout outlives a
  // player.
  items->Reset();
  EXPECT_TRUE(Saved(*items).empty());
  EXPECT_EQ(items->FindItem(6, 40)->id, 40);
}

TEST(PlayerItemRecordTest, StatesAndRules) {
  PlayerItemData item{};
  item.type = 2;
  EXPECT_TRUE(item.Reserve());
  EXPECT_FALSE(item.Reserve());
  // A reserved item counts as held but not yet as owned.
  EXPECT_TRUE(item.IsHeld(false));
  EXPECT_FALSE(item.IsOwned(false));
  // Blocking overrides the state: the item is still reserved, yet not available.
  item.blocked = 1;
  EXPECT_FALSE(item.IsAvailable(false));
  EXPECT_TRUE(item.Release());
  EXPECT_FALSE(item.Release());
  EXPECT_TRUE(item.MarkObtained());
  EXPECT_FALSE(item.MarkObtained());
  item.state = 0;
  // With no state of its own, the item is owned through the cloud state, and then only when the
  // caller asks for the cloud to count.
  item.cloud_state = 2;
  EXPECT_TRUE(item.IsOwned(true));
  EXPECT_FALSE(item.IsOwned(false));

  // Types 0 and 11 hold bits, so counting is refused and leaves the record alone. Types 2 and 6
  // hold amounts, so asking for bits fails.
  struct {
    int32_t type;
    bool counts;  // Increment and Decrement apply
    bool bits;    // HasBits applies
  } rules[] = {{0, false, true}, {11, false, true}, {2, true, false}, {6, true, false}};
  for (const auto &row : rules) {
    PlayerItemData r{};
    r.type = row.type;
    r.param = 1;
    EXPECT_EQ(r.Increment(), row.counts) << row.type;
    EXPECT_EQ(r.changed, row.counts) << row.type;
    EXPECT_EQ(r.HasBits(1, false), row.bits) << row.type;
    r.changed = 0;
    // Counted types go 1 -> 2 -> 1. Increment sets the changed flag, while Decrement with false
    // leaves it at 0.
    EXPECT_EQ(r.Decrement(false), row.counts) << row.type;
    EXPECT_EQ(r.param, 1) << row.type;
    EXPECT_EQ(r.changed, 0) << row.type;
  }
}

TEST(PlayerItemObjectTest, TypesOutsideTheTableDoNothing) {
  CPlayerItemGameData items;  // no appeal cards: the type-1 array stays empty
  // 16 is the first type past the table; -1 and 255 check that neither a negative nor a byte-sized
  // value gets through as an index.
  for (int32_t type : {16, -1, 255}) {
    EXPECT_EQ(items.FindItem(type, 0), nullptr) << type;
    EXPECT_EQ(items.CountAvailable(type), 0) << type;
    EXPECT_FALSE(items.ReserveItem(type, 0)) << type;
    EXPECT_FALSE(items.SetItemParam(type, 0, 5, true)) << type;
    EXPECT_FALSE(items.IsItemAvailable(type, 0, true)) << type;
    EXPECT_EQ(GetItemTypeCapacity(type), 0) << type;
  }
  EXPECT_EQ(items.FindItem(1, 4001), nullptr);
  EXPECT_EQ(items.GetType3Param(5), 0);
  EXPECT_TRUE(items.SetItemParam(3, 5, 42, true));
  EXPECT_EQ(items.GetType3Param(5), 42);
  EXPECT_FALSE(items.IsAchievementHeld(9));
  // Reserving is enough for an achievement to count as held; it need not be owned.
  EXPECT_TRUE(items.ReserveItem(10, 9));
  EXPECT_TRUE(items.IsAchievementHeld(9));
}

}  // namespace
}  // namespace gamedata_test
