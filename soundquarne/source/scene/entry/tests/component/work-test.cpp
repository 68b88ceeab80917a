// The work over the content's packages: what Setup registers, what a
// missing package does, and trimming.
#include <gtest/gtest.h>

#include <filesystem>

#include "gamedata-boot-check.h"
#include "support/entry-fixture.h"

namespace {

class WorkTest : public entry_test::EntryTest {};

TEST_F(WorkTest, SetupRegistersEveryComponentFrameFirst) {
  ASSERT_TRUE(LoadEntryPackages());
  CCardEntryWork work;
  ASSERT_TRUE(work.Setup());
  const std::vector<CMenuComponentBase *> expected = {
      &work.frame,          &work.waitCard,  &work.cardInquire,    &work.authPassword,
      &work.registPassword, &work.agreement, &work.newRegistGuide, &work.playerData,
      &work.warning,        &work.error,     &work.notTiedGuide,   &work.dataInheritance};
  EXPECT_EQ(work.GetComponents(), expected);
  EXPECT_EQ(work.frame.GetPriority(), kEntryFramePriority);
  EXPECT_EQ(work.error.GetPriority(), kEntryComponentPriority);
  EXPECT_TRUE(work.TrimComponents()) << "the entry's packages are still loaded";
  EXPECT_EQ(work.GetComponents(), std::vector<CMenuComponentBase *>{&work.frame}) << "the frame keeps drawing";
  work.Update();
  work.Draw();
  work.Term();
  EXPECT_TRUE(work.GetComponents().empty());
}

TEST_F(WorkTest, AMissingPackageIsTheFatalDataErrorAndSetupFails) {
  ClearDataErrorReport();
  const layoutgen::Table table = entry_test::ContentTable();
  const std::string path = root + "/graphics/" + layoutgen::ResolvePath(table, table.rows.at(49), "J");
  ASSERT_TRUE(std::filesystem::remove(path)) << path;
  CCardEntryWork work;
  EXPECT_FALSE(work.Setup());
  EXPECT_TRUE(GetDataErrorReport().raised);
  EXPECT_STREQ(GetDataErrorReport().title, "HDD DATA ERROR (GRAPHIC)");
  EXPECT_TRUE(work.GetComponents().empty());
  ClearDataErrorReport();
}

}  // namespace
