// The card machine: the generator's machine movie, a knob turn starts it,
// Start skips it until shortly before the cards come out, the row of the
// bought cards to browse, and at the end every shown card is counted into
// the player's items. It draws nothing itself: it shows the cards the
// select drew and paid for.
#include <algorithm>
#include <cmath>

#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamehelper-appeal.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "scene-station.h"
#include "station/station-local.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"

namespace station {

namespace {

constexpr int32_t kPolicyBreakPackage = 82;
constexpr int32_t kMachineStage = 16;
constexpr int32_t kIdleVoice = 64, kDrawVoice = 65, kSkipVoice = 66, kRowVoice = 18, kPickVoice = 16, kEndVoice = 67;
// Start can skip until the movie is 60 frames short of its "start" label. The skip guide lights
// from frame 61 of the draw state. Browsing several cards ignores input for 30 frames, and the
// white pulse of the draw lasts 300.
constexpr int32_t kSkipUntil = 60, kSkipGuideFrom = 61, kRowBefore = -30, kBrowseQuiet = 30, kPulseFrames = 300;
constexpr uint8_t kGrey = 127;
constexpr double kTwoPi = 6.283185307179586;
constexpr uint8_t kRainbow[5][3] = {{255, 100, 100}, {255, 255, 30}, {50, 255, 100}, {30, 80, 255}, {200, 10, 200}};
// ReleasePackages goes through the whole list because Start keeps the two ids it loaded only in
// local variables.
const int32_t kAllDrawPackages[] = {58, 60, 62, 64, 108, 59, 61, 63, 65, 109};

void SetAllLeds(uint8_t value) {
  if (CJRMADevice *io = GetJRMADevice()) io->SetAllLedColor(value, value, value);
}

}  // namespace

// The row has to exist before Start, which fills it through BuildCardList without a null test. The
// layers come only with Start, and until then Update and Draw do nothing but report whether the
// component is active.
bool CStationGacha::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  row_ = std::make_unique<CStationGachaUnlockItem>();
  row_->Create(0);
  wait_ = std::make_unique<PleaseWaitFrame::CPleaseWaitFrame>();
  wait_->Create(kStationWaitPriority);
  finished_ = false;
  states_.Init(this, &CStationGacha::StateFuncIdle);
  return true;
}

// The destructor calls this as well, so it has to bear a second run. Start gave up the policy
// break package to load the machine's own, so it is requested again here unless it is already
// loaded.
void CStationGacha::Release() {
  ReleasePackages();
  row_.reset();
  wait_.reset();
  machine_ = top_ = nullptr;
  if (!GraphicUtility::IsPackageLoaded(kPolicyBreakPackage))
    GraphicUtility::LoadPackage(kPolicyBreakPackage, kMachineStage, false, 2147483647);
}

// The layers go first, since they are built from the movies in these packages.
void CStationGacha::ReleasePackages() {
  layers_.Release();
  for (int32_t id : kAllDrawPackages) GraphicUtility::ReleasePackage(id, true);
}

// The state runs before the row, so a ShowList or SetSelected made in this frame is already there
// when the row updates.
bool CStationGacha::Update() {
  if (layers_.GetCount() == 0) return IsActive();
  states_.Step();
  row_->Update();
  wait_->Update();
  return IsActive();
}

void CStationGacha::Draw() {
  if (layers_.GetCount() == 0) return;
  row_->Draw();
  wait_->Draw();
}

void CStationGacha::Reset() {
  finished_ = false;
  states_.Init(this, &CStationGacha::StateFuncIdle);
  if (layers_.GetCount() == 0) return;
  row_->Reset();
  layers_.StopAll();
}

// SetGenerator and SetDrawCount have to come first, because both the packages and the card list
// depend on them. When the start fails, finished_ is set at once, so a caller polling IsFinished
// moves on and no card is counted.
void CStationGacha::Start(MenuFrame *frame) {
  if (GraphicUtility::IsPackageLoaded(kPolicyBreakPackage)) GraphicUtility::ReleasePackage(kPolicyBreakPackage, true);
  timer_.Attach(frame);
  int32_t movies = 0, variant = 0;
  if (!StationDrawPackages(kind_, &movies, &variant, nullptr)) {
    finished_ = true;
    return;
  }
  GraphicUtility::LoadPackage(movies, kMachineStage, false, 2147483647);
  GraphicUtility::LoadPackage(variant, kMachineStage, false, 2147483647);
  layers_.Release();
  const GraphicUtility::LayerDefinition layers[2] = {
      {movies, "gacha_apcard", 65, 1, false},
      {movies, "gacha_apcard_top", 30, 1, false},
  };
  if (!layers_.Create(layers, 2, 0)) {
    finished_ = true;
    GraphicUtility::ReleasePackage(movies, false);
    return;
  }
  layers_.SetScaleAll(kShopScale);
  BuildCardList();
  states_.SetNextState(&CStationGacha::StateFuncMachineIn);
}

