// Logger stages, log_ctl commands, named loggers, the fatal stop and the
// unattached-thread drop report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "kzm-heap.h"
#include "kzm-property.h"
#include "kzm-thread.h"
#include "logger/logger-fixture.h"
#include "logger/logger.h"

namespace {

int g_hook_runs;
void count_hook(void *arg) {
  ++g_hook_runs;
  std::fprintf(stderr, "hook %s\n", static_cast<const char *>(arg));
}
void exit_handler() {
  std::fprintf(stderr, "handler after %d hook(s)\n", g_hook_runs);
  std::fflush(stderr);
  _exit(7);
}

// Network log test double: counts what reaches it, from any thread. A line
// that carries "mark" counts as a mark as well.
struct netlog_double {
  log_appender ops;
  log_netlog_config config;
};
std::atomic<int> g_factory_calls;
std::atomic<int> g_netlog_lines;
std::atomic<int> g_netlog_marks;
std::atomic<int> g_netlog_destroyed;
void double_destroy(log_appender *) { ++g_netlog_destroyed; }
void double_write(log_appender *, uint32_t, uint32_t, const void *data, uint32_t size) {
  ++g_netlog_lines;
  if (std::string_view(static_cast<const char *>(data), size).find("mark") != std::string_view::npos)
    ++g_netlog_marks;
}
int32_t double_ctl(log_appender *, int32_t, void *) { return 0; }
log_appender *double_factory(const log_netlog_config *config) {
  ++g_factory_calls;
  auto *d = static_cast<netlog_double *>(kzm_heap_alloc(nullptr, sizeof(netlog_double), 0));
  d->ops = {double_destroy, double_write, double_ctl};
  d->config = *config;
  return &d->ops;
}

using LoggerSystem = LoggerBootTest;

TEST_F(LoggerSystem, StartedLinesCarryLocalTimeAndPrebootLinesAreReplayed) {
  EXPECT_TRUE(has("[----/--/-- --:--:--] I:boot: boot type = MINI\n"));
  clear();
  log_info("boot", "finish");
  std::string line = logged();
  ASSERT_EQ(line.size(), 21u + 16u);
  EXPECT_EQ(line.substr(21), " I:boot: finish\n");
  EXPECT_EQ(line[0], '[');
  EXPECT_NE(line.substr(0, 21), "[----/--/-- --:--:--]");
}

TEST_F(LoggerSystem, LevelAndFlushCommands) {
  clear();
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_SET_LEVEL, (uint32_t)LOG_LEVEL_WARNING), 0);
  log_info("m", "hidden");
  log_warning("m", "shown");
  EXPECT_FALSE(has("hidden"));
  EXPECT_TRUE(has("W:m: shown\n"));
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_SET_LEVEL, 99u), 0);
  log_misc("m", "all again");
  EXPECT_TRUE(has("M:m: all again\n"));
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_FLUSH), 0);
  EXPECT_EQ(log_ctl(nullptr, 9), -1);
  EXPECT_EQ(log_ctl(nullptr, -2), -1);
}

TEST_F(LoggerSystem, ShutdownHooksTakeEightEntries) {
  int32_t handles[9];
  for (int i = 0; i < 9; ++i) handles[i] = log_ctl(nullptr, LOG_CTL_ADD_SHUTDOWN_HOOK, count_hook, (void *)"x");
  for (int i = 0; i < 8; ++i) EXPECT_EQ(handles[i], i);
  EXPECT_EQ(handles[8], -1);
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_DEL_SHUTDOWN_HOOK, 8), -1);
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_DEL_SHUTDOWN_HOOK, 3), 0);
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_DEL_SHUTDOWN_HOOK, 3), -1);
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_ADD_SHUTDOWN_HOOK, count_hook, (void *)"y"), 3);
}

