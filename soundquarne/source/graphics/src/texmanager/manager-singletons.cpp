// The two process-wide managers, made on first use on the main thread.
// They hold device textures, so they are never destroyed: at process exit
// the device is already gone.
#include "texmanager/texture-managers.h"

namespace ThreadedTextureLoader {
namespace {

CJacketTextureManagerImpl *g_jackets;
CAppealCardTextureManagerImpl *g_cards;

}  // namespace

CJacketTextureResourceManager &GetJacketTextureManager() {
  if (g_jackets == nullptr) g_jackets = new CJacketTextureManagerImpl();
  return *g_jackets;
}

CAppealCardTextureResourceManager &GetAppealCardTextureManager() {
  if (g_cards == nullptr) g_cards = new CAppealCardTextureManagerImpl();
  return *g_cards;
}

void UpdateTextureManagers() {
  if (g_jackets != nullptr) g_jackets->Update();
  if (g_cards != nullptr) g_cards->Update();
}

}  // namespace ThreadedTextureLoader
