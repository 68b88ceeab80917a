// The download commander: when a wanted entry is fetched and from where,
// seen through the interface, the package server's log and the entry
// clock the tests move on.
#include <arpa/inet.h>

#include <gtest/gtest.h>

#include "served-fixture.h"

namespace ov3test {
namespace {

constexpr const char *kAlias = "pkg/a.bin";

class ShareCommander : public ServedShareTest {
 protected:
  // Worker lines show each commander pass.
  void BootCommander(bool fast_start, uint32_t max_bps_direct = 10000000) {
    share_commander_wall_clock(WholeWallClock);
    Boot("<verbose __type=\"bool\">1</verbose><log_mask __type=\"u16\">17</log_mask>"
         "<fast_start __type=\"bool\">" + std::to_string(fast_start) + "</fast_start>"
         "<server><max_bps_direct __type=\"u32\">" + std::to_string(max_bps_direct) +
         "</max_bps_direct></server>");
  }
  // Wakes the commander and waits until it has made n more passes.
  void Passes(size_t n) {
    size_t before = count_of("END, working=");
    for (size_t i = 1; i <= n; ++i) {
      share_commander_wake();
      ASSERT_TRUE(WaitUntil([&] { return count_of("END, working=") >= before + i; }));
    }
  }
  share_fscache_stat Stat(const char *alias = kAlias) {
    share_fscache_stat st = {};
    EXPECT_EQ(share_fscache_lstat(alias, &st), 1);
    return st;
  }
  bool Complete(const char *alias = kAlias) {
    return WaitUntil([&] { return Stat(alias).state == 5; });
  }
  void Link(const std::string &location, const char *alias = kAlias) {
    ASSERT_EQ(share_fscache_link(alias, location.c_str()), 0);
  }
};

TEST_F(ShareCommander, NextAccessIsSpreadByTheCoefficientAndClamped) {
  Boot("<fluctuate_period __type=\"bool\">0</fluctuate_period>");  // retry_time_direct 600
  const uint32_t now = 200000;
  const struct {
    uint16_t coefficient;
    uint32_t next_access, period;
    uint64_t wall;
    uint32_t expected;
  } cases[] = {
      {0, now, 600, 0, now + 60},
      {65535, now, 600, 0, now + 600},
      {32768, now, 600, 0, now + 330},
      {65535, now, 20000, 0, now + 10800},  // clamped
      {0, now, 2, 0, now + 2},              // never beyond the period
      {0, now, 10, 0, now + 3},             // at least 3
      // Long past: restarts from now less the wall clock's place in the period.
      {0, 0, 600, 1234567, now - 367 + 60},
      {0, now - 1200, 600, 1234567, now - 1200 + 60},
  };
  for (const auto &c : cases) {
    share_schedule s = {c.next_access, c.coefficient};
    EXPECT_EQ(share_next_access(&s, c.period, now, c.wall), c.expected)
        << c.coefficient << " " << c.next_access << " " << c.period;
    EXPECT_EQ(s.coefficient, c.coefficient);
  }
  Finish();

  Boot("");  // fluctuate_period on: the coefficient moves on after each use
  share_schedule s = {now, 0xF000};
  EXPECT_EQ(share_next_access(&s, 600, now, 0), now + 566);
  EXPECT_EQ(s.coefficient, 0);
  EXPECT_EQ(share_next_access(&s, 600, now, 0), s.next_access);
  EXPECT_EQ(s.next_access, now + 566 + 60);
}

TEST_F(ShareCommander, FirstDirectDownloadWaitsForItsTimeAndTakesTheLastLocation) {
  StartServer();
  BootCommander(false);
  Link(server_.Url("/elsewhere.bin"));
  Link(server_.Url("/a.bin"));  // still waiting: the location is replaced
  Passes(2);
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Stat().state, 1);
  share_clock_advance(601);  // past the longest spread of the period
  share_commander_wake();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(CachedData(kAlias), Content(5000));
  std::vector<std::string> log = Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "GET /a.bin range= ims= status=200");
}

