// The event dimension list's cells, cursor and states: entering builds the
// layers of the group's kind and its nine panels, may show the window
// about newly opened tracks and then reveals them; a gate flips the page;
// leaving takes the layers away again. Without its packages the list has
// no layers and its states go on as if every label had passed.
#include <algorithm>
#include <cstring>

#include "device-buttons.h"
#include "device-input.h"
#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "musicselect-dimension-list.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "widgets/panel-sounds.h"

namespace MusicSelectComponent {
namespace {

// The gates stand in cell 4 of the page, where PassGate also leaves the cursor. The next-page gate
// opens once the group reaches step 1.
constexpr int32_t kGateCell = 4, kGateStep = 1;
// These follow the order of the definitions in BuildLayers. The window has to stay last, because
// it is left out by creating two layers instead of three.
constexpr int32_t kCursorLayer = 0, kPageLayer = 1, kWindowLayer = 2;
constexpr int32_t kCursorPriority = 56, kPagePriority = 58, kWindowPriority = 50;
constexpr int32_t kCursorOriginX = 28, kCursorOriginY = 27;
constexpr int32_t kEnterVoice = 191, kUnlockWindowVoice = 82, kFlipVoice = 192;
constexpr int32_t kWindowFrames = 300;
// The glide starts at 1 and is multiplied on each update: 0.65, 0.42, 0.27 and so on. It drops
// below the rest value on the eleventh update and is then set to 0.
constexpr float kGlideRate = 0.65f, kGlideRest = 0.01f;
// The steps of entering, in order. Without a window the build step goes straight to the reveal.
enum { kStepBuild, kStepLock, kStepWindow, kStepWindowOut, kStepReveal };
// The packages BuildLayers goes through when it releases those another kind has left behind.
const int32_t kDimensionPackageIds[] = {198, 199, 200, 201, 257, 258};
const char kWindowMovie[] = "info_music_unlock";

void voice(int32_t id) { TLSoundLib2017::CtrlSound::Get().PlayVoice(kSystemVoiceBank, id, false); }

// Ids whose rows name one file share the loaded package.
bool same_file(int32_t a, int32_t b) {
  return std::strcmp(GetGraphicPackagePath(a).text, GetGraphicPackagePath(b).text) == 0;
}

// A missing layer counts as having passed every label, which keeps the states going without
// packages.
bool passed(const TL2D::CLayer *layer, const char *label) {
  return !layer || GraphicUtility::IsLayerPastLabel(layer, label, 0);
}

// Only positive cell values are track numbers; an empty cell gives null without a lookup.
const EventFolderEntry *track(int32_t cell) { return cell > 0 ? GetEventFolderEntry(cell) : nullptr; }

}  // namespace

COmegaDimensionList::COmegaDimensionList() { state_.Init(this, &COmegaDimensionList::StateFuncEmpty); }

COmegaDimensionList::~COmegaDimensionList() { Release(); }

bool COmegaDimensionList::Setup() {
  Release();
  Create(0);
  page_ = 0;
  BuildCells();
  state_.Init(this, &COmegaDimensionList::StateFuncEmpty);
  return true;
}

// Layers and panels go before the packages they were built from. The ids are set to -1, so a
// second call releases no package twice.
void COmegaDimensionList::Release() {
  ReleaseLayers();
  for (int32_t id : packages_)
    if (id >= 0) GraphicUtility::ReleasePackage(id, false);
  packages_[0] = packages_[1] = -1;
}

void COmegaDimensionList::ReleaseLayers() {
  // The panels were set up on the page layer and have to go before it.
  for (std::unique_ptr<COmegaDimensionPanel> &panel : panels_) panel.reset();
  layers_.Release();
}

bool COmegaDimensionList::Update() {
  state_.Step();
  // The glide shrinks before the cursor is placed, so the first frame after a move already stands
  // at 0.65 of the way back and not at the old cell.
  glide_ *= kGlideRate;
  if (glide_ < kGlideRest) glide_ = 0;
  if (!IsEmpty() && !IsEntering()) PlaceCursor();
  for (std::unique_ptr<COmegaDimensionPanel> &panel : panels_)
    if (panel) panel->Update();
  return IsActive();
}

void COmegaDimensionList::Draw() {
  for (std::unique_ptr<COmegaDimensionPanel> &panel : panels_)
    if (panel) panel->Draw();
}

// Between the cell it left and the one it stands on, by the glide.
void COmegaDimensionList::PlaceCursor() {
  TL2D::CLayer *cursor = layers_.GetLayer(kCursorLayer);
  if (!cursor || cursor_ < 0) return;
  DimensionCellPlace to = GetDimensionCellPlace(cursor_);
  DimensionCellPlace from = previousCursor_ >= 0 ? GetDimensionCellPlace(previousCursor_) : to;
  // With the old cell at x 100, the new one at 200 and a glide of 0.65, the cursor stands at 200 -
  // 65 = 135. A glide of 0 gives the new cell exactly.
  cursor->SetPosition((float)to.x + (float)(from.x - to.x) * glide_, (float)to.y + (float)(from.y - to.y) * glide_);
  // The "in" label is played only when the cursor first comes up, not on later moves.
  if (cursor->IsVisible()) return;
  cursor->SetFrameLabel("in", false, true);
  cursor->Play(true);
}

// The first track with a record decides for the whole page; 0 means that the page has none.
int32_t COmegaDimensionList::PageGroup() const {
  for (int32_t cell = 0; cell < kDimensionCells; ++cell)
    if (const EventFolderEntry *e = track(GetDimensionPageCell(page_, cell))) return e->phase;
  return 0;
}

// A track of a step its group has not reached is closed, a number without
// a record empty; the next-page gate waits for the group's first step.
void COmegaDimensionList::BuildCells() {
  cells_.assign(kDimensionCells, 0);
  int32_t group = PageGroup();
  for (int32_t cell = 0; cell < kDimensionCells; ++cell) {
    int32_t value = GetDimensionPageCell(page_, cell);
    if (value > 0) {
      const EventFolderEntry *e = track(value);
      // With the group at step 2, a track of tier 3 is closed and one of tier 2 is open.
      value = !e ? 0 : e->tier > GetEventGroupStep(e->phase) ? kDimensionClosed : value;
    } else if (value == kDimensionNextGate && GetEventGroupStep(group) < kGateStep) {
      value = kDimensionClosed;
    }
    cells_[cell] = value;
  }
  // The cursor starts on the first cell that can be chosen, or at -1 when there is none. Clearing
  // the previous cell keeps it from gliding in from another page.
  previousCursor_ = cursor_ = -1;
  for (int32_t cell = 0; cell < kDimensionCells && cursor_ < 0; ++cell)
    if (IsChoosable(cell)) cursor_ = cell;
}

// Gates can be chosen as well as tracks. An index out of range, or cells not yet built, reads as
// empty and gives false.
bool COmegaDimensionList::IsChoosable(int32_t cell) const {
  int32_t value = cell >= 0 && cell < (int32_t)cells_.size() ? cells_[cell] : 0;
  return value != 0 && value != kDimensionClosed;
}

// The same value comes back for a cell without a track and for a track that has no reach, so
// GetPanelDifficulty has to look for the track itself.
int32_t COmegaDimensionList::TrackReach(int32_t cell) const {
  const EventFolderEntry *e = cell >= 0 && cell < (int32_t)cells_.size() ? track(cells_[cell]) : nullptr;
  return e ? GetReachableDifficulty(e->phase, e->tier) : kNoReachableDifficulty;
}

// Capped by the highest reach of the page's tracks; a page without one
// leaves the difficulty.
int32_t COmegaDimensionList::CapDifficulty(int32_t difficulty) const {
  // With tracks reaching 2 and 3 the cap is 3: a difficulty of 4 becomes 3 and 1 stays 1.
  int32_t highest = -1;
  for (int32_t cell = 0; cell < kDimensionCells; ++cell) {
    int32_t reach = TrackReach(cell);
    if (reach != kNoReachableDifficulty) highest = std::max(highest, reach);
  }
  return highest < 0 ? difficulty : std::min(difficulty, highest);
}

// A track never shows more than its own reach: with the list at 3 and a reach of 2 the panel gets
// 2. Cells without a track, such as gates, get the list's difficulty.
int32_t COmegaDimensionList::GetPanelDifficulty(int32_t cell) const {
  int32_t reach = TrackReach(cell);
  if (!track(cell >= 0 && cell < (int32_t)cells_.size() ? cells_[cell] : 0)) return difficulty_;
  return reach == kNoReachableDifficulty ? kNoReachableDifficulty : std::min(difficulty_, reach);
}

// The order matters: the page gives the cells, and the cap is worked out from the cells. With
// keep_state only these change, while the lock and the running state stay. Returns the difficulty
// after the cap, which may be lower than the one asked for.
int32_t COmegaDimensionList::Prepare(int32_t folder_id, int32_t difficulty, bool info_lock, bool keep_state) {
  page_ = GetDimensionFolderPage(folder_id);
  BuildCells();
  difficulty_ = CapDifficulty(std::clamp(difficulty, 0, 4));
  if (!keep_state) {
    infoLock_ = info_lock;
    state_.SetNextState(&COmegaDimensionList::StateFuncEntering);
  }
  return difficulty_;
}

// An empty list enters at once. Otherwise the old layers have to play out first, so the new page
// is only prepared and reenter_ tells StateFuncLeaving to enter again instead of ending empty.
void COmegaDimensionList::Enter(int32_t folder_id, int32_t difficulty) {
  if (IsEmpty()) {
    Prepare(folder_id, difficulty, false, false);
    return;
  }
  Prepare(folder_id, difficulty, infoLock_, true);
  reenter_ = true;
  state_.SetNextState(&COmegaDimensionList::StateFuncLeaving);
}

// Moves by as many choosable cells as the step says and wraps at both ends; with nine cells, going
// forward from 8 looks at 0 next. False means that the cursor ended where it began.
bool COmegaDimensionList::MoveCursor(int32_t step) {
  if (step == 0 || cells_.empty() || IsEmpty() || cursor_ < 0) return false;
  int32_t direction = step > 0 ? 1 : -1, at = cursor_;
  for (int32_t moved = 0; moved != step; moved += direction) {
    int32_t next = at;
    // Stops at the starting cell too, so a page with a single choosable cell does not loop
    // forever.
    do next = (next + direction + kDimensionCells) % kDimensionCells;
    while (!IsChoosable(next) && next != at);
    at = next;
  }
  if (at == cursor_) return false;
  previousCursor_ = cursor_;
  cursor_ = at;
  glide_ = 1.0f;
  return true;
}

bool COmegaDimensionList::StepDifficulty(int32_t direction) {
  if (direction == 0 || cells_.empty() || IsEmpty()) return false;
  const EventFolderEntry *e = cursor_ >= 0 ? track(cells_[cursor_]) : nullptr;
  // The leading colons pick the global helper; without them the name would mean this method. On a
  // gate or an empty cell there is no music, and -1 is passed.
  int32_t next = ::StepDifficulty(difficulty_, direction, e ? e->music_id : -1, 0);
  // The cap comes after the step, so stepping up at the page's highest reach changes nothing and
  // returns false.
  next = CapDifficulty(next);
  if (next == difficulty_) return false;
  difficulty_ = next;
  state_.SetNextState(&COmegaDimensionList::StateFuncDifficulty);
  return true;
}

// Without a track under the cursor the music id is -1. Otherwise the difficulty is held to the
// track's own reach, as on its panel.
MusicSelection COmegaDimensionList::GetSelection() const {
  const EventFolderEntry *e = cursor_ >= 0 && cursor_ < (int32_t)cells_.size() ? track(cells_[cursor_]) : nullptr;
  if (!e) return MakeSelection(-1, kNoReachableDifficulty);
  int32_t reach = GetReachableDifficulty(e->phase, e->tier);
  int32_t difficulty = reach == kNoReachableDifficulty ? kNoReachableDifficulty : std::min(difficulty_, reach);
  return MakeSelection(e->music_id, difficulty);
}

int32_t COmegaDimensionList::GetCursorCell() const {
  return cursor_ >= 0 && cursor_ < (int32_t)cells_.size() ? cells_[cursor_] : 0;
}

// Does nothing unless the cursor stands on a gate. The page number is clamped, so it stays within
// the list's pages.
void COmegaDimensionList::PassGate() {
  int32_t cell = GetCursorCell();
  if (cell != kDimensionNextGate && cell != kDimensionPreviousGate) return;
  page_ = std::clamp(page_ + (cell == kDimensionNextGate ? 1 : -1), 0, kDimensionPages - 1);
  BuildCells();
  // BuildCells puts the cursor on the first choosable cell, so this has to follow it to keep the
  // cursor at the gate after the flip.
  cursor_ = kGateCell;
  state_.SetNextState(&COmegaDimensionList::StateFuncFlip);
}

void COmegaDimensionList::Leave() { state_.SetNextState(&COmegaDimensionList::StateFuncLeaving); }

int32_t COmegaDimensionList::GetFolderId() const {
  int32_t group = PageGroup();
  return group > 0 ? GetEventFolderPhaseId(group) : -1;
}

// The layers of the group's kind from its packages, the other kinds'
// released unless they are the same files; the window comes only when its
// movie is there and the group has reached a step it has not shown.
bool COmegaDimensionList::BuildLayers(int32_t group) {
  ReleaseLayers();
  DimensionPackages needed = GetDimensionPackages(group);
  // Ids are compared by file, because releasing another id of the same file would take away a
  // package this group needs.
  for (int32_t id : kDimensionPackageIds)
    if (!same_file(id, needed.layers) && !same_file(id, needed.jackets)) GraphicUtility::ReleasePackage(id, false);
  for (int32_t id : {needed.layers, needed.jackets})
    if (!GraphicUtility::IsPackageLoaded(id))
      GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey);
  // Stored before the test below, so Release also lets go of packages when the build stops there.
  packages_[0] = needed.layers;
  packages_[1] = needed.jackets;
  if (!FindLoadedGraphicPackage(needed.layers)) return false;
  bool window = GraphicUtility::HasMovieInPackage(GetGraphicPackagePath(needed.layers).text, kWindowMovie) &&
                GetEventGroupShownStep(group) < GetEventGroupStep(group);
  const GraphicUtility::LayerDefinition definitions[3] = {
      {needed.layers, "omega_cursor", kCursorPriority, GraphicUtility::kLayerModeFlag, false},
      {needed.layers, "dimension_sel", kPagePriority, GraphicUtility::kLayerModeFlag, true},
      {needed.layers, kWindowMovie, kWindowPriority, GraphicUtility::kLayerModeFlag, false}};
  if (!layers_.Create(definitions, window ? 3 : 2, 0)) return false;
  layers_.StopAll();
  TL2D::CLayer *page = layers_.GetLayer(kPageLayer);
  // The gate cell needs its movie before the panels are set up on the page's clips.
  GraphicUtility::AttachMovieToClip(page, GetDimensionCellPath(kGateCell), "o_music_bossbase_reverse");
  for (int32_t cell = 0; cell < kDimensionCells; ++cell) {
    panels_[cell] = std::make_unique<COmegaDimensionPanel>();
    panels_[cell]->Setup(page, GetDimensionCellPath(cell));
  }
  layers_.GetLayer(kCursorLayer)->SetOrigin(kCursorOriginX, kCursorOriginY);
  return true;
}

