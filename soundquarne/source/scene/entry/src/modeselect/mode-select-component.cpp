// The five play-mode panels. The panels follow the main layer's
// "panel_0N_usr" clips; a panel whose feature is off or that offers no
// payment is not selectable, shows its note and is stepped over by the
// cursor.
#include <cmath>
#include <cstdio>

#include "app-shutter.h"
#include "entry-component.h"
#include "entry-mode-select.h"
#include "entry-payment.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-events.h"
#include "gamehelper-player.h"
#include "genmusic-registry.h"
#include "network-entry.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-movie-clip.h"

namespace {

// Lets the player move a cursor over the mode panels and choose one. Update steps the states from
// opening through selecting, decided and result to done, then places the panels and refreshes the
// texts, and clears the input last. Opening works out each panel's price and whether it can be
// selected, which the cursor and the panel looks rely on. chosen_ ends as the play mode under the
// cursor, or 7 when time ran out. Close, GoBack and SendOut play movies around that and do not
// change the state.
constexpr int32_t kModePackage = 54;
enum { kMainLayer, kCursorLayer, kFirstPanelLayer };
const GraphicUtility::LayerDefinition kLayers[kModeSelectLayers] = {
    {kModePackage, "mode_select", 0, 0, false}, {kModePackage, "cursor", 1, 1, false},
    {kModePackage, "panel1", 4, 1, false},      {kModePackage, "panel2", 4, 1, false},
    {kModePackage, "panel3", 4, 1, false},      {kModePackage, "panel4", 4, 1, false},
    {kModePackage, "panel5", 4, 1, false},      {kModePackage, "panel6", 4, 1, false},
};
// Index of the sixth panel layer, which is created with the others but kept hidden and given no
// price or mode. Loops that run up to and including it also reach that layer.
constexpr int32_t kUnusedPanel = 5;
// Indexed by panel, so the order has to match the cases of IsModePanelFeatureOn and the order of
// the panel clips.
constexpr int32_t kPlayModes[kModePanels] = {kPlayModeFree, kPlayModeMatching, kPlayModeMix, kPlayModeBlaster,
                                             kPlayModeSkill};
constexpr int32_t kNotSelectableText = 9;
constexpr double kFollowStep = 90;
constexpr int32_t kMoveVoice = 14, kDecideVoice = 24;
constexpr int32_t kCentreMiddle = 1 + 4;
const char16_t kFreeCredit[] = u"[c:ffffff][sz:18]免费游戏";
const char16_t kCoinCredit[] = u"[c:ffffff][sz:20]%d [sz:18]币";
const char16_t kExtraCharge[] = u"[sz:18][c:ffffff]需要额外收费。";
const char16_t kMaybeExtraCharge[] = u"[sz:18][c:ffffff]可能需要额外收费。";

// Converts to the code page the texts use and puts a font tag in front. A format such as
// kCoinCredit keeps its %d for a later snprintf.
std::string Narrow(const char16_t *text) {
  std::string out;
  return "[f:8]" + GraphicUtility::MakeCodePageText(out, GraphicUtility::kLanguageChinese, text);
}

// The panel descriptions use the cursor's index as the text id, so ids 0 to 4 belong to the panels
// and 9 to the note.
const char *Guide(int32_t id) {
  return GraphicUtility::GetGuideText(id, GraphicUtility::GetLanguage(GraphicUtility::GetLanguageSetting()));
}

std::string Path(const char *format, int32_t number) {
  char path[64];
  std::snprintf(path, sizeof path, format, number);
  return path;
}

// Leaves visibility alone, so a hidden layer stays hidden while it plays and callers show it
// themselves.
void Play(TL2D::CLayer *layer, const char *label) {
  if (layer == nullptr) return;
  layer->SetPlaySpeed(1.0f);
  CardEntryComponent::PlayRootFrom(layer, label);
}

}  // namespace

// 7 stands for no mode, the same value chosen_ takes when time runs out.
int32_t GetPanelPlayMode(int32_t panel) { return panel >= 0 && panel < kModePanels ? kPlayModes[panel] : 7; }

// The first two panels are always on, while the others are asked for at each call and can change
// between openings.
bool IsModePanelFeatureOn(int32_t panel) {
  switch (panel) {
    case 0:
    case 1:
      return true;
    case 2:
      return IsVavodovevoZizeruzuAvailable();
    case 3:
      return IsEventActive("BLASTER_ABLE");
    case 4:
      return IsEventActive("SKILL_ANALYZER_ABLE");
    default:
      return false;
  }
}

