// The live station's states: open, select (leave, move, mark, buy), the
// shortage message, the yes/no window, the purchase with its result
// windows, and the close.
#include <algorithm>

#include "app-debug-trace.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "entry-work.h"
#include "gamedata-manager.h"
#include "gamehelper-player.h"
#include "livestation/livestation-local.h"
#include "scene-livestation.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-package-loader.h"

namespace livestation {

constexpr int32_t kLsResultPackage = 264, kLsTitlePackage = 8, kLsYesNoPackage = 212;
constexpr int32_t kLsOpenVoice = 89, kLsMarkVoice = 203, kLsShortVoice = 3, kLsOutVoice = 93, kLsAskVoice = 91,
                  kLsTurnVoice = 11, kLsAnswerVoice = 15, kLsResultVoice = 72;
constexpr int32_t kLsShortageFrames = 120, kLsResultFrames = 300;
constexpr int32_t kLsFxHoldButton = 8;
// Moving is the time in which the selector swings between the two answers; no answer is accepted
// during it.
constexpr int32_t kLsChoiceNo = 0, kLsChoiceYes = 1, kLsChoiceMoving = 2;
constexpr int32_t kLsLeTextCap = 99999999;
constexpr const char *kLsSelector = "yes_no_usr/confirmation_yn_usr";

// The position in this table is the index given to GetLayer: 0 the station screen, 1 the title, 2
// the yes/no window, 3 the shortage message, 4 the result window. Reordering it means changing
// those calls too.
const GraphicUtility::LayerDefinition kLsStationLayers[] = {
    {kStationPackage, "_pos", 42, 0, false},         {kLsTitlePackage, "top_livestation", 30, 1, false},
    {kLsYesNoPackage, "yes_no", 40, 1, false},         {kLsYesNoPackage, "window", 40, 1, false},
    {kLsResultPackage, "live_station_window", 40, 1, false},
};

void PlayStationLayer(TL2D::CLayer *layer, const char *label) {
  if (layer == nullptr) return;
  layer->SetPlaySpeed(1.0f);
  layer->SetVisible(true);
  layer->SetFrameLabel(label, true, true);
}

// An absent layer counts as having arrived, so a state that waits for an animation isn't held up
// for good when the layer is missing.
bool IsStationRootAt(const TL2D::CLayer *layer, const char *label) {
  return layer == nullptr || layer->GetRootClip()->IsAtFrameLabel(label);
}

// Asks about the yes/no clip inside the window rather than the window's own timeline. Here too a
// missing clip counts as being at the label.
bool IsStationSelectorAt(const TL2D::CLayer *layer, const char *label) {
  const TL2D::CMovieClip *clip = layer != nullptr ? TL2D::CreateMovieClip(layer, kLsSelector) : nullptr;
  return clip == nullptr || clip->IsAtFrameLabel(label);
}

}  // namespace livestation

using namespace livestation;

// Returns null without a work object. The component keeps the bare pointer and doesn't free it, so
// the work must outlive the component.
std::unique_ptr<CLiveStationComponent> CLiveStationComponent::Create(CCardEntryWork *work) {
  if (work == nullptr) return nullptr;
  std::unique_ptr<CLiveStationComponent> component(new CLiveStationComponent);
  component->work_ = work;
  component->Build();
  return component;
}

bool CLiveStationComponent::Build() {
  // The packages are loaded before the layers are created, because the layers draw on them.
  const int32_t packages[] = {kStationPackage, kLsYesNoPackage, kLsResultPackage, kStationDiscLevelPackage};
  GraphicUtility::LoadPackages(packages, 4);
  layers_.Create(kLsStationLayers, 5, 0);
  TL2D::CLayer *screen = layers_.GetLayer(0);
  if (screen != nullptr) screen->SetLayerModeB(2);
  catalog_ = LoadLiveStationCatalog(GetQrnFesInfoGameData());
  // The clip is a placeholder: it is hidden, and its position and size are kept as the list's x,
  // y, width and height.
  if (TL2D::CMovieClip *area = screen != nullptr ? TL2D::CreateMovieClip(screen, "clip_usr") : nullptr) {
    area->SetVisible(false);
    area->GetPosition(&listArea_[0], &listArea_[1]);
    int32_t width = 0, height = 0;
    area->GetSize(&width, &height);
    listArea_[2] = width;
    listArea_[3] = height;
  }
  const char *lePaths[3] = {"le_total_usr/now_le", "le_total_usr/total_le", "le_total_usr/after_le"};
  // Texts 0 to 2 show the balance, the price and what would be left. Texts 3, 4 and 5 below belong
  // to the yes/no, shortage and result windows. The other methods use these indexes directly.
  for (int32_t text = 0; text < 3; ++text) {
    SetupStationText(&texts_[text], screen, lePaths[text], 41, 10);
    texts_[text].offsetY = -4;
  }
  SetupStationText(&texts_[3], layers_.GetLayer(2), "text1_usr", 40, 5);
  SetupStationText(&texts_[4], layers_.GetLayer(3), "text2_usr", 40, 5);
  SetupStationText(&texts_[5], layers_.GetLayer(4), "get_text_usr", 40, 5);
  crewNames_ = {{95, GraphicUtility::JapaneseText(u"ラミナ・ソラ")}, {103, GraphicUtility::JapaneseText(u"ヴェスタ・ノクト")}};
  states_.Init(this, &CLiveStationComponent::StateFuncIdle);
  return screen != nullptr;
}

