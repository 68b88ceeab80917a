// The event save's record carries the extended event's id and value from
// the service's first type-14 extend entry.
#include <gtest/gtest.h>

#include "extend/extend-fixture.h"
#include "result-extend-event.h"
#include "total-result-scene.h"

namespace gamedata_test {
namespace {

class TotalExtendEventTest : public ExtendTest {};

TEST_F(TotalExtendEventTest, TheRecordCarriesTheExtendedEventsIdAndValue) {
  AnswerEntries({{14, 4, {0, 9, 2, 1, 0}, {"Constant:5", "%d", "%d"}}});
  CTotalResultExtendEventComponent extendEvent;
  ASSERT_TRUE(extendEvent.Create(60));
  PlayEventRecord record = BuildPlayEventRecord(&extendEvent);
  EXPECT_EQ(record.campaign_id, 9);
  EXPECT_EQ(record.campaign_count, 5);
}

}  // namespace
}  // namespace gamedata_test
