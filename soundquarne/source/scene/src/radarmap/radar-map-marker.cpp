// The radar's episode markers and the page objects that hold them: a
// marker flies from the radar centre to its place, grows while it is
// highlighted, and stays hidden until its episode is open and its
// first-time reveal has happened.
#include "gamehelper-story.h"
#include "radarmap/radar-map-parts.h"
#include "scene-radar-map.h"
#include "tl2d-number-clips.h"

namespace {

// Each marker's screen place is worked out from the centre, its record's offset and a count of
// flight steps. A page object rebuilds its markers in Sync when its list holds another page,
// passes a mode on to them in SetMode, and moves them and draws their names in Update. Visibility
// is decided in Setup; after that, Show makes a waiting marker appear. Sync has to come before
// SetMode, because a rebuild puts the markers back to no mode.
constexpr int32_t kMarkerPriority = 91;
constexpr int32_t kMarkerCentreX = 360, kMarkerCentreY = 386;
constexpr int32_t kMarkerRestScale = 75, kMarkerHighScale = 100, kMarkerScaleStep = 5, kMarkerFlySteps = 10;
const char *const kMarkerDigitClipPaths[2] = {"ep_suji_10", "ep_suji_01"};

bool is_marker_shown(const WormholeRecord *record) {
  return record != nullptr && IsStoryOpen(record->id) && !IsRevealPending(record->id);
}

}  // namespace

void CRadarMapMarker::Release() {
  radar_map_parts::DestroyLayer(&layer_);
  name_.reset();
  record_ = nullptr;
  mode_ = kMarkerNone;
}

// The record must not be null, since its name and kind are read unchecked. A record without a
// movie name still gets a text, but no layer.
void CRadarMapMarker::Setup(const WormholeRecord *record, FontSetHandle *fonts) {
  Release();
  record_ = record;
  const char *movie = MarkerLayerName(record);
  if (movie != nullptr) layer_ = radar_map_parts::MakeLayer(movie, kMarkerPriority, true);
  if (layer_ != nullptr) {
    layer_->SetAlign(3, 3);
    layer_->SetEffectKind(radar_map_parts::kMapEffectKind);
    GraphicUtility::SetMovieClipVisible(layer_, "new", IsStoryNew(record->id));
    GraphicUtility::SetMovieClipVisible(layer_, "battle", IsStoryBattle(record->id));
    if (record->icon[0] != '\0') GraphicUtility::SetMovieClipTexture(layer_, "boss", record->icon);
  }
  name_ = radar_map_parts::MakeName(fonts, kMarkerPriority, layer_, "ep_name", false);
  name_->SetText("%s", record->name);
  // Side episodes write their names from the corner of the place.
  if (record->kind == 2) name_->SetAlignment(0);
  const bool shown = is_marker_shown(record);
  if (layer_ != nullptr) layer_->SetVisible(shown);
  name_->SetVisible(shown);
  scale_ = kMarkerRestScale;
  // The flight counts as finished from the start, so a marker that is put straight into the loop
  // mode stands at its place at rest size.
  fly_ = kMarkerFlySteps;
  highlighted_ = false;
}

// The in mode alone rewinds scale_ and fly_. A marker going out keeps the size and place it has.
void CRadarMapMarker::SetMode(int32_t mode) {
  mode_ = mode;
  if (layer_ == nullptr) return;
  if (mode == kMarkerIn) {
    layer_->SetFrameLabel("in", true, true);
    scale_ = 0;
    fly_ = 0;
  } else if (mode == kMarkerLoop) {
    layer_->SetFrameLabel("loop", true, true);
  } else if (mode == kMarkerOut) {
    layer_->SetFrameLabel("out", true, true);
  }
}

