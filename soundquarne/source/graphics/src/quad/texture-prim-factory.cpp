// Making texture primitives for the cabinet, and the image helpers that
// draw through the play engine's shared primitive.
#include "quad/play-engine-stand-ins.h"
#include "quad/texture-prim-internal.h"

namespace TL2D {
namespace {

// Draws the image at its own size with its top left corner at x, y: 64 x 32 at (10, 20) ends at
// (74, 52). Returns the quad's index, or -1 without a shared primitive or a free quad.
int32_t AddImageAt(const ixau_image_info &image, float x, float y, const PrimitiveColor &color) {
  if (GlobalTexturePrim == nullptr) return -1;
  QuadPosition position = RectanglePosition(x, y, x + static_cast<float>(image.width),
                                            y + static_cast<float>(image.height));
  QuadColors colors = OneColor(color);
  return GlobalTexturePrim->AddImageRecord(image, kQuadLinear, &position, &colors);
}

}  // namespace

// The caller owns the new object. The KMD kind also shifts positions by its origin.
CTexturePrim *CreateTexturePrim() {
  if (IsPcNumberAboveOne()) return new KMD::CTexturePrimNew;
  return new CTexturePrim;
}

int32_t AddGlobalImage(const char *imageName, float x, float y, const PrimitiveColor &color) {
  ixau_image_info image = {};
  // A missing name or a failed lookup ends here, before the shared primitive is touched.
  if (imageName == nullptr || ixau_image_get(&image, imageName) < 0) return -1;
  return AddImageAt(image, x, y, color);
}

int32_t AddGlobalImageRecord(const ixau_image_info &image, float x, float y,
                             const PrimitiveColor &color) {
  return AddImageAt(image, x, y, color);
}

}  // namespace TL2D