CLiveStationComponent::~CLiveStationComponent() {
  layers_.Release();
  ReleaseRows();
  catalog_.clear();
  GetIndividualJacketLoader().ReleaseAll();
}

void CLiveStationComponent::Update() {
  // The state runs first, so a text it changes is refreshed in the same frame. It may also rebuild
  // or release the rows, which is why the row texts are walked after it.
  states_.Step();
  ScrollList(0.3f);
  for (CULKazariFontMcOff &text : texts_) text.Refresh();
  for (std::unique_ptr<RowTexts> &row : rowTexts_)
    for (CULKazariFontMcOff &text : *row) text.Refresh();
}

void CLiveStationComponent::Draw() {
  for (CULKazariFontMcOff &text : texts_) text.Draw();
  for (std::unique_ptr<RowTexts> &row : rowTexts_)
    for (CULKazariFontMcOff &text : *row) text.Draw();
}

// With a balance of 3000 and a price of 1200 the texts read 3000, 1200 and 1800; with a price of
// 3500 the last one is a dash. The cap applies to the display and not to the amounts compared when
// buying.
void CLiveStationComponent::RefreshLeTexts() {
  const int32_t balance = GetPlayerLiveEnergy(), total = GetLiveStationTotalPrice(rows_, cursor_, multi_);
  texts_[0].SetText("[f:9][sz:28][c:ffffff]%d", std::min(balance, kLsLeTextCap));
  texts_[1].SetText("[f:9][sz:28][c:ffffff]%d", std::min(total, kLsLeTextCap));
  // The subtraction is done in 64 bits so that a price at the integer limit can't overflow it.
  const int64_t after = static_cast<int64_t>(balance) - total;
  if (after < 0) texts_[2].SetText("[f:9][sz:28][c:ffffff]-");
  else texts_[2].SetText("[f:9][sz:28][c:ffffff]%d", static_cast<int32_t>(std::min<int64_t>(after, kLsLeTextCap)));
}

// While no row is marked the price shown is the cursor row's, so the totals have to follow each
// cursor change. The row isn't checked here; callers pass one from PlaceLiveStationCursor.
void CLiveStationComponent::SetCursor(int32_t row) {
  cursor_ = row;
  RefreshLeTexts();
}

void CLiveStationComponent::StateFuncOpen() {
  if (states_.IsFirstFrame()) DebugTrace("LS.Open");
  // The frames after the first just wait for the entry animation to reach its loop; the setup
  // below runs once.
  if (!states_.IsFirstFrame()) {
    if (IsStationRootAt(layers_.GetLayer(0), "loop")) states_.SetNextState(&CLiveStationComponent::StateFuncSelect);
    return;
  }
  PlayStationVoice(kLsOpenVoice);
  BuildList();
  PlayStationLayer(layers_.GetLayer(0), "in");
  PlayStationLayer(layers_.GetLayer(1), "in");
  // Cleared before SetCursor, whose total depends on it; a leftover true would add up marks
  // instead of taking the cursor's row.
  multi_ = false;
  SetCursor(PlaceLiveStationCursor(rows_, 0));
  ScrollList(1.0f);
}

void CLiveStationComponent::Leave() {
  if (CJRMADevice *board = GetJRMADevice()) board->UpdateButtonLamps(1, 0);
  work_->frame.SetGuide(false, false, false, false, false, false);
  states_.SetNextState(&CLiveStationComponent::StateFuncClose);
}

