// The play camera: a left-handed perspective looking at the lanes from
// above and behind. Its angle is measured in the y-z plane between the
// look-at point and the eye; the setters move the eye and leave the view
// to UpdateView, which the owner runs once a frame.
#include <cmath>

#include "play-field.h"

namespace {

constexpr float kFov = 0.7853982f, kNear = 1.0f, kFar = 1000.0f, kPlayFar = 5000.0f;
constexpr float kPlayBottom = 0.3033854f;

}  // namespace

bool cCamera3d::Init(IDirect3DDevice9 *d) {
  D3DVIEWPORT9 viewport = {};
  if (d == nullptr || d->GetViewport(&viewport) != D3D_OK || viewport.Height == 0) return false;
  device = d;
  fov = kFov, zNear = kNear, zFar = kFar;
  D3DXMatrixPerspectiveFovLH(&projection, fov, (float)viewport.Width / (float)viewport.Height,
                             zNear, zFar);
  eye = D3DXVECTOR3(0, 0, -100);
  lookAt = D3DXVECTOR3(0, 0, 0);
  up = D3DXVECTOR3(0, 1, 0);
  UpdateView();
  return true;
}

bool cCamera3d::InitPlayCamera() {
  if (!Init(Get3dDevice())) return false;
  float t = std::tan(3.14159265f / 4);
  zFar = kPlayFar;
  D3DXMatrixPerspectiveOffCenterLH(&projection, -2 * t, 2 * t, kPlayBottom - t, t + kPlayBottom,
                                   kNear, kPlayFar);
  SetRadius(kPlayCameraRadius);
  SetAngle(kPlayCameraAngle);
  UpdateView();
  return true;
}

float cCamera3d::UpdateView() {
  D3DXMatrixLookAtLH(&view, &eye, &lookAt, &up);
  viewProjection = view * projection;
  float dx = eye.x - lookAt.x, dy = eye.y - lookAt.y, dz = eye.z - lookAt.z;
  distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  return distance;
}

float cCamera3d::GetAngle() const { return std::atan2(eye.y - lookAt.y, lookAt.z - eye.z); }

float cCamera3d::GetRadius() const {
  float dy = eye.y - lookAt.y, dz = eye.z - lookAt.z;
  return std::sqrt(dy * dy + dz * dz);
}

void cCamera3d::SetAngle(float a) {
  float r = GetRadius();
  eye.z = lookAt.z - std::cos(a) * r;
  eye.y = lookAt.y + std::sin(a) * r;
  up = D3DXVECTOR3(0, std::cos(a), std::sin(a));
}

void cCamera3d::SetRadius(float r) {
  float a = GetAngle();
  eye.z = lookAt.z - std::cos(a) * r;
  eye.y = lookAt.y + std::sin(a) * r;
}

void cCamera3d::SetRoll(float a) { up = D3DXVECTOR3(std::sin(a), std::cos(a), 0); }

void cCamera3d::CopyPose(const cCamera3d &o) {
  eye = o.eye;
  lookAt = o.lookAt;
  up = o.up;
}

void cCamera3d::Apply() {
  if (!device) return;
  device->SetTransform(D3DTS_PROJECTION, &projection);
  device->SetTransform(D3DTS_VIEW, &view);
}
