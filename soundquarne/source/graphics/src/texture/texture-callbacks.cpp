// The texture callbacks of the utility library: its package textures are
// device textures in registry B, filled through deferred uploads.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "kzm-heap.h"
#include "texture/texture-format.h"
#include "bitmapfont/texture-registry.h"
#include "texture/texture-uploads.h"
#include "tl2d-log.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

// Gives the utility library its functions for creating, filling and destroying textures and for
// memory, and holds the device and creation mode they use. CreateTexture returns the id in the
// package registry as the handle, SetTextureImage checks a rectangle and puts its rows into a
// pending upload, and FindTextureById finishes that upload before it hands the texture out. Device
// and mode are atomics read at each use, so a new mode affects only textures created later.
constexpr const char *kTag = "ixautils";
std::atomic<IDirect3DDevice9 *> g_device{nullptr};
std::atomic<int32_t> g_creationMode{kTextureModeDefault};

// Direct3D 9 does not allow dynamic or render target usage in the managed pool, so the named modes
// use the default pool and an unrecognised mode gets a managed texture with no usage flags.
void UsageAndPool(int32_t mode, DWORD *usage, D3DPOOL *pool) {
  *pool = D3DPOOL_DEFAULT;
  switch (mode) {
    case kTextureModeDefault: *usage = 0; return;
    case kTextureModeDynamic: *usage = D3DUSAGE_DYNAMIC; return;
    case kTextureModeRenderTarget: *usage = D3DUSAGE_RENDERTARGET; return;
    default: *usage = 0, *pool = D3DPOOL_MANAGED; return;
  }
}

// The handle is the id; -1 (all ones) when nothing was made.
uint32_t CreateTexture(int32_t format, int32_t width, int32_t height, int32_t, int32_t, int32_t,
                       int32_t) {
  D3DFORMAT deviceFormat = D3DFormat_Cast(format);
  if (deviceFormat == D3DFMT_UNKNOWN)
    OutputErrorLog(kTag, "CTexture::create_texture サポートされていないテクスチャフォーマットです。 format = %d",
                   format);
  DWORD usage;
  D3DPOOL pool;
  UsageAndPool(g_creationMode.load(), &usage, &pool);
  IDirect3DDevice9 *device = g_device.load();
  IDirect3DTexture9 *texture = nullptr;
  if (device == nullptr || width <= 0 || height <= 0 ||
      device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, usage,
                            deviceFormat, pool, &texture, nullptr) != D3D_OK) {
    OutputErrorLog(kTag, "CTexture::create_texture テクスチャの作成に失敗しました。");
    return static_cast<uint32_t>(-1);
  }
  int32_t id = PackageTextureRegistry().Add(texture);
  if (id < 0) {
    OutputErrorLog(kTag, "CTexture::create_texture テクスチャの登録に失敗しました。");
    // Without an id no handle leads to the texture, so its creation reference is dropped here.
    texture->Release();
  }
  return static_cast<uint32_t>(id);
}

void DestroyTexture(uint32_t handle) {
  int32_t id = static_cast<int32_t>(handle);
  // This lookup also finishes a pending upload, so that happens before the texture is released.
  IDirect3DTexture9 *texture = FindTextureById(id);
  if (texture == nullptr) return;
  // Installing null detaches the current replacement and returns it, so its reference can be
  // released here.
  IDirect3DTexture9 *replacement = SetTextureReplacement(id, nullptr);
  if (replacement != nullptr) replacement->Release();
  // The id goes before the reference, so that a later lookup cannot find a texture already
  // released.
  PackageTextureRegistry().Remove(id);
  texture->Release();
}

