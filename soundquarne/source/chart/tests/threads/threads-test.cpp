// Two threads load charts from two packages (each load mounts its own)
// while a third parses texts that reset and change the control curves.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "chart-fixture.h"
#include "ifspack.h"
#include "kzm-thread.h"

namespace {

using chart_test::ChartText;

class ChartThreads : public chart_test::ChartFileTest {};

// The file system serves platform threads, as the game's worker pool is.
intptr_t RunJob(void *job) {
  (*static_cast<std::function<void()> *>(job))();
  return 0;
}

TEST_F(ChartThreads, LoadsAndParsesRunTogether) {
  const std::string chart = ChartText(11, "#TRACK3\n001,01,00\t0\t0\n#END\n");
  WriteHostFile("p1/0001_a_1n.qel", chart);
  WriteHostFile("p2/x_0150_1n.qel", chart);
  std::string error;
  WriteHostFile("others/qel_ifs/.keep", "");
  // Two folders become two packages, and the paths below name one chart from each, so the loaders
  // work on different packages at the same time.
  ASSERT_TRUE(ifspack::PackFolder(HostPath("p1"), HostPath("others/qel_ifs/qel_01.ifs"), 1, &error));
  ASSERT_TRUE(ifspack::PackFolder(HostPath("p2"), HostPath("others/qel_ifs/qel_02.ifs"), 1, &error));
  const char *paths[2] = {"/data/music/0001_a/0001_a_1n.qel", "/data/music/0150_x/x_0150_1n.qel"};
  // The three jobs add to one count, hence the atomic; it is checked once, after the joins.
  std::atomic<int> failures{0};
  auto loader = [&](const char *path) {
    for (int i = 0; i < 40; ++i) {
      CQelFile c;
      if (!c.Load(path) || c.GetData().slots[2].notes.size() != 1) ++failures;
    }
  };
  auto parser = [&] {
    const std::string text = ChartText(11,
        "#SPCONTROLER\n001,01,00\tRealize\t3\t0\t1\t2\t5\t0\n"
        "002,01,00\tCAM_Radi\t1\t0\t0.5\t0\t0\t0\n#END\n");
    for (int i = 0; i < 40; ++i) {
      CQelFile c;
      // On the Realize curve 0.5 gives 0.25 + 1 + 2 = 3.25, which a float holds exactly, so a
      // plain comparison works. A curve reset by another thread between the two lines would give a
      // different value and count as a failure.
      if (!chart_test::Parse(&c.GetData(), text) ||
          c.GetData().controls.at(0).values[0].f != 3.25f)
        ++failures;
      c.BuildSampleTimelines();
    }
  };
  std::function<void()> jobs[3] = {[&] { loader(paths[0]); }, [&] { loader(paths[1]); }, parser};
  int32_t threads[3];
  for (int i = 0; i < 3; ++i) {
    threads[i] = kzm_thread_create(RunJob, &jobs[i], 0x40000, 0);
    ASSERT_GT(threads[i], 0);
  }
  for (int32_t tid : threads) {
    kzm_thread_join(tid, nullptr);
    kzm_thread_destroy(tid);
  }
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
