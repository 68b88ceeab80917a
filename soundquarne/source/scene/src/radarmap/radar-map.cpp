// The radar map's set-up, frame and modes. The navigator decides; this
// file shows the decision on the layers, the markers, the ring and the
// render intercept that masks the radar's markers into its circle.
#include <cmath>
#include <cstdlib>

#include "gamehelper-story.h"
#include "radarmap/radar-map-parts.h"
#include "scene-radar-map.h"
#include "tl2d-graphic-utility.h"
#include "tlsound-ctrl.h"

namespace {

using radar_map_parts::kMapPackage;
using TLSoundLib2017::CtrlSound;

// Turns the navigator's page, ring and selection into positions, texts and animations on each
// update. Setup makes layers and fonts before the texts that are bound to them, and sets
// texts_ready_ last; Update, Draw and the marker calls return early without it. Update lets the
// navigator step, then passes the result on to the page objects, the cursor, the tiles and the
// mask. Draw handles the texts and tile numbers alone.
enum { kMapLayerMap, kMapLayerCursor, kMapLayerInfo, kMapLayerFrame, kMapLayerEmergency, kMapLayerCount };
// The rows follow the order of the enum, so a new layer needs its place in both. The cursor and
// the emergency layer are shown later, by SetMode and PlayEmergency.
const GraphicUtility::LayerDefinition kMapLayers[kMapLayerCount] = {
    {kMapPackage, "radar_map", 48, 1, true},      {kMapPackage, "cursor", 46, 0, false},
    {kMapPackage, "radar_map_info", 42, 1, true}, {kMapPackage, "top_frame", 40, 1, true},
    {kMapPackage, "emergency", 41, 1, false},
};
constexpr int32_t kMapSoundBank = 3;
enum MapVoice { kVoiceIn = 147, kVoiceStep = 14, kVoiceOut = 15, kVoiceOutSweep = 94 };
// Markers have priority 91, so the two mask sprites sit on either side of them. Lower numbers draw
// in front: the quad at 47 lies over the map layer at 48 and under the cursor at 46.
constexpr int32_t kMaskPriority = 92, kMaskFramePriority = 90, kInterceptPriority = 47;
// The same centre that the markers fly from. It is written in both files, and the two must agree.
constexpr int32_t kMapCentreX = 360, kMapCentreY = 386;
constexpr int32_t kMapMaskFrames = 10;
constexpr uint32_t kInterceptQuadFlag = 0x10000000u;
// BindName takes one off a text's priority, so the radar texts draw at 41, in front of the info
// layer at 42.
constexpr int32_t kRingPriority = 45, kSelectedPriority = 43, kRadarTextPriority = 42;

void map_voice(int32_t index) { CtrlSound::Get().PlayVoice(kMapSoundBank, index, false); }

TL2D::CSprite *make_map_mask(int32_t priority, bool visible) {
  TL2D::CSprite *sprite = TL2D::CreateSprite(TL2D::GetSpritePools(), "radar_mask", priority);
  if (sprite == nullptr) return nullptr;
  sprite->SetAlign(3, 3);
  sprite->SetPosition(kMapCentreX, kMapCentreY);
  sprite->SetScale(2.0f);
  sprite->SetBlendMode(3);
  sprite->SetVisible(visible);
  return sprite;
}

}  // namespace

