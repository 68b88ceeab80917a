// CIOCameraCheckTestMenuScene (CAMERA CHECK): whether the RGB camera runs.
// The camera chain and its property controller are built for the visit
// (the controller reads the camera's properties when it is built), so the
// chain's frames keep flowing while the check shows its status.
#include <cstdio>
#include <memory>
#include <vector>

#include "device-rgb-camera.h"
#include "device-table.h"
#include "media-camera.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "ui-default-font-set.h"

namespace {

constexpr int32_t kTextPriority = 30;
const float kWhite[4] = {1, 1, 1, 1};
const float kNoAdd[4] = {0, 0, 0, 0};

class CIOCameraCheckTestMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override {
    CBaseTestMenuScene::OnAttach(data);
    SetTitle("I/O CHECK");
    SetSubtitle("CAMERA CHECK");
    SetFooter(kFooterExitOnly);
    pipeline_ = CreateCameraPipeline();
    controller_ = std::make_shared<PlayVideoApp::CameraProcAmpController>();
    keys_ = controller_->GetKeys();
    return true;
  }
  void OnMove(bool returned, intptr_t data) override {
    CBaseTestMenuScene::OnMove(returned, data);
    if (pipeline_) pipeline_->Update();
    if (IsTestMenuKeyPressed(kTestKeysExecute)) ReturnProcess(0);
  }
  void OnRender() override {
    CBaseTestMenuScene::OnRender();
    CRgbCameraDevice *camera = GetRgbCameraDevice();
    char text[128];
    std::snprintf(text, sizeof text, "[f:7][sz:24]RGB CAMERA DEVICE: %s",
                  camera && camera->IsAvailable() ? "[c:0f0]ACTIVE" : "[c:f00]NOT ACTIVE");
    DrawFontSetText(GetDefaultFontSet(), kTestMenuRowX, kTestMenuFirstRowY, kTextPriority, text,
                    nullptr, 1, 1, kWhite, kNoAdd, 0, kAnchorStart, kAnchorStart);
  }

 private:
  std::shared_ptr<CameraTexture> pipeline_;
  std::shared_ptr<PlayVideoApp::CameraProcAmpController> controller_;
  std::vector<int32_t> keys_;
};

}  // namespace

CProcess *CreateIOCameraCheckTestMenuScene() { return new CIOCameraCheckTestMenuScene; }
