// Recoloured copies of every texture of a graphics package. Each copy is
// drawn on the device from its source through a tone-curve shader: the
// red, green and blue of a pixel each pick a point on a ramp of their own
// and the three picks are added. The copies can then stand in for their
// sources wherever the package draws, and the package's images can be
// asked for as region records on the copies. Main thread only.
#ifndef TL2D_COLOR_CHANGED_H
#define TL2D_COLOR_CHANGED_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tl2d-ixa-texture.h"
#include "tl2d-package.h"

namespace TL2D {

struct ToneColor {
  float r, g, b, a;
};

// Rows 0, 1 and 2 are the ramps of the red, green and blue inputs, 256
// A8R8G8B8 texels each; row 3 stays zero.
struct ToneCurveTable {
  uint32_t texels[4][256];
};
static_assert(sizeof(ToneCurveTable) == 4096, "a tone-curve table is 4096 bytes");

class CColorChangedTextureLoader {
 public:
  CColorChangedTextureLoader() = default;
  CColorChangedTextureLoader(const CColorChangedTextureLoader &) = delete;
  CColorChangedTextureLoader &operator=(const CColorChangedTextureLoader &) = delete;
  virtual ~CColorChangedTextureLoader();

  // Loads the package and starts every copy equal to its source.
  void Load(int32_t createLevel, const char *packageName);
  void Unload();
  // Redraws every copy from its source through the table.
  void Render(const ToneCurveTable &table);
  // From now on each source texture draws as its copy.
  void ApplyReplacements();
  // Null when the package has no such image.
  const TextureRegion *FindImageInfo(const char *imageName) const;

  // Row k ramps c[3k] -> c[3k + 1] over texels 0..127 and c[3k + 1] ->
  // c[3k + 2] over 128..255.
  static ToneCurveTable BuildToneCurveTable(const ToneColor colors[9]);
  // Each input ramps from black through its colour to white.
  static ToneCurveTable MakeToneCurve(const ToneColor &red, const ToneColor &green,
                                      const ToneColor &blue);
  // Null when it does not compile.
  static IDirect3DPixelShader9 *CompileToneCurveShader(IDirect3DDevice9 *device);

 private:
  struct Copy {
    IxaTexturePtr copy;
    int32_t sourceTextureId;
  };
  void MakeCopies(uint32_t packageId);
  void MakeImageRecords(uint32_t packageId);
  void UploadToneMap(const ToneCurveTable &table);
  void DrawCopy(IDirect3DDevice9 *device, const Copy &copy);

  PackageSlot *slot_ = nullptr;
  std::vector<Copy> copies_;
  std::unordered_map<std::string, TextureRegion> images_;
  IxaTexturePtr toneMap_;
  IDirect3DPixelShader9 *toneShader_ = nullptr;
};

}  // namespace TL2D

#endif
