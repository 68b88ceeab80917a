// The gacha select: the list of generators that can give a card and the
// cancel panel, the draw count on the left knob, the confirmation, and the
// purchase of exactly the cards drawn for it. Only a paid purchase lets
// the station start the machine; a refused, failed or unanswered one is
// told and leaves the player's cards and packets as they were.
#include <algorithm>
#include <cmath>

#include "device-auto-start.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "scene-station.h"
#include "station/station-local.h"
#include "tl2d-graphic-utility.h"

namespace station {

namespace {

// Lets the player pick a generator and a draw count, confirms the choice and buys the drawn cards.
// Setup builds one panel for each entry of list_, whose last entry, -1, is the cancel panel, and
// Start sets the states going. From the select, start leads into StateFuncConfirm, whose steps
// open the window, take the answer, pay and show a refusal. cursor_ indexes list_, counts_ and
// panels_ alike, so the three must keep the same order. The outcome is left in selectedKind_,
// purchaseState_ and finished_ when the scene goes out or is cancelled.
constexpr char kSelectModule[] = "CStationGachaSelect";
constexpr int32_t kPanelSpacing = 432;
constexpr float kScrollRate = 0.3f;
constexpr int32_t kMoveVoice = 84, kCountVoice = 68, kRefusedVoice = 70, kConfirmVoice = 60, kChoiceVoice = 11,
                  kTimeUpVoice = 61, kDecideVoice = 15;
constexpr int32_t kWaitAfterFrames = 60, kRefusalFrames = 180;
// The steps of StateFuncConfirm in the order they are passed; kRefused is reached only from a
// purchase that did not end as done.
enum ConfirmStep : int32_t { kOpening, kChoosing, kDeciding, kPaying, kRefused };
const char *const kCountClips[2] = {"apca_sel_01_usr", "apca_sel_10_usr"};

int32_t ReadMaxDraws() {
  int32_t parameter = 0;
  // Whether the parameter exists is passed on beside its value, so that a missing one can be told
  // from a real 0.
  const bool hasParameter = GetEventParam("APICAGACHADRAW", &parameter);
  return StationMaxDrawsFor(IsEventActive("APICAGACHADRAW"), hasParameter, parameter);
}

}  // namespace

// The highest draw count is read once, on construction; Setup and Reset go on using the same
// value.
CStationGachaSelect::CStationGachaSelect() : maxDraws_(ReadMaxDraws()) {}

void CStationGachaSelect::Release() {
  countDisplay_.reset();
  panels_.clear();
  confirm_.reset();
  wait_.reset();
  layers_.Release();
  counts_.clear();
  list_.clear();
}

bool CStationGachaSelect::Setup(TL2D::CLayer *topFrame, int32_t priority) {
  // Dropping the old parts first lets Setup be called again without adding to the lists of an
  // earlier call.
  Release();
  SetPriority(priority);
  topFrame_ = topFrame;
  // Generators with no card left to give get no panel.
  for (int32_t kind = 0; kind < kAppealGenerators; ++kind)
    if (GetAvailableCardCount(GetGeneratorOfRow(kind)) > 0) list_.push_back(kind);
  // The cancel entry is added in any case, so list_ has at least one entry from here on and its
  // last index is the cancel panel.
  list_.push_back(-1);
  const int32_t n = static_cast<int32_t>(list_.size());
  counts_.assign(list_.size(), 0);
  // Starts on the last generator, just above cancel: four entries give index 2. With cancel alone,
  // -1 is raised to 0.
  cursor_ = std::max(n - 2, 0);
  confirm_ = std::make_unique<CStationMenuGachaConfirmWindow>();
  confirm_->Create(0);
  wait_ = std::make_unique<PleaseWaitFrame::CPleaseWaitFrame>();
  wait_->Create(kStationWaitPriority);
  const GraphicUtility::LayerDefinition layers[2] = {
      {kShopPackage, "select_flame_a", 43, 0, false},
      {kShopPackage, "no_generator", 41, 1, false},
  };
  if (!layers_.Create(layers, 2, 0)) return false;
  layers_.SetScaleAll(kShopScale);
  countDisplay_ = std::make_unique<CULNumberTexture>();
  countDisplay_->Setup(layers_.GetLayer(0), 2, true, true, kCountClips, "apca_sel_%02d", nullptr, nullptr);
  countDisplay_->SetFillColor(-1, 1.0f, 1.0f, 1.0f);
  for (int32_t i = 0; i < n; ++i) {
    panels_.push_back(std::make_unique<CStationGachaSelectPanel>());
    panels_.back()->Setup(list_[i], 0);
    TL2D::CLayer *panel = panels_.back()->GetPanelLayer();
    // The origin is taken from the first panel that has a layer, before any panel is moved; the
    // rest are placed from it, 432 pixels apart.
    if (panel != nullptr && originX_ == 0 && originY_ == 0) {
      float x = 0, y = 0;
      panel->GetPivotPosition(&x, &y);
      originX_ = static_cast<int32_t>(std::lround(x));
      originY_ = static_cast<int32_t>(std::lround(y));
    }
    if (panel != nullptr) panel->SetPosition(originX_, originY_ + kPanelSpacing * i);
    // Has to follow the push_back above, because the default count needs the panel's price.
    UpdateDefaultCount(i, true);
  }
  drawCount_ = counts_[cursor_];
  ShowCount();
  Reset();
  return true;
}

// Returns to the starting choice without rebuilding the panels. The counts are worked out again,
// since the player's packets may have changed.
void CStationGachaSelect::Reset() {
  if (countDisplay_) countDisplay_->Reset();
  finished_ = false;
  selectedKind_ = -1;
  purchaseState_ = 0;
  cursor_ = std::max(static_cast<int32_t>(list_.size()) - 2, 0);
  scroll_ = static_cast<float>(cursor_);
  for (int32_t i = 0; i < static_cast<int32_t>(list_.size()); ++i) UpdateDefaultCount(i, true);
  states_.Init(this, &CStationGachaSelect::StateFuncIdle);
}

// Expects Setup to have run; the panels and the state holder are used as they stand.
void CStationGachaSelect::Start(MenuFrame *frame) {
  timer_.Attach(frame);
  for (std::unique_ptr<CStationGachaSelectPanel> &panel : panels_) panel->StartIn();
  states_.SetNextState(&CStationGachaSelect::StateFuncIn);
}

int32_t CStationGachaSelect::GetSelectedGenerator() const {
  return StationSelectedKind(selectedKind_, purchaseState_);
}

bool CStationGachaSelect::Update() {
  // Without layers the count display and the windows may not exist, so none of them is touched.
  if (layers_.GetCount() == 0) return IsActive();
  states_.Step();
  for (std::unique_ptr<CStationGachaSelectPanel> &panel : panels_) panel->Update();
  countDisplay_->Update();
  confirm_->Update();
  wait_->Update();
  Scroll();
  return IsActive();
}

void CStationGachaSelect::Draw() {
  if (layers_.GetCount() == 0) return;
  for (std::unique_ptr<CStationGachaSelectPanel> &panel : panels_) panel->Draw();
  countDisplay_->Draw();
  GraphicUtility::SetMovieClipVisible(layers_.GetLayer(0), "position_usr", false);
  confirm_->Draw();
  wait_->Draw();
}

// Sets an entry to the highest count that the draw limit, the player's packets and the price
// allow. The cancel panel has nothing to draw and stays at 0.
void CStationGachaSelect::UpdateDefaultCount(int32_t index, bool instant) {
  if (index < 0 || index >= static_cast<int32_t>(list_.size())) return;
  int32_t count = 0;
  if (index != static_cast<int32_t>(list_.size()) - 1 && index < static_cast<int32_t>(panels_.size()))
    count = StationDrawLimit(maxDraws_, GetPlayerPackets(), panels_[index]->GetPrice());
  counts_[index] = count;
  if (index < static_cast<int32_t>(panels_.size())) panels_[index]->SetDrawCount(count, instant);
}

int32_t CStationGachaSelect::PriceUnderCursor() const {
  return cursor_ < static_cast<int32_t>(panels_.size()) ? panels_[cursor_]->GetPrice() : 0;
}

void CStationGachaSelect::ShowCount() {
  if (countDisplay_) countDisplay_->SetValue(drawCount_, 0);
}

void CStationGachaSelect::Scroll() {
  // Covers 30 percent of the remaining way each frame: from 1 towards 2 it passes 1.3 and 1.51.
  scroll_ += (static_cast<float>(cursor_) - scroll_) * kScrollRate;
  // The tiny addition keeps the cut to whole pixels below from landing one short: 2.00001 times
  // 432 is just above 864 and gives 864, while a value slightly under 2 would give 863.
  if (std::fabs(static_cast<float>(cursor_) - scroll_) < 0.001f) scroll_ = static_cast<float>(cursor_) + 0.00001f;
  const int32_t shift = static_cast<int32_t>(kPanelSpacing * scroll_);
  // The panel under the cursor comes to rest at the origin, since its own distance and the shift
  // cancel out.
  for (size_t i = 0; i < panels_.size(); ++i)
    if (TL2D::CLayer *panel = panels_[i]->GetPanelLayer())
      panel->SetPosition(originX_, originY_ + kPanelSpacing * static_cast<int32_t>(i) - shift);
}

void CStationGachaSelect::StateFuncIn() {
  if (states_.IsFirstFrame()) {
    timer_.SetGuide(false, false, false, false);
    RestartStationLayer(layers_.GetLayer(0));
  }
  // Input begins once the frame's entrance has reached its loop.
  if (IsLayerPast(layers_.GetLayer(0), "loop")) states_.SetNextState(&CStationGachaSelect::StateFuncSelect);
}

void CStationGachaSelect::StateFuncSelect() {
  if (states_.IsFirstFrame()) timer_.SetGuide(true, false, true, true);
  // Time is looked at before any input, so a press in the same frame can no longer open the
  // confirmation.
  if (timer_.IsTimeUp()) {
    states_.SetNextState(&CStationGachaSelect::StateFuncOut);
    return;
  }
  // One input is taken a frame, the right knob before the left, then the FX pair, then start.
  if (const int32_t right = GetKnobDelta(1, 0, true); right != 0) {
    MoveCursor(right);
    return;
  }
  if (const int32_t left = GetKnobDelta(0, 0, true); left != 0) {
    StepCount(left);
    return;
  }
  // Jumps to the cancel panel without leaving; start still has to be pressed and the window
  // answered.
  if (IsFxPairPressed()) {
    cursor_ = static_cast<int32_t>(list_.size()) - 1;
    drawCount_ = counts_[cursor_];
    ShowCount();
    PlayStationSound(kMoveVoice);
    return;
  }
  if (!IsStartPressed()) return;
  // Cancel is let through with its count of 0. A generator with 0 draws gets the notice of
  // StateFuncNoPackets instead.
  if (list_[cursor_] == -1 || drawCount_ > 0) {
    states_.SetNextState(&CStationGachaSelect::StateFuncConfirm);
    return;
  }
  PlayStationSound(kRefusedVoice);
  states_.SetNextState(&CStationGachaSelect::StateFuncNoPackets);
}

void CStationGachaSelect::MoveCursor(int32_t delta) {
  const int32_t last = static_cast<int32_t>(list_.size()) - 1;
  const int32_t moved = cursor_ + delta;
  cursor_ = std::clamp(moved, 0, last);
  // Silent when the clamp took effect: on the last index 3, a turn of 1 asks for 4 and stays at 3.
  if (cursor_ == moved) PlayStationSound(kMoveVoice);
  // A count of 0 is worked out again on arrival, while a count the player has set is kept.
  if (counts_[cursor_] == 0) UpdateDefaultCount(cursor_, false);
  drawCount_ = counts_[cursor_];
  ShowCount();
}

void CStationGachaSelect::StepCount(int32_t delta) {
  if (list_[cursor_] == -1) return;
  // Worked out from the packets held now, not from those held at Setup.
  const int32_t limit = StationDrawLimit(maxDraws_, GetPlayerPackets(), PriceUnderCursor());
  // A reference, so the new count stays with this generator when the cursor moves away and back.
  int32_t &count = counts_[cursor_];
  if (!StationStepDrawCount(&count, delta, limit)) return;
  drawCount_ = count;
  ShowCount();
  panels_[cursor_]->SetDrawCount(count, false);
  PlayStationSound(kCountVoice);
}

void CStationGachaSelect::StateFuncNoPackets() {
  TL2D::CLayer *notice = layers_.GetLayer(1);
  if (states_.IsFirstFrame()) RestartStationLayer(notice);
  if (IsLayerAtEnd(notice)) states_.SetNextState(&CStationGachaSelect::StateFuncSelect);
}

void CStationGachaSelect::StateFuncConfirm() {
  cursor_ = std::clamp(cursor_, 0, static_cast<int32_t>(list_.size()) - 1);
  switch (states_.GetStep()) {
    case kOpening:
      if (states_.GetFramesInStep() == 0) {
        timer_.SetGuide(false, false, false, false);
        confirm_->Open(list_[cursor_], drawCount_);
        confirmCursor_ = 0;
        PlayStationSound(kConfirmVoice);
        log_info(kSelectModule, "confirmation opened");
      }
      // The answer is not read until the window's entrance is over.
      if (confirm_->IsChoosing()) {
        confirm_->SetCursor(confirmCursor_);
        states_.SetStep(kChoosing);
      }
      return;
    case kChoosing:
      Choose();
      return;
    case kDeciding:
      if (states_.GetFramesInStep() == 0) timer_.SetGuide(false, false, false, false);
      // The answer is acted on only after the window has played its closing part.
      if (!confirm_->IsFinished()) return;
      if (confirmCursor_ == 1) {
        states_.SetNextState(&CStationGachaSelect::StateFuncSelect);
        return;
      }
      // Set only after a yes, so answering no leaves the earlier value alone.
      selectedKind_ = list_[cursor_];
      // Leaving needs no purchase and skips the paying step.
      if (selectedKind_ == -1) states_.SetNextState(&CStationGachaSelect::StateFuncCancel);
      else states_.SetStep(kPaying);
      return;
    case kPaying:
      Pay();
      return;
    default:
      ShowRefusal();
      return;
  }
}

void CStationGachaSelect::Choose() {
  if (states_.GetFramesInStep() == 0) timer_.SetGuide(true, false, true, true);
  if (CJRMADevice *io = GetJRMADevice()) io->UpdateButtonLamps(1, 1);
  const bool start = IsStartPressed(), timeUp = timer_.IsTimeUp();
  if (!start && !timeUp) {
    const int32_t knob = GetKnobDelta(kKnobEither, 0, false);
    const int32_t before = confirmCursor_;
    // The highlight does not wrap: turning right on no, or left on yes, changes nothing. With the
    // auto start setting on, a knob at rest brings it back to yes.
    if (confirmCursor_ == 0 && knob > 0) confirmCursor_ = 1;
    else if (confirmCursor_ == 1 && knob < 0) confirmCursor_ = 0;
    else if (knob == 0 && GetAutoStartSetting() != 0) confirmCursor_ = 0;
    if (confirmCursor_ != before) {
      confirm_->SetCursor(confirmCursor_);
      PlayStationSound(kChoiceVoice);
    }
    return;
  }
  // Running out of time counts as no, even when start is pressed on yes in the same frame, so
  // nothing is bought without a timely answer.
  if (timeUp) {
    confirmCursor_ = 1;
    confirm_->SetCursor(1);
  }
  PlayStationSound(timeUp ? kTimeUpVoice : kDecideVoice);
  confirm_->Decide();
  states_.SetStep(kDeciding);
}

// The cards of an unpaid draw are offered again for the same generator, so
// that trying again never shows other cards than the ones refused.
void CStationGachaSelect::Pay() {
  const int32_t kind = list_[cursor_];
  if (states_.GetFramesInStep() == 0) {
    const int32_t generator = GetGeneratorOfRow(kind);
    int32_t last = 0;
    // Reads how the previous purchase ended, which decides with the batch's generator whether new
    // cards are drawn.
    PollAppealCardPurchase(&last);
    if (StationDrawsAnew(last, generator, GetBatchGenerator())) DrawAppealCardBatch(generator, drawCount_, true);
    // The size is taken from the batch, not from drawCount_, since a batch offered again may hold
    // another number of cards; the clamp keeps it between 0 and maxDraws_.
    const int32_t n = std::clamp(GetBatchCount(), 0, maxDraws_);
    std::vector<int32_t> ids(static_cast<size_t>(n));
    for (int32_t j = 0; j < n; ++j) ids[static_cast<size_t>(j)] = GetBatchCard(j);
    StartAppealCardPurchase(kind, ids.data(), n);
    return;
  }
  int32_t state = 0;
  // False means there is no answer yet. The wait message opens on frame 60 exactly, so it opens
  // once, and a quicker answer goes by without it. The countdown is paused meanwhile unless it has
  // already run out.
  if (!PollAppealCardPurchase(&state)) {
    if (states_.GetFramesInStep() == kWaitAfterFrames) {
      if (!timer_.IsTimeUp()) timer_.Pause();
      wait_->Open("text_wait");
    }
    return;
  }
  // An answer that comes while the message is up is held back until the message has closed.
  if (!wait_->IsClosed()) {
    wait_->Close();
    return;
  }
  if (!timer_.IsTimeUp()) timer_.Start(-1);
  purchaseState_ = state;
  log_info(kSelectModule, "purchase ended in state %d", (int)state);
  // The scene goes out only with a finished purchase; any other state is told to the player first.
  if (state == kPurchaseDone) GoOut();
  else states_.SetStep(kRefused);
}

void CStationGachaSelect::ShowRefusal() {
  if (states_.GetFramesInStep() == 0) {
    wait_->Open("text_crush");
    PlayStationSound(kRefusedVoice);
    return;
  }
  if (!wait_->IsClosed()) {
    // Closes on start or after 180 frames, so the message does not wait for the player without
    // end.
    if (IsStartPressed() || states_.GetFramesInStep() >= kRefusalFrames) wait_->Close();
    return;
  }
  // The cursor is left on no before going back to the list, where the player can try again or
  // cancel.
  confirmCursor_ = 1;
  confirm_->SetCursor(1);
  states_.SetNextState(&CStationGachaSelect::StateFuncSelect);
}

void CStationGachaSelect::GoOut() { states_.SetNextState(&CStationGachaSelect::StateFuncOut); }

void CStationGachaSelect::StateFuncCancel() {
  TL2D::CLayer *frame = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) {
    timer_.SetGuide(false, false, false, false);
    ShowLayerFrom(topFrame_, "out");
    ShowLayerFrom(frame, "out");
    for (std::unique_ptr<CStationGachaSelectPanel> &panel : panels_) panel->StartOut();
  }
  // Finishes only after the frame's closing movie has ended, unlike StateFuncOut.
  if (!IsLayerAtEnd(frame)) return;
  finished_ = true;
  states_.SetNextState(&CStationGachaSelect::StateFuncIdle);
}

// Lasts a single frame: it starts the closing movies and sets finished_ at once, without waiting
// for them, so it needs no check for the first frame.
void CStationGachaSelect::StateFuncOut() {
  timer_.SetGuide(false, false, false, false);
  ShowLayerFrom(topFrame_, "out");
  ShowLayerFrom(layers_.GetLayer(0), "out");
  for (std::unique_ptr<CStationGachaSelectPanel> &panel : panels_) panel->StartOut();
  finished_ = true;
  states_.SetNextState(&CStationGachaSelect::StateFuncIdle);
}

}  // namespace station
