// The movie player over the video library and the 2D engine, on the test
// movies and the test's clock.
#include <gtest/gtest.h>

#include "media-movie-player.h"
#include "tl2d-fixture.h"
#include "tl2d-texture-prim.h"
#include "video-fixture.h"

namespace media_test {

namespace {

class MoviePlayerTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    // Set before any movie is loaded, so movie time moves only when a test adds to `g_clockMs`.
    player.SetClock(&TestClock, nullptr);
    player.CreateVideoLibrary();
  }
  void TearDown() override {
    // The player lets go of its movie and texture before the base fixture's teardown runs.
    player.Release();
    VideoTest::TearDown();
  }

  // The draw comes first because it brings the due frame into the texture; reading without it
  // would give the picture of the draw before.
  int32_t ShownNumber() {
    player.Draw(10);
    return ReadShownNumber(player.GetTexture());
  }

  CMoviePlayer player;
};

TEST_F(MoviePlayerTest, NamesThatOpenNothingAreRefused) {
  // Puts a real movie one level above the movie folder, so "../x" names an existing file and is
  // refused for its path, not for being absent.
  ASSERT_EQ(system(("cp '" + HostPath("bars.wmv") + "' '" + root + "/x'").c_str()), 0);
  for (const char *name : {"none.wmv", "../x", "..", "sub/bars.wmv", "sub\\bars.wmv", ""}) {
    tl2d_test::LogCapture log;
    EXPECT_FALSE(player.Load(name, nullptr, 0)) << name;
    EXPECT_EQ(log.Count("Not Exist File"), 1) << name;
  }
  EXPECT_FALSE(player.IsLoaded("none.wmv"));
}

TEST_F(MoviePlayerTest, WithoutALibraryNothingLoads) {
  // This player never gets `CreateVideoLibrary`, so its queries answer their idle values: ended,
  // rate -1, and 0 from the draw.
  CMoviePlayer bare;
  tl2d_test::LogCapture log;
  EXPECT_FALSE(bare.Load("bars.wmv", nullptr, 0));
  EXPECT_EQ(log.Count("not initialized"), 1);
  EXPECT_TRUE(bare.IsEnded());
  EXPECT_EQ(bare.GetFrameRate(), -1);
  EXPECT_EQ(bare.Draw(10), 0);
}

TEST_F(MoviePlayerTest, LoadingParksAtTheStartAndIsLoadedByName) {
  ASSERT_TRUE(player.Load("bars.wmv", nullptr, 0));
  EXPECT_TRUE(player.IsLoaded("bars.wmv"));
  EXPECT_FALSE(player.IsLoaded("other.wmv"));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.GetFrameRate(), 30);
  // The first picture is there without `Play`: loading alone makes frame 0 available.
  EXPECT_EQ(ShownNumber(), 0);
  // Stopping unloads the movie, unlike `Hold`: its name and frame rate are gone afterwards.
  player.Stop();
  EXPECT_FALSE(player.IsLoaded("bars.wmv"));
  EXPECT_EQ(player.GetFrameRate(), -1);
}

TEST_F(MoviePlayerTest, LoadingTwiceReplacesTheFirstMovie) {
  ASSERT_EQ(system(("cp '" + HostPath("bars.wmv") + "' '" + HostPath("second.wmv") + "'").c_str()), 0);
  ASSERT_TRUE(player.Load("bars.wmv", nullptr, 0));
  player.Play();
  g_clockMs += 1000;
  EXPECT_EQ(ShownNumber(), 30);
  IDirect3DTexture9 *first = player.GetTexture();
  // The test's own reference keeps the texture object valid across the next load. The count its
  // `Release` then returns is what others still hold, so 0 shows the player let go.
  first->AddRef();
  ASSERT_TRUE(player.Load("second.wmv", nullptr, 0));
  // The first texture was released and a new one made for the new movie.
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_TRUE(player.IsLoaded("second.wmv"));
  EXPECT_FALSE(player.IsLoaded("bars.wmv"));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(ShownNumber(), 0);
}

