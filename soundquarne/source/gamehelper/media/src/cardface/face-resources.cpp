// The faces beside the slots. A face's layers and sprites come from the
// 2D engine's pools and go back to them; its packages are released at
// once, as nothing else of the face package is in use after the draw.
#include "cardface/face-resources.h"

#include <map>
#include <string>

#include "tl2d-package-loader.h"

namespace {

// Never destroyed at exit: what a face holds goes with the slots, while
// the engine and the device still exist.
std::map<const RealGeneratorSlot *, std::unique_ptr<CardFace>> &faces() {
  static auto *map = new std::map<const RealGeneratorSlot *, std::unique_ptr<CardFace>>;
  return *map;
}

void release_layer(TL2D::CLayerBase **layer) {
  if (*layer) (*layer)->Release();
  *layer = nullptr;
}

template <typename T>
void release_layer_of(T **layer) {
  TL2D::CLayerBase *base = *layer;
  release_layer(&base);
  *layer = nullptr;
}

// A counted release: a package some scene loaded too stays for it.
void release_package(TL2D::PackageSlot **package) {
  if (*package) {
    std::string name = (*package)->GetName();
    GraphicUtility::ReleasePackageFile(name.c_str(), false);
  }
  *package = nullptr;
}

}  // namespace

CardFace *GetCardFace(const RealGeneratorSlot *slot) {
  std::unique_ptr<CardFace> &face = faces()[slot];
  if (!face) face = std::make_unique<CardFace>();
  return face.get();
}

CardFace *FindCardFace(const RealGeneratorSlot *slot) {
  auto found = faces().find(slot);
  return found == faces().end() ? nullptr : found->second.get();
}

void ReleaseCardFaceLayers(CardFace *face) {
  face->texts.clear();
  // Per-frame sprites serve other draws later in the frame.
  for (TL2D::CSprite *dot : face->graph_dots) {
    dot->SetVisible(false);
    dot->SetSubPriority(0);
  }
  face->graph_dots.clear();
  release_layer_of(&face->face_layer);
  release_layer_of(&face->card_sprite);
  release_layer_of(&face->title_icon_layer);
  release_layer_of(&face->appeal_sprite);
  release_layer_of(&face->skill_rank_layer);
  release_package(&face->face_package);
  release_package(&face->card_package);
  release_package(&face->character_package);
  release_package(&face->jacket_package);
  face->face_package_id = -1;
  face->appeal_texture = {};
  face->jackets.clear();
}

void ReleaseCardFaceTarget(CardFace *face) {
  if (face->surface) face->surface->Release();
  face->surface = nullptr;
  if (face->target) TL2D::RenderTargetRelease(face->target.get());
  face->target.reset();
}

void ForgetCardFace(const RealGeneratorSlot *slot) {
  auto found = faces().find(slot);
  if (found == faces().end()) return;
  ReleaseCardFaceLayers(found->second.get());
  ReleaseCardFaceTarget(found->second.get());
  faces().erase(found);
}

void ForgetAllCardFaces() {
  for (auto &entry : faces()) {
    ReleaseCardFaceLayers(entry.second.get());
    ReleaseCardFaceTarget(entry.second.get());
  }
  faces().clear();
}