bool CModeSelectComponent::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  const bool created = layers_.Create(kLayers, kModeSelectLayers, priority);
  state_.Init(this, &CModeSelectComponent::StateIdle);
  return created;
}

// Ignored while a selection is under way; it starts from idle or from a finished one.
void CModeSelectComponent::Open() {
  if (state_.IsState(&CModeSelectComponent::StateIdle) || IsDone())
    state_.SetNextState(&CModeSelectComponent::StateOpening);
}

void CModeSelectComponent::SetInput(int32_t direction, bool decide, bool timeUp) {
  direction_ = direction;
  decide_ = decide;
  timeUp_ = timeUp;
}

bool CModeSelectComponent::Update() {
  state_.Step();
  // Runs after the state step, so the panels take up clip changes made in the same update.
  PlacePanels();
  description_.Refresh();
  for (int32_t panel = 0; panel < kModePanels; ++panel) {
    note_[panel].Refresh();
    credit_[panel].Refresh();
    ovcoin_[panel].Refresh();
  }
  // Input lasts for one update: SetInput has to be called before each Update that should see it,
  // and a press is not acted on twice.
  SetInput(0, false, false);
  return IsActive();
}

void CModeSelectComponent::Draw() {
  // The texts are held back until the shutter is fully open.
  if (CShutter::GetInstance()->GetState() != kShutterOpen) return;
  description_.Draw();
  for (int32_t panel = 0; panel < kModePanels; ++panel) {
    credit_[panel].Draw();
    ovcoin_[panel].Draw();
    note_[panel].Draw();
  }
}

void CModeSelectComponent::PlacePanels() {
  TL2D::CLayer *main = GetMainLayer();
  if (main == nullptr) return;
  for (int32_t panel = 0; panel < kModePanels; ++panel)
    if (TL2D::CLayer *layer = GetPanelLayer(panel))
      GraphicUtility::PlaceLayerOnClipPath(layer, main, Path("panel_%02d_usr", panel + 1).c_str(), true, 0, 0);
}

void CModeSelectComponent::StartOpening() {
  TL2D::CLayer *main = GetMainLayer();
  // StateResult clears reopen_, so the main movie does not replay its entry after a result unless
  // the flag is set again.
  if (reopen_) Play(main, "in");
  if (main != nullptr) main->SetVisible(true);
  Play(GetCursorLayer(), "in");
  if (GetCursorLayer() != nullptr) GetCursorLayer()->SetVisible(true);
  panelCount_ = kModePanels;
  for (int32_t panel = 0; panel <= kUnusedPanel; ++panel) {
    TL2D::CLayer *layer = GetPanelLayer(panel);
    if (layer == nullptr) continue;
    layer->SetVisible(panel != kUnusedPanel);
    if (panel == kUnusedPanel) continue;
    // StateDecided gives the chosen panel another priority, so a new opening puts them all back on
    // the same one.
    layer->SetPriority(GetPriority() + 4);
    layer->SetMultiplyColor(1, 1, 1, 1);
    Play(layer, "in");
    GraphicUtility::SetMovieClipVisible(layer, "panel_none_usr", false);
  }
  // These clips are markers: they are hidden, and FollowCursor reads their positions.
  for (int32_t position = 1; position <= kUnusedPanel + 1; ++position)
    if (main != nullptr) GraphicUtility::SetMovieClipVisible(main, Path("cursor_%02d_usr", position).c_str(), false);
  CardEntryComponent::SetupMarkupText(&description_, GetCursorLayer(), "setsumei_usr", kCentreMiddle,
                                      GetPriority() + 3, Guide(cursor_));
  // Has to come before ApplyPanelLooks, which reads the availability set here.
  for (int32_t panel = 0; panel < kModePanels; ++panel) WritePricePlate(panel);
  ApplyPanelLooks();
  PlacePanels();
  moving_ = true;
  FollowCursor();
}

