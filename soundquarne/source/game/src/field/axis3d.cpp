// The background viewer's axes: three lines from the origin, drawn with
// whatever world, view and projection the device holds.
#include "play-field.h"

namespace {

struct AxisVertex {
  float x, y, z;
  D3DCOLOR color;
};
constexpr DWORD kAxisFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr D3DCOLOR kRed = D3DCOLOR_ARGB(255, 255, 0, 0), kGreen = D3DCOLOR_ARGB(255, 0, 255, 0),
                   kBlue = D3DCOLOR_ARGB(255, 0, 0, 255);

}  // namespace

void CAxis3d::Draw() {
  IDirect3DDevice9 *device = Get3dDevice();
  if (!device) return;
  const float l = length_;
  const AxisVertex lines[] = {{0, 0, 0, kRed},  {l, 0, 0, kRed},  {0, 0, 0, kGreen},
                              {0, l, 0, kGreen}, {0, 0, 0, kBlue}, {0, 0, l, kBlue}};
  device->SetVertexShader(nullptr);
  device->SetPixelShader(nullptr);
  device->SetTexture(0, nullptr);
  device->SetFVF(kAxisFvf);
  device->DrawPrimitiveUP(D3DPT_LINELIST, 3, lines, sizeof(AxisVertex));
}
