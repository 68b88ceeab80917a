// The floor-infection window's list: the open events loaded and sorted,
// the ring of six panels that scrolls toward the selected event, and the
// three counters of the budget.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "result-floor-infection.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "total/total-common.h"

namespace {

// Keeps the data and the scrolling of the event list. LoadEvents fills and sorts events_, Create
// builds the layers and the panels, and the states then move selected_ while ScrollList brings
// scrollPos_ after it and hands records to the panels. The budget runs through remaining_:
// RefreshCounters works out how much of it the selected event can take, keeps that in preview_ for
// the panel and shows the split, and AddPointsToSelected books it. Panels hold pointers into
// events_, so the records must not be reordered while rows are shown.
constexpr int32_t kScrollSound = 23;
const GraphicUtility::LayerDefinition kInfectionLayerDefs[kInfectionLayers] = {
    {kFloorInfectionPackage, "select_flame_fi", 2, 1, false}, {kFloorInfectionPackage, "pb_total_pw", 2, 1, false},
    {kFloorInfectionPackage, "pb_bar", 1, 1, false},          {kFloorInfectionPackage, "fi_bg", 6, 1, false},
    {kFloorInfectionPackage, "music_get", 0, 1, false},       {kFloorInfectionPackage, "position_fi", 0, 1, false}};
// Index 0 is the millions place and index 6 the ones; ShowCounterDigits relies on that order.
const char *const kCounterPlaces[7] = {"1000000", "0100000", "0010000", "0001000", "0000100", "0000010", "0000001"};

// Later targets after earlier ones; within a target the newest start first.
bool ComesBefore(const FloorInfectionEventRecord &q, const FloorInfectionEventRecord &p) {
  return q.event.target_id < p.event.target_id ||
         (q.event.target_id == p.event.target_id && p.event.start_date < q.event.start_date);
}

// Fills the seven places from the ones upward, dividing by 10 each time, and writes leading zeros
// too: 1234 shows as 0001234. A negative value shows as 0 and a larger one as 9999999, so no digit
// index leaves 0 to 9.
void ShowCounterDigits(TL2D::CLayerBase *layer, const char *clip, const char *digits, int32_t value) {
  int32_t shown = std::clamp(value, 0, 9999999);
  for (int32_t place = 6; place >= 0; --place, shown /= 10) {
    char path[64], texture[32];
    std::snprintf(path, sizeof path, "total_pw_usr/%s_%s_usr", clip, kCounterPlaces[place]);
    std::snprintf(texture, sizeof texture, "%s%02d", digits, shown % 10);
    GraphicUtility::SetMovieClipTexture(layer, path, texture);
  }
}

}  // namespace

int32_t CTotalResultFloorInfectionComponent::LoadEvents() {
  eventCount_ = std::clamp(CountOpenFloorInfectionEvents(), 0, kFloorInfectionMaxEvents);
  for (int32_t i = 0; i < eventCount_; ++i) {
    events_[i] = FloorInfectionEventRecord{};
    // The first event that cannot be read ends the list, and the count shrinks to the ones already
    // filled, so the code below never sorts a half-read record.
    if (!GetOpenFloorInfectionEvent(i, &events_[i].event, &events_[i].storedPoints)) {
      eventCount_ = i;
      break;
    }
  }
  for (int32_t p = 0; p + 1 < eventCount_; ++p)
    for (int32_t q = p + 1; q < eventCount_; ++q)
      if (ComesBefore(events_[q], events_[p])) std::swap(events_[p], events_[q]);
  for (int32_t i = 0; i < eventCount_; ++i) {
    // The index is given after the sort because ScrollList compares it with the list position to
    // see whether a panel already shows the right event.
    events_[i].listIndex = i;
    // Adding nothing still works out the covered steps and their points, which the step questions
    // read later.
    events_[i].AddPoints(0);
  }
  return eventCount_;
}

// The step tracks' jackets start loading before the window needs them.
void CTotalResultFloorInfectionComponent::RequestStepJackets() {
  FloorInfectionRecord event;
  int32_t points = 0;
  // Walks the open events until none is left, not events_, so it does not depend on LoadEvents
  // having run.
  for (int32_t n = 0; GetOpenFloorInfectionEvent(n, &event, &points); ++n)
    for (const auto &step : event.musics)
      if (step.music_id >= 0) GetIndividualJacketLoader().Acquire(step.music_id, 0, kFloorInfectionJacketKind);
}

