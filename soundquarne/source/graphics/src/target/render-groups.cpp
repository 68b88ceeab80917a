// The render-group registry: one layer renderer per group id, drawn into
// its texture in ascending group order once a frame before the main draw.
// Main thread only.
#include <map>

#include "target/render-texture-table.h"
#include "tl2d-render-hooks.h"
#include "tl2d-render-target.h"

namespace TL2D {
namespace {

// Keeps renderers by group id and forwards calls to them. The per-group calls look their renderer
// up through FindRenderGroup, and an id with no renderer makes them do nothing or give null or
// false. A group needs CreateRenderGroup and then RenderGroupCreateTarget before
// RenderGroupsRender draws it. The map owns the renderers until TerminateRenderGroups deletes
// them.
std::map<int32_t, IxaRenderer *> g_renderers;
bool g_colorWriteMasking = false;

}  // namespace

RendererBase *FindRenderGroup(int32_t group) {
  auto found = g_renderers.find(group);
  return found != g_renderers.end() ? found->second : nullptr;
}

// Set this before any group's flags: RenderGroupSetFlags filters with the value at the time of its
// call, and a bit dropped then does not come back when support is turned on later.
void SetRenderGroupColorWrite(bool supported) { g_colorWriteMasking = supported; }

void CreateRenderGroup(int32_t group, bool checkOnly) {
  // An id already in use keeps its renderer as it is; checkOnly creates nothing, even for a new
  // id.
  if (checkOnly || FindRenderGroup(group) != nullptr) return;
  g_renderers.emplace(group, new IxaRenderer);
}

void RenderGroupCreateTarget(int32_t group, uint32_t width, uint32_t height, D3DFORMAT format,
                             bool depth) {
  if (RendererBase *renderer = FindRenderGroup(group))
    renderer->CreateRenderTarget(width, height, format, depth);
}

IDirect3DTexture9 *RenderGroupGetTexture(int32_t group) {
  RendererBase *renderer = FindRenderGroup(group);
  return renderer != nullptr ? renderer->GetTexture() : nullptr;
}

void RenderGroupSetEnabled(int32_t group, bool enabled) {
  if (RendererBase *renderer = FindRenderGroup(group)) renderer->SetEnabled(enabled ? 1 : 0);
}

bool RenderGroupIsEnabled(int32_t group) {
  RendererBase *renderer = FindRenderGroup(group);
  return renderer != nullptr && renderer->IsEnabled() != 0;
}

void RenderGroupAddLayer(int32_t group, CLayerBase *layer) {
  if (RendererBase *renderer = FindRenderGroup(group)) renderer->AddLayer(layer);
}

void RenderGroupRemoveLayer(int32_t group, CLayerBase *layer) {
  if (RendererBase *renderer = FindRenderGroup(group)) renderer->RemoveLayer(layer);
}

void RenderGroupClearLayers(int32_t group) {
  if (RendererBase *renderer = FindRenderGroup(group)) renderer->ClearLayers();
}

void RenderGroupSetFlags(int32_t group, uint32_t flags) {
  RendererBase *renderer = FindRenderGroup(group);
  if (renderer == nullptr) return;
  // Without support the no-colour-writes bit is taken out and the other flags pass unchanged.
  if (!g_colorWriteMasking) flags &= ~kRenderNoColorWrites;
  renderer->SetFlags(flags);
}

void RenderGroupClearFlags(int32_t group, uint32_t flags) {
  if (RendererBase *renderer = FindRenderGroup(group)) renderer->ClearFlags(flags);
}

void RenderGroupResetFlags(int32_t group) {
  if (RendererBase *renderer = FindRenderGroup(group)) renderer->ResetFlags();
}

void RenderGroupSetClearColor(int32_t group, D3DCOLOR color) {
  if (RendererBase *renderer = FindRenderGroup(group)) renderer->SetClearColor(color);
}

void RenderGroupSetTestStates(int32_t group, const RendererTestStates &states) {
  if (RendererBase *renderer = FindRenderGroup(group)) renderer->SetTestStates(states);
}

void RenderGroupsRender() {
  if (g_renderers.empty()) return;
  // The state is saved once for the whole pass, so nothing here puts it back between two groups.
  SaveRenderState();
  for (const auto &entry : g_renderers) {
    // Without a texture the group's hooks would draw on the screen.
    if (!entry.second->IsEnabled() || entry.second->GetTexture() == nullptr) continue;
    entry.second->BeginRender();
    BeginRenderHookPass(entry.first);
    entry.second->RenderLayers();
    EndRenderHookPass();
  }
  RestoreRenderState();
}

void TerminateRenderGroups() {
  // The table's quads were given these renderers' textures, so they go before the textures do.
  ReleaseRenderTextureTable();
  for (const auto &entry : g_renderers) {
    entry.second->ReleaseTargets();
    delete entry.second;
  }
  // Cleared so that later lookups give null instead of a deleted renderer.
  g_renderers.clear();
}

}  // namespace TL2D
