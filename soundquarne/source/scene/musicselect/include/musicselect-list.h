// CMusicList: the music grid's model and operations. Three cells a row of
// the folder tree's folders, the sort-group headers of an open folder and
// its charts; a cursor on one entry; rows that wrap once there are more
// than three; the open-folder path; the remembered charts. The scene calls
// the operations when the player turns a knob or presses a button; the
// list reads no input itself.
#ifndef MUSICSELECT_LIST_H
#define MUSICSELECT_LIST_H

#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "musicselect-folder-panel.h"
#include "musicselect-music-panel.h"
#include "tl2d-layer-set.h"
#include "tl2d-primitive.h"
#include "ui-kazari-font.h"
#include "ui-ul-control.h"
#include "musicselect-folders.h"
#include "musicselect-selection.h"
#include "musicselect-sort.h"

namespace MusicSelect {
enum PanelKind : int32_t { kPanelNone = -1, kPanelMusic = 0, kPanelFolder = 1 };
}

// Sort-group keys and labels of a chart under an order; grouped: the key
// of its group, else its exact key. INT_MAX (and an empty label) for a
// missing music or an order outside 0..5; the label is empty for the
// generated musics too. Labels live in one buffer until the next call.
int32_t GetSortGroupKey(int32_t music_id, int32_t difficulty, int32_t sort_index, bool grouped);
const char *GetSortGroupLabel(int32_t music_id, int32_t difficulty, int32_t sort_index,
                              bool grouped);
// The group labels (code page 932, static texts): the full-width form of
// a half-width kana initial and the kana row holding it ("etc." for any
// other byte; the small tsu has a letter but no row); the clear-medal
// (0..5) and grade (0..10) labels, "" outside.
const char *GetKanaLetterLabel(uint8_t initial);
const char *GetKanaRowLabel(uint8_t initial);
const char *GetMedalLabel(int32_t index);
const char *GetGradeLabel(int32_t index);
// 1-based position of a half-width kana (code page 932 byte) in the kana
// sequence, 56 for any other byte.
int32_t GetKanaIndex(uint8_t character);
// A flat folder lists its charts without group headers.
bool IsFlatFolder(int32_t folder_id, int32_t sort_index);
// The word in the text: mode 0 anywhere, 1 at its start, 2 the whole text,
// 3 the first occurrence ends it, 4 a whole word (bounded by the text's
// ends, spaces or full-width spaces); false for null texts or another mode.
bool MatchText(const char *text, const char *word, int32_t mode);

// Position (the cursor, the first visible row) easing towards a target on
// a ring of count places.
class MusicListScroller {
 public:
  void SetTarget(int32_t target, bool snap);
  void SetCount(int32_t count) { count_ = count; }
  void SetRate(float rate) { rate_ = rate; }
  void Step();
  float GetPosition() const { return position_ < 0 ? 0 : position_; }
  int32_t GetCount() const { return count_; }
  int32_t GetTarget() const { return target_; }
  float GetFraction() const;

 private:
  int32_t target_ = 0;
  float position_ = 0;
  float rate_ = 0.3f;
  int32_t count_ = 0;
};

class CMusicList : public CMenuComponentBase {
 public:
  struct PanelParameter {
    MusicSelect::PanelKind kind = MusicSelect::kPanelNone;
    MusicFolder folder;
    MusicSelection selection;
    int32_t column = 0;
    int32_t row = 0;
    int32_t groupKey = INT_MIN;
  };
  struct FolderCount {
    MusicFolder folder;
    int32_t count;
  };
  // What the cursor restore reads of the list: the remembered panel's
  // kind and folder, the remembered chart of the current folder, the sort
  // order, the open-folder path (oldest first) and whether the chart may
  // match whatever kind was remembered.
  struct RestoreContext {
    int32_t kind = MusicSelect::kPanelNone;
    MusicFolder folder;
    MusicSelection music;
    int32_t sortIndex = 0;
    const std::deque<MusicFolder> *openPath = nullptr;
    bool matchAnyKind = false;
  };
  // The panel the cursor goes to after a rebuild: the first accepted by
  // the remembered chart, the remembered folder, the chart's group header,
  // an open sub-folder, an open top-level folder, tried in that order;
  // then the open path's folders, newest first; panels.size() for none.
  static size_t FindRestorePanel(const std::vector<PanelParameter> &panels, const RestoreContext &context);
  static constexpr int32_t kColumns = 3;
  static constexpr int32_t kVisibleRows = 3;

  CMusicList();
  ~CMusicList() override;

  // ---- Component ----
  // Chooses the starting chart and folder, builds the folder counts and
  // rests idle; Open then builds and shows the entries. Always true.
  bool Setup(int32_t folder_id, int32_t sort_index, bool expand);
  void Release() override;
  bool Update() override;
  void Draw() override;
  // Sort index 0..5 (else 0); builds the entries.
  void Open(int32_t sort_index);
  void ChangeSort(int32_t sort_index);
  void RequestSort(int32_t sort_index);
  void Close();
  bool IsIdle() const;
  bool IsOpening() const;
  bool IsReady() const;
  bool IsSortWaiting() const;

  // ---- Player operations ----
  bool MoveCursor(int32_t steps, bool by_group, bool force);
  bool ChangeDifficulty(int32_t steps);
  bool DecideFolder();
  bool CloseFolder();
  bool ToggleFavorite();

