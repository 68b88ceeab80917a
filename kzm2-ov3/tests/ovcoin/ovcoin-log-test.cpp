// Log records and "ovcoin.getlog": what the request asks for and how the
// answer lands in the caller's record, never beyond it.
#include <gtest/gtest.h>

#include <memory>

#include "ovcoin/ovcoin-fixture.h"

namespace ov3test {
namespace {

// Looks at raw bytes over the whole size, so padding counts as well as the fields. A size of zero
// gives true.
bool AllZero(const void *p, size_t n) {
  const auto *b = static_cast<const uint8_t *>(p);
  return std::all_of(b, b + n, [](uint8_t x) { return x == 0; });
}

TEST_F(OvcoinBodyTest, LogRecordsStartEmptyWithRoomForTwentyEntries) {
  ovcoin_log *log = ov3_ovcoin_log_create();
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->detail.capacity, 20);
  // The capacity of 20 is the one value a new record holds. Clearing it first lets a single byte
  // check cover the rest of the record.
  log->detail.capacity = 0;
  EXPECT_TRUE(AllZero(log, sizeof *log));
  ovcoin_log_detail *card = ov3_ovcoin_log_create2();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->capacity, 20);
  card->capacity = 0;
  EXPECT_TRUE(AllZero(card, sizeof *card));
  // The same destroy function takes both kinds of record, and null as well.
  ov3_ovcoin_log_destroy(log);
  ov3_ovcoin_log_destroy(card);
  ov3_ovcoin_log_destroy(nullptr);
}

// The topic element is left open on purpose: callers append further fields, such as today or
// total, and close the tag themselves. Without range, sumfrom and sumto are missing, which the
// detail log accepts and the hourly log refuses.
std::string Topic(bool range) {
  std::string t = "<topic>" + Str("sumdate", "2026-12-17");
  if (range) t += Str("sumfrom", "2026-12-10") + Str("sumto", "2026-12-16");
  return t;
}

// Each entry's card number ends in 1000 + i, so a test can tell which entry landed at an index:
// entry 4 is E004010000001004. The seconds run from 10 + i, so n must stay at 50 or below for
// valid times.
std::string History(int n) {
  std::string items;
  for (int i = 0; i < n; ++i)
    items += "<item>" + Str("date", "2026-12-17 10:00:" + std::to_string(10 + i)) + S32("consume", 100 + i) +
             S32("service", i) + Str("cardtype", "C02") + Str("cardno", "E00401000000" + std::to_string(1000 + i)) +
             Str("title", "T") + Str("systemid", "SYS") + "</item>";
  return items;
}

std::string Month(int year, int month, int values) {
  return "<item>" + S32("year", year) + S32("month", month) + Items("items", values) + "</item>";
}

class OvcoinLogTest : public OvcoinBodyTest {
 protected:
  void SetUp() override {
    OvcoinBodyTest::SetUp();
    log_.reset(ov3_ovcoin_log_create());
    ASSERT_TRUE(log_);
  }
  // Scripts the answer, with processing 1 put before it, then applies one request whose result
  // goes to part. The part must be the member that matches kind, since it is passed as an untyped
  // pointer. The session type is 1 for a detail log and 0 for the summaries.
  wtrp_status GetLog(void *part, int32_t kind, const std::string &answer, int32_t perpage = 0,
                     const char *target = "PCBID0001") {
    Answer("ovcoin.getlog", U8("processing", 1) + answer);
    ovcoin_getlog_args args = {part, "SESSION", target, "EC1", kind, kind == OVCOIN_LOG_DETAIL ? 1 : 0, perpage, 0};
    ovcoin_getlog work;
    return Apply("ovcoin.getlog", &work, &args);
  }
  struct Free {
    void operator()(ovcoin_log *log) const { ov3_ovcoin_log_destroy(log); }
  };
  std::unique_ptr<ovcoin_log, Free> log_;
};

TEST_F(OvcoinLogTest, SummariesAreStoredOnlyWhenComplete) {
  ovcoin_log &log = *log_;
  ASSERT_EQ(GetLog(&log.last7days, OVCOIN_LOG_LAST7DAYS,
                   "<last7days>" + Topic(true) + S32("today", 5) + S32("average", 6) + S32("total", 7) +
                       "</topic><summary>" + Items("items", 7) + "</summary></last7days>")
                .status,
            0);
  EXPECT_EQ(log.last7days.processing, 1);
  EXPECT_STREQ(log.last7days.sumfrom, "2026-12-10");
  EXPECT_EQ(log.last7days.total, 7);
  // Seven values fill the array exactly, so the last index holds the last value.
  EXPECT_EQ(log.last7days.items[6], 7);
  std::string doc = LastRequest();
  for (const char *field : {">last7days<", ">SESSION<", ">EC1<", ">PCBID0001<"})
    EXPECT_NE(doc.find(field), std::string::npos) << field << doc;
  // A perpage of 0 is left out of a summary request altogether.
  EXPECT_EQ(doc.find("perpage"), std::string::npos) << doc;

  // One value short of the 52 that the record holds. The whole part is refused and stays zero,
  // although the topic before it was well formed.
  const std::string week51 = "<last52weeks>" + Topic(true) + "</topic><summary>" + Items("items", 51) +
                             "</summary></last52weeks>";
  EXPECT_EQ(GetLog(&log.last52weeks, OVCOIN_LOG_LAST52WEEKS, week51).status, -10);
  EXPECT_TRUE(has_line("getlog_receiver_last52weeks: can't get summary/items."));
  EXPECT_TRUE(AllZero(&log.last52weeks, sizeof log.last52weeks));

  EXPECT_EQ(GetLog(&log.eachhour, OVCOIN_LOG_EACHHOUR, "<eachhour>" + Topic(false) + "</topic></eachhour>").status,
            -10);
  EXPECT_TRUE(has_line("getlog_receiver: can't get topic/sumfrom."));
  // The answer holds a node of another kind. The receiver looks for the node named after the kind
  // that was asked for, so it finds nothing.
  EXPECT_EQ(GetLog(&log.eachday, OVCOIN_LOG_EACHDAY, "<eachhour/>").status, -10);
  EXPECT_TRUE(has_line("getlog_receiver: can't get eachday."));
  EXPECT_TRUE(AllZero(&log.eachday, sizeof log.eachday));
}

