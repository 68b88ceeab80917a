// The sub-crew panel: four slot windows with the crew each holds, and the
// grid the BT buttons open for a slot, whose knob-driven cursor passes
// over the crews other slots hold.
#include <algorithm>
#include <cmath>

#include "app-debug-trace.h"
#include "crew/crew-local.h"
#include "device-input.h"
#include "gamehelper-crews.h"
#include "gamehelper-player.h"
#include "scene-crew-select.h"
#include "tl2d-movie-clip.h"

namespace crewselect {

constexpr int32_t kScCellWidth = 158, kScCellHeight = 200;
constexpr int32_t kScGridClip[4] = {0, 228, 1080, 773};
constexpr int32_t kScIconPriority = 16, kScFramePriority = 15, kScMarkPriority = 14;
constexpr int32_t kScFirstSlotButton = 4;
constexpr int32_t kScOpenVoice = 37, kScCloseVoice = 38, kScStepVoice = 16;
constexpr float kScGrey = 0.45f;
constexpr const char *kScFillerIcon = "icon_dammy_i_eab";
constexpr const char *kScSlotMarks[kSubCrewSlots] = {"status_sub_0a", "status_sub_0b", "status_sub_0c",
                                                  "status_sub_0d"};
constexpr const char *kScSlotButtons[kSubCrewSlots] = {"com_bt_a", "com_bt_b", "com_bt_c", "com_bt_d"};

// Rows count from 0 and cells from 1 here, since cell 0 is the no-crew cell standing apart from
// the grid. Callers handle cell 0 on their own before they rely on the row.
int32_t SubCrewCellRow(int32_t cell) { return (cell - 1) / kSubCrewColumns; }

// Half the distance per frame, at most 80, snapping once under 1.5.
float ApproachSubCrew(float position, float target) {
  // A scroll of one row, 200 pixels, passes 80, 140, 170, 185 and so on, and lands exactly on the
  // 200 at the ninth call, when less than 1.5 is left.
  const float distance = target - position;
  if (distance == 0) return position;
  if (std::fabs(distance) < 1.5f) return target;
  return position + std::clamp(distance, -160.0f, 160.0f) / 2;
}

// Moves by half the difference, at most 0.2 a call. The snap under 0.01 lets a fading icon reach
// exactly 0, which is the value Draw tests to stop drawing it; halving alone would leave a small
// remainder for many frames.
float ApproachSubCrewAlpha(float alpha, float target) {
  const float difference = target - alpha;
  if (std::fabs(difference) < 0.01f) return target;
  return alpha + std::clamp(difference / 2, -0.2f, 0.2f);
}

// Leaves x and y as they were when the layer or the clip is absent, so the caller's earlier values
// remain in force.
void SubCrewClipPosition(const CLayerComponent *layer, const char *path, float *x, float *y) {
  const TL2D::CMovieClip *clip =
      layer != nullptr && layer->GetLayer() != nullptr ? TL2D::CreateMovieClip(layer->GetLayer(), path) : nullptr;
  if (clip != nullptr) clip->GetPosition(x, y);
}

// The filler test comes first because a filler cell also has crew 0 and would otherwise get the
// no-crew icon. A missing record or an empty icon name falls back to the no-crew icon.
const char *SubCrewCellIcon(const CCharacterSelect::CSubCharacterIcon &icon) {
  if (icon.filler) return kScFillerIcon;
  const CrewLevelInfo *record = icon.crew == 0 ? nullptr : GetCrewLevelInfo(icon.crew, 0);
  return record != nullptr && record->icon[0] != '\0' ? record->icon : "icon_nocrew_i_eab";
}

}  // namespace crewselect

using namespace crewselect;

