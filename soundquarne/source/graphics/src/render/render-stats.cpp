#include "render/render-stats.h"

#include <cstdint>

namespace TL2D {
namespace {

RenderStatsRecord g_current = {};

}  // namespace

RenderStatsRecord *GetCurrentRenderStats() { return &g_current; }

void AddTriangleDraw(int32_t triangles, int64_t area) {
  g_current.triangleCalls++;
  g_current.triangles += triangles;
  if (__builtin_add_overflow(g_current.triangleArea, area, &g_current.triangleArea))
    g_current.triangleArea = INT64_MAX;
}

void AddLineDraw(int32_t lines) {
  g_current.lineCalls++;
  g_current.lines += lines;
}

}  // namespace TL2D
