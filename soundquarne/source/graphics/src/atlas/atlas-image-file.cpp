// Image files as atlas cells: the file is decoded into a texture of its
// own size, whose level 0 is scaled into the cell and then let go.
#include "kzm-log.h"
#include "tl2d-device-utils.h"
#include "tl2d-texture-atlas.h"

namespace TL2D {

int32_t AddImageFileToAtlas(CIxaTextureAtlas *atlas, const char *path, int32_t cellWidth,
                            int32_t cellHeight) {
  IDirect3DTexture9 *texture = LoadTextureFile(path);
  if (texture == nullptr) {
    log_warning("AtlasGen", "Loading %s FAILED.", path);
    return 0;
  }
  IDirect3DSurface9 *surface = GetTopSurface(texture);
  int32_t cell = 0;
  D3DSURFACE_DESC desc = {};
  if (surface != nullptr && surface->GetDesc(&desc) == D3D_OK)
    cell = atlas->Add(surface, 0, 0, static_cast<int32_t>(desc.Width),
                      static_cast<int32_t>(desc.Height), cellWidth, cellHeight);
  if (surface != nullptr) surface->Release();
  texture->Release();
  return cell;
}

}  // namespace TL2D
