// The policy break select: the carousel of the open policy break entries
// and the cancel panel, the selected entry's power figures, the yes/no
// confirmation and the save of all held power on the chosen entry. The
// held power goes down only after a save that raised the entry's power;
// a refused or failed save is told for 180 frames, keeps the held power
// and ends without a result, and the scene does not send it again.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "app-shutter.h"
#include "device-input.h"
#include "gamedata-common.h"
#include "gamehelper-policy-break.h"
#include "kzm-log.h"
#include "station/station-local.h"
#include "tl2d-graphic-utility.h"

namespace station {

namespace {

// The name under which the log lines of this class are filed.
constexpr char kPolicyBreakModule[] = "CStationPolicyBreakSelect";
constexpr int32_t kPolicyBreakInVoice = 60, kPolicyBreakTimeUpVoice = 61, kPolicyBreakDecideVoice = 62, kPolicyBreakRefusedVoice = 70, kPolicyBreakJumpVoice = 18,
                  kPolicyBreakMoveVoice = 23, kPolicyBreakChoiceVoice = 71;
// Start speed of a list move. Select pairs it with an offset of the opposite sign, so the list
// runs back towards its resting place.
constexpr int32_t kPolicyBreakMoveSpeed = 90;
constexpr int32_t kPolicyBreakWaitFrames = 60, kPolicyBreakRefusalFrames = 180;
constexpr int32_t kPolicyBreakShutterPriority = 23, kPolicyBreakShutterClosed = 3;
constexpr int32_t kPolicyBreakMaxPowerArt = 24000;
constexpr int32_t kPolicyBreakRollFrames = 10;
// Slot 0 is the selected panel, slot -1 the one before it, and slots 1 to 4 follow. The gap is
// added to every slot after 0, so it parts the selected panel from the rest of the list.
constexpr int32_t kPolicyBreakSlotFirst = -1, kPolicyBreakSlotLast = 4, kPolicyBreakSlotGap = 56;
constexpr int32_t kPolicyBreakParkedX = 2160, kPolicyBreakParkedY = 3840;
// The list scrolls under the held power window: nothing of a panel shows
// above it.
constexpr TL2D::IntRect kPolicyBreakPanelClip = {0, 300, 1620, 1920};
// The steps of StateFuncRequest. They run in this order, and kRequestRefused is entered only when
// a save has not raised the entry's power.
enum PolicyBreakRequestStep : int32_t { kRequestStart, kRequestWaiting, kRequestRefused };

// The layer constants passed to GetLayer index this table, so a row must not be moved without
// them. The priorities are absolute: the one given to Create is not added to them.
const GraphicUtility::LayerDefinition kPolicyBreakLayers[8] = {
    {kShopPackage, "pb_bar", 41, 1, false},
    {kShopPackage, "pb_total_pw", 44, 1, false},
    {kShopPackage, "select_flame_pb", 45, 1, false},
    {kShopPackage, "position_pb", 49, 1, false},
    {kShopPackage, "confirmation_action", 42, 1, false},
    {kShopPackage, "pb_bg", 50, 1, false},
    {kShopPackage, "pb_power", 43, 1, false},
    {kShopPackage, "pb_power_max", 43, 1, false},
};
// Seven digit clips, units first. The three clip lists must keep the same length and order, as
// SetupFigures sets up each figure with seven digits.
const char *const kPolicyBreakHeldClips[7] = {"total_pw_0000001_usr", "total_pw_0000010_usr", "total_pw_0000100_usr",
                                   "total_pw_0001000_usr", "total_pw_0010000_usr", "total_pw_0100000_usr",
                                   "total_pw_1000000_usr"};
const char *const kPolicyBreakUseClips[7] = {"pw_have_0000001_usr", "pw_have_0000010_usr", "pw_have_0000100_usr",
                                  "pw_have_0001000_usr", "pw_have_0010000_usr", "pw_have_0100000_usr",
                                  "pw_have_1000000_usr"};
const char *const kPolicyBreakLeftClips[7] = {"pw_out_0000001_usr", "pw_out_0000010_usr", "pw_out_0000100_usr",
                                   "pw_out_0001000_usr", "pw_out_0010000_usr", "pw_out_0100000_usr",
                                   "pw_out_1000000_usr"};
// Indices into kPolicyBreakLayers: bar, total, frame and background. The confirmation is played by
// its own state, the position layer is only read for its anchor, and the two power layers show
// through power_.
const int32_t kPolicyBreakShownLayers[] = {0, 1, 2, 5};

// The add gauges' pulse: 0.2 .. 0.37 over 60 ticks of 16 ms.
float PolicyBreakPulse() {
  // The steady clock drives the pulse, so its pace of 960 ms a round does not depend on the frame
  // rate, and a change of the system time cannot make it jump.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  const int32_t t = static_cast<int32_t>((ms / 16) % 60);
  // A triangle wave: t = 0 gives 30 / 180 + 0.2 = 0.37, t = 30 gives 0.2 and t = 45 gives 0.28.
  return static_cast<float>(std::abs(t - 30)) / 180.0f + 0.2f;
}

}  // namespace

// Builds everything but shows nothing: the layers are left stopped and the state idle until Start.
// False means the layers could not be made; Update and Draw then find no layers and do nothing.
bool CStationPolicyBreakSelect::Create(int32_t priority) {
  Release();
  CMenuComponentBase::Create(priority);
  if (!layers_.Create(kPolicyBreakLayers, 8, 0)) return false;
  layers_.SetScaleAll(kShopScale);
  done_ = false;
  resultEntry_ = -1;
  powerBefore_ = powerAfter_ = 0;
  speed_ = offset_ = 0;
  choice_ = 0;
  entryCount_ = CountPolicyBreakEntries();
  BuildPanels();
  // total_ has to exist before SetupFigures and the logo, which attach themselves to its layer.
  total_.Create(layers_.GetLayer(kTotalLayer), "total_pw_usr", kShopPackage, "x_pb_total_pw", 44, 1, 0);
  SetupFigures();
  wait_ = std::make_unique<PleaseWaitFrame::CPleaseWaitFrame>();
  wait_->Create(kStationWaitPriority);
  logo_.Setup(total_.GetLayer(), "pb_logo_usr", nullptr, 0, 0, 0);
  message_.Setup(layers_.GetLayer(kConfirmLayer), "cashier_text", "shop_text_13", 0, 0, 0);
  for (int32_t i = 0; i < layers_.GetCount(); ++i) layers_.GetLayer(i)->Stop(false);
  states_.Init(this, &CStationPolicyBreakSelect::StateFuncIdle);
  return true;
}

// Reads every open entry, lets StationPolicyBreakList turn them into panel keys and makes one
// panel per key. Create must have set entryCount_ first.
void CStationPolicyBreakSelect::BuildPanels() {
  std::vector<StationPolicyBreakFigures> entries;
  for (int32_t i = 0; i < entryCount_; ++i) {
    PolicyBreakEntry entry = {};
    int32_t current = 0, held = 0;
    GetPolicyBreakEntry(i, &entry, &current, &held, nullptr);
    entries.push_back({entry.id, current, entry.max_point, held});
  }
  // Only a log line: all the entries read still go into the list call below.
  if (entryCount_ > kStationPolicyBreakEntriesShown)
    log_info(kPolicyBreakModule, "%d policy break entries, the first %d offered", (int)entryCount_,
             (int)kStationPolicyBreakEntriesShown);
  const std::vector<StationPolicyBreakPanelKey> list = StationPolicyBreakList(entries);
  for (const StationPolicyBreakPanelKey &key : list) {
    panels_.push_back(std::make_unique<CStationPolicyBreakPanel>());
    panels_.back()->Setup(key);
  }
  // The panels were made in the order of the list, so an index into the list is also an index into
  // panels_.
  selected_ = StationPolicyBreakHeaviest(list);
}

// Sets up held power, power to be used and power left over, in the order in which ShowFigures
// fills its values.
void CStationPolicyBreakSelect::SetupFigures() {
  const char *const *clips[3] = {kPolicyBreakHeldClips, kPolicyBreakUseClips, kPolicyBreakLeftClips};
  const char *const sprites[3] = {"apca_pc_fp%02d", "shop_blcs_%02d", "shop_blcs_%02d"};
  for (int32_t i = 0; i < 3; ++i) {
    figures_[i].Setup(total_.GetLayer(), 7, false, true, clips[i], sprites[i], nullptr, nullptr);
    figures_[i].SetValue(0, 0);
    // A value that differs from the first one shown, so the first ShowFigures writes each figure
    // and picks the power layer even when the figure is 0.
    shown_[i] = -1;
  }
  powerLayer_ = layers_.GetLayer(kPowerLayer);
  power_.Attach(total_.GetLayer(), "pb_power_max_usr", powerLayer_, 0);
}

// Frees the parts that hang on the layers before the layers themselves. powerLayer_ points into
// layers_ and is cleared with them. Create calls this first, so it also has to work on an object
// that holds nothing yet.
void CStationPolicyBreakSelect::Release() {
  panels_.clear();
  for (CULNumberTexture &figure : figures_) figure.Release();
  logo_.Release();
  message_.Release();
  power_.Release();
  total_.Release();
  wait_.reset();
  layers_.Release();
  powerLayer_ = nullptr;
}

// Stops and hides the parts but keeps them, unlike Release; panels, selection and result stay as
// they are.
void CStationPolicyBreakSelect::Reset() {
  for (std::unique_ptr<CStationPolicyBreakPanel> &panel : panels_) {
    if (TL2D::CLayer *layer = panel->GetLayer()) layer->Stop(false);
    if (TL2D::CLayer *mark = panel->GetMark()) mark->Stop(false);
  }
  for (CULNumberTexture &figure : figures_) figure.Reset();
  logo_.Reset();
  message_.Reset();
  total_.SetVisible(false, false);
  power_.SetVisible(false, false);
}

// Needs a finished Create, which sets up the state machine; the timer is attached before any state
// runs, since the states use it.
void CStationPolicyBreakSelect::Start(MenuFrame *frame) {
  timer_.Attach(frame);
  states_.SetNextState(&CStationPolicyBreakSelect::StateFuncIn);
}

// True only when a save raised the power. After a cancel or a refused save the entry reads -1.
// Each pointer may be null when the caller does not want that value.
bool CStationPolicyBreakSelect::GetResult(int32_t *entry, int32_t *before, int32_t *after) const {
  if (entry) *entry = resultEntry_;
  if (before) *before = powerBefore_;
  if (after) *after = powerAfter_;
  return resultEntry_ != -1;
}

// Null for an index outside the list, which SelectedFigures relies on.
const CStationPolicyBreakPanel *CStationPolicyBreakSelect::GetPanel(int32_t index) const {
  return index >= 0 && index < GetPanelCount() ? panels_[static_cast<size_t>(index)].get() : nullptr;
}

// The state runs first, so a selection it changes is scrolled, laid out and shown in figures
// within the same frame. LayOut has to follow the scroll because it places the panels by offset_.
bool CStationPolicyBreakSelect::Update() {
  if (layers_.GetCount() == 0) return IsActive();
  states_.Step();
  const float pulse = PolicyBreakPulse();
  for (std::unique_ptr<CStationPolicyBreakPanel> &panel : panels_) panel->Update(pulse);
  for (CULNumberTexture &figure : figures_) figure.Update();
  wait_->Update();
  StationPolicyBreakScroll(&offset_, &speed_);
  LayOut();
  ShowFigures();
  TL2D::CLayer *confirm = layers_.GetLayer(kConfirmLayer);
  GraphicUtility::SetMovieClipVisible(confirm, "yes_decide", choice_ == 0);
  GraphicUtility::SetMovieClipVisible(confirm, "no_decide", choice_ == 1);
  return IsActive();
}

// The panels come first and are clipped; the held power window and its figures are drawn after
// them.
void CStationPolicyBreakSelect::Draw() {
  if (layers_.GetCount() == 0) return;
  for (std::unique_ptr<CStationPolicyBreakPanel> &panel : panels_) panel->Draw(kPolicyBreakPanelClip);
  total_.Draw();
  power_.Draw();
  for (CULNumberTexture &figure : figures_) figure.Draw();
  logo_.Draw();
  message_.Draw();
  wait_->Draw();
}

// Six slots around the selected panel, the one after it set apart; the
// others are parked off the screen. The anchor's position reads in screen
// pixels, the scale of its layer already applied, as the panels take theirs.
void CStationPolicyBreakSelect::LayOut() {
  const TL2D::CMovieClip *anchor = TL2D::CreateMovieClip(layers_.GetLayer(kPositionLayer), "pb_menu_usr");
  float x = 0, y = 0;
  if (anchor != nullptr) anchor->GetPosition(&x, &y);
  // At least 1, because n is a divisor below even when there are no panels.
  const int32_t n = std::max(1, GetPanelCount());
  const int32_t first = StationPolicyBreakFirstSlot(selected_, offset_, n);
  for (std::unique_ptr<CStationPolicyBreakPanel> &panel : panels_) panel->Place(kPolicyBreakParkedX, kPolicyBreakParkedY);
  for (int32_t i = kPolicyBreakSlotFirst; i <= kPolicyBreakSlotLast && !panels_.empty(); ++i) {
    // Adding 0.5 before the cast rounds the anchor to the nearest pixel. With the list at rest,
    // slot 1 lies one spacing plus 56 below the anchor and slot -1 one spacing above it.
    const int32_t slotY = static_cast<int32_t>(y + 0.5f) + kStationPolicyBreakSpacing * i + (i > 0 ? kPolicyBreakSlotGap : 0) + offset_;
    // The double remainder wraps negative indices too: with n = 8, first = 0 and i = -1 it gives
    // (-1 + 8) % 8 = 7, the last panel.
    panels_[static_cast<size_t>(((first + i) % n + n) % n)]->Place(static_cast<int32_t>(x + 0.5f), slotY);
  }
  const int32_t span = kStationPolicyBreakSpacing * n;
  const int32_t step = kStationPolicyBreakSpacing * first;
  // Maps the place in the list to the bar's frames from 30 on. At rest with first = 2 of n = 8 the
  // frame is 30 + 2 * 210 / 8 = 82.
  if (TL2D::CLayer *bar = layers_.GetLayer(kBarLayer); bar != nullptr && bar->IsVisible())
    bar->SetFrame(30 + std::abs(offset_ - step - step / span) * 210 / span, true, false);
}

// Reads the entry anew on each call, so the figures follow the stored data. An id of -1 stands for
// a panel without an entry or an entry that could not be read. The id returned is target_id, by
// which the logo is chosen.
StationPolicyBreakFigures CStationPolicyBreakSelect::SelectedFigures() const {
  const CStationPolicyBreakPanel *panel = GetPanel(selected_);
  PolicyBreakEntry entry = {};
  int32_t current = 0, held = 0;
  if (panel == nullptr || panel->GetEntry() == -1 ||
      !GetPolicyBreakEntry(panel->GetEntry(), &entry, &current, &held, nullptr))
    return {-1, 0, 0, 0};
  return {entry.target_id, current, entry.max_point, held};
}

void CStationPolicyBreakSelect::ShowFigures() {
  const StationPolicyBreakFigures figures = SelectedFigures();
  int32_t values[3] = {0, 0, 0};
  logo_.SetVisible(figures.id != -1);
  if (figures.id != -1) {
    // The two lower figures always add up to the held power. With 800 on the entry, 500 held and a
    // reach of 1000, the values are 500 held, 200 to use and 300 left.
    const int32_t reach = StationPolicyBreakToReach(figures);
    values[0] = figures.held;
    values[1] = reach - figures.current;
    values[2] = figures.held + figures.current - reach;
    logo_.SetTexture(GetCollaborationLogoSprite(figures.id), kShopPackage);
  }
  for (int32_t i = 0; i < 3; ++i) {
    // An unchanged value is skipped, so the roll of 10 frames is started only when a figure
    // changes and not again on every frame.
    if (values[i] == shown_[i]) continue;
    figures_[i].SetValue(values[i], kPolicyBreakRollFrames);
    shown_[i] = values[i];
    if (i != 0) continue;
    // The power art depends on the held power alone, so it is chosen only when that figure
    // changes: 23999 still takes the normal layer, 24000 the maximum one.
    powerLayer_ = layers_.GetLayer(values[0] >= kPolicyBreakMaxPowerArt ? kMaxPowerLayer : kPowerLayer);
    power_.SetLayer(powerLayer_);
  }
}

// The selection changes at once; only the picture lags behind, starting at the given offset and
// moving with the given speed.
void CStationPolicyBreakSelect::Select(int32_t index, int32_t speed, int32_t offset) {
  selected_ = index;
  speed_ = speed;
  offset_ = offset;
}

void CStationPolicyBreakSelect::StateFuncIn() {
  if (states_.IsFirstFrame()) {
    for (int32_t i = 0; i < layers_.GetCount(); ++i) {
      RestartStationLayer(layers_.GetLayer(i));
      layers_.GetLayer(i)->Stop(false);
    }
    PlayStationSound(kPolicyBreakInVoice);
    for (int32_t i : kPolicyBreakShownLayers) layers_.GetLayer(i)->Play(true);
    total_.SetVisible(true, true);
    power_.SetVisible(true, true);
    timer_.SetGuide(false, false, false, false);
    for (std::unique_ptr<CStationPolicyBreakPanel> &panel : panels_) panel->Restart();
  }
  // The panels were all restarted on the same frame, so the first one stands for the rest. An
  // empty list would have nothing to wait for.
  if (panels_.empty() || IsLayerPast(panels_.front()->GetLayer(), "loop"))
    states_.SetNextState(&CStationPolicyBreakSelect::StateFuncSelect);
}

// Start or the end of the time goes before the FX pair, and that before the knob, so one frame
// carries out one action at most.
void CStationPolicyBreakSelect::StateFuncSelect() {
  if (states_.IsFirstFrame()) timer_.SetGuide(true, false, true, true);
  const int32_t n = GetPanelCount();
  const int32_t knob = GetKnobDelta(kKnobEither, 0, true);
  const bool timeUp = timer_.IsTimeUp();
  if (IsStartPressed() || timeUp) {
    // When the time runs out, the player's selection is dropped for panel 0 before its kind is
    // tested.
    if (timeUp) selected_ = 0;
    PlayStationSound(timeUp ? kPolicyBreakTimeUpVoice : kPolicyBreakDecideVoice);
    // The order of the kinds matters: those from kPolicyBreakNoPower on are refused with a sound
    // and the state stays. kPolicyBreakCancel has to rank below it, or StateFuncDecide could not
    // be reached for a cancel.
    if (GetPanel(selected_)->GetKind() < kPolicyBreakNoPower)
      states_.SetNextState(&CStationPolicyBreakSelect::StateFuncDecide);
    else PlayStationSound(kPolicyBreakRefusedVoice);
    return;
  }
  if (IsFxPairPressed()) {
    // A jump slides by a single spacing, however far away panel 0 is.
    Select(0, -kPolicyBreakMoveSpeed, kStationPolicyBreakSpacing);
    PlayStationSound(kPolicyBreakJumpVoice);
    return;
  }
  if (knob == 0 || n == 0) return;
  // Wraps at both ends: with n = 5, a knob of -1 on panel 0 gives 4, and +2 on panel 4 gives 1.
  const int32_t moved = (n + (selected_ + knob) % n) % n;
  // A single panel, or a turn by a whole round, ends where it began and makes neither a move nor a
  // sound.
  if (moved == selected_) return;
  if (knob > 0) Select(moved, -kPolicyBreakMoveSpeed, kStationPolicyBreakSpacing);
  else Select(moved, kPolicyBreakMoveSpeed, -kStationPolicyBreakSpacing);
  PlayStationSound(kPolicyBreakMoveVoice);
}

// Passes through in one frame: a cancel needs no confirmation and leaves with resultEntry_ still
// at -1.
void CStationPolicyBreakSelect::StateFuncDecide() {
  timer_.SetGuide(false, false, false, false);
  if (GetPanel(selected_)->GetKind() == kPolicyBreakCancel)
    states_.SetNextState(&CStationPolicyBreakSelect::StateFuncFinish);
  else states_.SetNextState(&CStationPolicyBreakSelect::StateFuncConfirmIn);
}

void CStationPolicyBreakSelect::StateFuncConfirmIn() {
  TL2D::CLayer *confirm = layers_.GetLayer(kConfirmLayer);
  if (states_.IsFirstFrame()) {
    // The layer may still stand in "choice_decide" from an earlier answer, so it is rewound before
    // it plays.
    confirm->SetFrame(0, true, true);
    confirm->Play(true);
    timer_.SetGuide(false, false, false, false);
  }
  // Yes is preselected. It is set on every frame of the entrance, so the choice cannot move until
  // the layer has reached its loop.
  choice_ = 0;
  if (IsLayerPast(confirm, "choice_loop")) states_.SetNextState(&CStationPolicyBreakSelect::StateFuncConfirm);
}

void CStationPolicyBreakSelect::StateFuncConfirm() {
  if (states_.IsFirstFrame()) timer_.SetGuide(true, false, true, true);
  // Clamped, not wrapped: turning further on no stays on no, without a sound.
  const int32_t chosen = std::clamp(choice_ + GetKnobDelta(kKnobEither, 0, true), 0, 1);
  if (chosen != choice_) PlayStationSound(kPolicyBreakChoiceVoice);
  choice_ = chosen;
  const bool timeUp = timer_.IsTimeUp();
  const bool start = IsStartPressed() && GetPanel(selected_)->GetKind() < kPolicyBreakNoPower;
  if (!start && !timeUp) return;
  // The end of the time counts as no, even if yes is selected or start is pressed on the same
  // frame, so power is only spent on a pressed yes.
  if (timeUp) choice_ = 1;
  layers_.GetLayer(kConfirmLayer)->SetFrameLabel("choice_decide", true, true);
  if (choice_ == 1) {
    PlayStationSound(kPolicyBreakTimeUpVoice);
    // No leads back to the list and not out of the scene.
    states_.SetNextState(&CStationPolicyBreakSelect::StateFuncSelect);
    return;
  }
  PlayStationSound(kPolicyBreakDecideVoice);
  states_.SetNextState(&CStationPolicyBreakSelect::StateFuncRequest, kRequestStart);
}

void CStationPolicyBreakSelect::StateFuncRequest() {
  switch (states_.GetStep()) {
    case kRequestStart: {
      const StationPolicyBreakFigures figures = SelectedFigures();
      // The entry is noted as the result before the outcome is known; ShowRefusal takes it back.
      // Both powers start equal, so nothing counts as gained until PollSave has a higher value.
      resultEntry_ = GetPanel(selected_)->GetEntry();
      powerBefore_ = powerAfter_ = figures.current;
      log_info(kPolicyBreakModule, "saving %d power on entry %d", (int)figures.held, (int)resultEntry_);
      StartPolicyBreakSave(resultEntry_, figures.held);
      timer_.SetGuide(false, false, false, false);
      // Leaving the start step at once makes sure the save is sent a single time.
      states_.SetStep(kRequestWaiting);
      return;
    }
    case kRequestWaiting:
      PollSave();
      return;
    default:
      ShowRefusal();
      return;
  }
}

// Runs once a frame until the save has ended and the wait frame is closed. While that frame
// closes, the finished request is polled again, so its state and power must still be readable
// then.
void CStationPolicyBreakSelect::PollSave() {
  // Starts at the old power, so a poll that writes nothing is taken as no gain.
  int32_t after = powerBefore_;
  const int32_t state = PollPolicyBreakSave(&after);
  if (state == kRequestRunning) {
    // Tested for equality so the frame opens once; a save that ends within 60 frames shows no wait
    // frame. The timer is held meanwhile, unless it has already run out.
    if (states_.GetFramesInStep() == kPolicyBreakWaitFrames) {
      if (!timer_.IsTimeUp()) timer_.Pause();
      wait_->Open("text_wait");
    }
    return;
  }
  if (!wait_->IsClosed()) {
    if (!timer_.IsTimeUp()) timer_.Pause();
    wait_->Close();
    return;
  }
  if (!timer_.IsTimeUp()) timer_.Start(-1);
  log_info(kPolicyBreakModule, "policy break save ended in state %d, power %d to %d", (int)state,
           (int)powerBefore_, (int)after);
  // A save reported as done but without a rise in power is treated as refused, too.
  if (state != kRequestDone || after <= powerBefore_) {
    states_.SetStep(kRequestRefused);
    return;
  }
  powerAfter_ = after;
  // The held power is read before it is overwritten, and the old power comes from powerBefore_,
  // since the entry itself may already carry the new one.
  SetPolicyBreakEnergy(resultEntry_, StationPolicyBreakHeldAfter(SelectedFigures().held, powerBefore_, after));
  states_.SetNextState(&CStationPolicyBreakSelect::StateFuncFinish);
}

void CStationPolicyBreakSelect::ShowRefusal() {
  if (states_.GetFramesInStep() == 0) {
    // With the entry back at -1, StateFuncFinish takes the way without a result and GetResult
    // returns false.
    resultEntry_ = -1;
    wait_->Open("text_crush");
    PlayStationSound(kPolicyBreakRefusedVoice);
    return;
  }
  if (states_.GetFramesInStep() < kPolicyBreakRefusalFrames) return;
  // Runs on after frame 180: first the frame is told to close, then the state waits until it has
  // closed.
  if (!wait_->IsClosed()) wait_->Close();
  else states_.SetNextState(&CStationPolicyBreakSelect::StateFuncFinish);
}

// Two ways out: after a successful save the shutter closes over the scene, otherwise panels and
// layers play their "out". done_ is set only when the chosen one has ended.
void CStationPolicyBreakSelect::StateFuncFinish() {
  CShutter *shutter = CShutter::GetInstance();
  const bool broke = resultEntry_ != -1;
  if (states_.IsFirstFrame()) {
    timer_.SetGuide(false, false, false, false);
    if (broke) {
      shutter->Close(true, false, 0);
      shutter->SetPriority(kPolicyBreakShutterPriority);
    } else {
      for (std::unique_ptr<CStationPolicyBreakPanel> &panel : panels_) panel->StartOut();
      for (int32_t i : kPolicyBreakShownLayers) ShowLayerFrom(layers_.GetLayer(i), "out");
    }
  }
  // Only the awaited animation differs: the closed shutter, or the end of the frame layer, which
  // stands for the others.
  if (broke ? shutter->GetState() != kPolicyBreakShutterClosed : !IsLayerAtEnd(layers_.GetLayer(kFrameLayer))) return;
  done_ = true;
  states_.SetNextState(&CStationPolicyBreakSelect::StateFuncIdle);
}

}  // namespace station
