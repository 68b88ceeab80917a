// Direct downloads into the cache from the package server, and local copies.
#include <chrono>

#include <gtest/gtest.h>

#include "kzm-time.h"
#include "kzm-url.h"
#include "served-fixture.h"

namespace ov3test {
namespace {

constexpr const char *kAlias = "pkg/a.bin";

struct Outcome {
  int32_t result;
  int32_t reason;
};

class ShareHttp : public ServedShareTest {
 protected:
  void TearDown() override {
    if (entry_) share_fscache_entry_release(entry_);
    ServedShareTest::TearDown();
  }

  // The entry of kAlias with the listed size and sum (empty sum: none).
  share_fscache_entry *Listed(int32_t size, const std::string &content_for_sum) {
    share_fid fid;
    share_fid_from_alias(kAlias, &fid);
    entry_ = share_fscache_entry_find(&fid, true);
    EXPECT_NE(entry_, nullptr);
    share_entry_lock(entry_);
    entry_->size = size;
    if (!content_for_sum.empty()) Md5Of(content_for_sum, entry_->sum);
    share_entry_unlock(entry_);
    return entry_;
  }

  Outcome Fetch(const std::string &url_text) {
    url_object *url = url_parse(url_text.c_str(), 0);
    EXPECT_NE(url, nullptr);
    share_worker w = {entry_};
    Outcome o = {};
    bool http = url_text.rfind("http", 0) == 0;
    o.result = http ? share_proto_http(&w, url, &o.reason) : share_proto_file(&w, url, &o.reason);
    url_release(url);
    return o;
  }

  std::string CachedData() { return ServedShareTest::CachedData(kAlias); }
  uint8_t State() {
    share_entry_lock(entry_);
    uint8_t s = entry_->state;
    share_entry_unlock(entry_);
    return s;
  }

  share_fscache_entry *entry_ = nullptr;
};

TEST_F(ShareHttp, FullDownloadIsCheckedAndStampedWithLastModified) {
  StartServer();
  BootShare();
  std::string content = Content(5000);
  Listed(5000, content);
  Outcome o = Fetch(server_.Url("/a.bin"));
  EXPECT_EQ(o.result, 0);
  EXPECT_EQ(o.reason, 0);
  EXPECT_EQ(State(), 5);
  EXPECT_EQ(entry_->timestamp, (uint32_t)kServedTime);
  EXPECT_EQ(CachedData(), content);
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(Requests()[0], "GET /a.bin range= ims= status=200");
}

TEST_F(ShareHttp, LinkedAliasDownloadsAndChecksToComplete) {
  StartServer();
  BootShare("<fast_start __type=\"bool\">1</fast_start>");
  std::string content = Content(5000);
  std::string location = server_.Url("/a.bin?size=5000&sum=" + Md5Hex(content));
  ASSERT_EQ(share_fscache_link(kAlias, location.c_str()), 0);
  share_fscache_stat st = {};
  ASSERT_TRUE(WaitUntil([&] { return share_fscache_lstat(kAlias, &st) == 1 && st.state == 5; }));
  EXPECT_EQ(st.size, 5000);
  EXPECT_EQ(st.downloaded, 5000);
  uint8_t md5[16];
  Md5Of(content, md5);
  EXPECT_EQ(std::memcmp(st.sum, md5, 16), 0);
  EXPECT_EQ(st.source_state, 5);
  EXPECT_EQ(share_fscache_download(kAlias, "/dev/nvram/out.bin"), 5000);
  std::ifstream in("nvram/out.bin", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), content);
  std::vector<std::string> log = Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "GET /a.bin?size=5000&sum=" + Md5Hex(content) + " range= ims= status=200");
}

