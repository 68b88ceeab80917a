// The generated-music test's part choice and combination check, over a
// planner that refuses what a test tells it to: a fallback the planner
// never takes ends instead of hanging, refused combinations land in the
// file, and a file that cannot be written keeps the check from starting.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "devtest-genmusic.h"
#include "support/devtest-core.h"

namespace {

using TeldaneTest::AutomaNgCheck;

// Plans what the rule accepts; never holds a track.
class RefusingPlanner : public VavodovevoZizeruzu::CVavodovevoZizeruzuSystem {
 public:
  // The rule sees the parameters of the latest SetParams, so a test decides by the musics in them
  // whether a plan succeeds.
  explicit RefusingPlanner(std::function<bool(const AutomationParams &)> accepts) : accepts_(std::move(accepts)) {}
  void SetParams(const AutomationParams &params) override { params_ = params; }
  bool Plan(float) override {
    // Counted before the rule is asked, so refused plans count as well. The counter is atomic
    // because the combination check can still be working while the test thread polls it.
    ++plans_;
    return accepts_(params_);
  }
  // Build fails and no music is handed out, so whatever the tests observe comes from Plan alone.
  bool Build(bool) override { return false; }
  const CGeneratedMusic *GetGeneratedMusic() const override { return nullptr; }
  void Clear() override {}
  int GetPartValue(int32_t) const override { return 0; }

  int32_t Plans() const { return plans_; }
  const AutomationParams &LastParams() const { return params_; }