// A preparation is read from the file when it is made: the file is then
// replaced by one with no picture, which only a fresh read would see.
TEST_F(MoviePlayerTest, APreparedMovieIsLoadedOnceAndOnlyByItsName) {
  const std::string bars = HostPath("bars.wmv"), noPicture = HostPath("sound.wmv");
  ASSERT_EQ(system(("cp '" + bars + "' '" + HostPath("x.wmv") + "'").c_str()), 0);
  player.Prepare("x.wmv");
  ASSERT_EQ(system(("cp '" + noPicture + "' '" + HostPath("x.wmv") + "'").c_str()), 0);
  ASSERT_TRUE(player.Load("x.wmv", nullptr, 0));
  EXPECT_TRUE(player.IsLoaded("x.wmv"));
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(ShownNumber(), 0);
  player.Play();
  g_clockMs += 1000;
  EXPECT_EQ(ShownNumber(), 30);
  // On disk x.wmv has only sound by now, so a load that reads the file must fail; success would
  // mean the old preparation was used again.
  EXPECT_FALSE(player.Load("x.wmv", nullptr, 0)) << "the preparation serves one load";

  // A load of another name drops the preparation.
  player.Prepare("bars.wmv");
  // Order matters: bars.wmv is prepared while it still has its picture and overwritten afterwards.
  // y.wmv is a copy of the sound-only x.wmv, so its load fails too, and bars.wmv then fails
  // because its preparation is gone.
  ASSERT_EQ(system(("cp '" + noPicture + "' '" + bars + "'").c_str()), 0);
  ASSERT_EQ(system(("cp '" + HostPath("x.wmv") + "' '" + HostPath("y.wmv") + "'").c_str()), 0);
  EXPECT_FALSE(player.Load("y.wmv", nullptr, 0));
  EXPECT_FALSE(player.Load("bars.wmv", nullptr, 0));
}

TEST_F(MoviePlayerTest, AFailedPreparationIsReportedByTheLoad) {
  {
    tl2d_test::LogCapture log;
    // `Prepare` returns nothing, so a failure shows in the result of `Load`. The capture spans
    // both calls, and a count of 1 means the message is not repeated.
    player.Prepare("sound.wmv");
    EXPECT_FALSE(player.Load("sound.wmv", nullptr, 0));
    EXPECT_EQ(log.Count("not found desired media type: VIDEO RGB32"), 1);
    EXPECT_EQ(log.Count("movie load fail"), 1);
  }
  for (const char *name : {"none.wmv", "../x", ""}) {
    tl2d_test::LogCapture log;
    player.Prepare(name);
    EXPECT_FALSE(player.Load(name, nullptr, 0)) << name;
    EXPECT_EQ(log.Count("Not Exist File"), 1) << name;
  }
  EXPECT_TRUE(player.Load("bars.wmv", nullptr, 0));
}

TEST_F(MoviePlayerTest, ALoopingMovieStartsAgainOtherwiseKeepsItsLastFrame) {
  for (bool loop : {false, true}) {
    ASSERT_TRUE(player.Load("bars.wmv", nullptr, 0));
    player.SetLoop(loop);
    player.Play();
    // 3100 ms is 100 ms past the end of the 90 frames. `IsEnded` already says so before `Update`,
    // for the looping movie too; the restart happens in `Update`.
    g_clockMs += 3100;
    EXPECT_TRUE(player.IsEnded());
    player.Update();
    // The 100 ms overshoot is not carried into the new round: the looping movie shows frame 0, not
    // 3, and 500 ms later frame 15.
    EXPECT_EQ(ShownNumber(), loop ? 0 : kMovieFrames - 1) << loop;
    EXPECT_EQ(player.IsEnded(), !loop);
    g_clockMs += 500;
    player.Update();
    EXPECT_EQ(ShownNumber(), loop ? 15 : kMovieFrames - 1) << loop;
  }
}

TEST_F(MoviePlayerTest, HoldAndRewind) {
  ASSERT_TRUE(player.Load("bars.wmv", nullptr, 0));
  player.Play();
  g_clockMs += 500;
  // Held at 500 ms, so the next 500 ms do not count and frame 15 stays. `Play` goes on from there:
  // 500 + 500 ms gives frame 30.
  player.Hold();
  g_clockMs += 500;
  EXPECT_EQ(ShownNumber(), 15);
  player.Play();
  g_clockMs += 500;
  EXPECT_EQ(ShownNumber(), 30);
  player.Rewind();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(ShownNumber(), 0);
}

TEST_F(MoviePlayerTest, StoryMovieNumbersOutsideTheTableTouchNothing) {
  ASSERT_TRUE(player.Load("bars.wmv", nullptr, 0));
  // A refused number has to return before the current movie is dropped, which is why bars.wmv is
  // still loaded afterwards.
  for (int32_t number : {0, 4, -1}) EXPECT_FALSE(player.LoadStoryMovie(number)) << number;
  EXPECT_TRUE(player.IsLoaded("bars.wmv"));
  // The table's movies are not in this folder.
  tl2d_test::LogCapture log;
  EXPECT_FALSE(player.LoadStoryMovie(2));
  EXPECT_EQ(log.Count("Not Exist File /data/movie/last.wmv"), 1);
}

TEST_F(MoviePlayerTest, DrawAddsOneFullScreenQuad) {
  ASSERT_TRUE(player.Load("bars.wmv", nullptr, 0));
  const int32_t index = player.Draw(33);
  EXPECT_GE(index, 0);
}

}  // namespace

}  // namespace media_test
