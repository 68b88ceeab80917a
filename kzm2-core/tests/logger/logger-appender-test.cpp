// Appender trees: the multi appender's level, the root's changes and
// destruction waiting for the writes in progress.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kzm-heap.h"
#include "kzm-thread.h"
#include "logger/logger-fixture.h"
#include "logger/logger.h"

namespace {

// Leaf whose write can be held open by the test.
struct gate_leaf {
  log_appender ops;
  uint32_t level;
  std::atomic<bool> hold;
  std::atomic<int> inside;  // writes in progress
  std::atomic<bool> destroyed;
  std::atomic<int> writes;
  std::atomic<int> overlaps;
};

void count_overlap(gate_leaf *g) {
  if (g->inside != 0) ++g->overlaps;
}
void leaf_destroy(log_appender *self) {
  gate_leaf *g = reinterpret_cast<gate_leaf *>(self);
  count_overlap(g);
  g->destroyed = true;
}
void leaf_write(log_appender *self, uint32_t, uint32_t level, const void *, uint32_t) {
  gate_leaf *g = reinterpret_cast<gate_leaf *>(self);
  if (level > g->level) return;
  ++g->inside;
  while (g->hold) std::this_thread::yield();
  std::this_thread::yield();
  --g->inside;
  ++g->writes;
}
int32_t leaf_ctl(log_appender *self, int32_t command, void *arg) {
  gate_leaf *g = reinterpret_cast<gate_leaf *>(self);
  if (command == LOG_APPENDER_CTL_GET_LEVEL) return (int32_t)g->level;
  count_overlap(g);
  if (command == LOG_APPENDER_CTL_SET_LEVEL) return (int32_t)(g->level = *static_cast<uint32_t *>(arg));
  return 0;
}

gate_leaf *make_leaf(uint32_t level) {
  auto *g = static_cast<gate_leaf *>(kzm_heap_alloc(nullptr, sizeof(gate_leaf), 0));
  g->ops = {leaf_destroy, leaf_write, leaf_ctl};
  g->level = level;
  g->hold = false;
  g->inside = 0;
  g->destroyed = false;
  g->writes = 0;
  g->overlaps = 0;
  return g;
}

void write_line(log_appender *a, uint32_t level) { a->write(a, 0, level, "x\n", 2); }

using LoggerAppender = LoggerBootTest;

TEST_F(LoggerAppender, MultiTakesTheHighestMemberLevel) {
  gate_leaf *low = make_leaf(3), *high = make_leaf(5);
  log_appender *members[2] = {&low->ops, &high->ops};
  log_appender *multi = logger_multi_create(members, 2);
  EXPECT_EQ(multi->ctl(multi, LOG_APPENDER_CTL_GET_LEVEL, nullptr), 5);
  write_line(multi, LOG_LEVEL_MISC);
  EXPECT_EQ(low->writes, 0);
  EXPECT_EQ(high->writes, 1);
  uint32_t two = 2;
  EXPECT_EQ(multi->ctl(multi, LOG_APPENDER_CTL_SET_LEVEL, &two), 2);
  write_line(multi, LOG_LEVEL_INFO);
  EXPECT_EQ(high->writes, 1);
  logger_appender_release(multi);
}

// Changes and the destruction run with no write inside the tree: the leaf
// counts every control command or destroy that finds a write in it.
TEST_F(LoggerAppender, RootChangesWaitForWritesInProgressAndLoseNone) {
  gate_leaf *leaf = make_leaf(5);
  log_appender *leaves = &leaf->ops;
  log_appender *root = logger_root_create(logger_multi_create(&leaves, 1));
  ASSERT_NE(root, nullptr);
  uint32_t three = 3;
  EXPECT_EQ(root->ctl(root, LOG_APPENDER_CTL_SET_LEVEL, &three), 3);
  EXPECT_EQ(root->ctl(root, LOG_APPENDER_CTL_GET_LEVEL, nullptr), 3);

  constexpr int kWriters = 3, kLines = 500;
  std::vector<std::thread> writers;
  for (int t = 0; t < kWriters; ++t) {
    writers.emplace_back([&] {
      for (int n = 0; n < kLines; ++n) write_line(root, LOG_LEVEL_INFO);
    });
  }
  for (int round = 0; round < 200; ++round) {
    uint32_t level = 3 + (uint32_t)(round & 1);
    EXPECT_EQ(root->ctl(root, LOG_APPENDER_CTL_SET_LEVEL, &level), (int32_t)level);
  }
  for (auto &w : writers) w.join();
  EXPECT_EQ(leaf->writes, kWriters * kLines);

  // Destroyed while a write is held inside: the tree goes when it leaves.
  leaf->hold = true;
  std::thread held([&] { write_line(root, LOG_LEVEL_WARNING); });
  while (leaf->inside == 0) std::this_thread::yield();
  std::thread destroyer([&] { logger_appender_release(root); });
  leaf->hold = false;
  held.join();
  destroyer.join();
  EXPECT_TRUE(leaf->destroyed);
  EXPECT_EQ(leaf->writes, kWriters * kLines + 1);
  EXPECT_EQ(leaf->overlaps, 0);
}

TEST_F(LoggerAppender, ExclusiveRootSerialisesAndDisarmsOnDestroy) {
  gate_leaf *leaf = make_leaf(4);
  log_appender *leaves = &leaf->ops;
  log_appender *root = logger_root_exclusive_create(logger_multi_create(&leaves, 1));
  EXPECT_EQ(root->ctl(root, LOG_APPENDER_CTL_GET_LEVEL, nullptr), 4);
  root->destroy(root);
  EXPECT_TRUE(leaf->destroyed);
  EXPECT_EQ(root->ctl(root, LOG_APPENDER_CTL_GET_LEVEL, nullptr), 0);
  write_line(root, LOG_LEVEL_FATAL);
  kzm_heap_free(root);
}

TEST_F(LoggerAppender, NothingEnabledGivesTheDummy) {
  log_appender *dummy = logger_dummy_create();
  EXPECT_EQ(dummy->ctl(dummy, LOG_APPENDER_CTL_GET_LEVEL, nullptr), 0);
  uint32_t five = 5;
  EXPECT_EQ(dummy->ctl(dummy, LOG_APPENDER_CTL_SET_LEVEL, &five), 0);
  logger_appender_release(dummy);
}

}  // namespace