// Leaving is tested first, so a start press on the back row ends the visit even when other rows
// are marked, and an expired timer overrides whatever else is pressed.
void CLiveStationComponent::StateFuncSelect() {
  if (states_.IsFirstFrame()) DebugTrace("LS.Select");
  const bool onBack = cursor_ >= 0 && cursor_ < static_cast<int32_t>(rows_.size()) &&
                      rows_[cursor_].category == kStationBack;
  if (work_->frame.IsTimerLooping() || IsFxPairPressed() || (IsStartPressed() && onBack)) {
    Leave();
    return;
  }
  const int32_t delta = GetKnobDelta(kKnobEither, 0, false);
  // A category jump sets scrolling_, and knob turns are dropped while it stays set.
  if (delta != 0 && !scrolling_) {
    const int32_t from = cursor_;
    if (IsButtonHeld(kLsFxHoldButton)) {
      // With the button held, the size of the turn doesn't matter: one reading jumps one category
      // at most.
      cursor_ = JumpLiveStationCategory(rows_, cursor_, delta);
      if (cursor_ != from) {
        scrolling_ = true;
        PlayStationVoice(kStationJumpVoice);
      }
    } else {
      bool ranOut = false;
      // A turn of 3 with two selectable rows ahead moves two and sets ranOut. The cursor has then
      // changed but the voice stays silent.
      cursor_ = MoveLiveStationCursor(rows_, cursor_, delta, &ranOut);
      if (cursor_ != from && !ranOut) PlayStationVoice(kStationMoveVoice);
    }
    // Also after a move that ran out part way, so that the total shown is
    // the new row's.
    if (cursor_ != from) RefreshLeTexts();
  }
  const bool available = cursor_ >= 0 && cursor_ < static_cast<int32_t>(rows_.size()) && rows_[cursor_].available;
  if (IsAnyBtPressed() && available) {
    rows_[cursor_].marked = !rows_[cursor_].marked;
    // multi_ is derived from the marks, so it is updated before the totals. Taking away the last
    // mark makes it false, and the price falls back to the cursor's row.
    multi_ = IsAnyLiveStationRowMarked(rows_);
    PlayStationVoice(kLsMarkVoice);
    RefreshLeTexts();
    RefreshMarks();
  }
  // Once something is marked, the cursor's row needn't be available, because the marked rows are
  // what gets bought. A balance equal to the price is enough.
  if (IsStartPressed() && (multi_ || available)) {
    if (GetPlayerLiveEnergy() >= GetLiveStationTotalPrice(rows_, cursor_, multi_)) {
      states_.SetNextState(&CLiveStationComponent::StateFuncConfirm);
    } else {
      PlayStationVoice(kLsShortVoice);
      states_.SetNextState(&CLiveStationComponent::StateFuncShortage);
    }
  }
}

// Step 0 shows the message, step 1 waits for start, the frame limit or the timer, step 2 plays the
// exit, and the last step returns to the selection. If the timer is still up by then, the
// selection leaves the station at once.
void CLiveStationComponent::StateFuncShortage() {
  if (states_.IsFirstFrame()) DebugTrace("LS.Shortage");
  TL2D::CLayer *window = layers_.GetLayer(3);
  switch (states_.GetStep()) {
    case 0:
      PlayStationLayer(window, "in");
      texts_[4].SetText("%s", GraphicUtility::JapaneseText(u"[f:0][sz:32][c:000000]LEが不足しています"));
      states_.SetStep(1);
      break;
    case 1:
      if (IsStartPressed() || states_.GetFramesInStep() > kLsShortageFrames || work_->frame.IsTimerLooping())
        states_.SetStep(2);
      break;
    case 2:
      // The step is entered once per frame, so the exit animation and its voice are tied to its
      // first frame. Without that they would restart each time.
      if (states_.GetFramesInStep() == 0) {
        PlayStationLayer(window, "out");
        PlayStationVoice(kLsOutVoice);
      }
      if (window == nullptr || window->IsPastLabel("out_end")) states_.SetStep(3);
      break;
    default:
      states_.SetNextState(&CLiveStationComponent::StateFuncSelect);
      break;
  }
}

