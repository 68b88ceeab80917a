// Render-group textures on screen: eight one-quad texture primitives,
// each made on first use. A quad is released by its draw, so each entry
// serves one draw a frame.
#include "target/render-texture-table.h"
#include "tl2d-log.h"
#include "tl2d-render-target.h"

namespace TL2D {
namespace {

// Puts render-group textures on screen through a fixed pool of texture primitives.
// DrawRenderTexture takes the lowest entry whose quad is free, adds the texture to it and returns
// its index, which the RenderTexture setters take to adjust that quad. EntryAt gives null for an
// index out of range or an entry not yet made, so the setters ignore the -1 of a failed draw.
// ReleaseRenderTextureTable empties the table, and later draws fill it again.
constexpr const char *kTableLogTag = "DrawRenderTexture()";

CTexturePrim *g_entries[kRenderTextureEntries] = {};

CTexturePrim *EntryAt(int32_t index) {
  return index >= 0 && index < kRenderTextureEntries ? g_entries[index] : nullptr;
}

// The entry, created with one quad when it has no layer; null when the
// allocator refuses it.
CTexturePrim *ReadyEntry(int32_t index) {
  if (g_entries[index] == nullptr) g_entries[index] = new CTexturePrim;
  CTexturePrim *entry = g_entries[index];
  if (entry != nullptr && !entry->IsValid()) entry->Create(0, 1);
  return entry;
}

}  // namespace

int32_t DrawRenderTexture(int32_t priority, int32_t group, const QuadPosition *position,
                          const QuadColors *colors, const QuadTexels *texels) {
  IDirect3DTexture9 *texture = RenderGroupGetTexture(group);
  if (texture == nullptr) {
    OutputErrorLog(kTableLogTag, "指定されたRenderTextureはありません\n");
    return -1;
  }
  for (int32_t index = 0; index < kRenderTextureEntries; index++) {
    CTexturePrim *entry = ReadyEntry(index);
    // A quad still in use has not been drawn yet, so the search moves on to the next entry.
    if (entry == nullptr || !entry->IsValid() || (entry->FirstQuadFlags() & kQuadInUse)) continue;
    entry->AddQuad(texture, kQuadLinear, position, colors, texels);
    entry->SetPriority(priority);
    return index;
  }
  OutputErrorLog(kTableLogTag, "TexturePrim数が足りません\n");
  return -1;
}

int32_t DrawRenderTextureCentered(int32_t priority, int32_t group, float centerX, float centerY,
                                  int32_t texelX, int32_t texelY, int32_t width, int32_t height) {
  // Dividing as float keeps the half of an odd size: width 5 gives 2.5, not 2.
  float halfWidth = static_cast<float>(width) / 2.0f, halfHeight = static_cast<float>(height) / 2.0f;
  // The half pixel lines texels up with pixels, whose centres lie on whole coordinates in Direct3D
  // 9. Centre 100, 50 with size 64 x 32 gives left 67.5, right 131.5, top 33.5 and bottom 65.5.
  float left = centerX - halfWidth - 0.5f, right = centerX + halfWidth - 0.5f;
  float top = centerY - halfHeight - 0.5f, bottom = centerY + halfHeight - 0.5f;
  const QuadPosition position = {
      {{left, top, 0.0f}, {right, top, 0.0f}, {left, bottom, 0.0f}, {right, bottom, 0.0f}}};
  // Corners in the same order as the positions: top left, top right, bottom left, bottom right.
  const QuadTexels texels = {texelX,         texelY,          texelX + width, texelY,
                             texelX,         texelY + height, texelX + width, texelY + height};
  return DrawRenderTexture(priority, group, &position, nullptr, &texels);
}

void RenderTextureReleaseQuads(int32_t index) {
  if (CTexturePrim *entry = EntryAt(index)) entry->ReleaseAllQuads();
}

void RenderTextureSetPosition(int32_t index, const QuadPosition &position) {
  if (CTexturePrim *entry = EntryAt(index)) entry->SetPosition(0, position);
}

void RenderTextureSetColors(int32_t index, const QuadColors &colors) {
  if (CTexturePrim *entry = EntryAt(index)) entry->SetColors(0, colors);
}

void RenderTextureSetPriority(int32_t index, int32_t priority) {
  if (CTexturePrim *entry = EntryAt(index)) entry->SetPriority(priority);
}

void RenderTextureTranslate(int32_t index, float x, float y, float z) {
  if (CTexturePrim *entry = EntryAt(index)) entry->TranslateXY(x, y, z);
}

void RenderTextureResetTranslation(int32_t index) {
  if (CTexturePrim *entry = EntryAt(index)) entry->ResetTranslation();
}

void ReleaseRenderTextureTable() {
  for (CTexturePrim *&entry : g_entries) {
    delete entry;
    // Null makes ReadyEntry build a new primitive on the next draw.
    entry = nullptr;
  }
}

}  // namespace TL2D
