// The engine-wide entry points: starting the player and its utilities with
// the game's callbacks, the engine's start-up and shutdown, and the frame's
// advance and draw.
#ifndef TL2D_ENGINE_H
#define TL2D_ENGINE_H

#include <cstdint>

#include "d3d9lite/d3d9.h"
#include "kzm-property.h"

namespace TL2D {

struct SpritePools;
struct ClipPool;

constexpr int32_t kDrawGroupCount = 16;
constexpr int32_t kMaxStatisticsLayers = 8192;

// Starts the player, the utility library and the device objects.
bool PlayerBoot(IDirect3DDevice9 *device);
void PlayerShutdown();

// The allocator must be installed first; answers 1.
int32_t SystemInitialize(IDirect3DDevice9 *device);
void SystemTerminate();

// Advances every layer by dt and rewinds the per-frame pools.
void Period(float dt);
void Advance(float dt);
void AdvanceGroup(float dt, int32_t group);
// Advances the listed groups below 16, stopping at -1 or after count,
// then rewinds the given per-frame sprites and clip handles (either may be
// null).
void UpdateGroups(const int32_t *groups, int32_t count, SpritePools *sprites, ClipPool *clips, float dt);
void UpdateGroup(int32_t group, SpritePools *sprites, ClipPool *clips, float dt);
// Frees every sprite's and pool layer's player layer and clears the clip
// handles.
void ReleaseAll();
// ReleaseAll, and the pools and direct-sprite batches start empty.
void ResetAll();
void DrawAll();
void DrawGroup(int32_t group);
void DrawGroups(const int32_t *groups, int32_t count);
// Draws every layer and the queued texts and ends the frame's statistics.
void RenderAll();
// The application's frame: the layers of group 0 (the screen), the queued
// texts, the end of the frame's statistics. Layers of the other groups are
// drawn only where their owners draw them, into their targets.
void RenderScreen();
// Ends the frame's render statistics: the previous frame's become readable.
void EndRenderStatistics();

struct RenderStatistics {
  int64_t triangleArea;
  int32_t triangles;
  int32_t triangleCalls;
  int32_t layers;
  int32_t visibleLayers;
  int32_t lineCalls;
  int32_t lines;
  int32_t freeTextureMemory;
};
RenderStatistics GetPreviousRenderStatistics();

const char *GetGraphicsBaseDirectory();

// The player's mode by type: 2 and 5 set their mode bit, others clear both.
void SelectPlayerMode(int32_t type);
void ReleaseAllPlayerStreams();
void ReleaseAllPlayerLayers();
void ReleaseAllUtilityPackages();
// The renderer's node limit and flags of the start-up.
void ApplyRendererSettings();
// Creates "/config/render/max_nr_masks" = 16: 2, or -1 when it cannot.
int32_t CreateMaxMasksNode(property document);
// Null for a null document.
property_node FindConfigNode(property document);
// Past one Shift-JIS character: two bytes after a lead byte, else one.
const char *NextShiftJisCharacter(const char *cursor);

}  // namespace TL2D

#endif
