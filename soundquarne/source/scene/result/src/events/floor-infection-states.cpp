// The floor-infection window's states: it opens on the event with the
// most points, waits for the player's choice (or goes on by itself in
// auto mode), saves each addition before it counts it into the gauge,
// shows the track of a completed step and closes.
#include <algorithm>

#include "device-input.h"
#include "kzm-log.h"
#include "result-floor-infection.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "total/total-common.h"

namespace {

// Runs the window from its opening to its close through the runner, whose step and frame counters
// tell each state where it is. Control goes from open to select, then to adding points, and from
// there either to the track display, when a step is filled, or to the close; after the track
// display it returns to select while budget and open events remain. The save has to be answered
// before the gauge moves, and the record is changed after the gauge has stopped. The states share
// selected_, remaining_ and preview_ with the list code.
constexpr int32_t kOpenSound = 89, kCountSound = 56, kStepSound = 20, kSongGetSound = 59, kCloseSound = 93;
constexpr int32_t kSaveWaitFrames = 90, kErrorFrames = 60, kAfterCountFrames = 30, kCloseWaitFrames = 30;
constexpr int32_t kSongGetFrames = 600, kSongGetSkipFrames = 10;

// A missing layer counts as past the label, and below as at its end, so a state waiting on an
// animation goes on without it.
bool IsInfectionPastLabel(TL2D::CLayer *layer, const char *label) {
  return !layer || GraphicUtility::IsLayerPastLabel(layer, label, 0);
}
bool IsInfectionAtEnd(TL2D::CLayer *layer) { return !layer || layer->IsAtLastFrame(); }

}  // namespace

using Infection = CTotalResultFloorInfectionComponent;

void Infection::StateFuncOpen() {
  if (runner_.IsFirstFrame()) {
    for (int32_t i = 0; i < layers_.GetCount(); ++i)
      if (TL2D::CLayer *layer = GetLayer(i)) layer->Play(true);
    if (TL2D::CLayer *songGet = GetLayer(kInfectionSongGetLayer)) songGet->Stop(false);
    if (eventCount_ == 1 && GetLayer(kInfectionBarLayer)) GetLayer(kInfectionBarLayer)->Stop(false);
    for (int32_t i = 0; i < std::min(eventCount_, kFloorInfectionPanels); ++i) {
      // A panel must be active before it accepts an event or plays in, so this order matters.
      // Event i goes to panel i, the same match that ScrollList makes for the first six.
      panels_[i].SetActive(true);
      panels_[i].SetEvent(&events_[i]);
      panels_[i].PlayIn();
    }
    selected_ = 0;
    for (int32_t i = 1; i < eventCount_; ++i)
      if (events_[i].GetTotal() > events_[selected_].GetTotal()) selected_ = i;
    ScrollList(true);
    // The jump to the chosen event may have noted a scroll sound; it is dropped so that the window
    // opens with the opening sound alone.
    pendingSound_ = -1;
    total::Sound().PlayVoice(total::kSystemBank, kOpenSound, false);
  }
  // This works out preview_ anew and clears all rows, so it must come before the selected row gets
  // its preview.
  ClearPanelPreviews();
  SelectedPanel().ShowAdd(preview_);
  TL2D::CLayer *bar = GetLayer(kInfectionBarLayer);
  if (eventCount_ > 1 && !barStopped_ && IsInfectionPastLabel(bar, "loop")) {
    if (bar) bar->Stop(true);
    barStopped_ = true;
  }
  if (IsInfectionPastLabel(GetLayer(kInfectionFrameLayer), "loop")) {
    if (TL2D::CLayer *counters = GetLayer(kInfectionCounterLayer)) counters->Stop(true);
    runner_.SetNextState(&Infection::StateFuncSelect);
  }
}

