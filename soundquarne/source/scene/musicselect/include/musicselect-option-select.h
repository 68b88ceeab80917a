// A sideways panel of the player's play options, one pane per option:
// 0 the gauge and its ARS choice, 1 the lane colours, 2 the early/late
// display, 3 random and mirror, 4 cloud link. It shows the stored
// settings and moves between panes; it changes no setting. No screen of
// the cabinet opens it.
#ifndef MUSICSELECT_OPTION_SELECT_H
#define MUSICSELECT_OPTION_SELECT_H

#include <cstdint>
#include <string>
#include <vector>

#include "app-menu-component.h"
#include "app-state-func.h"
#include "gamedata-fixed-tables.h"
#include "tl2d-layer-set.h"
#include "ui-kazari-font.h"

namespace MusicSelectComponent {

constexpr int32_t kOptionItems = 5;

// The items a layout type offers, in order: 1: 0..3, 2 and 3: 1..3, each
// with 4 while cloud link is offered; 4: 1 and 2; others none.
std::vector<int32_t> MakeOptionItems(int32_t layout, bool cloud_link);
// Where pane k stands for the current item and the slide offset.
int32_t OptionPaneX(int32_t current, float offset, int32_t pane);

// One placeholder of a pane as the settings show it: visible or not, and
// the picture it shows ("" keeps its own).
struct OptionPanePart {
  std::string path;
  bool visible;
  std::string texture;
  bool operator==(const OptionPanePart &) const = default;
};
struct OptionPaneView {
  std::vector<OptionPanePart> parts;
  std::string text;  // the early/late pane's text, "" elsewhere
};
OptionPaneView MakeOptionPaneView(int32_t item, const PlayerSettingData &settings, bool ars_allowed,
                                  bool cloud_link_off);

class CMusicOptionSelect : public CMenuComponentBase {
 public:
  CMusicOptionSelect();
  ~CMusicOptionSelect() override;

  // Layout 1, the first item, closed. Always true.
  bool Setup();
  void Release() override;
  bool Update() override;
  // The early/late pane's text; the panes draw with their layers.
  void Draw() override;

  void Open(int32_t layout);
  void Close();
  // By steps along the item list, wrapping; false for 0 steps, no list or
  // a current item outside it.
  bool MoveCursor(int32_t steps);

  int32_t GetCurrentItem() const { return current_; }
  const std::vector<int32_t> &GetItems() const { return items_; }
  float GetOffset() const { return offset_; }
  bool IsShown() const { return state_.IsState(&CMusicOptionSelect::StateFuncShown); }
  bool IsClosed() const { return state_.IsState(&CMusicOptionSelect::StateFuncClosed); }
  TL2D::CLayer *GetPane(int32_t item) const { return layers_.GetLayer(item); }

 private:
  void StateFuncClosed() {}
  void StateFuncOpen();
  void StateFuncShown() {}
  void StateFuncClose();
  void Build(int32_t layout);
  void PreparePane(int32_t item);
  void ShowPanes();
  bool ListHas(int32_t item) const;

  CStateFuncHolder<CMusicOptionSelect> state_;
  GraphicUtility::CLayerSet layers_;
  int32_t layout_ = 0;
  int32_t current_ = 0;
  float offset_ = 0;
  std::vector<int32_t> items_;
  CULKazariFont earlyLate_;
};

}  // namespace MusicSelectComponent

#endif
