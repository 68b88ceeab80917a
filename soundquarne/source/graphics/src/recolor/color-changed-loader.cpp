// Loading and releasing a recoloured package: one render-target copy per
// package texture, in package order, and the package's images as region
// records on their copies.
#include "render/directx.h"
#include "slots/package-calls.h"
#include "tl2d-color-changed.h"

namespace TL2D {
namespace {

// The identity curve: each input ramps to its own full channel.
ToneCurveTable IdentityToneCurve() {
  const ToneColor black = {0.0f, 0.0f, 0.0f, 1.0f};
  // Three colours per input, in the order start, middle, end: entries 0 to 2 make the red row, 3
  // to 5 the green, 6 to 8 the blue. With half the channel in the middle the two pieces form one
  // line: texel 0 gives 0, texels 127 and 128 both give 127, texel 255 gives 255.
  const ToneColor colors[9] = {black, {0.5f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f},
                               black, {0.0f, 0.5f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f},
                               black, {0.0f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
  return CColorChangedTextureLoader::BuildToneCurveTable(colors);
}

}  // namespace

CColorChangedTextureLoader::~CColorChangedTextureLoader() { Unload(); }

void CColorChangedTextureLoader::Load(int32_t createLevel, const char *packageName) {
  // Gives up the previous package first, so Load can be called again on the same object.
  Unload();
  slot_ = GetPackageSlotTable()->LoadByName(nullptr, packageName, createLevel, true);
  toneShader_ = CompileToneCurveShader(GetDirectX()->device);
  toneMap_ = CreateIxaTexture(256, 4, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8);
  // Without a slot there are no copies or images, and the Render below has nothing to draw.
  if (slot_ != nullptr) {
    // Copies come first, because the image records look up the copies' texture ids.
    MakeCopies(slot_->GetPackageId());
    MakeImageRecords(slot_->GetPackageId());
  }
  // A new render target has undefined contents, so the copies are filled once with unchanged
  // colours before anything samples them.
  Render(IdentityToneCurve());
}

void CColorChangedTextureLoader::MakeCopies(uint32_t packageId) {
  int32_t count = QueryPackage(packageId, IXAU_QUERY_TEXTURES);
  for (int32_t i = 0; i < count; i++) {
    ixau_texture_record record = {};
    // A texture that cannot be read is skipped, so a position in copies_ may differ from the
    // package index. Images therefore find their copy by source handle.
    if (!GetPackageTexture(packageId, i, &record)) continue;
    Copy copy = {
        CreateIxaTexture(record.width, record.height, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8),
        static_cast<int32_t>(record.handle)};
    copies_.push_back(std::move(copy));
  }
}

void CColorChangedTextureLoader::MakeImageRecords(uint32_t packageId) {
  std::unordered_map<int32_t, int32_t> copyIdOfSource;
  for (const Copy &copy : copies_) copyIdOfSource[copy.sourceTextureId] = copy.copy->GetTextureId();
  int32_t count = QueryPackage(packageId, IXAU_QUERY_IMAGES);
  for (int32_t i = 0; i < count; i++) {
    ixau_image_info image = {};
    ixau_image_info_converted converted = {};
    if (!GetPackageImage(packageId, i, &image) || image.name == nullptr ||
        ixau_image_info_convert(&converted, &image) != IXAU_OK)
      continue;
    auto found = copyIdOfSource.find(static_cast<int32_t>(image.handle));
    TextureRegion region = {};
    // An image whose texture has no copy still gets a record, with texture id 0, which BindTexture
    // draws as plain white.
    region.textureId = found != copyIdOfSource.end() ? found->second : 0;
    region.displayWidth = static_cast<int32_t>(converted.texture_width);
    region.displayHeight = static_cast<int32_t>(converted.texture_height);
    region.u0 = converted.u_left, region.u1 = converted.u_right;
    region.v0 = converted.v_top, region.v1 = converted.v_bottom;
    // If two images share a name, the later one replaces the earlier.
    images_[image.name] = region;
  }
}

// Every member is emptied or nulled once given up, so a second call, such as the destructor's
// after an explicit Unload, finds nothing left to release.
void CColorChangedTextureLoader::Unload() {
  if (slot_ != nullptr) slot_->UpdatePackageLoadCounter(false);
  slot_ = nullptr;
  copies_.clear();
  images_.clear();
  toneMap_.reset();
  if (toneShader_ != nullptr) toneShader_->Release();
  toneShader_ = nullptr;
}

// The result points into images_, so it is valid only until the next Load or Unload clears the
// map. A null or unknown name gives null.
const TextureRegion *CColorChangedTextureLoader::FindImageInfo(const char *imageName) const {
  if (imageName == nullptr) return nullptr;
  auto found = images_.find(imageName);
  return found == images_.end() ? nullptr : &found->second;
}

void CColorChangedTextureLoader::ApplyReplacements() {
  for (const Copy &copy : copies_) {
    IDirect3DTexture9 *texture = copy.copy->GetTexture();
    if (texture == nullptr) continue;
    // The added reference goes with the texture into the replacement, so the texture stays alive
    // even after Unload frees the copy. The texture handed back is the one displaced, and its
    // reference is dropped here.
    texture->AddRef();
    IDirect3DTexture9 *previous = SetTextureReplacement(copy.sourceTextureId, texture);
    if (previous != nullptr) previous->Release();
  }
}

}  // namespace TL2D
