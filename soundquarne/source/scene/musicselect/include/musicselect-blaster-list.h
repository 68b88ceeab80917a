// The blaster list: every blaster gate the player may attempt in the play
// mode, as a wheel of one centre panel for the gate under the cursor and
// seven row panels above and below it, each showing the gate's chart, its
// current candidate chart, their levels and the gate's remaining life. The
// scene opens and closes it, moves its cursor, switches the centre gate's
// candidate and reads back the chart to play.
#ifndef MUSICSELECT_BLASTER_LIST_H
#define MUSICSELECT_BLASTER_LIST_H

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "musicselect-selection.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"
#include "ui-ul-number.h"
#include "ui-ul-texture.h"

constexpr int32_t kBlasterRows = 7, kBlasterCentreRow = 3;
constexpr int32_t kBlasterPictures = 10, kBlasterNumbers = 4, kBlasterTexts = 5;
constexpr int32_t kBlasterPanelRow = 0, kBlasterPanelCentre = 1;

// The gate is listed in the play mode: it and its charts are playable,
// every prerequisite the database knows is open, and (play mode 4 or) its
// chart is not yet open.
bool IsBlasterGateListed(int32_t gate_id, int32_t play_mode);
// The listed gates: not used up before used up, more energy first, then
// by ascending id.
std::vector<int32_t> ListBlasterGates(int32_t play_mode);

// A row's place and opacity at a fractional position -3 .. 3.
struct BlasterRowPlace {
  int32_t x, y;
  float opacity;
};
BlasterRowPlace BlasterRowPlacement(float position);

namespace MusicSelectComponent {

class CBlasterPanel : public CMenuComponentBase {
 public:
  CBlasterPanel();
  ~CBlasterPanel() override;
  CBlasterPanel(const CBlasterPanel &) = delete;
  CBlasterPanel &operator=(const CBlasterPanel &) = delete;

  void Release() override;
  bool Update() override;
  void Draw() override;
  void SetPosition(float x, float y) override;
  void SetX(float x) override { SetPosition(x, GetY()); }
  void SetY(float y) override { SetPosition(GetX(), y); }
  // Kind 1 the centre panel, anything else a row; package 35 loaded.
  bool Setup(int32_t kind);
  void SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height);
  // An id outside 1 .. 1016 shows no gate; unforced, the same id keeps
  // the panel as it is.
  void SetBlasterId(int32_t id, bool force);
  int32_t GetBlasterId() const { return gateId_; }
  void SetOpacity(float alpha) { listOpacity_ = alpha; }
  void Show(int32_t id, int32_t delay);
  void Hide();
  bool IsShown() const { return state_.IsState(&CBlasterPanel::StateFuncShown); }
  bool IsIdle() const { return state_.IsState(&CBlasterPanel::StateFuncIdle); }
  // The gate's next playable candidate in the step's direction; false
  // when there is none to change to.
  bool ChangeTarget(int32_t step);

  int32_t GetKind() const { return kind_; }
  float GetAlpha() const { return fadeAlpha_ * listOpacity_; }
  const CULTexture &GetPicture(int32_t index) const { return *pictures_[index]; }
  const CULNumberTexture &GetNumber(int32_t index) const { return numbers_[index]; }
  const CULKazariFont *GetText(int32_t index) const { return texts_[index].get(); }
  TL2D::CLayer *GetLayer() const { return layers_.GetLayer(0); }
  // The star label the centre panel last showed, "" for none.
  const char *GetStarLabel() const { return starLabel_; }

 private:
  void StateFuncIdle() {}
  void StateFuncIn();
  void StateFuncShown() {}
  void StateFuncOut();
  void BuildElements();
  void Refresh();
  void RefreshPictures(const struct BlasterPanelContent &content);
  void RefreshNumbers(const struct BlasterPanelContent &content);
  void RefreshTexts(const struct BlasterPanelContent &content);
  void ShowStar(int32_t stars);
  void RewindToLoop();
  void ApplyAgain();

  CStateFuncHolder<CBlasterPanel> state_;
  GraphicUtility::CLayerSet layers_;
  std::array<std::unique_ptr<CULTexture>, kBlasterPictures> pictures_;
  std::array<CULNumberTexture, kBlasterNumbers> numbers_;
  std::array<std::unique_ptr<CULKazariFont>, kBlasterTexts> texts_;
  int32_t kind_ = -1;
  int32_t gateId_ = 0;
  float fadeAlpha_ = 1.0f;
  float listOpacity_ = 1.0f;
  int32_t starValue_ = 0;
  char starLabel_[4] = {};
};

class CBlasterList : public CMenuComponentBase {
 public:
  CBlasterList();
  ~CBlasterList() override;
  CBlasterList(const CBlasterList &) = delete;
  CBlasterList &operator=(const CBlasterList &) = delete;

  bool Setup();
  void Release() override;
  bool Update() override;
  void Draw() override;
  void RebuildList();
  // A shown list closes first and opens again rebuilt.
  void Open();
  void Close();
  bool IsIdle() const { return state_.IsState(&CBlasterList::StateFuncIdle); }
  bool IsOpening() const { return state_.IsState(&CBlasterList::StateFuncOpen); }
  bool IsShown() const { return state_.IsState(&CBlasterList::StateFuncShown); }
  bool IsClosing() const { return state_.IsState(&CBlasterList::StateFuncClose); }
  bool MoveCursor(int32_t step);
  bool ChangeTarget(int32_t step);
  // The current candidate of the gate at the cursor; the empty selection
  // without a gate.
  MusicSelection GetSelectedChart() const;
  int32_t GetSelectedBlasterId() const;

  const std::vector<int32_t> &GetGateIds() const { return gates_; }
  int32_t GetCursor() const { return cursor_; }
  float GetScrollOffset() const { return scroll_; }
  const CBlasterPanel *GetCentre() const { return centre_.get(); }
  const CBlasterPanel *GetRow(int32_t index) const { return rows_[index].get(); }

 private:
  void StateFuncIdle() {}
  void StateFuncOpen();
  void StateFuncShown() {}
  void StateFuncClose();
  void MakePanels();
  void DeletePanels();
  bool AllPanels(bool (CBlasterPanel::*test)() const) const;
  int32_t GateAt(int32_t index) const;
  void PlaceRows();

  CStateFuncHolder<CBlasterList> state_;
  std::unique_ptr<CBlasterPanel> centre_;
  std::array<std::unique_ptr<CBlasterPanel>, kBlasterRows> rows_;
  std::vector<int32_t> gates_;
  int32_t cursor_ = -1;
  float scroll_ = 0;
};

}  // namespace MusicSelectComponent

#endif
