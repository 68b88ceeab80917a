// Jacket keys: which jacket a request may show, and the display scale of
// the record it gets.
#include "texmanager/texture-managers.h"
#include "tl2d-jacket-files.h"

namespace ThreadedTextureLoader {
namespace {

// Turns a jacket request into a packed key, and the key into a texture region scaled for display.
// GetJacketInfo prepares the dummy key of the requested kind, and MakeJacketKey either accepts the
// request or returns that dummy. The manager then supplies the region for the key, and
// ScaleRegionTo sizes it with the side that belongs to the key's kind.
constexpr int32_t kJacketKindCount = 3;
constexpr int32_t kMaskBits = 32;

// Region 3 tests bit 3, so a mask of 0x8 hides the jacket there. The range test comes first
// because shifting by a negative count or by 32 is undefined.
bool IsJacketMasked(const JacketMusicInfo &music, int32_t difficulty, int32_t region) {
  return region >= 0 && region < kMaskBits &&
         (static_cast<uint32_t>(music.jacketMask[difficulty]) >> region & 1u) != 0;
}

float JacketSide(int32_t kind) {
  if (kind == kJacketBig) return 676.0f;
  if (kind == kJacketSmall) return 108.0f;
  return 300.0f;
}

}  // namespace

// Music 1234, difficulty 2, kind 1 gives 0x010204D2. Each value is narrowed before its shift, so a
// negative one cannot spill into the neighbouring fields.
TextureKey EncodeJacketKey(int32_t musicId, int32_t difficulty, int32_t kind) {
  return static_cast<TextureKey>(static_cast<uint16_t>(musicId)) |
         static_cast<TextureKey>(static_cast<uint8_t>(difficulty)) << 16 |
         static_cast<TextureKey>(static_cast<uint8_t>(kind)) << 24;
}

JacketKey DecodeJacketKey(TextureKey key) {
  return JacketKey{static_cast<int32_t>(key & 0xFFFF), static_cast<int32_t>(key >> 16 & 0xFF),
                   static_cast<int32_t>(key >> 24 & 0xFF)};
}

TextureKey MakeJacketKey(int32_t musicId, int32_t difficulty, int32_t kind, TextureKey fallback) {
  // The difficulty must pass here before IsJacketMasked uses it as an array index.
  if (musicId >= kFirstUnknownMusicId || difficulty < 0 || difficulty >= kJacketDifficultyCount ||
      kind < 0 || kind >= kJacketKindCount)
    return fallback;
  const JacketMusicInfo *music = FindJacketMusic(musicId);
  if (music == nullptr) {
    WarnUnknownJacketMusic(musicId);
    return fallback;
  }
  if (IsJacketMasked(*music, difficulty, GetJacketRegion())) return fallback;
  return EncodeJacketKey(musicId, difficulty, kind);
}

TL2D::TextureRegion ScaleRegionTo(TL2D::TextureRegion info, float width, float height) {
  float du = info.u1 - info.u0, dv = info.v1 - info.v0;
  if (du == 0.0f || dv == 0.0f) return info;
  // The display size is that of the full texture: a jacket spanning 0.25 of it and shown 108 wide
  // gives 108 / 0.25 = 432.
  info.displayWidth = static_cast<int32_t>(width / du);
  info.displayHeight = static_cast<int32_t>(height / dv);
  return info;
}

TL2D::TextureRegion GetJacketInfo(CJacketTextureResourceManager &manager, int32_t musicId,
                                  int32_t difficulty, int32_t kind) {
  // The manager's only implementation.
  CJacketTextureManagerImpl &jackets = static_cast<CJacketTextureManagerImpl &>(manager);
  TextureKey dummy = EncodeJacketKey(0, 0, kind);
  // Ids of zero or less bypass MakeJacketKey, so they log no warning about an unknown music.
  TextureKey key = musicId <= 0 ? dummy : MakeJacketKey(musicId, difficulty, kind, dummy);
  float side = JacketSide(DecodeJacketKey(key).kind);
  return ScaleRegionTo(jackets.GetInfo(key), side, side);
}

}  // namespace ThreadedTextureLoader