bool CRadarMap::Setup(CWHoleDataMan *holes) {
  nav_.Setup(holes);
  layers_.Create(kMapLayers, kMapLayerCount, 0);
  if (TL2D::CLayer *cursor = Layer(kMapLayerCursor)) cursor->SetAlign(3, 3);
  if (TL2D::CLayer *info = Layer(kMapLayerInfo)) info->SetEffectKind(radar_map_parts::kMapEffectKind);
  CreateFontSet(&fonts_, 0x10000, 1024, 1024);
  SetFontFace(&fonts_, 0, "DFPMaruGothic-SB", 128);
  // On failure texts_ready_ is not set, which keeps Update and Draw idle. The layers and fonts
  // made so far stay until Destroy.
  if (!SetupIntercept()) {
    mode_ = kRadarMapFailed;
    decided_ = true;
    return false;
  }
  SetupTexts();
  UpdatePageButtons();
  // Without the slide flag the new markers get no loop mode, because the next call lets those of
  // the current page fly in.
  SyncPages(false);
  PageObject(nav_.CurrentPage()).SetMode(kMarkerIn);
  PageObject(nav_.CurrentPage()).SetX(0);
  ShowGeoClips();
  texts_ready_ = true;
  return true;
}

// Every instance of the page selector: only with more than one page.
void CRadarMap::ShowGeoClips() {
  TL2D::CLayer *info = Layer(kMapLayerInfo);
  if (info == nullptr) return;
  TL2D::CMovieClip geo;
  for (bool found = geo.Init(info->GetLayerId(), "geo"); found; found = geo.InitNextInstance(geo))
    geo.SetVisible(nav_.PageCount() > 1);
}

bool CRadarMap::SetupIntercept() {
  intercept_ = std::make_unique<TL2D::CRenderIntercept>();
  intercept_->clearColor = 0;
  mask_ = make_map_mask(kMaskPriority, false);
  if (!intercept_->Setup() || intercept_->texture == nullptr) return false;
  intercept_->display->SetPriority(kInterceptPriority);
  // The quad is 720 by 772. Half of that is 360 by 386, the centre used by the markers and masks,
  // and the quad shows this area from y 198 to 970.
  TL2D::QuadPosition corners = {{{0, 198, 0}, {720, 198, 0}, {0, 970, 0}, {720, 970, 0}}};
  intercept_->display->AddQuad(intercept_->texture, kInterceptQuadFlag, &corners, nullptr, nullptr);
  mask_frame_ = make_map_mask(kMaskFramePriority, true);
  return true;
}

void CRadarMap::SetupTexts() {
  radar_map_parts::BindName(&name_, &fonts_, kRadarTextPriority, Layer(kMapLayerInfo), "ep_data/ep_name", false);
  radar_map_parts::BindName(&place_, &fonts_, kRadarTextPriority, Layer(kMapLayerInfo), "ep_data/ep_place", true);
  for (CRadarMapListPanel &panel : ring_) panel.Setup(kRingPriority, &fonts_, false);
  selected_.Setup(kSelectedPriority, &fonts_, true);
  // Placed once, as the selected tile stays where it is; UpdateRing moves the ring's tiles but
  // gives this one just a new record.
  selected_.SetLook(250, 206, 1.0f);
}

// Markers built during a slide go straight to the loop mode, so they come in with their page and
// do not fly from the centre. Otherwise the caller decides what new markers play.
void CRadarMap::SyncPages(bool slide) {
  for (int32_t i = 0; i < 2; ++i) {
    if (pages_[i].Sync(nav_.PageObject(i), &fonts_) && slide) pages_[i].SetMode(kMarkerLoop);
    pages_[i].SetX(nav_.PageOffset(i));
  }
}

// -1 moves on to the next mode: new, in, select, out, and from out or another mode to in. The mode
// is stored even when the texts are not ready; just its sounds and animations are left out.
void CRadarMap::SetMode(int32_t mode) {
  if (mode == -1) mode = mode_ == kRadarMapNew ? kRadarMapIn : mode_ == kRadarMapIn ? kRadarMapSelect
                         : mode_ == kRadarMapSelect ? kRadarMapOut : kRadarMapIn;
  mode_ = mode;
  if (!texts_ready_) return;
  if (mode == kRadarMapIn) {
    map_voice(kVoiceIn);
    UpdateInfoPanel();
  } else if (mode == kRadarMapSelect) {
    if (TL2D::CLayer *cursor = Layer(kMapLayerCursor)) cursor->SetVisible(true);
    UpdateInfoPanel();
    // Puts the cursor on its target at once, so that it does not glide in from an old place as it
    // appears.
    UpdateCursor(true);
  } else if (mode == kRadarMapOut) {
    PlayOut();
  }
}

