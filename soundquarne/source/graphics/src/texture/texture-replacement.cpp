// Textures drawn in place of others (colour-changed copies and the like).
#include <map>
#include <mutex>

#include "tl2d-texture.h"

namespace TL2D {
namespace {

std::mutex g_replacementsMutex;
// Keyed by texture pointer, not by id. Both pointers are held without a reference, and an entry
// stays until SetTextureReplacement is called for the same texture.
std::map<IDirect3DTexture9 *, IDirect3DTexture9 *> g_replacements;

}  // namespace

IDirect3DTexture9 *FindTextureWithReplacement(int32_t id) {
  IDirect3DTexture9 *texture = FindTextureById(id);
  if (texture == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(g_replacementsMutex);
  auto found = g_replacements.find(texture);
  // Follows one step only: with A to B and B to C registered, A yields B.
  return found == g_replacements.end() ? texture : found->second;
}

IDirect3DTexture9 *SetTextureReplacement(int32_t id, IDirect3DTexture9 *replacement) {
  IDirect3DTexture9 *texture = FindTextureById(id);
  if (texture == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(g_replacementsMutex);
  IDirect3DTexture9 *previous = nullptr;
  auto found = g_replacements.find(texture);
  if (found != g_replacements.end()) {
    previous = found->second;
    g_replacements.erase(found);
  }
  // The old entry is already gone here, so a null replacement simply restores the original.
  if (replacement != nullptr) g_replacements[texture] = replacement;
  return previous;
}

}  // namespace TL2D
