// The camera's properties and preview texture over a fake capture, and
// both without a camera.
#include <gtest/gtest.h>

#include "camera-fixture.h"
#include "tl2d-fixture.h"

namespace media_test {

namespace {

using PlayVideoApp::CameraProcAmpController;
using PlayVideoApp::SimpleCameraPreviewTexture;

// Drives the property controller and the preview texture against one FakeCapture. The property
// tests prepare the fake first, build a controller over it, then compare the controller's tables
// with the writes the fake recorded. The preview tests pass stamped samples through Show and read
// the frame statistics. Those counts add up over a test, so each expectation depends on the frames
// shown before it.
constexpr int64_t kMs = 10000;  // 100-ns units

class ProcAmpTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    FakeProperty &brightness = capture.properties[0];
    brightness.automaticSupported = true;
    // Indexing the map creates the property with its default values; keys other than 0 and 1 stay
    // absent.
    capture.properties[1];  // contrast, manual only
    AttachFake();
  }
  FakeProperty &Brightness() { return capture.properties[0]; }
  FakeProperty &Contrast() { return capture.properties[1]; }
};

TEST_F(ProcAmpTest, TheTablesHoldWhatTheCameraReported) {
  // Has to come before the controller is built, because its construction reads the camera and logs
  // the failed read.
  Contrast().readable = false;
  tl2d_test::LogCapture log;
  CameraProcAmpController controller;
  EXPECT_EQ(controller.GetKeys(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 7, 8, 9}));
  EXPECT_STREQ(controller.information[0].name, "明るさ");
  EXPECT_EQ(controller.information[0].maximum, 100);
  EXPECT_EQ(controller.information[0].rangeValue, 7);
  EXPECT_EQ(controller.current[0].value, 20);
  EXPECT_EQ(controller.current[1].value, 0);  // unreadable
  EXPECT_EQ(log.Count("Failed to GetValue key=1"), 1);
  EXPECT_EQ(controller.information[2].maximum, 0);  // the camera has no hue
  // The fake has no property 7, so this default is the controller's own and not something read
  // from the camera.
  EXPECT_EQ(controller.defaults[7].value, 105);
}

TEST_F(ProcAmpTest, SetValueClampsAndWritesOnlyChanges) {
  CameraProcAmpController controller;
  // The fake's range is -10 to 100, so 500 is sent as 100 and -500 as -10. The third call clamps
  // to -10 again, which equals the current value.
  controller.SetValue(1, 500, false);
  controller.SetValue(1, -500, false);
  controller.SetValue(1, -500, false);  // the same again: nothing sent
  controller.SetValue(1, 30, true);     // no automatic mode: manual
  EXPECT_EQ(Contrast().writes, (std::vector<std::pair<int32_t, bool>>{{100, false}, {-10, false}, {30, false}}));
  EXPECT_EQ(controller.current[1].value, 30);
  EXPECT_FALSE(controller.current[1].automatic);

  // Two steps of 5 take 30 to 40.
  controller.Step(1, 2);
  EXPECT_EQ(controller.current[1].value, 40);
  controller.SetValue(0, 50, true);
  Brightness().writes.clear();
  controller.Step(0, 1);  // automatic: nothing changes
  EXPECT_TRUE(Brightness().writes.empty());
}

TEST_F(ProcAmpTest, ResetTogglesBetweenAutomaticAndTheDefault) {
  CameraProcAmpController controller;
  controller.SetValue(0, 40, true);
  // Brightness starts out automatic here, so the first Reset gives the manual default of 0 and the
  // second goes back to automatic.
  controller.Reset(0);
  EXPECT_EQ(controller.current[0].value, 0);
  EXPECT_FALSE(controller.current[0].automatic);
  controller.Reset(0);
  EXPECT_TRUE(controller.current[0].automatic);
  controller.Reset(1);  // manual only: stays manual
  EXPECT_FALSE(controller.current[1].automatic);
}

TEST_F(ProcAmpTest, ApplyAllWritesEveryDefaultInKeyOrder) {
  CameraProcAmpController controller;
  controller.ApplyAll();
  EXPECT_EQ(Brightness().writes, (std::vector<std::pair<int32_t, bool>>{{0, false}}));
  EXPECT_EQ(Contrast().writes, (std::vector<std::pair<int32_t, bool>>{{63, false}}));
  for (int32_t key : controller.GetKeys()) {
    EXPECT_FALSE(controller.current[key].automatic) << key;
  }
  EXPECT_EQ(controller.current[9].value, 0);  // no such property: range 0..0
}

