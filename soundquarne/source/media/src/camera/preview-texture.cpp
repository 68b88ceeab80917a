// The camera preview: once a frame the newest camera sample goes to the
// decoder, a decoded frame comes back into the staging texture, and the
// corrector draws it straightened into the display texture. Warnings go
// to "CameraTexture"; the counters only grow.
#include <cstdlib>

#include "kzm-log.h"
#include "media-camera.h"
#include "tl2d-texture.h"

namespace PlayVideoApp {

namespace {

// Runs the preview one step per Update call, without waiting for the decoder. A step offers the
// newest camera sample, then tries to take one finished frame, usually from an earlier sample; if
// there is none, the display texture keeps its last picture. Two remembered times steer it: the
// last sample offered, which prevents repeats, and the last frame shown, from which gaps and age
// are measured. Times are in units of 100 ns, so dividing by 10,000 gives milliseconds.
constexpr char kTextureModule[] = "CameraTexture";
constexpr double kDelayedMs = 400.0;
constexpr double kDroppedGapMs = 50.0;
constexpr double kNoCameraAge = -99999.0;

}  // namespace

SimpleCameraPreviewTexture::SimpleCameraPreviewTexture()
    : decoder_(std::make_shared<PlayVideo::CCpuMjpgDecoderImpl>()) {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  corrector_ = std::make_shared<PlayVideo::CameraDistortionCorrectorImpl>(device);
  // A render target because it is filled with ColorFill and later written by StretchRect.
  if (SUCCEEDED(device->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                      &staging_, nullptr))) {
    IDirect3DSurface9 *surface = nullptr;
    if (SUCCEEDED(staging_->GetSurfaceLevel(0, &surface))) {
      // A new texture's contents are undefined, so it is cleared to black before it can be shown.
      device->ColorFill(surface, nullptr, 0);
      surface->Release();
    }
  }
  display_ = TL2D::CreateIxaTexture(kWidth, kHeight, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8);
  decoder_->Start(device, kWidth, kHeight);
}

SimpleCameraPreviewTexture::~SimpleCameraPreviewTexture() {
  display_.reset();
  if (staging_ != nullptr) staging_->Release();
  corrector_.reset();
  decoder_.reset();
}

void SimpleCameraPreviewTexture::Update() {
  CameraCapture *capture = GetCameraCapture();
  if (capture != nullptr) {
    MfMp4::MfSamplePtr sample = capture->GetLatestSample();
    // The capture may return the same sample on several updates; comparing times sends each one to
    // the decoder once.
    if (sample != nullptr && sample->time != lastEnqueuedTime_) {
      // Stored before the attempt, so a refused sample is counted once and not tried again.
      lastEnqueuedTime_ = sample->time;
      if (!decoder_->Enqueue(sample)) {
        stats_.enqueueFailures++;
        log_warning(kTextureModule, "Enqueue failed.");
      }
    }
    int32_t error = 0, detail = 0;
    if (!capture->CheckError(&error, &detail)) {
      stats_.cameraErrors++;
      log_warning(kTextureModule, "Camera error was detected. (err,detail) = (%d,%d)", error, detail);
    }
  }
  IDirect3DSurface9 *surface = nullptr;
  if (staging_ != nullptr) staging_->GetSurfaceLevel(0, &surface);
  int64_t time = 0;
  const bool taken = decoder_->Dequeue(surface, &time);
  if (surface != nullptr) surface->Release();
  // Nothing new was decoded, so the correction and the frame statistics are skipped.
  if (!taken) return;
  if (capture != nullptr) {
    // A difference of 4,000,000 units is 400 ms, which already counts as delayed.
    const double delay = static_cast<double>(capture->GetClockTime() - time) / 10000.0;
    if (delay >= kDelayedMs) {
      stats_.delayedFrames++;
      log_warning(kTextureModule, "Frame delay detected. delay = %fms", delay);
    }
  }
  // Zero means that no frame has been shown yet, so there is no gap to measure.
  if (lastShownTime_ != 0) {
    // Integer division gives microseconds, then milliseconds follow. Frames 333,333 units apart
    // give 33.333 ms and pass; 666,667 units give 66.666 ms and count as a drop. The absolute
    // value treats a step back in time as a gap too.
    const double gap = static_cast<double>(std::llabs((time - lastShownTime_) / 10)) / 1000.0;
    if (gap > kDroppedGapMs) {
      stats_.droppedFrames++;
      log_warning(kTextureModule, "Dropped frame was detected. delta time = %f", gap);
    }
  }
  lastShownTime_ = time;
  if (display_ != nullptr) corrector_->Correct(staging_, display_->GetTexture());
  stats_.shownFrames++;
}

double SimpleCameraPreviewTexture::GetFrameAgeMs() const {
  CameraCapture *capture = GetCameraCapture();
  if (capture == nullptr) return kNoCameraAge;
  // The clock is subtracted from the frame's time, so the result is negative for an older frame:
  // one shown 500,000 units ago gives -50.
  return static_cast<double>(lastShownTime_ - capture->GetClockTime()) / 10000.0;
}

}  // namespace PlayVideoApp

std::shared_ptr<CameraTexture> CreateCameraPipeline() { return std::make_shared<CameraTexture>(); }
