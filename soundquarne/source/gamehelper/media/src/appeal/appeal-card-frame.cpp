// Frames and floor-adoption marks on a card layer. The clips resolve per
// call from the frame's clip pool; a clip the layer does not have is
// skipped.
#include "gamehelper-appeal-frame.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-movie-clip.h"
#include "tl2d-texture-managers.h"

namespace {

constexpr int32_t kFrameKinds = 10;
constexpr int32_t kFloorKinds = 8;
constexpr float kFaceWidth = 150.0f, kFaceHeight = 192.0f;

// Indexed by frame kind. Entry 0 is null and never reaches SetTexture, because SetAppealCardFrame
// hides the layer and returns for kind 0 before it reads the table.
constexpr const char *kFrameSprites[kFrameKinds] = {
    nullptr, "music", "jacket", "appeal", "with_music", "qrne_artist_s", "qrne_staff_s", "genesis",
    "qrne_vqt01", "qrne_vqt02"};
// A null entry hides the mark. Kind 4 has a large sprite but no small one, so its small clip stays
// hidden; kinds 5 and 6 have neither.
constexpr const char *kSmallFloorSprites[kFloorKinds] = {nullptr, "s_track", "s_jacket", "s_appeal",
                                                         nullptr, nullptr,   nullptr,    "s_genesis"};
constexpr const char *kLargeFloorSprites[kFloorKinds] = {
    nullptr, "floor_saiyou_track", "floor_saiyou_jacket", "floor_saiyou_appeal", "floor_saiyou_kyou",
    nullptr, nullptr,              "floor_saiyou_gensis"};
constexpr const char *kSmallFloorClips[kFloorKindSlots] = {"s_floor_saiyou01_usr", "s_floor_saiyou02_usr",
                                                           "s_floor_saiyou03_usr"};
constexpr const char *kLargeFloorClips[kFloorKindSlots] = {"floor_saiyou01_usr", "floor_saiyou02_usr",
                                                           "floor_saiyou03_usr"};

bool shows_without_frame_clip(int32_t kind) { return kind == 5 || kind == 6 || kind == 8 || kind == 9; }

// A kind of 8 or more gives null instead of reading past the table, and show_sprite then hides the
// clip.
const char *floor_sprite(const char *const *sprites, uint8_t kind) {
  return kind < kFloorKinds ? sprites[kind] : nullptr;
}

void show_sprite(TL2D::CMovieClip *clip, const char *sprite) {
  if (sprite) {
    clip->SetTexture(sprite);
    clip->SetVisible(true);
  } else {
    clip->SetVisible(false);
  }
}

// Null floor_kinds counts as kind 0 in every slot, which hides all marks. The small clips are set
// whatever large says; large decides only about the large clips.
void set_floor_marks(TL2D::CLayerBase *layer, const uint8_t floor_kinds[kFloorKindSlots], bool large) {
  for (int32_t i = 0; i < kFloorKindSlots; ++i) {
    uint8_t kind = floor_kinds ? floor_kinds[i] : 0;
    if (TL2D::CMovieClip *small = TL2D::CreateMovieClip(layer, kSmallFloorClips[i]))
      show_sprite(small, floor_sprite(kSmallFloorSprites, kind));
    TL2D::CMovieClip *big = TL2D::CreateMovieClip(layer, kLargeFloorClips[i]);
    if (!big) continue;
    if (large)
      show_sprite(big, kind == 0 ? nullptr : floor_sprite(kLargeFloorSprites, kind));
    else
      big->SetVisible(false);  // every instance of the clip
  }
}

// The small choice of each kind is the sprite kFrameSprites already holds, so only small == false
// changes the picture. Null leaves the frame as SetAppealCardFrame set it.
const char *sized_frame_sprite(int32_t kind, bool small) {
  switch (kind) {
    case 5: return small ? "qrne_artist_s" : "qrne_artist";
    case 6: return small ? "qrne_staff_s" : "qrne_staff";
    case 8: return small ? "qrne_vqt01" : "qrne_vqt01_s";
    case 9: return small ? "qrne_vqt02" : "qrne_vqt02_s";
    default: return nullptr;
  }
}

int32_t card_with_picture(int32_t id) { return HasAppealCardInfo(id) ? id : kNoAppealCard; }

}  // namespace

void SetAppealCardFrame(TL2D::CLayerBase *layer, int32_t kind, const uint8_t floor_kinds[kFloorKindSlots],
                        bool large) {
  if (!layer) return;
  TL2D::CMovieClip *frame = TL2D::CreateMovieClip(layer, "frame_usr");
  if (!frame) {
    // For the other kinds a layer without the clip keeps its visibility and its marks as they
    // were.
    if (!shows_without_frame_clip(kind)) return;
    layer->SetVisible(true);
  } else if (kind <= 0 || kind >= kFrameKinds) {
    // The return skips the marks, so they keep their previous sprites until a call that shows the
    // layer sets them again.
    layer->SetVisible(false);
    return;
  } else {
    layer->SetVisible(true);
    frame->SetTexture(kFrameSprites[kind]);
  }
  set_floor_marks(layer, floor_kinds, large);
}

int32_t ShowAppealCardFlags(TL2D::CLayerBase *layer, uint32_t flags) {
  uint8_t floors[kFloorKindSlots];
  int32_t kind = DecodeAppealCardFlags(flags, floors);
  SetAppealCardFrame(layer, kind, floors, true);
  return kind;
}

int32_t ShowAppealCardFlagsSized(TL2D::CLayerBase *layer, uint32_t flags, bool show_frame, bool small) {
  uint8_t floors[kFloorKindSlots];
  int32_t kind = DecodeAppealCardFlags(flags, floors);
  SetAppealCardFrame(layer, kind, floors, false);
  const char *sprite = show_frame ? sized_frame_sprite(kind, small) : nullptr;
  // Must follow SetAppealCardFrame, which puts the table's sprite on the same clip and would
  // overwrite this one.
  if (sprite && layer) GraphicUtility::SetMovieClipTexture(layer, "frame_usr", sprite);
  return kind;
}

bool CreatePlayerTitleIconLayer(TL2D::CLayer **out, int32_t priority, uint32_t flags) {
  TL2D::CLayer *layer = nullptr;
  // out is tested first, so no layer is made that could not be handed back.
  if (!out || !GraphicUtility::CreateLayerByPackageId(&layer, kTitleIconPackage, GetPlayerTitleIconName(flags),
                                                      priority, 0, true))
    return false;
  *out = layer;
  // The kind is dropped: true means only that the layer was made. Flags that decode to frame kind
  // 0 can still leave it hidden.
  ShowAppealCardFlags(layer, flags);
  return true;
}

ThreadedTextureLoader::TextureAndInfo GetAppealCardTexture(int32_t id) {
  return ThreadedTextureLoader::GetAppealCardTextureManager().GetCardTexture(card_with_picture(id));
}

AppealCardTextureRect GetAppealCardTextureRect(int32_t id) {
  AppealCardTextureRect rect{};
  rect.region = ThreadedTextureLoader::GetAppealCardTextureManager().GetCardInfo(card_with_picture(id));
  // The rect starts zeroed, so a side of no size keeps scale 0 and is never divided by. A 300 x
  // 384 region gives 0.5 for both.
  if (rect.region.displayWidth > 0) rect.scaleX = kFaceWidth / (float)rect.region.displayWidth;
  if (rect.region.displayHeight > 0) rect.scaleY = kFaceHeight / (float)rect.region.displayHeight;
  return rect;
}
