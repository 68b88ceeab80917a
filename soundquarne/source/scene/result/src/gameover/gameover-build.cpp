// The game over screen's build, once packages 4 and 5 are loaded: the six
// layers of the chosen setup (a "-" name disables a layer, which is made
// with its default movie and then hidden; a disabled information window
// only moves behind the backdrop), the characters placed into the
// backdrop's clips with their pictures and balloons, the QR code in the
// third balloon outside the partner edition, and the shared menu frame.
#include <cstring>

#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gameover/gameover-scene.h"
#include "kzm-log.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "tl2d-qr-texture.h"
#include "ui-menu-frame.h"

namespace {

constexpr int32_t kLayerPackage = 4;
constexpr uint32_t kShownLayerFlags = 1;
constexpr int32_t kLayerPriorities[kGameOverLayers] = {30, 30, 32, 32, 32, 33};
constexpr int32_t kDisabledInfoPriority = 34;
constexpr int32_t kBasePriority = 33;
constexpr int32_t kBalloonPriority = 31;
constexpr int32_t kFontFaceSize = 128;
constexpr int32_t kFontCapacity = 4096, kFontWidth = 512, kFontHeight = 1024;
constexpr int32_t kFarewellFrameMode = 8, kFarewellFramePriority = 69;
constexpr int32_t kQrModulePixels = 6;
// The common data's QR text is copied up to 78 characters; a longer one
// would be encoded cut, a different address, so it is not shown.
constexpr size_t kQrTextLimit = 78;
const char *const kHostClips[kGameOverCharacters] = {"chara01_usr", "chara02_usr", "chara03_usr"};
const char *const kBalloonFrames[kGameOverCharacters] = {"fuki_c01_mirt", "fuki_c02_mirt", "fuki_c03_mirt"};
const float kWhite[4] = {1, 1, 1, 1};

}  // namespace

void CGameoverScene::Build() {
  BuildBase();
  BuildLayers();
  HideDisabledLayers();
  CreateFontSet(&fontSet_, kFontCapacity, kFontWidth, kFontHeight);
  SetFontFace(&fontSet_, 0, "DFPMaruGothic-SB", kFontFaceSize);
  for (int32_t i = 0; i < kGameOverCharacters; ++i) BuildCharacter(i);
  GraphicUtility::SetMovieClipVisible(GetLayer(kInfoWindowLayer), "text_usr", false);
  BuildQrCode();
  if (TL2D::CLayer *backdrop = GetLayer(kBackdropLayer)) backdrop->Stop(true);
  menuFrame_ = CreateMenuFrame(kFarewellFrameMode, kFarewellFramePriority);
}

// The package is looked up by the loader, which refuses a name that
// could leave the graphics folder.
void CGameoverScene::BuildBase() {
  if (setup_.basePackage[0] == '\0') return;
  TL2D::PackageSlot *slot = GraphicUtility::LoadPackageByPath(setup_.basePackage, GraphicUtility::kFirstScenePackageStage,
                                                              0, GraphicUtility::kCurrentSceneKey);
  if (!slot || !GraphicUtility::CreateLayerFromPackage(&base_, slot, setup_.baseMovie, kBasePriority, kShownLayerFlags,
                                                       false)) {
    log_warning(gameover::kModule, "no base layer");
    if (base_) base_->Destroy();
    base_ = nullptr;
    return;
  }
  base_->Stop(false);
}

void CGameoverScene::BuildLayers() {
  GraphicUtility::LayerDefinition definitions[kGameOverLayers];
  for (int32_t i = 0; i < kGameOverLayers; ++i) {
    disabled_[i] = std::strcmp(setup_.movies[i], kGameOverDisabledName) == 0;
    const char *name = disabled_[i] ? GameOverDefaultMovie(i) : setup_.movies[i];
    definitions[i] = {kLayerPackage, name, kLayerPriorities[i], kShownLayerFlags, true};
  }
  // A base given, whether it loaded or not, leaves the backdrop no movie.
  if (setup_.basePackage[0] != '\0') definitions[kBackdropLayer].packageId = -1;
  if (!layers_.Create(definitions, kGameOverLayers, 0)) {
    log_warning(gameover::kModule, "the layers of the setup cannot be made");
    return;
  }
  if (base_) {
    layers_.SetLayer(kBackdropLayer, base_);
    base_ = nullptr;
  }
  for (int32_t i = 0; i < kGameOverCharacters; ++i) layers_.ResetEffect(kFirstCharacterLayer + i);
}

