// The camera capture stand-in (the cabinet attaches no camera): samples
// are due 30 a second on its clock, and GetLatestSample answers the one
// due now. Its pictures are the JPEG files' pictures in turn, or a bar
// that moves one step a frame over a dark field, encoded at start.
#include <turbojpeg.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "device-table.h"
#include "media-camera.h"

namespace {

constexpr int32_t kCaptureWidth = 1280;
constexpr int32_t kCaptureHeight = 720;
// Integer division gives 333333, so frame 3 is due 999999 units after the start, not 1000000.
constexpr int64_t kFrameTime = 10000000 / 30;  // 100-ns units
// The bar's step and width are both 1280 / 32 = 40 pixels, an exact division, so the last frame's
// bar covers columns 1240 to 1279 and the cycle leaves no gap.
constexpr int32_t kPatternFrames = 32;
constexpr int kJpegQuality = 85;

// Ticks of 1/10000000 s match the 100-ns unit of sample times; the argument is unused and is there
// to fit the clock's function type.
int64_t SteadyClock(void *) {
  using namespace std::chrono;
  return duration_cast<duration<int64_t, std::ratio<1, 10000000>>>(steady_clock::now().time_since_epoch()).count();
}

// Settings are only remembered for reading back: the pictures do not change with them.
class StandInProperty final : public CameraProperty {
 public:
  StandInProperty(int32_t value, bool automaticSupported) : value_(value), automaticSupported_(automaticSupported) {}
  int32_t GetRangeValue() override { return 0; }
  int32_t GetMinimum() override { return 0; }
  int32_t GetStep() override { return 1; }
  int32_t GetMaximum() override { return 255; }
  bool SupportsAutomatic() override { return automaticSupported_; }
  bool Get(int32_t *value, bool *automatic) override {
    *value = value_;
    *automatic = automatic_;
    return true;
  }
  bool Set(int32_t value, bool automatic) override {
    value_ = value;
    automatic_ = automatic;
    return true;
  }

 private:
  int32_t value_;
  bool automaticSupported_;
  bool automatic_ = false;
};

class StandInProcAmp final : public CameraProcAmp {
 public:
  StandInProcAmp() {
    // The image properties at their usual defaults; white balance has an
    // automatic mode.
    const struct {
      int32_t key, value;
    } rows[] = {{0, 0}, {1, 63}, {2, 0}, {3, 50}, {4, 12}, {5, 5}, {7, 105}, {8, 100}, {9, 5}};
    // Only key 7 reports an automatic mode, and even that one starts in manual.
    for (const auto &row : rows) properties_.emplace(row.key, StandInProperty(row.value, row.key == 7));
  }
  // A key without a row, such as 6, gives null. The map is not changed after construction, so a
  // returned pointer holds until the capture is released.
  CameraProperty *GetProperty(int32_t key) override {
    auto it = properties_.find(key);
    return it == properties_.end() ? nullptr : &it->second;
  }