TEST_F(ShareCommander, UnlinkedWaitingAliasEndsAsAnEmptyFile) {
  StartServer();
  BootCommander(false);
  Link(server_.Url("/a.bin"));
  ASSERT_EQ(share_fscache_link(kAlias, ""), 0);
  share_clock_advance(601);
  share_commander_wake();
  ASSERT_TRUE(Complete());
  EXPECT_EQ(Stat().size, 0);
  int32_t desc = share_fscache_open(kAlias);
  ASSERT_GT(desc, 0);
  char byte;
  EXPECT_EQ(share_fscache_read(desc, &byte, 1), 0);
  share_fscache_close(desc);
  EXPECT_TRUE(Requests().empty());
}

TEST_F(ShareCommander, LinkTwiceKeepsAWorkingOnesLocation) {
  Serve("/b.bin", Content(3000, 'k'));
  StartServer();
  BootCommander(true, 1000);  // 5000 bytes take about five seconds
  Link(server_.Url("/a.bin"));
  ASSERT_TRUE(WaitUntil([&] { return Stat().started != 0; }));
  Link(server_.Url("/b.bin"));
  ASSERT_TRUE(Complete());
  EXPECT_EQ(CachedData(kAlias), Content(5000));
  for (const std::string &line : Requests()) EXPECT_EQ(line.find("/b.bin"), std::string::npos) << line;
}

TEST_F(ShareCommander, ListedContentInTheCacheNeedsNoTransferAndOtherContentIsReplaced) {
  std::string served = Content(5000);
  CacheFile same;
  same.size = 5000;
  Md5Of(served, same.md5);
  PutFile("pkg/same", served, same);
  std::string old = Content(5000, 'q');
  CacheFile stale;
  stale.size = 5000;
  Md5Of(old, stale.md5);
  PutFile("pkg/stale", old, stale);
  StartServer();
  BootCommander(true);
  std::string listed = server_.Url("/a.bin?size=5000&sum=" + Md5Hex(served));
  Link(listed, "pkg/same");
  ASSERT_TRUE(Complete("pkg/same"));
  EXPECT_TRUE(Requests().empty());

  Link(listed, "pkg/stale");
  share_clock_advance(601);  // the first start scheduled the next one
  share_commander_wake();
  ASSERT_TRUE(Complete("pkg/stale"));
  EXPECT_EQ(CachedData("pkg/stale"), served);
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_NE(Requests()[0].find("range= "), std::string::npos);  // nothing of the old data resumed
}

TEST_F(ShareCommander, PeerFetchingFromTheServerHoldsOffDirectUntilItStalls) {
  StartServer();
  BootCommander(true);
  share_fid fid = Fid(kAlias);
  uint32_t peer = inet_addr("10.77.0.9");
  share_addr_register(peer);
  // Kind 2: the peer downloads this file over HTTP; no further than we are.
  share_fscache_src fetching = {peer, 1, 0, (uint8_t)(3 | SHARE_PROTO_ID_HTTP << 4), 0};
  ASSERT_TRUE(share_fid_status_offer(&fid, &fetching));
  Link(server_.Url("/a.bin"));
  Passes(3);
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Stat().state, 1);

  share_clock_advance(181);
  ASSERT_TRUE(share_fid_status_offer(&fid, &fetching));  // still announced, still no progress
  share_commander_wake();
  ASSERT_TRUE(Complete());
  EXPECT_TRUE(has_line("timeout force download http."));
  EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(ShareCommander, UnknownSchemeForgetsTheEntryAndItsFile) {
  CacheFile h;
  h.size = 5000;
  std::string path = PutFile(kAlias, Content(1000), h);
  BootCommander(true);
  Link("ftp://127.0.0.1/a.bin");
  ASSERT_TRUE(WaitUntil([&] { return !Exists(path) && Stat().size == 0x7FFFFFFF; }));
  EXPECT_EQ(Stat().downloaded, 0);
  EXPECT_TRUE(has_line("r=2(C), reason=5"));
}

}  // namespace
}  // namespace ov3test