TEST_F(ShareHttp, InterruptedDownloadResumesWithRangeThenRevalidates) {
  std::string content = Content(5000);
  StartServer({"/a.bin=close-after:2000"});
  BootShare();
  Listed(5000, content);
  Outcome cut = Fetch(server_.Url("/a.bin"));
  EXPECT_EQ(cut.result, 1);
  // The connection ends early: what came is kept, the rest is missing.
  EXPECT_EQ(cut.reason, SHARE_REASON_INCOMPLETE);
  EXPECT_EQ(entry_->downloaded, 2000);
  EXPECT_NE(State(), 5);

  StartServer();
  Outcome resumed = Fetch(server_.Url("/a.bin"));
  EXPECT_EQ(resumed.result, 0);
  EXPECT_EQ(State(), 5);
  EXPECT_EQ(CachedData(), content);

  // Whole and unchanged on the server: 304, nothing moves.
  Outcome again = Fetch(server_.Url("/a.bin"));
  EXPECT_EQ(again.result, 0);
  EXPECT_EQ(again.reason, 0);
  std::vector<std::string> log = Requests();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1], "GET /a.bin range=bytes=2000- ims= status=206");
  EXPECT_EQ(log[2], "GET /a.bin range=bytes=5000- ims=Tue, 14 Nov 2023 22:13:20 GMT status=304");
}

// A "not modified" answer keeps only a cached file that still checks.
TEST_F(ShareHttp, NotModifiedNeverCompletesADamagedFile) {
  std::string content = Content(5000);
  StartServer();
  BootShare();
  Listed(5000, content);
  ASSERT_EQ(Fetch(server_.Url("/a.bin")).result, 0);
  std::string path = PoolPath(HexId(Fid(kAlias)));
  int fd = open(path.c_str(), O_WRONLY);
  ASSERT_EQ(pwrite(fd, "XYZ", 3, 48 + 100), 3);
  close(fd);
  Outcome o = Fetch(server_.Url("/a.bin"));
  EXPECT_EQ(o.result, 1);
  EXPECT_EQ(o.reason, SHARE_REASON_SUM);
  EXPECT_NE(State(), 5);
}

struct StatusCase {
  const char *name;
  std::vector<std::string> faults;
  int32_t partial;  // bytes already cached before the attempt
  int32_t result, reason;
  std::vector<int> statuses;  // as the server logged them
};

TEST_F(ShareHttp, ServerAnswersDecideRetryOrGiveUp) {
  const StatusCase cases[] = {
      {"403 then 200", {"/a.bin=forbid-once"}, 0, 0, 0, {403, 200}},
      {"two 403s", {"/a.bin=forbid"}, 0, 2, SHARE_REASON_STATUS, {403, 403}},
      {"503", {"/a.bin=unavailable"}, 0, 1, SHARE_REASON_UNAVAILABLE, {503}},
      {"200 to Range", {"/a.bin=ignore-range"}, 1000, 2, SHARE_REASON_STATUS, {200}},
      {"404", {}, 0, 2, SHARE_REASON_STATUS, {404}},
  };
  std::string content = Content(5000);
  BootShare();
  for (const StatusCase &c : cases) {
    SCOPED_TRACE(c.name);
    unlink("server.log");
    Serve("/a.bin", content);
    if (std::string(c.name) == "404") unlink("served/a.bin");
    StartServer(c.faults);
    if (entry_) share_fscache_entry_release(entry_);
    entry_ = nullptr;
    share_fid fid = Fid(kAlias);
    share_fscache_entry_reset_fid(&fid, false);
    unlink(PoolPath(HexId(fid)).c_str());
    Listed(5000, content);
    if (c.partial) {
      int32_t error;
      share_fileop *op = share_fileop_open(SHARE_FILEOP_WRITE, entry_, &error);
      ASSERT_NE(op, nullptr);
      ASSERT_EQ(share_fileop_io(op, content.data(), c.partial), c.partial);
      share_fileop_close(op);
    }
    Outcome o = Fetch(server_.Url("/a.bin"));
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.reason, c.reason);
    std::vector<std::string> log = Requests();
    ASSERT_EQ(log.size(), c.statuses.size());
    for (size_t i = 0; i < log.size(); ++i)
      EXPECT_NE(log[i].find("status=" + std::to_string(c.statuses[i])), std::string::npos) << log[i];
    EXPECT_EQ(State() == 5, c.result == 0);
  }
}

