#include "device-rgb-camera.h"

CRgbCameraDevice::~CRgbCameraDevice() { CRgbCameraDevice::Term(); }

void CRgbCameraDevice::Term() {
  if (camera_) {
    camera_->Release();
    camera_ = nullptr;
  }
  CIODeviceBase::Term();
}

bool CRgbCameraDevice::IsAvailable() { return camera_ && camera_->IsReady(); }

bool CRgbCameraDevice::IsCameraReady() { return CRgbCameraDevice::IsAvailable(); }

void CRgbCameraDevice::AttachCamera(CRgbCamera *camera) {
  if (camera_ == camera) return;
  if (camera_) camera_->Release();
  camera_ = camera;
}
