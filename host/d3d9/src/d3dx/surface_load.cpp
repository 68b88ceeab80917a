// Copies between surfaces through the helper image form: any format to
// any, scaled by a D3DX filter, into compressed formats too.
#include "core/device.h"
#include "d3dx/image.h"

using namespace d3d9lite;

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9 *pDestSurface, const PALETTEENTRY *, const RECT *pDestRect,
                                   IDirect3DSurface9 *pSrcSurface, const PALETTEENTRY *, const RECT *pSrcRect,
                                   DWORD filter, D3DCOLOR colorKey) {
  Surface *dst = AsSurface(pDestSurface), *src = AsSurface(pSrcSurface);
  if (!dst || !src) return D3DERR_INVALIDCALL;
  // A null rectangle means the whole surface.
  RECT from = pSrcRect ? *pSrcRect : RECT{0, 0, (LONG)src->desc().Width, (LONG)src->desc().Height};
  RECT to = pDestRect ? *pDestRect : RECT{0, 0, (LONG)dst->desc().Width, (LONG)dst->desc().Height};
  // A target's newest pixels may be outside its shadow, so they are brought in before ReadSurface
  // looks there. Executor calls need the device lock, held just for this step.
  if (src->IsRenderTarget()) {
    std::lock_guard<std::recursive_mutex> guard(src->device()->mutex());
    src->device()->executor().ReadBack(src);
  }
  ArgbImage image;
  HRESULT hr = ReadSurface(*src, from, &image);
  if (FAILED(hr)) return hr;
  // Keyed before resizing, so that the key meets the source's own colours and not filtered ones.
  ApplyColorKey(image, colorKey);
  // Checked here because ResizeImage runs before WriteSurface can refuse the rectangle.
  if (to.right <= to.left || to.bottom <= to.top) return D3DERR_INVALIDCALL;
  return WriteSurface(*dst, to, ResizeImage(image, to.right - to.left, to.bottom - to.top, filter));
}