// The new flag is asked for here, long before StateFuncEnd counts anything. Two copies of one card
// in a batch are therefore both looked up before either is counted.
void CStationGacha::BuildCardList() {
  int32_t counter = 0;
  StationDrawPackages(kind_, nullptr, nullptr, &counter);
  AddPlayerParamType5(counter, drawCount_);
  for (int32_t j = 0; j < drawCount_; ++j) {
    const int32_t card = GetBatchCard(j);
    row_->AddCard(card, IsAppealCardNew(card));
  }
}

void CStationGacha::StateFuncMachineIn() {
  if (states_.IsFirstFrame()) {
    timer_.SetGuide(false, false, false, false);
    // Both pointers are borrowed from layers_. The later states use machine_ without a null test,
    // so this state has to run before them.
    machine_ = layers_.GetLayer(0);
    top_ = layers_.GetLayer(1);
    row_->Attach(machine_);
    RestartStationLayer(machine_);
    RestartStationLayer(top_);
    PlayStationSound(kIdleVoice);
  }
  IdleLights();
  if (IsLayerPast(machine_, "wait_loop")) states_.SetNextState(&CStationGacha::StateFuncWaitKnob);
}

void CStationGacha::StateFuncWaitKnob() {
  IdleLights();
  // A turn of either knob in either direction will do, and the countdown starts the draw for a
  // player who does nothing.
  if (GetKnobDelta(kKnobEither, 0, false) != 0 || timer_.IsTimeUp()) states_.SetNextState(&CStationGacha::StateFuncDraw);
}

void CStationGacha::StateFuncDraw() {
  if (states_.IsFirstFrame()) {
    ShowLayerFrom(machine_, "gacha_decide");
    ShowLayerFrom(top_, "gacha_top_decide");
    StopStationSound(kIdleVoice);
    PlayStationSound(kDrawVoice);
  }
  const int32_t start = machine_->GetLabelFrame("start");
  // With "start" at frame 400, the skip is open up to frame 339 and closed from 340 on.
  const bool near = machine_->GetCurrentFrame() >= start - kSkipUntil;
  const int32_t f = states_.GetFramesInState();
  timer_.SetGuide(false, !near && f >= kSkipGuideFrom, false, false);
  // The jump lands on "start" itself, which counts as near, so holding or repeating the press does
  // not jump or sound again. The press is not held back by the delay of the guide.
  if (!near && IsStartPressed()) {
    machine_->SetFrame(start, true, true);
    StopStationSound(kDrawVoice);
    PlayStationSound(kSkipVoice);
  }
  // A single card never opens the row; the machine's movie alone presents it.
  if (HasSeveralCards() && GraphicUtility::IsLayerAtLabel(machine_, "cardout_loop", kRowBefore)) {
    PlayStationSound(kRowVoice);
    row_->ShowList();
    log_info("CStationGacha", "card row shown");
  }
  if (IsLayerPast(machine_, "cardout_loop")) {
    row_->Reset();
    states_.SetNextState(&CStationGacha::StateFuncBrowse);
  }
  // This counts frames of the state, not of the movie, so a skip does not cut the pulse short by
  // itself; entering the browse state does.
  if (f < kPulseFrames) DrawLights();
  else CardLights();
}

void CStationGacha::StateFuncBrowse() {
  const bool several = HasSeveralCards();
  if (states_.IsFirstFrame()) {
    timer_.SetGuide(false, false, false, false);
    // A positive loan replaces the remaining time with 10 seconds for browsing. The amount stays
    // in lent_, because the time to restore is worked out from it when the row is left.
    lent_ = StationBrowseLent(row_->GetCount(), timer_.GetRemaining());
    if (lent_ > 0) {
      timer_.Pause();
      timer_.Start(10);
    }
  }
  timer_.SetGuide(false, true, several, several);
  CardLights();
  const bool leave = IsStartPressed() || timer_.IsTimeUp();
  if (!several) {
    if (leave) states_.SetNextState(&CStationGacha::StateFuncToEnd);
    return;
  }
  // A Start press made in these first frames is dropped, not remembered. With a single card this
  // point is not reached and Start leaves at once.
  if (states_.GetFramesInState() < kBrowseQuiet) return;
  if (leave) {
    row_->CloseList();
    states_.SetNextState(&CStationGacha::StateFuncToEnd);
    if (lent_ > 0) {
      const int32_t payBack = StationBrowsePayBack(timer_.GetRemaining(), lent_);
      timer_.Pause();
      timer_.Start(payBack);
    }
    return;
  }
  const int32_t d = GetKnobDelta(kKnobEither, 1, true);
  const int32_t selected = row_->GetSelectedIndex();
  // A turn against either end of the row is ignored without a sound. Larger turns stop at the end:
  // from index 3 of 5 cards a turn of +4 gives 7, which is held at 4.
  if ((d < 0 && selected > 0) || (d > 0 && selected < row_->GetCount() - 1)) {
    row_->SetSelected(std::max(std::min(selected + d, row_->GetCount() - 1), 0));
    PlayStationSound(kPickVoice);
  }
}

