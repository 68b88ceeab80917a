// The video library on the test movies: setup and its failures, the
// playback operations against the test's clock, and the pictures it puts
// into the texture.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>

#include "media-video.h"
#include "tl2d-fixture.h"
#include "video-fixture.h"

namespace media_test {

namespace {

class VideoLibraryTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    library.reset(CreateVideoLibraryImpl());
  }
  void TearDown() override {
    // The library goes before the texture it fills. A test whose setup failed may leave no
    // texture, hence the null check.
    library.reset();
    if (texture != nullptr) texture->Release();
    VideoTest::TearDown();
  }

  // The texture goes in by address: while it is null, `Setup` makes one and stores it here; one
  // that is already set is used if its format fits. Either way `TearDown` releases it.
  HRESULT SetupBars() { return library->Setup(device, &texture, "/data/movie/bars.wmv", &TestClock, nullptr); }

  // The pattern number the texture shows, after taking the due frame.
  int32_t ShownNumber() {
    EXPECT_EQ(library->UpdateTexture(), S_OK);
    return ReadShownNumber(texture);
  }

  double Time() {
    double ms = -1;
    EXPECT_EQ(library->GetTime(&ms), S_OK);
    return ms;
  }

  std::unique_ptr<CVideoLibrary> library;
  IDirect3DTexture9 *texture = nullptr;
};

TEST_F(VideoLibraryTest, AMissingFileFailsAndLeavesAHalfOpenedReader) {
  tl2d_test::LogCapture log;
  EXPECT_EQ(library->Setup(device, &texture, "/data/movie/none.wmv", &TestClock, nullptr), E_FAIL);
  EXPECT_EQ(log.Count("Failed to open file"), 1);
  // A failed setup does not count as ended, though nothing can play. `Stop` is what brings the
  // library to the ended state, and a second `Stop` is accepted as well.
  EXPECT_FALSE(library->IsEnded());
  double ms = 0;
  // The calls in the braces run from left to right, and each is refused without changing the state
  // for the next.
  for (HRESULT rc : {library->Resume(), library->Pause(), library->Rewind(), library->Seek(10), library->GetTime(&ms)})
    EXPECT_EQ(rc, E_UNEXPECTED);
  EXPECT_EQ(library->Stop(), S_OK);
  EXPECT_EQ(library->Stop(), S_OK);
  EXPECT_TRUE(library->IsEnded());
  EXPECT_EQ(library->GetFrameRate(), -1.0f);
  EXPECT_EQ(library->Resume(), E_UNEXPECTED);
  EXPECT_EQ(texture, nullptr);
}

TEST_F(VideoLibraryTest, AMovieWithoutPictureIsRefused) {
  tl2d_test::LogCapture log;
  EXPECT_EQ(library->Setup(device, &texture, "/data/movie/sound.wmv", &TestClock, nullptr), E_FAIL);
  EXPECT_EQ(log.Count("not found desired media type: VIDEO RGB32"), 1);
}

TEST_F(VideoLibraryTest, ACallerTextureOfAnotherFormatIsRefused) {
  // The size matches the movie, so only the format can be the reason for the refusal: this one has
  // an alpha channel, while the library's own textures are X8R8G8B8.
  ASSERT_EQ(device->CreateTexture(kMovieWidth, kMovieHeight, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &texture, nullptr),
            D3D_OK);
  tl2d_test::LogCapture log;
  EXPECT_EQ(SetupBars(), E_FAIL);
  EXPECT_EQ(log.Count("failed SetMediaType"), 1);
}

TEST_F(VideoLibraryTest, SetupMakesTheTextureAndParksAtTheStart) {
  ASSERT_EQ(SetupBars(), S_OK);
  ASSERT_NE(texture, nullptr);
  D3DSURFACE_DESC desc = {};
  texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, static_cast<UINT>(kMovieWidth));
  EXPECT_EQ(desc.Height, static_cast<UINT>(kMovieHeight));
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  EXPECT_FLOAT_EQ(library->GetFrameRate(), 30.0f);
  EXPECT_FALSE(library->IsEnded());
  g_clockMs += 5000;  // paused: the clock does not move the movie
  EXPECT_EQ(ShownNumber(), 0);
  EXPECT_EQ(Time(), 0.0);
}

TEST_F(VideoLibraryTest, PlayingFollowsTheClock) {
  ASSERT_EQ(SetupBars(), S_OK);
  ASSERT_EQ(library->Resume(), S_OK);
  g_clockMs += 1000;
  EXPECT_EQ(ShownNumber(), 30);
  // Frame 30 is due from 1000 ms to about 1033 ms, so 1010 ms still shows it.
  g_clockMs += 10;  // within frame 30
  EXPECT_EQ(ShownNumber(), 30);
  ASSERT_EQ(library->Pause(), S_OK);
  g_clockMs += 1000;
  EXPECT_EQ(ShownNumber(), 30);
  ASSERT_EQ(library->Resume(), S_OK);
  // The second spent paused does not count: 1010 + 500 = 1510 ms, which lies in frame 45 (1500 to
  // about 1533 ms).
  g_clockMs += 500;
  EXPECT_EQ(ShownNumber(), 45);
}

