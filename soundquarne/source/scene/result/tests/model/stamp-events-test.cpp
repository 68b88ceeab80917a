// Stamp cards as the server sends them: their order, their tokens, the
// requirement over a credit's stages, the daily count across 05:00 and
// progress that stops once every sheet is full.
#include <gtest/gtest.h>

#include <string>

#include "gamedata-manager.h"
#include "gamedata-player-items.h"
#include "gamehelper-player.h"
#include "musicdata/music-fixture.h"
#include "player/player-fixture.h"
#include "result-stamp-event.h"

namespace gamedata_test {
namespace {

// Feeds stamp cards to the game as server XML and follows them through loading, earning and
// advancing. A card's numbers and token text become an extend entry; loading picks the entry by
// kind and position, parses it and works out what the credit earned. Advancing then writes that
// gain into the player's item with the card's id. Items, parameter lists, stages and the play
// count of the day are shared game data, so the tests set them before the call that reads them.
struct Card {
  uint32_t id;
  int32_t kind, count, p2, p3, p4;
  std::string text;
};

// The numbering is shifted against the field names: kind and count are param_num_1 and 2, so p2
// goes to param_num_3 and p4 to param_num_5. The token text travels in param_str_5, unescaped.
std::string InfoXml(const Card &c) {
  auto num = [](int k, int32_t v) {
    return "<param_num_" + std::to_string(k) + " __type=\"s32\">" + std::to_string(v) + "</param_num_" +
           std::to_string(k) + ">";
  };
  return "<info><extend_id __type=\"u32\">" + std::to_string(c.id) +
         "</extend_id><extend_type __type=\"u32\">3</extend_type>" + num(1, c.kind) + num(2, c.count) +
         num(3, c.p2) + num(4, c.p3) + num(5, c.p4) + "<param_str_1 __type=\"str\">Title " + std::to_string(c.id) +
         "</param_str_1><param_str_2 __type=\"str\">Title " + std::to_string(c.id) +
         "</param_str_2><param_str_5 __type=\"str\">" + c.text + "</param_str_5></info>";
}

time_t LocalTime(int year, int month, int day, int hour, int minute) {
  struct tm t = {};
  // The struct counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // A negative value lets mktime find out whether summer time applies; a fixed 0 could shift the
  // hour, which matters for the limit at 05:00.
  t.tm_isdst = -1;
  return mktime(&t);
}

class StampEventTest : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    Enter(true);
  }
  static void Cards(std::initializer_list<Card> cards) {
    std::string xml = "<common><extend>";
    for (const Card &c : cards) xml += InfoXml(c);
    AnswerDocument answer(xml + "</extend></common>");
    GetExtendGameData()->ReadExtend(answer.Top());
  }
  static PlayerItemData *Item(int32_t type, int32_t id) { return GetPlayerItemGameData()->FindItem(type, id); }
  // For a stamp card, type 2 with the card's id is the item, and its param holds the stamps
  // collected so far.
  static void Own(int32_t type, int32_t id, int32_t param) {
    Item(type, id)->MarkObtained();
    Item(type, id)->SetParam(param, false);
  }
  static void Stages(std::initializer_list<uint32_t> musics) {
    for (uint32_t m : musics) GetStageResultGameData()->AddStage(Stage(m, 0, 2));
  }
  // The count is set in the record as loaded, where 0 means that nothing was played yet today.
  static void FirstPlayToday(bool first) { GetPlayerInfoRecordAtLoad()->today_count = first ? 0 : 3; }
};

TEST_F(StampEventTest, CardsComeInIdOrderAndReadTheirTokens) {
  Cards({{20, kStampCard, 3, 0, 1, 1, "1:p:1"},
         {10, kStampCard, 3, 0, 1, 1, "1:b:30 1:b:20 2:p:5 3:c:104 3:a:12:nodisp"},
         {30, kStampCard, 1, 0, 1, 1, "1:b:20000"}});
  StampEvent event;
  // The cards were sent as 20, 10, 30, so position 0 is card 10 and position 2 is card 30.
  ASSERT_TRUE(LoadStampEvent(0, &event, kStampCard, 0));
  EXPECT_EQ(event.eventId, 10);
  EXPECT_EQ(event.title, "Title 10");
  // Tokens count stamps from 1 and GetStamp from 0. Two block tokens for stamp 1 add up, 30 + 20 =
  // 50, while the 20000 of card 30 is cut to 9999.
  EXPECT_EQ(event.GetStamp(0).blocks, 50);
  EXPECT_EQ(event.GetStamp(0).kind, 'b');
  EXPECT_EQ(event.GetStamp(1).packets, 5);
  // The crew 104 does not exist: the appeal card alone sets stamp 3.
  EXPECT_EQ(event.GetStamp(2).kind, 'a');
  EXPECT_EQ(event.GetStamp(2).itemValue, 12);
  EXPECT_FALSE(event.GetStamp(2).shown);
  // No token names stamp 8, so its item value stays at -1.
  EXPECT_EQ(event.GetStamp(7).itemValue, -1);
  ASSERT_TRUE(LoadStampEvent(2, &event, kStampCard, 0));
  EXPECT_EQ(event.GetStamp(0).blocks, 9999);
  EXPECT_EQ(CountStampEvents(kStampCard), 3);
  EXPECT_FALSE(LoadStampEvent(3, &event, kStampCard, 0));
}

