// The shared texture wrapper.
#include "texture-game/game-texture.h"

namespace TL2D {

// Wraps a device texture together with its registry id and a region covering all of it, for shared
// ownership. One constructor creates the texture and the other adds a reference to an existing
// one, so both end up holding one reference of their own. Each then registers the texture, and the
// destructor unregisters it before releasing. The MakeInfo methods only compute regions from the
// stored id.
IxaTextureEx::IxaTextureEx(UINT width, UINT height, DWORD usage, D3DFORMAT format, bool mipmaps) {
  UINT levels = mipmaps ? 0 : 1;
  if (mipmaps) usage |= D3DUSAGE_AUTOGENMIPMAP;
  texture_ = CreateGameDeviceTexture(width, height, levels, usage, format);
  if (texture_ != nullptr && mipmaps) {
    // A null rectangle marks the whole texture as changed, so the smaller levels are generated
    // from all of level 0.
    texture_->AddDirtyRect(nullptr);
    texture_->GenerateMipSubLevels();
  }
  textureId_ = RegisterGameTextureOrWhite(texture_);
  info_ = WholeTextureRegion(textureId_);
}

IxaTextureEx::IxaTextureEx(IDirect3DTexture9 *texture) : texture_(texture) {
  // The caller keeps its own reference and may release it once the wrapper exists, as
  // LoadSharedTextureFile does.
  if (texture_ != nullptr) texture_->AddRef();
  textureId_ = RegisterGameTextureOrWhite(texture_);
  info_ = WholeTextureRegion(textureId_);
}

IxaTextureEx::~IxaTextureEx() {
  if (textureId_ != 0) UnregisterGameTexture(textureId_);
  textureId_ = 0;
  if (texture_ != nullptr) texture_->Release();
  texture_ = nullptr;
  info_ = TextureRegion{};
}

IDirect3DTexture9 *IxaTextureEx::GetTexture() const {
  // The added reference belongs to the caller, who must release it. Null comes back when the
  // wrapper is registered with the white texture.
  if (texture_ != nullptr) texture_->AddRef();
  return texture_;
}

TextureRegion IxaTextureEx::MakeInfoUV(float u0, float v0, float u1, float v1, float du,
                                       float dv) const {
  return MakeTextureRegion(textureId_, u0, v0, u1, v1, du, dv);
}

TextureRegion IxaTextureEx::MakeInfoScaled(float du, float dv) const {
  return MakeInfoUV(0.0f, 0.0f, 1.0f, 1.0f, du, dv);
}

TextureRegion IxaTextureEx::MakeInfoPixels(int32_t width, int32_t height, float a, float b) const {
  return MakeTextureRegionInPixels(textureId_, width, height, a, b);
}

TextureRegion IxaTextureEx::MakeInfoSized(float a, float b) const {
  return MakeInfoPixels(info_.displayWidth, info_.displayHeight, a, b);
}

IDirect3DSurface9 *IxaTextureEx::GetSurface() const { return GetLevel0Surface(texture_); }

// Discarding drops the former contents, so the caller has to write all of level 0 before Unlock.
TextureLock IxaTextureEx::Lock() { return LockLevel0(texture_, D3DLOCK_DISCARD); }

void IxaTextureEx::Unlock() {
  if (texture_ != nullptr) texture_->UnlockRect(0);
}

D3DSURFACE_DESC IxaTextureEx::GetLevelDesc() const {
  D3DSURFACE_DESC desc = {};
  // A null texture or a failed query gives a description of zeros.
  if (texture_ != nullptr && texture_->GetLevelDesc(0, &desc) != D3D_OK) desc = {};
  return desc;
}

IxaTextureExPtr MakeSharedIxaTextureEx(IDirect3DTexture9 *texture) {
  return std::make_shared<IxaTextureEx>(texture);
}

IxaTextureExPtr MakeSharedIxaTextureEx(UINT width, UINT height, DWORD usage, D3DFORMAT format,
                                       bool mipmaps) {
  return std::make_shared<IxaTextureEx>(width, height, usage, format, mipmaps);
}

IxaTextureExPtr MakeSharedRenderTexture300() {
  return MakeSharedIxaTextureEx(300, 300, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, false);
}

}  // namespace TL2D
