// The texture and sampler states of a draw, and its pixel shader.
#include "ixa-utils.h"
#include "render/directx.h"
#include "tl2d-package.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

constexpr int32_t kMaxAnisotropy = 16;

struct SamplerStates {
  D3DTEXTUREFILTERTYPE min, mag;
  D3DTEXTUREADDRESS u, v;
};

// The utility library's wrap modes: 0, 1 clamp, 2 repeat, 3 mirror.
D3DTEXTUREADDRESS AddressOf(uint8_t wrap) {
  switch (wrap) {
    case 2: return D3DTADDRESS_WRAP;
    case 3: return D3DTADDRESS_MIRROR;
    default: return D3DTADDRESS_CLAMP;
  }
}

// Its filters: 0, 1, 3, 5 nearest; 2, 4, 6 linear; 7 anisotropic.
D3DTEXTUREFILTERTYPE FilterOf(uint8_t filter) {
  switch (filter) {
    case 2:
    case 4:
    case 6: return D3DTEXF_LINEAR;
    case 7: return D3DTEXF_ANISOTROPIC;
    default: return D3DTEXF_POINT;
  }
}

// A draw names a game texture, a texture record of the utility library
// or, for the library's mesh shapes, the host handle the record keeps (a
// package texture's id, which has no record kind in its top bits); the
// handle alone gives no sampler states, so those keep the defaults.
IDirect3DTexture9 *FindDrawTexture(int32_t id, SamplerStates *states) {
  if (LookUpGameTexture(id) != nullptr) {
    *states = {D3DTEXF_ANISOTROPIC, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP};
    return FindTextureById(id);
  }
  if (GetIdKind(static_cast<uint32_t>(id)) == 0) return FindTextureById(id);
  ixau_texture_record record = {};
  if (ixau_ftexture_get(&record, id) == 0) {
    *states = {FilterOf(record.min_filter), FilterOf(record.mag_filter), AddressOf(record.wrap_s),
               AddressOf(record.wrap_t)};
  }
  // A package texture with a recoloured stand-in draws as the stand-in.
  return FindTextureWithReplacement(static_cast<int32_t>(ixau_ftexture_get_handle(id)));
}

void ApplyShaderRecord(CDirectX *dx, const ShaderRecord *shader) {
  SelectShaderByIndex(&dx->pixelShaders, shader->index);
  const float *p = shader->parameters;
  switch (shader->index) {
    case kShaderIndexNone:
      if (shader->callback != nullptr) shader->callback(dx->device, shader->user);
      return;
    case kShaderIndexRasterScroll:
      SetRasterScroll(&dx->pixelShaders, p[0], p[1], p[2]);
      return;
    case kShaderIndexHsv: {
      const float hsv[4] = {p[0] / 360.0f, p[1] / 100.0f, p[2] / 100.0f, 0.0f};
      dx->device->SetPixelShaderConstantF(1, hsv, 1);
      return;
    }
    case kShaderIndexBase:
      ApplyFilters(dx);
      return;
    default:
      return;
  }
}

void SetSamplerStates(IDirect3DDevice9 *device, const SamplerStates &states) {
  device->SetSamplerState(0, D3DSAMP_MINFILTER, states.min);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, states.mag);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, states.u);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, states.v);
  if (states.min == D3DTEXF_ANISOTROPIC || states.mag == D3DTEXF_ANISOTROPIC)
    device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, kMaxAnisotropy);
}

}  // namespace

void BindTexture(CDirectX *dx, int32_t textureId, const ShaderRecord *shader) {
  SamplerStates states = {D3DTEXF_POINT, D3DTEXF_POINT, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP};
  if (textureId < 1) {
    dx->device->SetTexture(0, dx->white);
    ApplyFilters(dx);
    SetSamplerStates(dx->device, states);
    return;
  }
  dx->device->SetTexture(0, FindDrawTexture(textureId, &states));
  if (shader == nullptr) {
    ApplyFilters(dx);
  } else {
    if ((shader->flags & 0x80000001u) == 0x80000001u) {
      states.min = D3DTEXF_ANISOTROPIC;
      states.mag = D3DTEXF_LINEAR;
    }
    ApplyShaderRecord(dx, shader);
  }
  SetSamplerStates(dx->device, states);
}

}  // namespace TL2D
