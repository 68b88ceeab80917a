// The two process-wide managers. They hold device textures, so they are
// never destroyed: at process exit the device is already gone.
#include "texmanager/texture-managers.h"

namespace ThreadedTextureLoader {

CJacketTextureResourceManager &GetJacketTextureManager() {
  static CJacketTextureManagerImpl *manager = new CJacketTextureManagerImpl();
  return *manager;
}

CAppealCardTextureResourceManager &GetAppealCardTextureManager() {
  static CAppealCardTextureManagerImpl *manager = new CAppealCardTextureManagerImpl();
  return *manager;
}

}  // namespace ThreadedTextureLoader
