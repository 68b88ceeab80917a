// The decode thread beside the main thread's frames over a whole movie
// (run under the thread checker too).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "media-movie-player.h"
#include "media-video.h"
#include "video-fixture.h"

namespace media_test {

namespace {

class VideoThreadsTest : public VideoTest {};

TEST_F(VideoThreadsTest, AMovieOfThreeHundredFramesPlaysToItsEnd) {
  moviegen::MovieSpec spec;
  spec.width = 32;
  spec.height = 48;
  spec.frames = 300;
  std::string error;
  ASSERT_TRUE(moviegen::WriteMovie(HostPath("long.wmv"), spec, &error)) << error;
  std::unique_ptr<CVideoLibrary> library(CreateVideoLibraryImpl());
  IDirect3DTexture9 *texture = nullptr;
  ASSERT_EQ(library->Setup(device, &texture, "/data/movie/long.wmv", &TestClock, nullptr), S_OK);
  ASSERT_EQ(library->Resume(), S_OK);
  double last = -1;
  for (int frame = 1; frame < 300; frame++) {  // the last frame is 299
    g_clockMs += 1000.0 / 30.0;
    ASSERT_EQ(library->UpdateTexture(), S_OK);
    double ms = 0;
    library->GetTime(&ms);
    EXPECT_GT(ms, last) << frame;
    last = ms;
  }
  g_clockMs += 100;
  EXPECT_TRUE(library->IsEnded());
  library.reset();
  texture->Release();
}

// A scene's loading thread prepares the next movie while the main thread
// plays another one through the same player.
TEST_F(VideoThreadsTest, AMovieIsPreparedOnAnotherThreadWhileOnePlays) {
  CMoviePlayer player;
  player.SetClock(&TestClock, nullptr);
  player.CreateVideoLibrary();
  ASSERT_EQ(system(("cp '" + HostPath("bars.wmv") + "' '" + HostPath("next.wmv") + "'").c_str()), 0);
  ASSERT_TRUE(player.Load("bars.wmv", nullptr, 0));
  player.Play();
  std::thread loader([&player] { player.Prepare("next.wmv"); });
  for (int frame = 0; frame < 30; frame++) {
    g_clockMs += 1000.0 / 30.0;
    player.Update();
    player.Draw(10);
  }
  loader.join();
  ASSERT_TRUE(player.Load("next.wmv", nullptr, 0));
  player.Play();
  g_clockMs += 500;
  player.Draw(10);
  EXPECT_TRUE(player.IsLoaded("next.wmv"));
  EXPECT_EQ(player.GetFrameRate(), 30);
  EXPECT_FALSE(player.IsEnded());
  player.Release();
}

// A movie left undrawn for a while passes over frames on its own thread,
// and at its end decodes its start ahead: how far the thread got by a draw
// (none of the way, or the time a short spin gives it) must not change
// what the draw shows. The looping movie restarts at the first update past
// its end (3000 ms), from where its time then counts.
TEST_F(VideoThreadsTest, EveryDrawShowsTheFrameDueHoweverFarTheDecoderGot) {
  struct Step {
    double clockMs;
    int32_t shown;
  };
  const Step steps[] = {{100, 3}, {1000, 33}, {40, 34}, {1900, 0}, {500, 15}, {2600, 0}, {2000, 60}, {34, 61}};
  for (const auto spin : {std::chrono::milliseconds(0), std::chrono::milliseconds(20)}) {
    CMoviePlayer player;
    player.SetClock(&TestClock, nullptr);
    player.CreateVideoLibrary();
    ASSERT_TRUE(player.Load("bars.wmv", nullptr, 0));
    player.SetLoop(true);
    player.Play();
    for (const Step &step : steps) {
      g_clockMs += step.clockMs;
      for (const auto end = std::chrono::steady_clock::now() + spin; std::chrono::steady_clock::now() < end;)
        std::this_thread::yield();
      player.Update();
      player.Draw(10);
      EXPECT_EQ(ReadShownNumber(player.GetTexture()), step.shown)
          << "spin " << spin.count() << " ms, " << step.clockMs << " ms on";
    }
    player.Release();
  }
}

}  // namespace

}  // namespace media_test
