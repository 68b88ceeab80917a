// The appeal-card manager: one picture size, thumbnails of 76 x 96 in the
// atlas and pictures shown 150 x 192. An unknown card shows card 4001, and
// so does a card whose texture name is not one plain file name; without a
// usable card 4001 there is no file to load.
#include <cstdio>

#include "kzm-log.h"
#include "texmanager/texture-managers.h"
#include "tl2d-common.h"

namespace ThreadedTextureLoader {
namespace {

constexpr int32_t kThumbnailWidth = 76, kThumbnailHeight = 96;

int32_t KnownCardId(int32_t cardId) {
  return FindCardPicture(cardId) != nullptr ? cardId : kFallbackCardId;
}

TextureKey CardKey(int32_t cardId) {
  return static_cast<TextureKey>(static_cast<uint16_t>(cardId));
}

}  // namespace

bool FormatCardPicturePath(char (&path)[kManagedPathBytes], const char *texture) {
  if (!TL2D::IsPlainFileName(texture)) return false;
  int length = std::snprintf(path, sizeof path, "/data/graphics/ap_card/%s.png", texture);
  return length > 0 && static_cast<size_t>(length) < sizeof path;
}

CAppealCardTextureManagerImpl::CAppealCardTextureManagerImpl()
    : CDynamicTextureLoaderWithTextureAtlasThumbnails(kStartDelay) {}

std::string CAppealCardTextureManagerImpl::GetPath(TextureKey key) {
  int32_t cardId = static_cast<int32_t>(key & 0xFFFF);
  const AppealCardPicture *card = FindCardPicture(cardId);
  if (card != nullptr && !TL2D::IsPlainFileName(card->texture)) {
    log_warning("TexLoader", "Card texture name of id=%d refused.", cardId);
    card = nullptr;
  }
  if (card == nullptr) card = FindCardPicture(kFallbackCardId);
  char path[kManagedPathBytes];
  return card != nullptr && FormatCardPicturePath(path, card->texture) ? path : std::string();
}

CAppealCardTextureManagerImpl::ThumbnailMap CAppealCardTextureManagerImpl::BuildAtlasMap(
    TL2D::CIxaTextureAtlas *atlas) {
  ThumbnailMap map;
  int32_t count = GetCardPictureCount();
  for (int32_t i = 0; i < count; i++) {
    const AppealCardPicture *card = GetCardPictureByIndex(i);
    if (card == nullptr) continue;
    std::string path = GetPath(CardKey(card->cardId));
    log_misc("AtlasGen", "Loading %d/%d %s...", i, count, path.c_str());
    int32_t cell =
        TL2D::AddImageFileToAtlas(atlas, path.c_str(), kThumbnailWidth, kThumbnailHeight);
    if (cell != 0) map[CardKey(card->cardId)] = cell;
  }
  return map;
}

TL2D::TextureRegion CAppealCardTextureManagerImpl::GetCardInfo(int32_t cardId) {
  return ScaleRegionTo(GetInfo(CardKey(KnownCardId(cardId))), 150.0f, 192.0f);
}

TextureAndInfo CAppealCardTextureManagerImpl::GetCardTexture(int32_t cardId) {
  return GetTexture(CardKey(KnownCardId(cardId)));
}

}  // namespace ThreadedTextureLoader
