#include "render/render-stats.h"

namespace TL2D {
namespace {

RenderStatsRecord g_current = {};

}  // namespace

RenderStatsRecord *GetCurrentRenderStats() { return &g_current; }

void AddTriangleDraw(int32_t triangles, int64_t area) {
  g_current.triangleCalls++;
  g_current.triangles += triangles;
  g_current.triangleArea += area;
}

void AddLineDraw(int32_t lines) {
  g_current.lineCalls++;
  g_current.lines += lines;
}

}  // namespace TL2D
