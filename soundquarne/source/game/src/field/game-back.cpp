// The play background: the HUD frame built for the music's background and,
// for a row with a mesh, the 3D backdrop with its normal and clear
// textures. A backdrop whose textures do not load is left out and the play
// goes on without it.
#include <cmath>

#include "app-debug-trace.h"
#include "gamedata-music-info.h"
#include "play-field.h"
#include "play-hud.h"
#include "play-objects.h"
#include "play-primitives.h"
#include "play-scene.h"
#include "play-work.h"

namespace {

constexpr float kBackdropScale = 20.0f;
constexpr int32_t kBlueBackground = 53;
constexpr D3DCOLOR kBlack = D3DCOLOR_ARGB(255, 0, 0, 0);
constexpr D3DCOLOR kBlueClear = D3DCOLOR_ARGB(255, 0, 24, 59);

// The music data's background of a blaster play: the blaster picture of
// row 20 in the variant of the music's own background.
int32_t RemapBlasterBackground(int32_t background) { return GetBackgroundForRow20(background); }

}  // namespace

int32_t GetPlayBackgroundIndex() {
  const cGameSceneWork *work = GetGameSceneWork();
  const MusicInfoData *music = work->musicRecord;
  int32_t background = CheckBackgroundIndex(music ? music->bg_no : -1);
  // A course keeps its own backgrounds for its blaster stages.
  if (work->blasterValue != 0 && work->coursePlay == 0) background = RemapBlasterBackground(background);
  return background;
}

int32_t GetBackgroundFramePackage() {
  return LoadPlayBackgroundTables()[GetPlayBackgroundIndex()].package;
}

int32_t GetBackgroundSecondPackage() {
  return LoadPlayBackgroundTables()[GetPlayBackgroundIndex()].secondPackage;
}

cSGameBack::cSGameBack(cPlayHud *hud) : hud_(hud) {
  DebugTrace("cSGameBack");
  SetWorkShopName(GetGameSceneWork());
  background_ = GetPlayBackgroundIndex();
  DebugTrace("cSGameBack1");
  const BackgroundRow &row = LoadPlayBackgroundTables()[background_];
  DebugTrace("cSGameBack2 newFrame");
  if (hud)
    hud->Init(background_, row.package, row.layerText, row.secondPackage, row.colours,
              row.variant, row.style);
  DebugTrace("cSGameBack Frame Inited");
  if (row.vertexCount > 0 && IsPlayDrawingAvailable())
    BuildBackdrop();
  else
    DebugTrace("cSGameBack No3Dback");
  if (background_ == kBlueBackground) SetPlayClearColor(kBlueClear);
  DebugTrace("new cSGameBack out");
}

void cSGameBack::BuildBackdrop() {
  const BackgroundRow &row = LoadPlayBackgroundTables()[background_];
  back_ = new CBack3d;
  bool loaded = back_->LoadTextures(row.normalPath, row.clearPath);
  SetLastMessageF("cSGameBack LoadBackTexture%c", loaded ? 'T' : 'F');
  const FieldVertex *mesh = BackdropMeshVertices(row.mesh);
  backModel_ = new CBackModel;
  if (!loaded || !backModel_->Create(mesh, row.vertexCount, back_->textures[0])) {
    delete backModel_;
    delete back_;
    backModel_ = nullptr;
    back_ = nullptr;
    return;
  }
  DebugTrace("cSGameBack newModel");
  backModel_->sx = backModel_->sy = backModel_->sz = kBackdropScale;
  backModel_->rx = row.rotationX;
  back_->scrollFactor = back_->baseFactor = row.factor;
  back_->Setup(backModel_, mesh);
  DebugTrace("cSGameBack Back3DCreate");
  D3DVIEWPORT9 viewport = {};
  IDirect3DDevice9 *device = Get3dDevice();
  if (!device || device->GetViewport(&viewport) != D3D_OK || viewport.Width == 0) return;
  float t = std::tan(3.14159265f / 4), aspect = (float)viewport.Height / (float)viewport.Width;
  D3DXMatrixPerspectiveOffCenterLH(&back_->ownCamera.projection, -0.8f * t, 0.8f * t,
                                   -0.82f * t * aspect, 1.18f * t * aspect, 1.0f, 5000.0f);
}

cSGameBack::~cSGameBack() {
  SetPlayClearColor(kBlack);
  delete back_;
  delete backModel_;
  delete hud_;
}

bool cSGameBack::Update() {
  if (back_) {
    cGameSceneWork *work = GetGameSceneWork();
    int32_t threshold = static_cast<cPlayHud *>(hud_)->GetClearThreshold();
    back_->Update(work->GetCurrentGauge() >= threshold ? 1 : 0);
  }
  return false;
}
