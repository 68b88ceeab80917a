// The RGB camera's table entry. It holds the camera object the camera
// screens use; the shell attaches one when the game's configuration names
// a capture, else no camera is ready.
#ifndef DEVICE_RGB_CAMERA_H
#define DEVICE_RGB_CAMERA_H

#include <cstdint>

#include "device-base.h"

// A camera as the device uses it: whether it delivers pictures, and its
// release when the device lets it go.
class CRgbCamera {
 public:
  virtual ~CRgbCamera() = default;
  virtual bool IsReady() = 0;
  virtual void Release() = 0;
};

class CRgbCameraDevice : public CIODeviceBase {
 public:
  ~CRgbCameraDevice() override;
  // Answers true without marking the device initialised.
  bool Init() override { return true; }
  // Releases the camera object, if one is held.
  void Term() override;
  bool IsAvailable() override;
  virtual bool IsCameraReady();
  virtual void SetCameraOption(int32_t) {}
  virtual CRgbCamera *GetCamera() { return camera_; }
  // The device holds the camera from now on and releases it at Term (an
  // earlier camera is released first).
  void AttachCamera(CRgbCamera *camera);

 private:
  CRgbCamera *camera_ = nullptr;
};

#endif
