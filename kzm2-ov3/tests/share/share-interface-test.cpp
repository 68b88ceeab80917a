// The file-cache interface on cache files laid out by the test.
#include <gtest/gtest.h>

#include "kzm-desc.h"
#include "share-fixture.h"

namespace ov3test {
namespace {

int32_t Err(int e) { return KZM_ERROR(KZM_EMOD_SHARE, e); }

std::string Content(size_t size, char seed) {
  std::string s(size, 0);
  for (size_t i = 0; i < size; ++i) s[i] = (char)(seed + i % 23);
  return s;
}

class ShareInterface : public ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    Boot("");
  }
  // A whole cache file whose header lists its size and sum.
  std::string PutComplete(const char *alias, const std::string &content) {
    CacheFile h;
    h.size = (uint32_t)content.size();
    Md5Of(content, h.md5);
    return PutFile(alias, content, h);
  }
  std::string ReadAll(int32_t desc) {
    std::string out;
    char buffer[700];
    for (int32_t n; (n = share_fscache_read(desc, buffer, sizeof buffer)) > 0;) out.append(buffer, (size_t)n);
    return out;
  }
};

TEST_F(ShareInterface, CompleteFileReadsThroughADescriptorWithItsStatus) {
  std::string content = Content(5000, 'a');
  PutComplete("pkg/a", content);
  int32_t desc = share_fscache_open("pkg/a");
  ASSERT_GT(desc, 0);
  EXPECT_EQ(KZM_DESC_TYPE(desc), (uint32_t)KZM_DTYPE_SHARE);
  share_fscache_stat by_desc, by_alias;
  ASSERT_EQ(share_fscache_fstat(desc, &by_desc), 1);
  ASSERT_EQ(share_fscache_lstat("pkg/a", &by_alias), 1);
  EXPECT_EQ(std::memcmp(&by_desc, &by_alias, sizeof by_desc), 0);
  EXPECT_EQ(by_desc.state, 5);
  EXPECT_EQ(by_desc.size, 5000);
  EXPECT_EQ(by_desc.downloaded, 5000);
  EXPECT_EQ(by_desc.progress, 0xFFFF);
  uint8_t md5[16];
  Md5Of(content, md5);
  EXPECT_EQ(std::memcmp(by_desc.sum, md5, 16), 0);
  EXPECT_EQ(ReadAll(desc), content);
  share_fscache_close(desc);
  EXPECT_EQ(share_fscache_fstat(desc, &by_desc), 0);

  // The file system's own error when the copy cannot be made.
  EXPECT_LT(share_fscache_download("pkg/a", "/dev/nvram/no-such-folder/out.bin"), 0);
  EXPECT_EQ(share_fscache_download("pkg/a", "/dev/nvram/out.bin"), 5000);
  std::ifstream in("nvram/out.bin", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), content);
}

TEST_F(ShareInterface, BadDescriptorsAndMissingArguments) {
  char buffer[8];
  share_fscache_stat st;
  EXPECT_EQ(share_fscache_read(0x40003, buffer, 8), Err(KZM_SC_INVAL));  // another type
  EXPECT_EQ(share_fscache_read((KZM_DTYPE_SHARE << 17) | (1 << 23) | 5, buffer, 8), Err(KZM_SC_INVAL));
  EXPECT_EQ(share_fscache_fstat(0x40003, &st), 0);
  EXPECT_EQ(share_fscache_download(nullptr, "/dev/nvram/x"), Err(KZM_SC_INVAL));
  EXPECT_EQ(share_fscache_download("pkg/a", nullptr), Err(KZM_SC_INVAL));
  EXPECT_TRUE(has_line("read: desc 00040003 != KZM_DTYPE_SHARE"));
}

TEST_F(ShareInterface, PartialFileIsNotOpenedAndAStatusQueryWantsIt) {
  CacheFile h;
  h.size = 5000;
  Md5Of(Content(5000, 'b'), h.md5);
  PutFile("pkg/part", Content(1000, 'b'), h);
  EXPECT_EQ(share_fscache_open("pkg/part"), Err(KZM_SC_NOMEM));
  EXPECT_EQ(share_fscache_download("pkg/part", "/dev/nvram/out.bin"), Err(KZM_SC_NOMEM));
  share_fscache_stat st;
  ASSERT_EQ(share_fscache_lstat("pkg/part", &st), 1);
  EXPECT_EQ(st.state, 1);  // found partial: waits for a download
  EXPECT_EQ(st.downloaded, 1000);
  EXPECT_EQ(st.retries, 0);

  // Nothing cached: the status query marks the alias wanted.
  ASSERT_EQ(share_fscache_lstat("pkg/none", &st), 1);
  EXPECT_EQ(st.state, 1);
  EXPECT_EQ(st.size, 0x7FFFFFFF);
}

