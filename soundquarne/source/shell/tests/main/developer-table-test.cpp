// The shell's process table with and without the developer configuration:
// the developer scenes join it only while the configuration is present,
// and the ids left to later work stay unregistered either way.
#include <gtest/gtest.h>

#include <fstream>

#include "app-debug-config.h"
#include "app-shell-table.h"
#include "devtest-scenes.h"
#include "support/platform-fixture.h"

namespace {

using DeveloperTableTest = app_test::PlatformTest;

TEST_F(DeveloperTableTest, TheDeveloperScenesAreRecordsOnlyWithTheDeveloperConfiguration) {
  const int32_t developer[] = {80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 95, 96};
  const int32_t unregistered[] = {92, 93, 94};
  ASSERT_EQ(LoadDebugConfig("no-such-developer-config.txt"), 0);
  for (int32_t id = 80; id <= 96; ++id) EXPECT_EQ(FindProcessRecord(GetShellProcessTable(), id), nullptr) << id;

  std::ofstream("developer-config.txt") << "[DEBUG]\n0\n";
  ASSERT_EQ(LoadDebugConfig("developer-config.txt"), 1);
  for (int32_t id : developer) {
    const CProcessTable *record = FindProcessRecord(GetShellProcessTable(), id);
    ASSERT_NE(record, nullptr) << id;
    EXPECT_NE(record->factory, nullptr) << id;
  }
  for (int32_t id : unregistered) EXPECT_EQ(FindProcessRecord(GetShellProcessTable(), id), nullptr) << id;
  // The cabinet's own records are all still there.
  EXPECT_NE(FindProcessRecord(GetShellProcessTable(), kImpossibleNotesCheckId), nullptr);
  EXPECT_NE(FindProcessRecord(GetShellProcessTable(), 43), nullptr);
  LoadDebugConfig("no-such-developer-config.txt");
}

}  // namespace