void CRadarMap::PlayOut() {
  map_voice(kVoiceOut);
  map_voice(kVoiceOutSweep);
  PageObject(nav_.CurrentPage()).SetMode(kMarkerOut);
  for (CRadarMapListPanel &panel : ring_) panel.PlayOut();
  selected_.PlayOut();
  layers_.PlayLabelAll("out");
  if (TL2D::CLayer *map = Layer(kMapLayerMap)) map->SetFrameLabelOfPath("big_circle_usr", "out", true, true);
  if (TL2D::CLayer *info = Layer(kMapLayerInfo)) {
    info->SetFrameLabelOfPath("ep_data", "out", true, true);
    const WormholeRecord *r = nav_.Selected();
    // The progress clip inside ep_data gets a frame of its own, the story's progress, or 0 for the
    // empty slot.
    info->SetFrameOfPath("ep_data/ep_progress", r ? GetStoryProgress(r->id) : 0, true, false);
  }
}

void CRadarMap::Update() {
  if (!texts_ready_) return;
  // The pages move before the navigator does, so the markers use the offsets that SyncPages set in
  // the update before.
  for (CRadarMapPage &page : pages_) page.Update();
  const TL2D::CLayer *cursor = Layer(kMapLayerCursor);
  const bool cursor_shown = cursor != nullptr && cursor->IsVisible();
  const int32_t before = nav_.CurrentPage();
  const bool stepped = nav_.Update();
  // The flag stays true for the whole slide and for the update in which the page changes, so that
  // a page built in either case loops.
  SyncPages(nav_.CurrentPage() != before || !nav_.IsPageSettled());
  if (stepped) {
    map_voice(kVoiceStep);
    UpdatePageButtons();
    UpdateInfoPanel();
  }
  // The cursor jumps if more steps are waiting or if it was hidden. A single step with the cursor
  // in view lets it glide.
  UpdateCursor(stepped && (nav_.PendingSteps() != 0 || !cursor_shown));
  UpdateRing();
  UpdateMask();
}

// Covers half of the remaining way per update: from 0 towards 100 it goes to 50, then to 75. After
// a jump the remaining way is 0.
void CRadarMap::UpdateCursor(bool jump) {
  if (jump) {
    cursor_x_ = target_x_;
    cursor_y_ = target_y_;
  }
  cursor_x_ += (target_x_ - cursor_x_) / 2;
  cursor_y_ += (target_y_ - cursor_y_) / 2;
  if (TL2D::CLayer *cursor = Layer(kMapLayerCursor)) cursor->SetPosition(cursor_x_, cursor_y_);
}

// Runs on every update, but Set returns early while a tile's id is unchanged, so texts load just
// for tiles that have come round to another record.
void CRadarMap::UpdateRing() {
  RadarRingLook looks[kRadarRingPanels + 1];
  const int32_t n = nav_.RingLooks(looks);
  const CRadarMapPageList &list = nav_.CurrentPageObject();
  for (int32_t i = 0; i < n; ++i) {
    CRadarMapListPanel &panel = ring_[looks[i].panel];
    panel.Set(list.RingRecord(looks[i].value));
    panel.SetLook(looks[i].x, looks[i].y, looks[i].alpha);
    panel.Update();
  }
  selected_.Set(nav_.Selected());
  selected_.Update();
  name_.Refresh();
  place_.Refresh();
}

