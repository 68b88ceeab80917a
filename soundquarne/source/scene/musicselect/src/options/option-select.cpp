// The option panel's six layers (a pane per item and the background),
// their build for a layout type and the slide between the panes. Without
// package 35 the states still run and every wait ends at once.
#include <algorithm>
#include <cmath>

#include "gamehelper-events.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamedata-manager.h"
#include "musicselect-option-select.h"
#include "tl2d-package-table.h"
#include "ui-default-font-set.h"

namespace MusicSelectComponent {
namespace {

// Runs the sliding option panel. Open and Close only request a state; Update steps it, moves the
// panes and refreshes the one text. MoveCursor changes the current item at once and leaves the
// distance still to slide in offset_, which ShowPanes shrinks on each update. Build sets layout_,
// items_, the layers and the text together, so a new layout has to go through it as a whole.
constexpr int32_t kOptionPackage = 35, kBackground = kOptionItems, kPaneCount = kOptionItems + 1;
constexpr int32_t kPanePriority = 41, kBackgroundPriority = 42, kTextPriority = 40, kCloudOffParam = 38;
constexpr float kOffsetDecay = 0.7f, kOffsetRest = 0.001f;
constexpr int32_t kFirstLayoutY = -60, kOtherLayoutY = -180;
const char *const kNameTextures[kOptionItems] = {"op_tx01", "op_tx02", "op_tx03", "op_tx04", "op_tx05"};
const char *const kPageMovies[kOptionItems] = {"pan1", "pan2", "pan3", "pan4", "pan5"};
const char *const kPaneMovies[kOptionItems] = {"option_rate", "option_line", "option_earlylate", "option_mr",
                                               "option_cloud"};
const float kTextColour[4] = {1, 1, 1, 1};

bool cloud_link_offered() { return IsEventActive("CLOUD_LINK_ENABLE"); }
bool ars_allowed() { return IsArsAllowed(GetStartKind()); }

void play_panes(const GraphicUtility::CLayerSet &layers, const char *label) {
  for (int32_t index = 0; index < kPaneCount; ++index)
    if (TL2D::CLayer *layer = layers.GetLayer(index)) {
      layer->SetFrameLabel(label, false, true);
      layer->Play(true);
    }
}

}  // namespace

CMusicOptionSelect::CMusicOptionSelect() { state_.Init(this, &CMusicOptionSelect::StateFuncClosed); }

CMusicOptionSelect::~CMusicOptionSelect() { Release(); }

bool CMusicOptionSelect::Setup() {
  Release();
  Create(0);
  current_ = 0;
  offset_ = 0;
  Build(1);
  state_.Init(this, &CMusicOptionSelect::StateFuncClosed);
  return true;
}

void CMusicOptionSelect::Release() {
  // The text is attached to pane 2's layer, so it lets go before the layers are released.
  earlyLate_.SetLayer(nullptr);
  layers_.Release();
}

bool CMusicOptionSelect::ListHas(int32_t item) const {
  return std::find(items_.begin(), items_.end(), item) != items_.end();
}

void CMusicOptionSelect::Build(int32_t layout) {
  Release();
  layout_ = layout;
  items_ = MakeOptionItems(layout, cloud_link_offered());
  // The cursor stays on its item when the new layout still lists it. Otherwise it goes to the
  // first one, for example from 0 to 1 for layout 2.
  if (!items_.empty() && !ListHas(current_)) current_ = items_.front();
  // layout_ and items_ are already set at this point, so MoveCursor works even when no layer gets
  // created.
  if (!FindLoadedGraphicPackage(kOptionPackage)) return;
  layers_.Allocate(kPaneCount);
  for (int32_t item = 0; item < kOptionItems; ++item)
    layers_.CreateLayerAt(item, kOptionPackage, "option_window", kPanePriority, 1, false);
  layers_.CreateLayerAt(kBackground, kOptionPackage, "option_bg", kBackgroundPriority, 1, false);
  for (int32_t item = 0; item < kOptionItems; ++item) PreparePane(item);
  int32_t y = layout == 1 ? kFirstLayoutY : kOtherLayoutY;
  for (int32_t index = 0; index < kPaneCount; ++index)
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->SetPosition(0, y);
  earlyLate_.SetupWithFontSet(GetDefaultFontSet(), kTextPriority, "", 0, 0, kTextColour, false, 0, 0, 0, 0);
  earlyLate_.SetLayer(GetPane(2));
  earlyLate_.SetPlaceholderPath("option/tx_usr");
}

void CMusicOptionSelect::PreparePane(int32_t item) {
  TL2D::CLayer *pane = GetPane(item);
  if (!pane) return;
  const char *movie = item == 0 && ars_allowed() ? "option_rate_ars" : kPaneMovies[item];
  GraphicUtility::AttachPackageMovieToClip(pane, "option", kOptionPackage, movie);
  auto at = std::find(items_.begin(), items_.end(), item);
  int32_t n = (int32_t)items_.size(), k = (int32_t)(at - items_.begin());
  // The neighbours wrap round the list: with items 1, 2, 3, item 1 has k 0 and n 3, so its left
  // name is item 3's op_tx04 and its right name item 2's op_tx03. The end test also keeps an empty
  // list from reaching the remainder by 0.
  const char *left = at == items_.end() ? kNameTextures[0] : kNameTextures[items_[(k + n - 1) % n]];
  const char *right = at == items_.end() ? kNameTextures[0] : kNameTextures[items_[(k + 1) % n]];
  GraphicUtility::SetMovieClipTexture(pane, "op_name_l/tx01", left);
  GraphicUtility::SetMovieClipTexture(pane, "op_name_r/tx01", right);
  GraphicUtility::AttachPackageMovieToClip(pane, "pan", kOptionPackage, kPageMovies[item]);
  // The dots are children of the movie attached just above, so the attach has to come first. Only
  // items in the list keep their dot.
  for (int32_t dot = 0; dot < kOptionItems; ++dot)
    GraphicUtility::SetMovieClipVisible(pane, (std::string("pan/") + kPageMovies[dot]).c_str(), ListHas(dot));
}

void CMusicOptionSelect::Open(int32_t layout) {
  // Opening with the same layout keeps the layers and the cursor's item.
  if (layout != layout_) Build(layout);
  state_.SetNextState(&CMusicOptionSelect::StateFuncOpen);
}

void CMusicOptionSelect::Close() { state_.SetNextState(&CMusicOptionSelect::StateFuncClose); }

bool CMusicOptionSelect::MoveCursor(int32_t steps) {
  if (steps == 0 || layout_ == 0 || !ListHas(current_)) return false;
  int32_t n = (int32_t)items_.size();
  int32_t k = (int32_t)(std::find(items_.begin(), items_.end(), current_) - items_.begin());
  // Adding n before the second remainder handles steps to the left: with n 3, k 0 and steps -1 the
  // first remainder is -1 and the result 2, the last item.
  int32_t next = items_[((k + steps) % n + n) % n];
  if (next == current_) return false;
  current_ = next;
  // The cursor has already jumped, so the offset takes the opposite amount and, between adjacent
  // item numbers, the panes start from where they stood. Steps made during a slide add up.
  offset_ -= (float)steps;
  return true;
}

bool CMusicOptionSelect::Update() {
  state_.Step();
  // The state runs first, so an offset_ reset on the first frame of opening or closing is in place
  // before the panes are positioned.
  if (IsShown() && layout_ != 0) ShowPanes();
  earlyLate_.Refresh();
  return IsActive();
}

void CMusicOptionSelect::Draw() {
  if (IsShown()) earlyLate_.Draw();
}

void CMusicOptionSelect::ShowPanes() {
  // After one step to the right the offset runs -0.7, -0.49 and so on, which puts the new pane
  // about 756 and then 529 to the right of its place. On the 20th update it falls below 0.001 and
  // snaps to 0.
  offset_ *= kOffsetDecay;
  if (std::fabs(offset_) < kOffsetRest) offset_ = 0;
  const PlayerSettingData *settings = GetPlayerSettingRecord();
  for (int32_t item = 0; item < kOptionItems; ++item) {
    TL2D::CLayer *pane = GetPane(item);
    if (!pane) continue;
    pane->SetPosition(OptionPaneX(current_, offset_, item), pane->GetPivotY());
    // Without a settings record the panes still slide but keep what they last showed.
    if (!settings) continue;
    OptionPaneView view = MakeOptionPaneView(item, *settings, ars_allowed(), GetPlayerMainParam(kCloudOffParam) == 1);
    for (const OptionPanePart &part : view.parts) {
      GraphicUtility::SetMovieClipVisible(pane, part.path.c_str(), part.visible);
      // An empty texture name means that only the visibility is set.
      if (!part.texture.empty()) GraphicUtility::SetMovieClipTexture(pane, part.path.c_str(), part.texture.c_str());
    }
    if (!view.text.empty()) earlyLate_.SetText("%s", view.text.c_str());
  }
}

void CMusicOptionSelect::StateFuncOpen() {
  if (state_.IsFirstFrame()) {
    play_panes(layers_, "in");
    current_ = std::clamp(current_, 0, kOptionItems);
    offset_ = 0;
  }
  TL2D::CLayer *pane = GetPane(current_);
  // play_panes starts all layers on the same frame, so watching the current pane is enough.
  if (layout_ != 0 && (!pane || pane->IsPastLabel("loop"))) state_.SetNextState(&CMusicOptionSelect::StateFuncShown);
}

void CMusicOptionSelect::StateFuncClose() {
  if (state_.IsFirstFrame()) {
    play_panes(layers_, "out");
    current_ = std::clamp(current_, 0, kOptionItems);
    offset_ = 0;
  }
  TL2D::CLayer *pane = GetPane(current_);
  if (layout_ == 0 || (pane && !pane->IsPastLabel("out_end"))) return;
  for (int32_t index = 0; index < kPaneCount; ++index)
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->Stop(false);
  state_.SetNextState(&CMusicOptionSelect::StateFuncClosed);
}

}  // namespace MusicSelectComponent
