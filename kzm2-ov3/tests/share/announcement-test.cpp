// Announcement blocks as peers send them, the registries they feed, and
// the source comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "share-fixture.h"

namespace {

using ov3test::ShareTest;

uint32_t Ip(uint8_t last) {
  uint8_t b[4] = {10, 77, 0, last};
  uint32_t a;
  std::memcpy(&a, b, 4);
  return a;
}

struct Block {
  std::vector<uint8_t> bytes{3};
  Block &Version(uint8_t v) {
    bytes[0] = v;
    return *this;
  }
  Block &Interest(const share_fid &fid) {
    bytes.push_back(18), bytes.push_back(18);
    bytes.insert(bytes.end(), fid.b, fid.b + 16);
    return *this;
  }
  Block &Have(const share_fid &fid, uint8_t state, uint16_t progress, uint32_t timestamp, uint8_t kind = 0) {
    bytes.push_back(19), bytes.push_back(26);
    bytes.insert(bytes.end(), fid.b, fid.b + 16);
    bytes.push_back(state), bytes.push_back(kind);
    bytes.push_back((uint8_t)(progress >> 8)), bytes.push_back((uint8_t)progress);
    for (int i = 0; i < 4; ++i) bytes.push_back((uint8_t)(timestamp >> (24 - 8 * i)));
    return *this;
  }
  Block &Raw(std::initializer_list<uint8_t> raw) {
    bytes.insert(bytes.end(), raw);
    return *this;
  }
  Block &End() { return Raw({17, 2}); }
};

class Announcements : public ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    Boot("<nr_files __type=\"u16\">16</nr_files>");
  }
  void Read(uint8_t from, const Block &b) {
    share_comm_read_block(Ip(from), b.bytes.data(), (uint32_t)b.bytes.size());
  }
  bool Best(const char *alias, share_fscache_src *src) {
    share_fid fid = Fid(alias);
    return share_best_source(&fid, src, -1);
  }
  // An entry whose cache file holds the whole content.
  void Complete(const char *alias) {
    share_fid fid = Fid(alias);
    share_fscache_entry *e = share_fscache_entry_find(&fid, true);
    ASSERT_NE(e, nullptr);
    share_entry_lock(e);
    e->size = 4;
    share_entry_unlock(e);
    int32_t error = 0;
    share_fileop *op = share_fileop_open(SHARE_FILEOP_WRITE, e, &error);
    ASSERT_NE(op, nullptr);
    share_fileop_io(op, const_cast<char *>("data"), 4);
    share_fileop_close(op);
    share_fscache_entry_release(e);
  }
  std::vector<uint8_t> Current() {
    std::vector<uint8_t> out(464);
    out.resize(share_comm_current(out.data(), (uint32_t)out.size()));
    return out;
  }
};

struct BlockCase {
  const char *name;
  Block block;
  bool registered;
  bool source;
};

TEST_F(Announcements, BlocksAsPeersSendThem) {
  share_fid f = Fid("file");
  const BlockCase cases[] = {
      {"version 4", Block().Version(4).Have(f, 3, 100, 10).End(), false, false},
      {"have state 0", Block().Have(f, 0, 100, 10).End(), true, false},
      {"have state 1", Block().Have(f, 1, 100, 10).End(), true, false},
      {"have state 4", Block().Have(f, 4, 100, 10).End(), true, false},
      {"length byte 0", Block().Raw({99, 0}).Have(f, 3, 100, 10).End(), false, false},
      {"length byte 1", Block().Raw({99, 1}).Have(f, 3, 100, 10).End(), false, false},
      {"no end item", Block().Have(f, 3, 100, 10), false, false},
      {"truncated have", Block().Raw({19, 26, 1, 2, 3}), false, false},
      {"unknown type skipped", Block().Raw({99, 4, 0, 0}).Have(f, 3, 100, 10).End(), true, true},
      {"have state 3", Block().Have(f, 3, 100, 10).End(), true, true},
  };
  uint8_t from = 10;
  for (const BlockCase &c : cases) {
    ++from;
    Read(from, c.block);
    EXPECT_EQ(share_addr_allowed(Ip(from), true), c.registered) << c.name;
    share_fscache_src src;
    bool found = Best("file", &src) && src.address == Ip(from);
    EXPECT_EQ(found, c.source) << c.name;
  }
}

TEST_F(Announcements, TimestampsDecideWhichPeersCount) {
  share_fid f = Fid("file");
  Read(21, Block().Have(f, 3, 0x100, 100).End());
  Read(22, Block().Have(f, 3, 0x9000, 100).End());
  share_fscache_src src;
  ASSERT_TRUE(Best("file", &src));
  EXPECT_EQ(src.address, Ip(22));  // more progress
  Read(23, Block().Have(f, 5, 0xFFFF, 50).End());  // older content: refused
  ASSERT_TRUE(Best("file", &src));
  EXPECT_EQ(src.address, Ip(22));
  Read(24, Block().Have(f, 3, 0x10, 200).End());  // newer content empties the others
  ASSERT_TRUE(Best("file", &src));
  EXPECT_EQ(src.address, Ip(24));
  EXPECT_EQ(src.timestamp, 200u);
}