 private:
  std::map<int32_t, StandInProperty> properties_;
};

// The JPEG pictures of a file, split at their start and end markers.
std::vector<std::vector<uint8_t>> SplitJpegs(const std::vector<uint8_t> &bytes) {
  std::vector<std::vector<uint8_t>> pictures;
  size_t start = std::string::npos;
  // Writing the bound as i + 1 keeps an empty input from wrapping below zero and lets the marker's
  // second byte be read.
  for (size_t i = 0; i + 1 < bytes.size(); i++) {
    if (bytes[i] != 0xFF) continue;
    if (bytes[i + 1] == 0xD8 && start == std::string::npos) start = i;
    if (bytes[i + 1] == 0xD9 && start != std::string::npos) {
      // The end is exclusive, so i + 2 keeps both marker bytes: in FF D8 11 FF D9 the end marker
      // is at 3 and bytes 0 to 4 are copied. A picture without its end marker is dropped.
      pictures.emplace_back(bytes.begin() + static_cast<ptrdiff_t>(start), bytes.begin() + static_cast<ptrdiff_t>(i + 2));
      start = std::string::npos;
    }
  }
  return pictures;
}

std::vector<std::vector<uint8_t>> EncodePattern() {
  std::vector<std::vector<uint8_t>> pictures;
  tjhandle handle = tjInitCompress();
  if (handle == nullptr) return pictures;
  std::vector<uint8_t> rgb(static_cast<size_t>(kCaptureWidth) * kCaptureHeight * 3);
  for (int32_t frame = 0; frame < kPatternFrames; frame++) {
    const int32_t barLeft = frame * kCaptureWidth / kPatternFrames;
    for (int32_t y = 0; y < kCaptureHeight; y++) {
      for (int32_t x = 0; x < kCaptureWidth; x++) {
        const bool bar = x >= barLeft && x < barLeft + kCaptureWidth / kPatternFrames;
        uint8_t *p = &rgb[(static_cast<size_t>(y) * kCaptureWidth + x) * 3];
        p[0] = bar ? 230 : 20;
        p[1] = bar ? 230 : static_cast<uint8_t>(y * 200 / kCaptureHeight);
        p[2] = bar ? 230 : 60;
      }
    }
    unsigned char *jpeg = nullptr;
    unsigned long size = 0;
    // With a null buffer the encoder allocates one itself, hence the tjFree on every pass. Pitch 0
    // means tightly packed rows. A frame that fails to encode is left out, so the list can be
    // shorter than 32.
    if (tjCompress2(handle, rgb.data(), kCaptureWidth, 0, kCaptureHeight, TJPF_RGB, &jpeg, &size, TJSAMP_422,
                    kJpegQuality, 0) == 0)
      pictures.emplace_back(jpeg, jpeg + size);
    tjFree(jpeg);
  }
  tjDestroy(handle);
  return pictures;
}

// Nothing runs between calls: the current picture is worked out from the clock time since
// construction. The picture list must not be empty, because its size is the divisor that makes the
// pictures repeat.
class CameraCaptureStandIn final : public CameraCapture {
 public:
  CameraCaptureStandIn(std::vector<std::vector<uint8_t>> pictures, const CaptureStandInConfig &config)
      : pictures_(std::move(pictures)),
        clock_(config.clock != nullptr ? config.clock : &SteadyClock),
        clockArgument_(config.clock != nullptr ? config.clockArgument : nullptr),
        start_(clock_(clockArgument_)) {}

  bool IsReady() override { return true; }
  // Deletes the object itself, so it must come from new, and the GetProcAmp pointer ends with it.
  void Release() override { delete this; }
  bool CheckError(int32_t *error, int32_t *detail) override {
    if (error != nullptr) *error = 0;
    if (detail != nullptr) *detail = 0;
    return true;
  }
  MfMp4::MfSamplePtr GetLatestSample() override {
    // With 1000000 units elapsed this is frame 3, stamped start + 999999. Calls within one period
    // get the same picture and time; a late caller skips frames.
    const int64_t frame = (GetClockTime() - start_) / kFrameTime;
    // Reached when the clock reads at least one whole frame before the start; a smaller step back
    // truncates to frame 0.
    if (frame < 0) return nullptr;
    const std::vector<uint8_t> &picture = pictures_[static_cast<size_t>(frame) % pictures_.size()];
    auto sample = MfMp4::MakeSample(picture.data(), static_cast<uint32_t>(picture.size()), start_ + frame * kFrameTime);
    sample->duration = kFrameTime;
    return sample;
  }
  CameraProcAmp *GetProcAmp() override { return &procAmp_; }
  int64_t GetClockTime() override { return clock_(clockArgument_); }

 private:
  std::vector<std::vector<uint8_t>> pictures_;
  int64_t (*clock_)(void *);
  void *clockArgument_;
  int64_t start_;
  StandInProcAmp procAmp_;
};

}  // namespace

CameraCapture *CreateCameraCaptureStandIn(const CaptureStandInConfig &config) {
  std::vector<std::vector<uint8_t>> pictures;
  if (config.jpegFile.empty()) {
    pictures = EncodePattern();
  } else {
    std::ifstream in(config.jpegFile, std::ios::binary);
    pictures = SplitJpegs(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  }
  // An unreadable file, one without a complete picture and a failed encoder all end here as null.
  if (pictures.empty()) return nullptr;
  return new CameraCaptureStandIn(std::move(pictures), config);
}

CameraCapture *GetCameraCapture() {
  CRgbCameraDevice *device = GetRgbCameraDevice();
  // The cast gives null when the device's camera is of another kind.
  return device == nullptr ? nullptr : dynamic_cast<CameraCapture *>(device->GetCamera());
}