void Infection::StateFuncSelect() {
  if (!autoMode_) {
    // The knob cannot turn past either end of the list, and the inner max keeps the upper limit at
    // 0 when the list is empty.
    int32_t turned = std::clamp(selected_ + GetKnobDelta(kKnobEither, 0, false), 0, std::max(eventCount_ - 1, 0));
    if (turned != selected_) {
      selected_ = turned;
      RefreshCounters();
    }
    // A completed event can be selected and looked at, but start has no effect on it.
    if (IsStartPressed() && IsSelectedOpen()) runner_.SetNextState(&Infection::StateFuncAddPoints);
  }
  // The list scrolls in both modes, but a player's choice ends here. Auto mode goes on only when
  // the list has come to rest, so each row it visits is seen.
  if (!ScrollList(false) || !autoMode_) return;
  if (IsSelectedOpen()) {
    runner_.SetNextState(&Infection::StateFuncAddPoints);
    return;
  }
  if (AreAllComplete()) runner_.SetNextState(&Infection::StateFuncClose);
  // Auto mode steps down past completed events and, after the last row, goes back to the first one
  // still open. With 4 events, row 3 completed and row 1 open, it goes from 3 to 1.
  if (++selected_ >= eventCount_) selected_ = FirstIncomplete();
  RefreshCounters();
}

// Steps 1 and 2: the save's answer; past 90 frames the connecting frame
// shows until it comes.
void Infection::StepSaveWait(bool first) {
  if (runner_.GetStep() == 1) {
    if (PollFloorInfectionSave(&saveResult_, &savedPoints_)) runner_.SetStep(saveResult_ != 0 ? 6 : 3);
    else if (runner_.GetFramesInStep() >= kSaveWaitFrames) runner_.SetStep(2);
    return;
  }
  TL2D::CLayer *connect = connectLayer_;
  if (first) {
    if (connect) connect->SetFrame(0, false, true), connect->Play(true);
    return;
  }
  // Polling goes on while the connecting frame has not reached "out". The answer itself sends the
  // frame there, so the save is not polled again while the frame plays out. Without that layer the
  // step goes on as soon as the answer is in.
  if (!IsInfectionPastLabel(connect, "out") || !connect) {
    if (!PollFloorInfectionSave(&saveResult_, &savedPoints_)) return;
    if (connect) {
      connect->SetFrameLabel("out", false, true);
      connect->Play(true);
      return;
    }
  }
  if (IsInfectionAtEnd(connect)) runner_.SetStep(saveResult_ != 0 ? 6 : 3);
}

// Counts the numbers in time with the now gauge. The record stays unchanged while the gauge runs,
// so the split of the budget is the same on every frame and only the shown values move.
void Infection::StepCountUp(bool first) {
  CFloorInfectionPeace &panel = SelectedPanel();
  if (first) {
    total::Sound().PlayVoice(total::kSystemBank, kCountSound, false);
    panel.StartAdd();
  }
  const FloorInfectionEventRecord &record = events_[selected_];
  int32_t toEvent = 0, leftover = 0;
  ComputeStepPoints(&toEvent, &leftover);
  int32_t stepPoints = GetStepPoints(record.event, record.completedSteps);
  // Keeps the divisions below from dividing by zero.
  if (stepPoints == 0) stepPoints = 1;
  int32_t base = (record.GetTotal() - record.completedPoints) * 100 / stepPoints;
  // The gauge's advance in percent is turned back into points. With a step of 200, 50 reached and
  // 100 in the budget, base is 25; at frame 40 this gives 15 * 200 / 100 = 30, and the counters
  // show 70, 70 and 0. The min keeps rounding from showing more than is added.
  int32_t shown = std::min((panel.GetGaugeFrame() - base) * stepPoints / 100, toEvent);
  ShowCounters(remaining_ - shown, toEvent - shown, leftover);
  if (!panel.IsGaugeStopped()) return;
  total::Sound().StopVoice(total::kSystemBank, kCountSound);
  if (panel.IsGaugeFull()) {
    total::Sound().PlayVoice(total::kSystemBank, kStepSound, false);
    // The points are not booked yet: completedSteps must still name the step just filled, because
    // ShowSongGet reads its reward from it.
    runner_.SetNextState(&Infection::StateFuncSongGet);
    return;
  }
  // The step was not filled, so the whole remaining budget goes into the event and the window can
  // close.
  AddPointsToSelected(remaining_);
  runner_.SetStep(5);
}

