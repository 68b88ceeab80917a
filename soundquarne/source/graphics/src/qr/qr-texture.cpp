// The QR code painter: the symbol of the text becomes a module image on
// the platform heap, then one pass over level 0 of the locked texture
// writes the rectangle (the image where the symbol sits, white around it)
// and leaves every other texel alone. The image is freed on every path.
#include <cstring>

#include "kzm-heap.h"
#include "kzm-log.h"
#include "tl2d-qr-texture.h"
#include "tl2d-qr.h"

namespace {

constexpr char kName[] = "QRTex::CreateQRCodeTexture";
// Both colours carry full alpha in the top byte, so light modules are opaque white and not
// see-through.
constexpr uint32_t kDark = 0xFF000000u, kLight = 0xFFFFFFFFu;
// A symbol's edge grows by 4 modules a version from a base of 17, here 4 x 4 + 17 = 33. The
// matrix, the image and the placement all rest on this one size.
constexpr int32_t kSymbolModules = 4 * kQrTextureVersion + 17;
constexpr int32_t kFramedModules = kSymbolModules + 2 * kQrQuietModules;

struct Placement {
  int64_t left, top, right, bottom;  // the rectangle, in texels of level 0
  int64_t symbol_left, symbol_top;
  int64_t side;  // the symbol's edge in texels
};

// The version found serves only to check that the text fits and to be logged. The symbol is
// encoded at kQrTextureVersion whatever the length, so a short text still fills the fixed 33 x 33
// matrix.
bool encode(const QrTextureParams &p, uint8_t *matrix) {
  int32_t version = QrFindVersion(p.length, kQrLevelL);
  if (version < 0 || version > kQrTextureVersion) {
    log_warning("QR", "%s(): barcode failed", kName);
    return false;
  }
  log_misc("BARCODE", "%s(): QR_VERSION %d", kName, version);
  int32_t result = QrEncodeBytes(matrix, reinterpret_cast<const uint8_t *>(p.text), p.length, kQrTextureVersion,
                                 kQrLevelL);
  if (result != kQrOk) {
    log_warning("QRT", "%s(): barcode gen failed %d", kName, result);
    return false;
  }
  return true;
}

bool place(const QrTextureParams &p, Placement *at) {
  // Widened before the multiplication, so that a large scale cannot wrap in 32 bits and pass the
  // size tests. Both sides are tested before the return, so one call can log both warnings.
  const uint64_t framed = (uint64_t)kFramedModules * p.scale;
  if (p.width < framed) log_warning("QRT", "%s(): image width short", kName);
  if (p.height < framed) log_warning("QRT", "%s(): image height short", kName);
  if (p.width < framed || p.height < framed) return false;
  const int64_t quiet = (int64_t)kQrQuietModules * p.scale;
  at->left = p.x;
  at->top = p.y;
  at->right = at->left + p.width;
  at->bottom = at->top + p.height;
  // The space left over beyond the framed symbol is halved to centre it, and an odd texel goes to
  // the right: with 5 spare, 2 are on the left and 3 on the right. The test above keeps the
  // unsigned difference from wrapping.
  at->symbol_left = at->left + quiet + (int64_t)(p.width - framed) / 2;
  at->symbol_top = at->top + quiet + (int64_t)(p.height - framed) / 2;
  at->side = (int64_t)kSymbolModules * p.scale;
  return true;
}

// (33 x scale)^2 pixels, each module a square of its colour; null when
// the heap cannot give it.
uint32_t *module_image(const uint8_t *matrix, uint32_t scale) {
  const uint64_t side = (uint64_t)kSymbolModules * scale, bytes = side * side * 4;
  // A scale of 0 gives no bytes, and a size over 32 bits would be cut short by the cast below;
  // both count as a failed allocation.
  if (bytes == 0 || bytes > UINT32_MAX) return nullptr;
  auto *image = static_cast<uint32_t *>(kzm_heap_alloc(nullptr, (uint32_t)bytes, 16));
  if (!image) return nullptr;
  // Integer division finds the module of each pixel: at scale 3, rows 6 to 8 read module row 2.
  for (uint64_t row = 0; row < side; ++row)
    for (uint64_t col = 0; col < side; ++col)
      image[row * side + col] = matrix[(row / scale) * kSymbolModules + col / scale] ? kDark : kLight;
  return image;
}

// Walks the texture and not the rectangle, so a rectangle that reaches past an edge is clipped and
// no write leaves the level. Texels are taken to be 32 bits wide.
void paint(const D3DLOCKED_RECT &locked, UINT width, UINT height, const Placement &at, const uint32_t *image) {
  for (int64_t ty = 0; ty < (int64_t)height; ++ty) {
    // Pitch is in bytes and may be more than width x 4, so the row is found through a byte pointer
    // before the cast.
    auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(locked.pBits) + ty * locked.Pitch);
    if (ty < at.top || ty >= at.bottom) continue;
    for (int64_t tx = 0; tx < (int64_t)width; ++tx) {
      if (tx < at.left || tx >= at.right) continue;
      // Offsets into the image, negative in the white border left of or above the symbol. The
      // image's row length is at.side, which must stay equal to the side module_image computes.
      int64_t sx = tx - at.symbol_left, sy = ty - at.symbol_top;
      bool in_symbol = sx >= 0 && sy >= 0 && sx < at.side && sy < at.side;
      row[tx] = in_symbol ? image[sy * at.side + sx] : kLight;
    }
  }
}

bool write_texture(IDirect3DTexture9 *texture, const Placement &at, const uint32_t *image) {
  D3DSURFACE_DESC desc;
  HRESULT hr = texture->GetLevelDesc(0, &desc);
  if (hr != D3D_OK) {
    log_warning("QRT", "%s(): get texture desc failed %d", kName, (int)hr);
    return false;
  }
  D3DLOCKED_RECT locked;
  // A null rectangle locks the whole level, which paint needs because it indexes from the level's
  // first texel.
  hr = texture->LockRect(0, &locked, nullptr, 0);
  if (hr != D3D_OK) {
    log_warning("QRT", "%s(): lockrect failed %d", kName, (int)hr);
    return false;
  }
  paint(locked, desc.Width, desc.Height, at, image);
  // Every path past a successful lock comes through here. A failed unlock reports false although
  // the texels have been written.
  hr = texture->UnlockRect(0);
  if (hr != D3D_OK) {
    log_warning("QRT", "%s(): unlock rect failed %d", kName, (int)hr);
    return false;
  }
  return true;
}

}  // namespace

namespace QRTex {

bool CreateQRCodeTexture(const QrTextureParams *params) {
  if (!params) {
    log_warning("QRT", "%s(): no set param.", kName);
    return false;
  }
  if (!params->texture) {
    log_warning("QRT", "%s(): no texture.", kName);
    return false;
  }
  uint8_t matrix[kSymbolModules * kSymbolModules] = {};
  Placement at;
  // The placement is filled only when place returns true, and place runs only after a successful
  // encode; nothing is allocated until both have passed.
  if (!encode(*params, matrix) || !place(*params, &at)) return false;
  uint32_t *image = module_image(matrix, params->scale);
  if (!image) {
    log_warning("QRT", "%s(): image allocation failed", kName);
    return false;
  }
  // The result is held so that the image can be freed after painting, whether that worked or not.
  bool painted = write_texture(params->texture, at, image);
  kzm_heap_free(image);
  return painted;
}

}  // namespace QRTex
