// The two process-wide managers, made on first use on the main thread.
// They hold device textures, so the shell releases them while its device
// still stands.
#include "texmanager/texture-managers.h"

namespace ThreadedTextureLoader {
namespace {

CJacketTextureManagerImpl *g_jackets;
CAppealCardTextureManagerImpl *g_cards;
bool g_atlases_built;

}  // namespace

CJacketTextureResourceManager &GetJacketTextureManager() {
  if (g_jackets == nullptr) g_jackets = new CJacketTextureManagerImpl();
  return *g_jackets;
}

CAppealCardTextureResourceManager &GetAppealCardTextureManager() {
  if (g_cards == nullptr) g_cards = new CAppealCardTextureManagerImpl();
  return *g_cards;
}

void GenerateTextureManagerAtlases() {
  if (g_atlases_built) return;
  g_atlases_built = true;
  GetAppealCardTextureManager().GenerateAtlas();
  GetJacketTextureManager().GenerateAtlas();
}

void ReleaseTextureManagers() {
  delete g_jackets;
  g_jackets = nullptr;
  delete g_cards;
  g_cards = nullptr;
  g_atlases_built = false;
}

void UpdateTextureManagers() {
  if (g_jackets != nullptr) g_jackets->Update();
  if (g_cards != nullptr) g_cards->Update();
}

}  // namespace ThreadedTextureLoader