// The order matters: the window layer must exist before its clip positions are read, BuildGrid
// needs those positions, and the lookup of each slot's crew needs the candidates BuildGrid
// collects.
CCharacterSelect::CSubCrewPanel::CSubCrewPanel(CCharacterSelect *view) : view_(view) {
  view_->AddLayerComponent("midashi", kCrewSelectPackage, "sub_sel_01_top", 6, 1, "in");
  const char *movies[kSubCrewSlots] = {"sub_status_1", "sub_status_2", "sub_status_3", "sub_status_4"};
  for (int32_t slot = 0; slot < kSubCrewSlots; ++slot)
    view_->AddLayerComponent(kSubCrewSlotLayers[slot], kCrewSelectPackage, movies[slot], 19, 1, nullptr);
  view_->AddLayerComponent("sub_window", kCrewSelectPackage, "sub_sel_02_select", 18, 1, "in");
  view_->AddLayerComponent("sub_bg", kCrewSelectPackage, "sub_sel_03_bg", 20, 1, "in");
  view_->AddLayerComponent("sub_bar", kCrewSelectPackage, "sub_bar", 6, 1, "in");
  view_->AddLayerComponent("sub_cursor", kCrewSelectPackage, "sub_sel_flaem", 17, 1, nullptr);
  CLayerComponent *window = view_->GetLayerComponent("sub_window");
  // These two clips serve as placeholders: their positions give the corner of the grid and the
  // place of cell 0. They are hidden just below, because Draw puts out the icons as sprites.
  SubCrewClipPosition(window, "icon_usr", &gridX_, &gridY_);
  SubCrewClipPosition(window, "icon_nocrew_usr", &noCrewX_, &noCrewY_);
  if (window != nullptr)
    for (const char *hidden : {"icon_nocrew_usr", "status_sub_0_nocrew_usr", "status_sub_0_usr", "sub_sel_flaem_usr",
                               "icon_usr", "sub_sel_flaem_nocrew_usr"})
      window->SetClipVisible(hidden, false);
  if (CLayerComponent *bar = view_->GetLayerComponent("sub_bar")) bar->Hide();
  BuildGrid();
  for (int32_t slot = 0; slot < kSubCrewSlots; ++slot) {
    // crews_ is a working copy. Edits stay in it until SaveSubCrews writes them back.
    crews_[slot] = ::GetSubCrew(slot);
    indexes_[slot] = FindSubCrewCandidate(candidates_, crews_[slot]);
  }
  PlaceCursorOnCell(0);
  // PlaceCursorOnCell sets the target alone, so the position is copied from it to start the cursor
  // at rest instead of gliding in.
  cursorX_ = cursorTargetX_;
  cursorY_ = cursorTargetY_;
}

// Lays the grid out as it looks with row 0 at the top. It doesn't touch topRow_, so calling it
// after a scroll would leave the two out of step.
void CCharacterSelect::CSubCrewPanel::BuildGrid() {
  candidates_ = BuildSubCrewCandidates();
  const int32_t count = static_cast<int32_t>(candidates_.size());
  const int32_t cells = GetSubCrewCellCount(count);
  icons_.assign(cells, CSubCharacterIcon());
  for (int32_t cell = 0; cell < cells; ++cell) {
    CSubCharacterIcon &icon = icons_[cell];
    icon.cell = cell;
    // There can be more cells than candidates. Cells past the last candidate become fillers with
    // crew 0, and the filler flag is what tells them from a cell that really means no crew.
    icon.filler = cell >= count;
    icon.crew = icon.filler ? 0 : candidates_[cell];
    if (cell == 0) {
      icon.x = icon.targetX = noCrewX_;
      icon.y = icon.targetY = noCrewY_;
    } else {
      // Cell 1 lands on the corner itself. The remainder is taken before the multiplication, so
      // cell kSubCrewColumns + 1 returns to the left edge, 200 pixels further down.
      icon.x = icon.targetX = gridX_ + static_cast<float>((cell - 1) % kSubCrewColumns * kScCellWidth);
      icon.y = icon.targetY = gridY_ + static_cast<float>(SubCrewCellRow(cell) * kScCellHeight);
    }
    icon.alpha = icon.targetAlpha = cell == 0 || SubCrewCellRow(cell) < kSubCrewVisibleRows ? 1.0f : 0.0f;
  }
}

// Shows just the slots, heading and background. The grid window and scroll bar wait for Open, and
// Draw handles the cursor.
void CCharacterSelect::CSubCrewPanel::ShowSlots() {
  for (const char *name : {"sub1", "sub2", "sub3", "sub4", "midashi", "sub_bg"})
    if (CLayerComponent *layer = view_->GetLayerComponent(name)) layer->Show();
}