void CRadarMapMarker::Update(int32_t page_x, int32_t page_y) {
  if (record_ == nullptr || !IsStoryOpen(record_->id)) return;
  if (mode_ == kMarkerIn) {
    // The flight takes 10 updates and the growth 15 (75 / 5), so a marker reaches its place before
    // its full size if the in mode lasts that long.
    if (fly_ < kMarkerFlySteps) ++fly_;
    if (scale_ < kMarkerRestScale) scale_ += kMarkerScaleStep;
  } else if (highlighted_) {
    // Highlighting takes 5 updates from 75 to 100, and the branch below takes the same 5 steps
    // back.
    if (scale_ < kMarkerHighScale) scale_ += kMarkerScaleStep;
  } else if (scale_ > kMarkerRestScale) {
    scale_ -= kMarkerScaleStep;
  }
  if (layer_ != nullptr) {
    const TL2D::Color digits = record_->kind == 2 ? TL2D::Color(1, 1, 1, 1) : TL2D::Color(0, 0, 0, 1);
    GraphicUtility::SetDigitMovieClipsTwoColours(record_->stage, 2, layer_, kMarkerDigitClipPaths,
                                                 radar_map_parts::kEpisodeDigits, digits, digits);
    // Multiplying before dividing keeps the steps of the flight. With x = 125 and fly_ = 3 the
    // offset is 37, and at fly_ = 10 it is the full 125; dividing fly_ by 10 first would give 0
    // until the last step.
    layer_->SetPosition(page_x + record_->x * fly_ / kMarkerFlySteps + kMarkerCentreX,
                        page_y + record_->y * fly_ / kMarkerFlySteps + kMarkerCentreY);
    layer_->SetScale((float)scale_ / 100.0f);
    // The animation ends these modes, not the counters: in becomes loop at the loop label, and out
    // becomes gone at the last frame.
    if (mode_ == kMarkerIn && layer_->IsPastLabel("loop")) mode_ = kMarkerLoop;
    if (mode_ == kMarkerOut && layer_->IsAtLastFrame()) mode_ = kMarkerGone;
  }
  if (name_) name_->Refresh();
}

void CRadarMapMarker::DrawName() {
  if (record_ != nullptr && name_) name_->Draw();
}

bool CRadarMapMarker::IsLooping() const { return layer_ != nullptr && layer_->IsPastLabel("loop"); }

// Does not ask IsRevealPending, so a marker can be shown while its reveal still counts as pending.
// A story that is not open changes nothing and gives false.
bool CRadarMapMarker::Show() {
  if (record_ == nullptr || !IsStoryOpen(record_->id)) return false;
  if (layer_ != nullptr) {
    layer_->SetFrame(0, true, true);
    layer_->SetPlaySpeed(1.0f);
    layer_->SetVisible(true);
  }
  if (name_) name_->SetVisible(true);
  return true;
}

void CRadarMapPage::Clear() {
  page_ = -1;
  mode_ = 0;
  for (CRadarMapMarker &marker : markers_) marker.Release();
  count_ = 0;
}

// Compares page numbers only. True means the markers are new and have no mode yet, so the caller
// can give them one.
bool CRadarMapPage::Sync(const CRadarMapPageList &list, FontSetHandle *fonts) {
  if (list.Page() == page_) return false;
  Clear();
  page_ = list.Page();
  for (int32_t i = 0; i < list.Count(); ++i) markers_[count_++].Setup(list.Record(i), fonts);
  return true;
}

void CRadarMapPage::SetMode(int32_t mode) {
  mode_ = mode;
  y_ = 0;
  for (int32_t i = 0; i < count_; ++i) markers_[i].SetMode(mode);
}

void CRadarMapPage::Update() {
  if (page_ < 0) return;
  for (int32_t i = 0; i < count_; ++i) {
    markers_[i].Update(x_, y_);
    // Marker names are drawn here and not in CRadarMap::Draw, so an update that is left out also
    // leaves out the names.
    markers_[i].DrawName();
  }
}

CRadarMapMarker *CRadarMapPage::FindMarker(int32_t id) {
  for (int32_t i = 0; i < count_; ++i)
    if (markers_[i].Record() != nullptr && markers_[i].Record()->id == id) return &markers_[i];
  return nullptr;
}
