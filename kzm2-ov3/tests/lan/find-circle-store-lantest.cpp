// The find-circle interface and node store on one instance of the test
// process (on the bridge), fed by a crafted peer in its own namespace.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "find-circle-tag.h"
#include "kzm-std.h"
#include "netns.h"
#include "ov3-find-circle.h"
#include "ov3-fixture.h"
#include "lan-tags.h"

namespace {

struct Config {
  std::string xml;
  explicit Config(const std::string &body) : xml("<config>" + body + "</config>") {}
};

class FindCircleStore : public ov3test::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
    ASSERT_GE(std_setenv("/env/profile/soft_id_code", "JRM:J:A:A:2026121700"), 0);
  }
  void TearDown() override {
    if (fc_) find_circle_destroy(fc_);
    peer_.reset();
    CoreTest::TearDown();
  }

  find_circle *Create(const std::string &body = "", bool with_node = false) {
    if (!with_node) return find_circle_create(ov3lan::kBridgeIface, kTag, nullptr);
    doc_ = std::make_unique<ov3test::Document>(Config(body).xml);
    return find_circle_create(ov3lan::kBridgeIface, kTag, doc_->Node("/config"));
  }

  ov3lan::Cabinet &Peer() {
    if (!peer_) {
      peer_ = std::make_unique<ov3lan::Cabinet>(2, dir_);
      EXPECT_EQ(peer_->One("peer_open"), "0");
    }
    return *peer_;
  }

  // A SYN of the crafted peer with the given MAC, sequence number and data.
  void PeerSyn(const std::string &mac, unsigned seq, const std::string &data, unsigned kind = 1) {
    std::string line = "peer_send 10.77.0.1 " + std::to_string(kind) + " " + mac + " " +
                       std::to_string(seq) + " 16 " + std::to_string(data.size()) + " " +
                       TagHex(kPeerTag) + " 0 " + HexOf(data);
    EXPECT_EQ(Peer().One(line), std::to_string(32 + data.size()));
  }

  int CountNodes(const char *pattern = nullptr) {
    find_circle_node_iter *it = find_circle_node_open(fc_, pattern);
    if (!it) return -1;
    int n = 0;
    uint8_t mac[6];
    for (bool on = true; on; on = find_circle_node_next(it) == 1)
      if (find_circle_node_read_mac(it, mac) == 1) ++n;
    find_circle_node_close(it);
    return n;
  }

  bool WaitNodes(int n) {
    for (int waited = 0; waited < 20000; waited += 20) {
      if (CountNodes() == n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  template <typename Pred>
  bool WaitStat(Pred pred) {
    for (int waited = 0; waited < 20000; waited += 20) {
      find_circle_stat st;
      find_circle_get_stat(fc_, &st);
      if (pred(st)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  find_circle *fc_ = nullptr;
  std::unique_ptr<ov3test::Document> doc_;
  std::unique_ptr<ov3lan::Cabinet> peer_;
};

TEST_F(FindCircleStore, DefaultsWithoutConfiguration) {
  OV3_LAN_REQUIRED();
  fc_ = Create();
  ASSERT_NE(fc_, nullptr);
  find_circle_info info = {};
  ASSERT_EQ(find_circle_ctrl(fc_, FIND_CIRCLE_CTRL_INFO, &info), 0);
  EXPECT_EQ(info.port, 5854);
  EXPECT_EQ(info.nr_node, 16u);
  EXPECT_EQ(info.sz_data, 256);
  uint8_t own[4] = {10, 77, 0, 1};
  EXPECT_EQ(std::memcmp(&info.address, own, 4), 0);
  EXPECT_TRUE(ov3test::has_line("network: ip=10.77.0.1, port=5854, bcast=10.77.0.255"));
}

TEST_F(FindCircleStore, RangeChecksAtCreation) {
  OV3_LAN_REQUIRED();
  EXPECT_EQ(Create("<sz_data __type=\"u16\">465</sz_data>", true), nullptr);
  EXPECT_TRUE(ov3test::has_line("create: data_size(465) is greater than 464"));
  fc_ = Create("<syn_interval __type=\"u32\">500</syn_interval><port __type=\"u16\">0</port>", true);
  ASSERT_NE(fc_, nullptr);
  EXPECT_TRUE(ov3test::has_line("create: syn_interval(500) is less than 1000"));
  find_circle_info info = {};
  find_circle_ctrl(fc_, FIND_CIRCLE_CTRL_INFO, &info);
  EXPECT_EQ(info.port, 5854);  // a stored 0 means the default
}

TEST_F(FindCircleStore, CreationRefusals) {
  OV3_LAN_REQUIRED();
  struct Case {
    const char *tag;
    const char *body;
    const char *line;
  };
  const Case cases[] = {
      {"JRM:J:A:A:2026121700:grp", "", "create: invalid tag 'JRM:J:A:A:2026121700:grp'"},
      {"ABC:J:A:A:2026121700:GRP", "", "does not match /env/profile/soft_id_code"},
      {kTag, "<filter __type=\"str\">JRM:*:*</filter>", "create: invalid filter pattern 'JRM:*:*'"},
      {kTag, "<filter __type=\"str\">{A01,A02,A03,A04,A05,A06,A07,A08}:*:*:*:*:*</filter>",
       "too many mcodes in filter pattern"},
      {kTag, "<event_interval_mask __type=\"str\">SEND</event_interval_mask>",
       "create: invalid event interval mask 'SEND'"},
      {kTag, "<event_discard_mask __type=\"str\">NOPE</event_discard_mask>",
       "create: invalid event discard mask 'NOPE'"},
  };
  for (const Case &c : cases) {
    ov3test::Document doc(Config(c.body).xml);
    EXPECT_EQ(find_circle_create(ov3lan::kBridgeIface, c.tag, doc.Node("/config")), nullptr) << c.line;
    EXPECT_TRUE(ov3test::has_line(c.line)) << c.line;
  }
  ov3test::Document seven(Config("<filter __type=\"str\">{A01,A02,A03,A04,A05,A06,A07}:*:*:*:*:*</filter>").xml);
  fc_ = find_circle_create(ov3lan::kBridgeIface, kTag, seven.Node("/config"));
  EXPECT_NE(fc_, nullptr);
  EXPECT_EQ(find_circle_create(0, kTag, nullptr), nullptr);
  EXPECT_TRUE(ov3test::has_line("network interface 0 is a loopback device"));
  EXPECT_EQ(find_circle_create(7, kTag, nullptr), nullptr);
  EXPECT_TRUE(ov3test::has_line("network interface 7 does not exist"));
}

TEST_F(FindCircleStore, WriteDataIsBoundedBySzData) {
  OV3_LAN_REQUIRED();
  fc_ = Create();
  ASSERT_NE(fc_, nullptr);
  std::vector<uint8_t> data(257, 0x5A);
  EXPECT_EQ(find_circle_write_data(fc_, data.data(), 257), FIND_CIRCLE_ERR_INVALID);
  EXPECT_EQ(find_circle_write_data(fc_, data.data(), 256), 256);
  EXPECT_EQ(find_circle_write_data(fc_, data.data(), 0), 0);
}

TEST_F(FindCircleStore, ReadDataOffsetsAndTheCallersBuffer) {
  OV3_LAN_REQUIRED();
  fc_ = Create();
  ASSERT_NE(fc_, nullptr);
  std::string data(100, 'd');
  for (size_t i = 0; i < data.size(); ++i) data[i] = (char)('A' + i % 26);
  PeerSyn("020000000002", 1, data);
  ASSERT_TRUE(WaitNodes(1));
  find_circle_node_iter *it = find_circle_node_open(fc_, nullptr);
  ASSERT_NE(it, nullptr);
  std::vector<char> buffer(464, 0);
  EXPECT_EQ(find_circle_node_read_data(it, buffer.data(), 464, 464, 0), 100);
  EXPECT_EQ(std::string(buffer.data(), 100), data);
  EXPECT_EQ(find_circle_node_read_data(it, buffer.data(), 464, 464, 100), 0);
  EXPECT_EQ(find_circle_node_read_data(it, buffer.data(), 464, 464, 40), 60);
  EXPECT_EQ(find_circle_node_read_data(it, buffer.data(), 464, 5, 0), 5);
  // A peer's block larger than the caller's buffer is cut to the buffer.
  std::vector<char> small(10, 0);
  EXPECT_EQ(find_circle_node_read_data(it, small.data(), 10, 464, 0), 10);
  EXPECT_EQ(std::string(small.data(), 10), data.substr(0, 10));
  uint8_t mac[6];
  EXPECT_EQ(find_circle_node_read_mac(it, mac), 1);
  EXPECT_EQ(mac[5], 2);
  uint32_t addr = 0;
  EXPECT_EQ(find_circle_node_read_addr(it, &addr), 1);
  uint8_t peer[4] = {10, 77, 0, 2};
  EXPECT_EQ(std::memcmp(&addr, peer, 4), 0);
  char tag[40];
  EXPECT_EQ(find_circle_node_read_tag(it, tag, sizeof tag), (int32_t)std::strlen(kPeerTag));
  EXPECT_STREQ(tag, kPeerTag);
  EXPECT_EQ(find_circle_node_read_tag(it, tag, 5), 0);
  EXPECT_EQ(find_circle_node_next(it), 0);
  EXPECT_EQ(find_circle_node_read_mac(it, mac), -1);
  EXPECT_EQ(find_circle_node_read_data(it, buffer.data(), 464, 464, 0), -1);
  find_circle_node_close(it);
  EXPECT_EQ(CountNodes("*:*:*:*:*:PEER"), 1);
  EXPECT_EQ(CountNodes("*:*:*:*:*:OTHER"), 0);
}

TEST_F(FindCircleStore, StatisticsResetOnRequest) {
  OV3_LAN_REQUIRED();
  fc_ = Create();
  ASSERT_NE(fc_, nullptr);
  PeerSyn("020000000002", 1, "abc");
  ASSERT_TRUE(WaitStat([](const find_circle_stat &s) { return s.packets_received == 1; }));
  find_circle_stat st;
  find_circle_get_stat(fc_, &st);
  EXPECT_EQ(st.node_changes, 1u);
  EXPECT_GE(st.syn_sent, 1u);  // the first broadcast
  EXPECT_GT(st.bytes_received, 0u);
  find_circle_get_stat(fc_, nullptr);
  EXPECT_EQ(find_circle_write_data(fc_, "w", 1), 1);  // wakes the thread for the reset
  ASSERT_TRUE(WaitStat([](const find_circle_stat &s) {
    return s.packets_received == 0 && s.node_changes == 0 && s.syn_sent == 0 && s.bytes_received == 0;
  }));
  PeerSyn("020000000003", 1, "x");
  ASSERT_TRUE(WaitStat([](const find_circle_stat &s) { return s.node_changes == 1 && s.packets_received == 1; }));
  find_circle_get_stat(fc_, &st);
  EXPECT_EQ(st.bytes_received, 33u);
  EXPECT_EQ(st.reserved, 0u);
}

TEST_F(FindCircleStore, UnknownControlCommand) {
  OV3_LAN_REQUIRED();
  fc_ = Create();
  ASSERT_NE(fc_, nullptr);
  EXPECT_EQ(find_circle_ctrl(fc_, 2, 0), FIND_CIRCLE_ERR_INVALID);
  EXPECT_TRUE(ov3test::has_line("ctrl: unknown command 00000002"));
  EXPECT_EQ(find_circle_ctrl(fc_, FIND_CIRCLE_CTRL_LOG_ENABLE, 1), 0);
}

TEST_F(FindCircleStore, OpenIteratorKeepsItsSnapshot) {
  OV3_LAN_REQUIRED();
  fc_ = Create();
  ASSERT_NE(fc_, nullptr);
  PeerSyn("020000000002", 1, "first");
  ASSERT_TRUE(WaitNodes(1));
  find_circle_node_iter *held = find_circle_node_open(fc_, nullptr);
  ASSERT_NE(held, nullptr);
  PeerSyn("020000000003", 1, "second");
  PeerSyn("020000000002", 2, "changed");
  ASSERT_TRUE(WaitStat([](const find_circle_stat &s) { return s.node_changes == 2 && s.packets_received == 3; }));
  // Neither the held iterator nor a new one sees the append while one is open.
  EXPECT_EQ(CountNodes(), 1);
  char data[16] = {};
  EXPECT_EQ(find_circle_node_read_data(held, data, sizeof data, sizeof data, 0), 5);
  EXPECT_STREQ(data, "first");
  EXPECT_EQ(find_circle_node_next(held), 0);
  find_circle_node_close(held);
  PeerSyn("020000000004", 1, "third");  // a pass after the close publishes
  ASSERT_TRUE(WaitNodes(3));
  find_circle_node_iter *it = find_circle_node_open(fc_, "*:*:*:*:*:PEER");
  bool saw_changed = false;
  for (bool on = true; on; on = find_circle_node_next(it) == 1) {
    char d[16] = {};
    find_circle_node_read_data(it, d, sizeof d, sizeof d, 0);
    saw_changed |= std::string(d) == "changed";
  }
  find_circle_node_close(it);
  EXPECT_TRUE(saw_changed);
}

TEST_F(FindCircleStore, NullArguments) {
  OV3_LAN_REQUIRED();
  fc_ = Create();
  ASSERT_NE(fc_, nullptr);
  find_circle_node_iter *it = find_circle_node_open(fc_, nullptr);
  ASSERT_NE(it, nullptr);
  uint32_t addr;
  uint8_t mac[6];
  char text[8];
  struct Row {
    int32_t result;
    int32_t expected;
    const char *line;
  };
  const Row rows[] = {
      {find_circle_write_data(nullptr, "x", 1), FIND_CIRCLE_ERR_NO_OBJECT, "write_data: find_circle==NULL"},
      {find_circle_write_data(fc_, nullptr, 1), FIND_CIRCLE_ERR_INVALID, "write_data: data==NULL"},
      {find_circle_node_next(nullptr), FIND_CIRCLE_ERR_NO_OBJECT, "node_next: node_iter==NULL"},
      {find_circle_node_read_mac(nullptr, mac), FIND_CIRCLE_ERR_NO_OBJECT, "node_read_mac: node_iter==NULL"},
      {find_circle_node_read_mac(it, nullptr), FIND_CIRCLE_ERR_INVALID, "node_read_mac: mac==NULL"},
      {find_circle_node_read_addr(nullptr, &addr), FIND_CIRCLE_ERR_NO_OBJECT, "node_read_addr: node_iter==NULL"},
      {find_circle_node_read_addr(it, nullptr), FIND_CIRCLE_ERR_INVALID, "node_read_addr: addr==NULL"},
      {find_circle_node_read_tag(nullptr, text, 8), FIND_CIRCLE_ERR_NO_OBJECT, "node_read_tag: node_iter==NULL"},
      {find_circle_node_read_tag(it, nullptr, 8), FIND_CIRCLE_ERR_INVALID, "node_read_tag: tag==NULL"},
      {find_circle_node_read_data(nullptr, text, 8, 8, 0), FIND_CIRCLE_ERR_NO_OBJECT, "node_read_data: node_iter==NULL"},
      {find_circle_node_read_data(it, nullptr, 8, 8, 0), FIND_CIRCLE_ERR_INVALID, "node_read_data: data==NULL"},
      {find_circle_ctrl(nullptr, 0, nullptr), FIND_CIRCLE_ERR_NO_OBJECT, "ctrl: find_circle==NULL"},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(r.result, r.expected) << r.line;
    EXPECT_TRUE(ov3test::has_line(r.line)) << r.line;
  }
  find_circle_node_close(it);
  EXPECT_EQ(find_circle_create(ov3lan::kBridgeIface, nullptr, nullptr), nullptr);
  EXPECT_EQ(find_circle_node_open(nullptr, nullptr), nullptr);
  EXPECT_EQ(find_circle_node_open(fc_, "bad"), nullptr);
  find_circle_destroy(nullptr);
  find_circle_node_close(nullptr);
  find_circle_get_stat(nullptr, nullptr);
  find_circle_regist_callback(nullptr, nullptr, nullptr, 0);
  for (const char *line : {"create: tag==NULL", "node_open: find_circle==NULL", "destroy: find_circle==NULL",
                           "node_close: node_iter==NULL", "get_stat: find_circle==NULL",
                           "regist_callback: find_circle==NULL"})
    EXPECT_TRUE(ov3test::has_line(line)) << line;
}

}  // namespace