void CLiveStationComponent::StepConfirmChoice() {
  TL2D::CLayer *window = layers_.GetLayer(2);
  const int32_t delta = GetKnobDelta(kKnobEither, 0, false);
  // A turn to the left goes from no to yes, and one to the right from yes to no. Turns toward the
  // answer already chosen, or made while the selector is swinging, do nothing.
  const char *turn = choice_ == kLsChoiceNo && delta < 0 ? "no_yes" : choice_ == kLsChoiceYes && delta >= 1 ? "yes_no"
                                                                                                        : nullptr;
  if (turn != nullptr) {
    GraphicUtility::SetMovieClipFrameLabel(window, kLsSelector, turn, false);
    choice_ = kLsChoiceMoving;
    PlayStationVoice(kLsTurnVoice);
  }
  // The new answer counts once its clip reaches the loop label, so what is accepted matches what
  // the selector shows at rest.
  if (choice_ == kLsChoiceMoving) {
    if (IsStationSelectorAt(window, "yes_loop")) choice_ = kLsChoiceYes;
    else if (IsStationSelectorAt(window, "no_loop")) choice_ = kLsChoiceNo;
  }
  const bool timeUp = work_->frame.IsTimerLooping();
  // An expired timer also waits for the selector to settle, and then answers no, so running out of
  // time doesn't buy anything.
  if ((IsStartPressed() || timeUp) && choice_ != kLsChoiceMoving) {
    if (timeUp) choice_ = kLsChoiceNo;
    // The timer stays stopped through the answer's animation. StateFuncConfirm resumes it before
    // going on, so the two calls must remain paired.
    work_->frame.StopTimer();
    states_.SetStep(2);
  }
}

void CLiveStationComponent::StateFuncConfirm() {
  if (states_.IsFirstFrame()) DebugTrace("LS.Confirm");
  TL2D::CLayer *window = layers_.GetLayer(2);

  // Read anew on each call. Steps 2 and 3 can trust it because choice_ changes in steps 0 and 1
  // alone.
  const bool yes = choice_ == kLsChoiceYes;
  switch (states_.GetStep()) {
    case 0:
      PlayStationLayer(window, "in");
      // Each opening starts from no, so a yes left from an earlier purchase can't carry over.
      choice_ = kLsChoiceNo;
      GraphicUtility::SetMovieClipFrameLabel(window, kLsSelector, "no_loop", false);
      texts_[3].SetText(GraphicUtility::JapaneseText(u"[f:0][sz:32][c:ffffff]%dLEを消費して獲得します"),
                        GetLiveStationTotalPrice(rows_, cursor_, multi_));
      PlayStationVoice(kLsAskVoice);
      states_.SetStep(1);
      break;
    case 1:
      StepConfirmChoice();
      break;
    case 2:
      if (states_.GetFramesInStep() == 0) {
        GraphicUtility::SetMovieClipFrameLabel(window, kLsSelector, yes ? "decide_yes" : "decide_no", false);
        PlayStationVoice(kLsAnswerVoice);
      }
      if (IsStationSelectorAt(window, "end_decide_no") || IsStationSelectorAt(window, "end_decide_yes")) {
        PlayStationLayer(window, "out");
        GraphicUtility::SetMovieClipFrameLabel(window, kLsSelector, yes ? "end_decide_yes" : "end_decide_no", false);
        states_.SetStep(3);
      }
      break;
    default:
      if (window != nullptr && !window->IsPastLabel("out_end")) break;
      work_->frame.ResumeTimer();
      if (window != nullptr) window->SetVisible(false);
      states_.SetNextState(yes ? &CLiveStationComponent::StateFuncPurchase : &CLiveStationComponent::StateFuncSelect);
      break;
  }
}

// Step 0 buys, steps 1 to 4 each show one category's result, and the step after them rebuilds the
// list. rows_, cursor_ and multi_ must stay untouched until then, because the result windows work
// out from them what was chosen.
void CLiveStationComponent::StateFuncPurchase() {
  if (states_.IsFirstFrame()) DebugTrace("LS.Purchase");
  const int32_t step = states_.GetStep();

  if (step == 0) {
    BuyLiveStationRows(rows_, cursor_, multi_);
    work_->frame.StopTimer();
    states_.SetStep(1);
    return;
  }
  if (step <= 4) {
    // Step 1 gives the first category and step 4 the fourth, so the category constants have to be
    // consecutive.
    const int32_t category = kStationFirstCategory + step - 1;
    TL2D::CLayer *window = layers_.GetLayer(4);
    if (states_.GetFramesInStep() == 0) {
      // A category with nothing chosen is passed over and the next step is tried on the next
      // frame.
      if (!ShowResultWindow(category)) states_.SetStep(step + 1);
      return;
    }
    // Start is ignored until the window has come in fully, so one press can't dismiss a result
    // before it can be read.
    if ((window == nullptr || window->IsPastLabel("loop")) &&
        (IsStartPressed() || states_.GetFramesInStep() > kLsResultFrames)) {
      PlayStationLayer(window, "out");
      PlayStationVoice(kLsOutVoice);
      states_.SetStep(step + 1);
    }
    return;
  }
  // The purchase changes availability and prices, so the list is built again. The old cursor index
  // is only a starting point, since that row may now be a header, a footer or another item.
  multi_ = false;
  const int32_t old = cursor_;
  BuildList();
  SetCursor(PlaceLiveStationCursor(rows_, old));
  ScrollList(1.0f);
  work_->frame.ResumeTimer();
  states_.SetNextState(&CLiveStationComponent::StateFuncSelect);
}

