// Appeal cards on screen: the frame and floor-adoption marks of a card
// layer, the player's title icon layer, and the card's picture from the
// appeal-card texture manager with its placement for the 150 x 192 face.
//
// A card layer may hold the clip "frame_usr" (the frame sprite), the small
// marks "s_floor_saiyou01_usr".."03_usr" and the large ones
// "floor_saiyou01_usr".."03_usr"; frame kinds 0..9 and floor kinds 0..7
// come from a card's flag word (DecodeAppealCardFlags).
#ifndef GAMEHELPER_APPEAL_FRAME_H
#define GAMEHELPER_APPEAL_FRAME_H

#include <cstdint>

#include "gamehelper-appeal.h"
#include "tl2d-layer.h"
#include "tl2d-texture-loader.h"

constexpr int32_t kTitleIconPackage = 68;

// Null layer: nothing. Without "frame_usr" only kinds 5, 6, 8 and 9 show
// the layer (and its marks); with it, kind 0 or one out of range hides the
// layer. Large marks show only when asked; else every one is hidden.
void SetAppealCardFrame(TL2D::CLayerBase *layer, int32_t kind, const uint8_t floor_kinds[kFloorKindSlots],
                        bool large);
// The decoded kinds with large marks; the frame kind.
int32_t ShowAppealCardFlags(TL2D::CLayerBase *layer, uint32_t flags);
// Without large marks; with show_frame, kinds 5, 6, 8 and 9 take their
// small or large frame sprite. The frame kind.
int32_t ShowAppealCardFlagsSized(TL2D::CLayerBase *layer, uint32_t flags, bool show_frame, bool small);
// A layer of GetPlayerTitleIconName (flags) from graphics package 68 with
// the flags shown on it; false (and *out untouched) when it cannot be made.
bool CreatePlayerTitleIconLayer(TL2D::CLayer **out, int32_t priority, uint32_t flags);

struct AppealCardTextureRect {
  TL2D::TextureRegion region;
  float scaleX, scaleY;  // 150 / width and 192 / height; 0 for a region of no size
};
// Card 4001's picture when no card has the id.
ThreadedTextureLoader::TextureAndInfo GetAppealCardTexture(int32_t id);
AppealCardTextureRect GetAppealCardTextureRect(int32_t id);

#endif