bool CTotalResultFloorInfectionComponent::Create(int32_t priority) {
  // A second Create starts from nothing; Release does nothing when the window was not created.
  Release();
  CMenuComponentBase::Create(priority);
  if (!layers_.Create(kInfectionLayerDefs, kInfectionLayers, priority)) return false;
  created_ = true;
  RequestStepJackets();
  // This layer serves only to read where the list begins. It is released right after, which is why
  // later loops over the layers must expect an empty entry.
  if (TL2D::CMovieClip *origin = layers_.CreateMovieClip(kInfectionPositionLayer, "fi_menu_usr")) origin->GetPosition(&listX_, &listY_);
  layers_.ReleaseLayer(kInfectionPositionLayer);
  for (int32_t i = 0; i < kFloorInfectionPanels; ++i) {
    panels_[i].Create(priority + 3);
    // The first row stands at listY_ and the others at 220, 390, 560 and so on below it.
    // ScrollList uses the same spacing, so both places must change together.
    panels_[i].SetPosition((float)listX_, (float)(i == 0 ? listY_ : listY_ + 170 * i + 50));
  }
  for (int32_t i = 0; i < kInfectionLayers; ++i)
    if (TL2D::CLayer *layer = GetLayer(i)) layer->Stop(false);
  if (TL2D::CLayer *bar = GetLayer(kInfectionBarLayer)) {
    barLoopFrame_ = bar->GetLabelFrame("loop");
    barLoopEndFrame_ = bar->GetLabelFrame("loop_end");
  }
  remaining_ = GetFloorInfectionPointsPerPlay();
  const GraphicUtility::LayerDefinition connect = {75, "connect", priority, 1, true};
  if (GraphicUtility::CreateLayerFromDef(&connectLayer_, &connect)) connectLayer_->Stop(true);
  SetupPlainKazariFont(&songTitle_, priority);
  SetupPlainKazariFont(&songArtist_, priority);
  runner_.Init(this, &CTotalResultFloorInfectionComponent::StateFuncIdle);
  return true;
}

void CTotalResultFloorInfectionComponent::Release() {
  if (!created_) return;
  if (connectLayer_) connectLayer_->Destroy();
  connectLayer_ = nullptr;
  songJacket_.reset();
  for (CFloorInfectionPeace &panel : panels_) panel.Release();
  layers_.Release();
  created_ = false;
}

// Moves the list one frame toward selected_, deals the events out to the panels and returns true
// once the position has arrived. With jump it goes there in one call.
bool CTotalResultFloorInfectionComponent::ScrollList(bool jump) {
  if (scrollPos_ != (float)selected_) {
    float d = (float)selected_ - scrollPos_;
    // Half the distance is covered per frame, at most 1.2 rows, and the last 0.02 in one go so
    // that the position lands on the row instead of creeping up to it. From 0 to 4 the positions
    // are 1.2, 2.4, 3.2, 3.6 and so on.
    if (!jump && std::fabs(d) > 0.02f) d = std::clamp(d * 0.5f, -1.2f, 1.2f);
    int32_t before = (int32_t)(scrollPos_ + 0.5f);
    scrollPos_ += d;
    // The sound marks a change of the nearest row, not each frame of movement. It is only noted
    // here, and Update plays it, so a caller can still cancel it.
    if ((int32_t)(scrollPos_ + 0.5f) != before) pendingSound_ = kScrollSound;
  }
  for (int32_t k = 0; k < kFloorInfectionPanels; ++k) {
    // The window starts one event above the scroll position, and event e lands on panel e % 6. At
    // position 2.4 events 1 to 6 are shown, on panels 1, 2, 3, 4, 5 and 0, so a row keeps its
    // panel while it scrolls.
    int32_t c = (int32_t)scrollPos_ + k, e = c - 1;
    CFloorInfectionPeace &panel = panels_[(c + 5) % kFloorInfectionPanels];
    if (e < 0 || e >= eventCount_) {
      // Places above the first event or below the last are emptied, which also hides the panel.
      panel.SetEvent(nullptr);
      continue;
    }
    panel.SetVisible(true);
    float t = (float)e - scrollPos_;
    // The row at the scroll position is taller than the rest: offsets 0, 1 and 2 give 0, 220 and
    // 390. Both branches give 220 at offset 1, so a row does not jump when it passes from one to
    // the other.
    panel.SetY((float)listY_ + (t < 1 ? t * 220 : 220 + (t - 1) * 170));
    // A panel is given a record only when its event changes, because SetEvent resets the gauges
    // and asks for the jacket again.
    if (!panel.GetEvent() || panel.GetEvent()->listIndex != e) panel.SetEvent(&events_[e]);
    panel.ShowAdd(e == selected_ ? preview_ : 0);
  }
  TL2D::CLayer *bar = GetLayer(kInfectionBarLayer);
  // With a single event the division below would be by zero. Otherwise the position is spread over
  // the bar's loop: with labels at 10 and 110, 5 events and position 2 the frame is 10 + 99 * 2 /
  // 4, cut to 59.
  if (bar && eventCount_ > 1)
    bar->SetFrame(barLoopFrame_ + (int32_t)((float)(barLoopEndFrame_ - barLoopFrame_ - 1) * scrollPos_ /
                                            (float)(eventCount_ - 1)),
                  false, bar->IsPlaying());
  return scrollPos_ == (float)selected_;
}