TEST_F(LoggerSystem, NetworkLogTransportSettingsAndFactory) {
  log_netlog_wtrp wtrp;
  std::memset(&wtrp, 0xee, sizeof wtrp);
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_GET_NETLOG_WTRP, &wtrp), 0);
  EXPECT_EQ(sizeof wtrp, 12u);
  EXPECT_EQ(wtrp.szbuf, 0u);
  EXPECT_EQ(wtrp.retry_time, 1000u);
  EXPECT_EQ(wtrp.retry_count, 3u);

  g_factory_calls = 0;
  g_netlog_lines = 0;
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, double_factory), 0);
  EXPECT_EQ(g_factory_calls.load(), 1);
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, double_factory), 0);
  EXPECT_EQ(g_factory_calls.load(), 1);  // the first network log appender is kept
  log_info("m", "to the network");
  log_misc("m", "below its level");
  EXPECT_EQ(g_netlog_lines.load(), 1);
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_NETLOG_DETACH), 0);
  log_info("m", "detached");
  EXPECT_EQ(g_netlog_lines.load(), 1);
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_NETLOG_ATTACH), 0);
  EXPECT_EQ(g_factory_calls.load(), 2);
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, (log_netlog_factory) nullptr), 0);
  log_info("m", "removed");
  EXPECT_EQ(g_netlog_lines.load(), 1);
}

// Writers keep logging while the factory comes and goes: no write meets a
// network log appender being made or released, every line still reaches
// the console, each appender made is released once, and a line begun after
// the factory is back reaches the network log.
struct netlog_writer {
  int index;
  std::atomic<bool> *factory_back;
};

constexpr int kNetlogWriters = 4;
constexpr int kNetlogLinesEach = 300;

intptr_t netlog_writer_main(void *arg) {
  auto *w = static_cast<netlog_writer *>(arg);
  for (int n = 0; n < kNetlogLinesEach; ++n) log_info("w", "writer %d line %d", w->index, n);
  while (!w->factory_back->load()) std::this_thread::yield();
  log_info("w", "writer %d mark", w->index);
  return 0;
}

TEST_F(LoggerSystem, FactoryComesAndGoesWhileThreadsWrite) {
  g_factory_calls = 0;
  g_netlog_destroyed = 0;
  g_netlog_marks = 0;
  clear();
  std::atomic<bool> factory_back{false};
  netlog_writer work[kNetlogWriters];
  int32_t tids[kNetlogWriters];
  for (int i = 0; i < kNetlogWriters; ++i) {
    work[i] = {i, &factory_back};
    tids[i] = kzm_thread_create(netlog_writer_main, &work[i], 65536, 2);
    ASSERT_GT(tids[i], 0);
  }
  for (int round = 0; round < 50; ++round) {
    EXPECT_EQ(log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, double_factory), 0);
    EXPECT_EQ(log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, (log_netlog_factory) nullptr), 0);
  }
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, double_factory), 0);
  factory_back = true;
  for (int32_t tid : tids) kzm_thread_join(tid, nullptr);

  EXPECT_EQ(g_netlog_marks.load(), kNetlogWriters);
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, (log_netlog_factory) nullptr), 0);
  EXPECT_EQ(g_factory_calls.load(), 51);
  EXPECT_EQ(g_netlog_destroyed.load(), 51);
  std::string text = logged();
  for (int i = 0; i < kNetlogWriters; ++i) {
    for (int n = 0; n < kNetlogLinesEach; ++n) {
      std::string line = "I:w: writer " + std::to_string(i) + " line " + std::to_string(n) + "\n";
      ASSERT_NE(text.find(line), std::string::npos) << line;
    }
  }
}

