// What the draw callbacks drew this frame; the frame's end swaps records.
#ifndef TL2D_RENDER_STATS_H
#define TL2D_RENDER_STATS_H

#include <cstdint>

#include "tl2d-engine.h"

namespace TL2D {

typedef RenderStatistics RenderStatsRecord;

RenderStatsRecord *GetCurrentRenderStats();
void AddTriangleDraw(int32_t triangles, int64_t area);
void AddLineDraw(int32_t lines);
// Stores the frame's layer counts and free texture memory, then makes the
// current record the previous one and clears the new current record.
void SwapRenderStats(int32_t layers, int32_t visibleLayers, int32_t freeTextureMemory);
void ClearRenderStats();

}  // namespace TL2D

#endif
