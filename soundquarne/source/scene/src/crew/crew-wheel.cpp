// The crew wheel: eleven icons around the selected crew that slide when
// the wheel turns, the style switch, the delayed crew change, and the
// view's setup phases (build, accept input, commit).
#include <cmath>
#include <cstdlib>

#include "crew/crew-local.h"
#include "entry-work.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "scene-crew-select.h"
#include "tl2d-package-loader.h"
#include "ui-menu-frame.h"

namespace crewselect {

// Shows the wheel of crew icons and turns knob movement into a new crew or style. OnKnob sends a
// turn to the open sub panel, to TurnWheel or to ChangeStyle. TurnWheel moves cursor_ at once,
// while the icons slide in StepWheel and the crew itself changes later, when the delay in
// StepChangeTimers runs out; ChangeStyle applies without that wait. Create must fill the list,
// cursor and styles before Setup, whose successive steps build the screen, accept input and
// commit. Slide and timers count calls of Update, not time.
constexpr int32_t kCwWheelPriority = 20;
constexpr int32_t kCwWheelSteps = 8;
constexpr float kCwCentreScale = 1.0f, kCwSideScale = 0.7f;
// One step of 98 beyond the outermost icons: slot 10 at 1136 plus 98, slot 0 at -54 minus 98.
constexpr int32_t kCwRightEdgeX = 1234, kCwLeftEdgeX = -152;
constexpr int32_t kCwTurnVoice = 19, kCwStyleVoice = 28, kCwChangeVoice = 101;
constexpr int32_t kCwStyleGuideRow = 5;
constexpr int32_t kCwChangeSpecialVoice = 0;
constexpr const char *kCwNoCrewIcon = "icon_nocrew_i_eab";

// Crew 0, a missing record and an empty icon name all get the no-crew picture, so the result is
// never null.
const char *CrewWheelIcon(int32_t crew, int32_t level) {
  const CrewLevelInfo *record = crew == 0 ? nullptr : GetCrewLevelInfo(crew, level);
  return record != nullptr && record->icon[0] != '\0' ? record->icon : kCwNoCrewIcon;
}

}  // namespace crewselect

using namespace crewselect;

CCharacterSelect::CCharacterSelect(CCardEntryWork *work) : work_(work) {}

CCharacterSelect::~CCharacterSelect() { Release(); }

void CCharacterSelect::Release() {
  list_.clear();
  // With -1 GetSelectedCrew gives 0 until Create sets a place.
  cursor_ = -1;
  panel_.reset();
  styles_ = CCrewStyleTable();
  for (WheelIcon &icon : icons_) {
    if (icon.sprite != nullptr) icon.sprite->Destroy();
    icon = WheelIcon();
  }
  ClearAll();
}

bool CCharacterSelect::Create() {
  // Frees the sprites of an earlier Create, so the method can be called again.
  Release();
  Reset();
  list_ = BuildSelectableCrewList();
  cursor_ = 0;
  // A player's crew that is not in the list leaves the cursor on the first entry.
  for (int32_t at = 0; at < GetCrewCount(); ++at)
    if (list_[at] == GetPlayerCrewId()) cursor_ = at;
  bool complete = true;
  for (int32_t slot = 0; slot < kCrewWheelSlots; ++slot) {
    WheelIcon &icon = icons_[slot];
    icon.homeX = icon.targetX = icon.x = GetCrewWheelHomeX(slot);
    icon.ownScale = icon.destinationScale = icon.scale = slot == kCrewWheelCentre ? kCwCentreScale : kCwSideScale;
    icon.sprite = TL2D::CreateSprite(TL2D::GetSpritePools(), kCwNoCrewIcon, kCwWheelPriority);
    if (icon.sprite == nullptr) {
      // A failed sprite makes the result false, but the other slots are still built; later code
      // tests each sprite for null.
      complete = false;
      continue;
    }
    icon.sprite->SetAlign(3, 3);
    icon.sprite->SetPosition(icon.homeX, kCrewWheelY);
    icon.sprite->SetScale(icon.scale);
  }
  styles_.Build(list_);
  return complete;
}

