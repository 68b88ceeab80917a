// Network log uploads against the scripted peer: the kept history in one
// "ins.netlog", a small document sending the rest at once, retries.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "netlog.h"
#include "wtrp/transport-fixture.h"

namespace ov3test {
namespace {

size_t occurrences(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class NetlogSenderTest : public TransportTest {
 protected:
  void SetUp() override {
    TransportTest::SetUp();
    StartLayer();
    ASSERT_EQ(netlog_module_add(), 0);
    Route("netlog", peer_->Url("/svc/"));
  }
  void TearDown() override {
    netlog_stop();
    for (netlog_channel *ch : channels_) netlog_channel_free(ch);
    TransportTest::TearDown();
  }
  netlog_channel *Start(uint32_t szbuf, uint16_t retry_count, uint32_t sz_history = 512,
                        uint16_t nr = 4, uint32_t retry_time = 10) {
    wtrp_context *ctx = wtrp_new(szbuf, "ascii", "0123456789ABCDEF", kModel, nullptr, 0, 0);
    contexts_.push_back(ctx);
    EXPECT_EQ(netlog_start(ctx, retry_time, retry_count), 0);
    netlog_channel *ch = netlog_channel_create("game", sz_history, nr, LOG_LEVEL_FATAL, 0);
    EXPECT_NE(ch, nullptr);
    EXPECT_EQ(netlog_channel_add(ch), 0);
    channels_.push_back(ch);
    return ch;
  }
  static void Write(netlog_channel *ch, uint32_t level, const std::string &text) {
    ASSERT_EQ(netlog_write(ch, 1700000000, level, text.data(), (uint32_t)text.size()),
              (int32_t)text.size());
  }
  std::vector<netlog_channel *> channels_;
};

TEST_F(NetlogSenderTest, FatalRecordSendsTheKeptHistory) {
  netlog_channel *ch = Start(4096, 0);
  Write(ch, LOG_LEVEL_INFO, "info one");
  Write(ch, LOG_LEVEL_WARNING, "warning two");
  Write(ch, LOG_LEVEL_FATAL, "fatal three");
  ASSERT_TRUE(peer_->WaitRequests(1));
  std::vector<PeerRequest> requests = peer_->Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string &doc = requests[0].document;
  EXPECT_EQ(requests[0].call, "ins.netlog");
  EXPECT_NE(doc.find("logger=\"game\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("type=\"F\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("timestamp="), std::string::npos) << doc;
  EXPECT_EQ(occurrences(doc, "<m "), 3u) << doc;
  EXPECT_EQ(occurrences(doc, "<event "), 1u) << doc;
}

TEST_F(NetlogSenderTest, FailedBatchWithoutRetriesIsDropped) {
  peer_->Script("ins.netlog", {.http_status = 500});
  netlog_channel *ch = Start(4096, 0);
  Write(ch, LOG_LEVEL_FATAL, "lost");
  ASSERT_TRUE(peer_->WaitRequests(1));
  peer_->Script("ins.netlog", {});
  Write(ch, LOG_LEVEL_FATAL, "next");
  ASSERT_TRUE(peer_->WaitRequests(2));
  std::vector<PeerRequest> requests = peer_->Requests();
  ASSERT_EQ(requests.size(), 2u);
  // Texts travel as hex bytes: "lost" is 6c6f7374, "next" 6e657874.
  EXPECT_EQ(requests[1].document.find("6c6f7374"), std::string::npos) << requests[1].document;
  EXPECT_NE(requests[1].document.find("6e657874"), std::string::npos) << requests[1].document;
}

// A fatal record queued while a failed batch waits to be retried does not
// cut the wait short; the retry resends the batch as it was.
TEST_F(NetlogSenderTest, RetryWaitsItsTimeWhileRecordsQueue) {
  peer_->Script("ins.netlog", {.http_status = 500});
  netlog_channel *ch = Start(4096, 1, 512, 4, 3000);
  Write(ch, LOG_LEVEL_FATAL, "lost");
  ASSERT_TRUE(peer_->WaitRequests(1));
  peer_->Script("ins.netlog", {});
  // No sign tells when the sender starts waiting: give it a moment after the
  // failure went out. Were it later, the test would only prove less.
  auto begun = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Write(ch, LOG_LEVEL_FATAL, "next");
  ASSERT_TRUE(peer_->WaitRequests(2));
  EXPECT_GE(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(2000));
  std::string retried = peer_->Requests()[1].document;
  EXPECT_NE(retried.find("6c6f7374"), std::string::npos) << retried;
  EXPECT_EQ(retried.find("6e657874"), std::string::npos) << "\"next\" goes in a batch of its own";
}

TEST_F(NetlogSenderTest, SmallDocumentSendsTheRestAtOnce) {
  netlog_channel *ch = Start(2048, 0, 4096, 1);
  for (int i = 0; i < 20; ++i) Write(ch, LOG_LEVEL_INFO, "record " + std::to_string(100 + i) + std::string(30, '.'));
  Write(ch, LOG_LEVEL_FATAL, "the end");
  size_t total = 0;
  std::vector<PeerRequest> requests;
  for (size_t n = 1; total < 21 && peer_->WaitRequests(n); ++n) {
    requests = peer_->Requests();
    total = 0;
    for (const PeerRequest &r : requests) total += occurrences(r.document, "<m ");
  }
  EXPECT_GE(requests.size(), 2u);
  EXPECT_EQ(total, 21u) << "every record once, none lost between requests";
  EXPECT_NE(requests.back().document.find("74686520656e64"), std::string::npos) << "\"the end\" last";
}

// A logger "cab" of the platform logger with the network log on (logging
// "INFO", the given trigger), made while the network log's factory is
// installed.
log_logger NetlogLogger(const char *trigger) {
  std::string xml =
      "<logger><name __type=\"str\">cab</name>"
      "<enable_netlog __type=\"bool\">1</enable_netlog>"
      "<netlog_logging_level __type=\"str\">INFO</netlog_logging_level>"
      "<netlog_trigger_level __type=\"str\">" + std::string(trigger) + "</netlog_trigger_level>"
      "<netlog_sz_history __type=\"u32\">512</netlog_sz_history>"
      "<netlog_nr_history __type=\"u16\">2</netlog_nr_history></logger>";
  Document node(xml);
  log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, netlog_appender_factory);
  return log_logger_create(node.Node("/logger"));
}

// Texts travel as hex bytes: "alpha", "bravo", "charlie", "delta".
constexpr const char *kAlpha = "616c706861";
constexpr const char *kBravo = "627261766f";
constexpr const char *kCharlie = "636861726c6965";
constexpr const char *kDelta = "64656c7461";

// The platform logger hands each logger's own network-log settings to the
// factory: below the logging level nothing is kept, and its trigger level
// queues the history.
TEST_F(NetlogSenderTest, LoggerSettingsReachTheChannel) {
  Start(4096, 0);
  log_logger cab = NetlogLogger("WARNING");
  ASSERT_NE(cab, nullptr);
  log_logger_print(cab, LOG_LEVEL_MISC, "t", "alpha");
  log_logger_print(cab, LOG_LEVEL_INFO, "t", "bravo");
  log_logger_print(cab, LOG_LEVEL_WARNING, "t", "charlie");
  ASSERT_TRUE(peer_->WaitRequests(1));
  std::string doc = peer_->Requests()[0].document;
  EXPECT_NE(doc.find("logger=\"cab\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("type=\"W\""), std::string::npos) << doc;
  EXPECT_EQ(occurrences(doc, "<m "), 2u) << doc;
  EXPECT_EQ(doc.find(kAlpha), std::string::npos) << "misc is above the logging level";
  EXPECT_NE(doc.find(kBravo), std::string::npos) << doc;
  EXPECT_NE(doc.find(kCharlie), std::string::npos) << doc;
  log_logger_destroy(cab);
  EXPECT_EQ(log_ctl(nullptr, LOG_CTL_SET_NETLOG_FACTORY, (log_netlog_factory) nullptr), 0);
}

TestPeer *g_fatal_peer;
// Runs after the logger's shutdown hooks: tells what the peer got by then
// and ends the process at once; no exit processing runs, which would count
// the platform's threads still alive as leaked.
void report_uploads() {
  std::string all;
  size_t calls = 0;
  for (const PeerRequest &r : g_fatal_peer->Requests()) {
    calls += r.call == "ins.netlog";
    all += r.document;
  }
  std::fprintf(stderr, "uploads %zu, records %zu, type F %zu, alpha %zu, delta %zu\n", calls,
               occurrences(all, "<m "), occurrences(all, "type=\"F\""), occurrences(all, kAlpha),
               occurrences(all, kDelta));
  std::fflush(stderr);
  kill(getpid(), SIGKILL);
  for (;;) pause();
}

// A fatal line stops the process; the network log's shutdown hook uploads
// the kept history first, in one request.
TEST_F(NetlogSenderTest, FatalLineUploadsTheHistoryBeforeTheProcessStops) {
  EXPECT_EXIT(
      {
        Start(4096, 0);
        g_fatal_peer = peer_.get();
        log_ctl(nullptr, LOG_CTL_ADD_SHUTDOWN_HOOK, netlog_logger_shutdown, (void *)nullptr);
        log_ctl(nullptr, LOG_CTL_SET_FATAL_HANDLER, report_uploads);
        log_logger cab = NetlogLogger("FATAL");
        log_logger_print(cab, LOG_LEVEL_MISC, "t", "alpha");
        log_logger_print(cab, LOG_LEVEL_INFO, "t", "bravo");
        log_logger_print(cab, LOG_LEVEL_WARNING, "t", "charlie");
        log_logger_print(cab, LOG_LEVEL_FATAL, "t", "delta");
      },
      ::testing::KilledBySignal(SIGKILL), "uploads 1, records 3, type F 1, alpha 0, delta 1\n");
}

netlog_channel *g_shared;
intptr_t write_many(void *arg) {
  int id = (int)(intptr_t)arg;
  for (int i = 0; i < 200; ++i) {
    std::string text = "writer " + std::to_string(id) + " line " + std::to_string(i);
    uint32_t level = i % 50 == 49 ? LOG_LEVEL_FATAL : LOG_LEVEL_INFO;
    netlog_write(g_shared, (uint32_t)i, level, text.data(), (uint32_t)text.size());
  }
  return 0;
}

TEST_F(NetlogSenderTest, WritersFromFourThreadsWhileTheSenderUploads) {
  g_shared = Start(4096, 1, 512, 3);
  int32_t threads[4];
  for (int i = 0; i < 4; ++i) {
    threads[i] = kzm_thread_create(write_many, (void *)(intptr_t)i, 0x10000, KZM_THREAD_PRIORITY_NORMAL);
    ASSERT_GT(threads[i], 0);
  }
  for (int32_t t : threads) {
    kzm_thread_join(t, nullptr);
    kzm_thread_destroy(t);
  }
  ASSERT_TRUE(peer_->WaitRequests(1));
  netlog_stop();  // uploads what is still queued
  size_t records = 0;
  for (const PeerRequest &r : peer_->Requests()) records += occurrences(r.document, "<m ");
  EXPECT_GT(records, 0u);
}

}  // namespace
}  // namespace ov3test
