// The work over the content's packages: what Setup registers, its steps
// one at a time, what a missing package does, and trimming.
#include <gtest/gtest.h>

#include <filesystem>

#include "gamedata-boot-check.h"
#include "gamehelper-music-font.h"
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

// A scene spreads the setup over its frames: a step a call, the packages
// first, the music font's shares, then the components in Setup's order,
// the skill badge and the readers last; what is left for Setup afterwards
// is nothing.
TEST_F(WorkTest, SetupStepsBuildOneComponentACallAndLeaveSetupNothing) {
  ASSERT_TRUE(LoadEntryPackages());
  ReleaseMusicFontSet();
  CCardEntryWork work;
  EXPECT_FALSE(work.SetupStep());
  EXPECT_TRUE(work.GetComponents().empty()) << "the packages' step builds nothing";
  int fontSteps = 0;
  for (; fontSteps < 10000 && work.GetComponents().empty(); ++fontSteps) EXPECT_FALSE(work.SetupStep());
  EXPECT_GT(fontSteps, 2) << "the font's set and a music at least, each a step of its own";
  EXPECT_EQ(work.GetComponents().size(), 1u);
  for (size_t built = 2; built <= 12; ++built) {
    EXPECT_FALSE(work.SetupStep());
    EXPECT_EQ(work.GetComponents().size(), built);
  }
  EXPECT_EQ(work.GetComponents().front(), &work.frame);
  EXPECT_EQ(work.GetComponents().back(), &work.dataInheritance);
  EXPECT_FALSE(work.SetupStep()) << "the skill badge";
  EXPECT_EQ(work.button, nullptr) << "the readers come last";
  EXPECT_TRUE(work.SetupStep());
  EXPECT_TRUE(work.IsSetupOver());
  EXPECT_NE(work.button, nullptr);
  EXPECT_TRUE(work.Setup());
  EXPECT_EQ(work.GetComponents().size(), 12u) << "nothing built twice";
  work.Term();
  EXPECT_FALSE(work.IsSetupOver()) << "a work released is set up afresh";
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
  CCardEntryWork stepped;
  EXPECT_TRUE(stepped.SetupStep()) << "the packages' step ends the setup";
  EXPECT_TRUE(stepped.GetComponents().empty());
  ClearDataErrorReport();
}

}  // namespace
