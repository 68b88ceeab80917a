// Block rings, the buffered path under many threads, and the file
// appender's generations.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "kzm-thread.h"
#include "logger/logger-fixture.h"
#include "logger/logger.h"

namespace {

class LoggerFiles : public LoggerBootTest {
 protected:
  void SetUp() override {
    LoggerBootTest::SetUp();
    static int serial;
    dir_ = "/logger-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + "/";
    mkdir(host_path(dir_).c_str(), 0755);
    ASSERT_EQ(logger_set_prefix(dir_.c_str()), 0);
  }
  void TearDown() override {
    std::string rm = "rm -rf '" + host_path(dir_) + "'";
    EXPECT_EQ(std::system(rm.c_str()), 0);
    LoggerBootTest::TearDown();
  }
  std::string file(const std::string &name) { return read_file(dir_ + name); }

  std::string dir_;
};

log_segment text(const char *s) { return log_segment{s, (uint32_t)std::strlen(s)}; }

using LoggerRing = LoggerBootTest;

TEST_F(LoggerRing, BlockStatesFollowReservationsAndOutput) {
  log_buffer *ring = logger_buffer_create(4, 4);  // blocks of 16 bytes
  ASSERT_NE(ring, nullptr);
  log_segment a = text("aaaaaaaaaa");
  EXPECT_EQ(logger_buffer_write(ring, &a, 1, 0), 0);
  EXPECT_EQ(logger_buffer_block_state(ring, 0), (uint32_t)LOG_BLOCK_OPEN);
  EXPECT_EQ(logger_buffer_block_free(ring, 0), 6u);
  // Too long for the rest of block 0: goes whole into block 1, block 0 leaves.
  log_segment b = text("bbbbbbbbbb");
  EXPECT_EQ(logger_buffer_write(ring, &b, 1, 0), 1);
  EXPECT_EQ(logger_buffer_block_state(ring, 0), (uint32_t)LOG_BLOCK_QUEUED);
  EXPECT_EQ(logger_buffer_block_state(ring, 1), (uint32_t)LOG_BLOCK_OPEN);

  log_segment out[4];
  logger_buffer_lock(ring);
  ASSERT_EQ(logger_buffer_collect(ring, out, 4), 1);
  EXPECT_EQ(std::string(out[0].data, out[0].size), "aaaaaaaaaa");
  EXPECT_EQ(logger_buffer_block_state(ring, 0), (uint32_t)LOG_BLOCK_WRITING);
  logger_buffer_done(ring, out, 1);
  EXPECT_EQ(logger_buffer_block_state(ring, 0), (uint32_t)LOG_BLOCK_EMPTY);
  EXPECT_EQ(logger_buffer_block_free(ring, 0), 16u);
  logger_buffer_unlock(ring);

  // A piece of a whole block or more spans blocks and closes the last one.
  log_segment c[2] = {text("cccccccc"), text("dddddddd")};
  EXPECT_EQ(logger_buffer_write(ring, c, 2, 0), 1);
  EXPECT_EQ(logger_buffer_block_state(ring, 1), (uint32_t)LOG_BLOCK_QUEUED);
  EXPECT_EQ(logger_buffer_block_state(ring, 2), (uint32_t)LOG_BLOCK_QUEUED);
  logger_buffer_lock(ring);
  ASSERT_EQ(logger_buffer_collect(ring, out, 4), 1);
  EXPECT_EQ(std::string(out[0].data, out[0].size), "bbbbbbbbbbccccccccdddddddd");
  logger_buffer_done(ring, out, 1);
  logger_buffer_unlock(ring);

  EXPECT_EQ(logger_buffer_commit(ring), 0);  // nothing open
  log_segment e = text("e");
  EXPECT_EQ(logger_buffer_write(ring, &e, 1, 1), 1);  // commit queues it
  logger_buffer_close(ring);
  EXPECT_EQ(logger_buffer_write(ring, &e, 1, 0), -1);
  logger_buffer_lock(ring);
  ASSERT_EQ(logger_buffer_collect(ring, out, 4), 1);
  logger_buffer_done(ring, out, 1);
  EXPECT_EQ(logger_buffer_collect(ring, out, 4), -1);
  logger_buffer_unlock(ring);
  logger_buffer_free(ring);
}

TEST(LoggerBufferSize, OneToThreeBytesAreRefused) {
  struct {
    uint32_t sz_buf;
    int valid;
  } const cases[] = {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {4096, 1}, {5000, 1}};
  for (const auto &c : cases) EXPECT_EQ(logger_buffer_size_valid(c.sz_buf), c.valid) << c.sz_buf;
}

struct flood {
  log_logger_s *logger;
  int thread;
  int lines;
};

intptr_t flood_main(void *arg) {
  flood *f = static_cast<flood *>(arg);
  for (int i = 0; i < f->lines; ++i)
    log_logger_print(f->logger, LOG_LEVEL_INFO, "flood", "thread %d line %d", f->thread, i);
  return 0;
}

TEST_F(LoggerFiles, ManyThreadsThroughTheBufferLoseNothing) {
  struct {
    uint32_t sz_buf;
    uint32_t delay;
  } const cases[] = {{4096, 10}, {64, 0}, {64, 5}};
  constexpr int kThreads = 4, kLines = 500;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.sz_buf);
    log_file_keys keys{1, 0, 0, 0, 0};
    int32_t error = 0;
    log_appender *leaf = logger_file_open(&keys, "flood", 0, &error);
    ASSERT_NE(leaf, nullptr);
    log_appender *inner = logger_multi_create(&leaf, 1);
    log_appender *buffered = logger_buffered_create(inner, c.sz_buf, c.delay);
    ASSERT_NE(buffered, nullptr);
    log_appender *top = logger_root_create(logger_multi_create(&buffered, 1));
    log_logger_s logger{logger_name_pack("flood"), logger_header_timed, top, nullptr, nullptr};
    flood work[kThreads];
    int32_t tids[kThreads];
    for (int t = 0; t < kThreads; ++t) {
      work[t] = flood{&logger, t, kLines};
      tids[t] = kzm_thread_create(flood_main, &work[t], 65536, 2);
      ASSERT_GT(tids[t], 0);
    }
    for (int t = 0; t < kThreads; ++t) {
      kzm_thread_join(tids[t], nullptr);
      kzm_thread_destroy(tids[t]);
    }
    logger_appender_release(top);  // returns once the file has every line
    std::istringstream in(file("flood.log"));
    int next[kThreads] = {0};
    int count = 0;
    for (std::string line; std::getline(in, line); ++count) {
      int thread = -1, index = -1;
      size_t at = line.find(" I:flood: thread ");
      ASSERT_NE(at, std::string::npos) << line;
      ASSERT_EQ(std::sscanf(line.c_str() + at, " I:flood: thread %d line %d", &thread, &index), 2);
      ASSERT_TRUE(thread >= 0 && thread < kThreads);
      EXPECT_EQ(index, next[thread]++);  // each thread's lines stay in order
    }
    EXPECT_EQ(count, kThreads * kLines);
  }
}