// Shows the refusal for 60 frames, plays the connecting frame out and closes. No points are booked
// on this path, so the gauge and the budget stay as they were.
void Infection::StepSaveError(bool first) {
  TL2D::CLayer *connect = connectLayer_;
  if (first) {
    crushShown_ = true;
    log_warning("CTotalResultFloorInfection", "floor infection save refused (%d): %d points are kept back", saveResult_,
                remaining_);
    if (connect) {
      connect->SetFrame(0, false, true);
      GraphicUtility::SetMovieClipTexture(connect, "text_usr", "text_crush");
      connect->Stop(true);
    }
    return;
  }
  if (runner_.GetFramesInStep() == kErrorFrames && connect) {
    connect->SetFrameLabel("out", false, true);
    connect->Play(true);
  }
  // Without a connecting frame the end test is true at once, and the window closes after the 60
  // frames.
  if (runner_.GetFramesInStep() >= kErrorFrames && IsInfectionAtEnd(connect)) runner_.SetNextState(&Infection::StateFuncClose);
}

void Infection::StateFuncAddPoints() {
  // Both values are read before a step can change below, so they describe the step that this call
  // carries out.
  bool first = runner_.GetFramesInStep() == 0;
  int32_t step = runner_.GetStep();
  // The player may press start while the list is still moving. It keeps scrolling during the save,
  // and step 3 holds the count until it has settled.
  if (step <= 3) settled_ = ScrollList(false);
  switch (step) {
    case 0:
      // Sends what the selected step can take, not the whole budget; what is left over needs a
      // save of its own after the track display.
      StartFloorInfectionSave(events_[selected_].event.id, preview_);
      runner_.SetStep(1);
      return;
    case 1:
    case 2:
      return StepSaveWait(first);
    case 3:
      if (settled_) runner_.SetStep(4);
      return;
    case 4:
      return StepCountUp(first);
    case 5:
      if (runner_.GetFramesInStep() >= kAfterCountFrames) runner_.SetNextState(&Infection::StateFuncClose);
      return;
    default:
      return StepSaveError(first);
  }
}

void Infection::ShowSongGet() {
  TL2D::CLayer *layer = GetLayer(kInfectionSongGetLayer);
  const FloorInfectionEventRecord &record = events_[selected_];
  FloorInfectionMusicTexts texts;
  GetFloorInfectionStepReward(&record.event, record.completedSteps, &texts);
  songGetShown_ = true;
  songTitle_.SetLayer(layer);
  songTitle_.SetPlaceholderPath("music_get_moto_usr/title_usr");
  songArtist_.SetLayer(layer);
  songArtist_.SetPlaceholderPath("music_get_moto_usr/artist_usr");
  songTitle_.SetText("[c:FF545754][dsc:33666666:88666666][ds:2][sz:22][ds:0][c:ffffff]%s", texts.title);
  songArtist_.SetText("[c:FF545754][dsc:33666666:88666666][ds:2][sz:16][ds:0][c:ffffff]%s", texts.artist);
  songJacket_ = GetIndividualJacketLoader().Acquire(texts.music_id, 0, kFloorInfectionJacketKind);
  if (!layer) return;
  // An empty logo name leaves the clip's texture alone.
  if (*texts.logo) GraphicUtility::SetMovieClipTexture(layer, "music_get_moto_usr/logo_usr", texts.logo);
  if (songJacket_ && songJacket_->GetTextureId() != 0) {
    TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(songJacket_->GetInfo(), "jacket");
    layer->SetChildBitmapInfo("music_get_moto_usr/jacket_usr", &info);
  }
  layer->SetFrame(0, false, true);
  layer->Play(true);
}