TEST_F(Announcements, OnlyEightInterestsAreAnsweredAndWantedFilesAreAnnounced) {
  Block b;
  for (int i = 0; i < 9; ++i) {
    std::string alias = "want" + std::to_string(i);
    Complete(alias.c_str());
    b.Interest(Fid(alias.c_str()));
  }
  Read(30, b.End());
  std::vector<uint8_t> current = Current();
  ASSERT_GE(current.size(), 3u);
  EXPECT_EQ(current[0], 3);
  int haves = 0, interests = 0;
  size_t at = 1;
  for (; at + 1 < current.size() && current[at] != 17; at += current[at + 1]) {
    haves += current[at] == 19;
    interests += current[at] == 18;
  }
  EXPECT_EQ(haves, 8);
  EXPECT_EQ(current[at], 17);
  EXPECT_EQ(at + 2, current.size());
  // Every entry of the table in state 1, 2, 3 or 5 is an interest item.
  EXPECT_EQ(interests, 9);
}

TEST_F(Announcements, SourceComparison) {
  struct Case {
    share_fscache_src s0, s1;
    int32_t expected;
  };
  auto src = [](uint8_t ip, uint32_t ts, uint16_t progress, uint8_t state) {
    return share_fscache_src{Ip(ip), ts, progress, state, 0};
  };
  const Case cases[] = {
      {src(1, 10, 0x1000, 3), src(2, 10, 0x1FFF, 3), 0},
      {src(1, 10, 0x1000, 3), src(2, 10, 0x2000, 3), -1},
      {src(1, 10, 0x1000, 3), src(2, 10, 0x1000, 5), -1},
      {src(1, 10, 0xF800, 0), src(2, 10, 0xFFFF, 3), -1},  // the step is capped at 0xFFFF
      {src(1, 10, 0, 3), src(1, 99, 0xFFFF, 5), 0},        // same holder
      {src(1, 10, 0xFFFF, 5), src(2, 11, 0, 3), -1},       // newer content
      {src(1, 10, 0, 1), src(2, 10, 0xFFFF, 5), 0},
      {src(1, 10, 0, 2), src(2, 10, 0xFFFF, 5), 1},
      {src(1, 10, 0, 5), src(2, 10, 0xFFFF, 5), 1},
      {src(1, 10, 0, 7), src(2, 10, 0, 7), 0},
      {src(1, 10, 0, 8), src(2, 10, 0, 7), 1},
      {src(1, 10, 0, 6), src(2, 10, 0, 7), -1},
      {src(1, 10, 0, 4), src(2, 10, 0x1000, 4), -1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(share_src_compare(&c.s0, &c.s1), c.expected)
        << (int)c.s0.state_kind << "/" << c.s0.progress << " vs " << (int)c.s1.state_kind << "/" << c.s1.progress;
  }
  share_fscache_src pinned = src(1, 10, 0, 3);
  pinned.flags = SHARE_SRC_PINNED;
  share_fscache_src better = src(2, 10, 0xFFFF, 5);
  EXPECT_FALSE(share_src_update(&pinned, &better));
  share_fscache_src same = src(1, 12, 0x10, 3);
  EXPECT_TRUE(share_src_update(&pinned, &same));
  EXPECT_EQ(pinned.timestamp, 12u);
  EXPECT_TRUE(pinned.flags & SHARE_SRC_PINNED);
  share_fscache_src open = src(1, 10, 0, 3);
  EXPECT_TRUE(share_src_update(&open, &better));
  EXPECT_EQ(open.address, Ip(2));
  EXPECT_TRUE(share_src_update(&open, nullptr));
  EXPECT_EQ(open.address, 0u);
}

TEST_F(Announcements, AllowedCheck) {
  share_fid f = Fid("file");
  Read(40, Block().Have(f, 3, 10, 1).End());
  struct Case {
    uint32_t address;
    bool force;
    bool expected;
  };
  const Case before[] = {{0, true, false}, {Ip(41), true, false}, {Ip(40), false, true}, {Ip(40), true, true}};
  for (const Case &c : before) EXPECT_EQ(share_addr_allowed(c.address, c.force), c.expected);
  share_addr_failed(Ip(40));
  EXPECT_FALSE(share_addr_allowed(Ip(40), false));
  EXPECT_TRUE(share_addr_allowed(Ip(40), true));
  share_fscache_src src;
  EXPECT_FALSE(Best("file", &src));  // a failing peer is not chosen
  share_clock_advance(31);
  EXPECT_TRUE(share_addr_allowed(Ip(40), false));
}

}  // namespace