TEST_F(VideoLibraryTest, SeekKeepsThePlayingState) {
  ASSERT_EQ(SetupBars(), S_OK);
  // Setup leaves the movie paused, and a seek does not start it: the 500 ms added below change
  // neither the time nor the picture.
  ASSERT_EQ(library->Seek(1500.0), S_OK);
  EXPECT_EQ(Time(), 1500.0);
  g_clockMs += 500;
  EXPECT_EQ(ShownNumber(), 45);
  EXPECT_EQ(Time(), 1500.0);

  ASSERT_EQ(library->Resume(), S_OK);
  // While playing, the time counts on from the target: 1500 + 500 = 2000 ms, frame 60.
  ASSERT_EQ(library->Seek(1500.0), S_OK);
  g_clockMs += 500;
  EXPECT_EQ(ShownNumber(), 60);
  EXPECT_EQ(Time(), 2000.0);

  // Unlike a seek, a rewind also pauses, so frame 0 stays although the clock moves on.
  ASSERT_EQ(library->Rewind(), S_OK);
  g_clockMs += 500;
  EXPECT_EQ(ShownNumber(), 0);
}

TEST_F(VideoLibraryTest, TheEndKeepsTheLastFrame) {
  ASSERT_EQ(SetupBars(), S_OK);
  ASSERT_EQ(library->Seek(2900.0), S_OK);
  ASSERT_EQ(library->Resume(), S_OK);
  // 2900 + 30 = 2930 ms is before the end; the 80 ms below make it 3010. `IsEnded` sees this from
  // the clock, with no texture update in between.
  g_clockMs += 30;
  EXPECT_FALSE(library->IsEnded());
  g_clockMs += 80;  // past the last frame's end (3000 ms)
  EXPECT_TRUE(library->IsEnded());
  EXPECT_EQ(ShownNumber(), kMovieFrames - 1);
  // A new start leaves the end.
  ASSERT_EQ(library->Seek(0), S_OK);
  EXPECT_FALSE(library->IsEnded());
}

// Frame 60 decoded and converted by a plain libav loop.
std::vector<uint8_t> ReferenceFrame(const std::string &path, int32_t index) {
  AVFormatContext *format = nullptr;
  // libav opens the file itself here, so the path must be the host's, not one under "/data".
  EXPECT_EQ(avformat_open_input(&format, path.c_str(), nullptr, nullptr), 0);
  avformat_find_stream_info(format, nullptr);
  // Stream 0 is taken as the picture without a search, so this serves only files laid out that
  // way.
  const AVCodec *decoder = avcodec_find_decoder(format->streams[0]->codecpar->codec_id);
  AVCodecContext *codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(codec, format->streams[0]->codecpar);
  avcodec_open2(codec, decoder, nullptr);
  AVPacket *packet = av_packet_alloc();
  AVFrame *frame = av_frame_alloc();
  std::vector<uint8_t> out(static_cast<size_t>(kMovieWidth) * kMovieHeight * 4);
  int32_t seen = 0;
  while (seen <= index && av_read_frame(format, packet) >= 0) {
    avcodec_send_packet(codec, packet);
    av_packet_unref(packet);
    while (seen <= index && avcodec_receive_frame(codec, frame) == 0) {
      // Compares the count before raising it: for index 60 the 61st frame is converted and `seen`
      // becomes 61, which ends both loops. If that frame never arrives, the buffer stays all zero.
      if (seen++ == index) {
        SwsContext *sws = sws_getContext(kMovieWidth, kMovieHeight, codec->pix_fmt, kMovieWidth, kMovieHeight,
                                         AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
        // BGR0 is a packed format, so only the first plane is used. Its byte order is that of an
        // X8R8G8B8 texture in memory, and its rows are 96 * 4 = 384 bytes without padding, as
        // `ReadTexture` returns them.
        uint8_t *rows[4] = {out.data(), nullptr, nullptr, nullptr};
        const int pitch[4] = {kMovieWidth * 4, 0, 0, 0};
        sws_scale(sws, frame->data, frame->linesize, 0, kMovieHeight, rows, pitch);
        sws_freeContext(sws);
      }
      av_frame_unref(frame);
    }
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return out;
}

TEST_F(VideoLibraryTest, FrameSixtyIsLibavcodecsPicture) {
  ASSERT_EQ(SetupBars(), S_OK);
  ASSERT_EQ(library->Seek(2000.0), S_OK);
  EXPECT_EQ(ShownNumber(), 60);
  int32_t width = 0;
  const std::vector<uint8_t> shown = ReadTexture(texture, &width);
  const std::vector<uint8_t> reference = ReferenceFrame(HostPath("bars.wmv"), 60);
  // Has to stop the test on a mismatch, as the loop below indexes both buffers by the size of the
  // first.
  ASSERT_EQ(shown.size(), reference.size());
  int32_t worst = 0;
  for (size_t i = 0; i < shown.size(); i++) {
    if (i % 4 == 3) continue;  // the X byte
    worst = std::max(worst, std::abs(shown[i] - reference[i]));
  }
  // Each colour byte may differ by up to 2 of 255, so the two conversions need not round alike,
  // while a neighbouring frame with other bars would still stand out.
  EXPECT_LE(worst, 2);
}

}  // namespace

}  // namespace media_test
