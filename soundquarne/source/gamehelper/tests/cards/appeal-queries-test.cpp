// The appeal-card queries: the unlock events of the service, availability
// by date and item, counting, the favourite and recent lists, the face
// flags and the cards that printed cards and the default flag bring.
#include <gtest/gtest.h>

#include <cstdio>

#include "cards/cards-fixture.h"

namespace gamedata_test {
namespace {

// Puts four appeal cards and a fixed date in place, then drives the card queries through service
// events, owned items and parameter lists. Cards, items and events are separate global data: a
// case that replaces one of them has to bring the others in line before it asks. Release dates and
// generator bits can be changed by events, while ownership and counts live in the player's items.
// The flag decoding case needs none of this and runs without the fixture.
class AppealQueriesTest : public CardsTest {
 protected:
  // On this date 4010 and 1001 are out and 4011 and 4012 are not. The last number is a bit set of
  // generators counted from 1, so 0b10101 puts 1001 in generators 1, 3 and 5.
  void SetUp() override {
    CardsTest::SetUp();
    Today(20190401);
    LoadAppealCards({{4010, 20190301, 2, 0b00001}, {4011, 20190601, 3, 0b00011}, {4012, 20190601, 4, 0b00100},
                     {1001, 20180101, 1, 0b10101}});
  }
  // Builds the event part of a common answer, one info element for each text. A tab in the text
  // parts the event name from its arguments. The texts go in unescaped, so they must not contain
  // markup characters.
  static std::string Events(std::initializer_list<const char *> texts) {
    std::string x = "<event>";
    for (const char *t : texts) x += std::string("<info><event_id __type=\"str\">") + t + "</event_id></info>";
    return x + "</event>";
  }
  static PlayerParamData *Favorites() { return GetPlayerParamGameData()->GetList(0, 2); }
};

TEST_F(AppealQueriesTest, UnlockEventsActOnTheDatesInForce) {
  // The arguments are pairs of a code and a date, and a pair acts on the cards whose release date
  // equals that date. Code 0 sets the date to 0, code 1 sets it to 99999999, and the third row's
  // codes change generator bits and leave the dates alone. In the second row, code 1 moves 4011
  // and 4012 to 99999999, so the following pair for 20190601 matches nothing.
  struct {
    const char *event;
    uint32_t date_4010, date_4011, date_4012;
    int32_t bits_4010;
  } rows[] = {
      {"APPEAL_CARD_UNLOCK\t0,20190601", 20190301, 0, 0, 0b00001},
      // Locked first: the second pair no longer finds them.
      {"APPEAL_CARD_UNLOCK\t1,20190601,0,20190601", 20190301, 99999999, 99999999, 0b00001},
      {"APPEAL_CARD_UNLOCK\t3,20190301,8,20190301,10,20190301", 20190301, 20190601, 20190601, 0b11000},
      {"APPEAL_CARD_UNLOCK\t0,20190301,4,20190301,0", 0, 20190601, 20190601, 0b00001},  // odd last: ignored
      {"APPEAL_CARD_UNLOCK\t12,20190301", 20190301, 20190601, 20190601, 0b00001},
  };
  // The rows do not build on each other: the first sets the date of 4011 to 0, yet the third
  // expects 20190601 again. Each apply has to start from the loaded data.
  for (const auto &row : rows) {
    Common(Events({row.event}));
    ApplyAppealCardUnlockEvents();
    EXPECT_EQ(GetAppealCardReleaseDate(4010), row.date_4010) << row.event;
    EXPECT_EQ(GetAppealCardReleaseDate(4011), row.date_4011) << row.event;
    EXPECT_EQ(GetAppealCardReleaseDate(4012), row.date_4012) << row.event;
    EXPECT_EQ(FindAppealCardInfo(4010)->generator_bits, row.bits_4010) << row.event;
  }
  // An answer without an unlock event must undo the last one, not leave it in force.
  Common(Events({"DEMO_FLAG"}));
  ApplyAppealCardUnlockEvents();  // back to the dates as loaded
  EXPECT_EQ(GetAppealCardReleaseDate(4011), 20190601u);
}

TEST_F(AppealQueriesTest, DemoCommonAnswer) {
  ASSERT_TRUE(PutOthersFile("appeal_card.xml", Demo("others/appeal_card.xml")));
  std::string common = Demo("common.xml");
  // Takes what lies between the first '>' and the last '</', so Common receives the content
  // without the outer closing tag.
  size_t open = common.find('>') + 1, close = common.rfind("</");
  Common(common.substr(open, close - open));
  GetPlayerItemGameData()->Initialize();
  ApplyAppealCardUnlockEvents();
  EXPECT_EQ(GetAppealCardReleaseDate(4012), 0u);  // (0, 20190901)
  EXPECT_FALSE(IsAppealCardFromGenerator(4010, 1));  // (3, 20190301)
  EXPECT_EQ(GetFavoriteAppealCardLimit(), 3);
  Own(1, 4012);
  EXPECT_TRUE(IsAppealCardAvailable(4012, false));
}

TEST_F(AppealQueriesTest, AvailabilityAndCounting) {
  Own(1, 4010);
  Own(1, 4011);
  EXPECT_TRUE(IsAppealCardAvailable(4010, false));
  // Owning a card is not enough before its release date; the same item becomes available once the
  // date is moved below.
  EXPECT_FALSE(IsAppealCardAvailable(4011, false));  // out on 20190601
  Today(20190601);
  EXPECT_TRUE(IsAppealCardAvailable(4011, false));
  EXPECT_FALSE(IsAppealCardAvailable(9999, false));  // no card
  EXPECT_FALSE(IsAppealCardAvailable(4012, false));  // not the player's
  // With true as the second argument, a card owned in the cloud state counts as available although
  // its own state is not owned.
  GetPlayerItemGameData()->FindItem(1, 4012)->cloud_state = kItemStateOwned;
  EXPECT_TRUE(IsAppealCardAvailable(4012, true));  // pending from the cloud
  EXPECT_FALSE(IsAppealCardNew(4012));

  PlayerItemData *item = GetPlayerItemGameData()->FindItem(1, 1001);
  item->param = 9;  // a stale value of a card not owned
  // A card not yet owned starts from 0, so the stale 9 becomes 1 and not 10. The second call finds
  // it owned and adds one.
  CountAppealCardItem(1001);
  EXPECT_EQ(item->state, kItemStateOwned);
  EXPECT_EQ(item->param, 1);
  CountAppealCardItem(1001);
  EXPECT_EQ(item->param, 2);
  CountAppealCardItem(9999);  // no item: nothing
}

// A released card is the player's by its release (counted once, when new);
// a card not yet released, or none, is left to the caller.
TEST_F(AppealQueriesTest, GrantAppealCardByRelease) {
  PlayerItemData *released = GetPlayerItemGameData()->FindItem(1, 4010);
  // The result tells whether the card is out, not whether it was new, so the second call for a
  // held card is true as well.
  EXPECT_TRUE(GrantAppealCard(4010, 0));
  EXPECT_EQ(released->state, kItemStateOwned);
  EXPECT_EQ(released->param, 1);
  EXPECT_TRUE(GrantAppealCard(4010, 0));
  EXPECT_EQ(released->param, 1);  // held: not counted again
  PlayerItemData *later = GetPlayerItemGameData()->FindItem(1, 4011);
  // For a card not yet out, the refusal must also leave the item's state alone.
  EXPECT_FALSE(GrantAppealCard(4011, 0));  // out on 20190601
  EXPECT_NE(later->state, kItemStateOwned);
  EXPECT_FALSE(GrantAppealCard(9999, 0));
}

TEST_F(AppealQueriesTest, DefaultCardsAreCountedOnce) {
  ASSERT_TRUE(PutOthersFile("appeal_card.xml",
                            "<appeal_card_data>"
                            "<card id=\"4001\"><info><is_default __type=\"u8\">1</is_default></info></card>"
                            "<card id=\"1001\"><info><is_default __type=\"u8\">1</is_default></info></card>"
                            "<card id=\"2005\"/></appeal_card_data>"));
  ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
  CPlayerItemGameData *items = GetPlayerItemGameData();
  // The items are set up after the card file is read, because the checks below look up 4001 and
  // 2005, which the fixture's cards do not have.
  items->Initialize();
  Own(1, 1001, 3);  // already the player's
  items->FindItem(1, 4001)->param = 9;
  items->GrantDefaultAppealCards();
  // The second call guards against counting at each login: 4001 must stay at 1, and 1001 keeps the
  // 3 it had before.
  items->GrantDefaultAppealCards();  // owned now: not counted again
  EXPECT_EQ(items->FindItem(1, 4001)->state, kItemStateOwned);
  EXPECT_EQ(items->FindItem(1, 4001)->param, 1);  // the count starts again at 0
  EXPECT_EQ(items->FindItem(1, 1001)->param, 3);
  EXPECT_EQ(items->FindItem(1, 2005)->state, kItemStateNone);  // not a default card
}

TEST_F(AppealQueriesTest, FavoritesAndRecentCards) {
  // Without an event the limit is 100; the event further down lowers it to 3.
  EXPECT_EQ(GetFavoriteAppealCardLimit(), 100);
  EXPECT_TRUE(ToggleFavoriteAppealCard(4010));
  EXPECT_TRUE(IsFavoriteAppealCard(4010));
  // The result is true for a removal as well as for an addition. False means that nothing could be
  // done, as with an unknown card or a full list.
  EXPECT_TRUE(ToggleFavoriteAppealCard(4010));  // removed
  EXPECT_FALSE(IsFavoriteAppealCard(4010));
  // Removal must leave no trace in any slot, since 0 is what marks a slot as free.
  for (int32_t i = 0; i < kParamValueCount; ++i) EXPECT_EQ(Favorites()->GetValue(i), 0);
  EXPECT_FALSE(ToggleFavoriteAppealCard(9999));

  Common(Events({"FAVORITE_APPEALCARD_MAX\t3"}));
  ASSERT_EQ(GetFavoriteAppealCardLimit(), 3);
  LoadAppealCards({{4010, 0, 2, 1}, {4011, 0, 3, 3}, {4012, 0, 4, 4}, {1001, 0, 1, 1}});
  for (int32_t id : {4010, 4011, 4012}) ASSERT_TRUE(ToggleFavoriteAppealCard(id));
  EXPECT_FALSE(ToggleFavoriteAppealCard(1001));  // full at 3
  // 4011 leaves the data: its slot is free for the next card.
  LoadAppealCards({{4010, 0, 2, 1}, {4012, 0, 4, 4}, {1001, 0, 1, 1}});
  EXPECT_TRUE(ToggleFavoriteAppealCard(1001));
  // The cards took slots 0, 1 and 2 in order. Once 4011 is gone from the data its slot 1 counts as
  // free, so 1001 lands there and not at the end.
  EXPECT_EQ(Favorites()->GetValue(1), 1001);

  PushRecentAppealCard(4010);
  PushRecentAppealCard(4012);
  PushRecentAppealCard(4010);
  PlayerParamData *recent = GetPlayerParamGameData()->GetList(8, 2);
  // Pushing a card that is already listed moves it to the front instead of adding it twice, so
  // 4010, 4012, 4010 leaves two entries.
  EXPECT_EQ(recent->GetValue(0), 4010);
  EXPECT_EQ(recent->GetValue(1), 4012);
  EXPECT_EQ(recent->GetValue(2), 0);
  EXPECT_TRUE(IsRecentAppealCard(4012));
  EXPECT_FALSE(IsRecentAppealCard(1001));
  // These ids are not loaded cards, so the list takes ids without looking them up. Of the 150
  // pushed, the newest 100 stay: slot 0 holds 150 and slot 99 holds 150 - 99 = 51.
  for (int32_t id = 1; id <= 150; ++id) PushRecentAppealCard(id);
  EXPECT_EQ(recent->GetValue(0), 150);
  EXPECT_EQ(recent->GetValue(99), 51);
  EXPECT_EQ(recent->GetValue(100), 0);  // at most 100
}

TEST_F(AppealQueriesTest, LookupsAndRanges) {
  EXPECT_STREQ(GetAppealCardText(4010, 2, 0), "");
  EXPECT_STREQ(GetAppealCardText(4010, 0, 4), "");
  EXPECT_STREQ(GetAppealCardText(9999, 0, 0), "");
  // Generators count from 1, so 0 and 6 are out of range and must answer false before a bit is
  // tested. Card 1001 has bits 10101: 5 is in and 2 is not.
  EXPECT_FALSE(IsAppealCardFromGenerator(1001, 0));
  EXPECT_FALSE(IsAppealCardFromGenerator(1001, 6));
  EXPECT_TRUE(IsAppealCardFromGenerator(1001, 5));
  EXPECT_FALSE(IsAppealCardFromGenerator(1001, 2));
  EXPECT_EQ(GetAppealCardSeries(4011), 4);
  EXPECT_EQ(GetAppealCardCount(), 4);
  // Indexes follow the order in which the cards were loaded. One past the end gives 0, not the
  // last card.
  EXPECT_EQ(GetAppealCardIdByIndex(3), 1001);
  EXPECT_EQ(GetAppealCardIdByIndex(4), 0);
  // An unknown card counts as restricted, so a bad id is refused rather than let through.
  EXPECT_TRUE(IsAppealCardRestricted(9999));
  EXPECT_FALSE(IsAppealCardRestricted(4010));
}

TEST(AppealCardFlagsTest, FloorKindsAndFrames) {
  // Floors fill the slots from the left and the rest are 0. The frame is the first floor unless
  // bit 5, 6, 9 or 10 is set, which bring their own frame and icon. Bit 9 wins over bit 5, and bit
  // 5 over bit 6. Bits 10 and 2 together still give floor 1 but frame 9.
  struct {
    uint32_t flags;
    uint8_t floors[3];
    int32_t frame;
    const char *icon;
  } rows[] = {
      {1u << 2 | 1u << 3 | 1u << 8, {1, 2, 7}, 1, "ap_floor"},
      {1u << 3 | 1u << 4, {2, 3, 0}, 2, "ap_floor"},
      {1u << 8 | 1u << 4, {7, 0, 0}, 7, "ap_floor"},  // genesis before appeal
      {1u << 7, {4, 0, 0}, 4, "ap_floor"},
      {1u << 7 | 1u << 2, {1, 0, 0}, 1, "ap_floor"},  // the plain mark only alone
      {1u << 9 | 1u << 5, {0, 0, 0}, 8, "vqt_campion"},
      {1u << 10 | 1u << 2, {1, 0, 0}, 9, "vqt_fainalist"},
      {1u << 5 | 1u << 6, {0, 0, 0}, 5, "qrne_artist"},
      {1u << 6, {0, 0, 0}, 6, "qrne_staff"},
      {0, {0, 0, 0}, 0, "ap_floor"},
  };
  for (const auto &row : rows) {
    // The slots start at 9, a value no row expects, so a slot the decoder fails to write shows up
    // even where 0 is expected.
    uint8_t floors[3] = {9, 9, 9};
    EXPECT_EQ(DecodeAppealCardFlags(row.flags, floors), row.frame) << row.flags;
    EXPECT_EQ(std::vector<uint8_t>(floors, floors + 3), std::vector<uint8_t>(row.floors, row.floors + 3))
        << row.flags;
    EXPECT_STREQ(GetPlayerTitleIconName(row.flags), row.icon) << row.flags;
  }
}

TEST_F(AppealQueriesTest, CardsOfPrintedCards) {
  LoadDemoCatalog();  // cards 1, 2 and 3 name 4010, 4011 and 1001
  Own(4, 1);
  Own(4, 2);
  Own(4, 3, 0);  // held, but none left
  Own(1, 4011);  // owned already
  int32_t ids[4] = {};
  // With false the call only reports: 4010 is listed and its item stays as it was. 4011 is left
  // out because it is owned, and 1001 because no printed card 3 is left.
  EXPECT_EQ(GrantAppealCardsFromPrintedCards(ids, 4, false), 1);
  EXPECT_EQ(ids[0], 4010);
  EXPECT_EQ(GetPlayerItemGameData()->FindItem(1, 4010)->state, kItemStateNone);
  // With true the cards are granted. The result still counts them when no output array is given,
  // and a further call finds nothing to grant.
  EXPECT_EQ(GrantAppealCardsFromPrintedCards(nullptr, 0, true), 1);
  EXPECT_EQ(GetPlayerItemGameData()->FindItem(1, 4010)->param, 1);
  EXPECT_EQ(GrantAppealCardsFromPrintedCards(ids, 4, false), 0);
}

}  // namespace
}  // namespace gamedata_test

