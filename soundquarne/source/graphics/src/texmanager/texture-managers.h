// The two manager implementations, their keys and the data they read.
#ifndef TL2D_TEXMANAGER_TEXTURE_MANAGERS_H
#define TL2D_TEXMANAGER_TEXTURE_MANAGERS_H

#include <string>

#include "tl2d-jacket-files.h"
#include "tl2d-texture-managers.h"

namespace ThreadedTextureLoader {

// Jacket key: music id in bits 0-15, difficulty index in 16-23, size kind
// in 24-31. Music id 0 is the dummy jacket.
struct JacketKey {
  int32_t musicId;
  int32_t difficulty;
  int32_t kind;
};
TextureKey EncodeJacketKey(int32_t musicId, int32_t difficulty, int32_t kind);
JacketKey DecodeJacketKey(TextureKey key);

// The file of a card picture; false for a name that is not one plain file
// name, or a path that would not fit.
constexpr size_t kManagedPathBytes = kJacketPathBytes;
bool FormatCardPicturePath(char (&path)[kManagedPathBytes], const char *texture);

// Null without the shell's table.
const JacketMusicInfo *FindJacketMusic(int32_t musicId);
int32_t GetJacketMusicCount();
const JacketMusicInfo *GetJacketMusicByIndex(int32_t index);
int32_t GetJacketRegion();
const AppealCardPicture *FindCardPicture(int32_t cardId);
int32_t GetCardPictureCount();
const AppealCardPicture *GetCardPictureByIndex(int32_t index);

class CJacketTextureManagerImpl : public CDynamicTextureLoaderWithTextureAtlasThumbnails,
                                  public CJacketTextureResourceManager {
 public:
  static constexpr int32_t kStartDelay = 300;

  CJacketTextureManagerImpl();
  std::string GetPath(TextureKey key) override;
  TL2D::TextureRegion GetThumbnailInfo(TextureKey key) override;
  ThumbnailMap BuildAtlasMap(TL2D::CIxaTextureAtlas *atlas) override;

  void GenerateAtlas() override {
    CDynamicTextureLoaderWithTextureAtlasThumbnails::GenerateAtlas();
  }
  TL2D::TextureRegion GetBigJacket(int32_t musicId, int32_t difficulty) override;
  TL2D::TextureRegion GetJacket(int32_t musicId, int32_t difficulty) override;
  TL2D::TextureRegion GetSmallJacket(int32_t musicId, int32_t difficulty) override;
  void Update() override { CDynamicTextureLoader::Update(); }
};

class CAppealCardTextureManagerImpl : public CDynamicTextureLoaderWithTextureAtlasThumbnails,
                                      public CAppealCardTextureResourceManager {
 public:
  static constexpr int32_t kStartDelay = 80;

  CAppealCardTextureManagerImpl();
  std::string GetPath(TextureKey key) override;
  ThumbnailMap BuildAtlasMap(TL2D::CIxaTextureAtlas *atlas) override;

  void GenerateAtlas() override {
    CDynamicTextureLoaderWithTextureAtlasThumbnails::GenerateAtlas();
  }
  TL2D::TextureRegion GetCardInfo(int32_t cardId) override;
  TextureAndInfo GetCardTexture(int32_t cardId) override;
  void Update() override { CDynamicTextureLoader::Update(); }
};

// The record scaled so that its region shows width x height pixels; a
// region of no width or height stays as it is.
TL2D::TextureRegion ScaleRegionTo(TL2D::TextureRegion info, float width, float height);

}  // namespace ThreadedTextureLoader

#endif
