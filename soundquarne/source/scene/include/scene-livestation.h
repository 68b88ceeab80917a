// The my room's live station: the festival's shop, where the player spends
// live energy on crews, MIX discs, SP discs and MIX slot expansions. A
// scrolling list grouped by category, the balance, the total and what
// would remain; the row under the cursor or the BT-marked rows are bought
// after a yes/no window, one result window per kind bought. A purchase
// changes only the player data; the save at the end of the play carries
// it. Main thread only.
#ifndef SCENE_LIVESTATION_H
#define SCENE_LIVESTATION_H

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app-state-func.h"
#include "gamehelper-jacket.h"
#include "scene-livestation-items.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

class CCardEntryWork;

class CLiveStationComponent {
 public:
  // Null without a work object.
  static std::unique_ptr<CLiveStationComponent> Create(CCardEntryWork *work);
  ~CLiveStationComponent();

  void Start() { states_.SetNextState(&CLiveStationComponent::StateFuncOpen); }
  bool IsIdle() const { return states_.IsState(&CLiveStationComponent::StateFuncIdle); }
  bool HasBuyableItem() { return HasBuyableLiveStationItem(&catalog_); }
  void Update();
  void Draw();

  bool IsSelecting() const { return states_.IsState(&CLiveStationComponent::StateFuncSelect); }
  bool IsConfirming() const { return states_.IsState(&CLiveStationComponent::StateFuncConfirm); }
  bool IsShowingShortage() const { return states_.IsState(&CLiveStationComponent::StateFuncShortage); }
  bool IsShowingResult() const { return states_.IsState(&CLiveStationComponent::StateFuncPurchase); }
  int32_t GetCursor() const { return cursor_; }
  const std::vector<LiveStationItem> &GetRows() const { return rows_; }
  TL2D::CLayer *GetRowLayer(int32_t row) const { return rowLayers_.GetLayer(row); }
  // Where the row's layer stands on the screen (its top left corner).
  int32_t GetRowX() const { return static_cast<int32_t>(rowX_); }
  int32_t GetRowY(int32_t row) const { return static_cast<int32_t>(rowY_[row]); }
  TL2D::CLayer *GetLayer(int32_t index) const { return layers_.GetLayer(index); }
  const char *GetRowText(int32_t row, int32_t text) const { return rowTexts_[row]->at(text).GetText(); }
  // Current LE, total, remainder, confirmation, shortage, result.
  const char *GetText(int32_t index) const { return texts_[index].GetText(); }
  // The categories of the result windows shown so far, in order, with
  // their counts.
  const std::vector<std::pair<int32_t, int32_t>> &GetShownResults() const { return shownResults_; }

 private:
  using RowTexts = std::array<CULKazariFontMcOff, 4>;

  void StateFuncIdle() {}
  void StateFuncOpen();
  void StateFuncSelect();
  void StateFuncShortage();
  void StateFuncConfirm();
  void StateFuncPurchase();
  void StateFuncClose();

  bool Build();
  void BuildList();
  void ReleaseRows();
  void CreateRowLayer(int32_t index, int32_t *y);
  void FillItemRow(int32_t index);
  void FillDiscRow(TL2D::CLayer *layer, RowTexts *texts, const LiveStationItem &row);
  void RefreshMarks();
  void RefreshLeTexts();
  void SetCursor(int32_t row);
  void ScrollList(float factor);
  bool ShowResultWindow(int32_t category);
  void StepConfirmChoice();
  void Leave();

  CCardEntryWork *work_ = nullptr;
  CStateFuncHolder<CLiveStationComponent> states_;
  GraphicUtility::CLayerSet layers_;
  int32_t cursor_ = 0;
  bool scrolling_ = false, multi_ = false;
  std::vector<LiveStationItem> catalog_, rows_;
  GraphicUtility::CLayerSet rowLayers_;
  float rowX_ = 0;
  std::vector<float> rowY_;
  std::vector<std::unique_ptr<RowTexts>> rowTexts_;
  std::vector<JacketHandle> jackets_;
  int32_t listArea_[4] = {0, 0, 1080, 1920};
  int32_t choice_ = 0;
  CULKazariFontMcOff texts_[6];
  std::map<int32_t, std::string> crewNames_;
  std::vector<std::pair<int32_t, int32_t>> shownResults_;
};

#endif
