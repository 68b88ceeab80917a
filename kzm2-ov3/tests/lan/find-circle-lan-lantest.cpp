// Find-circle between cabinets on the test bridge, and the protocol cases
// against a crafted peer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "find-circle-tag.h"
#include "kzm-std.h"
#include "kzm-time.h"
#include "netns.h"
#include "ov3-find-circle.h"
#include "ov3-fixture.h"
#include "lan-tags.h"

namespace {

constexpr const char *kSoftId = "JRM:J:A:A:2026121700";

bool Contains(const std::vector<std::string> &lines, const std::string &text) {
  for (const std::string &l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

class FindCircleLan : public ov3test::CoreTest {
 protected:
  void TearDown() override {
    if (fc_) find_circle_destroy(fc_);
    cabinets_.clear();
    CoreTest::TearDown();
  }

  ov3lan::Cabinet &Cab(int n) {
    auto cab = std::make_unique<ov3lan::Cabinet>(n, dir_);
    EXPECT_TRUE(cab->Started());
    EXPECT_EQ(cab->One(std::string("env /env/profile/soft_id_code ") + kSoftId), "0");
    cabinets_.push_back(std::move(cab));
    return *cabinets_.back();
  }

  // The test process's own instance on the bridge.
  void Own(const std::string &config) {
    BootCore();
    ASSERT_GE(std_setenv("/env/profile/soft_id_code", kSoftId), 0);
    doc_ = std::make_unique<ov3test::Document>("<config>" + config + "</config>");
    fc_ = find_circle_create(ov3lan::kBridgeIface, kTag, doc_->Node("/config"));
    ASSERT_NE(fc_, nullptr);
  }

  ov3lan::Cabinet &Peer() {
    ov3lan::Cabinet &p = Cab(2);
    EXPECT_EQ(p.One("peer_open"), "0");
    return p;
  }

  std::string Send(ov3lan::Cabinet &p, unsigned kind, const std::string &mac, unsigned seq,
                   const std::string &data, unsigned sz_byte = 16, const char *tag = kPeerTag, int old = 0) {
    return p.One("peer_send 10.77.0.1 " + std::to_string(kind) + " " + mac + " " + std::to_string(seq) +
                 " " + std::to_string(sz_byte) + " " + std::to_string(data.size()) + " " + TagHex(tag) +
                 " " + std::to_string(old) + " " + HexOf(data));
  }

  // Datagrams the peer receives within the time: "got KIND MAC SEQ LEN ADDR MS".
  std::vector<std::string> Received(ov3lan::Cabinet &p, int ms) {
    std::vector<std::string> got;
    for (;;) {
      std::string line = p.One("peer_recv " + std::to_string(ms));
      if (line.rfind("got", 0) != 0) return got;
      got.push_back(line);
    }
  }

  int Acks(const std::vector<std::string> &got, const std::string &to_mac_unused = "") {
    (void)to_mac_unused;
    int n = 0;
    for (const std::string &g : got) n += g.rfind("got 2 ", 0) == 0;
    return n;
  }

  // A refused datagram does not end the thread's wait: wake ends the pass
  // with a data write so that the statistics are rebuilt.
  template <typename Pred>
  bool WaitStat(Pred pred, bool wake = false) {
    for (int waited = 0; waited < 20000; waited += 20) {
      find_circle_stat st;
      find_circle_get_stat(fc_, &st);
      if (pred(st)) return true;
      if (wake && waited % 500 == 0) find_circle_write_data(fc_, "w", 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  int Nodes() {
    find_circle_node_iter *it = find_circle_node_open(fc_, nullptr);
    int n = 0;
    uint8_t mac[6];
    for (bool on = true; on; on = find_circle_node_next(it) == 1)
      if (find_circle_node_read_mac(it, mac) == 1) ++n;
    find_circle_node_close(it);
    return n;
  }

  find_circle *fc_ = nullptr;
  std::unique_ptr<ov3test::Document> doc_;
  std::vector<std::unique_ptr<ov3lan::Cabinet>> cabinets_;
};

const char kQuick[] =
    "<syn_interval __type=\"u32\">1000</syn_interval><ack_limit __type=\"u32\">300</ack_limit>"
    "<syn_retry_interval __type=\"u32\">300</syn_retry_interval>";

TEST_F(FindCircleLan, TwoCabinetsSeeEachOtherAndTheirData) {
  OV3_LAN_REQUIRED();
  ov3lan::Cabinet &a = Cab(2);
  ov3lan::Cabinet &b = Cab(3);
  std::string config = std::string("<config>") + kQuick + "<log_enable __type=\"bool\">1</log_enable></config>";
  ASSERT_EQ(a.One(std::string("fc_create 1 JRM:J:A:A:2026121700:CABA ") + config), "ok");
  ASSERT_EQ(b.One(std::string("fc_create 1 JRM:J:A:A:2026121700:CABB ") + config), "ok");
  std::string mac_a = a.One("mac").substr(0, 12), mac_b = b.One("mac").substr(0, 12);
  EXPECT_EQ(a.One("fc_write from-a"), "6");
  EXPECT_EQ(b.One("fc_write from-b"), "6");
  std::string seen_by_a = "node " + mac_b + " 10.77.0.3 JRM:J:A:A:2026121700:CABB " + HexOf("from-b");
  std::string seen_by_b = "node " + mac_a + " 10.77.0.2 JRM:J:A:A:2026121700:CABA " + HexOf("from-a");
  EXPECT_TRUE(a.CallUntil("fc_nodes", [&](const std::vector<std::string> &l) { return Contains(l, seen_by_a); }));
  EXPECT_TRUE(b.CallUntil("fc_nodes", [&](const std::vector<std::string> &l) { return Contains(l, seen_by_b); }));
  // New data of one reaches the other.
  EXPECT_EQ(b.One("fc_write again-b"), "7");
  EXPECT_TRUE(a.CallUntil("fc_nodes", [&](const std::vector<std::string> &l) {
    return Contains(l, HexOf("again-b"));
  }));
  // A stopped cabinet is given up after its retries.
  b.Call("fc_destroy");
  EXPECT_TRUE(a.CallUntil("fc_nodes", [](const std::vector<std::string> &l) { return l.empty(); }));
  // The cabinet's logger writes its lines a little later.
  bool died = false;
  for (int waited = 0; waited < 10000 && !died; waited += 50) {
    died = a.Log().find("die [JRM:J:A:A:2026121700:CABB|") != std::string::npos;
    if (!died) ov3lan::Cabinet::Pause(50);
  }
  EXPECT_TRUE(died);
}

TEST_F(FindCircleLan, OldHeaderFormat) {
  OV3_LAN_REQUIRED();
  Own("<log_enable __type=\"bool\">1</log_enable>");
  ov3lan::Cabinet &p = Peer();
  Send(p, 1, "020000000002", 1, "old", 16, kPeerTag, 1);
  ASSERT_TRUE(WaitStat([](const find_circle_stat &s) { return s.malformed == 1; }, true));
  EXPECT_EQ(Nodes(), 0);
  find_circle_destroy(fc_);
  fc_ = nullptr;
  doc_ = std::make_unique<ov3test::Document>(
      "<config><discard_old_version __type=\"bool\">0</discard_old_version></config>");
  fc_ = find_circle_create(ov3lan::kBridgeIface, kTag, doc_->Node("/config"));
  ASSERT_NE(fc_, nullptr);
  // In the old format the data length is byte 7 times 16.
  Send(p, 1, "020000000002", 1, std::string(256, 'o'), 16, kPeerTag, 1);
  ASSERT_TRUE(WaitStat([](const find_circle_stat &s) { return s.node_changes == 1; }));
}

TEST_F(FindCircleLan, DataSizeMismatchNeverMakesANode) {
  OV3_LAN_REQUIRED();
  Own("<sz_data __type=\"u16\">464</sz_data>");
  ov3lan::Cabinet &p = Peer();
  Send(p, 1, "020000000002", 1, "x", 28);  // 448 / 16
  Send(p, 2, "020000000002", 2, "y", 28);
  ASSERT_TRUE(WaitStat([](const find_circle_stat &s) { return s.size_mismatches == 2; }, true));
  EXPECT_EQ(Nodes(), 0);
}

TEST_F(FindCircleLan, EqualAndOlderSequenceNumbers) {
  OV3_LAN_REQUIRED();
  Own("<log_enable __type=\"bool\">1</log_enable>");
  ov3lan::Cabinet &p = Peer();
  Received(p, 300);  // the first broadcast
  Send(p, 1, "020000000002", 5, "five");
  EXPECT_EQ(Acks(Received(p, 2000)), 1);
  Send(p, 1, "020000000002", 5, "same");
  EXPECT_EQ(Acks(Received(p, 2000)), 1);  // equal: an ACK and a refresh
  Send(p, 1, "020000000002", 4, "four");
  EXPECT_EQ(Acks(Received(p, 2000)), 1);  // older: an ACK as well
  ASSERT_TRUE(WaitStat([](const find_circle_stat &s) { return s.out_of_order == 1; }));
  EXPECT_TRUE(ov3test::has_line("disorder [JRM:J:A:A:2026121700:PEER|02:00:00:00:00:02]@10.77.0.2 [00000005:00000004]"));
  find_circle_node_iter *it = find_circle_node_open(fc_, nullptr);
  char data[8] = {};
  EXPECT_EQ(find_circle_node_read_data(it, data, sizeof data, sizeof data, 0), 4);
  EXPECT_STREQ(data, "five");  // neither the equal nor the older one was stored
  find_circle_node_close(it);
}

TEST_F(FindCircleLan, FullTableDropsOrReplaces) {
  OV3_LAN_REQUIRED();
  Own("<nr_node __type=\"u32\">1</nr_node><log_enable __type=\"bool\">1</log_enable>");
  ov3lan::Cabinet &p = Peer();
  Received(p, 300);
  Send(p, 1, "020000000002", 1, "a");
  EXPECT_EQ(Acks(Received(p, 2000)), 1);
  Send(p, 1, "020000000003", 1, "b");
  EXPECT_EQ(Acks(Received(p, 1000)), 0);  // dropped without an ACK
  ASSERT_TRUE(WaitStat([](const find_circle_stat &s) { return s.node_overflows == 1; }));
  EXPECT_TRUE(ov3test::has_line("drop [JRM:J:A:A:2026121700:PEER|02:00:00:00:00:03]"));
  find_circle_destroy(fc_);
  doc_ = std::make_unique<ov3test::Document>(
      "<config><nr_node __type=\"u32\">1</nr_node><remove_oldest __type=\"bool\">1</remove_oldest>"
      "<log_enable __type=\"bool\">1</log_enable></config>");
  fc_ = find_circle_create(ov3lan::kBridgeIface, kTag, doc_->Node("/config"));
  ASSERT_NE(fc_, nullptr);
  Received(p, 300);
  Send(p, 1, "020000000002", 1, "a");
  Send(p, 1, "020000000003", 1, "b");
  EXPECT_EQ(Acks(Received(p, 2000)), 2);
  ASSERT_TRUE(WaitStat([](const find_circle_stat &s) { return s.node_overflows == 1 && s.node_changes == 3; }));
  EXPECT_TRUE(ov3test::has_line("remove [JRM:J:A:A:2026121700:PEER|02:00:00:00:00:02]"));
  EXPECT_EQ(Nodes(), 1);
}

TEST_F(FindCircleLan, NoAckAfterAFilterReject) {
  OV3_LAN_REQUIRED();
  Own("<filter __type=\"str\">*:*:*:*:*:GRP</filter>");
  ov3lan::Cabinet &p = Peer();
  Received(p, 300);
  Send(p, 1, "020000000002", 1, "a");
  EXPECT_EQ(Acks(Received(p, 1000)), 0);
  ASSERT_TRUE(WaitStat([](const find_circle_stat &s) { return s.refused_by_filter == 1; }));
  EXPECT_EQ(Nodes(), 0);
}

TEST_F(FindCircleLan, DeferredCommandBroadcastWaitsForTheWriteInterval) {
  OV3_LAN_REQUIRED();
  Own("<write_interval __type=\"u32\">400</write_interval><log_enable __type=\"bool\">1</log_enable>");
  ov3lan::Cabinet &p = Peer();
  Received(p, 300);
  ASSERT_EQ(find_circle_write_data(fc_, "1", 1), 1);
  ASSERT_EQ(find_circle_write_data(fc_, "2", 1), 1);
  std::vector<std::string> got = Received(p, 1500);
  std::vector<unsigned long long> times;
  for (const std::string &g : got) {
    if (g.rfind("got 1 ", 0) != 0) continue;
    times.push_back(std::stoull(g.substr(g.rfind(' ') + 1)));
  }
  ASSERT_EQ(times.size(), 2u) << ov3test::logged();
  EXPECT_GE(times[1] - times[0], 400u - 50u);  // clocks of two processes: a little slack
  EXPECT_EQ(ov3test::count_of("broadcast SYN (Command)"), 2u);
  EXPECT_TRUE(ov3test::has_line("recv CMD_BROADCAST_SYN (Reserve)"));
}

struct Reports {
  std::mutex lock;
  std::vector<uint64_t> times;
  std::vector<uint32_t> events;
};

uint8_t Record(find_circle *, uint32_t events, void *user, uint32_t) {
  Reports *r = static_cast<Reports *>(user);
  std::lock_guard<std::mutex> guard(r->lock);
  r->times.push_back(kzm_time_get_msec());
  r->events.push_back(events);
  return 1;
}

TEST_F(FindCircleLan, IntervalEventsAreHeldToTheInterval) {
  OV3_LAN_REQUIRED();
  Own("<event_interval __type=\"u32\">500</event_interval>");
  Reports reports;
  find_circle_regist_callback(fc_, Record, &reports, FIND_CIRCLE_EVENT_RECV);
  ov3lan::Cabinet &p = Peer();
  // The second packet goes out once the first is reported: sent together,
  // both can land in one held event (the interval also counts from boot).
  auto wait_for_reports = [&reports](size_t count) {
    for (int waited = 0; waited < 20000; waited += 20) {
      {
        std::lock_guard<std::mutex> guard(reports.lock);
        if (reports.times.size() >= count) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  Send(p, 2, "020000000002", 1, "a");
  wait_for_reports(1);
  Send(p, 2, "020000000002", 2, "b");
  wait_for_reports(2);
  std::lock_guard<std::mutex> guard(reports.lock);
  ASSERT_GE(reports.times.size(), 2u);
  EXPECT_GE(reports.times[1] - reports.times[0], 500u);
  EXPECT_EQ(reports.events[0], FIND_CIRCLE_EVENT_RECV);
}

}  // namespace