void CModeSelectComponent::WritePricePlate(int32_t panel) {
  // -1 means that no payment of that kind is offered, which is not the same as a price of 0.
  int32_t ovcoinPrice = -1, otherPrice = -1;
  const PaymentAvailability offered = GetPaymentAvailability(kPlayModes[panel]);
  for (int32_t type : offered.types) {
    if (type == 0) continue;
    const PaymentPriceInfo record = MakePaymentPrice(type);
    // The reference picks which of the two maxima this record may raise. Kind 1 at 100 and 200 and
    // kind 2 at 0 leave 200 and 0, so both kinds count as offered. Kind 0 is skipped.
    int32_t &highest = record.kind == 2 ? ovcoinPrice : otherPrice;
    if (record.kind != 0 && record.price > highest) highest = record.price;
  }
  const bool selectable = IsModePanelFeatureOn(panel) && (ovcoinPrice != -1 || otherPrice != -1);
  availability_[panel] = selectable ? 0 : kModeNotSelectable;
  TL2D::CLayer *layer = GetPanelLayer(panel);
  const bool ovcoinPlayer = IsEmoneyPlay() && otherPrice > 0;
  // The pay movie has to be attached before the texts are set up, since two of them are placed on
  // clips below "pay_usr".
  GraphicUtility::AttachPackageMovieToClip(layer, "pay_usr", kModePackage,
                                           ovcoinPlayer ? "pay_mirt_credit_ovm" : "pay_mirt_credit");
  std::string creditText, ovcoinText;
  if (selectable && IsFreePlayOrEventMode()) {
    creditText = Narrow(kFreeCredit);
  } else if (selectable) {
    char text[128];
    // The amount shown is the price of the play credit; the maxima found above serve for
    // selectability and the extra-charge line. The converted format is a temporary that lives
    // until this call ends.
    std::snprintf(text, sizeof text, Narrow(kCoinCredit).c_str(), GetPriceByPaymentType(kCreditKindPlay));
    creditText = text;
  }
  // An ovcoin price below 1, whether 0 or not offered, gives the definite wording; a price of 1 or
  // more gives the "may" wording.
  if (selectable && ovcoinPlayer) ovcoinText = Narrow(ovcoinPrice < 1 ? kExtraCharge : kMaybeExtraCharge);
  const int32_t textPriority = GetPriority() + 3;
  CardEntryComponent::SetupMarkupText(&credit_[panel], layer, "pay_usr/text_dredit_usr", kCentreMiddle, textPriority,
                                      creditText.c_str());
  CardEntryComponent::SetupMarkupText(&ovcoin_[panel], layer, "pay_usr/text_tessum_usr", kCentreMiddle, textPriority,
                                      ovcoinText.c_str());
  // Written for selectable panels as well, with an empty string, so a note from an earlier opening
  // does not remain.
  CardEntryComponent::SetupMarkupText(&note_[panel], layer, "panel_none_usr/none_text_usr", kCentreMiddle,
                                      textPriority, selectable ? "" : Guide(kNotSelectableText));
}

void CModeSelectComponent::ApplyPanelLooks() {
  for (int32_t panel = 0; panel < kModePanels; ++panel) {
    TL2D::CLayer *layer = GetPanelLayer(panel);
    if (layer == nullptr) continue;
    const bool none = availability_[panel] == kModeNotSelectable;
    // A panel that cannot be selected keeps its full colour, as its note marks it; the other
    // panels are dimmed unless the cursor is on them.
    if (none || panel == cursor_) {
      layer->SetMultiplyColor(1, 1, 1, 1);
      layer->SetAddColor(0, 0, 0, 0);
    } else {
      layer->SetMultiplyColor(1.0f, 0.7f, 0.7f, 0.7f);
      layer->SetAddColor(0, 0.2f, 0.2f, 0.2f);
    }
    if (none) GraphicUtility::SetMovieClipVisible(layer, "panel_none_usr", true);
  }
}

void CModeSelectComponent::MoveCursor(int32_t direction) {
  const int32_t old = cursor_;
  // The limit ends the search when no panel is selectable: after panelCount_ steps of one the
  // cursor is back where it began, and no sound plays.
  for (int32_t tries = 0; tries < panelCount_; ++tries) {
    // The second modulo handles moves to the left: from 0, a step of -1 gives -1, then 4, then 4
    // of 5 panels.
    cursor_ = ((cursor_ + direction) % panelCount_ + panelCount_) % panelCount_;
    if (availability_[cursor_] != kModeNotSelectable) break;
  }
  CardEntryComponent::SetMarkupText(&description_, Guide(cursor_));
  ApplyPanelLooks();
  if (cursor_ != old) CardEntryComponent::PlaySystemSound(kMoveVoice);
}

void CModeSelectComponent::FollowCursor() {
  TL2D::CLayer *cursor = GetCursorLayer();
  TL2D::CMovieClip *target =
      GetMainLayer() ? TL2D::CreateMovieClip(GetMainLayer(), Path("cursor_%02d_usr", cursor_ + 1).c_str()) : nullptr;
  if (cursor == nullptr || target == nullptr) {
    // Clearing the flag matters here, since StateSelecting ignores a decision while moving_ is set
    // and would otherwise never accept one.
    moving_ = false;
    return;
  }
  float tx = 0, ty = 0;
  target->GetPosition(&tx, &ty);
  // The cursor approaches the marker by kFollowStep a call, and moving_ keeps the result for
  // StateSelecting.
  moving_ = cursorAt_.StepToward(std::round(tx), std::round(ty), kFollowStep);
  cursor->SetPosition(cursorAt_.x, cursorAt_.y);
  if (moving_) GraphicUtility::SetMovieClipVisible(cursor, "cursor_sousa_usr", false);
}

