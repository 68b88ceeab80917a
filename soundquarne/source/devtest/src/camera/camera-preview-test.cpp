// The camera preview test. Without a camera the controller may report no
// property at all; the selection then stays put instead of wrapping over
// nothing.
#include <cstdio>

#include "device-buttons.h"
#include "device-input.h"
#include "device-rgb-camera.h"
#include "device-table.h"
#include "devtest-camera.h"
#include "tl2d-graphic-utility.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"
#include "ui-sound-output.h"

namespace TeldaneTest {
namespace {

constexpr int32_t kCameraTextPriority = 30, kCameraPreviewPriority = 30;
constexpr float kCameraPreviewScale = 0.75f;
constexpr int32_t kCameraBeepBank = 0, kCameraBeepVoice = 2;
constexpr int32_t kCameraKeyRowY = 720, kCameraKeyRowPitch = 28;
constexpr double kCameraLagLimitMs = 100.0;
constexpr float kCameraWhite[4] = {1, 1, 1, 1}, kCameraNoAdd[4] = {0, 0, 0, 0};

void DrawCameraText(float x, float y, const char *text) {
  DrawFontSetText(GetDefaultFontSet(), x, y, kCameraTextPriority, text, nullptr, 1, 1, kCameraWhite, kCameraNoAdd,
                  0, kAnchorStart, kAnchorStart);
}

int32_t Repeat(int32_t button) { return IsButtonRepeat(button) ? 1 : 0; }

bool CountersMoved(const PlayVideoApp::CameraFrameStats &a, const PlayVideoApp::CameraFrameStats &b) {
  return a.enqueueFailures != b.enqueueFailures || a.delayedFrames != b.delayedFrames ||
         a.cameraErrors != b.cameraErrors || a.droppedFrames != b.droppedFrames;
}

void FormatCameraValue(const PlayVideoApp::CameraPropertyValue &value, char *text, size_t size) {
  if (value.automatic) std::snprintf(text, size, "AUTO");
  else std::snprintf(text, size, "%d", (int)value.value);
}

bool SameCameraValue(const PlayVideoApp::CameraPropertyValue &a, const PlayVideoApp::CameraPropertyValue &b) {
  return a.automatic == b.automatic && (a.automatic || a.value == b.value);
}

}  // namespace

bool SelectCameraKey(int32_t *index, int32_t move, int32_t key_count) {
  if (key_count <= 0) {
    *index = 0;
    return false;
  }
  *index = ((*index + move) % key_count + key_count) % key_count;
  return true;
}

void SimpleCameraPreviewTest::Init(bool, intptr_t) {
  camera_ = CreateCameraPipeline();
  controller_ = std::make_shared<PlayVideoApp::CameraProcAmpController>();
  keys_ = controller_->GetKeys();
  if (camera_ && camera_->GetTexture() && !preview_) {
    const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(camera_->GetTexture()->GetInfo(), "camera");
    preview_ = TL2D::CreateSpriteFromBitmapInfo(TL2D::GetSpritePools(), &info, kCameraPreviewPriority);
    if (preview_) preview_->SetScale(kCameraPreviewScale);
  }
}

SimpleCameraPreviewTest::~SimpleCameraPreviewTest() {
  if (preview_) preview_->Release();
}

bool SimpleCameraPreviewTest::Update(bool, intptr_t) {
  if (camera_) camera_->Update();
  const int32_t move =
      GetKnobDelta(kKnobVolL, 0, false) + Repeat(kInputTest) - Repeat(kInputBtA) + Repeat(kInputBtA + 1);
  if (SelectCameraKey(&selected_, move, (int32_t)keys_.size())) {
    const int32_t key = keys_[(size_t)selected_];
    const int32_t step =
        GetKnobDelta(kKnobVolR, 0, false) + Repeat(kInputService) + Repeat(kInputBtA + 3) - Repeat(kInputBtA + 2);
    if (step != 0) controller_->Step(key, step);
    if (IsButtonPressed(kInputStart)) controller_->Reset(key);
    if (IsButtonHeld(kInputBtA + 2) && IsButtonHeld(kInputBtA + 3)) controller_->ApplyAll();
  }
  const PlayVideoApp::CameraFrameStats stats = camera_ ? camera_->GetFrameStats() : PlayVideoApp::CameraFrameStats{};
  if (CountersMoved(stats, last_)) GetUiSoundOutput()->playVoice(kCameraBeepBank, kCameraBeepVoice, false);
  last_ = stats;
  return IsFxPairPressed();
}

void SimpleCameraPreviewTest::Draw() {
  char text[512];
  CRgbCameraDevice *device = GetRgbCameraDevice();
  std::snprintf(text, sizeof text, "[sz:32][ol:3][olc:0]CAMERA DEVICE: %s",
                device && device->IsAvailable() ? "[c:0f0]ACTIVE" : "[c:f00]NOT ACTIVE");
  DrawCameraText(0, 0, text);
  const double lag = camera_ ? -camera_->GetFrameAgeMs() : 0.0;
  std::snprintf(text, sizeof text, "[sz:32][ol:3][olc:0]TIME LAG:%s %3.1fms.",
                lag < kCameraLagLimitMs ? "[c:0f0]" : "[c:f00]", lag);
  DrawCameraText(0, 36, text);
  const PlayVideoApp::CameraFrameStats &s = last_;
  const bool errors = s.enqueueFailures || s.delayedFrames || s.cameraErrors || s.droppedFrames;
  std::snprintf(text, sizeof text, "[sz:32][ol:3][olc:0]ERROR:%s %d %d %d %d / %d.", errors ? "[c:f00]" : "[c:0f0]",
                (int)s.enqueueFailures, (int)s.cameraErrors, (int)s.delayedFrames, (int)s.droppedFrames,
                (int)s.shownFrames);
  DrawCameraText(0, 72, text);
  for (size_t row = 0; row < keys_.size(); ++row) DrawProperty((int32_t)row, keys_[row]);
}

void SimpleCameraPreviewTest::DrawProperty(int32_t row, int32_t key) {
  const PlayVideoApp::CameraPropertyInfo &info = controller_->information[key];
  const float y = (float)(kCameraKeyRowY + kCameraKeyRowPitch * row);
  char text[512], now[16], fallback[16];
  std::snprintf(text, sizeof text, "[sz:24]%s%s%s", row == selected_ ? "[c:f00]" : "[c:fff]",
                info.name ? info.name : "", "[/c]");
  DrawCameraText(100, y, text);
  const PlayVideoApp::CameraPropertyValue value = controller_->current[key], standard = controller_->defaults[key];
  FormatCameraValue(value, now, sizeof now);
  FormatCameraValue(standard, fallback, sizeof fallback);
  std::snprintf(text, sizeof text, "[f:4][sz:24]%s%5s%s  [[%4d - %4d] Default:%4s ",
                SameCameraValue(value, standard) ? "[c:0f0]" : "[c:f00]", now, "[/c]", (int)info.minimum,
                (int)info.maximum, fallback);
  DrawCameraText(300, y, text);
}

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateSimpleCameraPreviewTest() { return new TeldaneTest::SimpleCameraPreviewTest; }