void CCharacterSelect::CSubCrewPanel::RefreshSlots(bool attach) {
  for (int32_t slot = 0; slot < kSubCrewSlots; ++slot) RefreshSlot(slot, attach);
}

void CCharacterSelect::CSubCrewPanel::RefreshSlot(int32_t slot, bool attach) {
  CLayerComponent *layer = view_->GetLayerComponent(kSubCrewSlotLayers[slot]);
  if (layer == nullptr) return;
  // The attach runs before the textures are set, so that they go onto the newly attached movie.
  // Later refreshes pass false and reuse the movie already there.
  if (attach) layer->AttachClipMovie(kStatusClip, kCrewStatusPackage, "cs_status_sub");
  const CrewLevelInfo *record = GetCrewLevelInfo(crews_[slot], 0);
  const char *icon = record != nullptr && record->icon[0] != '\0' ? record->icon : "icon_nocrew_i_eab";
  layer->SetClipTextureGuarded("cs_status_sub_usr/icon_usr", icon);
  layer->SetClipTextureGuarded("cs_status_sub_usr/status_sub_0_usr", kScSlotMarks[slot]);
  layer->SetClipTextureGuarded("cs_status_sub_usr/com_bt_usr", kScSlotButtons[slot]);
  layer->SetClipVisible(kStatusClip, true);
}

// inputEnabled_ holds back the buttons alone; icons and cursor keep gliding without it, so a
// scroll under way still finishes.
void CCharacterSelect::CSubCrewPanel::Update() {
  if (inputEnabled_) {
    bool toggled = false;
    // Buttons 4 to 7 stand for slots 0 to 3. The loop stops at the first one pressed, so the
    // lowest slot wins when several go down in one frame.
    for (int32_t slot = 0; slot < kSubCrewSlots; ++slot)
      if (IsButtonPressed(kScFirstSlotButton + slot)) {
        ToggleSlot(slot);
        toggled = true;
        break;
      }
    // The toggled flag keeps a start press in the same frame from closing the grid that a BT
    // button has just opened.
    if (!toggled && open_ && (IsStartPressed() || view_->IsTimeUp())) {
      // Close doesn't clear edited_, so it is done here. The guide is refreshed last so that it is
      // drawn up after the panel has closed.
      edited_ = -1;
      Close();
      view_->RefreshCrewGuide();
    }
  }
  for (CSubCharacterIcon &icon : icons_) {
    icon.x = ApproachSubCrew(icon.x, icon.targetX);
    icon.y = ApproachSubCrew(icon.y, icon.targetY);
    icon.alpha = ApproachSubCrewAlpha(icon.alpha, icon.targetAlpha);
  }
  cursorX_ = ApproachSubCrew(cursorX_, cursorTargetX_);
  cursorY_ = ApproachSubCrew(cursorY_, cursorTargetY_);
  if (CLayerComponent *cursor = view_->GetLayerComponent("sub_cursor"))
    if (cursor->GetLayer() != nullptr) cursor->GetLayer()->SetPosition(cursorX_, cursorY_);
}

void CCharacterSelect::CSubCrewPanel::Draw() {
  if (CLayerComponent *cursor = view_->GetLayerComponent("sub_cursor")) {
    if (open_) cursor->Show();
    else cursor->Hide();
  }
  if (!open_) return;
  TL2D::SpritePools *pools = TL2D::GetSpritePools();
  for (const CSubCharacterIcon &icon : icons_) {
    if (icon.alpha <= 0) continue;
    const int32_t x = static_cast<int32_t>(icon.x), y = static_cast<int32_t>(icon.y);
    const int32_t percent = static_cast<int32_t>(icon.alpha * 100);
    const float shade = icon.grey ? kScGrey : 1.0f;
    // A mark of -1 means no other slot holds this crew, and the third sprite is left out.
    // Otherwise the mark is the holding slot's index and picks its badge.
    TL2D::CSprite *sprites[3] = {
        TL2D::DrawSpritePercent(pools, SubCrewCellIcon(icon), x, y, percent, kScIconPriority, 0),
        TL2D::DrawSpritePercent(pools, GetRarityFrameName(GetCrewRarity(icon.crew)), x, y, percent, kScFramePriority, 0),
        icon.mark >= 0 ? TL2D::DrawSpritePercent(pools, kScSlotMarks[icon.mark], x, y, percent, kScMarkPriority, 0)
                       : nullptr};
    for (TL2D::CSprite *sprite : sprites) {
      if (sprite == nullptr) continue;
      sprite->SetMultiplyColor(icon.alpha, shade, shade, shade);
      // Grid icons are cut to the grid's rectangle so that rows on the move don't spill over the
      // rest of the screen. Cell 0 doesn't scroll and is exempt.
      if (icon.cell != 0) sprite->SetRect(kScGridClip[0], kScGridClip[1], kScGridClip[2], kScGridClip[3]);
    }
  }
}