void CGameoverScene::HideDisabledLayers() {
  for (int32_t i = 0; i < kGameOverLayers; ++i) {
    TL2D::CLayer *layer = GetLayer(i);
    if (!disabled_[i] || !layer) continue;
    if (i == kInfoWindowLayer) {
      layer->SetPriority(kDisabledInfoPriority);
      continue;
    }
    layer->Stop(false);
    layer->SetMultiplyColor(0.0f, 1.0f, 1.0f, 1.0f);
  }
}

void CGameoverScene::BuildCharacter(int32_t index) {
  TL2D::CLayer *layer = GetLayer(kFirstCharacterLayer + index);
  const GameOverCharacter &character = setup_.characters[index];
  char path[kGameOverNameBytes + 16];
  if (MakeGameOverPackagePath(character.picture, path, sizeof path) &&
      !GraphicUtility::LoadPackageByPath(path, GraphicUtility::kFirstScenePackageStage, 0,
                                         GraphicUtility::kCurrentSceneKey))
    log_warning(gameover::kModule, "character %d: no picture package", index);
  if (!layer) return;
  compositions_[index].Attach(GetLayer(kBackdropLayer), kHostClips[index], layer, 0);
  compositions_[index].SetVisible(true, false);
  textures_[2 * index].Setup(layer, "chara_usr", character.picture, 0, 0, 0);
  textures_[2 * index + 1].Setup(layer, "chara_k_usr", character.picture, 0, 0, 0);
  if (character.balloon[0] != '\0') {
    CULKazariFont &balloon = balloons_[index];
    balloon.SetLayer(layer);
    balloon.SetPlaceholderPath("fuki_usr/text_usr");
    balloon.SetupWithFontSet(&fontSet_, kBalloonPriority, nullptr, 0, 0, kWhite, false, 0, 0, 0, 0);
    balloon.SetText("%s", character.balloon);
    balloon.SetAlignment(kKazariAlignCentre);
    balloon.SetFitToWidth(true);
    balloon.SetVisible(true);
  }
  GraphicUtility::AttachPackageMovieToClip(layer, "fuki_usr", kLayerPackage, kBalloonFrames[index]);
  if (partner_) GraphicUtility::SetMovieClipVisible(layer, "fuki_usr", false);
}

void CGameoverScene::BuildQrCode() {
  TL2D::CLayer *layer = GetLayer(kFirstCharacterLayer + kGameOverCharacters - 1);
  if (!layer) return;
  const CCommonGameData *common = GetCommonGameData();
  const std::string url = common ? common->GetGameOverUrl() : std::string();
  bool shown = !partner_ && qrTexture_ && !url.empty() && url.size() <= kQrTextLimit;
  if (shown) {
    QrTextureParams params = {};
    params.texture = qrTexture_->GetTexture();
    params.width = params.height = gameover::kQrSide;
    params.scale = kQrModulePixels;
    params.length = (int32_t)url.size();
    std::memcpy(params.text, url.data(), url.size());
    shown = QRTex::CreateQRCodeTexture(&params);
  }
  if (!shown) {
    if (!partner_) log_warning(gameover::kModule, "no QR code: a text of %zu characters", url.size());
    GraphicUtility::SetMovieClipVisible(layer, "fuki_usr/qr_usr", false);
    return;
  }
  TL2D::BitmapInfo info = {};
  info.texture_id = static_cast<uint32_t>(qrTexture_->GetTextureId());
  info.texture_width = info.texture_height = gameover::kQrSide;
  info.u_right = info.v_bottom = 1.0f;
  info.name = "qr";
  layer->SetChildBitmapInfo("fuki_usr/qr_usr", &info);
}