TEST_F(ShareInterface, ReaderOfAResetEntryGetsNoEntryAndIsDropped) {
  PutComplete("pkg/a", Content(3000, 'c'));
  int32_t desc = share_fscache_open("pkg/a");
  ASSERT_GT(desc, 0);
  char buffer[100];
  ASSERT_EQ(share_fscache_read(desc, buffer, sizeof buffer), 100);
  ASSERT_EQ(share_ctrl(SHARE_CTRL_RESET, 1), 0);
  EXPECT_EQ(share_fscache_read(desc, buffer, sizeof buffer), Err(KZM_SC_NOENT));
  EXPECT_EQ(share_fscache_read(desc, buffer, sizeof buffer), Err(KZM_SC_NOENT));
  share_fscache_close(desc);
}

TEST_F(ShareInterface, LinkingNeedsAShortEnoughLocation) {
  EXPECT_EQ(share_fscache_link("pkg/a", "http://127.0.0.1:1/a.bin"), 0);
  share_fscache_stat st;
  ASSERT_EQ(share_fscache_lstat("pkg/a", &st), 1);
  // The commander may already have tried the unreachable location.
  EXPECT_TRUE(st.state == 1 || st.state == 4) << "waiting for its download, or to retry it: " << (int)st.state;
  EXPECT_EQ(share_fscache_link("pkg/b", std::string(170, 'x').c_str()), Err(KZM_SC_ACCES));
  EXPECT_EQ(share_fscache_link("pkg/c", ""), Err(KZM_SC_NOENT));  // no download to unlink
  EXPECT_EQ(share_fscache_link("pkg/a", nullptr), 0);
  ASSERT_EQ(share_fscache_lstat("pkg/a", &st), 1);
  EXPECT_EQ(st.size, 0x7FFFFFFF);
}

struct BatchRun {
  std::vector<std::string> aliases;
  size_t next = 0;
  int32_t done_answer = 0;
  std::vector<std::string> done, failed;
};

int32_t FillFrom(void *user, char *alias, char *path) {
  BatchRun *run = static_cast<BatchRun *>(user);
  if (run->next == run->aliases.size()) return -1;
  std::snprintf(alias, 64, "%s", run->aliases[run->next++].c_str());
  // A location too long to link: only the retries can end such an item.
  std::snprintf(path, 177, "%s", std::string(alias).rfind("bad", 0) == 0 ? std::string(176, 'p').c_str()
                                                                       : "/dev/nvram/none.bin");
  return 0;
}
int32_t Done(void *user, const char *alias, int32_t, const share_fscache_stat *st) {
  BatchRun *run = static_cast<BatchRun *>(user);
  if (st->state == 5) run->done.push_back(alias);
  return run->done_answer;
}
int32_t Failed(void *user, const char *alias, int32_t, share_batch_item *) {
  static_cast<BatchRun *>(user)->failed.push_back(alias);
  return 0;
}

TEST_F(ShareInterface, BatchEndsWhenTheDoneCallbackSaysSo) {
  // Opened once, so each is checked complete.
  for (const char *a : {"pkg/1", "pkg/2", "pkg/3"}) {
    PutComplete(a, Content(100, a[4]));
    share_fscache_close(share_fscache_open(a));
  }
  share_batch_options options = {Done, Failed, nullptr, 0, 1};

  BatchRun stop_early;
  stop_early.aliases = {"pkg/1", "pkg/2", "pkg/3"};
  stop_early.done_answer = -1;
  EXPECT_FALSE(share_batch_download(&stop_early, FillFrom, 3, &options));
  EXPECT_EQ(stop_early.done, std::vector<std::string>({"pkg/1"}));

  BatchRun all;
  all.aliases = {"pkg/1", "pkg/2", "pkg/3"};
  EXPECT_TRUE(share_batch_download(&all, FillFrom, 2, &options));
  EXPECT_EQ(all.done, std::vector<std::string>({"pkg/1", "pkg/2", "pkg/3"}));

  BatchRun unlinkable;
  unlinkable.aliases = {"bad/1", "pkg/1"};
  EXPECT_TRUE(share_batch_download(&unlinkable, FillFrom, 5, &options));
  EXPECT_EQ(unlinkable.failed, std::vector<std::string>({"bad/1"}));
  EXPECT_EQ(unlinkable.done, std::vector<std::string>({"pkg/1"}));

  EXPECT_FALSE(share_batch_download(&all, nullptr, 3, &options));
  EXPECT_FALSE(share_batch_download(&all, FillFrom, 0, &options));
}

}  // namespace
}  // namespace ov3test