class PreviewTextureTest : public CameraTest {
 protected:
  // The first Update hands the sample to the decoder and the second shows the decoded frame.
  // Without the wait between them the second could run before the decode is finished, and the
  // counts would depend on timing.
  void Show(int64_t time) {
    const std::vector<uint8_t> &jpeg = Jpeg();
    capture.sample = MfMp4::MakeSample(jpeg.data(), static_cast<uint32_t>(jpeg.size()), time);
    preview->Update();
    preview->Decoder().Worker().WaitIdle();
    preview->Update();
  }
  static const std::vector<uint8_t> &Jpeg() {
    // Encoded once and shared by all calls, since only the sample times matter to these tests.
    static const std::vector<uint8_t> jpeg = EncodeJpeg(1280, 720, 200, 100, 50);
    return jpeg;
  }
  std::unique_ptr<SimpleCameraPreviewTexture> preview;
};

TEST_F(PreviewTextureTest, WithoutACameraItOnlyDequeues) {
  preview = std::make_unique<SimpleCameraPreviewTexture>();
  preview->Update();
  EXPECT_EQ(preview->GetFrameAgeMs(), -99999.0);
  const PlayVideoApp::CameraFrameStats stats = preview->GetFrameStats();
  EXPECT_EQ(stats.shownFrames, 0);
  ASSERT_NE(preview->GetTexture(), nullptr);
  EXPECT_NE(preview->GetTexture()->GetTexture(), nullptr);
  // The preview is destroyed here, while the fixture is still whole, and not after TearDown.
  preview.reset();
}

TEST_F(PreviewTextureTest, CountsDelaysGapsAndRefusals) {
  AttachFake();
  preview = std::make_unique<SimpleCameraPreviewTexture>();
  tl2d_test::LogCapture log;
  capture.clock = 1000 * kMs;
  // The stamp is 600 ms against a clock of 1000 ms. The age is stamp minus clock, hence -400 for a
  // frame from the past.
  Show(1000 * kMs - 400 * kMs);  // exactly 400 ms late: delayed
  EXPECT_EQ(preview->GetFrameStats().shownFrames, 1);
  EXPECT_EQ(preview->GetFrameStats().delayedFrames, 1);
  EXPECT_EQ(preview->GetFrameStats().droppedFrames, 0);  // the first is never a drop
  EXPECT_DOUBLE_EQ(preview->GetFrameAgeMs(), -400.0);

  const int64_t base = 600 * kMs;
  // The clock is set to about 1399.8 ms and the sample to 999.9 ms. The previous sample was at 600
  // ms, so the gap between the two is also about 399.9 ms.
  capture.clock = base + static_cast<int64_t>(399.9 * kMs) * 2;
  Show(base + static_cast<int64_t>(399.9 * kMs));  // 399.9 ms late: not delayed; a gap: a drop
  EXPECT_EQ(preview->GetFrameStats().delayedFrames, 1);
  EXPECT_EQ(preview->GetFrameStats().droppedFrames, 1);

  int64_t last = base + static_cast<int64_t>(399.9 * kMs);
  // The clock now stands still while the stamps rise to about 1049.9 and 1100 ms. Both frames are
  // less than 400 ms late, so only the gap rule is at work.
  Show(last + 50 * kMs);  // exactly 50.0 ms: no drop
  EXPECT_EQ(preview->GetFrameStats().droppedFrames, 1);
  last += 50 * kMs;
  Show(last + 501 * 1000);  // 50.1 ms
  EXPECT_EQ(preview->GetFrameStats().droppedFrames, 2);
  EXPECT_EQ(preview->GetFrameStats().shownFrames, 4);

  // The same sample seen again is not given again.
  preview->Update();
  preview->Decoder().Worker().WaitIdle();
  preview->Update();
  EXPECT_EQ(preview->GetFrameStats().shownFrames, 4);

  capture.error = 3;
  preview->Update();
  EXPECT_EQ(preview->GetFrameStats().cameraErrors, 1);
  EXPECT_EQ(log.Count("Camera error was detected. (err,detail) = (3,0)"), 1);
  EXPECT_EQ(log.Count("Frame delay detected."), 1);
  EXPECT_EQ(log.Count("Dropped frame was detected."), 2);
  preview.reset();
}

}  // namespace

}  // namespace media_test
