// The face pipeline of one slot: its packages, a portrait render target on
// the application's device, the composition drawn into it and the saved
// image. A face that cannot be made whole fails its slot before anything
// reaches the printer.
#include "cardface/face-elements.h"
#include "cardface/face-loading.h"
#include "gamehelper-card-face.h"
#include "gamehelper-printed-cards.h"
#include "tl2d-bitmap-font.h"
#include "tl2d-engine.h"
#include "tl2d-render-hooks.h"
#include "tl2d-texture.h"

namespace {

constexpr D3DCOLOR kOpaqueBlack = 0xff000000u;
constexpr int32_t kFaceFontListPriority = 110;

bool compose(RealGeneratorSlot *slot) {
  switch (GetFaceKind(slot)) {
    case 0:
    case 1:
    case 2: return ComposeFrameFace(slot);
    case 3: return ComposeResultFace(slot);
    case 4: return ComposeTotalResultFace(slot);
    case 5: return ComposeSkillFace(slot);
    default: return false;
  }
}

bool create_target(CardFace *face) {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  IDirect3DTexture9 *texture = nullptr;
  if (!device || device->CreateTexture(kCardFaceWidth, kCardFaceHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                       D3DPOOL_DEFAULT, &texture, nullptr) != D3D_OK)
    return false;
  face->target = std::make_unique<TL2D::RenderTarget>();
  bool wrapped = TL2D::RenderTargetWrap(face->target.get(), texture, 0);
  texture->Release();
  return wrapped && texture->GetSurfaceLevel(0, &face->surface) == D3D_OK;
}

// The texts are bound again now: their placeholder handles are this
// frame's.
void queue_texts(CardFace *face) {
  for (const std::unique_ptr<CULKazariFontMcOff> &text : face->texts)
    if (text->Refresh()) text->Draw();
}

void fail(RealGeneratorSlot *slot, CardFace *face) {
  ReleaseCardFaceLayers(face);
  ReleaseCardFaceTarget(face);
  SetRealGeneratorSlotState(slot, kSlotFailed);
}

void first_slot() { CreateCardFaceFontSet(); }
void last_slot() {
  ForgetAllCardFaces();
  DeleteCardFaceFontSet();
}

}  // namespace

bool DrawRealGeneratorFace(RealGeneratorSlot *slot) {
  bool composed = compose(slot);
  CardFace *face = GetCardFace(slot);
  if (!face->target || !face->target->texture) return false;
  TL2D::RenderTargetBegin(face->target.get());
  TL2D::GetTextureDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, kOpaqueBlack, 1.0f, 0);
  queue_texts(face);
  TL2D::BeginRenderHookPass(kFaceDrawGroup);
  TL2D::DrawGroup(kFaceDrawGroup);
  TL2D::EndRenderHookPass();
  TL2D::DrawFontList(kFaceFontListPriority, kFaceFontListPriority);
  TL2D::BitmapFont::ResetDisplayBuffer();
  TL2D::RenderTargetEnd(face->target.get());
  return composed;
}

bool RenderRealGeneratorFaceImage(RealGeneratorSlot *slot) {
  CardFace *face = GetCardFace(slot);
  ReleaseCardFaceLayers(face);
  TL2D::BitmapFont::ResetDisplayBuffer();
  bool loaded = LoadCardFacePackages(slot);
  if (!loaded || !create_target(face)) {
    fail(slot, face);
    return false;
  }
  // A layout the face package lacks would print a face without its card.
  if (!DrawRealGeneratorFace(slot)) {
    fail(slot, face);
    return false;
  }
  ReleaseCardFaceLayers(face);
  // A refused bitmap or an unwritable mask: no card is printed without them.
  if (!SaveRealGeneratorFaceImage(slot, face->target->texture)) {
    fail(slot, face);
    return false;
  }
  ReleaseCardFaceTarget(face);
  slot->render_stage = 3;
  return true;
}

void ReleaseRealGeneratorFaceLayers(RealGeneratorSlot *slot) {
  if (CardFace *face = FindCardFace(slot)) ReleaseCardFaceLayers(face);
}

void ReleaseRealGeneratorFaceResources(RealGeneratorSlot *slot) { ForgetCardFace(slot); }

void InstallRealGeneratorFaceService() {
  InstallGenesisCardMounts();
  static const RealGeneratorSlotLifeHooks kSlotLife = {first_slot, last_slot};
  SetRealGeneratorSlotLifeHooks(&kSlotLife);
}
