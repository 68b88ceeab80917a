/*
 * Checks that work posted from another thread is carried out by the thread registered as the
 * player's, and that a direct utility call from elsewhere ends the process. The posting thread
 * hands over a function, and the main thread runs it while waiting for jobs. Atomics and joins
 * order the accesses to the shared results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "jobs/player-jobs.h"
#include "kzm-thread.h"
#include "slots/package-calls.h"
#include "tl2d-texture.h"

namespace {

TEST(PlayerJobs, AnotherThreadsCallRunsOnTheMainThreadUnderItsCreationMode) {
  TL2D::SetPlayerThread();
  TL2D::SetTextureCreationMode(TL2D::kTextureModeDynamic);
  std::thread::id ranOn;
  int32_t modeSeen = -1;
  std::atomic<bool> done{false};
  std::thread poster([&] {
    TL2D::RunOnPlayerThread([&] {
      ranOn = std::this_thread::get_id();
      modeSeen = TL2D::GetTextureCreationMode();
    });
    done.store(true);
  });
  while (!TL2D::HasPlayerJobs() && !done.load()) std::this_thread::yield();
  // The mode changes after the call was posted, so a job that sees Dynamic has kept the mode of
  // its posting. Afterwards the main thread must have Managed back.
  TL2D::SetTextureCreationMode(TL2D::kTextureModeManaged);
  while (!done.load()) TL2D::WaitForPlayerJobs(5);
  poster.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(modeSeen, TL2D::kTextureModeDynamic);
  EXPECT_EQ(TL2D::GetTextureCreationMode(), TL2D::kTextureModeManaged);

  // Without a main thread a call runs where it is made.
  TL2D::ClearPlayerThread();
  // The join comes before ranOn is read, so the two threads do not race on it.
  std::thread([&] { TL2D::RunOnPlayerThread([&] { ranOn = std::this_thread::get_id(); }); }).join();
  EXPECT_NE(ranOn, std::this_thread::get_id());
  TL2D::SetTextureCreationMode(TL2D::kTextureModeDefault);
}

TEST(PlayerJobsDeathTest, ACallIntoTheUtilitiesOffTheMainThreadStopsTheProgram) {
  // In this style the child process starts the test program afresh, so the statement can create
  // threads there. The player thread is registered inside the statement, in that child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TL2D::SetPlayerThread();
        int32_t tid = kzm_thread_create(
            [](void *) -> intptr_t { return TL2D::ReleasePackage(0x30000000u); }, nullptr, 0x10000, 2);
        kzm_thread_join(tid, nullptr);
      },
      "");
}

}  // namespace
