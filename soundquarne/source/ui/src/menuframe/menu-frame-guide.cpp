// The menu frame's button guide and the selection icons of button 4.
#include <cstring>

#include "menuframe/menu-frame-internal.h"
#include "tl2d-graphic-utility.h"
#include "ui-menu-frame.h"
#include "widget/widget-host.h"

namespace {

constexpr int32_t kSides = 2;
constexpr const char *kEmptyIcon = "select_00_i_eab";
constexpr const char *kBaseClips[kSides] = {"base_l", "base_r"};
constexpr const char *kTextureClips[kSides] = {"tx_l", "tx_r"};
// Per row: left and right texture; null where the row has none.
constexpr const char *kIconRows[kMenuFrameIconRows][kSides] = {
    {kEmptyIcon, kEmptyIcon},
    {"select_08_i_eab", "select_07_i_eab"},
    {"select_18_i_eab", "select_15_i_eab"},
    {"select_13_i_eab", nullptr},
    {"select_04_i_eab", "select_03_i_eab"},
    {"select_20_i_eab", "select_21_i_eab"},
    {"select_23_i_eab", "select_24_i_eab"},
};

}  // namespace

void MenuFrame::SetGuide(bool start, bool skip, bool left, bool right, bool leftAlt, bool rightAlt) {
  // The plain flag wins over its alternative. left=false, leftAlt=true, right=true gives rows 3
  // and 1. Row 3 has a left texture only, which is why the right alternative uses row 2.
  int32_t leftRow = left ? 1 : (leftAlt ? 3 : 0);
  int32_t rightRow = right ? 1 : (rightAlt ? 2 : 0);
  SetGuideButtons(start, skip, leftRow, rightRow);
}

void MenuFrame::SetGuideButtons(bool start, bool skip, int32_t leftRow, int32_t rightRow) {
  SetButtonShown(0, start);
  SetButtonShown(1, skip);
  SetButtonShown(2, leftRow != 0);
  SetButtonShown(3, rightRow != 0);
  SetButtonShown(kSelectIconButton, leftRow != 0 || rightRow != 0);
  // With both rows 0, button 4 has just been sent out. Returning here keeps its old textures on it
  // while the out animation plays.
  if (leftRow == 0 && rightRow == 0) return;
  // This empties the whole button, so both sides are set again below, even one whose row is 0.
  ClearSelectTextures();
  SetSelectIcon(0, leftRow);
  SetSelectIcon(1, rightRow);
}

// Gives the icons of SetGuide with left and right set, but leaves buttons 0 and 1 in whatever
// state they have.
void MenuFrame::SetGuideDefault() {
  ShowButton(2);
  ShowButton(3);
  ShowButton(kSelectIconButton);
  ClearSelectTextures();
  SetSelectIcon(0, 1);
  SetSelectIcon(1, 1);
}

void MenuFrame::ShowButton(int32_t index) {
  // A button already shown is left alone, so callers may repeat the call without restarting its
  // animation.
  if (!IsButtonIndex(index) || buttons_[index].shown || buttons_[index].composition == nullptr) return;
  CULComposition *button = buttons_[index].composition;
  button->SetVisible(true, true);
  RestartWidgetLayer(button->GetLayer());
  buttons_[index].shown = true;
}

// Hiding takes more than one call. The first starts the "out" label and drops the shown mark; a
// later call hides the composition once the layer has reached its last frame. A call in between
// changes nothing.
void MenuFrame::SetButtonOut(int32_t index) {
  if (!IsButtonIndex(index) || buttons_[index].composition == nullptr) return;
  CULComposition *button = buttons_[index].composition;
  TL2D::CLayerBase *layer = button->GetLayer();
  if (buttons_[index].shown) {
    if (layer != nullptr) layer->SetFrameLabel("out", true, true);
    buttons_[index].shown = false;
  } else if (layer != nullptr && layer->IsVisible() && layer->IsAtLastFrame()) {
    button->SetVisible(false, true);
  }
}

void MenuFrame::SetButtonShown(int32_t index, bool shown) {
  if (shown) {
    ShowButton(index);
  } else {
    SetButtonOut(index);
  }
}

void MenuFrame::SetSkipButtonVisible(bool visible) {
  // The shown mark is not touched, so ShowButton and SetButtonOut still act on the state they last
  // recorded.
  if (buttons_[1].composition != nullptr) buttons_[1].composition->SetVisible(visible, true);
}

bool MenuFrame::SetSelectIcon(int32_t side, int32_t row) {
  if (side < 0 || side >= kSides || row < 0 || row >= kMenuFrameIconRows) return false;
  const char *texture = kIconRows[row][side];
  // Leaves before the base clip is touched: side 1 with row 3 returns false and changes nothing.
  if (texture == nullptr) return false;
  CULComposition *button = buttons_[kSelectIconButton].composition;
  if (button != nullptr) GraphicUtility::SetMovieClipVisible(button->GetLayer(), kBaseClips[side], row != 0);
  return SetSelectTexture(kTextureClips[side], texture);
}

bool MenuFrame::SetSelectTexture(const char *path, const char *name) {
  CULComposition *button = buttons_[kSelectIconButton].composition;
  if (button == nullptr) return false;
  if (name != nullptr && std::strcmp(name, kEmptyIcon) == 0) name = "";
  CULTexture *texture = button->AddTexture(path, name, 0, 0, 0);
  if (texture == nullptr) return false;
  // A null name still adds the texture but leaves it hidden.
  texture->SetVisible(name != nullptr && name[0] != '\0');
  return true;
}

void MenuFrame::ClearSelectTextures() {
  if (buttons_[kSelectIconButton].composition != nullptr) buttons_[kSelectIconButton].composition->ClearTextures();
}