 private:
  std::function<bool(const AutomationParams &)> accepts_;
  AutomationParams params_;
  std::atomic<int32_t> plans_{0};
};

// Compares the music id only; the part's grade plays no role.
bool HasMusic(const AutomationParams &params, int32_t id) {
  for (const SourcePart &part : params.musics)
    if (part.musicId == id) return true;
  return false;
}

std::string ReadFile(const std::filesystem::path &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id in the name keeps test processes running at the same time apart. Nothing is
// created here, so the path can also stand for a folder that does not exist.
std::filesystem::path CheckFile(const char *name) {
  return std::filesystem::temp_directory_path() / (std::string("automa-") + std::to_string(getpid()) + name);
}

// The check ends only when FinishWhenIdle returns true, so it has to be polled. The spin limit
// turns a check that never goes idle into failed expectations in the caller instead of a hang.
void FinishCheck(AutomaNgCheck &check) {
  for (int32_t spins = 0; spins < 100000000 && !check.FinishWhenIdle(); ++spins) std::this_thread::yield();
}

// The result is compared in order: a replaced pair leaves its place and the new one goes to the
// end. Toggling {7, 1}, {9, 0}, {7, 2} therefore gives {9, 0}, {7, 2}, not {7, 2}, {9, 0}.
TEST(AutomaPartsTest, ChoosingADifficultyReplacesTheMusicsOtherOne) {
  struct Case {
    const char *name;
    std::vector<std::pair<int32_t, int32_t>> toggles;
    std::vector<std::pair<int32_t, int32_t>> expected;
  };
  const Case cases[] = {
      {"another difficulty replaces", {{7, 1}, {7, 3}}, {{7, 3}}},
      {"the same pair again removes", {{7, 1}, {7, 3}, {7, 3}}, {}},
      {"other musics stay", {{7, 1}, {9, 0}, {7, 2}}, {{9, 0}, {7, 2}}},
  };
  for (const Case &c : cases) {
    std::vector<SourcePart> selection;
    for (auto [music, difficulty] : c.toggles) TeldaneTest::ToggleAutomaPart(&selection, music, difficulty);
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const SourcePart &part : selection) got.emplace_back(part.musicId, part.grade);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(AutomaPartsTest, FallbackPartsThatNeverPlanEndAfterAHundredTries) {
  RefusingPlanner never([](const AutomationParams &) { return false; });
  // A fixed seed makes the choice the same on each run.
  std::mt19937 random(1);
  std::vector<SourcePart> selection = {{5, 1}};
  TeldaneTest::PickRandomAutomaParts(never, {}, TeldaneTest::kAutomaGrade, 3, random, &selection);
  // The first try's own plan, then the bounded fallback; nothing is left
  // to go on with.
  EXPECT_EQ(never.Plans(), 1 + TeldaneTest::kAutomaFallbackTries);
  EXPECT_TRUE(selection.empty());
  EXPECT_TRUE(HasMusic(never.LastParams(), 120) && HasMusic(never.LastParams(), 59) &&
              HasMusic(never.LastParams(), 256));
  // The grade handed to the picker must arrive in the parameters' dbVer on the fallback path too.
  EXPECT_EQ(never.LastParams().dbVer, TeldaneTest::kAutomaGrade);
  EXPECT_NE(devtest_test::Core().logged().find("the fallback parts did not plan in 100 tries"), std::string::npos);

  // The value is tested before it is decremented: the calls see 2, 1 and 0, so the third plan is
  // the first one accepted and the fallback stops there.
  int32_t refusals = 2;
  RefusingPlanner third([&](const AutomationParams &) { return refusals-- <= 0; });
  EXPECT_TRUE(TeldaneTest::PlanAutomaFallback(third, TeldaneTest::kAutomaGrade));
  EXPECT_EQ(third.Plans(), 3);
}

// Four musics give four combinations of three: 1-2-3, 1-2-4, 1-3-4 and 2-3-4. Only 1-2-4 lacks
// music 3 and stays out of the file. With music 4 selected, 1-2-3 is not tried at all, which
// leaves a total of 3 and two listed lines.
TEST(AutomaNgCheckTest, RefusedCombinationsAreListedBetweenStartAndEnd) {
  struct Case {
    const char *name;
    std::vector<int32_t> musics, selected;
    int32_t total;
    const char *file;
  };
  // The planner refuses every combination holding music 3.
  const Case cases[] = {
      {"every combination", {1, 2, 3, 4}, {}, 4,
       "check start.\n001,002,003\n001,003,004\n002,003,004\ncheck end.\n"},
      {"only those with a selected music", {1, 2, 3, 4}, {4}, 3, "check start.\n001,003,004\n002,003,004\ncheck end.\n"},
      {"fewer than three musics", {1, 3}, {}, 0, "check start.\ncheck end.\n"},
  };
  for (const Case &c : cases) {
    // A new planner for each case starts the plan count at 0. It is declared before the check and
    // so destroyed after it, which matters because the check plans through it.
    RefusingPlanner planner([](const AutomationParams &params) { return !HasMusic(params, 3); });
    const std::filesystem::path path = CheckFile("-listed.csv");
    AutomaNgCheck check;
    ASSERT_TRUE(check.Start(path.c_str(), c.musics, c.selected, planner, TeldaneTest::kAutomaGrade)) << c.name;
    EXPECT_EQ(check.GetTotal(), c.total) << c.name;
    // The file is complete only after this: its last line, "check end.", is part of the comparison
    // below.
    FinishCheck(check);
    EXPECT_EQ(check.GetProgress(), c.total) << c.name;
    EXPECT_EQ(planner.Plans(), c.total) << c.name;
    EXPECT_EQ(ReadFile(path), c.file) << c.name;
    std::filesystem::remove(path);
  }
}

TEST(AutomaNgCheckTest, AFileThatCannotBeWrittenRefusesTheCheck) {
  RefusingPlanner planner([](const AutomationParams &) { return false; });
  AutomaNgCheck check;
  // The parent folder is never made, so opening the file for writing fails. Start must then leave
  // nothing behind: not running, a total of 0 and no plan tried.
  const std::filesystem::path path = CheckFile("-missing-folder") / "automationNG.csv";
  EXPECT_FALSE(check.Start(path.c_str(), {1, 2, 3, 4}, {}, planner, TeldaneTest::kAutomaGrade));
  EXPECT_FALSE(check.IsRunning());
  EXPECT_EQ(check.GetTotal(), 0);
  EXPECT_EQ(planner.Plans(), 0);
  EXPECT_NE(devtest_test::Core().logged().find("combination check cannot write"), std::string::npos);
}

}  // namespace