void CStationGacha::StateFuncToEnd() {
  timer_.SetGuide(false, false, false, false);
  states_.SetNextState(&CStationGacha::StateFuncEnd);
}

// Every card of the row is counted, once, only when the machine has shown
// them: a purchase that was not paid never reaches this state.
void CStationGacha::StateFuncEnd() {
  if (states_.IsFirstFrame()) {
    ShowLayerFrom(machine_, "end_decide");
    row_->Reset();
    GraphicUtility::SetMovieClipVisible(machine_, "new_card_usr", row_->IsSelectedNew());
    StopStationSound(kIdleVoice);
    PlayStationSound(kEndVoice);
  }
  int32_t n = machine_->GetLabelFrame("end_decide");
  // n is the divisor below, so a label at frame 0 must not leave it zero.
  if (n == 0) n = 1;
  const uint32_t past = static_cast<uint32_t>(machine_->GetCurrentFrame() - n);
  const float brightness = 1.0f - static_cast<float>(past / static_cast<uint32_t>(n));
  // Brightness can drop below zero, and the clamp keeps that dark: -1 gives -127, which would wrap
  // to 129 as a byte but is held at 0.
  if (row_->IsSelectedNew()) ShowNewCardLights(brightness);
  else SetAllLeds(static_cast<uint8_t>(std::clamp(static_cast<int32_t>(kGrey * brightness), 0, 255)));
  if (!IsLayerAtEnd(machine_)) return;
  // Counting waits for the end of the movie, and the change to idle right after it keeps the loop
  // from running again. A Reset before this point goes idle with nothing counted.
  for (int32_t i = 0; i < row_->GetCount(); ++i) CountAppealCardItem(row_->GetCardId(i));
  finished_ = true;
  states_.SetNextState(&CStationGacha::StateFuncIdle);
}

void CStationGacha::IdleLights() {
  CJRMADevice *io = GetJRMADevice();
  if (io == nullptr) return;
  const double t = states_.GetFramesInState() * 2.5 / 60.0 * kTwoPi;
  uint8_t v[3];
  for (int32_t i = 0; i < 3; ++i)
    v[i] = static_cast<uint8_t>(255.0 * std::max(0.2, std::sin(100.0 * i + t) - 0.7));
  const int32_t greys[4] = {v[2], v[2], v[1], v[1]};
  for (int32_t group = 0; group < 4; ++group)
    SetLedColorScaled(group, greys[group], greys[group], greys[group], 1.0f, false);
}

// The waves speed up because the turn rate itself grows with time: about 8 turns are done after
// 150 frames and nearly 30 after 300. Adding e lifts the level too, from 0 to 1 at first to almost
// 1 to 2 at the end. Groups 0 to 3 lie quarter turns apart, and 4 and 5 swing together.
void CStationGacha::DrawLights() {
  const double g = states_.GetFramesInState();
  const double e = g / kPulseFrames;
  const double a = (5.5 * e + 0.5) * g / 60.0 * kTwoPi;
  constexpr double kPhases[6] = {kTwoPi / 8, 3 * kTwoPi / 8, 7 * kTwoPi / 8, 5 * kTwoPi / 8, kTwoPi / 2, kTwoPi / 2};
  for (int32_t group = 0; group < 6; ++group)
    SetLedColorScaled(group, 255, 255, 255, static_cast<float>((std::sin(a + kPhases[group]) + 1) * 0.5 + e), true);
}

// The colours move on one group every 10 frames, in the order of groups[]. At frame 25 k is 2, so
// groups 2, 0, 1 and 3 take colours 2, 3, 4 and 0, and colour 1 sits out.
void CStationGacha::ShowNewCardLights(float brightness) {
  const int32_t k = states_.GetFramesInState() / 10 % 5;
  const int32_t groups[4] = {2, 0, 1, 3};
  for (int32_t step = 0; step < 4; ++step) {
    const uint8_t *colour = kRainbow[(k + step) % 5];
    SetLedColorScaled(groups[step], colour[0], colour[1], colour[2], brightness, false);
  }
}

void CStationGacha::CardLights() {
  if (row_->IsSelectedNew()) ShowNewCardLights(1.0f);
  else SetAllLeds(kGrey);
}

}  // namespace station
