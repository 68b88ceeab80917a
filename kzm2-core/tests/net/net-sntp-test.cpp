// Time client against a local responder: steps, slews, rejected answers,
// the backup file under a host folder mounted at /dev/nvram.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "kzm-fs.h"
#include "kzm-vfs.h"
#include "kzm-net.h"
#include "kzm-property.h"
#include "kzm-time.h"
#include "logger/logger-fixture.h"
#include "net/sntp.h"
#include "net/net.h"

namespace {

constexpr int64_t kOffset = 600000;      // network time ahead of the system's
constexpr int64_t kBadOffset = -3000000; // what rejected answers would set
constexpr int64_t kSlack = 1500;         // generous: shared, noisy machines
constexpr int32_t kNotBooted = (int32_t)0x80080FFF;

int64_t rtc_ms() {
  uint64_t ms = 0;
  kzm_time_ctrl(KZM_TIME_CTRL_GET_RTC, &ms);
  return (int64_t)ms;
}

int64_t clock_offset(uint32_t clock) { return (int64_t)kzm_time_clock_get(clock) - rtc_ms(); }

bool near(int64_t value, int64_t expected) {
  return value > expected - kSlack && value < expected + kSlack;
}

bool wait_for(const std::function<bool()> &done, int ms = 15000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void put_be64(uint8_t *p, uint64_t v) {
  for (int i = 7; i >= 0; i--, v >>= 8) p[i] = (uint8_t)v;
}

enum class Reply { kValid, kShort, kWrongOrigin, kOtherPort, kOtherAddress, kUnsynchronised };

int udp_socket(const char *address) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  inet_pton(AF_INET, address, &sa.sin_addr);
  if (bind(fd, (sockaddr *)&sa, sizeof sa) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

uint16_t port_of(int fd) {
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  getsockname(fd, (sockaddr *)&sa, &len);
  return ntohs(sa.sin_port);
}

// Answers every request on 127.0.0.1 with the scripted datagrams.
class Responder {
 public:
  explicit Responder(std::vector<Reply> script) : script_(std::move(script)) {
    fd_ = udp_socket("127.0.0.1");
    other_port_fd_ = udp_socket("127.0.0.1");
    other_address_fd_ = udp_socket("127.0.0.2");
    port = port_of(fd_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Responder() {
    stop_ = true;
    thread_.join();
    for (int fd : {fd_, other_port_fd_, other_address_fd_})
      if (fd >= 0) close(fd);
  }

  uint16_t port = 0;
  std::atomic<int64_t> offset{kOffset};  // of the valid answers
  std::atomic<int> requests{0};
  std::atomic<bool> request_well_formed{true};

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      uint8_t request[128];
      sockaddr_in from{};
      socklen_t len = sizeof from;
      ssize_t n = recvfrom(fd_, request, sizeof request, 0, (sockaddr *)&from, &len);
      if (n != 48 || request[0] != 0x23) request_well_formed = false;
      if (n < 48) continue;
      for (Reply r : script_) Send(r, request + 40, from);
      requests++;
    }
  }

  void Send(Reply r, const uint8_t *transmit, const sockaddr_in &to) {
    bool bad = r != Reply::kValid && r != Reply::kUnsynchronised;
    uint8_t packet[48] = {};
    packet[0] = r == Reply::kUnsynchronised ? 0xE4 : 0x24;
    std::memcpy(packet + 24, transmit, 8);
    if (r == Reply::kWrongOrigin) packet[31] ^= 1;
    uint64_t now = sntp_ms_to_ntp((uint64_t)(rtc_ms() + (bad ? kBadOffset : offset.load())));
    put_be64(packet + 32, now);
    put_be64(packet + 40, now);
    int fd = r == Reply::kOtherPort ? other_port_fd_
             : r == Reply::kOtherAddress ? other_address_fd_
                                         : fd_;
    size_t size = r == Reply::kShort ? 47 : 48;
    sendto(fd, packet, size, 0, (const sockaddr *)&to, sizeof to);
  }

  std::vector<Reply> script_;
  int fd_ = -1, other_port_fd_ = -1, other_address_fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Settings {
  bool ov_on = true;
  bool adjust = true;
  std::vector<const char *> servers;
  // Seconds of the test (SntpTest::kSecond each); 0 leaves the defaults
  // (an hour, one second).
  uint32_t interval = 0;
  uint32_t recv_timeout = 0;
};

Settings without_servers() {
  Settings s;
  s.ov_on = false;
  return s;
}

Settings asking_loopback(bool adjust) {
  Settings s;
  s.adjust = adjust;
  s.servers = {"127.0.0.1"};
  return s;
}

// Library booted (mini) with the host network stack and a host folder at
// /dev/nvram; the tests boot the client themselves.
class SntpTest : public LoggerBootTest {
 protected:
  static constexpr uint32_t kSecond = 100;

  void SetUp() override {
    LoggerBootTest::SetUp();
    // Settings in seconds and the client's own pauses of a second, at a
    // tenth of their length.
    sntp_set_test_second(kSecond);
    kzm_net_boot(nullptr);
    char pattern[] = "/tmp/net-sntp-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_GT(kzm_fs_mount("/dev/nvram", folder_.c_str(), "fs", ""), 0);
  }

  void TearDown() override {
    sntp_shutdown();
    sntp_set_test_second(0);
    EXPECT_EQ(kzm_fs_umount("/dev/nvram"), 0);
    std::filesystem::remove_all(folder_);
    LoggerBootTest::TearDown();
  }

  property_node Config(const Settings &s) {
    config_ = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                                  PROP_FLAG_APPEND,
                              config_memory_, sizeof config_memory_);
    property_node root = property_node_create(config_, nullptr, PROP_TYPE_VOID, "sntp");
    property_node_create(config_, root, PROP_TYPE_BOOL, "ov_on", (int)s.ov_on);
    property_node_create(config_, root, PROP_TYPE_BOOL, "adjust", (int)s.adjust);
    property_node_create(config_, root, PROP_TYPE_U32, "retry_interval1", 1);
    property_node_create(config_, root, PROP_TYPE_U32, "retry_interval2", 1);
    if (s.interval) property_node_create(config_, root, PROP_TYPE_U32, "interval", s.interval);
    if (s.recv_timeout)
      property_node_create(config_, root, PROP_TYPE_U32, "recv_timeout", s.recv_timeout);
    property_node servers = property_node_create(config_, root, PROP_TYPE_VOID, "servers");
    for (const char *name : s.servers)
      property_node_create(config_, servers, PROP_TYPE_STR, "addr", name);
    return root;
  }

  bool BackupExists() { return std::filesystem::exists(folder_ + "/sntp.xml"); }

  // 0 or more when the backup holds both offsets.
  int32_t ReadBackup(int64_t *adjusted, int64_t *network) {
    alignas(16) static char memory[4096];
    property prop = property_file_read(SNTP_BACKUP_PATH, PROP_FLAG_READ, memory, sizeof memory);
    if (!prop) return -1;
    int32_t a = property_node_refer(prop, nullptr, "sntp/diff/adj_rtc", PROP_TYPE_S64, adjusted, 8);
    int32_t n = property_node_refer(prop, nullptr, "sntp/diff/ntp_rtc", PROP_TYPE_S64, network, 8);
    property_destroy(prop);
    return a < 0 ? a : n;
  }

  void WriteBackup(int64_t adjusted, int64_t network) {
    alignas(16) static char memory[4096];
    property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                                        PROP_FLAG_APPEND,
                                    memory, sizeof memory);
    property_node_create(prop, nullptr, PROP_TYPE_S64, "sntp/diff/adj_rtc", adjusted);
    property_node_create(prop, nullptr, PROP_TYPE_S64, "sntp/diff/ntp_rtc", network);
    ASSERT_GE(property_file_write(prop, SNTP_BACKUP_PATH), 0);
    property_destroy(prop);
  }

  // Periodic phase only: the responder is named with sntp_set_server.
  void BootPeriodic(const Responder &responder, const Settings &settings = without_servers()) {
    sntp_boot_on_port(Config(settings), 0);
    ASSERT_EQ(sntp_wait(), 1);
    ASSERT_EQ(sntp_set_server(htonl(INADDR_LOOPBACK), responder.port), 1);
  }

  std::string folder_;
  property config_ = nullptr;
  alignas(16) char config_memory_[4096];
};

TEST(SntpFormulas, TimestampConversions) {
  EXPECT_EQ(sntp_ms_to_ntp(0), 2208988800ull << 32);
  EXPECT_EQ(sntp_ms_to_ntp(1500), (2208988801ull << 32) | 0x80000000u);
  // Seconds wrap into the next NTP era.
  EXPECT_EQ(sntp_ms_to_ntp(2085978496000ull) >> 32, 0u);
  // The fraction is truncated both ways: a round trip loses at most 1 ms.
  for (uint64_t ms : {0ull, 999ull, 1700000000123ull, 2085978496000ull, 4000000000000ull}) {
    uint64_t back = sntp_ntp_to_ms(sntp_ms_to_ntp(ms));
    EXPECT_TRUE(back == ms || back + 1 == ms) << ms << " " << back;
  }
  EXPECT_EQ(sntp_ntp_to_ms((2208988800ull << 32) | 0x80000000u), 500u);
}

TEST(SntpFormulas, AdjustedTimeSlewsUntilItMeetsTheNetworkTime) {
  const uint64_t a = 1000000;
  struct Case {
    uint64_t network_base, elapsed, adjusted;
  } cases[] = {
      {a, 0, a},          {a, 5000, a + 5000},  // equal bases follow the network
      {a + 6000, 0, a},   {a + 6000, 9000, a + 12000},  // 4/3 speed ...
      {a + 6000, 18000, a + 24000}, {a + 6000, 30000, a + 36000},  // ... then the network
      {a - 6000, 0, a},   {a - 6000, 9000, a + 6000},   // 2/3 speed ...
      {a - 6000, 18000, a + 12000}, {a - 6000, 30000, a + 24000},
  };
  for (const Case &c : cases)
    EXPECT_EQ(sntp_adjusted_time(c.network_base, a, c.elapsed), c.adjusted)
        << c.network_base << " " << c.elapsed;
}

TEST(SntpFormulas, BackupIsDueAtFifteenSeconds) {
  struct Case {
    int64_t adjusted, network;
    bool due;
  } cases[] = {{0, 0, false},      {0, 14999, false}, {0, -14999, false}, {0, 15000, true},
               {0, -15000, true},  {14999, 0, false}, {15000, 0, true},   {-15000, 0, true}};
  for (const Case &c : cases)
    EXPECT_EQ(sntp_backup_due(100, 100, 100 + c.adjusted, 100 + c.network) != 0, c.due)
        << c.adjusted << " " << c.network;
}

TEST_F(SntpTest, NotBootedCallsFailAtOnce) {
  EXPECT_EQ(sntp_wait(), kNotBooted);
  EXPECT_EQ(sntp_set_server(htonl(INADDR_LOOPBACK), 123), kNotBooted);
  EXPECT_EQ(sntp_get_state(), 0u);
  sntp_stop();
  EXPECT_TRUE(near(clock_offset(1), clock_offset(0)));

  // A stopped and shut-down client is not booted either.
  sntp_boot_on_port(Config(without_servers()), 0);
  EXPECT_EQ(sntp_wait(), 1);
  sntp_shutdown();
  EXPECT_EQ(sntp_wait(), kNotBooted);
}

TEST_F(SntpTest, InitialPhaseStepsBothClocksWithAdjust) {
  Responder responder({Reply::kValid});
  sntp_boot_on_port(Config(asking_loopback(true)), responder.port);
  ASSERT_EQ(sntp_wait(), 1);
  EXPECT_TRUE(near(clock_offset(2), kOffset)) << clock_offset(2);
  EXPECT_TRUE(near(clock_offset(1), kOffset)) << clock_offset(1);
  EXPECT_TRUE(responder.request_well_formed);
  EXPECT_EQ(sntp_get_state(), 0u);
  EXPECT_TRUE(has("adjust to 127.0.0.1"));

  int64_t adjusted = 0, network = 0;
  ASSERT_GE(ReadBackup(&adjusted, &network), 0);
  EXPECT_TRUE(near(network, kOffset)) << network;

  sntp_stop();
  EXPECT_TRUE(near(clock_offset(1), clock_offset(0)));
  EXPECT_TRUE(near(clock_offset(2), clock_offset(0)));
}

TEST_F(SntpTest, WithoutAdjustClockOneSlewsTowardsTheNetworkTime) {
  // From the system time (behind the server) and from a backup ahead of it.
  struct Case {
    bool backup;
    int64_t start;
  } cases[] = {{false, 0}, {true, 2 * kOffset}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.start);
    if (c.backup) WriteBackup(c.start, c.start);
    Responder responder({Reply::kValid});
    sntp_boot_on_port(Config(asking_loopback(false)), responder.port);
    ASSERT_EQ(sntp_wait(), 1);
    int64_t adjusted = clock_offset(1);
    EXPECT_TRUE(near(clock_offset(2), kOffset)) << clock_offset(2);
    // Moved by a third of the elapsed time at most: nowhere near the jump.
    EXPECT_LT(std::abs(adjusted - c.start), 10000) << adjusted;
    if (c.start < kOffset)
      EXPECT_LE(kzm_time_clock_get(1), kzm_time_clock_get(2));
    else
      EXPECT_GE(kzm_time_clock_get(1), kzm_time_clock_get(2));
    sntp_shutdown();
  }
}

TEST_F(SntpTest, BackupGivesTheClocksTheirOffsetAtBoot) {
  WriteBackup(-250000, 300000);
  sntp_boot_on_port(Config(without_servers()), 0);
  EXPECT_TRUE(near(clock_offset(2), 300000)) << clock_offset(2);
  EXPECT_TRUE(near(clock_offset(1), 300000)) << clock_offset(1);
  EXPECT_EQ(sntp_wait(), 1);
  EXPECT_TRUE(has("difference is settled. diff=300sec"));
}

TEST_F(SntpTest, MissingOrIncompleteBackupStartsFromTheSystemTime) {
  for (bool partial : {false, true}) {
    SCOPED_TRACE(partial);
    if (partial) {
      alignas(16) static char memory[1024];
      property prop = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE,
                                      memory, sizeof memory);
      property_node_create(prop, nullptr, PROP_TYPE_S64, "sntp/diff/ntp_rtc", (int64_t)300000);
      ASSERT_GE(property_file_write(prop, SNTP_BACKUP_PATH), 0);
      property_destroy(prop);
    }
    sntp_boot_on_port(Config(without_servers()), 0);
    EXPECT_TRUE(near(clock_offset(2), 0)) << clock_offset(2);
    EXPECT_TRUE(has("can't read backup."));
    sntp_shutdown();
  }
}

