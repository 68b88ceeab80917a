// The engine's start-up, shutdown and the frame's entry points.
#include "ixa-layer.h"
#include "ixa-system.h"
#include "jobs/player-jobs.h"
#include "render/directx.h"
#include "render/render-stats.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-common.h"
#include "tl2d-direct-sprite.h"
#include "tl2d-engine.h"
#include "tl2d-layer-pool.h"
#include "tl2d-package.h"
#include "tl2d-render-hooks.h"
#include "tl2d-render-target.h"
#include "tl2d-sprite.h"
#include "tl2d-texture.h"

namespace TL2D {
namespace {

constexpr const char *kGraphicsBaseDirectory = "/data/graphics/";
constexpr int32_t kEndOfGroups = -1;
constexpr int32_t kScreenGroup = 0;
constexpr uint32_t kLayerVisibleFlag = 0x1;

bool IsDrawGroup(int32_t group) { return group >= 0 && group < kDrawGroupCount; }

// A failed query counts as no support.
bool CanMaskColorWrites(IDirect3DDevice9 *device) {
  D3DCAPS9 caps = {};
  return device->GetDeviceCaps(&caps) == D3D_OK &&
         (caps.PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE) != 0;
}

// Layer count and visible count, at most 8192 layers.
void CountLayers(int32_t *layers, int32_t *visible) {
  // Static to keep a large array off the stack, so two counts must not run at the same time.
  static int32_t ids[kMaxStatisticsLayers];
  *layers = 0;
  *visible = 0;
  for (int32_t group = 0; group < kDrawGroupCount && *layers < kMaxStatisticsLayers; group++) {
    // Only the room left under the limit is asked for. The inner loop tests the limit again, and a
    // negative result simply adds nothing.
    int32_t n = ixa_layer_list_group(static_cast<int16_t>(group), ids, kMaxStatisticsLayers - *layers);
    for (int32_t i = 0; i < n && *layers < kMaxStatisticsLayers; i++) {
      ixa_layer_info info;
      ++*layers;
      // A layer whose info cannot be read still counts as a layer, just not as a visible one.
      if (ixa_layer_get_info(ids[i], &info) >= 0 && (info.flags & kLayerVisibleFlag)) ++*visible;
    }
  }
}

void RewindFramePools(SpritePools *sprites, ClipPool *clips) {
  if (sprites != nullptr) ResetDrawSprites(sprites);
  if (clips != nullptr) ResetClipPool(clips);
}

}  // namespace

// The calling thread is recorded as the player's before anything touches the player. The device
// must not be null, as the boot reads its viewport; the result is always 1.
int32_t SystemInitialize(IDirect3DDevice9 *device) {
  SetPlayerThread();
  PlayerBoot(device);
  ClearRenderStats();
  SetTextureCreationMode(kTextureModeDefault);
  GetPackageSlotTable()->Init();
  GetPackageSlotTable()->MarkAllCounted();
  BitmapFont::ResetDrawMark();
  SetRenderGroupColorWrite(CanMaskColorWrites(device));
  SetLibraryRunning(true);
  return 1;
}

// No pool entry may outlive the player with an id it no longer knows.
void SystemTerminate() {
  TerminateRenderGroups();
  // Waiting jobs run while the player and the package slots still exist. The pools are emptied
  // next, and the player's thread is forgotten last.
  RunPlayerJobs();
  GetPackageSlotTable()->Term();
  ResetSpritePools(GetSpritePools());
  ReleaseAllLayers(GetLayerPool());
  ResetClipPool(GetClipPool());
  PlayerShutdown();
  SetLibraryRunning(false);
  ClearPlayerThread();
}

const char *GetGraphicsBaseDirectory() { return kGraphicsBaseDirectory; }

// Jobs run before the advance, so their effects are part of this frame. The pools are rewound
// after it, so what a caller took from them must be fetched again for the next frame.
void Period(float dt) {
  RunPlayerJobs();
  ixa_system_advance(dt, IXA_ADVANCE_FRAME, 0);
  RewindFramePools(GetSpritePools(), GetClipPool());
}

// Direct-sprite batches are left alone here; ResetAll is the call that empties them too.
void ReleaseAll() {
  SpritePools *sprites = GetSpritePools();
  for (CSprite &sprite : sprites->persistent) sprite.Unload();
  for (CSprite &sprite : sprites->perFrame) sprite.Unload();
  UnloadAllLayers(GetLayerPool());
  ResetClipPool(GetClipPool());
}

void ResetAll() {
  ResetSpritePools(GetSpritePools());
  ReleaseAllLayers(GetLayerPool());
  ResetClipPool(GetClipPool());
  ResetDirectSpriteBatches();
}

// Unlike Period, this runs no jobs and rewinds no pools.
void Advance(float dt) { ixa_system_advance(dt, IXA_ADVANCE_FRAME, 0); }

void AdvanceGroup(float dt, int32_t group) { ixa_system_advance(dt, IXA_ADVANCE_GROUP, group); }

// The list ends at count or at the first -1, whichever comes first, and groups out of range are
// skipped: {0, -1, 2} with count 3 advances group 0 only. All the groups share one begin and end
// pair, so they advance as a single frame.
void UpdateGroups(const int32_t *groups, int32_t count, SpritePools *sprites, ClipPool *clips, float dt) {
  ixa_frame_begin();
  for (int32_t i = 0; i < count && groups[i] != kEndOfGroups; i++)
    if (IsDrawGroup(groups[i])) ixa_system_advance(dt, IXA_ADVANCE_GROUP, groups[i]);
  ixa_frame_end();
  RewindFramePools(sprites, clips);
}

// The group is passed as a list of one. A group of -1 advances nothing, yet the frame is still
// opened and closed and the pools are rewound.
void UpdateGroup(int32_t group, SpritePools *sprites, ClipPool *clips, float dt) {
  UpdateGroups(&group, 1, sprites, clips, dt);
}

void DrawAll() { ixa_system_draw(1, 0); }

void DrawGroup(int32_t group) { ixa_system_draw(2, group); }

// Follows the same list rules as UpdateGroups.
void DrawGroups(const int32_t *groups, int32_t count) {
  for (int32_t i = 0; i < count && groups[i] != kEndOfGroups; i++)
    if (IsDrawGroup(groups[i])) ixa_system_draw(2, groups[i]);
}

// Every layer goes to the screen, which is group 0 to the hooks: the
// markers of the other groups, drawn with it, must not take it over.
void RenderAll() {
  // The render groups are drawn before the screen pass opens, and the font mark is reset after
  // them so that the screen starts from a fresh one.
  RenderGroupsRender();
  BitmapFont::ResetDrawMark();
  BeginRenderHookPass(kScreenGroup);
  ixa_system_draw(1, 0);
  EndRenderHookPass();
  // Runs after the hook pass has ended, for the text that the pass did not draw.
  BitmapFont::DrawRest();
  EndRenderStatistics();
}

// Unlike RenderAll, this draws group 0 alone and does not render the render groups first.
void RenderScreen() {
  BitmapFont::ResetDrawMark();
  BeginRenderHookPass(kScreenGroup);
  ixa_system_draw(2, kScreenGroup);
  EndRenderHookPass();
  BitmapFont::DrawRest();
  EndRenderStatistics();
}

// Both render calls end here, so each of them walks the layer lists once. Without a device the
// free memory is reported as 0.
void EndRenderStatistics() {
  int32_t layers, visible;
  CountLayers(&layers, &visible);
  IDirect3DDevice9 *device = GetDirectX()->device;
  UINT freeMemory = device != nullptr ? device->GetAvailableTextureMem() : 0;
  SwapRenderStats(layers, visible, static_cast<int32_t>(freeMemory));
}

}  // namespace TL2D
