// One row of the floor-infection list: the event's numbers, jacket, logo
// and dates, the "now" gauge of the current step and the "add" gauge of
// the points previewed. The gauges' frames are percentages of the step.
#include <cstdio>

#include "events/event-dates.h"
#include "result-floor-infection-panel.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

// Draws one row from three layers and a date text. SetEvent works out the step and progress of a
// record and sets both gauges; ShowAdd then puts the add gauge ahead of the now gauge, StartAdd
// lets the now gauge run, and Update halts it at GaugeTarget. The event is held by pointer, while
// the step index and progress are copies taken in SetEvent, so SetEvent has to be called again
// once points have completed a step. Most calls do nothing until the owner has made the panel
// active.
enum { kPanelFrame = 0, kPanelNow = 1, kPanelAdd = 2, kPanelLayers = 3 };
// The date is drawn only while the row's y is greater than this value; a row at exactly 300 goes
// without.
constexpr int32_t kPanelJacketKind = 2, kPanelDateMinY = 300;
const GraphicUtility::LayerDefinition kPanelLayerDefs[kPanelLayers] = {
    {kFloorInfectionPackage, "fi_menu_frame", 2, 1, false},
    {kFloorInfectionPackage, "fi_gauge_now", 0, 1, false},
    {kFloorInfectionPackage, "fi_gauge_add", 1, 1, false}};

void SetPanelDigit(TL2D::CLayerBase *layer, const char *path, const char *prefix, int32_t digit) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%02d", prefix, digit);
  GraphicUtility::SetMovieClipTexture(layer, path, name);
}

}  // namespace

bool CFloorInfectionPeace::Create(int32_t priority) {
  Release();
  CMenuComponentBase::Create(priority);
  if (!layers_.Create(kPanelLayerDefs, kPanelLayers, priority)) return false;
  for (int32_t i = 0; i < kPanelLayers; ++i) layers_.GetLayer(i)->SetRect(0, 300, 720, 980);
  // Both gauges are attached to clips of the frame layer, so the layers have to exist before this
  // point and the gauges are released before them.
  nowGauge_.Attach(GetLayer(kPanelFrame), "gauge_now_usr", GetLayer(kPanelNow), 0);
  addGauge_.Attach(GetLayer(kPanelFrame), "gauge_add_usr", GetLayer(kPanelAdd), 0);
  SetupPlainKazariFont(&date_, priority + 2);
  date_.SetLayer(GetLayer(kPanelFrame));
  date_.SetPlaceholderPath("date_usr");
  created_ = true;
  // A new panel ends up hidden and inactive, and it ignores SetEvent and PlayIn until
  // SetActive(true).
  Reset();
  return true;
}

void CFloorInfectionPeace::Release() {
  if (!created_) return;
  nowGauge_.Release();
  addGauge_.Release();
  jacket_.reset();
  event_ = nullptr;
  layers_.Release();
  created_ = false;
}

// Leaves event_ as it was; a later SetEvent replaces it.
void CFloorInfectionPeace::Reset() {
  SetVisible(false);
  SetActive(false);
}

// Showing is refused while the panel is inactive, but hiding always goes through, which Reset and
// SetEvent(nullptr) rely on. ScrollList can therefore ask for every panel without lighting up
// unused ones.
void CFloorInfectionPeace::SetVisible(bool visible) {
  if (!IsActive() && visible) return;
  CMenuComponentBase::SetVisible(visible);
  layers_.SetVisibleAll(visible);
}

void CFloorInfectionPeace::SetPosition(float x, float y) {
  CMenuComponentBase::SetPosition(x, y);
  if (TL2D::CLayer *frame = GetLayer(kPanelFrame)) frame->SetPosition(GetX(), GetY());
}

void CFloorInfectionPeace::SetX(float x) { SetPosition(x, GetY()); }
void CFloorInfectionPeace::SetY(float y) { SetPosition(GetX(), y); }