// A track of a step beyond the one last shown stays closed until the
// reveal, which refills only the cells it changes.
void COmegaDimensionList::FillPanels(PanelFill fill) {
  // With step 2 shown last and step 3 reached, a track of tier 3 is first filled as closed and
  // opens in the reveal.
  int32_t shown = GetEventGroupShownStep(PageGroup());
  for (int32_t cell = 0; cell < kDimensionCells; ++cell) {
    if (!panels_[cell]) continue;
    const EventFolderEntry *e = track(cells_[cell]);
    int32_t value = fill == kFillShownSteps && e && e->tier > shown ? kDimensionClosed : cells_[cell];
    // A panel that already has its value is skipped, so only newly opened tracks play in the
    // reveal.
    if (fill == kFillRevealed && panels_[cell]->GetCell() == value) continue;
    panels_[cell]->SetCell(value, GetPanelDifficulty(cell), fill == kFillAtOnce);
  }
}

// Missing panels count as idle, so a list without layers does not wait for them.
bool COmegaDimensionList::ArePanelsIdle() const {
  for (const std::unique_ptr<COmegaDimensionPanel> &panel : panels_)
    if (panel && !panel->IsIdle()) return false;
  return true;
}

void COmegaDimensionList::StateFuncEntering() {
  switch (state_.GetStep()) {
    case kStepBuild: EnterStepBuild(); break;
    case kStepLock:
      // Stays in this step for as long as infoLock_ is set, which holds the window back.
      if (!infoLock_) state_.SetStep(kStepWindow);
      break;
    case kStepWindow: EnterStepWindow(); break;
    case kStepWindowOut: EnterStepWindowOut(); break;
    default: EnterStepReveal(); break;
  }
}