// Returns false, having played nothing, when no chosen row belongs to the category. With two crews
// and one disc chosen, the crew call shows a count of 2, the disc call a count of 1, and the
// others return false.
bool CLiveStationComponent::ShowResultWindow(int32_t category) {
  const LiveStationItem *sample = nullptr;
  int32_t count = 0;
  for (int32_t row = 0; row < static_cast<int32_t>(rows_.size()); ++row) {
    // This must match the test in BuyLiveStationRows, or the windows would announce something
    // other than what was handed out.
    const bool chosen = multi_ ? rows_[row].marked : row == cursor_;
    if (!chosen || rows_[row].category != category) continue;
    // The first match supplies the picture for the whole category; further ones just raise the
    // count.
    if (sample == nullptr) sample = &rows_[row];
    ++count;
  }
  if (sample == nullptr) return false;
  TL2D::CLayer *window = layers_.GetLayer(4);
  PlayStationLayer(window, "in");
  PlayStationVoice(kLsResultVoice);
  shownResults_.emplace_back(category, count);
  const bool disc = category == kStationDisc || category == kStationSpDisc;
  GraphicUtility::SetMovieClipVisible(window, "item_usr", !disc);
  GraphicUtility::SetMovieClipVisible(window, "jacket_usr", disc);
  if (category == kStationCrew) {
    const CrewLevelInfo *record = GetCrewLevelInfo(sample->item_id, 0);
    if (record != nullptr) GraphicUtility::SetMovieClipTexture(window, "item_usr", record->icon);
    if (count == 1)
      texts_[5].SetText("%s", GraphicUtility::JapaneseText(u"[f:0][sz:24][c:000000]新しいTarsylクルーが加わりました。"));
    else texts_[5].SetText(GraphicUtility::JapaneseText(u"[f:0][sz:24][c:000000]%d人のTarsylクルーが加わりました。"), count);
  } else if (disc) {
    const JacketHandle jacket = GetIndividualJacketLoader().Acquire(sample->item_id, 4, 2);
    // Without a loaded texture the jacket clip keeps its present picture, while the text is still
    // set.
    if (window != nullptr && jacket != nullptr && jacket->GetTextureId() != 0) {
      TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket->GetInfo(), "jacket");
      window->SetChildBitmapInfo(category == kStationDisc ? "jacket_usr" : "jacket_usr/jacket", &info);
    }
    const char *kind = category == kStationDisc ? "MIX DISC" : "MIX DISC(SP)";
    if (count == 1) texts_[5].SetText(GraphicUtility::JapaneseText(u"[f:0][sz:24][c:000000]%sをゲットしました。"), kind);
    else texts_[5].SetText(GraphicUtility::JapaneseText(u"[f:0][sz:24][c:000000]%d枚の%sをゲットしました。"), count, kind);
  } else {
    GraphicUtility::SetMovieClipTexture(window, "item_usr", "sys_icon_mix");
    texts_[5].SetText(GraphicUtility::JapaneseText(u"[f:0][sz:24][c:000000]保存できるMIX曲の数が%d個増加しました。"), count);
  }
  return true;
}

void CLiveStationComponent::StateFuncClose() {
  if (states_.IsFirstFrame()) DebugTrace("LS.Close");
  TL2D::CLayer *screen = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) {
    // The rows are released before the exit animation starts, so the list is gone while the screen
    // plays out.
    ReleaseRows();
    PlayStationLayer(screen, "out");
    PlayStationLayer(layers_.GetLayer(1), "out");
    PlayStationVoice(kLsOutVoice);
    return;
  }
  // The screen is hidden after its exit animation has ended; hiding it sooner would cut the
  // animation short.
  if (!IsStationRootAt(screen, "out_end")) return;
  if (screen != nullptr) screen->SetVisible(false);
  states_.SetNextState(&CLiveStationComponent::StateFuncIdle);
}