bool CTotalResultFloorInfectionComponent::IsSelectedOpen() const {
  return selected_ >= 0 && selected_ < eventCount_ && !events_[selected_].IsComplete();
}

bool CTotalResultFloorInfectionComponent::AreAllComplete() const { return FirstIncomplete() == eventCount_; }

// Returns eventCount_ when no event is open, which is one past the last valid index. An empty list
// therefore counts as all complete.
int32_t CTotalResultFloorInfectionComponent::FirstIncomplete() const {
  int32_t i = 0;
  while (i < eventCount_ && events_[i].IsComplete()) ++i;
  return i;
}

// Splits the budget between the selected event's current step and the rest. With 100 points left
// and 30 needed the answer is 30 and 70; with 20 left it is 20 and 0. A finished or invalid
// selection takes nothing.
void CTotalResultFloorInfectionComponent::ComputeStepPoints(int32_t *toEvent, int32_t *leftover) const {
  if (!IsSelectedOpen()) {
    *toEvent = 0;
    *leftover = remaining_;
    return;
  }
  int32_t need = events_[selected_].GetPointsToNextStep();
  *toEvent = std::min(need, remaining_);
  *leftover = remaining_ > need ? remaining_ - need : 0;
}

void CTotalResultFloorInfectionComponent::ShowCounters(int32_t budget, int32_t toEvent, int32_t leftover) {
  shown_[0] = budget, shown_[1] = toEvent, shown_[2] = leftover;
  TL2D::CLayer *counters = GetLayer(kInfectionCounterLayer);
  ShowCounterDigits(counters, "total_pw", "apca_pc_fp", budget);
  ShowCounterDigits(counters, "pw_have", "shop_blcs_", toEvent);
  ShowCounterDigits(counters, "pw_out", "shop_blcs_", leftover);
}

void CTotalResultFloorInfectionComponent::GetShownCounters(int32_t out[3]) const {
  for (int32_t i = 0; i < 3; ++i) out[i] = shown_[i];
}

// Must run after each change of selected_ or remaining_, since preview_ is both what the selected
// panel shows and what is sent to be saved.
void CTotalResultFloorInfectionComponent::RefreshCounters() {
  int32_t toEvent = 0, leftover = 0;
  ComputeStepPoints(&toEvent, &leftover);
  preview_ = toEvent;
  ShowCounters(remaining_, toEvent, leftover);
}

void CTotalResultFloorInfectionComponent::ClearPanelPreviews() {
  for (CFloorInfectionPeace &panel : panels_) panel.ShowAdd(0);
  RefreshCounters();
}

// The local total never stays below what the server answered.
void CTotalResultFloorInfectionComponent::AddPointsToSelected(int32_t n) {
  if (selected_ < 0 || selected_ >= eventCount_) return;
  FloorInfectionEventRecord &record = events_[selected_];
  record.AddPoints(n);
  remaining_ -= n;
  // The top-up is not taken from the budget. If the record stands at 130 after the addition and
  // the server answered 140, 10 more are added to the record while remaining_ drops by n alone.
  if (savedPoints_ > record.GetTotal()) record.AddPoints(savedPoints_ - record.GetTotal());
  RefreshCounters();
}

bool CTotalResultFloorInfectionComponent::Update() {
  if (!IsActive()) return false;
  runner_.Step();
  songTitle_.Refresh();
  songArtist_.Refresh();
  for (CFloorInfectionPeace &panel : panels_) panel.Update();
  // Played after the state has run, so at most one noted sound is heard per frame, and the -1
  // keeps it from repeating.
  if (pendingSound_ >= 0) {
    total::Sound().PlayVoice(total::kSystemBank, pendingSound_, false);
    pendingSound_ = -1;
  }
  return true;
}

void CTotalResultFloorInfectionComponent::Draw() {
  if (!IsVisible()) return;
  songTitle_.Draw();
  songArtist_.Draw();
  for (CFloorInfectionPeace &panel : panels_) panel.Draw();
}
