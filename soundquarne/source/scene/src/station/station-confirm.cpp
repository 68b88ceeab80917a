// The gacha's yes/no window: the question with the total price of the
// chosen draws, or the question whether to leave the gacha. It only shows;
// the select moves its highlight and decides.
#include <algorithm>

#include "gamehelper-appeal-draw.h"
#include "scene-station.h"
#include "station/station-local.h"
#include "tl2d-graphic-utility.h"

namespace station {

namespace {

// Shows the window's movie, its price digits and the yes/no highlight, and reports when the movie
// is over. Open picks the question and starts the entrance, which passes by itself into a loop
// that lasts until the window is told to decide. StateFuncDecide plays the closing part, hides the
// layers and sets ended_, which Open clears again. Create has to succeed first, since the other
// methods work on its layer.
const char *const kConfirmPriceClips[7] = {"sta_6_usr", "sta_5_usr", "sta_4_usr", "sta_3_usr",
                                           "sta_2_usr", "sta_1_usr", "sta_0_usr"};

}  // namespace

bool CStationMenuGachaConfirmWindow::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  static const GraphicUtility::LayerDefinition kWindow = {kShopPackage, "gacha_confirmation", 40, 0, false};
  // Failing here leaves the highlights and the price digits without a setup, and the state holder
  // without a first state.
  if (!layers_.Create(&kWindow, 1, 0)) return false;
  layers_.SetScaleAll(kShopScale);
  TL2D::CLayer *layer = layers_.GetLayer(0);
  yes_.Setup(layer, "yes_decide", nullptr, 0, 0, 0);
  no_.Setup(layer, "no_decide", nullptr, 0, 0, 0);
  price_.Setup(layer, 7, false, true, kConfirmPriceClips, "num_%d", nullptr, nullptr);
  states_.Init(this, &CStationMenuGachaConfirmWindow::StateFuncIdle);
  return true;
}

void CStationMenuGachaConfirmWindow::Release() {
  price_.Release();
  yes_.Release();
  no_.Release();
  layers_.Release();
}

bool CStationMenuGachaConfirmWindow::Update() {
  states_.Step();
  price_.Update();
  return IsActive();
}

void CStationMenuGachaConfirmWindow::Draw() {
  for (CULTexture *binding : {&yes_, &no_}) {
    binding->Reset();
    binding->Draw();
  }
  price_.Draw();
}

// A kind of -1 asks about leaving: the digits are hidden and count is not used. Any other kind
// asks about buying count draws.
void CStationMenuGachaConfirmWindow::Open(int32_t kind, int32_t count) {
  TL2D::CLayer *layer = layers_.GetLayer(0);
  const bool leaving = kind == -1;
  GraphicUtility::SetMovieClipVisible(layer, "shop_text_07_usr", !leaving);
  GraphicUtility::SetMovieClipVisible(layer, "apca_end_usr", leaving);
  price_.SetDigitVisible(!leaving);
  if (!leaving) {
    // Widened before the multiplication, so that a large count and price cannot overflow 32 bits.
    const int64_t total = static_cast<int64_t>(count) * GetGeneratorPrice(kind);
    price_.SetValue(StationShownBalance(total), 10);
  }
  ended_ = false;
  states_.SetNextState(&CStationMenuGachaConfirmWindow::StateFuncIn);
}

// Row 1 is no and any other value is yes; the result tells whether no is highlighted.
bool CStationMenuGachaConfirmWindow::SetCursor(int32_t row) {
  const bool no = row == 1;
  yes_.SetVisible(!no);
  no_.SetVisible(no);
  yesHighlighted_ = !no;
  return no;
}

void CStationMenuGachaConfirmWindow::StateFuncIn() {
  TL2D::CLayer *layer = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) {
    // The highlight starts on yes, as the gacha select's own cursor does when it opens the window.
    SetCursor(0);
    if (layer != nullptr) layer->SetPlaySpeed(1.0f);
    ShowLayerFrom(layer, "gacha_choice_in");
  }
  if (IsLayerPast(layer, "gacha_choice_loop")) states_.SetNextState(&CStationMenuGachaConfirmWindow::StateFuncChoose);
}

void CStationMenuGachaConfirmWindow::StateFuncChoose() {
  TL2D::CLayer *layer = layers_.GetLayer(0);
  // Going back to the loop label here keeps the movie from running on into its closing part before
  // a choice is made.
  if (layer != nullptr && GraphicUtility::IsLayerAtLabel(layer, "gacha_decide", -2))
    layer->SetFrameLabel("gacha_choice_loop", true, true);
}

void CStationMenuGachaConfirmWindow::StateFuncDecide() {
  TL2D::CLayer *layer = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) ShowLayerFrom(layer, "gacha_decide");
  if (!IsLayerAtEnd(layer)) return;
  // The window is hidden before ended_ is set, so whoever waits for the end finds it already gone.
  layers_.SetVisibleAll(false);
  ended_ = true;
  states_.SetNextState(&CStationMenuGachaConfirmWindow::StateFuncIdle);
}

}  // namespace station
