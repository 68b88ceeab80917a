// Textures of the models' image files, each with an id of its own; the
// record i describes texture i.
#include "d3d9lite/d3dx9.h"
#include "nullkit/application.h"

// Loads image files as Direct3D textures and finds or releases them by the id in their record.
// Records and textures sit in two parallel vectors, so an insertion or removal must change both at
// the same index. The manager owns the records and one reference to each texture; the pointers it
// returns are borrowed and end with ReleaseTextureById or the manager itself.
LAppTextureManager::~LAppTextureManager() {
  for (IDirect3DTexture9 *texture : textures_) texture->Release();
  for (TextureInfo *record : records_) delete record;
}

// The path is not looked up first, so loading one file twice gives two textures with two ids. On
// failure nothing is stored and no id is used up.
const TextureInfo *LAppTextureManager::CreateTextureFromImageFile(const std::string &path,
                                                                  IDirect3DDevice9 *device) {
  uint32_t size = 0;
  uint8_t *bytes = LoadFileBytes(path.c_str(), &size);
  IDirect3DTexture9 *texture = nullptr;
  D3DXIMAGE_INFO info = {};
  // Starting from a failure sends a missing file or device down the same error path as a failed
  // decode.
  HRESULT hr = E_FAIL;
  if (bytes != nullptr && device != nullptr) {
    hr = D3DXCreateTextureFromFileInMemoryEx(device, bytes, size, D3DX_DEFAULT, D3DX_DEFAULT, 0, 0,
                                             D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, D3DX_FILTER_BOX | D3DX_FILTER_DITHER_DIFFUSION,
                                             D3DX_DEFAULT, 0, &info, nullptr, &texture);
  }
  if (bytes != nullptr) ReleaseFileBytes(bytes);
  if (FAILED(hr) || texture == nullptr) {
    LogPrint("Texture Load Error : %s", path.c_str());
    if (texture != nullptr) texture->Release();
    return nullptr;
  }
  // Ids only grow: with last_id_ at 2 the next is 3, even if 2 has been released. The size is that
  // of the image in the file, which D3DX may round up for the texture.
  TextureInfo *record = new TextureInfo{last_id_ + 1, static_cast<int32_t>(info.Width),
                                        static_cast<int32_t>(info.Height), path};
  textures_.push_back(texture);
  records_.push_back(record);
  last_id_ = record->id;
  return record;
}

const TextureInfo *LAppTextureManager::GetInfoById(uint64_t id) const {
  for (const TextureInfo *record : records_)
    if (record->id == id) return record;
  return nullptr;
}

IDirect3DTexture9 *LAppTextureManager::GetTextureById(uint64_t id) const {
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i]->id == id) return textures_[i];
  return nullptr;
}

// An unknown id changes nothing.
void LAppTextureManager::ReleaseTextureById(uint64_t id) {
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i]->id != id) continue;
    delete records_[i];
    records_.erase(records_.begin() + static_cast<ptrdiff_t>(i));
    textures_[i]->Release();
    textures_.erase(textures_.begin() + static_cast<ptrdiff_t>(i));
    if (records_.empty()) {
      records_.shrink_to_fit();
      textures_.shrink_to_fit();
    }
    return;
  }
}
