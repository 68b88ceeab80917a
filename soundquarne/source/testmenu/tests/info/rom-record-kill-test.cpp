// The ROM check's result record written again and again by a child
// process that is killed after a varying number of writes, so that the
// kill lands at different points of a write: after each the store holds
// the previous result or the new one, whole.
#include <unistd.h>

#include "info/rom-record.h"
#include "kzm-property.h"
#include "support/menu-fixture.h"

namespace testmenu_test {
namespace {

using RomRecordKillTest = MenuTest;

constexpr uint32_t kOkDate = 1700000000, kBadDate = 1800000000;

// OK and BAD in turn.
void WriteOnce(int32_t call) {
  bool bad = call % 2 != 0;
  if (!WriteRomCheckRecord(bad ? kBadDate : kOkDate, bad ? 2 : 1)) _exit(1);
}

// The stored result and date; false when the record does not read.
bool ReadRecord(int32_t *result, uint32_t *date) {
  static uint8_t work[8192];
  property prop = property_file_read("/dev/nvram/qn_rc.xml", PROP_FLAG_READ, work, sizeof work);
  if (!prop) return false;
  uint8_t value = 0;
  bool read = property_node_refer(prop, nullptr, "romcheck/result", PROP_TYPE_U8, &value, 1) >= 0 &&
              property_node_refer(prop, nullptr, "romcheck/date", PROP_TYPE_TIME, date, 4) >= 0;
  property_destroy(prop);
  *result = value;
  return read;
}

TEST_F(RomRecordKillTest, AKilledWriteLeavesTheOldOrTheNewResultWhole) {
  ASSERT_TRUE(WriteRomCheckRecord(kOkDate, 1));
  for (int writes : {0, 1, 2, 3, 5, 8, 13, 21}) {
    KillWriterAfter(writes, WriteOnce);
    RemountStore();
    int32_t result = 0;
    uint32_t date = 0;
    ASSERT_TRUE(ReadRecord(&result, &date)) << "killed after " << writes << " writes";
    EXPECT_TRUE((result == 1 && date == kOkDate) || (result == 2 && date == kBadDate))
        << "killed after " << writes << " writes: " << result << " " << date;
  }
}

}  // namespace
}  // namespace testmenu_test
