// Texture creation and image loading of the helper library.
#include <fstream>

#include "core/device.h"
#include "d3dx/image.h"

namespace d3d9lite {

// Powers of two stay as they are: 256 gives 256, 300 gives 512, and 0 gives 1.
static UINT NextPow2(UINT v) {
  UINT p = 1;
  while (p < v) p <<= 1;
  return p;
}

// A size the caller left to the library: the image's, rounded up to a
// power of two unless asked otherwise.
static UINT ChooseSide(UINT asked, UINT image_side) {
  // For an image side of 300 these two values give 300, while 0 or D3DX_DEFAULT gives 512. Any
  // other size is taken as asked, power of two or not.
  if (asked == D3DX_DEFAULT_NONPOW2 || asked == D3DX_FROM_FILE) return image_side;
  if (asked == 0 || asked == D3DX_DEFAULT) return NextPow2(image_side);
  return asked;
}

// A result of 0 makes CreateTexture build the whole chain, and an asked 0 passes through with the
// same meaning. Larger requests are cut to the chain's length: 256x64 has 9 levels, so 12 becomes
// 9.
static UINT ChooseLevels(UINT asked, UINT width, UINT height) {
  if (asked == D3DX_FROM_FILE) return 1;
  if (asked == D3DX_DEFAULT) return 0;
  UINT chain = 1;
  // The longer side decides the length; the shorter one waits at 1. Odd sides round down, as 5, 2,
  // 1.
  for (; width > 1 || height > 1; chain++) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
  }
  return asked > chain ? chain : asked;
}

// Target formats the device cannot render to become A8R8G8B8; compressed
// sides round up to whole blocks.
static void FitRequest(UINT *width, UINT *height, DWORD usage, D3DFORMAT *format) {
  const FormatInfo *info = FindFormat(*format);
  if ((usage & D3DUSAGE_RENDERTARGET) && (!info || !info->render_target)) *format = D3DFMT_A8R8G8B8;
  // Looked up again because the format may just have been replaced, and A8R8G8B8 needs no
  // rounding. A compressed 30x10 request becomes 32x12. A format not in the table passes unchanged
  // unless a render target is asked for.
  info = FindFormat(*format);
  if (info && info->block) {
    *width = (*width + 3) / 4 * 4;
    *height = (*height + 3) / 4 * 4;
  }
}

// WriteSurface refuses an image that is not exactly the rectangle's size, so any difference is
// evened out here first.
static HRESULT FillLevel(Surface &surface, const ArgbImage &image) {
  const D3DSURFACE_DESC &desc = surface.desc();
  RECT whole{0, 0, (LONG)desc.Width, (LONG)desc.Height};
  if (image.width == desc.Width && image.height == desc.Height) return WriteSurface(surface, whole, image);
  return WriteSurface(surface, whole, ResizeImage(image, desc.Width, desc.Height, D3DX_FILTER_POINT));
}

// Each level is made from the one above it, not from the top image, and the first failure ends the
// loop.
static HRESULT FillLevels(Texture &texture, const ArgbImage &top, DWORD mip_filter) {
  HRESULT hr = FillLevel(texture.level(0), top);
  // With automatic mipmaps only level 0 is written; MarkPending below leaves the others to be
  // generated.
  unsigned count = (texture.usage() & D3DUSAGE_AUTOGENMIPMAP) ? 1 : texture.levels();
  ArgbImage level;
  for (unsigned i = 1; i < count && SUCCEEDED(hr); i++) {
    // From level 2 on this refers to the same object that is assigned below. That works because
    // the new image is complete before it replaces the old one.
    const ArgbImage &above = i == 1 ? top : level;
    const D3DSURFACE_DESC &desc = texture.level(i).desc();
    // Only the low byte names the filter; the bits above it are flags. Everything but
    // D3DX_FILTER_NONE, D3DX_DEFAULT included, is halved.
    level = (mip_filter & 0xff) == D3DX_FILTER_NONE ? ResizeImage(above, desc.Width, desc.Height, mip_filter)
                                                    : HalveImage(above);
    hr = FillLevel(texture.level(i), level);
  }
  if (texture.usage() & D3DUSAGE_AUTOGENMIPMAP) texture.MarkPending();
  return hr;
}

}  // namespace d3d9lite