// Holding start or both FX buttons doubles the speed for as long as they are held. It is set on
// every frame, so letting go returns it to normal.
void Infection::SetSongGetRate() {
  if (TL2D::CLayer *layer = GetLayer(kInfectionSongGetLayer))
    layer->SetPlaySpeed(IsStartHeld() || IsBothFxHeld() ? 2.0f : 1.0f);
}

void Infection::StateFuncSongGet() {
  TL2D::CLayer *layer = GetLayer(kInfectionSongGetLayer);
  int32_t frames = runner_.GetFramesInStep();
  switch (runner_.GetStep()) {
    case 0:
      ShowSongGet();
      return runner_.SetStep(1);
    case 1:
      SetSongGetRate();
      if (!IsInfectionPastLabel(layer, "loop")) return;
      total::Sound().PlayVoice(total::kSystemBank, kSongGetSound, false);
      // The buttons may still be held when the loop begins, so the speed is put back by hand; the
      // waiting step does not set it.
      if (layer) layer->SetPlaySpeed(1.0f);
      return runner_.SetStep(2);
    case 2:
      // The display stays for 600 frames. Start or auto mode ends it after 10, so the press that
      // hurried the animation does not close it on its first frame.
      if (frames >= kSongGetFrames || (frames >= kSongGetSkipFrames && (IsStartPressed() || autoMode_)))
        runner_.SetStep(3);
      return;
    case 3:
      if (layer) layer->SetFrameLabel("out", false, true);
      return runner_.SetStep(4);
    case 4:
      SetSongGetRate();
      if (!IsInfectionAtEnd(layer)) return;
      songJacket_.reset();
      if (layer) layer->SetPlaySpeed(1.0f);
      return runner_.SetStep(5);
    default: {
      // Now the filled step is booked, and completedSteps moves on to the next one.
      AddPointsToSelected(events_[selected_].GetPointsToNextStep());
      if (remaining_ <= 0) return runner_.SetNextState(&Infection::StateFuncClose);
      CFloorInfectionPeace &panel = SelectedPanel();
      // The panel keeps its own step and progress, so the same record is handed over again to
      // start the gauges on the new step.
      panel.SetEvent(&events_[selected_]);
      // ShowAdd returns what does not fit, so the difference is what the new step can take. With
      // 70 points left and a step of 50, 20 come back and the preview is 50.
      preview_ = remaining_ - panel.ShowAdd(remaining_);
      runner_.SetNextState(AreAllComplete() ? &Infection::StateFuncClose : &Infection::StateFuncSelect);
      return;
    }
  }
}

void Infection::StateFuncClose() {
  if (runner_.GetStep() == 0) {
    // A player gets a short rest before the window leaves; auto mode starts at once.
    if (!autoMode_ && runner_.GetFramesInStep() <= kCloseWaitFrames) return;
    for (CFloorInfectionPeace &panel : panels_) panel.PlayOut();
    for (int32_t i = kInfectionFrameLayer; i <= kInfectionBackLayer; ++i)
      if (TL2D::CLayer *layer = GetLayer(i)) {
        layer->SetFrameLabel("out", false, true);
        // The counters and the bar were stopped during the choice and need a push to play out.
        // Their present visibility is passed on, so a bar hidden for a single event stays hidden.
        if (i == kInfectionCounterLayer || i == kInfectionBarLayer) layer->Play(layer->IsVisible());
      }
    total::Sound().PlayVoice(total::kSystemBank, kCloseSound, false);
    runner_.SetStep(1);
    return;
  }
  // The panels are reset and the layers hidden only after frame, counters and background have all
  // played out; doing it sooner would cut the closing animation short.
  if (!IsInfectionAtEnd(GetLayer(kInfectionFrameLayer)) || !IsInfectionAtEnd(GetLayer(kInfectionCounterLayer)) || !IsInfectionAtEnd(GetLayer(kInfectionBackLayer))) return;
  for (CFloorInfectionPeace &panel : panels_) panel.Reset();
  layers_.SetVisibleAll(false);
  runner_.SetNextState(&Infection::StateFuncIdle);
}