  // ---- Entry model ----
  void BuildFolderCounts();
  void RecountFolder(int32_t folder_id);
  int32_t CountFolderMusics(int32_t folder_id) const;
  int32_t GetFolderCount(const MusicFolder &folder) const;
  int32_t GetFolderCountById(int32_t folder_id) const;
  std::vector<MusicSelection> BuildFolderSelections(int32_t folder_id, int32_t sort_index) const;
  void RebuildEntries();
  // Lights every folder entry (selectable and holding music).
  void RefreshPanels();
  MusicSelection GetRememberedSelection() const;
  void SetRememberedSelection(const MusicSelection &selection);
  bool AddMixId(const MixId &mix_id);
  int32_t CountMusicEntries() const;
  std::string GetBreadcrumb() const;

  // ---- Queries ----
  int32_t GetFolderId() const { return folderId_; }
  int32_t GetSortIndex() const { return sortIndex_; }
  int32_t GetPendingSortIndex() const { return pendingSortIndex_; }
  int32_t GetCurrentKind() const { return current_.kind; }
  bool IsExistenceOnly() const { return existenceOnly_; }
  int32_t GetColumn() const { return column_; }
  int32_t GetCursorIndex() const { return cursor_; }
  int32_t GetRowCount() const { return rows_; }
  bool IsWrapping() const { return rows_ > kVisibleRows; }
  bool AreGroupsExpanded() const { return groupsExpanded_; }
  const PanelParameter &GetCurrentEntry() const { return current_; }
  const std::vector<PanelParameter> &GetEntries() const { return entries_; }
  const std::deque<MusicFolder> &GetOpenPath() const { return openPath_; }
  const MusicListScroller &GetCursorScroller() const { return cursorScroller_; }
  const MusicListScroller &GetRowScroller() const { return rowScroller_; }
  // The entry slot s (0..14) shows, or the empty slot's parameter.
  PanelParameter GetSlotParameter(int32_t slot) const;

  // Where a slot's cells stand this frame and how far they have faded
  // leaving the visible band, and the cursor frame's place and alpha.
  struct Placement {
    float x = 0, y = 0, alpha = 0;
  };
  Placement GetSlotPlacement(int32_t slot) const;
  Placement GetCursorPlacement() const;
  static constexpr float kCellWidth = 330, kCellHeight = 312;
  static constexpr float kGridLeft = 30, kBandTop = 548, kBandBottom = 1172;
  static constexpr int32_t kSlotCount = 15;

  // ---- Graphics ----
  // The MIX composition's music ids: their cells show the composition mark.
  void SetMixComposition(const std::vector<int32_t> &music_ids);
  const CMusicPanel &GetMusicPanel(int32_t slot) const { return panels_[slot]; }
  const CGenreFolderPanel *GetFolderPanel(int32_t slot) const { return folderPanels_[slot].get(); }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  float GetListAlpha() const { return listAlpha_; }
  // The text beside the scroll bar's knob this frame ("" for none) and its box.
  const std::string &GetBarLabel() const { return barLabel_; }
  // Null while the list has no graphics.
  const TL2D::CBoxFillPrim *GetLabelBox() const { return labelBox_.get(); }

 private:
  void StateFuncIdle();
  void StateFuncOpen();
  void StateFuncReady();
  void StateFuncRefreshDifficulty();
  void StateFuncSortWait();
  void StateFuncClose();

  void ChooseStartingChart();
  void OpenStoredFolder(bool expand);
  void SetExistenceOnly(bool on);
  void AddFolderEntries(const std::vector<MusicFolder> &folders, int32_t *column, int32_t *row);
  void AddFolderContent(const MusicFolder &folder, int32_t *column, int32_t *row);
  void PlaceCursor();
  bool IsOnOpenPath(const MusicFolder &folder) const;
  bool IsInnermostLeaf() const;
  bool RefitEntry(PanelParameter *entry, int32_t difficulty) const;
  void RefitMusicEntries(int32_t difficulty);
  void RememberCursorEntry(int32_t previous);
  MusicSelection &RememberedFor(int32_t folder_id);
  void StartRebuild();
  void CreateGraphics();
  void ReleaseGraphics();
  bool IsLayoutRunning() const;
  void LayOutFrame();
  void LayOutSlots();
  void LayOutCursorFrame();
  void ShowOptionIcons();
  void FillWaveDiagonal(int32_t diagonal);
  void FillUnopenedSlots();
  bool AreSlotsIdle() const;
  bool AreSlotsClosed() const;
  void SetListAlpha(float alpha);
  void DrawBarLabel();
  void ClosePanels();

  CStateFuncHolder<CMusicList> state_;
  int32_t column_ = kNoDifficulty;
  PanelParameter current_;
  MusicSelection remembered_;
  MusicSelection rememberedMix_;
  std::vector<PanelParameter> entries_;
  int32_t cursor_ = -1;
  int32_t folderId_ = -1;
  int32_t sortIndex_ = -1;
  int32_t pendingSortIndex_ = -1;
  int32_t chartDifficulty_ = kNoDifficulty;
  int32_t rows_ = 0;
  MusicListScroller cursorScroller_;
  MusicListScroller rowScroller_;
  std::deque<MusicFolder> openPath_;
  bool expandRequest_ = false;
  bool groupsExpanded_ = false;
  std::vector<FolderCount> folderCounts_;
  std::vector<MixId> mixIds_;
  bool existenceOnly_ = false;
  float listAlpha_ = 1.0f;
  GraphicUtility::CLayerSet layers_;
  CMusicPanel panels_[kSlotCount];
  std::unique_ptr<CGenreFolderPanel> folderPanels_[kSlotCount];
  CULControl optionIcons_[6];
  std::unique_ptr<TL2D::CBoxFillPrim> labelBox_;
  CULKazariFont barText_;
  std::string barLabel_;
  std::vector<int32_t> composition_;
};

#endif
