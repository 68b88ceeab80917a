// The last-boot record: the previous boot's values stay cached for the run
// while the file takes this boot's.
#include <gtest/gtest.h>

#include <string>

#include "gamedata-last-boot.h"
#include "kzm-std.h"
#include "store/store-fixture.h"

namespace gamedata_test {
namespace {

using LastBootTest = StoreTest;

// Checks which values a boot sees and which it leaves behind for the next. Each new
// CLastBootRecordCache stands for another boot: it loads what the file holds at that time, and its
// own later saves do not change what it reports. The code that is saved comes from the
// environment, so the first test sets it and the second does without.
constexpr char kCode[] = "JRM:J:A:A:2026121900";

TEST_F(LastBootTest, FirstBootThenPreviousVersionKeptThroughTwoSaves) {
  ASSERT_GE(std_setenv("/env/profile/soft_id_code", kCode), 0);
  CLastBootRecordCache first_boot;
  // With no file yet, the record reports version -1 and the code "NOEXIST".
  EXPECT_EQ(first_boot.Load().major_version, -1);
  EXPECT_STREQ(first_boot.Load().soft_id_code, "NOEXIST");
  first_boot.Save();
  CLastBootRecordCache next_boot;
  EXPECT_EQ(next_boot.Load().major_version, 4);
  EXPECT_STREQ(next_boot.Load().soft_id_code, kCode);

  ASSERT_TRUE(PutFile("/dev/nvram/qn_lb.xml",
                      "<lastboot><major_version __type=\"s32\">3</major_version>"
                      "<soft_id_code __type=\"str\">JRM:J:A:A:2019010100</soft_id_code>"
                      "</lastboot>"));
  CLastBootRecordCache upgraded;
  EXPECT_EQ(upgraded.Load().major_version, 3);
  upgraded.Save();
  // Saving twice shows that Load() does not pick up the new file contents even then.
  upgraded.Save();
  EXPECT_EQ(upgraded.Load().major_version, 3);
  EXPECT_STREQ(upgraded.Load().soft_id_code, "JRM:J:A:A:2019010100");
  RemountStore();
  // A new object after the remount has no cached values, so this reads what really reached the
  // store.
  CLastBootRecordCache after;
  EXPECT_EQ(after.Load().major_version, 4);
  EXPECT_STREQ(after.Load().soft_id_code, kCode);
}

TEST_F(LastBootTest, UnreadableCodeAndMissingEnvironment) {
  ASSERT_TRUE(PutFile("/dev/nvram/qn_lb.xml",
                      "<lastboot><major_version __type=\"s32\">2</major_version></lastboot>"));
  CLastBootRecordCache cache;
  EXPECT_EQ(cache.Load().major_version, 2);
  // A missing code in an existing file gives "ERROR", unlike the text for a missing file, and the
  // version is still read.
  EXPECT_STREQ(cache.Load().soft_id_code, "ERROR");
  cache.Save();  // no environment value: the file stays
  CLastBootRecordCache again;
  EXPECT_EQ(again.Load().major_version, 2);
}

}  // namespace
}  // namespace gamedata_test
