// The cabinet state report's five counters, each read back after its
// raise.
#include "network-report-counters.h"

#include <gtest/gtest.h>

#include "gamehelper-player.h"
#include "ovm-serv.h"

namespace {

// Two snapshots of the counters are taken around a run of raises and only their differences are
// checked, so counts already standing when the test starts do not matter.
struct ReportCounts {
  int32_t card = 0, guest = 0, ends = 0, menu = 0, credits = 0;
};

ReportCounts ReadReportCounts() {
  ReportCounts counts;
  GetReportPlayCounters(&counts.card, &counts.guest, &counts.ends);
  GetReportServiceCounters(&counts.menu, &counts.credits);
  return counts;
}

TEST(ReportCountersTest, EachRaiseCountsItsOwnCounter) {
  ReportCounts before = ReadReportCounts();
  // Counters read by the same getter are raised a different number of times, so a mix-up shows:
  // guest and ends swapped would give 3 and 2, not 2 and 3.
  CountEnteredPlay();
  CountGuestPlay();
  CountGuestPlay();
  RaiseReportPlayEnd();
  RaiseReportPlayEnd();
  RaiseReportPlayEnd();
  CountTestModeEntry();
  RaiseReportCreditService();
  RaiseReportCreditService();
  ReportCounts after = ReadReportCounts();
  EXPECT_EQ(after.card - before.card, 1);
  EXPECT_EQ(after.guest - before.guest, 2);
  EXPECT_EQ(after.ends - before.ends, 3);
  EXPECT_EQ(after.menu - before.menu, 1);
  EXPECT_EQ(after.credits - before.credits, 2);
  // Null for every output must be accepted; returning without a crash is the whole check.
  GetReportPlayCounters(nullptr, nullptr, nullptr);
  GetReportServiceCounters(nullptr, nullptr);
}

}  // namespace
