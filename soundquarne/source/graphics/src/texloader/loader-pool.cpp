// The texture loader pool: one worker for every loader, so that all
// texture loads run one after another. Left over at exit it is not
// destroyed, as the platform's ids would no longer name anything.
#include <mutex>

#include "tl2d-texture-loader.h"

namespace ThreadedTextureLoader {
namespace {

std::mutex g_poolLock;
KzmX::KzmBackgroundWorkerThreadPool *g_pool;

}  // namespace

KzmX::KzmBackgroundWorkerThreadPool &GetTextureLoaderPool() {
  std::lock_guard<std::mutex> guard(g_poolLock);
  if (g_pool == nullptr) g_pool = new KzmX::KzmBackgroundWorkerThreadPool(1);
  return *g_pool;
}

void ReleaseTextureLoaderPool() {
  KzmX::KzmBackgroundWorkerThreadPool *pool;
  {
    std::lock_guard<std::mutex> guard(g_poolLock);
    pool = g_pool;
    g_pool = nullptr;
  }
  delete pool;
}

}  // namespace ThreadedTextureLoader