// Pressing the edited slot's button again closes the grid. Another slot's button moves the editing
// there without closing first.
void CCharacterSelect::CSubCrewPanel::ToggleSlot(int32_t slot) {
  if (open_ && slot == edited_) {
    edited_ = -1;
    RefreshSlots(false);
    Close();
  } else {
    // edited_ must be set first, as both calls below index by it. ScrollToCursor precedes Open
    // because it shifts the icons' targets, and Open snaps the cursor to those targets.
    edited_ = slot;
    ScrollToCursor();
    Open();
    RefreshSlots(false);
  }
  view_->RefreshCrewGuide();
}

// Needs edited_ to be a valid slot. It also runs when the editing passes from one slot to another
// while the grid is open.
void CCharacterSelect::CSubCrewPanel::Open() {
  PlayCrewSelectVoice(kScOpenVoice);
  RefreshColours();
  for (int32_t slot = 0; slot < kSubCrewSlots; ++slot)
    if (CLayerComponent *layer = view_->GetLayerComponent(kSubCrewSlotLayers[slot]))
      if (layer->GetLayer() != nullptr) layer->GetLayer()->SetPriority(slot == edited_ ? 14 : 19);
  // The index is capped at the last cell. The position is then copied from the target, so the
  // cursor appears on the new slot's cell at once rather than sliding across from the old one.
  PlaceCursorOnCell(std::min(indexes_[edited_], static_cast<int32_t>(icons_.size()) - 1));
  cursorX_ = cursorTargetX_;
  cursorY_ = cursorTargetY_;
  CLayerComponent *cursor = view_->GetLayerComponent("sub_cursor");
  if (cursor != nullptr) cursor->GotoRootLabel("deside", false);
  if (CLayerComponent *layer = view_->GetLayerComponent("sub_cursor"))
    layer->SetClipTextureGuarded("status_sub_0_usr", kScSlotMarks[edited_]);
  // A change of slot ends here. What follows belongs to a real opening, and repeating it would
  // replay the window's entry animation.
  if (open_) return;
  open_ = true;
  DebugTrace("CS.SubPanelOpen %d", edited_);
  if (CLayerComponent *window = view_->GetLayerComponent("sub_window")) {
    window->GotoRootLabel("in", false);
    window->Show();
  }
  // Whole-number division: with four rows visible, the bar appears from five times kSubCrewColumns
  // cells upward.
  if (GetSubCrewCellCount(static_cast<int32_t>(candidates_.size())) / kSubCrewColumns > kSubCrewVisibleRows)
    if (CLayerComponent *bar = view_->GetLayerComponent("sub_bar")) {
      bar->GotoRootLabel("in", false);
      bar->Show();
    }
}

void CCharacterSelect::CSubCrewPanel::Close() {
  // Without this test a second call would replay the voice and the exit animations.
  if (!open_) return;
  open_ = false;
  DebugTrace("CS.SubPanelClose");
  PlayCrewSelectVoice(kScCloseVoice);
  if (CLayerComponent *window = view_->GetLayerComponent("sub_window")) window->GotoRootLabel("out", false);
  if (CLayerComponent *bar = view_->GetLayerComponent("sub_bar")) bar->GotoRootLabel("out", false);
}

