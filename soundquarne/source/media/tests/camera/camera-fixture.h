// The camera tests' world: a recording device with the 2D engine, the
// cabinet's devices (for the camera entry), a fake capture the test
// attaches with samples and properties it controls, and JPEG pictures
// encoded here.
#ifndef MEDIA_TESTS_CAMERA_FIXTURE_H
#define MEDIA_TESTS_CAMERA_FIXTURE_H

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <map>
#include <vector>

#include "device-table.h"
#include "media-camera.h"
#include "tl2d-package-fixture.h"

namespace media_test {

// A JPEG picture of one flat colour.
inline std::vector<uint8_t> EncodeJpeg(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue) {
  // Rows are packed with no padding, three bytes a pixel: 64 x 32 takes 6144 bytes. The cast comes
  // first so that the whole product is computed as size_t.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = red;
    rgb[i + 1] = green;
    rgb[i + 2] = blue;
  }
  tjhandle handle = tjInitCompress();
  unsigned char *jpeg = nullptr;
  unsigned long size = 0;
  // The pitch of 0 means packed rows. The null buffer makes the library allocate the output, which
  // is why it is copied out and then given back with tjFree.
  tjCompress2(handle, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_422, 95, 0);
  std::vector<uint8_t> out(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(handle);
  return out;
}

// Set stores and records exactly what it is given, without clamping or rounding to the step, so
// writes shows the limits the caller applied.
class FakeProperty final : public CameraProperty {
 public:
  int32_t GetRangeValue() override { return 7; }
  int32_t GetMinimum() override { return minimum; }
  int32_t GetStep() override { return step; }
  int32_t GetMaximum() override { return maximum; }
  bool SupportsAutomatic() override { return automaticSupported; }
  // Both outputs are filled even when the read reports failure, which exposes a caller that
  // ignores the result.
  bool Get(int32_t *v, bool *a) override {
    *v = value;
    *a = automatic;
    return readable;
  }
  bool Set(int32_t v, bool a) override {
    writes.push_back({v, a});
    value = v;
    automatic = a;
    return true;
  }

  int32_t minimum = -10, maximum = 100, step = 5, value = 20;
  bool automatic = false, automaticSupported = false, readable = true;
  std::vector<std::pair<int32_t, bool>> writes;
};

// Serves as its own CameraProcAmp, so one object carries the picture, the clock, the error and the
// properties. A nonzero error makes CheckError fail, with a detail of 0.
class FakeCapture final : public CameraCapture, public CameraProcAmp {
 public:
  bool IsReady() override { return true; }
  void Release() override {}
  bool CheckError(int32_t *e, int32_t *d) override {
    if (e != nullptr) *e = error;
    if (d != nullptr) *d = 0;
    return error == 0;
  }
  MfMp4::MfSamplePtr GetLatestSample() override { return sample; }
  CameraProcAmp *GetProcAmp() override { return this; }
  CameraProperty *GetProperty(int32_t key) override {
    auto it = properties.find(key);
    // A key the test never added yields null, as for a camera without that property.
    return it == properties.end() ? nullptr : &it->second;
  }
  int64_t GetClockTime() override { return clock; }

  MfMp4::MfSamplePtr sample;
  std::map<int32_t, FakeProperty> properties;
  int64_t clock = 0;
  int32_t error = 0;
};

class CameraTest : public tl2d_test::PackageTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(CreateIODevices()); }
  static void TearDownTestSuite() { DestroyIODevices(); }
  void TearDown() override {
    // The device was given a pointer to the capture member, so it is detached before the test
    // object goes.
    GetRgbCameraDevice()->AttachCamera(nullptr);
    PackageTest::TearDown();
  }
  void AttachFake() { GetRgbCameraDevice()->AttachCamera(&capture); }

  FakeCapture capture;
};

}  // namespace media_test

#endif