// Null empties and hides the row. Otherwise the progress is what remains of the total after the
// covered steps: with steps of 50 and 100 and a total of 130, one step is covered, the progress is
// 80 and both gauges stand at frame 80.
void CFloorInfectionPeace::SetEvent(const FloorInfectionEventRecord *record) {
  if (!IsActive()) return;
  // The record is not copied, so it must outlive its stay in the panel.
  event_ = record;
  if (!record) {
    stepIndex_ = stepProgress_ = 0;
    date_.SetText("%s", "");
    SetVisible(false);
    return;
  }
  int32_t total = record->GetTotal();
  stepIndex_ = CountCoveredSteps(record->event, total);
  stepProgress_ = total - SumStepPoints(record->event, stepIndex_);
  int32_t percent = 0, music = 0;
  logo_.clear();
  if (!record->IsComplete()) {
    FloorInfectionMusicTexts texts;
    GetFloorInfectionStepReward(&record->event, stepIndex_, &texts);
    // The texts are a local of this block, so the logo name is kept in the panel's own string for
    // the later calls of ShowJacket.
    logo_ = texts.logo;
    music = texts.music_id;
    int32_t step = GetStepPoints(record->event, stepIndex_);
    // A step worth 0 points would divide by zero, so its gauge stays at 0.
    percent = step > 0 ? stepProgress_ * 100 / step : 0;
  }
  EventLocalDate s = ToEventLocalDate(record->event.start_date), e = ToEventLocalDate(record->event.end_date);
  date_.SetText("[c:1445db][p:-1]%04d/%02d/%02d %2d:%02d \x81\xA8 %04d/%02d/%02d %2d:%02d", s.year, s.month, s.day,
                s.hour, s.minute, e.year, e.month, e.day, e.hour, e.minute);
  jacket_ = GetIndividualJacketLoader().Acquire(music, 0, kPanelJacketKind);
  if (TL2D::CLayer *now = GetLayer(kPanelNow)) {
    now->SetFrame(percent, false, true);
    now->Stop(!record->IsComplete());
  }
  if (TL2D::CLayer *add = GetLayer(kPanelAdd)) {
    add->SetFrame(percent, false, true);
    add->Stop(true);
  }
  UpdateNumbers();
}

void CFloorInfectionPeace::ShowJacket() {
  TL2D::CLayer *frame = GetLayer(kPanelFrame);
  if (!frame) return;
  // A jacket may still be loading; until it has a texture the clip keeps what it shows, and a
  // later call of UpdateNumbers tries again.
  if (jacket_ && jacket_->GetTextureId() != 0) {
    TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket_->GetInfo(), "jacket");
    frame->SetChildBitmapInfo("jacket_usr", &info);
  }
  if (!logo_.empty()) GraphicUtility::SetMovieClipTexture(frame, "fi_logo_usr", logo_.c_str());
}

void CFloorInfectionPeace::UpdateNumbers() {
  TL2D::CLayer *frame = GetLayer(kPanelFrame);
  if (!frame || !event_) return;
  // Steps are counted from 0 inside and shown from 1. Two digits are shown, so an event id of 27
  // gives 2 and 7, and hundreds are dropped.
  int32_t id = event_->event.id, step = stepIndex_ + 1;
  SetPanelDigit(frame, "dan_10_usr", "fi_dan_", (id / 10) % 10);
  SetPanelDigit(frame, "dan_01_usr", "fi_dan_", id % 10);
  SetPanelDigit(frame, "fi_lv_10_usr", "fi_lv_", (step / 10) % 10);
  SetPanelDigit(frame, "fi_lv_01_usr", "fi_lv_", step % 10);
  ShowJacket();
  GraphicUtility::SetMovieClipVisible(frame, "fi_break_zumi_usr", event_->IsComplete());
}

// Previews an amount on the add gauge and returns the part that does not fit into the current
// step. With 80 of 100 reached and an amount of 50, the gauge goes to 100, addAmount_ becomes 20
// and 30 is returned. Inactive, empty or completed rows return 0 and keep the old addAmount_.
int32_t CFloorInfectionPeace::ShowAdd(int32_t amount) {
  if (!IsActive() || !event_ || event_->IsComplete()) return 0;
  addAmount_ = amount;
  int32_t step = GetStepPoints(event_->event, stepIndex_);
  int32_t sum = amount + stepProgress_, overflow = 0;
  if (sum > step) {
    addAmount_ = step - stepProgress_;
    overflow = sum - step;
    sum = step;
  }
  if (TL2D::CLayer *add = GetLayer(kPanelAdd)) {
    add->SetFrame(step > 0 ? sum * 100 / step : 0, false, true);
    add->Stop(add->IsVisible());
  }
  return overflow;
}

