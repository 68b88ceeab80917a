// Automatic download of the listed packages and its reports to the service.
#include <gtest/gtest.h>

#include "pkglist-fixture.h"

namespace ov3test {
namespace {

// Cached files are whole but unchecked until a worker checks them; the
// first worker starts at once, later ones wait for the direct schedule; the
// end of each check's scan is logged.
constexpr const char *kAuto =
    "<auto_download __type=\"bool\">1</auto_download><fast_start __type=\"bool\">1</fast_start>"
    "<cache_full_check __type=\"bool\">1</cache_full_check>"
    "<verbose __type=\"bool\">1</verbose><log_mask __type=\"u16\">1</log_mask>";

class AutoDownload : public PackageListFixture {
 protected:
  // A package whose whole content is already in the cache.
  ListedPackage Cached(const std::string &name, size_t size, char seed) {
    std::string content = Content(size, seed);
    CacheFile header;
    header.size = (uint32_t)size;
    Md5Of(content, header.md5);
    PutFile(name.c_str(), content, header);
    return {name, server_.Url("/" + name), (int32_t)size, Md5Hex(content)};
  }
  // Moves the check's balancer on and waits until the scan of the n-th
  // check in all has ended.
  void Check(size_t n) {
    AdvanceBalancers(10);
    ASSERT_TRUE(WaitUntil([&] { return count_of("list scan done.") >= n; })) << n;
  }
  int32_t DownloadsDone() { return share_ctrl(SHARE_CTRL_DOWNLOADS_DONE); }
};

TEST_F(AutoDownload, NothingMovesWhileItIsOff) {
  ListedPackage a = Cached("pkg/a", 200, 'a');
  BootWithList({a, Served("pkg/b", "/b.bin", Content(300))});
  AdvanceBalancers(1810);
  EXPECT_FALSE(WaitUntil([&] { return Calls("dlstatus.done") + Calls("dlstatus.progress") > 0; }, 2));
  EXPECT_FALSE(has_line("thread_download_all"));
  EXPECT_EQ(DownloadsDone(), SHARE_ERR(SC_INPROGRESS));
  EXPECT_TRUE(Requests().empty());
}

TEST_F(AutoDownload, CompletePackagesAreReportedOncePerArrival) {
  ListedPackage a = Cached("pkg/a", 200, 'a'), b = Cached("pkg/b", 300, 'b');
  share_commander_wall_clock(WholeWallClock);
  BootWithList({a, b}, kAuto);
  EXPECT_EQ(DownloadsDone(), SHARE_ERR(SC_INPROGRESS));
  AdvanceBalancers(10);
  // a's check took the first start and put the next one off by up to a
  // retry time on the entry clock: b's check waits until the clock is past.
  ASSERT_TRUE(WaitUntil([&] { return has_line("[1/1] pkg/a complete"); }));
  share_clock_advance(g_share.retry_time_direct + 1);
  ASSERT_TRUE(WaitUntil([&] { return count_of("list scan done.") >= 1; }));
  ASSERT_TRUE(WaitUntil([&] { return DownloadsDone() == 0; }));
  EXPECT_EQ(count_of("all files downloaded."), 1u);
  std::vector<std::string> done = Documents("dlstatus.done");
  ASSERT_EQ(done.size(), 2u);
  EXPECT_NE(done[0].find("<name __type=\"str\">pkg/a</name>"), std::string::npos) << done[0];
  EXPECT_NE(done[0].find("<size __type=\"s32\">200</size>"), std::string::npos) << done[0];
  EXPECT_NE(done[0].find("<url><param __type=\"str\">/pkg/a</param></url>"), std::string::npos) << done[0];
  EXPECT_NE(done[1].find("pkg/b"), std::string::npos) << done[1];

  Check(2);  // both again, nothing new to report
  ASSERT_TRUE(WaitUntil([&] { return count_of("all files downloaded.") >= 2; }));
  EXPECT_EQ(Calls("dlstatus.done"), 2u);

  Refresh({a});  // b leaves the list and loses its record
  Check(3);
  Refresh({a, b});  // listed again: reported again
  Check(4);
  ASSERT_TRUE(WaitUntil([&] { return Calls("dlstatus.done") == 3; }));
  EXPECT_NE(Documents("dlstatus.done")[2].find("pkg/b"), std::string::npos);
  EXPECT_EQ(count_of("pkg/b download done."), 2u);
  EXPECT_EQ(count_of("pkg/a download done."), 1u);

  Refresh({});  // an empty list: nothing is complete any more
  Check(5);
  ASSERT_TRUE(WaitUntil([&] { return DownloadsDone() == SHARE_ERR(SC_INPROGRESS); }));
  EXPECT_EQ(Calls("dlstatus.done"), 3u);
  EXPECT_TRUE(Requests().empty());  // nothing was fetched
}

TEST_F(AutoDownload, ProgressCountsTheBytesOfEveryTrackedPackage) {
  std::string whole = Content(300, 'p');
  CacheFile header;
  header.size = 300;
  Md5Of(whole, header.md5);
  PutFile("pkg/part", whole.substr(0, 150), header);
  // No location: the part cannot be fetched, so its 150 bytes stay.
  ListedPackage part = {"pkg/part", "", 300, Md5Hex(whole)};
  BootWithList({part, Cached("pkg/whole", 100, 'w')}, kAuto);
  Check(1);
  EXPECT_TRUE(has_line("thread_download_all: pkg/part NG."));
  EXPECT_EQ(DownloadsDone(), SHARE_ERR(SC_INPROGRESS));  // one of two is incomplete
  AdvanceBalancers(1800);
  ASSERT_TRUE(WaitUntil([&] { return Calls("dlstatus.progress") == 1; }));
  std::string doc = Documents("dlstatus.progress")[0];
  EXPECT_NE(doc.find("<progress __type=\"s32\">62</progress>"), std::string::npos) << doc;
}

TEST_F(AutoDownload, APackageFetchedFromTheServerIsReportedDone) {
  std::string content = Content(4000, 's');
  StartServer();
  BootWithList({Served("pkg/new", "/new.bin", content)}, kAuto);
  Check(1);
  ASSERT_TRUE(WaitUntil([&] { return DownloadsDone() == 0; }));
  EXPECT_EQ(Calls("dlstatus.done"), 1u);
  EXPECT_EQ(CachedData("pkg/new"), content);
  EXPECT_EQ(Requests().size(), 1u);
}

}  // namespace
}  // namespace ov3test
