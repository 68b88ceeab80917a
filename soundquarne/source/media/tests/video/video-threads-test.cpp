// The decode thread beside the main thread's frames over a whole movie
// (run under the thread checker too).
#include <gtest/gtest.h>

#include <memory>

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

}  // namespace

}  // namespace media_test