void COmegaDimensionList::EnterStepBuild() {
  TL2D::CLayer *page = layers_.GetLayer(kPageLayer);
  if (state_.GetFramesInStep() == 0) {
    BuildLayers(PageGroup());
    // Building releases the old layers, so the pointer taken above can no longer be used and is
    // fetched again.
    page = layers_.GetLayer(kPageLayer);
    if (page) {
      page->SetFrameLabel("in", false, true);
      page->SetMultiplyColor(1.0f, 1.0f, 1.0f, 1.0f);
      page->Play(true);
    }
    FillPanels(kFillShownSteps);
    voice(kEnterVoice);
  }
  // Both the page's movie and all panels must have come to rest before the window or the reveal
  // may start.
  if (!passed(page, "loop") || !ArePanelsIdle()) return;
  state_.SetStep(layers_.GetLayer(kWindowLayer) ? kStepLock : kStepReveal);
}

// The window layer is used without a null check: this step follows the lock step, which is entered
// only when that layer exists.
void COmegaDimensionList::EnterStepWindow() {
  TL2D::CLayer *window = layers_.GetLayer(kWindowLayer);
  if (state_.GetFramesInStep() == 0) {
    window->SetFrameLabel("in", false, true);
    window->Play(true);
    voice(kUnlockWindowVoice);
  }
  // The window closes on the start button or by itself after 300 frames. A press counts only on a
  // frame where "loop" has passed, so one made during the opening is ignored.
  bool read = IsButtonPressed(kInputStart) || state_.GetFramesInStep() >= kWindowFrames;
  if (passed(window, "loop") && read) state_.SetStep(kStepWindowOut);
}

