// The event dimension list that stands in for the grid while an event
// dimension folder is open: the event's tracks on pages of three by three
// cells, a cursor over them and gate cells to the next and the previous
// page. What a cell shows follows the player's progress: a track of a step
// the group has not reached is closed, the next-page gate opens with the
// group's first step, and each track offers difficulties up to the one its
// clears reach. The records, groups and steps are the store's event data.
#ifndef MUSICSELECT_DIMENSION_LIST_H
#define MUSICSELECT_DIMENSION_LIST_H

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "musicselect-selection.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-ul-number.h"
#include "ui-ul-texture.h"

constexpr int32_t kDimensionPages = 9, kDimensionCells = 9;
constexpr int32_t kDimensionNextGate = -3, kDimensionPreviousGate = -2, kDimensionClosed = -1;
constexpr int32_t kNoReachableDifficulty = 6;

// The page table's cell: an event track number 1..64, 0 empty, or a gate.
int32_t GetDimensionPageCell(int32_t page, int32_t cell);
// The highest difficulty a track of the group at the step may be played
// on (6: none).
int32_t GetReachableDifficulty(int32_t group, int32_t step);
// The highest step the group's tracks show.
int32_t GetEventGroupStep(int32_t group);
// The group's step last shown to the player, and its keeping.
int32_t GetEventGroupShownStep(int32_t group);
void SetEventGroupShownStep(int32_t group, int32_t step);
// The first page whose first track is of the folder's group, else 0.
int32_t GetDimensionFolderPage(int32_t folder_id);
// Whether the player cleared the chart in the event.
bool IsDimensionChartCleared(int32_t music_id, int32_t difficulty);

// Where a cell's panel stands on the screen.
struct DimensionCellPlace {
  int32_t x, y;
};
DimensionCellPlace GetDimensionCellPlace(int32_t cell);
// The cell's placeholder on the page's layer: "content/music01" ..
// "content/music08" round the centre "content/music_boss".
const char *GetDimensionCellPath(int32_t cell);

// The graphics packages of a group's kind: the layers' and the jackets'.
struct DimensionPackages {
  int32_t layers, jackets;
};
DimensionPackages GetDimensionPackages(int32_t group);

// What a cell's panel shows of its value at a difficulty: the base movie
// attached at its placeholder, the face label, the jacket, the marks of
// the difficulty's kind and its level. A value of 0 shows nothing.
struct DimensionPanelView {
  const char *base = "", *face = "";
  const char *jacket = "", *markBase = "", *mark = "";
  int32_t level = 0;
  const char *title = "", *artist = "";
};
DimensionPanelView MakeDimensionPanelView(int32_t cell, int32_t difficulty);

namespace MusicSelectComponent {

// One cell of the event dimension list: the base movie at its
// placeholder with the track's jacket, difficulty marks, level, title and
// artist, or a gate's or a closed cell's face.
class COmegaDimensionPanel : public CMenuComponentBase {
 public:
  COmegaDimensionPanel();
  ~COmegaDimensionPanel() override;
  COmegaDimensionPanel(const COmegaDimensionPanel &) = delete;
  COmegaDimensionPanel &operator=(const COmegaDimensionPanel &) = delete;

  bool Setup(TL2D::CLayer *layer, const char *path);
  void Release() override;
  bool Update() override;
  void Draw() override;
  // Shows the cell (not below -3) at the difficulty (not above 5); the
  // face label plays into its loop, or stands there at once.
  void SetCell(int32_t cell, int32_t difficulty, bool immediate);
  // Holds the panel as it is while the list goes out.
  void Wait() { state_.SetNextState(&COmegaDimensionPanel::StateFuncWait); }
  bool IsIdle() const;
  int32_t GetCell() const { return cell_; }
  int32_t GetDifficulty() const { return difficulty_; }
  const DimensionPanelView &GetView() const { return view_; }

 private:
  void StateFuncEmpty() {}
  void StateFuncLabel();
  void StateFuncIdle() {}
  void StateFuncWait() {}
  void ShowView();
  std::string ClipPath(const char *name) const;