namespace gamedata_test {
namespace {

TEST_F(AppealQueriesTest, MessageTextsAreTheGuideTextsAboveTheCardsOwn) {
  ASSERT_TRUE(PutOthersFile("appeal_card.xml",
                            "<appeal_card_data><card id=\"4020\"><info><message_a __type=\"str\">own a</message_a>"
                            "<message_d __type=\"str\">own d</message_d><message_e __type=\"str\">own e</message_e>"
                            "</info></card></appeal_card_data>"));
  ASSERT_TRUE(GetAppealCardInfoGameData()->ReadAppealCardFile());
  const AppealCardInfo *card = FindAppealCardInfo(4020);
  ASSERT_NE(card, nullptr);
  static GameRuleHooks hooks{};
  hooks.guide_text = [](int32_t number) -> const char * {
    // The buffer is shared between calls, so each returned text has to be compared before the next
    // one is asked for.
    static char text[8];
    std::snprintf(text, sizeof text, "g%d", number);
    return text;
  };
  SetGameRuleHooks(&hooks);
  // Rows 0 and 1 are guide texts numbered 76 + 4 * row + column, so row 1, column 3 gives 83. Row
  // 2 is the card's own messages a to d: b is missing and reads as empty, and column 4 is empty
  // although the card has a message e. Positions outside the grid give an empty string, not null.
  const struct {
    int32_t row, column;
    const char *text;
  } slots[] = {{0, 0, "g76"}, {0, 3, "g79"}, {1, 0, "g80"}, {1, 3, "g83"}, {2, 0, "own a"}, {2, 1, ""},
               {2, 3, "own d"}, {3, 0, ""},   {-1, 0, ""},   {0, 4, ""},    {2, 4, ""},      {2, -1, ""}};
  for (const auto &slot : slots)
    EXPECT_STREQ(GetAppealCardMessageText(card, slot.row, slot.column), slot.text) << slot.row << "," << slot.column;
  EXPECT_STREQ(GetAppealCardMessageText(nullptr, 0, 0), "");
  // The hooks are global, so they are taken out again here. The card's own texts must not depend
  // on them.
  SetGameRuleHooks(nullptr);
  EXPECT_STREQ(GetAppealCardMessageText(card, 0, 0), "");  // no guide texts loaded
  EXPECT_STREQ(GetAppealCardMessageText(card, 2, 0), "own a");
}

}  // namespace
}  // namespace gamedata_test