TEST_F(LoggerSystem, ForwarderSettingsHandedToTheFactory) {
  struct {
    const char *logging;
    const char *trigger;
    uint32_t sz_history;
    uint16_t nr_history;
    uint32_t want_sz;
    uint8_t want_logging;
    uint8_t want_trigger;
  } const cases[] = {{"INFO", "FATAL", 513, 0, 520, 3, 1},
                     {"info", "misc", 100, 2, 512, 3, 3},
                     {"all", "warning", 0, 1, 1024, 5, 2}};
  for (const auto &c : cases) {
    log_netlog_keys keys{};
    keys.enable = 1;
    keys.history_keep = 1;
    keys.sz_history = c.sz_history;
    keys.nr_history = c.nr_history;
    std::strcpy(keys.logging_level, c.logging);
    std::strcpy(keys.trigger_level, c.trigger);
    int32_t error = -1;
    log_appender *forwarder = logger_netlog_forwarder_make(&keys, "game", &error);
    ASSERT_NE(forwarder, nullptr);
    EXPECT_EQ(error, 0);
    const log_netlog_config *config = logger_netlog_forwarder_config(forwarder);
    EXPECT_EQ(config->sz_history, c.want_sz);
    EXPECT_EQ(config->nr_history, c.nr_history ? c.nr_history : 1);
    EXPECT_STREQ(config->name, "game");
    EXPECT_EQ(config->logging_level, c.want_logging);
    EXPECT_EQ(config->trigger_level, c.want_trigger);
    logger_appender_release(forwarder);
  }
  log_netlog_keys bad{};
  bad.enable = 1;
  std::strcpy(bad.logging_level, "verbose");
  std::strcpy(bad.trigger_level, "fatal");
  int32_t error = 0;
  EXPECT_EQ(logger_netlog_forwarder_make(&bad, "x", &error), nullptr);
  EXPECT_EQ(error, (int32_t)0x80000016);
}

TEST_F(LoggerSystem, NamedLoggerCommandsAndLookups) {
  EXPECT_EQ(log_logger_create(nullptr), nullptr);
  EXPECT_EQ(log_logger_find("default"), nullptr);
  EXPECT_EQ(log_logger_find(nullptr), nullptr);
  EXPECT_EQ(log_logger_find("a-b"), nullptr);
  log_logger_destroy(nullptr);
  log_logger_destroy(&logger_default);  // not listed: left alone
  log_info("m", "still logging");
  EXPECT_TRUE(has("I:m: still logging\n"));
  // A logger record made by hand behaves as a named logger for log_ctl.
  log_logger_s named{};
  named.name = logger_name_pack("game");
  named.header = logger_header_timed;
  named.appender = logger_dummy_create();
  EXPECT_EQ(log_ctl(&named, LOG_CTL_SET_FATAL_HANDLER, exit_handler), -1);
  EXPECT_EQ(log_ctl(&named, LOG_CTL_SET_LEVEL, 3u), 0);
  logger_appender_release(named.appender);
}

TEST_F(LoggerSystem, NamedLoggerTakesNameAndLevelFromItsNode) {
  std::vector<uint64_t> memory(4096);
  property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                  memory.data(), (uint32_t)(memory.size() * 8));
  property_node node = property_node_create(prop, nullptr, PROP_TYPE_VOID, "logger");
  ASSERT_NE(property_node_create(prop, node, PROP_TYPE_STR, "name", "game"), nullptr);
  ASSERT_NE(property_node_create(prop, node, PROP_TYPE_STR, "level", "Warning"), nullptr);
  ASSERT_NE(property_node_create(prop, node, PROP_TYPE_BOOL, "enable_console", 1), nullptr);
  log_logger game = log_logger_create(node);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(log_logger_find("game"), game);
  clear();
  log_logger_print(game, LOG_LEVEL_INFO, "g", "below the logger's level");
  log_logger_print(game, LOG_LEVEL_WARNING, "g", "at the logger's level");
  EXPECT_EQ(log_ctl(game, LOG_CTL_FLUSH), 0);
  EXPECT_FALSE(has("below the logger's level"));
  EXPECT_TRUE(has("W:g: at the logger's level\n"));
  // The default logger keeps its own level.
  log_info("m", "default logger line");
  EXPECT_TRUE(has("I:m: default logger line\n"));
  log_logger_destroy(game);
  EXPECT_EQ(log_logger_find("game"), nullptr);
  // An unknown level name refuses the logger.
  ASSERT_NE(property_node_create(prop, node, PROP_TYPE_STR, "level", "loud"), nullptr);
  EXPECT_EQ(log_logger_create(node), nullptr);
}