// The frame at which the now gauge has to stop: the progress plus the previewed amount, as a
// percentage of the step. It reads the record's present total, so it moves when points are booked.
// Callers check event_ first, since it is not tested here.
int32_t CFloorInfectionPeace::GaugeTarget() const {
  int32_t step = GetStepPoints(event_->event, stepIndex_);
  if (step == 0) step = 1;
  return (event_->GetTotal() - SumStepPoints(event_->event, stepIndex_) + addAmount_) * 100 / step;
}

void CFloorInfectionPeace::StartAdd() {
  if (!event_ || addAmount_ <= 0) return;
  TL2D::CLayer *now = GetLayer(kPanelNow);
  // A small amount may not move the gauge by a whole percent: from 100 to 105 of 1000 both ends
  // are frame 10. The gauge then does not start, and IsGaugeStopped is true at once.
  if (now && now->GetCurrentFrame() < GaugeTarget()) now->Play(true);
}

int32_t CFloorInfectionPeace::GetGaugeFrame() const {
  TL2D::CLayer *now = GetLayer(kPanelNow);
  return now ? now->GetCurrentFrame() : 0;
}

int32_t CFloorInfectionPeace::GetAddFrame() const {
  TL2D::CLayer *add = GetLayer(kPanelAdd);
  return add ? add->GetCurrentFrame() : 0;
}

// A missing layer counts as stopped, so the state that waits for the gauge does not wait forever.
bool CFloorInfectionPeace::IsGaugeStopped() const {
  TL2D::CLayer *now = GetLayer(kPanelNow);
  return !now || !now->IsPlaying();
}

void CFloorInfectionPeace::PlayIn() {
  if (!IsActive()) return;
  SetVisible(true);
  if (TL2D::CLayer *frame = GetLayer(kPanelFrame)) {
    frame->SetFrame(0, false, true);
    frame->Play(true);
  }
}

void CFloorInfectionPeace::PlayOut() {
  if (!IsActive()) return;
  if (TL2D::CLayer *frame = GetLayer(kPanelFrame)) {
    frame->SetFrameLabel("out", false, true);
    // Passing on the present visibility keeps an empty row hidden while the others play out.
    frame->Play(frame->IsVisible());
  }
}

bool CFloorInfectionPeace::Update() {
  if (!IsActive() || !event_) return IsActive();
  TL2D::CLayer *now = GetLayer(kPanelNow);
  if (now && now->IsPlaying() && now->GetCurrentFrame() >= GaugeTarget()) {
    // Playing may carry the gauge past the target between two updates, so it is set back to the
    // exact frame before it stops.
    now->SetFrame(GaugeTarget(), false, true);
    now->Stop(true);
  }
  date_.Refresh();
  return true;
}

void CFloorInfectionPeace::Draw() {
  dateDrawn_ = false;
  if (!IsVisible()) return;
  TL2D::CLayer *frame = GetLayer(kPanelFrame);
  // Numbers, jacket and logo are set again on each frame of the way in and the way out; between
  // "loop" and "out" they stay as last set.
  if (frame && (!GraphicUtility::IsLayerPastLabel(frame, "loop", 0) || GraphicUtility::IsLayerPastLabel(frame, "out", 0)))
    UpdateNumbers();
  // A completed event has no step to measure, so its now gauge is hidden instead of drawn. The
  // same happens to an empty row.
  if (event_ && !event_->IsComplete()) nowGauge_.Draw();
  else if (TL2D::CLayer *now = GetLayer(kPanelNow)) now->SetVisible(false);
  addGauge_.Draw();
  dateDrawn_ = GetY() > kPanelDateMinY;
  if (dateDrawn_) date_.Draw();
}
