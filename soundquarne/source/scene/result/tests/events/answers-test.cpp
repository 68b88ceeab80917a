// The event save's answer readers: the ranking values of every stored
// type, a ranking without a value, and the campaign's points and tickets.
#include <gtest/gtest.h>

#include "events/events-fixture.h"
#include "gamedata-property-file.h"
#include "result-answers.h"

namespace result_events_test {
namespace {

// Builds small XML answers, passes their top node to ReadTotalResultAnswer and checks what the
// ranking, point and ticket getters return. The values read are kept outside the tests and would
// last from one to the next, so TearDown reads a null answer to empty them before the base fixture
// is taken down.
class AnswersTest : public gamedata_test::StoreTest {
 protected:
  void TearDown() override {
    ReadTotalResultAnswer(nullptr);
    StoreTest::TearDown();
  }
};

TEST_F(AnswersTest, RankingValuesOfEveryStoredType) {
  // The values reach for the edges of their types: 4000000000 does not fit a signed 32-bit
  // integer, and -9000000000 needs 64 bits. Fractions are cut towards zero, so -3.75 becomes -3
  // where rounding down would give -4.
  struct Case {
    const char *type, *text;
    int64_t value;
  } cases[] = {{"s8", "-5", -5},          {"u8", "255", 255},
               {"s16", "-300", -300},     {"u16", "65535", 65535},
               {"s32", "-70000", -70000}, {"u32", "4000000000", 4000000000LL},
               {"s64", "-9000000000", -9000000000LL},
               {"double", "12.9", 12},    {"float", "-3.75", -3},
               {"bool", "1", 1}};
  for (const Case &c : cases) {
    EventAnswer answer(std::string("<a><something>") + S32("ranking_id", 7) + "<value __type=\"" + c.type + "\">" +
                       c.text + "</value>" + S32("rank", 3) + "</something></a>");
    ReadTotalResultAnswer(answer.top);
    // A size of one on every pass also shows that each read replaces the list and does not add to
    // it. It is asserted because the lines below index the first entry.
    ASSERT_EQ(GetRankingEntryList().size(), 1u) << c.type;
    EXPECT_EQ(GetRankingEntryList()[0].value, c.value) << c.type;
    EXPECT_EQ(GetRankingEntryList()[0].rankingId, 7);
    EXPECT_EQ(GetRankingEntryList()[0].rank, 3);
  }
}

// A ranking without a value is 0, never the score of the one before.
TEST_F(AnswersTest, ARankingWithoutValueReadsZero) {
  EventAnswer answer("<a><something>" + S32("ranking_id", 1) + "<value __type=\"s64\">500</value>" + S32("rank", 1) +
                     "</something><something>" + S32("ranking_id", 2) + S32("rank", 9) + "</something></a>");
  ReadTotalResultAnswer(answer.top);
  ASSERT_EQ(GetRankingEntryList().size(), 2u);
  EXPECT_EQ(GetRankingEntryList()[0].value, 500);
  EXPECT_EQ(GetRankingEntryList()[1].value, 0);
  EXPECT_EQ(GetRankingEntryList()[1].rank, 9);
  // The 99 proves that the reader writes a 0 itself when it fails, and does not leave the caller's
  // value alone.
  int64_t value = 99;
  property_node second = property_node_traversal(FindPropertyNode(answer.top, "something"), PROP_TRAVERSE_NEXT_SAME);
  EXPECT_LT(ReadNodeValueAsInt64(second, &value), 0);
  EXPECT_EQ(value, 0);
  // A lower bound is enough, as reading the whole answer may have logged the same missing node.
  EXPECT_GE(log_.Count("PROPERTY NODE not found. path=value"), 1);
}

TEST_F(AnswersTest, PointsAndTicketsOfTheCampaign) {
  EventAnswer answer("<a><quarn_factory><info>" + S32("current_point", 1200) + S32("current_ticket", 3) +
                     S32("add_point", 40) + S32("add_ticket", 1) + "</info></quarn_factory><ticket_get>" +
                     S32("current_ticket", 5) + "</ticket_get></a>");
  ReadTotalResultAnswer(answer.top);
  const QuarnFactoryValues &points = GetQuarnFactoryValues();
  EXPECT_EQ(points.current_point, 1200);
  EXPECT_EQ(points.current_ticket, 3);
  EXPECT_EQ(points.add_point, 40);
  EXPECT_EQ(points.add_ticket, 1);
  // The name current_ticket stands under both nodes with different values, 3 and 5, so a mix-up
  // between the two would show.
  EXPECT_EQ(GetTicketGetValues().current_ticket, 5);
  EXPECT_EQ(GetTicketGetValues().add_ticket, 0);  // absent
  EXPECT_TRUE(GetRankingEntryList().empty());
}

TEST_F(AnswersTest, NoAnswerOrAnEmptyOneLeavesEverythingZero) {
  EventAnswer full("<a><quarn_factory><info>" + S32("add_point", 40) + "</info></quarn_factory><ticket_get>" +
                   S32("add_ticket", 2) + "</ticket_get><something>" + S32("ranking_id", 1) + "</something></a>");
  EventAnswer empty("<a/>");
  for (property_node answer : {property_node(nullptr), empty.top}) {
    // The full answer is read first on each pass so that there are values to clear; otherwise the
    // zeros below would prove nothing.
    ReadTotalResultAnswer(full.top);
    ReadTotalResultAnswer(answer);
    EXPECT_EQ(GetQuarnFactoryValues().add_point, 0);
    EXPECT_EQ(GetTicketGetValues().add_ticket, 0);
    EXPECT_TRUE(GetRankingEntryList().empty());
  }
}

}  // namespace
}  // namespace result_events_test
