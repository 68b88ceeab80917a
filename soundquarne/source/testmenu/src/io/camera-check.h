// CIOCameraCheckTestMenuScene (CAMERA CHECK): whether the RGB camera runs,
// and what it sees, in a half-size sprite over the chain's texture.
#ifndef TESTMENU_IO_CAMERA_CHECK_H
#define TESTMENU_IO_CAMERA_CHECK_H

#include <memory>
#include <vector>

#include "media-camera.h"
#include "page/test-menu-page.h"
#include "testmenu-base.h"
#include "tl2d-sprite.h"

class CIOCameraCheckTestMenuScene : public CTestMenuPage<CIOCameraCheckTestMenuScene> {
 public:
  bool AttachPage(intptr_t data) override;
  void MovePage(bool returned) override;
  void DrawPage() override;

  // Without a camera texture the sprite has no layer.
  const TL2D::CSprite &Preview() const { return preview_; }

 private:
  std::shared_ptr<CameraTexture> pipeline_;
  std::shared_ptr<PlayVideoApp::CameraProcAmpController> controller_;
  std::vector<int32_t> keys_;
  // After the pipeline, so that it goes first: it shows the pipeline's
  // texture.
  TL2D::CSprite preview_;
};

#endif
