// The singly owned texture wrapper.
#include "texture-game/game-texture.h"

namespace TL2D {

// Wraps a device texture for a single owner, with its registry id and a region covering all of it.
// The constructor adds a reference of its own, which the destructor releases after unregistering
// the id.
IxaTexture::IxaTexture(IDirect3DTexture9 *texture) : texture_(texture) {
  if (texture_ != nullptr) texture_->AddRef();
  textureId_ = RegisterGameTextureOrWhite(texture_);
  info_ = WholeTextureRegion(textureId_);
}

IxaTexture::~IxaTexture() {
  if (textureId_ != 0) UnregisterGameTexture(textureId_);
  if (texture_ != nullptr) texture_->Release();
}

// Valid only for an object made with new, and no member may be used afterwards.
void IxaTexture::Delete() { delete this; }

TextureRegion IxaTexture::MakeInfoUV(float u0, float v0, float u1, float v1, float du,
                                     float dv) const {
  return MakeTextureRegion(textureId_, u0, v0, u1, v1, du, dv);
}

TextureRegion IxaTexture::MakeInfoScaled(float du, float dv) const {
  return MakeInfoUV(0.0f, 0.0f, 1.0f, 1.0f, du, dv);
}

TextureRegion IxaTexture::MakeInfoPixels(int32_t width, int32_t height, float a, float b) const {
  return MakeTextureRegionInPixels(textureId_, width, height, a, b);
}

TextureRegion IxaTexture::MakeInfoSized(float a, float b) const {
  return MakeInfoPixels(info_.displayWidth, info_.displayHeight, a, b);
}

IDirect3DSurface9 *IxaTexture::GetSurface() const { return GetLevel0Surface(texture_); }

TextureLock IxaTexture::Lock(DWORD flags) { return LockLevel0(texture_, flags); }

void IxaTexture::Unlock() {
  if (texture_ != nullptr) texture_->UnlockRect(0);
}

IxaTexturePtr CreateIxaTexture(UINT width, UINT height, DWORD usage, D3DFORMAT format) {
  IDirect3DTexture9 *texture = CreateGameDeviceTexture(width, height, 1, usage, format);
  IxaTexturePtr wrapper(new IxaTexture(texture));
  // Creation gave one reference and the wrapper added a second. Dropping the first leaves the
  // texture's lifetime to the wrapper.
  if (texture != nullptr) texture->Release();
  return wrapper;
}

IxaTexturePtr &WrapIxaTexture(IxaTexturePtr &field, IDirect3DTexture9 *texture) {
  // The new wrapper exists before reset destroys the old one, so wrapping the same texture again
  // does not let its reference count reach zero in between.
  field.reset(new IxaTexture(texture));
  return field;
}

}  // namespace TL2D