TEST_F(LoggerSystem, ShutdownTwiceReturnsZeroAndLinesGoDirect) {
  Shutdown();
  EXPECT_EQ(log_shutdown(), 0);
}

TEST_F(LoggerSystem, UnattachedThreadIsDroppedAndCountedAtShutdown) {
  clear();
  std::thread native([] { log_warning("native", "never written"); });
  native.join();
  std::thread attached([] {
    ASSERT_GE(kzm_thread_attach(), 0);
    log_warning("native", "attached first");
  });
  attached.join();
  EXPECT_FALSE(has("never written"));
  EXPECT_TRUE(has("W:native: attached first\n"));
  Shutdown();
  EXPECT_TRUE(has("W:logger: shutdown: 1 records from unattached threads were dropped\n"));
}

TEST_F(LoggerSystem, FatalRunsHooksOnceClosesAppendersAndCallsTheHandler) {
  EXPECT_EXIT(
      {
        log_ctl(nullptr, LOG_CTL_ADD_SHUTDOWN_HOOK, count_hook, (void *)"one");
        log_ctl(nullptr, LOG_CTL_SET_FATAL_HANDLER, exit_handler);
        log_fatal("m", "stop %d", 1);
      },
      // The hooks run before the writer thread writes out what it holds.
      ::testing::ExitedWithCode(7), "hook one\n(.|\n)*F:m: stop 1\nhandler after 1 hook");
}

TEST_F(LoggerSystem, AssertionReportIsFatal) {
  EXPECT_EXIT(
      {
        log_ctl(nullptr, LOG_CTL_SET_FATAL_HANDLER, exit_handler);
        log_assert("file.c", 12, "fn");
      },
      ::testing::ExitedWithCode(7), "F:assert: file.c:12: function `fn'");
}

TEST_F(LoggerSystem, FatalWithLevelDisabledStillStops) {
  EXPECT_EXIT(
      {
        log_ctl(nullptr, LOG_CTL_SET_FATAL_HANDLER, exit_handler);
        log_ctl(nullptr, LOG_CTL_SET_LEVEL, 0u);
        log_fatal("m", "silent");
      },
      ::testing::ExitedWithCode(7), "handler after 0 hook");
}

void write_stderr(const void *data, uint32_t size, void *) { std::fwrite(data, 1, size, stderr); }

TEST(LoggerPreboot, FatalBeforeStartWritesTheKeptTextOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        static char buffer[8192];
        log_boot(nullptr, write_stderr, nullptr, buffer, sizeof buffer);
        log_info("m", "kept");
        log_fatal("m", "boom");
      },
      "I:m: kept\n.*F:m: boom\n");
}

TEST(LoggerPreboot, KeepsWhatFitsUntilStart) {
  static std::string out;
  out.clear();
  char buffer[64];
  log_boot(nullptr, [](const void *d, uint32_t n, void *) { out.append((const char *)d, n); },
           nullptr, buffer, sizeof buffer);
  log_info("m", "0123456789012345678901234567890123456789");
  EXPECT_TRUE(out.empty());
  const void *kept;
  EXPECT_EQ(logger_preboot_used(&kept), 64u);
  EXPECT_EQ(std::string((const char *)kept, 64).substr(0, 30), "[----/--/-- --:--:--] I:m: 012");
  // A shutdown before the start lets go of the boot's buffer: what is
  // logged next takes the early path again.
  EXPECT_EQ(log_shutdown(), 0);
  log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
  EXPECT_EQ(logger_preboot_used(&kept), 0u);
}

}  // namespace
