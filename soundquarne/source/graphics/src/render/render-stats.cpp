// Two records, current and previous; a display may read the previous one
// from elsewhere, so the swap takes a flag and yields while it is busy.
#include "render/render-stats.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace TL2D {
namespace {

RenderStatsRecord g_records[2] = {};
RenderStatsRecord *g_current = &g_records[0];
RenderStatsRecord *g_previous = &g_records[1];
std::atomic<bool> g_busy{false};

void TakeFlag() {
  bool expected = false;
  while (!g_busy.compare_exchange_weak(expected, true)) {
    expected = false;
    std::this_thread::yield();
  }
}

}  // namespace

RenderStatsRecord *GetCurrentRenderStats() { return g_current; }

void AddTriangleDraw(int32_t triangles, int64_t area) {
  g_current->triangleCalls++;
  g_current->triangles += triangles;
  if (__builtin_add_overflow(g_current->triangleArea, area, &g_current->triangleArea))
    g_current->triangleArea = INT64_MAX;
}

void AddLineDraw(int32_t lines) {
  g_current->lineCalls++;
  g_current->lines += lines;
}

void SwapRenderStats(int32_t layers, int32_t visibleLayers, int32_t freeTextureMemory) {
  TakeFlag();
  g_current->layers = layers;
  g_current->visibleLayers = visibleLayers;
  g_current->freeTextureMemory = freeTextureMemory;
  RenderStatsRecord *done = g_current;
  g_current = g_previous;
  g_previous = done;
  *g_current = {};
  g_busy.store(false);
}

void ClearRenderStats() {
  TakeFlag();
  g_records[0] = {};
  g_records[1] = {};
  g_busy.store(false);
}

RenderStatistics GetPreviousRenderStatistics() {
  TakeFlag();
  RenderStatistics copy = *g_previous;
  g_busy.store(false);
  return copy;
}

}  // namespace TL2D
