// A tile of the episode list: the panel of an episode or the empty slot,
// its number, name and state marks. It loads its texts again only when
// the record it shows changes.
#include "gamehelper-story.h"
#include "radarmap/radar-map-parts.h"
#include "scene-radar-map.h"
#include "tl2d-graphic-utility.h"

namespace {

// Each tile keeps two layers, one for a record and one for the empty slot. Setup builds both
// stopped, Set starts the one that fits the record and stops the other, and SetLook places both,
// so a switch between them needs no new position. Update and Render deal with the name and the
// number alone. PlayOut does nothing until Set has run once after Setup.
const char *const kPanelNumberClips[2] = {"ep_suji_01", "ep_suji_10"};

void play_panel_loop(TL2D::CLayer *layer) {
  if (layer == nullptr) return;
  layer->SetPlaySpeed(1.0f);
  layer->SetVisible(true);
  layer->SetFrameLabel("loop", true, true);
}

void stop_panel_hidden(TL2D::CLayer *layer) {
  if (layer != nullptr) layer->Stop(false);
}

}  // namespace

void CRadarMapListPanel::Destroy() {
  number_.Release();
  has_number_ = false;
  name_.reset();
  radar_map_parts::DestroyLayer(&panel_);
  radar_map_parts::DestroyLayer(&empty_);
  shown_ = false;
}

// Begins with Destroy, so it can be called again on a tile in use. That also clears shown_, which
// makes the next Set load its texts whatever the id.
void CRadarMapListPanel::Setup(int32_t priority, FontSetHandle *fonts, bool selected) {
  Destroy();
  panel_ = radar_map_parts::MakeLayer(selected ? "list_select" : "list_not_select", priority, true);
  empty_ = radar_map_parts::MakeLayer(selected ? "list_select_cancel" : "list_not_select_cancel", priority, true);
  stop_panel_hidden(panel_);
  stop_panel_hidden(empty_);
  name_ = radar_map_parts::MakeName(fonts, priority, panel_, "ep_name", false);
  // The digits are clips of the panel layer. Without that layer has_number_ stays false and the
  // later number calls are skipped.
  if (panel_ != nullptr)
    has_number_ = number_.Setup(panel_, 2, true, true, kPanelNumberClips, "ep_suji%02d", nullptr, nullptr);
}

// The id alone decides whether anything is reloaded. A null record counts as kNoWormholeId, so the
// empty slot is set up once as well.
void CRadarMapListPanel::Set(const WormholeRecord *record) {
  const int32_t id = record != nullptr ? record->id : kNoWormholeId;
  if (shown_ && id == shown_id_) return;
  shown_ = true;
  shown_id_ = id;
  if (record == nullptr) {
    stop_panel_hidden(panel_);
    play_panel_loop(empty_);
    if (name_) name_->SetVisible(false);
    if (has_number_) number_.SetDigitVisible(false);
    return;
  }
  play_panel_loop(panel_);
  stop_panel_hidden(empty_);
  const bool neutralized = GetStoryValue(id) > 0;
  if (has_number_) {
    number_.SetDigitVisible(true);
    number_.SetValue(record->stage, 0);
    // A story value above 0 turns the digits orange (green is 163 / 255, about 0.64), otherwise
    // they are white.
    if (neutralized) number_.SetColor(100, 1.0f, 163.0f / 255.0f, 0.0f);
    else number_.SetColor(100, 1.0f, 1.0f, 1.0f);
  }
  if (panel_ != nullptr) {
    GraphicUtility::SetMovieClipTexture(panel_, "ep_tx", EpisodeTexture(record));
    GraphicUtility::SetMovieClipVisible(panel_, "new", IsStoryNew(id));
    GraphicUtility::SetMovieClipVisible(panel_, "neutralized", neutralized);
    // Starts the mark from frame 0 when the record is newly set. Repeated calls with the same id
    // return earlier and do not restart it.
    if (neutralized) panel_->SetFrameOfPath("neutralized", 0, true, true);
  }
  if (name_) {
    name_->SetVisible(true);
    name_->SetText("%s", record->name);
  }
}

void CRadarMapListPanel::SetLook(int32_t x, int32_t y, float alpha) {
  for (TL2D::CLayer *layer : {panel_, empty_}) {
    if (layer == nullptr) continue;
    layer->SetPosition(x, y);
    layer->SetMultiplyColor(alpha, 1.0f, 1.0f, 1.0f);
  }
}

void CRadarMapListPanel::Update() {
  if (name_) name_->Refresh();
  if (has_number_) number_.Update();
}

void CRadarMapListPanel::Render() {
  if (name_) name_->Draw();
  if (has_number_) number_.Draw();
}

// Both layers get the label, whichever of them is showing.
void CRadarMapListPanel::PlayOut() {
  if (!shown_) return;
  for (TL2D::CLayer *layer : {panel_, empty_})
    if (layer != nullptr) layer->SetFrameLabel("out", true, true);
}