int32_t CCharacterSelect::GetSelectedCrew() const {
  return cursor_ >= 0 && cursor_ < GetCrewCount() ? list_[cursor_] : 0;
}

bool CCharacterSelect::IsTimeUp() const { return work_->frame.IsTimerLooping(); }

// Both counters rest at -1. A turn sets delay_, and when it runs out coolDown_ takes over; a
// cool-down of 10 would need 11 timer steps to reach -1, and the decision waits that long after
// the change.
bool CCharacterSelect::CanDecide() const { return !IsSubPanelOpen() && delay_ < 0 && coolDown_ < 0; }

bool CCharacterSelect::IsSliding() const {
  // The icons set off together, so the centre one stands for the whole wheel.
  const WheelIcon &centre = icons_[kCrewWheelCentre];
  return centre.x != centre.targetX;
}

void CCharacterSelect::Setup() {
  SetStep(GetStep() + 1);
  switch (GetStep()) {
    case 1:
      BuildScreen();
      break;
    case 2:
      SetIdleState();
      break;
    case 3:
      Commit();
      break;
    default:
      ResetState();
      break;
  }
}

void CCharacterSelect::Commit() {
  styles_.Save();
  if (panel_ != nullptr) panel_->SaveSubCrews();
  // With a single crew there was no choice, so the player's stored crew is left alone.
  if (GetCrewCount() >= 2) SetPlayerCrewId(GetSelectedCrew());
  if (panel_ != nullptr) panel_->DisableInput();
}

void CCharacterSelect::BuildScreen() {
  AddLayerComponent("base", kCrewSelectPackage, "chara_sel_ui", 21, 1, "in");
  AddLayerComponent("back", kCrewSelectPackage, "circle_center", 36, 1, "in");
  AddLayerComponent("top_title", kCrewTitlePackage, "top_title_crew", 21, 1, "in");
  FindPackage(kCrewIconPackage, kCrewPackageStage);
  panel_ = std::make_unique<CSubCrewPanel>(this);
  panel_->RefreshSlots(true);
  panel_->ShowSlots();
  // Direction 0 gives the icons their pictures, which Create left at the no-crew one.
  StartSlide(0);
  CLayerComponent *base = GetLayerComponent("base");
  if (base != nullptr) {
    base->GotoLabel("yaji_usr", "in", false, true);
    for (const char *hidden : {"effect_usr", "icon_center_usr", "icon_r_usr", "icon_l_usr"})
      base->SetClipVisible(hidden, false);
  }
  PlayCrewSelectVoice(kCwChangeVoice);
  for (const char *name : {"base", "back", "top_title", "midashi", "sub_bg"}) {
    if (CLayerComponent *layer = GetLayerComponent(name)) {
      layer->GotoRootLabel("in", false);
      layer->Show();
      layer->Resume();
    }
  }
  for (const char *name : kSubCrewSlotLayers) {
    if (CLayerComponent *layer = GetLayerComponent(name)) {
      layer->GotoFrame(0);
      layer->GotoLabel(kStatusClip, "in", false, true);
      layer->Show();
      layer->Resume();
    }
  }
  SetLabelTrigger("base", "loop");
  RefreshCrewGuide();
  ShowCrewName();
}

bool CCharacterSelect::OnKnob(int32_t delta, int32_t knob) {
  if (!IsIdle() || GetStep() == -1 || delta == 0) return false;
  if (IsSubPanelOpen()) {
    // Both knobs move the panel's cursor while it is open, by the full delta.
    panel_->MoveCursor(delta);
  } else if (knob == 1) {
    // A turn during a slide is ignored, yet the method still returns true.
    if (!IsTimeUp() && !IsSliding()) TurnWheel(delta);
  } else {
    // Only the direction counts: a delta of 3 moves one style, just as 1 does.
    ChangeStyle(delta < 0 ? -1 : 1);
  }
  return true;
}