TEST_F(StampEventTest, CountsOutsideTheAllowedOnesLeaveTheCardCleared) {
  const struct {
    int32_t count;
    bool read;
  } cases[] = {{1, true}, {2, false}, {25, true}, {29, false}, {30, true}, {100, true}, {101, false}};
  for (const auto &c : cases) {
    // The id is made from the count, so the lookup below finds this row's card and not one from an
    // earlier row.
    Cards({{(uint32_t)(1000 + c.count), kStampCard, c.count, 0, 1, 1, "1:b:1"}});
    StampEvent event;
    event.Parse(*GetExtendGameData()->FindExtendEntry(3, (uint32_t)(1000 + c.count)), 0);
    EXPECT_EQ(!event.IsCleared(), c.read) << c.count;
  }
}

TEST_F(StampEventTest, RequirementsCountTheCreditsStages) {
  Stages({100, 104, 200, 300});
  const struct {
    const char *text;
    bool linked, first;
    // Song ids match by range or singly: of the stages 100, 104, 200 and 300, the text 100-105,200
    // takes three. Terms add up, so fix:1 and first:2 give 3 on the day's first play and 1 later.
    // A link that is not met brings the whole text to 0, and so does a number that cannot be read.
    int32_t count;
  } cases[] = {
      {"req:link:2,500,3 req:musicid:100-105,200", false, false, 0},
      {"req:link:2,500,3 req:musicid:100-105,200", true, false, 3},
      {"req:musicid:300", false, false, 1},
      {"req:fix:1 req:first:2", false, true, 3},
      {"req:fix:1 req:first:2", false, false, 1},
      {"req:track", false, false, 4},
      {"req:fix:x", false, false, 0},
      {"nothing", false, false, 0},
  };
  for (const auto &c : cases) {
    // Clears the linked item of an earlier row, which would otherwise satisfy the link in rows
    // that expect it to be missing.
    GetPlayerItemGameData()->Reset();
    if (c.linked) Own(2, 500, 2);
    FirstPlayToday(c.first);
    EXPECT_EQ(EvaluateStampRequirement(c.text), c.count) << c.text << " linked " << c.linked;
  }
  // Held, but one short of the minimum.
  GetPlayerItemGameData()->Reset();
  Own(2, 500, 1);
  EXPECT_EQ(EvaluateStampRequirement("req:link:2,500,3 req:musicid:100-105,200"), 0);
}

TEST_F(StampEventTest, ACardThatEarnedNothingDoesNotLoad) {
  Stages({101});
  Cards({{40, kStampCard, 3, 0, 1, 1, "1:b:5 req:musicid:999"}, {41, kStampCard, 3, 0, 1, 1, "1:b:5 img:pic,7"}});
  StampEvent event;
  // The card needs song 999 but the credit played 101. It fails to load yet keeps its position, so
  // card 41 is still at position 1.
  EXPECT_FALSE(LoadStampEvent(0, &event, kStampCard, 0));
  EXPECT_TRUE(event.IsCleared());
  ASSERT_TRUE(LoadStampEvent(1, &event, kStampCard, 0));
  // A card without a requirement earns one stamp per credit.
  EXPECT_EQ(event.earned, 1);
  EXPECT_EQ(event.imageName, "pic");
  EXPECT_EQ(event.imageParam, "7");
  // A guest loads no card.
  Enter(false);
  EXPECT_FALSE(LoadStampEvent(1, &event, kStampCard, 0));
}

TEST_F(StampEventTest, TheDailyCountChangesAtFive) {
  const struct {
    int hour, minute;
    int32_t days;
  } cases[] = {{6, 0, 1}, {4, 59, 0}};
  for (const auto &c : cases) {
    // The stored time is 04:00, so 04:59 lies in the same stamp day and 06:00 in the next.
    int32_t stored = EncodeStampDayTime(LocalTime(2026, 3, 10, 4, 0));
    EXPECT_EQ(CountStampDaysSince(stored, LocalTime(2026, 3, 10, c.hour, c.minute)), c.days) << c.hour;
  }
  // Two days later at noon: the boundaries of the 11th and the 12th.
  EXPECT_EQ(CountStampDaysSince(EncodeStampDayTime(LocalTime(2026, 3, 10, 4, 0)), LocalTime(2026, 3, 12, 12, 0)), 3);

  Cards({{50, kDailyStampCard, 5, 2, 1, 1, "1:p:1"}});
  Own(2, 50, 0);
  // Value 1 of this list holds the time the daily count goes by, and value 0 the count itself,
  // which loading the card raises without any Advance.
  GetPlayerParamGameData()->GetList(4, 7)->SetValue(1, EncodeStampDayTime(LocalTime(2026, 3, 10, 4, 0)));
  StampEvent event;
  ASSERT_TRUE(LoadStampEvent(0, &event, kDailyStampCard, LocalTime(2026, 3, 10, 4, 59)));
  // Unlike a plain card whose requirement fails, a daily card with no new day still loads and
  // reports 0 earned.
  EXPECT_EQ(event.earned, 0);
  ASSERT_TRUE(LoadStampEvent(0, &event, kDailyStampCard, LocalTime(2026, 3, 10, 6, 0)));
  EXPECT_EQ(event.earned, 1);
  EXPECT_EQ(GetPlayerParamGameData()->GetList(4, 7)->GetValue(0), 1);
}

