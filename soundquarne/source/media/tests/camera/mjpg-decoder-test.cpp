// The camera's frame decoder: its bounds, its queues and its thread.
#include <gtest/gtest.h>

#include "camera-fixture.h"

namespace media_test {

namespace {

using PlayVideo::CAsyncMJpgFrameDecoderCpu;

// Exercises the asynchronous decoder's queue limits, restart, stop and handling of bad input, then
// the wrapper that copies a frame to a surface. Samples carry small made-up times, and Record
// collects the time of each delivered frame, so the order and number of frames can be read from
// one list. WaitIdle after the enqueues lets the worker settle and makes the results repeatable.
constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 32;

class MjpgDecoderTest : public CameraTest {
 protected:
  MfMp4::MfSamplePtr Sample(int64_t time, uint8_t grey = 128) {
    const std::vector<uint8_t> jpeg = EncodeJpeg(kWidth, kHeight, grey, grey, grey);
    return MfMp4::MakeSample(jpeg.data(), static_cast<uint32_t>(jpeg.size()), time);
  }
  static void Record(void *user, IDirect3DSurface9 *surface, int64_t time) {
    EXPECT_NE(surface, nullptr);
    static_cast<std::vector<int64_t> *>(user)->push_back(time);
  }
};

TEST_F(MjpgDecoderTest, DecodesInOrderWithinItsBounds) {
  CAsyncMJpgFrameDecoderCpu decoder;
  std::vector<int64_t> times;
  EXPECT_TRUE(decoder.Stop());  // no thread
  ASSERT_TRUE(decoder.Start(device, kWidth, kHeight));
  // True here means that the decoder is still running, not that a frame was delivered.
  EXPECT_TRUE(decoder.Dequeue(&Record, &times));  // nothing yet
  EXPECT_TRUE(times.empty());
  EXPECT_FALSE(decoder.Enqueue(nullptr));

  // Three frames wait and the thread takes no more input: three samples
  // stay queued, so a fourth is refused.
  for (int64_t t = 1; t <= 6; t++) {
    EXPECT_TRUE(decoder.Enqueue(Sample(t))) << t;
    decoder.WaitIdle();
  }
  EXPECT_FALSE(decoder.Enqueue(Sample(7)));
  // Each call delivers one frame, so three calls give 1, 2 and 3 and make room for the samples
  // still queued.
  for (int i = 0; i < 3; i++) EXPECT_TRUE(decoder.Dequeue(&Record, &times));
  EXPECT_EQ(times, (std::vector<int64_t>{1, 2, 3}));
  decoder.WaitIdle();

  // Stop drains what was queued and reports stopped only once it is taken.
  EXPECT_FALSE(decoder.Stop());
  decoder.WaitIdle();
  // An idle worker is not enough: decoded frames still wait to be taken, so Stop has to be asked
  // again after they are dequeued.
  EXPECT_FALSE(decoder.Stop());
  while (decoder.Dequeue(&Record, &times)) decoder.WaitIdle();
  EXPECT_EQ(times, (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(decoder.Stop());
}

TEST_F(MjpgDecoderTest, ASecondStartDiscardsQueuedWork) {
  CAsyncMJpgFrameDecoderCpu decoder;
  ASSERT_TRUE(decoder.Start(device, kWidth, kHeight));
  for (int64_t t = 1; t <= 4; t++) decoder.Enqueue(Sample(t));
  decoder.WaitIdle();
  // Starting again needs no Stop first, and frames already decoded are discarded along with the
  // queued sample.
  ASSERT_TRUE(decoder.Start(device, kWidth, kHeight));
  std::vector<int64_t> times;
  EXPECT_TRUE(decoder.Dequeue(&Record, &times));
  EXPECT_TRUE(times.empty());
  ASSERT_TRUE(decoder.Enqueue(Sample(9)));
  decoder.WaitIdle();
  EXPECT_TRUE(decoder.Dequeue(&Record, &times));
  EXPECT_EQ(times, (std::vector<int64_t>{9}));
}

TEST_F(MjpgDecoderTest, ABrokenSampleIsDroppedAndDecodingGoesOn) {
  CAsyncMJpgFrameDecoderCpu decoder;
  ASSERT_TRUE(decoder.Start(device, kWidth, kHeight));
  decoder.Enqueue(MfMp4::MakeSample("not a picture", 13, 1));
  decoder.Enqueue(Sample(2));
  decoder.WaitIdle();
  // The loop has to test for an empty list as well, since Dequeue goes on returning true while the
  // decoder runs.
  std::vector<int64_t> times;
  while (times.empty() && decoder.Dequeue(&Record, &times)) decoder.WaitIdle();
  EXPECT_EQ(times, (std::vector<int64_t>{2}));
}

TEST_F(MjpgDecoderTest, WithoutADecoderForTheSizeNothingStarts) {
  CAsyncMJpgFrameDecoderCpu decoder;
  EXPECT_FALSE(decoder.Start(device, 63, 32));  // YUY2 needs an even width
  EXPECT_TRUE(decoder.Stop());
}

TEST_F(MjpgDecoderTest, TheDecoderCopiesIntoTheDestination) {
  PlayVideo::CCpuMjpgDecoderImpl decoder;
  ASSERT_TRUE(decoder.Start(device, kWidth, kHeight));
  IDirect3DTexture9 *target = nullptr;
  ASSERT_EQ(device->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                  &target, nullptr),
            D3D_OK);
  IDirect3DSurface9 *surface = nullptr;
  target->GetSurfaceLevel(0, &surface);
  int64_t time = 0;
  // Unlike the asynchronous decoder, this Dequeue returns false when there is no frame to copy.
  EXPECT_FALSE(decoder.Dequeue(surface, &time));
  decoder.Enqueue(Sample(42, 255));
  decoder.Worker().WaitIdle();
  TakeCount("");
  EXPECT_TRUE(decoder.Dequeue(surface, &time));
  EXPECT_EQ(time, 42);
  // One frame costs exactly one copy on the device.
  EXPECT_EQ(TakeCount("StretchRect"), 1);
  surface->Release();
  target->Release();
}

}  // namespace

}  // namespace media_test