void CCharacterSelect::TurnWheel(int32_t delta) {
  // Wraps at both ends: with 4 crews, cursor 0 and a delta of -1 give 3.
  cursor_ = ((cursor_ + delta) % GetCrewCount() + GetCrewCount()) % GetCrewCount();
  if (CLayerComponent *base = GetLayerComponent("base"))
    base->GotoLabel("yaji_usr", delta < 0 ? "select_left" : "select_right", false, true);
  if (panel_ != nullptr) panel_->RefreshSlots(false);
  // Each turn restarts the wait, so crews passed on the way are not applied, only the one the
  // wheel rests on.
  delay_ = kCrewChangeDelay;
  StartSlide(delta);
  PlayCrewSelectVoice(kCwTurnVoice);
}

// The navigator the work would hold is not in this build (the work has no
// crew component), so a style may change at any time.
void CCharacterSelect::ChangeStyle(int32_t step) {
  const int32_t crew = GetSelectedCrew();
  if (styles_.Count(crew) < 2) return;
  if (step < 0) styles_.Previous(crew);
  else styles_.Next(crew);
  styles_.Save();
  ApplyCrewChange();
  // Needed because StepWheel changes a picture only when the crew in a slot differs, and here the
  // crew stays while its level changes.
  StartSlide(0);
  RefreshCrewGuide();
  PlayCrewSelectVoice(kCwStyleVoice);
}

// The navigator becomes the selected crew; the character packages of the
// other crews go, to keep the memory of one.
void CCharacterSelect::ApplyCrewChange() {
  const int32_t crew = GetSelectedCrew();
  work_->ChangeCrew(crew);
  PlayCrewSelectVoice(kCwChangeVoice);
  ShowCrewName();
  for (int32_t other = 0; other < kCrewCount; ++other) {
    if (other == crew) continue;
    const CrewLevelInfo *record = GetCrewLevelInfo(other, styles_.Current(other));
    if (record != nullptr && record->package_a[0] != '\0') GraphicUtility::ReleasePackageFile(record->package_a, false);
  }
}

void CCharacterSelect::ShowCrewName() {
  CLayerComponent *base = GetLayerComponent("base");
  if (base == nullptr) return;
  const int32_t crew = GetSelectedCrew();
  const CrewLevelInfo *record = GetCrewLevelInfo(crew, styles_.Current(crew));
  const bool named = record != nullptr && record->name_plate != nullptr && record->name_plate[0] != '\0';
  base->SetClipVisible("name_usr/name0_usr", named);
  if (named) base->SetClipTexture("name_usr/name0_usr", kCrewIconPackage, record->name_plate);
}

void CCharacterSelect::RefreshCrewGuide() {
  const bool styled = styles_.Count(GetSelectedCrew()) >= 2;
  if (!IsSubPanelOpen()) {
    if (CLayerComponent *base = GetLayerComponent("base")) {
      base->SetClipVisible("massage_usr", true);
      base->GotoLabel("massage_usr", styled ? "clew_style" : "clew", false, true);
    }
  }
  MenuFrame *frame = work_->frame.GetFrame();
  if (frame == nullptr) return;
  if (IsSubPanelOpen()) frame->SetGuideDefault();
  else frame->SetGuideButtons(true, false, styled ? kCwStyleGuideRow : 0, kCwStyleGuideRow);
}

// Direction 0 sets every icon at once; +1 and -1 slide each icon into its
// neighbour's place, the centre one growing or shrinking.
void CCharacterSelect::StartSlide(int32_t direction) {
  for (int32_t slot = 0; slot < kCrewWheelSlots; ++slot) {
    WheelIcon &icon = icons_[slot];
    icon.targetX = icon.homeX;
    icon.ownScale = icon.destinationScale = kCwSideScale;
    // The outermost icon has no neighbour to move to and leaves over the edge.
    if (direction == 1) icon.targetX = slot + 1 < kCrewWheelSlots ? GetCrewWheelHomeX(slot + 1) : kCwRightEdgeX;
    if (direction == -1) icon.targetX = slot > 0 ? GetCrewWheelHomeX(slot - 1) : kCwLeftEdgeX;
    // The centre icon shrinks from 1.0 to 0.7 while the one coming in grows the other way.
    if (slot == kCrewWheelCentre) icon.ownScale = kCwCentreScale;
    if (direction == 1 && slot == kCrewWheelCentre - 1) icon.destinationScale = kCwCentreScale;
    if (direction == -1 && slot == kCrewWheelCentre + 1) icon.destinationScale = kCwCentreScale;
    // A direction of 2 or more is treated like 0: no slide, and the new pictures appear at once.
    if (direction == 0 || (direction != 1 && direction != -1)) {
      icon.destinationScale = icon.ownScale;
      icon.shown = GetCrewWheelSlotCrew(list_, cursor_, slot);
      if (icon.sprite != nullptr) icon.sprite->SetBitmap(CrewWheelIcon(icon.shown, styles_.Current(icon.shown)));
    }
  }
}

