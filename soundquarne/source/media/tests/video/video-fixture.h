// The video tests' world: a recording device and the 2D engine, "/data"
// mounted on a fresh host folder that holds the test movies, and a movie
// clock the test sets.
// The movies are written once per program (small, so decoding stays
// cheap): "bars.wmv" 96 x 160, 30 a second, 90 frames (3 s) of the
// numbered bar pattern, and "sound.wmv" with sound and no picture.
#ifndef MEDIA_TESTS_VIDEO_FIXTURE_H
#define MEDIA_TESTS_VIDEO_FIXTURE_H

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "kzm-vfs.h"
#include "movie-pattern.h"
#include "movie-writer.h"
#include "tl2d-package-fixture.h"

namespace media_test {

constexpr int32_t kMovieWidth = 96;
constexpr int32_t kMovieHeight = 160;
constexpr int32_t kMovieFrames = 90;

// The clock the movies run on: the test moves it, their decode threads
// read it.
inline std::atomic<double> g_clockMs = 0;
inline double TestClock(void *) { return g_clockMs; }

class VideoTest : public tl2d_test::PackageTest {
 protected:
  static void SetUpTestSuite() {
    av_log_set_level(AV_LOG_ERROR);  // the encoder's notes on the sharp bars
    char pattern[] = "/tmp/media-video-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    suiteRoot_ = pattern;
    const std::string folder = suiteRoot_ + "/movie";
    ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
    moviegen::MovieSpec spec;
    spec.width = kMovieWidth;
    spec.height = kMovieHeight;
    spec.frames = kMovieFrames;
    std::string error;
    ASSERT_TRUE(moviegen::WriteMovie(folder + "/bars.wmv", spec, &error)) << error;
    ASSERT_TRUE(moviegen::WriteSoundOnlyMovie(folder + "/sound.wmv", &error)) << error;
  }
  static void TearDownTestSuite() { EXPECT_EQ(system(("rm -rf '" + suiteRoot_ + "'").c_str()), 0); }

  void SetUp() override {
    PackageTest::SetUp();
    g_clockMs = 1000;
    ASSERT_EQ(system(("cp -r '" + suiteRoot_ + "/movie' '" + root + "/'").c_str()), 0);
  }

  std::string HostPath(const std::string &name) const { return root + "/movie/" + name; }

  // Level 0 of a texture as rows of BGRX bytes.
  static std::vector<uint8_t> ReadTexture(IDirect3DTexture9 *texture, int32_t *width) {
    D3DSURFACE_DESC desc = {};
    texture->GetLevelDesc(0, &desc);
    D3DLOCKED_RECT locked = {};
    std::vector<uint8_t> pixels(static_cast<size_t>(desc.Width) * desc.Height * 4);
    if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return {};
    for (UINT y = 0; y < desc.Height; y++)
      std::copy_n(static_cast<const uint8_t *>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch,
                  desc.Width * 4, pixels.begin() + static_cast<ptrdiff_t>(y) * desc.Width * 4);
    texture->UnlockRect(0);
    *width = static_cast<int32_t>(desc.Width);
    return pixels;
  }
  // The pattern number a test movie's texture shows, read across its
  // middle row; -2 when the texture cannot be read.
  static int32_t ReadShownNumber(IDirect3DTexture9 *texture) {
    int32_t width = 0;
    std::vector<uint8_t> pixels = ReadTexture(texture, &width);
    if (pixels.empty()) return -2;
    return moviegen::ReadPatternNumber(pixels.data() + static_cast<size_t>(kMovieHeight / 2) * width * 4, width);
  }

  static inline std::string suiteRoot_;
};

}  // namespace media_test

#endif