TEST_F(ShareHttp, MissingLastModifiedStampsTheCurrentTime) {
  StartServer({"/a.bin=no-last-modified"});
  BootShare();
  Listed(5000, Content(5000));
  uint32_t before = (uint32_t)(kzm_time_clock_get(2) / 1000);
  ASSERT_EQ(Fetch(server_.Url("/a.bin")).result, 0);
  uint32_t after = (uint32_t)(kzm_time_clock_get(2) / 1000);
  EXPECT_GE(entry_->timestamp, before);
  EXPECT_LE(entry_->timestamp, after);
}

// Content that differs from the listed size or sum never becomes readable.
TEST_F(ShareHttp, AlteredContentIsNeverComplete) {
  struct {
    const char *name;
    std::string served;
    int32_t reason;
  } cases[] = {
      {"same size, other bytes", Content(5000, 'b'), SHARE_REASON_SUM},
      {"shorter", Content(4000), SHARE_REASON_INCOMPLETE},
  };
  StartServer();
  BootShare();
  for (auto &c : cases) {
    SCOPED_TRACE(c.name);
    Serve("/a.bin", c.served);
    if (entry_) share_fscache_entry_release(entry_);
    share_fid fid = Fid(kAlias);
    share_fscache_entry_reset_fid(&fid, false);
    unlink(PoolPath(HexId(fid)).c_str());
    Listed(5000, Content(5000));
    Outcome o = Fetch(server_.Url("/a.bin"));
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.reason, c.reason);
    EXPECT_NE(State(), 5);
    EXPECT_FALSE(share_fscache_entry_verify(entry_));
  }
}

TEST_F(ShareHttp, ByteLimitHoldsTheTransferToItsRate) {
  StartServer();
  Boot("<server><max_bps_direct __type=\"u32\">1000</max_bps_direct></server>");
  ov3_option_set(OV3_OPT_PRODUCT, 0);
  Listed(5000, Content(5000));
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Fetch(server_.Url("/a.bin")).result, 0);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::seconds(4));
}

TEST_F(ShareHttp, LocalFilesAndDevNull) {
  BootShare();
  std::string local = Content(3000, 'k');
  WriteFile("nvram/local.bin", std::vector<uint8_t>(local.begin(), local.end()));
  // Stale bytes of another copy must not be resumed into this one.
  Listed(3000, "");
  std::string stale = Content(1000, 'z');
  PutFile(kAlias, stale, CacheFile{.size = 3000});
  Outcome o = Fetch("file:///dev/nvram/local.bin");
  EXPECT_EQ(o.result, 0);
  EXPECT_EQ(o.reason, 0);
  EXPECT_EQ(CachedData(), local);
  uint8_t md5[16];
  Md5Of(local, md5);
  EXPECT_EQ(std::memcmp(entry_->sum, md5, 16), 0);
  EXPECT_EQ(entry_->size, 3000);

  Outcome missing = Fetch("file:///dev/nvram/none.bin");
  EXPECT_EQ(missing.result, 1);
  EXPECT_EQ(missing.reason, SHARE_REASON_LOCAL_OPEN);
  EXPECT_EQ(entry_->downloaded, 0);

  Outcome null = Fetch("file:///dev/null");
  EXPECT_EQ(null.result, 0);
  EXPECT_EQ(entry_->size, 0);
  Md5Of("", md5);
  EXPECT_EQ(std::memcmp(entry_->sum, md5, 16), 0);
  EXPECT_EQ(CachedData(), "");
}

}  // namespace
}  // namespace ov3test