void write_line(log_appender *a, const std::string &line) {
  a->write(a, 0, LOG_LEVEL_INFO, line.data(), (uint32_t)line.size());
}

TEST_F(LoggerFiles, EveryStartBeginsANewGeneration) {
  log_file_keys keys{1, 1, 1, 2, 0};
  for (int run = 1; run <= 4; ++run) {
    int32_t error = 0;
    log_appender *a = logger_file_open(&keys, "default", 0, &error);
    ASSERT_NE(a, nullptr);
    write_line(a, "run " + std::to_string(run) + "\n");
    logger_appender_release(a);
  }
  EXPECT_EQ(file("default.log"), "run 4\n");
  EXPECT_EQ(file("default.log.1"), "run 3\n");
  EXPECT_EQ(file("default.log.2"), "run 2\n");
  EXPECT_EQ(file("default.log.3"), "");
}

TEST_F(LoggerFiles, WithoutGenerationsTheFileIsTruncatedAtStart) {
  log_file_keys keys{1, 1, 1, 0, 10};
  for (int run = 1; run <= 2; ++run) {
    int32_t error = 0;
    log_appender *a = logger_file_open(&keys, "g0", 0, &error);
    ASSERT_NE(a, nullptr);
    write_line(a, "longer than the ignored limit " + std::to_string(run) + "\n");
    logger_appender_release(a);
  }
  EXPECT_EQ(file("g0.log"), "longer than the ignored limit 2\n");
  EXPECT_EQ(file("g0.log.1"), "");
}

TEST_F(LoggerFiles, SizeLimitRotatesBeforeTheLineThatWouldPassIt) {
  log_file_keys keys{1, 1, 1, 2, 100};
  int32_t error = 0;
  log_appender *a = logger_file_open(&keys, "size", 0, &error);
  ASSERT_NE(a, nullptr);
  std::string line(39, 'a');
  line += "\n";
  for (int i = 0; i < 5; ++i) write_line(a, line);
  std::string big(150, 'b');
  write_line(a, big);
  logger_appender_release(a);
  EXPECT_EQ(file("size.log"), big);
  EXPECT_EQ(file("size.log.1"), line);
  EXPECT_EQ(file("size.log.2"), line + line);
}

TEST_F(LoggerFiles, FailedReopenIsReportedAndRetried) {
  log_file_keys keys{1, 1, 1, 1, 50};
  int32_t error = 0;
  log_appender *a = logger_file_open(&keys, "gone", 0, &error);
  ASSERT_NE(a, nullptr);
  write_line(a, std::string(39, 'a') + "\n");
  std::string rm = "rm -rf '" + host_path(dir_) + "'";
  ASSERT_EQ(std::system(rm.c_str()), 0);
  clear();
  write_line(a, "lost while the directory is gone\n");
  EXPECT_TRUE(has("W:logger: rotate: cannot open " + dir_ + "gone.log"));
  write_line(a, "also lost\n");
  mkdir(host_path(dir_).c_str(), 0755);
  write_line(a, "back\n");
  EXPECT_TRUE(has("I:logger: rotate: " + dir_ + "gone.log reopened"));
  logger_appender_release(a);
  EXPECT_EQ(file("gone.log"), "back\n");
}

TEST_F(LoggerFiles, OpenFailureFailsTheAppender) {
  ASSERT_EQ(logger_set_prefix((dir_ + "missing/").c_str()), 0);
  log_file_keys keys{1, 0, 1, 1, 0};
  int32_t error = 0;
  EXPECT_EQ(logger_file_open(&keys, "x", 1, &error), nullptr);
  EXPECT_LT(error, 0);
  EXPECT_TRUE(has("W:logger: create: cannot open " + dir_ + "missing/x.log"));
}

}  // namespace
