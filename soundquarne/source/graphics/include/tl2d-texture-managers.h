// Music jackets (three sizes) and appeal-card pictures for every screen,
// from two process-wide managers over the threaded texture loaders: a
// caller gets a region record already scaled to the item's display size,
// from the loaded picture, else its atlas thumbnail, else a placeholder.
//
// Jacket files are "/data/music/%04d_<label>/jk_%04d_<n><suffix>.png"; a
// difficulty without its own file shows the nearest lower one's, and an
// unknown, masked or invalid jacket shows the dummy of its size. Card
// pictures are "/data/graphics/ap_card/<texture>.png"; an unknown card
// shows card 4001. A label or texture name that is not one plain file
// name (a "/", "\\", "..", a control byte, or empty) is refused with one
// log line: the dummy jacket, or card 4001's picture.
//
// Main thread only; the managers live until the process ends (they hold
// device textures, so they are never destroyed after the device).
#ifndef TL2D_TEXTURE_MANAGERS_H
#define TL2D_TEXTURE_MANAGERS_H

#include <cstdint>

#include "tl2d-texture-loader.h"

namespace ThreadedTextureLoader {

enum JacketKind : int32_t { kJacketBig = 0, kJacketSmall = 1, kJacketNormal = 2 };
constexpr int32_t kFirstUnknownMusicId = 9001;
constexpr int32_t kJacketDifficultyCount = 5;
constexpr int32_t kFallbackCardId = 4001;

// What the managers read of the game data store and the game helpers,
// installed by the shell (without it there is no music and no card).
struct JacketMusicInfo {
  int32_t musicId;
  const char *ascii;                           // the music's folder label
  uint8_t difficulties;                        // bit i: the music has difficulty i
  int32_t jacketMask[kJacketDifficultyCount];  // bit r: hidden in region r
};
struct AppealCardPicture {
  int32_t cardId;
  const char *texture;  // the picture's file name
};
struct TextureManagerSources {
  const JacketMusicInfo *(*findMusic)(int32_t musicId);
  int32_t (*getMusicCount)();
  const JacketMusicInfo *(*getMusicByIndex)(int32_t index);
  int32_t (*getSoftRegion)();
  const AppealCardPicture *(*findCard)(int32_t cardId);
  int32_t (*getCardCount)();
  const AppealCardPicture *(*getCardByIndex)(int32_t index);
};
// The table must outlive its use; null removes it.
void SetTextureManagerSources(const TextureManagerSources *sources);

class CJacketTextureResourceManager : private TYPEDEF::IUncopyable, public TYPEDEF::InterfaceClass {
 public:
  virtual void GenerateAtlas() = 0;
  virtual TL2D::TextureRegion GetBigJacket(int32_t musicId, int32_t difficulty) = 0;
  virtual TL2D::TextureRegion GetJacket(int32_t musicId, int32_t difficulty) = 0;
  virtual TL2D::TextureRegion GetSmallJacket(int32_t musicId, int32_t difficulty) = 0;
  virtual void Update() = 0;
};

class CAppealCardTextureResourceManager : private TYPEDEF::IUncopyable,
                                          public TYPEDEF::InterfaceClass {
 public:
  virtual void GenerateAtlas() = 0;
  // Shown 150 x 192 pixels.
  virtual TL2D::TextureRegion GetCardInfo(int32_t cardId) = 0;
  // Loads on this thread when needed.
  virtual TextureAndInfo GetCardTexture(int32_t cardId) = 0;
  virtual void Update() = 0;
};

// Built on first use (start delays 300 ms and 80 ms).
CJacketTextureResourceManager &GetJacketTextureManager();
CAppealCardTextureResourceManager &GetAppealCardTextureManager();
// The thumbnail atlases of the appeal-card manager, then of the jacket
// manager; built once while the managers live.
void GenerateTextureManagerAtlases();
// Both managers go with their textures and atlases (the next use makes them
// anew); before the graphics device does.
void ReleaseTextureManagers();
// The frame's Update of the jacket manager, then of the card manager, of
// those made so far.
void UpdateTextureManagers();

// The jacket of a size kind, shown 676, 108 or 300 pixels square (a record
// of no width or height is returned as it is).
TL2D::TextureRegion GetJacketInfo(CJacketTextureResourceManager &manager, int32_t musicId,
                                  int32_t difficulty, int32_t kind);
// {m, d, k} for a known, unmasked jacket of valid difficulty and kind, else
// the fallback; an unknown music id below 9001 is logged.
TextureKey MakeJacketKey(int32_t musicId, int32_t difficulty, int32_t kind, TextureKey fallback);

}  // namespace ThreadedTextureLoader

#endif
