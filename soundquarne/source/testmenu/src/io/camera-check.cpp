// The camera chain and its property controller are built for the visit
// (the controller reads the camera's properties when it is built), so the
// chain's frames keep flowing while the check shows its status and its
// picture.
#include "io/camera-check.h"

#include <cstdio>

#include "device-rgb-camera.h"
#include "device-table.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "tl2d-graphic-utility.h"
#include "ui-default-font-set.h"

namespace {

constexpr int32_t kCameraCheckTextPriority = 30, kCameraCheckPreviewPriority = 30;
constexpr int32_t kCameraCheckPreviewX = 100, kCameraCheckPreviewY = 124;
constexpr float kCameraCheckPreviewScale = 0.5f;
const float kCameraCheckWhite[4] = {1, 1, 1, 1};
const float kCameraCheckNoAdd[4] = {0, 0, 0, 0};

}  // namespace

bool CIOCameraCheckTestMenuScene::AttachPage(intptr_t) {
  ShowTitles("I/O CHECK", "CAMERA CHECK", kFooterExitOnly);
  pipeline_ = CreateCameraPipeline();
  controller_ = std::make_shared<PlayVideoApp::CameraProcAmpController>();
  keys_ = controller_->GetKeys();
  if (pipeline_ && pipeline_->GetTexture() && !preview_.IsValid()) {
    const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(pipeline_->GetTexture()->GetInfo(), "camera");
    preview_.CreateFromBitmapInfo(&info, kCameraCheckPreviewPriority);
  }
  return true;
}

void CIOCameraCheckTestMenuScene::MovePage(bool) {
  if (pipeline_) pipeline_->Update();
  if (IsTestMenuKeyPressed(kTestKeysExecute)) ReturnProcess(0);
}

void CIOCameraCheckTestMenuScene::DrawPage() {
  CRgbCameraDevice *camera = GetRgbCameraDevice();
  char text[128];
  std::snprintf(text, sizeof text, "[f:7][sz:24]RGB CAMERA DEVICE: %s",
                camera && camera->IsAvailable() ? "[c:0f0]ACTIVE" : "[c:f00]NOT ACTIVE");
  DrawFontSetText(GetDefaultFontSet(), kTestMenuRowX, kTestMenuFirstRowY, kCameraCheckTextPriority, text, nullptr, 1,
                  1, kCameraCheckWhite, kCameraCheckNoAdd, 0, kAnchorStart, kAnchorStart);
  if (!preview_.IsValid()) return;
  preview_.SetPosition(kCameraCheckPreviewX, kCameraCheckPreviewY);
  preview_.SetScale(kCameraCheckPreviewScale);
}

CProcess *CreateIOCameraCheckTestMenuScene() { return new CIOCameraCheckTestMenuScene; }