using namespace d3d9lite;

HRESULT D3DXCreateTexture(IDirect3DDevice9 *pDevice, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9 **ppTexture) {
  if (!pDevice || !ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  if (width == 0 || width == D3DX_DEFAULT) width = 256;
  if (height == 0 || height == D3DX_DEFAULT) height = 256;
  if (format == D3DFMT_UNKNOWN) format = D3DFMT_A8R8G8B8;
  // The sides must be final before ChooseLevels counts the chain from them.
  FitRequest(&width, &height, usage, &format);
  return pDevice->CreateTexture(width, height, ChooseLevels(mipLevels, width, height), usage, format, pool, ppTexture,
                                nullptr);
}

HRESULT D3DXGetImageInfoFromFileInMemory(const void *pSrcData, UINT srcDataSize, D3DXIMAGE_INFO *pSrcInfo) {
  if (!pSrcData || srcDataSize == 0 || !pSrcInfo) return D3DERR_INVALIDCALL;
  // No image is passed, so the caller gets the description alone.
  return DecodePng(pSrcData, srcDataSize, nullptr, pSrcInfo);
}

// The caller's outputs are filled at the very end: after a failure *ppTexture is null and pSrcInfo
// is untouched.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9 *pDevice, const void *pSrcData, UINT srcDataSize,
                                            UINT width, UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO *pSrcInfo, PALETTEENTRY *, IDirect3DTexture9 **ppTexture) {
  if (!pDevice || !pSrcData || srcDataSize == 0 || !ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  ArgbImage image;
  D3DXIMAGE_INFO info;
  HRESULT hr = DecodePng(pSrcData, srcDataSize, &image, &info);
  if (FAILED(hr)) return hr;
  // Done at the original size, before filtering can blend the key colour with its neighbours.
  ApplyColorKey(image, colorKey);
  width = ChooseSide(width, info.Width);
  height = ChooseSide(height, info.Height);
  if (format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE) format = info.Format;
  FitRequest(&width, &height, usage, &format);
  // Held locally so that a texture whose filling fails can be released without the caller having
  // seen it.
  IDirect3DTexture9 *created = nullptr;
  hr = pDevice->CreateTexture(width, height, ChooseLevels(mipLevels, width, height), usage, format, pool, &created,
                              nullptr);
  if (FAILED(hr)) return hr;
  // Resized here with the caller's filter; otherwise FillLevel would do it with point sampling.
  if (image.width != width || image.height != height) image = ResizeImage(image, width, height, filter);
  hr = FillLevels(*AsTexture(created), image, mipFilter);
  if (FAILED(hr)) {
    created->Release();
    return hr;
  }
  if (pSrcInfo) *pSrcInfo = info;
  *ppTexture = created;
  return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9 *pDevice, LPCSTR pSrcFile, UINT width, UINT height,
                                     UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                     DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO *pSrcInfo,
                                     PALETTEENTRY *pPalette, IDirect3DTexture9 **ppTexture) {
  if (!pDevice || !pSrcFile || !ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  std::ifstream file(pSrcFile, std::ios::binary);
  if (!file) return D3DERR_NOTFOUND;
  // A folder opens like a file but fails its first read; the stream's own
  // read turns that into its bad state where the buffer iterator would throw.
  std::vector<char> bytes;
  char chunk[4096];
  // A short last read fails the stream but still counts its bytes, hence the gcount test. A file
  // of 5000 bytes gives 4096, then 904, then 0, which ends the loop.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0)
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
  if (file.bad()) return D3DERR_NOTFOUND;
  // An empty file is reported as bad data here; passed on, its zero size would come back as an
  // invalid call.
  if (bytes.empty()) return D3DXERR_INVALIDDATA;
  return D3DXCreateTextureFromFileInMemoryEx(pDevice, bytes.data(), (UINT)bytes.size(), width, height, mipLevels,
                                             usage, format, pool, filter, mipFilter, colorKey, pSrcInfo, pPalette,
                                             ppTexture);
}
