// The camera preview test of the developer table: the cabinet camera's
// picture at three quarters size with its frame statistics, and the
// camera's image properties, one selected at a time, stepped, reset and
// written back. A frame whose drop or error counters moved sounds a beep.
#ifndef DEVTEST_CAMERA_H
#define DEVTEST_CAMERA_H

#include <cstdint>
#include <memory>
#include <vector>

#include "devtest-registry.h"
#include "media-camera.h"
#include "tl2d-sprite.h"

namespace TeldaneTest {

// The selected property after a move, wrapped over the keys; with no key
// (no camera reports any) the index stays 0 and false says there is no
// property to act on.
bool SelectCameraKey(int32_t *index, int32_t move, int32_t key_count);

class SimpleCameraPreviewTest : public ITest {
 public:
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;
  ~SimpleCameraPreviewTest() override;

 private:
  void DrawProperty(int32_t row, int32_t key);

  std::shared_ptr<CameraTexture> camera_;
  std::shared_ptr<PlayVideoApp::CameraProcAmpController> controller_;
  TL2D::CSprite *preview_ = nullptr;
  std::vector<int32_t> keys_;
  int32_t selected_ = 0;
  PlayVideoApp::CameraFrameStats last_ = {};
};

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateSimpleCameraPreviewTest();

#endif
