// A texture atlas: many small pictures scaled on the device into cells of
// large uncompressed pages, which `Build` turns into pages of the atlas
// format and region records that draw like any other texture. Cells are
// shelf-packed: left to right in rows, each row as high as its tallest
// cell, rows top to bottom, a new page when a cell fits no more.
//
// Cell indexes count from 1 over the atlas's whole life in the order of
// `Add`; 0 means no cell. A cell's record is all zeros until the next
// `Build`. Main thread only.
#ifndef TL2D_TEXTURE_ATLAS_H
#define TL2D_TEXTURE_ATLAS_H

#include <cstdint>
#include <memory>

#include "d3d9lite/d3d9.h"
#include "tl2d-ixa-texture.h"
#include "tl2d-texture.h"

namespace TL2D {

class CIxaTextureAtlas : private TYPEDEF::IUncopyable, public TYPEDEF::InterfaceClass {
 public:
  // Copies the source rectangle, scaled to cell width x cell height, into
  // the next free cell; 0 for a null source.
  virtual int32_t Add(IDirect3DSurface9 *source, int32_t x, int32_t y, int32_t width,
                      int32_t height, int32_t cellWidth, int32_t cellHeight) = 0;
  // Zeros for an index never returned by Add and for every cell added
  // since the last Build.
  virtual TextureRegion GetInfo(int32_t cell) const = 0;
  // Converts the open pages into pages of the atlas format and records
  // their cells; the next Add starts a new page.
  virtual void Build() = 0;
};

using CIxaTextureAtlasPtr = std::unique_ptr<CIxaTextureAtlas>;

// Pages of width x height in `format` (the thumbnail atlases use 1024 x
// 1024 DXT1).
CIxaTextureAtlasPtr CreateTextureAtlas(int32_t pageWidth, int32_t pageHeight, D3DFORMAT format);

// Loads the image file and adds its whole level 0; 0, logged, when the
// file cannot be loaded.
int32_t AddImageFileToAtlas(CIxaTextureAtlas *atlas, const char *path, int32_t cellWidth,
                            int32_t cellHeight);

}  // namespace TL2D

#endif