TEST_F(SntpTest, PeriodicPhaseFollowsTheSetServer) {
  // A synchronisation every (test) second, so a client still following a
  // cleared server would ask again well within the window below. The long
  // receive time-out keeps a slow answer from being asked again by the same
  // synchronisation.
  Settings settings = without_servers();
  settings.interval = 1;
  settings.recv_timeout = 50;
  Responder responder({Reply::kValid});
  BootPeriodic(responder, settings);
  ASSERT_TRUE(wait_for([] { return near(clock_offset(2), kOffset); }));
  EXPECT_EQ(sntp_get_state(), htonl(INADDR_LOOPBACK));
  int64_t adjusted = 0, network = 0;
  ASSERT_TRUE(wait_for([&] { return ReadBackup(&adjusted, &network) >= 0; }));
  EXPECT_TRUE(near(network, kOffset)) << network;
  // No jump of clock 1 in the periodic phase.
  EXPECT_LT(clock_offset(1), 10000);
  // The phase repeats: a second synchronisation follows the first.
  int first = responder.requests;
  ASSERT_TRUE(wait_for([&] { return responder.requests > first; }));

  // Address 0 idles the periodic phase. The server's time now moves by far
  // more than a backup needs, so any synchronisation would rewrite the file.
  ASSERT_EQ(sntp_set_server(0, 0), 1);
  int before = responder.requests;
  responder.offset = kOffset + 60000;
  std::filesystem::remove(folder_ + "/sntp.xml");
  // Only a request already under way when the server was cleared may come.
  EXPECT_FALSE(wait_for([&] { return responder.requests - before > 1; }, 10 * kSecond))
      << responder.requests - before;
  EXPECT_FALSE(BackupExists());
  EXPECT_EQ(sntp_get_state(), htonl(INADDR_LOOPBACK));

  // Naming the server again resumes the phase, and backups with it.
  int idle = responder.requests;
  ASSERT_EQ(sntp_set_server(htonl(INADDR_LOOPBACK), responder.port), 1);
  ASSERT_TRUE(wait_for([&] { return responder.requests > idle; }));
  ASSERT_TRUE(wait_for([&] { return ReadBackup(&adjusted, &network) >= 0; }));
  EXPECT_TRUE(near(network, kOffset + 60000)) << network;
  // Stopped while the responder still answers, so no request waits out the time-out.
  sntp_shutdown();
}

