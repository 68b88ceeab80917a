// Sprites: quads queued between Begin and End, drawn per texture, with
// the device state saved at Begin and put back at End.
#include <vector>

#include "core/device.h"
#include "core/object.h"
#include "d3dx/draw2d.h"

namespace d3d9lite {

namespace {

// Holds one reference on the device for its whole life and one on each queued texture until the
// queue is emptied. begun_ enforces the order: Draw, Flush and End fail outside a Begin, and a
// second Begin fails until End.
class Sprite final : public ID3DXSprite, public Counted {
 public:
  explicit Sprite(IDirect3DDevice9 *device) : Counted(1), device_(device) { device_->AddRef(); }
  ~Sprite() override {
    // Covers a sprite destroyed between Begin and End: the queue is dropped undrawn and the saved
    // state is released without being applied.
    ReleaseQueue();
    if (saved_) saved_->Release();
    device_->Release();
  }
  ULONG AddRef() override { return AddPublic(); }
  ULONG Release() override { return ReleasePublic(); }
  HRESULT GetDevice(IDirect3DDevice9 **ppDevice) override {
    if (!ppDevice) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *ppDevice = device_;
    return D3D_OK;
  }

  HRESULT Begin(DWORD flags) override {
    if (begun_) return D3DERR_INVALIDCALL;
    if (!(flags & D3DXSPRITE_DONOTSAVESTATE)) {
      // Runs before begun_ is set, so a failed Begin leaves the sprite closed. Without a saved
      // block, End restores nothing.
      HRESULT hr = device_->CreateStateBlock(D3DSBT_ALL, &saved_);
      if (FAILED(hr)) return hr;
    }
    flags_ = flags;
    begun_ = true;
    return D3D_OK;
  }

  HRESULT Draw(IDirect3DTexture9 *texture, const RECT *src, const D3DXVECTOR3 *center, const D3DXVECTOR3 *position,
               D3DCOLOR color) override {
    if (!begun_ || !texture) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    HRESULT hr = texture->GetLevelDesc(0, &desc);
    if (FAILED(hr)) return hr;
    RECT r = src ? *src : RECT{0, 0, (LONG)desc.Width, (LONG)desc.Height};
    float cx = center ? center->x : 0, cy = center ? center->y : 0;
    float px = position ? position->x : 0, py = position ? position->y : 0;
    float w = (float)desc.Width, h = (float)desc.Height;
    // Sizes are in texels and texture coordinates are fractions of level 0. On a 64 x 64 texture,
    // src (16, 0, 48, 32) with center (16, 16) and position (100, 50) gives a 32 x 32 quad at (84,
    // 34), u 0.25 to 0.75, v 0 to 0.5.
    Quad q{px - cx, py - cy, (float)(r.right - r.left), (float)(r.bottom - r.top),
           r.left / w, r.top / h, r.right / w, r.bottom / h, color};
    // Keeps the texture alive if the caller releases it before the flush; ReleaseQueue gives the
    // reference back.
    texture->AddRef();
    queue_.push_back({texture, q});
    return D3D_OK;
  }

  HRESULT Flush() override {
    if (!begun_) return D3DERR_INVALIDCALL;
    HRESULT result = D3D_OK;
    size_t i = 0;
    while (i < queue_.size()) {
      std::vector<Quad> run;
      IDirect3DTexture9 *texture = queue_[i].texture;
      // Only neighbours are joined, which keeps the drawing order: textures A, A, B, A make three
      // runs.
      for (; i < queue_.size() && queue_[i].texture == texture; i++) run.push_back(queue_[i].quad);
      HRESULT hr = DrawQuads(device_, texture, run, (flags_ & D3DXSPRITE_ALPHABLEND) != 0, false);
      // A failed run does not stop the later ones. The last failure is returned, and the queue is
      // emptied either way.
      if (FAILED(hr)) result = hr;
    }
    ReleaseQueue();
    return result;
  }

  HRESULT End() override {
    if (!begun_) return D3DERR_INVALIDCALL;
    // Must precede clearing begun_, which Flush checks, and applying the saved state. The state is
    // put back even when drawing failed.
    HRESULT hr = Flush();
    if (saved_) {
      saved_->Apply();
      saved_->Release();
      saved_ = nullptr;
    }
    begun_ = false;
    return hr;
  }

 protected:
  void OnUnused() override { delete this; }

 private:
  struct Queued {
    IDirect3DTexture9 *texture;
    Quad quad;
  };
  void ReleaseQueue() {
    for (Queued &q : queue_) q.texture->Release();
    queue_.clear();
  }

  IDirect3DDevice9 *device_;
  IDirect3DStateBlock9 *saved_ = nullptr;
  DWORD flags_ = 0;
  bool begun_ = false;
  std::vector<Queued> queue_;
};

}  // namespace

}  // namespace d3d9lite

// The new sprite starts with one reference, which belongs to the caller.
HRESULT D3DXCreateSprite(IDirect3DDevice9 *pDevice, ID3DXSprite **ppSprite) {
  if (!d3d9lite::AsDevice(pDevice) || !ppSprite) return D3DERR_INVALIDCALL;
  *ppSprite = new d3d9lite::Sprite(pDevice);
  return D3D_OK;
}
