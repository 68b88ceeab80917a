// The game data the managers read, through the table the shell installs;
// without one there is no music and no card.
#include <atomic>

#include "texmanager/texture-managers.h"

namespace ThreadedTextureLoader {
namespace {

// Holds one atomic pointer to a table of callbacks and forwards each query to it. A query loads
// the pointer once into a local, so its null test and its call use the same table even if another
// thread installs a new one in between. The table is borrowed: it has to outlive its installation
// and the calls still running through it.
std::atomic<const TextureManagerSources *> g_sources{nullptr};

}  // namespace

void SetTextureManagerSources(const TextureManagerSources *sources) { g_sources.store(sources); }

const JacketMusicInfo *FindJacketMusic(int32_t musicId) {
  const TextureManagerSources *sources = g_sources.load();
  return sources != nullptr ? sources->findMusic(musicId) : nullptr;
}

// Zero without a table ends an index loop before its first lookup.
int32_t GetJacketMusicCount() {
  const TextureManagerSources *sources = g_sources.load();
  return sources != nullptr ? sources->getMusicCount() : 0;
}

const JacketMusicInfo *GetJacketMusicByIndex(int32_t index) {
  const TextureManagerSources *sources = g_sources.load();
  return sources != nullptr ? sources->getMusicByIndex(index) : nullptr;
}

int32_t GetJacketRegion() {
  const TextureManagerSources *sources = g_sources.load();
  return sources != nullptr ? sources->getSoftRegion() : 0;
}

const AppealCardPicture *FindCardPicture(int32_t cardId) {
  const TextureManagerSources *sources = g_sources.load();
  return sources != nullptr ? sources->findCard(cardId) : nullptr;
}

int32_t GetCardPictureCount() {
  const TextureManagerSources *sources = g_sources.load();
  return sources != nullptr ? sources->getCardCount() : 0;
}

const AppealCardPicture *GetCardPictureByIndex(int32_t index) {
  const TextureManagerSources *sources = g_sources.load();
  return sources != nullptr ? sources->getCardByIndex(index) : nullptr;
}

}  // namespace ThreadedTextureLoader
