// Appender trees: the multi appender's level, the root's pending commands
// while a write is in progress, and destruction after the last write.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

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
  std::atomic<bool> inside;
  std::atomic<bool> destroyed;
  std::atomic<int> writes;
};

void leaf_destroy(log_appender *self) { reinterpret_cast<gate_leaf *>(self)->destroyed = true; }
void leaf_write(log_appender *self, uint32_t, uint32_t level, const void *, uint32_t) {
  gate_leaf *g = reinterpret_cast<gate_leaf *>(self);
  if (level > g->level) return;
  g->inside = true;
  while (g->hold) std::this_thread::yield();
  g->inside = false;
  ++g->writes;
}
int32_t leaf_ctl(log_appender *self, int32_t command, void *arg) {
  gate_leaf *g = reinterpret_cast<gate_leaf *>(self);
  if (command == LOG_APPENDER_CTL_GET_LEVEL) return (int32_t)g->level;
  if (command == LOG_APPENDER_CTL_SET_LEVEL) return (int32_t)(g->level = *static_cast<uint32_t *>(arg));
  return 0;
}

gate_leaf *make_leaf(uint32_t level) {
  auto *g = static_cast<gate_leaf *>(kzm_heap_alloc(nullptr, sizeof(gate_leaf), 0));
  g->ops = {leaf_destroy, leaf_write, leaf_ctl};
  g->level = level;
  g->hold = false;
  g->inside = false;
  g->destroyed = false;
  g->writes = 0;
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

TEST_F(LoggerAppender, RootDefersChangesUntilNoWriteIsInProgress) {
  gate_leaf *leaf = make_leaf(5);
  log_appender *leaves = &leaf->ops;
  log_appender *root = logger_root_create(logger_multi_create(&leaves, 1));
  ASSERT_NE(root, nullptr);
  leaf->hold = true;
  std::thread writer([&] {
    kzm_thread_attach();
    write_line(root, LOG_LEVEL_INFO);
  });
  while (!leaf->inside) std::this_thread::yield();
  uint32_t three = 3;
  EXPECT_EQ(root->ctl(root, LOG_APPENDER_CTL_SET_LEVEL, &three), 5);
  EXPECT_EQ(root->ctl(root, LOG_APPENDER_CTL_GET_LEVEL, nullptr), 5);
  leaf->hold = false;
  writer.join();
  write_line(root, LOG_LEVEL_MISC);  // applies the pending level first
  EXPECT_EQ(root->ctl(root, LOG_APPENDER_CTL_GET_LEVEL, nullptr), 3);
  EXPECT_EQ(leaf->level, 3u);
  EXPECT_EQ(leaf->writes, 1);

  // Destroyed while a write is inside: the tree goes when that write leaves.
  leaf->hold = true;
  std::thread second([&] {
    kzm_thread_attach();
    write_line(root, LOG_LEVEL_WARNING);
  });
  while (!leaf->inside) std::this_thread::yield();
  std::atomic<bool> released{false};
  std::thread destroyer([&] {
    kzm_thread_attach();
    logger_appender_release(root);
    released = true;
  });
  for (int i = 0; i < 50 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(leaf->destroyed);
  EXPECT_FALSE(released);
  leaf->hold = false;
  second.join();
  destroyer.join();
  EXPECT_TRUE(released);
  EXPECT_EQ(leaf->writes, 2);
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
