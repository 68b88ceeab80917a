// What a slot holds while its face exists: the render target, the layers,
// sprites and packages of the composition, the textures it shows and its
// decorated texts. Kept beside the slots, keyed by the slot, from the
// first composition until the face is released.
#ifndef GAMEHELPER_CARDFACE_FACE_RESOURCES_H
#define GAMEHELPER_CARDFACE_FACE_RESOURCES_H

#include <memory>
#include <vector>

#include "gamedata-records.h"
#include "gamehelper-jacket.h"
#include "tl2d-layer.h"
#include "tl2d-package.h"
#include "tl2d-render-target.h"
#include "tl2d-sprite.h"
#include "tl2d-texture-loader.h"
#include "ui-kazari-font.h"

struct CardFace {
  std::unique_ptr<TL2D::RenderTarget> target;
  IDirect3DSurface9 *surface = nullptr;
  TL2D::CLayer *face_layer = nullptr;
  TL2D::CSprite *card_sprite = nullptr;
  TL2D::CLayer *title_icon_layer = nullptr;
  TL2D::CLayer *skill_rank_layer = nullptr;
  TL2D::CSprite *appeal_sprite = nullptr;
  TL2D::PackageSlot *face_package = nullptr;
  TL2D::PackageSlot *card_package = nullptr;
  TL2D::PackageSlot *character_package = nullptr;
  TL2D::PackageSlot *jacket_package = nullptr;  // the stand-in of unprintable jackets
  int32_t face_package_id = -1;
  ThreadedTextureLoader::TextureAndInfo appeal_texture{};
  std::vector<JacketHandle> jackets;
  std::vector<std::unique_ptr<CULKazariFontMcOff>> texts;
  std::vector<TL2D::CSprite *> graph_dots;  // this frame's; hidden with the layers
};

// The slot's face, made on first use.
CardFace *GetCardFace(const RealGeneratorSlot *slot);
// Null while the slot has none.
CardFace *FindCardFace(const RealGeneratorSlot *slot);
// Layers, sprites, texts, packages and textures go; the target stays.
void ReleaseCardFaceLayers(CardFace *face);
// The target and its surface go.
void ReleaseCardFaceTarget(CardFace *face);
// All of it, and the slot's entry.
void ForgetCardFace(const RealGeneratorSlot *slot);
// Every slot's, when the slots go.
void ForgetAllCardFaces();

#endif
