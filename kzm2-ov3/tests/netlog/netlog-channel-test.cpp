// Network log channels: the kept history, the trigger that queues a block,
// dropping or reusing blocks when none is free, cut records and batches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netlog.h"
#include "ov3-fixture.h"

namespace ov3test {
namespace {

constexpr uint8_t kFatal = LOG_LEVEL_FATAL;
constexpr uint32_t kWarning = LOG_LEVEL_WARNING;
constexpr uint32_t kInfo = LOG_LEVEL_INFO;

struct Sent {
  uint32_t level, time;
  std::string text;
};

class NetlogChannelTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
  }
  void TearDown() override {
    netlog_channel_free(ch_);
    CoreTest::TearDown();
  }
  void Make(uint32_t sz, uint16_t nr, uint8_t keep) {
    ch_ = netlog_channel_create("game", sz, nr, kFatal, keep);
    ASSERT_NE(ch_, nullptr);
  }
  int32_t Write(uint32_t level, const std::string &text, uint32_t time = 7) {
    return netlog_write(ch_, time, level, text.data(), (uint32_t)text.size());
  }
  // Everything queued, in order; the blocks go back to the pool.
  std::vector<Sent> Drain() {
    std::vector<Sent> out;
    if (!netlog_batch_take(ch_)) return out;
    for (netlog_block *b = ch_->batch; b; b = b->next) {
      netlog_record r;
      for (uint32_t at = b->read; netlog_record_at(b, at, &r); at = netlog_record_next(b, &r)) {
        std::string text(r.length, '\0');
        netlog_record_text(b, &r, reinterpret_cast<uint8_t *>(text.data()), r.length);
        out.push_back({r.level, r.time, text});
      }
    }
    netlog_batch_release(ch_, nullptr, 0);
    return out;
  }
  static std::string Texts(const std::vector<Sent> &sent) {
    std::string all;
    for (const Sent &s : sent) all += s.text + ",";
    return all;
  }
  netlog_channel *ch_ = nullptr;
};

TEST_F(NetlogChannelTest, FatalRecordQueuesTheRecentHistory) {
  Make(128, 4, 0);
  for (int i = 10; i < 20; ++i) ASSERT_EQ(Write(i % 2 ? kWarning : kInfo, "line" + std::to_string(i)), 6);
  EXPECT_TRUE(Drain().empty()) << "nothing goes out before a fatal record";
  ASSERT_EQ(Write(kFatal, "boom", 99), 4);
  std::vector<Sent> sent = Drain();
  // 128 bytes hold seven 16-byte records and the end mark: the oldest are
  // overwritten, the recent ones and the fatal record remain, in order.
  EXPECT_EQ(Texts(sent), "line14,line15,line16,line17,line18,line19,boom,");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().level, (uint32_t)kFatal);
  EXPECT_EQ(sent.back().time, 99u);
  EXPECT_EQ(sent[0].level, kInfo) << "line14";
  EXPECT_TRUE(Drain().empty());
}

TEST_F(NetlogChannelTest, TextsWrapAroundTheRing) {
  Make(64, 2, 0);
  // 16-byte texts take 24 bytes: the third header sits at 48 and its text
  // runs from 56 across the ring's end.
  ASSERT_EQ(Write(kInfo, "aaaaaaaaaaaaaaaa"), 16);
  ASSERT_EQ(Write(kInfo, "bbbbbbbbbbbbbbbb"), 16);
  ASSERT_EQ(Write(kInfo, "0123456789abcdef"), 16);
  ASSERT_EQ(Write(kFatal, "end"), 3);
  EXPECT_EQ(Texts(Drain()), "0123456789abcdef,end,");
}

TEST_F(NetlogChannelTest, FullPoolDropsOrReusesTheOldestQueuedBlock) {
  Make(64, 2, 1);
  EXPECT_EQ(Write(kFatal, "one"), 3);
  EXPECT_EQ(Write(kFatal, "two"), 3);
  EXPECT_EQ(Write(kFatal, "three"), 0) << "keep: new records are dropped";
  EXPECT_EQ(Texts(Drain()), "one,two,");
  netlog_channel_free(ch_);
  Make(64, 2, 0);
  EXPECT_EQ(Write(kFatal, "one"), 3);
  EXPECT_EQ(Write(kFatal, "two"), 3);
  EXPECT_EQ(Write(kFatal, "three"), 5);
  EXPECT_EQ(Texts(Drain()), "two,three,") << "the oldest queued block was reused";
}

TEST_F(NetlogChannelTest, LongRecordKeepsItsStartAndClosedChannelRefuses) {
  Make(64, 1, 0);
  std::string big(100, 'x');
  big.replace(0, 5, "start");
  EXPECT_EQ(Write(kFatal, big), 48) << "an empty 64-byte ring holds 48 bytes of text";
  std::vector<Sent> sent = Drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].text, big.substr(0, 48));
  netlog_close(ch_);
  EXPECT_EQ(Write(kInfo, "late"), -1);
  EXPECT_TRUE(netlog_channel_finished(ch_));
  EXPECT_EQ(ch_->done, 1);
}

TEST_F(NetlogChannelTest, NamesOfSixteenCharactersAreRefused) {
  netlog_channel *ok = netlog_channel_create("fifteen_chars__", 64, 1, kFatal, 0);
  EXPECT_NE(ok, nullptr);
  netlog_channel_free(ok);
  EXPECT_EQ(netlog_channel_create("sixteen_chars___", 64, 1, kFatal, 0), nullptr);
  EXPECT_EQ(netlog_channel_create("none", 64, 0, kFatal, 0), nullptr);
}

TEST_F(NetlogChannelTest, PartlySentBatchResumesAtTheFirstUnsentRecord) {
  Make(128, 3, 0);
  Write(kInfo, "a");
  Write(kFatal, "b");
  Write(kFatal, "c");
  ASSERT_TRUE(netlog_batch_take(ch_));
  netlog_block *first = ch_->batch;
  netlog_record r;
  ASSERT_TRUE(netlog_record_at(first, first->read, &r));
  netlog_batch_release(ch_, first, netlog_record_next(first, &r));  // "a" went out
  EXPECT_EQ(Texts(Drain()), "b,c,");
  // Every block is free again: three more fatal records fit without reuse.
  for (const char *t : {"x", "y", "z"}) EXPECT_EQ(Write(kFatal, t), 1);
  EXPECT_EQ(Texts(Drain()), "x,y,z,");
  Write(kFatal, "kept");
  ASSERT_TRUE(netlog_batch_take(ch_));
  netlog_batch_drop(ch_);
  EXPECT_TRUE(Drain().empty()) << "a dropped batch is gone";
}

}  // namespace
}  // namespace ov3test
