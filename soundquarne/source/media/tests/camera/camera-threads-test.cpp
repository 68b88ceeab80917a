// The whole camera chain on the capture stand-in for 300 frames: the
// decode thread beside the main thread's updates (run under the thread
// checker too).
#include <gtest/gtest.h>

#include "camera-fixture.h"

namespace media_test {

namespace {

int64_t g_captureClock = 0;
int64_t CaptureClock(void *) { return g_captureClock; }

class CameraThreadsTest : public CameraTest {};

TEST_F(CameraThreadsTest, TheStandInChainShowsThreeHundredFrames) {
  CaptureStandInConfig config;
  config.clock = &CaptureClock;
  g_captureClock = 1;
  CameraCapture *standIn = CreateCameraCaptureStandIn(config);
  ASSERT_NE(standIn, nullptr);
  GetRgbCameraDevice()->AttachCamera(standIn);
  {
    PlayVideoApp::CameraProcAmpController controller;
    controller.ApplyAll();
    EXPECT_EQ(controller.current[1].value, 63);
    std::shared_ptr<CameraTexture> camera = CreateCameraPipeline();
    for (int frame = 0; frame < 300; frame++) {
      // 333333 units of 100 ns, about 33.3 ms a frame.
      g_captureClock += 10000000 / 30;
      camera->Update();
      camera->Decoder().Worker().WaitIdle();
    }
    const PlayVideoApp::CameraFrameStats stats = camera->GetFrameStats();
    // A frame decoded after its Update is shown by a later one, so the last may remain unshown.
    EXPECT_GE(stats.shownFrames, 298);
    EXPECT_EQ(stats.enqueueFailures, 0);
    EXPECT_EQ(stats.droppedFrames, 0);
    EXPECT_EQ(stats.delayedFrames, 0);
  }
  // Detached only after the scope above has destroyed the controller and the pipeline.
  GetRgbCameraDevice()->AttachCamera(nullptr);
}

TEST_F(CameraThreadsTest, AFileWithoutPicturesMakesNoStandIn) {
  CaptureStandInConfig config;
  config.jpegFile = root + "/none.mjpg";
  EXPECT_EQ(CreateCameraCaptureStandIn(config), nullptr);
}

}  // namespace

}  // namespace media_test