// The grid scrolls by whole rows so that the edited slot's cell is among
// the four rows shown; the others fade out.
void CCharacterSelect::CSubCrewPanel::ScrollToCursor() {
  const int32_t cell = std::min(indexes_[edited_], static_cast<int32_t>(icons_.size()) - 1);
  // Cell 0 lies outside the rows, so it takes the current top row and causes no scroll.
  const int32_t row = cell == 0 ? topRow_ : SubCrewCellRow(cell);
  int32_t shift = 0;
  // With row 0 on top, a cell in row 5 gives a shift of 5 - 3 = 2: topRow_ becomes 2, the targets
  // rise by 400 pixels and rows 2 to 5 stay visible. From there, row 1 gives -1 and the targets
  // drop by 200.
  if (row < topRow_) shift = row - topRow_;
  else if (row > topRow_ + kSubCrewVisibleRows - 1) shift = row - (topRow_ + kSubCrewVisibleRows - 1);
  topRow_ += shift;
  for (CSubCharacterIcon &icon : icons_) {
    if (icon.cell == 0) continue;
    // The target moves by the shift rather than being worked out afresh, so topRow_ and the
    // targets must change together or the grid drifts. Update then glides the icons there.
    icon.targetY -= static_cast<float>(shift * kScCellHeight);
    const int32_t iconRow = SubCrewCellRow(icon.cell);
    icon.targetAlpha = iconRow >= topRow_ && iconRow < topRow_ + kSubCrewVisibleRows ? 1.0f : 0.0f;
  }
  if (shift != 0) PlaceCursorOnCell(cell);
}

// Marks and greys the crews that slots other than the edited one hold. Cursor moves needn't repeat
// this, since they change the edited slot alone, which is left out here.
void CCharacterSelect::CSubCrewPanel::RefreshColours() {
  for (CSubCharacterIcon &icon : icons_) {
    bool elsewhere = false;
    icon.mark = -1;
    for (int32_t slot = 0; slot < kSubCrewSlots; ++slot) {
      // Crew 0 is passed over because several slots may be empty at once, and an empty slot takes
      // nothing from the others.
      if (slot == edited_ || icon.crew == 0 || icon.filler || crews_[slot] != icon.crew) continue;
      elsewhere = true;
      icon.mark = slot;
    }
    icon.grey = icon.filler || elsewhere;
  }
}

void CCharacterSelect::CSubCrewPanel::PlaceCursorOnCell(int32_t cell) {
  if (cell < 0 || cell >= static_cast<int32_t>(icons_.size())) return;
  // Takes the icon's target, not its present position, so during a scroll the cursor heads for
  // where the icon will come to rest.
  cursorTargetX_ = icons_[cell].targetX;
  cursorTargetY_ = icons_[cell].targetY;
}

void CCharacterSelect::CSubCrewPanel::MoveCursor(int32_t delta) {
  if (!open_ || edited_ < 0) return;
  // Just the direction counts: a delta of 5 and a delta of 1 both move one step. Disabled input
  // makes the step 0.
  const int32_t step = inputEnabled_ ? (delta > 0) - (delta < 0) : 0;
  if (step == 0) return;
  PlayCrewSelectVoice(kScStepVoice);
  const int32_t before = indexes_[edited_];
  const int32_t index = StepSubCrewCandidate(candidates_, crews_, edited_, before, step);
  indexes_[edited_] = index;
  // The slot takes the crew under the cursor straight away, with no confirming press; the change
  // is still confined to crews_.
  crews_[edited_] = candidates_[index];
  if (index == before) return;
  // The scroll comes before PlaceCursorOnCell because it changes the targets read there. Choosing
  // no crew leaves the grid where it is.
  if (crews_[edited_] != 0) ScrollToCursor();
  PlaceCursorOnCell(index);
  RefreshSlots(false);
}

// Writes back every slot, changed or not. Until this runs, edits made in the panel haven't reached
// the stored sub-crews.
void CCharacterSelect::CSubCrewPanel::SaveSubCrews() const {
  for (int32_t slot = 0; slot < kSubCrewSlots; ++slot) ::SetSubCrew(slot, crews_[slot]);
}