TEST_F(OvcoinLogTest, DetailNeverFillsMoreThanTwentyEntries) {
  struct detail_case {
    int32_t capacity;
    int items;
    int32_t count;
    const char *perpage;
  };
  // The count is the smallest of the capacity, the entries sent and 20. A capacity of 500 with 25
  // entries still gives 20, and one of 5 gives 5. The perpage sent follows the limited capacity,
  // although the argument passed is 0.
  const detail_case cases[] = {{20, 25, 20, ">20<"}, {500, 25, 20, ">20<"}, {5, 25, 5, ">5<"}, {20, 3, 3, ">20<"}};
  for (const detail_case &c : cases) {
    SCOPED_TRACE(c.capacity);
    std::unique_ptr<ovcoin_log_detail, void (*)(void *)> card(ov3_ovcoin_log_create2(), ov3_ovcoin_log_destroy);
    card->capacity = c.capacity;
    ASSERT_EQ(GetLog(card.get(), OVCOIN_LOG_DETAIL,
                     "<detail>" + Topic(false) + "</topic><history>" + History(c.items) + "</history></detail>", 0, "")
                  .status,
              0);
    EXPECT_EQ(card->count, c.count);
    // Checks the last entry kept, which shows that the entries are taken from the front: with a
    // count of 5 it is the one ending in 1004.
    EXPECT_STREQ(card->items[c.count - 1].cardno, ("E00401000000" + std::to_string(1000 + c.count - 1)).c_str());
    std::string doc = LastRequest();
    EXPECT_NE(doc.find(c.perpage), std::string::npos) << doc;
    EXPECT_NE(doc.find("<sesstype __type=\"str\">1<"), std::string::npos) << doc;
    // The empty target given above leaves the element out of the request.
    EXPECT_EQ(doc.find("target"), std::string::npos) << doc;
  }
  std::unique_ptr<ovcoin_log_detail, void (*)(void *)> card(ov3_ovcoin_log_create2(), ov3_ovcoin_log_destroy);
  EXPECT_EQ(GetLog(card.get(), OVCOIN_LOG_DETAIL, "<detail>" + Topic(false) + "</topic></detail>").status, -10);
  EXPECT_TRUE(has_line("getlog_receiver_detail: no history node."));
}

TEST_F(OvcoinLogTest, MonthsArePaddedWithMinusOne) {
  ovcoin_log_lastmonths &months = log_->lastmonths;
  // Three months are answered but perpage is 2, so the capacity becomes 2 and October is dropped.
  ASSERT_EQ(GetLog(&months, OVCOIN_LOG_LASTMONTHS,
                   "<lastmonths>" + Topic(true) + "</topic><summary>" + Month(2026, 12, 12) + Month(2026, 11, 10) +
                       Month(2026, 10, 31) + "</summary></lastmonths>",
                   2)
                .status,
            0);
  EXPECT_EQ(months.capacity, 2);
  EXPECT_EQ(months.count, 2);
  EXPECT_EQ(months.entries[0].n, 12);
  EXPECT_EQ(months.entries[0].items[11], 12);
  // Index n is the first one without a value. From there to index 30 the entry holds -1, so an
  // unused day can't be taken for a day with a value of 0.
  EXPECT_EQ(months.entries[0].items[12], -1);
  EXPECT_EQ(months.entries[0].items[30], -1);
  EXPECT_EQ(months.entries[1].month, 11);
  EXPECT_EQ(months.entries[1].n, 10);
  EXPECT_EQ(months.entries[1].items[10], -1);
  EXPECT_NE(LastRequest().find("perpage"), std::string::npos);

  // The entry has a year but no month, which fails the whole request.
  EXPECT_EQ(GetLog(&months, OVCOIN_LOG_LASTMONTHS,
                   "<lastmonths>" + Topic(true) + "</topic><summary><item>" + S32("year", 2026) +
                       "</item></summary></lastmonths>",
                   2)
                .status,
            -10);
  EXPECT_TRUE(has_line("getlog_receiver_lastmonths: can't get month."));
}

}  // namespace
}  // namespace ov3test
