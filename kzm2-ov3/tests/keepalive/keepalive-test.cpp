// Keep-alive: echo datagrams, registration and control, configuration from
// the "keepalive" service URL and its backup, and probing on a test clock
// (raw sockets need the privilege; without it the prober must stay off).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "boot/boot-fixture.h"
#include "keepalive-target.h"
#include "kzm-desc.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "ov3-client.h"
#include "services.h"
#include "servurl.h"
#include "test-peer.h"
#include "wtrp.h"
#include "time/time-boot.h"

namespace ov3test {
namespace {

TEST(KeepaliveEcho, RequestAndReplyFormats) {
  uint8_t packet[16];
  keepalive_echo_request(packet, 0x1234, 7, 0x01200005);
  EXPECT_EQ(packet[0], 8);
  EXPECT_EQ(packet[4], 0x12);
  EXPECT_EQ(packet[7], 7);
  EXPECT_EQ(packet[8], 0xff);
  EXPECT_EQ(packet[12], 0x05);
  EXPECT_EQ(packet[15], 15);
  uint32_t sum = 0;  // a correct checksum sums to all ones
  for (int i = 0; i < 16; i += 2) sum += (uint32_t)(packet[i] << 8 | packet[i + 1]);
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  EXPECT_EQ(sum, 0xffffu);
  uint8_t reply[36] = {0x45};
  std::memcpy(reply + 20, packet, 16);
  reply[20] = 0;  // echo reply
  uint32_t desc = 0;
  uint16_t seq = 0;
  EXPECT_TRUE(keepalive_echo_reply(reply, 36, 0x1234, &desc, &seq));
  EXPECT_EQ(desc, 0x01200005u);
  EXPECT_EQ(seq, 7);
  EXPECT_FALSE(keepalive_echo_reply(reply, 35, 0x1234, &desc, &seq));
  EXPECT_FALSE(keepalive_echo_reply(reply, 36, 0x1235, &desc, &seq));
  reply[0] = 0x65;
  EXPECT_FALSE(keepalive_echo_reply(reply, 36, 0x1234, &desc, &seq));
  reply[0] = 0x45;
  reply[20] = 8;
  EXPECT_FALSE(keepalive_echo_reply(reply, 36, 0x1234, &desc, &seq));
}

TEST(KeepaliveEcho, PercentDecodeStopsAtABadDigit) {
  struct Case {
    const char *in, *out;
  } cases[] = {{"http%3A%2F%2Fh%2fx", "http://h/x"}, {"a%zzb", "a"}, {"a%4", "a"}, {"plain", "plain"}};
  for (const Case &c : cases) {
    char text[64];
    std::strcpy(text, c.in);
    keepalive_percent_decode(text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

std::atomic<uint64_t> g_clock{1700000000000ull};
uint64_t test_clock() { return g_clock.load(); }

class KeepaliveTest : public Ov3BootTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore(Raw());
    kzm_time_set_clock_func(0, test_clock);
  }
  // With raw sockets the prober's threads run (and reconfigure on their own).
  virtual bool Raw() { return true; }
  void TearDown() override {
    peer_.reset();
    Ov3BootTest::TearDown();
    kzm_time_set_clock_func(0, nullptr);
  }

  bool Privileged() { return !has_line("KEEPALIVE IS DISABLE"); }

  kzm_keepalive_status Status(uint32_t desc) {
    kzm_keepalive_status st{};
    uint8_t ok = 0;
    kzm_keepalive_ctl(desc, KZM_KEEPALIVE_STATUS, &st, &ok);
    EXPECT_EQ(ok, 1);
    return st;
  }

  bool WaitLevel(uint32_t desc, int32_t level) {
    for (int i = 0; i < 6000; ++i) {
      if (Status(desc).level == level) return true;
      kzm_thread_delay(5);
    }
    return false;
  }

  // Registering a target signals the scheduler's reschedule bit.
  void Reschedule() {
    uint32_t d = kzm_keepalive_register("waker", 0, 15000, 120000);
    kzm_keepalive_unregister(d);
  }

  void Route(const std::string &keepalive, const std::string &params) {
    servurl_reset_back();
    servurl_set("keepalive", keepalive.c_str());
    if (!params.empty()) servurl_set("keepalive.c", ("http://127.0.0.1/?" + params).c_str());
    if (peer_) servurl_set("pcbtracker", peer_->Url("/svc/").c_str());
    servurl_swap();
  }

  std::unique_ptr<TestPeer> peer_;
};

// Configuration driven by the test alone: no prober threads.
class KeepaliveConfigTest : public KeepaliveTest {
  bool Raw() override { return false; }
};

TEST_F(KeepaliveConfigTest, TargetsAreRegisteredOnceWithSaneIntervals) {
  Boot(Ov3Config({}));
  for (const char *name : {"server", "center", "router", "fun", "com"})
    EXPECT_NE(kzm_keepalive_get_status(name), 0u) << name;
  EXPECT_EQ(kzm_keepalive_register("center", 0, 15000, 120000), 0u);
  EXPECT_TRUE(has_line("register: center already exists."));
  EXPECT_EQ(kzm_keepalive_register("mine", 0, 20000, 10000), 0u);
  EXPECT_TRUE(has_line("kzm_keepalive_register_internal: bad arg: short_interval=20000, long_interval=10000."));
  EXPECT_EQ(kzm_keepalive_register("mine", 0, 0, 10000), 0u);
  uint32_t mine = kzm_keepalive_register("mine", 0x0100007f, 1000, 2000);
  ASSERT_NE(mine, 0u);
  EXPECT_EQ(KZM_DESC_TYPE(mine), (uint32_t)KZM_DTYPE_KEEPALIVE);
  uint32_t address = 0;
  EXPECT_EQ(kzm_keepalive_ctl(mine, KZM_KEEPALIVE_ADDR, &address), 0);
  EXPECT_EQ(address, 0x0100007fu);
  EXPECT_EQ(kzm_keepalive_ctl(mine, 3), -1);
  kzm_keepalive_unregister(mine);
  uint8_t ok = 1;
  kzm_keepalive_status st{};
  kzm_keepalive_ctl(mine, KZM_KEEPALIVE_STATUS, &st, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_TRUE(has_line("status: invalid desc"));
  kzm_keepalive_unregister(0x00100001);  // a thread descriptor's type
  EXPECT_TRUE(has_line("unregister: desc 00100001 != KZM_DTYPE_KEEPALIVE"));
}

TEST_F(KeepaliveConfigTest, MobileLineAnswersServerForTheLocalTargets) {
  Boot(Ov3Config({{"mode/lte_enable", "1"}}));
  EXPECT_EQ(kzm_keepalive_get_status("router"), kzm_keepalive_get_status("server"));
  EXPECT_EQ(kzm_keepalive_get_status("center"), kzm_keepalive_get_status("server"));
}

TEST_F(KeepaliveConfigTest, ConfigurationComesFromTheKeepaliveUrl) {
  Boot(Ov3Config({}));
  Route("http://127.0.0.1/?ga=127.0.0.1&pa=127.0.0.1&t1=5", "");
  EXPECT_EQ(keepalive_reconfigure(), -1);
  EXPECT_TRUE(has_line("url has no t2."));
  Route("http://127.0.0.1/?ga=127.0.0.1&pa=127.0.0.1&t1=5&t2=200", "");
  EXPECT_EQ(keepalive_reconfigure(), 1);
  EXPECT_EQ(keepalive_reconfigure(), 0);
  keepalive_lock();
  keepalive_target *server = keepalive_find("server");
  EXPECT_EQ(server->short_interval, 15000u);  // t1 of 5 s is raised to 15 s
  EXPECT_EQ(server->long_interval, 200000u);
  EXPECT_EQ(server->address, htonl(INADDR_LOOPBACK));
  EXPECT_TRUE(server->enabled);
  EXPECT_FALSE(keepalive_find("fun")->enabled);
  keepalive_unlock();
  // Both RPC URLs usable: "server" rests, "com" and "fun" are probed.
  Route("http://127.0.0.1/?ga=127.0.0.1&pa=127.0.0.1&t1=20&t2=200",
        "uc=http%3A%2F%2F127.0.0.1%2Fcom%2F&uf=http%3A%2F%2F127.0.0.1%2Ffun%2F");
  EXPECT_EQ(keepalive_reconfigure(), 1);
  keepalive_lock();
  EXPECT_FALSE(keepalive_find("server")->enabled);
  EXPECT_TRUE(keepalive_find("com")->enabled);
  EXPECT_STREQ(keepalive_find("com")->url, "http://127.0.0.1/com/");
  EXPECT_EQ(keepalive_find("com")->short_interval, 20000u);
  keepalive_unlock();
  keepalive_backup_write();
  EXPECT_TRUE(std::filesystem::exists("nvram/keepalive.xml"));
  // The next boot starts from the backup.
  Shutdown();
  Boot(Ov3Config({}));
  EXPECT_TRUE(has_line("backup read success"));
  keepalive_lock();
  EXPECT_STREQ(keepalive_find("fun")->url, "http://127.0.0.1/fun/");
  EXPECT_EQ(keepalive_find("center")->address, htonl(INADDR_LOOPBACK));
  EXPECT_FALSE(keepalive_find("server")->enabled);
  keepalive_unlock();
}

TEST_F(KeepaliveConfigTest, BackupWithoutItsNodeIsRemoved) {
  std::FILE *f = std::fopen("nvram/keepalive.xml", "w");
  std::fputs("<other/>", f);
  std::fclose(f);
  Boot(Ov3Config({}));
  EXPECT_TRUE(has_line("bad property element. remove /dev/nvram/keepalive.xml"));
  EXPECT_FALSE(std::filesystem::exists("nvram/keepalive.xml"));
}

TEST_F(KeepaliveTest, EchoTargetClimbsOneLevelPerAnswer) {
  Boot(Ov3Config({}));
  if (!Privileged()) {
    // Without raw sockets the prober is off and nothing ever answers.
    uint32_t loop = kzm_keepalive_register("loop", htonl(INADDR_LOOPBACK), 15000, 120000);
    EXPECT_EQ(Status(loop).level, 0);
    EXPECT_EQ(Status(loop).sent, 0);
    return;
  }
  uint32_t loop = kzm_keepalive_register("loop", htonl(INADDR_LOOPBACK), 15000, 120000);
  ASSERT_TRUE(WaitLevel(loop, 1));
  for (int level = 2; level <= 3; ++level) {
    g_clock += 15000;
    kzm_keepalive_ctl(loop, KZM_KEEPALIVE_PING);
    ASSERT_TRUE(WaitLevel(loop, level)) << level;
  }
  kzm_keepalive_status st = Status(loop);
  EXPECT_EQ(st.sent, 3);
  EXPECT_EQ(st.received, 3);
  // Steady: the next probe is a long interval away.
  g_clock += 15000;
  Reschedule();
  g_clock += 1;
  Reschedule();
  EXPECT_EQ(Status(loop).sent, 3);
  g_clock += 120000;
  Reschedule();
  for (int i = 0; i < 6000 && Status(loop).received < 4; ++i) kzm_thread_delay(5);
  EXPECT_EQ(Status(loop).sent, 4);
  EXPECT_EQ(Status(loop).level, 3);
}

// Sends an echo reply naming desc and seq from source to 127.0.0.1.
void forge_reply(uint32_t source, uint32_t desc, uint16_t seq) {
  int fd = socket(AF_INET, SOCK_RAW, IPPROTO_RAW);
  ASSERT_GE(fd, 0);
  uint8_t packet[36] = {0x45, 0, 0, 36, 0, 0, 0, 0, 64, IPPROTO_ICMP};
  std::memcpy(packet + 12, &source, 4);
  uint32_t to_address = htonl(INADDR_LOOPBACK);
  std::memcpy(packet + 16, &to_address, 4);
  keepalive_echo_request(packet + 20, (uint16_t)getpid(), seq, desc);
  packet[20] = 0;  // echo reply; the checksum is not looked at
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = to_address;
  EXPECT_EQ(sendto(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr *>(&to), sizeof to), 36);
  close(fd);
}

TEST_F(KeepaliveTest, RepliesCountOnlyFromTheTargetWithItsSequence) {
  Boot(Ov3Config({}));
  if (!Privileged()) GTEST_SKIP() << "raw sockets need the privilege";
  uint32_t loop = kzm_keepalive_register("loop", htonl(INADDR_LOOPBACK), 15000, 120000);
  ASSERT_TRUE(WaitLevel(loop, 1));
  ASSERT_EQ(Status(loop).received, 1);
  // A reply naming the target but sent by another host is not counted.
  forge_reply(htonl(0x7f000009), loop, 1);
  // The right host with an older sequence number changes nothing either.
  forge_reply(htonl(INADDR_LOOPBACK), loop, 0);
  for (int i = 0; i < 6000 && !has_line("recver: seq not match"); ++i) kzm_thread_delay(5);
  EXPECT_TRUE(has_line("recver: seq not match"));
  EXPECT_EQ(Status(loop).received, 1);
  // The same reply from the target itself counts.
  forge_reply(htonl(INADDR_LOOPBACK), loop, 1);
  for (int i = 0; i < 6000 && Status(loop).received < 2; ++i) kzm_thread_delay(5);
  EXPECT_EQ(Status(loop).received, 2);
  EXPECT_EQ(Status(loop).level, 2);
}

TEST_F(KeepaliveTest, RpcTargetsJumpToSteadyWithTheirFirstAnswer) {
  peer_ = std::make_unique<TestPeer>();
  Boot(Ov3Config({}));
  if (!Privileged()) GTEST_SKIP() << "raw sockets need the privilege";
  std::string base = "http%3A%2F%2F127.0.0.1%3A" + std::to_string(peer_->port());
  Route("http://127.0.0.1/?ga=127.0.0.1&pa=127.0.0.1&t1=15&t2=120",
        "uc=" + base + "%2Fcom%2F&uf=" + base + "%2Ffun%2F");
  // The scheduler's first step, late on a busy machine, may take the
  // route before this call does.
  ASSERT_GE(keepalive_reconfigure(), 0);
  keepalive_lock();
  EXPECT_TRUE(keepalive_find("com")->enabled);
  EXPECT_TRUE(keepalive_find("fun")->enabled);
  keepalive_unlock();
  // Their first probes at boot found no module; the next come a long
  // interval later.
  g_clock += 120000;
  Reschedule();
  uint32_t c = kzm_keepalive_get_status("com"), f = kzm_keepalive_get_status("fun");
  ASSERT_TRUE(WaitLevel(c, 3));
  ASSERT_TRUE(WaitLevel(f, 3));
  size_t calls = 0;
  for (const PeerRequest &r : peer_->Requests()) calls += r.call == "pcbtracker.keepalive";
  EXPECT_GE(calls, 2u);
  EXPECT_EQ(Status(kzm_keepalive_get_status("server")).sent, 0);
}

}  // namespace
}  // namespace ov3test
