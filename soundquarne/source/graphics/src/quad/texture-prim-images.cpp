// Quads filled from the utility library's images. The texel rectangle is
// the image's u and v range on its texture plus the primitive's texel
// bias, truncated; the texture is referred to by id.
#include "quad/texture-prim-internal.h"

namespace TL2D {
namespace {

// A null name counts as not found and is not passed to the library.
bool FindImage(const char *name, ixau_image_info *image) {
  return name != nullptr && ixau_image_get(image, name) >= 0;
}

}  // namespace

void CTexturePrim::SetImageUV(int32_t index, const ixau_image_info &image) {
  if (!IsQuadIndex(index)) return;
  float width = static_cast<float>(image.texture_width);
  float height = static_cast<float>(image.texture_height);
  // The bias is added before truncation so that a product just under a whole texel does not lose
  // one: 63.9999 + 0.2 still gives 64.
  int32_t left = static_cast<int32_t>(width * image.u_left + texelBias_[0]);
  int32_t top = static_cast<int32_t>(height * image.v_top + texelBias_[1]);
  int32_t right = static_cast<int32_t>(width * image.u_right + texelBias_[2]);
  int32_t bottom = static_cast<int32_t>(height * image.v_bottom + texelBias_[3]);
  // Must precede SetUV, which divides the texels by the size of whatever texture the quad refers
  // to at that moment.
  SetTextureId(index, static_cast<int32_t>(image.texture_id));
  SetUV(index, RectangleTexels(left, top, right, bottom));
}

void CTexturePrim::SetQuadFromImage(int32_t index, const ixau_image_info &image, uint32_t flags,
                                    const QuadPosition *position, const QuadColors *colors) {
  if (!IsQuadIndex(index)) return;
  // The default size comes from the part of the texture the image covers: a u range of 0.25 on a
  // 512 texel texture is 128 wide.
  float width = (image.u_right - image.u_left) * static_cast<float>(image.texture_width);
  float height = (image.v_bottom - image.v_top) * static_cast<float>(image.texture_height);
  TextureQuad &quad = quads_[index];
  // Drops the quad's earlier flags, hidden and keep included. The caller cannot set the two state
  // bits: in use is set here, and by id is set by SetTextureId within SetImageUV.
  quad.flags = (flags & ~(kQuadInUse | kQuadTextureById)) | kQuadInUse;
  SetPosition(index, position != nullptr ? *position : RectanglePosition(0, 0, width, height));
  SetColors(index, colors != nullptr ? *colors : kOpaqueWhite);
  SetImageUV(index, image);
}

int32_t CTexturePrim::AddImageRecord(const ixau_image_info &image, uint32_t flags,
                                     const QuadPosition *position, const QuadColors *colors) {
  // Finding a slot does not reserve it; SetQuadFromImage claims it by setting the in-use bit. A
  // full primitive returns -1.
  int32_t index = FirstFreeQuad();
  if (index >= 0) SetQuadFromImage(index, image, flags, position, colors);
  return index;
}

int32_t CTexturePrim::AddImage(const char *imageName, const QuadPosition *position) {
  ixau_image_info image = {};
  // The free slot is tested first, so a full primitive costs no lookup. AddImageRecord then
  // searches again and finds the same slot.
  if (FirstFreeQuad() < 0 || !FindImage(imageName, &image)) return -1;
  return AddImageRecord(image, kQuadLinear, position, nullptr);
}

// Refills the whole quad, its colours back to opaque white and its flags to linear filtering. An
// unknown image leaves it as it was.
void CTexturePrim::SetQuadByImage(int32_t index, const char *imageName,
                                  const QuadPosition *position) {
  ixau_image_info image = {};
  if (IsQuadIndex(index) && FindImage(imageName, &image))
    SetQuadFromImage(index, image, kQuadLinear, position, nullptr);
}

// Changes only the texture reference; texture coordinates, position and colours stay. found is
// written only on success, so a caller can use it to work out coordinates of its own.
void CTexturePrim::SetTextureByImage(int32_t index, const char *imageName,
                                     ixau_image_info *found) {
  ixau_image_info image = {};
  if (!IsQuadIndex(index) || !FindImage(imageName, &image)) return;
  SetTextureId(index, static_cast<int32_t>(image.texture_id));
  if (found != nullptr) *found = image;
}

}  // namespace TL2D