void SetTextureImage(uint32_t handle, int32_t format, int32_t, int32_t, int32_t x, int32_t y,
                     int32_t width, int32_t height, const void *pixels) {
  // Asks the registry directly, since FindTextureById would finish the pending upload on every
  // call, while several images may go into one texture.
  IDirect3DTexture9 *texture = PackageTextureRegistry().Get(static_cast<int32_t>(handle));
  if (texture == nullptr) {
    OutputErrorLog(kTag, "CTexture::set_texture_image テクスチャの取得に失敗。");
    return;
  }
  TextureFormatLayout layout;
  if (!GetTextureFormatLayout(format, &layout)) {
    OutputErrorLog(kTag, "CTexture::set_texture_image サポートされていないテクスチャフォーマットです。 format = %d",
                   format);
    return;
  }
  ImageRect rect = {x, y, width, height};
  // Checked before an upload is requested, so a refused rectangle starts none and CopyRows
  // receives only rectangles that fit.
  if (pixels == nullptr || !FitsTexture(texture, layout, rect)) {
    OutputErrorLog(kTag,
                   "CTexture::set_texture_image テクスチャに収まらない矩形です。 format = %d, x = %d, "
                   "y = %d, width = %d, height = %d",
                   format, x, y, width, height);
    return;
  }
  PendingUpload upload;
  if (!GetPendingUpload(g_device.load(), texture, pixels, &upload)) return;
  // Rows prepared with the package are in its staging already.
  if (!HoldsRows(upload, pixels)) CopyRows(format, layout, rect, static_cast<const uint8_t *>(pixels), upload);
}

void *TextureMallocCallback(void *ctxt, size_t size) {
  // A null old block makes this a plain allocation; the realloc callback passes the existing block
  // to the same function.
  void *block = kzm_heap_alloc(nullptr, static_cast<uint32_t>(size), 16);
  if (block == nullptr)
    OutputErrorLog("IXAUTILS_Texture", "%s(ctxt = %p, size = %d)", "IXAUTILS::CTexture::malloc_cb",
                   ctxt, static_cast<int>(size));
  return block;
}

void *TextureReallocCallback(void *ctxt, void *block, size_t size) {
  // Kept apart from block so that the old address can still be logged on failure. The old block is
  // not freed here.
  void *grown = kzm_heap_alloc(block, static_cast<uint32_t>(size), 16);
  if (grown == nullptr)
    OutputErrorLog("IXAUTILS_Texture", "%s(ctxt = %p, mem = %p, size = %d)",
                   "IXAUTILS::CTexture::realloc_cb", ctxt, block, static_cast<int>(size));
  return grown;
}

void TextureFreeCallback(void *, void *block) { kzm_heap_free(block); }

// Filled by position, so the order must follow the members of ixau_texture_callbacks; the fourth
// entry is left null.
const ixau_texture_callbacks kCallbacks = {&CreateTexture, &DestroyTexture, &SetTextureImage,
                                           nullptr,        &TextureMallocCallback, &TextureReallocCallback,
                                           &TextureFreeCallback};

}  // namespace

// No reference is added, so the device must stay alive for as long as it is stored here.
void SetTextureDevice(IDirect3DDevice9 *device) { g_device.store(device); }
IDirect3DDevice9 *GetTextureDevice() { return g_device.load(); }
void SetTextureCreationMode(int32_t mode) { g_creationMode.store(mode); }
int32_t GetTextureCreationMode() { return g_creationMode.load(); }

const ixau_texture_callbacks *GetTextureCallbacks() { return &kCallbacks; }

IDirect3DTexture9 *FindTextureById(int32_t id) {
  // The game registry is asked first, so its texture wins for an id found in both.
  IDirect3DTexture9 *texture = GameTextureRegistry().Get(id);
  if (texture == nullptr) texture = PackageTextureRegistry().Get(id);
  if (texture == nullptr) {
    OutputErrorLog("CTexture", "no such texture: id %d", id);
    return nullptr;
  }
  // Rows from SetTextureImage may still be waiting for upload, so a caller that fetched the
  // texture without this step could draw it before its pixels arrive.
  FinishPendingUpload(g_device.load(), texture);
  return texture;
}

}  // namespace TL2D