TEST_F(StampEventTest, FullSheetsNeverAdvance) {
  Cards({{60, kStampCard, 3, 0, 20, 2, "1:b:5"}});
  StampEvent event;
  ASSERT_TRUE(LoadStampEvent(0, &event, kStampCard, 0));
  Own(2, 60, 4);
  int32_t position = -1;
  // Two sheets of three stamps are full at 6. With 4 held, the next stamp is position 4 - 3 = 1 on
  // the second sheet; two advances reach 6, and the third returns false and changes nothing.
  ASSERT_TRUE(event.Advance(&position, false));
  EXPECT_EQ(position, 1);
  EXPECT_EQ(Item(2, 60)->param, 5);
  ASSERT_TRUE(event.Advance(&position, false));
  EXPECT_EQ(Item(2, 60)->param, 6);
  EXPECT_FALSE(event.Advance(&position, false));
  EXPECT_EQ(Item(2, 60)->param, 6);
}

TEST_F(StampEventTest, TheRepeatLimitStopsTheCard) {
  Cards({{70, kStampCard, 3, 0, 1, 5, "1:b:5"}});
  StampEvent event;
  ASSERT_TRUE(LoadStampEvent(0, &event, kStampCard, 0));
  // The 1 before the last number of the card is its repeat limit. One advance uses it up and puts
  // the id into the list, so the next is refused although the five sheets have room. The position
  // may be null.
  ASSERT_TRUE(event.Advance(nullptr, false));
  EXPECT_TRUE(GetPlayerParamGameData()->GetList(4, 2)->Contains(70));
  EXPECT_FALSE(event.Advance(nullptr, false));
}

TEST_F(StampEventTest, WeeklyCardsEarnTheBitOfThisWeek) {
  time_t now = LocalTime(2026, 3, 10, 12, 0);
  Cards({{80, kWeeklyStampCard, 3, 0, 2, 1, "1:t:2026030100 2:t:2026030900 3:t:2026031600"}});
  StampEvent event;
  ASSERT_TRUE(LoadStampEvent(0, &event, kWeeklyStampCard, now));
  // Earned is a bit here, not a count. On 10 March the stamp of the 9th is the latest that has
  // begun, so stamp 2 gives bit 2.
  EXPECT_EQ(event.earned, 2);
  EXPECT_EQ(event.weeklyRewardKind, 'a');
  int32_t mask = 0;
  ASSERT_TRUE(event.Advance(&mask, true));
  // The mask handed back is the one from before the advance, and the item then holds the new bit.
  EXPECT_EQ(mask, 0);
  EXPECT_EQ(Item(2, 80)->param, 2);
  // The week's stamp is stored: the card earns nothing more this week.
  ASSERT_TRUE(LoadStampEvent(0, &event, kWeeklyStampCard, now));
  EXPECT_EQ(event.earned, 0);
}

TEST_F(StampEventTest, BonusEntriesAndTheEventItem) {
  Cards({{5, kEventBonusEntry, 100, 200, 0, 0, ""}, {9, kEventBonusEntry, 300, 400, 0, 0, ""},
         {3, kBonusListEntry, 7, 8, 0, 0, ""}});
  int32_t a = 0, b = 0;
  FirstPlayToday(false);
  EXPECT_FALSE(GetEventBonusEntry(&a, &b));
  // Just the day's first play gets the bonus, and of the two entries the one with the higher id,
  // 9, supplies the values.
  FirstPlayToday(true);
  ASSERT_TRUE(GetEventBonusEntry(&a, &b));
  EXPECT_EQ(a, 300);
  EXPECT_EQ(b, 400);
  EXPECT_EQ(CountBonusListEntries(), 1);
  BonusListEntry entry;
  ASSERT_TRUE(GetBonusListEntry(0, &entry));
  EXPECT_EQ(entry.id, 3);
  EXPECT_EQ(entry.value1, 7);
  EXPECT_TRUE(MarkEventItemObtained(3));
  // The return value tells whether the item was newly obtained, so a second call gives false.
  EXPECT_FALSE(MarkEventItemObtained(3));
}

TEST(StampTextTest, WideBlanksBecomeBlanks) {
  // The literal is split because a hex escape takes every hex digit that follows, and the 2 would
  // become part of \x40. The two-byte wide blank turns into one plain blank; the other two-byte
  // character must stay whole.
  std::string text = "1:b:5\x81\x40" "2:p:3\x82\xa0";
  ReplaceWideSpaces(&text);
  EXPECT_EQ(text, "1:b:5 2:p:3\x82\xa0");
}

}  // namespace
}  // namespace gamedata_test
