// What the draw callbacks drew this frame; the frame's end swaps records.
#ifndef TL2D_RENDER_STATS_H
#define TL2D_RENDER_STATS_H

#include <cstdint>

namespace TL2D {

struct RenderStatsRecord {
  int64_t triangleArea;  // square pixels, truncated
  int32_t triangles;
  int32_t triangleCalls;
  int32_t layers;
  int32_t visibleLayers;
  int32_t lineCalls;
  int32_t lines;
  int32_t freeTextureMemory;
};

RenderStatsRecord *GetCurrentRenderStats();
void AddTriangleDraw(int32_t triangles, int64_t area);
void AddLineDraw(int32_t lines);

}  // namespace TL2D

#endif