// Each bad datagram comes before the good answer: the client must skip it.
TEST_F(SntpTest, AnswersFromElsewhereOrMalformedAreIgnored) {
  for (Reply bad : {Reply::kShort, Reply::kWrongOrigin, Reply::kOtherPort, Reply::kOtherAddress}) {
    SCOPED_TRACE((int)bad);
    Responder responder({bad, Reply::kValid});
    BootPeriodic(responder);
    ASSERT_TRUE(wait_for([] { return sntp_get_state() != 0; }));
    ASSERT_TRUE(wait_for([] { return !near(clock_offset(2), 0); }));
    EXPECT_TRUE(near(clock_offset(2), kOffset)) << clock_offset(2);
    sntp_shutdown();
  }
}

TEST_F(SntpTest, RejectedAnswersNeverMoveTheClocks) {
  struct Case {
    std::vector<Reply> script;
  } cases[] = {
      {{Reply::kShort, Reply::kWrongOrigin, Reply::kOtherPort, Reply::kOtherAddress}},
      {{Reply::kUnsynchronised}},
  };
  for (const Case &c : cases) {
    Responder responder(c.script);
    BootPeriodic(responder);
    // A second request means the first one failed as a whole.
    ASSERT_TRUE(wait_for([&] { return responder.requests >= 2; }));
    EXPECT_TRUE(near(clock_offset(2), 0)) << clock_offset(2);
    EXPECT_TRUE(near(clock_offset(1), 0)) << clock_offset(1);
    EXPECT_FALSE(BackupExists());
    sntp_shutdown();
  }
}

}  // namespace
