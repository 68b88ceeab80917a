// Jacket records for textures: one jacket of the jacket manager, or a grid
// of up to four drawn into a 300 x 300 render-target texture.
#ifndef UI_WIDGET_JACKET_GRID_H
#define UI_WIDGET_JACKET_GRID_H

#include <cstdint>
#include <utility>
#include <vector>

#include "ui-ul-texture.h"

// The jacket of a music and difficulty in one of the jacket manager's
// sizes (`ThreadedTextureLoader::JacketKind`).
ULTextureRecord ReadJacketRecord(int32_t musicId, int32_t difficulty, int32_t kind);
// A source drawing the first four pairs (padded with (0, 0)) as 150-pixel
// cells, left to right and top to bottom; the grid is drawn again only
// when a cell's record changed. Its copies share the target texture.
ULTextureSource MakeJacketGridSource(const std::vector<std::pair<int32_t, int32_t>> &jackets);

#endif
