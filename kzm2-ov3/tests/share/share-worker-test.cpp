// The worker pool: its bound, the result byte a join gives back, and the
// download pause and stop as workers see them.
#include <atomic>

#include <gtest/gtest.h>

#include "kzm-thread.h"
#include "share-fixture.h"

namespace ov3test {
namespace {

std::atomic<int> g_release{0};
std::atomic<int> g_seen{-2};

intptr_t WaitThenAnswer(void *arg) {
  while (!g_release.load()) kzm_thread_delay(1);
  return (intptr_t)arg;
}

intptr_t CheckOnce(void *) {
  g_seen = share_worker_check(false);
  return 0;
}

class ShareWorker : public ShareTest {};

TEST_F(ShareWorker, PoolIsBoundedAndJoinGivesTheResultByte) {
  Boot("<nr_worker __type=\"u16\">2</nr_worker>");
  g_release = 0;
  int32_t a = share_worker_start(WaitThenAnswer, (void *)0x107, 0x3000);
  int32_t b = share_worker_start(WaitThenAnswer, (void *)3, 0x3000);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(share_worker_start(WaitThenAnswer, nullptr, 0x3000), KZM_ERROR(KZM_EMOD_SHARE, KZM_SC_NOSPC));
  g_release = 1;
  EXPECT_EQ(share_worker_join(a), 7);  // the low byte
  EXPECT_EQ(share_worker_join(b), 3);
  int32_t c = share_worker_start(WaitThenAnswer, (void *)1, 0x3000);
  ASSERT_GT(c, 0);
  EXPECT_EQ(share_worker_join(c), 1);
}

TEST_F(ShareWorker, WorkersSeeTheDownloadPause) {
  Boot("");
  ASSERT_EQ(share_ctrl(SHARE_CTRL_PAUSE_DOWNLOAD, 60u), 0);
  int32_t w = share_worker_start(CheckOnce, nullptr, 0x3000);
  ASSERT_GT(w, 0);
  share_worker_join(w);
  EXPECT_EQ(g_seen.load(), 1);
  ASSERT_EQ(share_ctrl(SHARE_CTRL_PAUSE_DOWNLOAD, 0u), 0);
  w = share_worker_start(CheckOnce, nullptr, 0x3000);
  ASSERT_GT(w, 0);
  share_worker_join(w);
  EXPECT_EQ(g_seen.load(), 0);
}

}  // namespace
}  // namespace ov3test