  CStateFuncHolder<COmegaDimensionPanel> state_;
  TL2D::CLayer *layer_ = nullptr;
  std::string path_;
  std::array<std::unique_ptr<CULTexture>, 3> pictures_;
  CULNumberTexture level_;
  std::array<CULKazariFont, 2> texts_;
  std::string attached_;
  int32_t cell_ = 0, difficulty_ = 0;
  DimensionPanelView view_;
};

class COmegaDimensionList : public CMenuComponentBase {
 public:
  COmegaDimensionList();
  ~COmegaDimensionList() override;
  COmegaDimensionList(const COmegaDimensionList &) = delete;
  COmegaDimensionList &operator=(const COmegaDimensionList &) = delete;

  // Page 0's cells; the list is empty until it is entered.
  bool Setup();
  void Release() override;
  bool Update() override;
  void Draw() override;

  // The folder's page at the difficulty, capped; unless keep_state, the
  // information lock is kept and the list comes in.
  int32_t Prepare(int32_t folder_id, int32_t difficulty, bool info_lock, bool keep_state);
  void Enter(int32_t folder_id, int32_t difficulty);
  bool MoveCursor(int32_t step);
  bool StepDifficulty(int32_t direction);
  // The cursor's track with the chosen difficulty capped by its reach;
  // none (difficulty 6) on any other cell.
  MusicSelection GetSelection() const;
  int32_t GetCursorCell() const;
  bool IsCursorOnSpecialCell() const { return GetCursorCell() < 0; }
  void PassGate();
  void Leave();
  void Unlock() { infoLock_ = false; }
  int32_t GetFolderId() const;

  int32_t GetPage() const { return page_; }
  int32_t GetCursor() const { return cursor_; }
  int32_t GetDifficulty() const { return difficulty_; }
  const std::vector<int32_t> &GetCells() const { return cells_; }
  // What the cell's panel shows: the list's difficulty, or its track's
  // reach when that is lower.
  int32_t GetPanelDifficulty(int32_t cell) const;
  bool IsEmpty() const { return state_.IsState(&COmegaDimensionList::StateFuncEmpty); }
  bool IsIdle() const { return state_.IsState(&COmegaDimensionList::StateFuncIdle); }
  bool IsEntering() const { return state_.IsState(&COmegaDimensionList::StateFuncEntering); }
  bool IsLeaving() const { return state_.IsState(&COmegaDimensionList::StateFuncLeaving); }
  bool IsFlipping() const { return state_.IsState(&COmegaDimensionList::StateFuncFlip); }
  // The layers while shown: 0 the cursor, 1 the page, 2 the information
  // window while it is due; null otherwise.
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  const COmegaDimensionPanel *GetPanel(int32_t cell) const { return panels_[cell].get(); }

 private:
  void StateFuncEmpty() {}
  void StateFuncEntering();
  void StateFuncIdle() {}
  void StateFuncFlip();
  void StateFuncDifficulty();
  void StateFuncLeaving();
  void EnterStepBuild();
  void EnterStepWindow();
  void EnterStepWindowOut();
  void EnterStepReveal();
  bool BuildLayers(int32_t group);
  void ReleaseLayers();
  // Every cell playing its face, those of steps not yet shown closed, only
  // the cells the reveal changes, or every cell standing in its loop.
  enum PanelFill { kFillAll, kFillShownSteps, kFillRevealed, kFillAtOnce };
  void FillPanels(PanelFill fill);
  bool ArePanelsIdle() const;
  void PlaceCursor();
  void BuildCells();
  int32_t CapDifficulty(int32_t difficulty) const;
  int32_t PageGroup() const;
  bool IsChoosable(int32_t cell) const;
  int32_t TrackReach(int32_t cell) const;

  CStateFuncHolder<COmegaDimensionList> state_;
  GraphicUtility::CLayerSet layers_;
  std::array<std::unique_ptr<COmegaDimensionPanel>, kDimensionCells> panels_;
  int32_t packages_[2] = {-1, -1};
  float glide_ = 0;
  std::vector<int32_t> cells_;
  int32_t cursor_ = -1, previousCursor_ = -1;
  int32_t difficulty_ = 0;
  int32_t page_ = 0;
  bool infoLock_ = false;
  bool reenter_ = false;
};

}  // namespace MusicSelectComponent

#endif