TL2D::CLayer *CModeSelectComponent::ChosenPanel() const { return GetPanelLayer(cursor_); }

void CModeSelectComponent::StateOpening() {
  chosen_ = 7;
  if (state_.IsFirstFrame()) StartOpening();
  TL2D::CLayer *main = GetMainLayer();
  // A missing main layer counts as finished, so the opening cannot hang on it.
  if (main == nullptr || CardEntryComponent::IsRootPastLabel(main, "loop"))
    state_.SetNextState(&CModeSelectComponent::StateSelecting);
}

void CModeSelectComponent::StateSelecting() {
  // Running out of time goes before a decision made in the same update.
  if (timeUp_) {
    chosen_ = 7;
    // A decision made while the cursor is still travelling falls into the next branch, where a
    // direction can still move it.
    state_.SetNextState(&CModeSelectComponent::StateResult);
  } else if (!decide_ || moving_) {
    // Larger inputs are reduced to one panel a step.
    if (direction_ != 0) MoveCursor(direction_ < 0 ? -1 : 1);
  } else if (cursor_ >= 0 && cursor_ < panelCount_) {
    chosen_ = kPlayModes[cursor_];
    state_.SetNextState(&CModeSelectComponent::StateDecided);
  }
  // Following comes after the input, so a move begins in the update that asked for it.
  FollowCursor();
}

void CModeSelectComponent::StateDecided() {
  TL2D::CLayer *cursor = GetCursorLayer();
  if (state_.IsFirstFrame()) {
    Play(cursor, "decide");
    CardEntryComponent::PlaySystemSound(kDecideVoice);
  }
  // The chosen panel's movie waits until the cursor's has ended, so the lines below run once, just
  // before the state changes.
  if (cursor != nullptr && !CardEntryComponent::IsRootPastLabel(cursor, "decide_end")) return;
  Play(ChosenPanel(), "decide");
  for (int32_t panel = 0; panel < kModePanels; ++panel)
    if (TL2D::CLayer *layer = GetPanelLayer(panel)) layer->SetPriority(GetPriority() + 4);
  if (TL2D::CLayer *chosen = ChosenPanel()) chosen->SetPriority(GetPriority() + 2);
  state_.SetNextState(&CModeSelectComponent::StateResult);
}

void CModeSelectComponent::StateResult() {
  if (state_.IsFirstFrame()) {
    reopen_ = false;
    // After a decision the cursor has already played its own ending; this is for time running out.
    if (chosen_ == 7) Play(GetCursorLayer(), "out");
  }
  state_.SetNextState(&CModeSelectComponent::StateDone);
}

// The chosen panel stays visible to play its ending, which IsOutEnd watches, while the others
// vanish at once.
void CModeSelectComponent::Close() {
  TL2D::CLayer *chosen = ChosenPanel();
  Play(chosen, "out");
  GraphicUtility::SetMovieClipVisible(chosen, "tessum_credit_usr", false);
  for (int32_t panel = 0; panel <= kUnusedPanel; ++panel)
    if (GetPanelLayer(panel) != nullptr && panel != cursor_) GetPanelLayer(panel)->SetVisible(false);
}

bool CModeSelectComponent::IsOutEnd() const {
  TL2D::CLayer *chosen = ChosenPanel();
  // A missing panel counts as ended, so a caller waiting on this is not held up.
  return chosen == nullptr || CardEntryComponent::IsRootPastLabel(chosen, "out_end");
}

void CModeSelectComponent::GoBack() {
  TL2D::CLayer *chosen = ChosenPanel();
  // The return movie plays if the panel has got as far as its decided loop; otherwise the movie is
  // left as it is.
  if (CardEntryComponent::IsRootPastLabel(chosen, "decide_loop")) Play(chosen, "go_back");
  // Shows the panels that Close hid; the loop stops short of the unused sixth, which stays hidden.
  for (int32_t panel = 0; panel < kModePanels; ++panel)
    if (GetPanelLayer(panel) != nullptr) GetPanelLayer(panel)->SetVisible(true);
}

void CModeSelectComponent::SendOut() {
  Play(GetMainLayer(), "out");
  // The unused panel is sent out too, without being seen, because Play does not change visibility.
  for (int32_t panel = 0; panel <= kUnusedPanel; ++panel) Play(GetPanelLayer(panel), "out2");
}