void COmegaDimensionList::EnterStepWindowOut() {
  TL2D::CLayer *window = layers_.GetLayer(kWindowLayer);
  if (state_.GetFramesInStep() == 0) window->SetFrameLabel("out", false, true);
  if (!passed(window, "out_end")) return;
  // Released only after "out_end", when its movie has played out; the page and the cursor stay.
  layers_.ReleaseLayer(kWindowLayer);
  state_.SetStep(kStepReveal);
}

// The group's reached step is kept as shown once the page is in.
void COmegaDimensionList::EnterStepReveal() {
  if (state_.GetFramesInStep() == 0) FillPanels(kFillRevealed);
  if (!ArePanelsIdle()) return;
  // Written only when the reveal has ended, so a list left earlier still counts the step as not
  // shown. A page without tracks has group 0 and stores nothing.
  if (int32_t group = PageGroup()) SetEventGroupShownStep(group, GetEventGroupStep(group));
  state_.SetNextState(&COmegaDimensionList::StateFuncIdle);
}

// Even pages turn to the face, odd ones to the back.
void COmegaDimensionList::StateFuncFlip() {
  TL2D::CLayer *page = layers_.GetLayer(kPageLayer);
  bool face = page_ % 2 == 0;
  if (state_.IsFirstFrame()) {
    if (page) page->SetFrameLabelOfPath("content", face ? "reverse_face" : "face_reverse", false, true);
    // Filled at the start of the turn and at once, so the new page's cells are in place while it
    // turns.
    FillPanels(kFillAtOnce);
    voice(kFlipVoice);
  }
  TL2D::CMovieClip *content = page ? page->GetRootClip()->CreateChildMovieClip("content") : nullptr;
  // A missing page or content clip counts as turned, so the state then waits for the panels alone.
  bool turned = !content || !content->IsValid() || content->IsPastLabel(face ? "face" : "reverse");
  if (turned && ArePanelsIdle()) state_.SetNextState(&COmegaDimensionList::StateFuncIdle);
}

void COmegaDimensionList::StateFuncDifficulty() {
  if (state_.IsFirstFrame()) FillPanels(kFillAll);
  if (ArePanelsIdle()) state_.SetNextState(&COmegaDimensionList::StateFuncIdle);
}

// Panels are told to wait while the page plays out, and the layers are released only after
// "out_end". The cursor layer has no such phase and is stopped together with the page.
void COmegaDimensionList::StateFuncLeaving() {
  TL2D::CLayer *page = layers_.GetLayer(kPageLayer);
  if (state_.IsFirstFrame()) {
    if (page) page->SetFrameLabel("out", false, true);
    for (std::unique_ptr<COmegaDimensionPanel> &panel : panels_)
      if (panel) panel->Wait();
  }
  if (!passed(page, "out_end")) return;
  for (int32_t index : {kPageLayer, kCursorLayer})
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->Stop(false);
  ReleaseLayers();
  // The flag is copied and cleared before the next state, so one Enter leads to one new entry and
  // a later Leave ends empty.
  bool again = reenter_;
  reenter_ = false;
  state_.SetNextState(again ? &COmegaDimensionList::StateFuncEntering : &COmegaDimensionList::StateFuncEmpty);
}

}  // namespace MusicSelectComponent
