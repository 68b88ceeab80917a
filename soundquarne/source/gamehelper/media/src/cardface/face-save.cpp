// The rendered face leaves its render target as a bitmap in memory through
// the graphics layer; the first save is thrown away, as the target's last
// draw may not have reached the texture yet.
#include "d3d9lite/d3dx9.h"
#include "gamehelper-card-face.h"

namespace {

ID3DXBuffer *save_bitmap(IDirect3DTexture9 *texture) {
  ID3DXBuffer *buffer = nullptr;
  if (FAILED(D3DXSaveTextureToFileInMemory(&buffer, D3DXIFF_BMP, texture, nullptr))) return nullptr;
  return buffer;
}

}  // namespace

bool SaveRealGeneratorFaceImage(RealGeneratorSlot *slot, IDirect3DTexture9 *render_target) {
  if (!render_target) return false;
  if (ID3DXBuffer *first = save_bitmap(render_target)) first->Release();
  ID3DXBuffer *bitmap = save_bitmap(render_target);
  if (!bitmap) return false;
  bool built = BuildRealGeneratorPrintImage(slot, (const uint8_t *)bitmap->GetBufferPointer(),
                                            bitmap->GetBufferSize());
  bitmap->Release();
  return built;
}