void CCharacterSelect::StepWheel() {
  for (int32_t slot = 0; slot < kCrewWheelSlots; ++slot) {
    WheelIcon &icon = icons_[slot];
    // Whole-number division: a way of 98 gives 12, so eight moves cover 96, and the ninth call
    // finds 2 left, less than a step, and lands. Eight times 0.125 completes the scale change too.
    const int32_t step = (icon.targetX - icon.homeX) / kCwWheelSteps;
    if (step != 0 && std::abs(icon.targetX - icon.x) >= std::abs(step)) {
      icon.x += step;
      icon.scale += (icon.destinationScale - icon.ownScale) * 0.125f;
    } else {
      // Landing puts the icon back in its own place and gives it the crew that has just slid
      // there, so the jump back is not seen. This works because cursor_ was moved before the slide
      // began.
      icon.x = icon.targetX = icon.homeX;
      icon.scale = icon.ownScale;
      const int32_t crew = GetCrewWheelSlotCrew(list_, cursor_, slot);
      if (crew != icon.shown && icon.sprite != nullptr)
        icon.sprite->SetBitmap(CrewWheelIcon(crew, styles_.Current(crew)));
      icon.shown = crew;
    }
    if (icon.sprite == nullptr) continue;
    icon.sprite->SetPosition(icon.x, kCrewWheelY);
    icon.sprite->SetScale(icon.scale);
  }
}

void CCharacterSelect::StepChangeTimers() {
  const bool due = delay_ > 0 && --delay_ == 0;
  // Counted down before a new value is set below, so the cool-down starts at its full length.
  if (coolDown_ >= 0) --coolDown_;
  if (!due) return;
  PlayCrewSpecialVoice(kCwChangeSpecialVoice, GetSelectedCrew());
  ApplyCrewChange();
  RefreshCrewGuide();
  // Left at 0, delay_ would keep CanDecide false.
  delay_ = -1;
  coolDown_ = kCrewCoolDown;
}

void CCharacterSelect::Update() {
  C2DComponent::Update();
  if (panel_ != nullptr) panel_->Update();
  StepWheel();
  StepChangeTimers();
}

void CCharacterSelect::Draw() {
  C2DComponent::Draw();
  if (panel_ != nullptr) panel_->Draw();
  CLayerComponent *first = GetLayerComponent(kSubCrewSlotLayers[0]);
  if (first != nullptr && first->GetLayer() != nullptr) {
    // The first slot's clip is watched on behalf of all four, which are then sent to out_end
    // together.
    const TL2D::CMovieClip *status = TL2D::CreateMovieClip(first->GetLayer(), kStatusClip);
    if (status != nullptr && GraphicUtility::IsClipPastLabel(status, "out_end", 60))
      for (const char *name : kSubCrewSlotLayers)
        if (CLayerComponent *layer = GetLayerComponent(name)) layer->GotoLabel(kStatusClip, "out_end", false, true);
  }
  // Repeated on each Draw, so a frame clip shown again in between is hidden once more.
  for (const char *name : kSubCrewSlotLayers)
    if (CLayerComponent *layer = GetLayerComponent(name)) layer->SetClipVisible("cs_status_sub_usr/icon_flame_usr", false);
  // Multiplying by four ones leaves colours as they are, which undoes a tint set earlier.
  for (const char *name : {"base", "midashi", "sub1", "sub2", "sub3", "sub4", "sub_bg"})
    if (CLayerComponent *layer = GetLayerComponent(name))
      if (layer->GetLayer() != nullptr) layer->GetLayer()->SetMultiplyColor(1, 1, 1, 1);
}