// The mask sprite and the intercept take turns. While busy_ is set the intercept is off and the
// sprite shows; afterwards the sprite fades over 10 updates and the intercept comes back when the
// count reaches 0.
void CRadarMap::UpdateMask() {
  if (busy_) {
    if (mask_counter_ == 0) {
      intercept_on_ = false;
      if (mask_ != nullptr) {
        mask_->SetMultiplyColor(0.9f, 1.0f, 1.0f, 1.0f);
        mask_->SetVisible(true);
      }
    }
    mask_counter_ = kMapMaskFrames;
  } else if (mask_counter_ > 0) {
    --mask_counter_;
    // The first step lowers the count from 10 to 9 and gives 0.9, the value set when the busy time
    // began, so the fade starts without a jump.
    if (mask_ != nullptr) mask_->SetMultiplyColor((float)mask_counter_ / kMapMaskFrames, 1.0f, 1.0f, 1.0f);
    if (mask_counter_ == 0) {
      intercept_on_ = true;
      if (mask_ != nullptr) mask_->SetVisible(false);
    }
  }
  if (intercept_on_ && intercept_) intercept_->Activate();
}

void CRadarMap::Draw() {
  if (!texts_ready_) return;
  name_.Draw();
  place_.Draw();
  for (CRadarMapListPanel &panel : ring_) panel.Render();
  selected_.Render();
}

void CRadarMap::ShowExplain() {
  GraphicUtility::SetMovieClipTexture(Layer(kMapLayerInfo), "ep_data/explain_tx", "explain02b");
}

bool CRadarMap::IsIntroLooping() const {
  const TL2D::CLayer *map = Layer(kMapLayerMap);
  return map == nullptr || map->IsPastLabel("loop");
}

// A missing layer counts as finished, as in the queries for the intro and the emergency, so a
// caller that waits for the end is not held up.
bool CRadarMap::IsOutFinished() const {
  const TL2D::CLayer *map = Layer(kMapLayerMap);
  return map == nullptr || map->IsAtLastFrame();
}

void CRadarMap::PlayEmergency() {
  TL2D::CLayer *emergency = Layer(kMapLayerEmergency);
  if (emergency == nullptr) return;
  emergency->SetFrame(0, true, true);
  emergency->SetPlaySpeed(1.0f);
  emergency->SetVisible(true);
}

bool CRadarMap::IsEmergencyFinished() const {
  const TL2D::CLayer *emergency = Layer(kMapLayerEmergency);
  return emergency == nullptr || emergency->IsAtLastFrame();
}

// Turns the radar to the episode's page first, which may rebuild its markers. False means there is
// nothing to wait for: no such record, no marker on that page, or a story that is not open.
bool CRadarMap::RevealMarker(int32_t id) {
  if (!texts_ready_ || !nav_.MoveToPageOf(id)) return false;
  SyncPages(false);
  CRadarMapMarker *marker = PageObject(nav_.CurrentPage()).FindMarker(id);
  return marker != nullptr && marker->Show();
}

// Also moves to the episode's page. Each failure gives true here, the opposite of RevealMarker, so
// that waiting for the marker ends.
bool CRadarMap::IsMarkerLooping(int32_t id) {
  if (!texts_ready_ || !nav_.MoveToPageOf(id)) return true;
  SyncPages(false);
  CRadarMapMarker *marker = PageObject(nav_.CurrentPage()).FindMarker(id);
  return marker == nullptr || marker->IsLooping();
}

// Accepts parts that were never made, as after a SetupIntercept that stopped half way.
void CRadarMap::ReleaseIntercept() {
  intercept_.reset();
  for (TL2D::CSprite **sprite : {&mask_, &mask_frame_}) {
    if (*sprite != nullptr) (*sprite)->Destroy();
    *sprite = nullptr;
  }
}

// The tiles and markers hold texts made with fonts_, so they go before the font set is released.
void CRadarMap::Destroy() {
  ReleaseIntercept();
  card_ = {};
  jacket_ = nullptr;
  for (CRadarMapListPanel &panel : ring_) panel.Destroy();
  selected_.Destroy();
  for (CRadarMapPage &page : pages_) page.Clear();
  ReleaseFontSet(&fonts_);
  layers_.Release();
  texts_ready_ = false;
}
