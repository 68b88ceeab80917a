// One name plate of the narrow-down's wheels: its frame (the one under the
// cursor has its own movie), the folder picture for the kind, the count of
// owned cards and the name, coming in and going out with its layer.
#include <algorithm>
#include <cstdio>

#include "scene-appeal-card-select.h"
#include "tl2d-graphic-utility.h"
#include "ui-default-font-set.h"

namespace narrow_down_plate {

// Runs one plate through hidden, coming in, shown and going out, with states_ stepped from Update
// and the layer's frame labels deciding when an animation is over. Create builds the layer first,
// because the digits and the name attach to it. SetNarrowDownPlate can be called at each layout,
// as it returns early for a folder already shown. Showing and hiding just request a state; the
// state functions then switch the layer on and off.
constexpr int32_t kPlatePackage = 66;
constexpr int32_t kCursorPlate = 1;
constexpr int32_t kCursorCountRoll = 10;
constexpr int32_t kLoopLeadFrames = 30;
constexpr int32_t kNameEndsAtRight = 2 | 4;
constexpr char kPlateNamePrefix[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:24]";
const char *const kCountPaths[] = {"track_num_0001_usr", "track_num_0010_usr", "track_num_0100_usr",
                                   "track_num_1000_usr"};
constexpr float kPlateNameColor[4] = {1, 1, 1, 1};

// Kinds 0, 3 and 4 (all, favourites, recent) share the plain folder.
const char *FolderPictureSuffix(int32_t kind) {
  if (kind == kAppealFolderCategory) return "_b";
  if (kind == kAppealFolderSeries) return "";
  return "_d";
}

}  // namespace narrow_down_plate

using namespace narrow_down_plate;

namespace AppealCardSelectComponent {

bool CAppealCardNarrowDownFolder::Create(int32_t type, int32_t priority) {
  CMenuComponentBase::Create(priority);
  type_ = type;
  const GraphicUtility::LayerDefinition frame = {
      kPlatePackage, type == kCursorPlate ? "folder_frame_select" : "folder_frame", priority, 0, false};
  layer_.Create(&frame, 1, 0);
  layer_.StopAll();
  // Stays hidden until StateFuncComingIn makes the layer visible.
  layer_.SetVisibleAll(false);
  count_.Setup(GetLayer(), 4, true, false, kCountPaths, "track_num_%d", nullptr, nullptr);
  count_.SetFillTexture("track_num_0_trans");
  name_.Setup(priority, "", 0, 0, kPlateNameColor, false, 0, 0, 0, 0);
  name_.SetFontSet(GetDefaultFontSet());
  name_.SetLayer(GetLayer());
  name_.SetPlaceholderPath("name_usr");
  name_.SetFitToWidth(true);
  // The name ends at its placeholder's right edge, however long it is.
  name_.SetAlignment(kNameEndsAtRight);
  // A kind of 0 or more differs from -1, so its first fill goes through even without force.
  shownKind_ = shownSubFolder_ = -1;
  states_.Init(this, &CAppealCardNarrowDownFolder::StateFuncHidden);
  return true;
}

void CAppealCardNarrowDownFolder::Release() {
  count_.Release();
  layer_.Release();
  type_ = -1;
}

bool CAppealCardNarrowDownFolder::Update() {
  states_.Step();
  count_.Update();
  name_.Refresh();
  return true;
}

// Only the digits and the name are drawn here, and a hidden plate skips them so they do not float
// without their frame.
void CAppealCardNarrowDownFolder::Draw() {
  if (IsNarrowDownPlateHidden()) return;
  count_.Draw();
  name_.Draw();
}

void CAppealCardNarrowDownFolder::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  if (TL2D::CLayer *layer = GetLayer()) layer->SetVisible(visible);
}

void CAppealCardNarrowDownFolder::SetPosition(float x, float y) {
  CMenuComponentBase::SetPosition(x, y);
  if (TL2D::CLayer *layer = GetLayer()) layer->SetPosition(x, y);
}

// Goes through SetPosition, so the layer moves along with the component's own position.
void CAppealCardNarrowDownFolder::SetX(float x) { SetPosition(x, GetY()); }

void CAppealCardNarrowDownFolder::SetY(float y) { SetPosition(GetX(), y); }

// The plate is known by kind and subFolder alone: a change in just the count, name or highlight
// needs force to show. Plates of the folder wheel pass -1 as subFolder, those of the sub-folder
// wheel the filter's id.
void CAppealCardNarrowDownFolder::SetNarrowDownPlate(int32_t count, const char *name, int32_t kind,
                                                     int32_t subFolder, int32_t subFolders, bool highlight,
                                                     bool force) {
  if (!force && kind == shownKind_ && subFolder == shownSubFolder_) return;
  shownKind_ = kind;
  shownSubFolder_ = subFolder;
  TL2D::CLayer *layer = GetLayer();
  const bool cursor = type_ == kCursorPlate;
  char picture[32];
  // The cursor's plate on a category folder gives sel_folder_fuda2_b, a wheel plate on a series
  // folder plain sel_folder_fuda.
  snprintf(picture, sizeof picture, "sel_folder_fuda%s%s", cursor ? "2" : "", FolderPictureSuffix(kind));
  GraphicUtility::SetMovieClipTexture(layer, "fuda", picture);
  const char *subPicture = !cursor ? "ap_sel_folder_subtx_s" : highlight ? "ap_sel_folder_subtx2" : "ap_sel_folder_subtx";
  GraphicUtility::SetMovieClipTexture(layer, "data/sub_tx", subPicture);
  count_.SetValue(count, cursor ? kCursorCountRoll : 0);
  name_.SetText("%s%s", kPlateNamePrefix, name != nullptr ? name : "");
  // Sub-folder plates pass 0 and so take s1, as does a folder with a single sub-folder.
  GraphicUtility::SetMovieClipFrameLabel(layer, "data", subFolders > 1 ? "s2" : "s1", false);
}

// The name's clip is set once from the anchor and SetPosition leaves it there, so a gliding
// plate's name is cut to the anchor's rectangle rather than to its own.
void CAppealCardNarrowDownFolder::PlaceNarrowDownPlate(const TL2D::IntRect &anchor) {
  TL2D::CLayer *layer = GetLayer();
  if (layer == nullptr) return;
  layer->SetRect(&anchor);
  layer->SetLayerBit11(true);
  name_.clipOn = true;
  name_.clip[0] = anchor.x;
  name_.clip[1] = anchor.y;
  name_.clip[2] = anchor.width;
  name_.clip[3] = anchor.height;
}

void CAppealCardNarrowDownFolder::ShowNarrowDownPlate() {
  states_.SetNextState(&CAppealCardNarrowDownFolder::StateFuncComingIn);
}

// An already hidden plate keeps its state rather than playing its way out again.
void CAppealCardNarrowDownFolder::HideNarrowDownPlate() {
  if (IsNarrowDownPlateHidden()) return;
  states_.SetNextState(&CAppealCardNarrowDownFolder::StateFuncGoingOut);
}

void CAppealCardNarrowDownFolder::RestartNarrowDownLoop() {
  TL2D::CLayer *layer = GetLayer();
  if (type_ != kCursorPlate || layer == nullptr) return;
  TL2D::CMovieClip *root = layer->GetRootClip();
  // Starts 30 frames before the loop label: a loop at 200 gives frame 170, and one at 12 gives 0
  // instead of -18.
  root->SetFrame(std::max(root->GetLabelFrame("loop") - kLoopLeadFrames, 0), false, true);
}

void CAppealCardNarrowDownFolder::GetPlateSize(int32_t *width, int32_t *height) const {
  *width = *height = 0;
  if (TL2D::CLayer *layer = GetLayer()) layer->GetSize(width, height);
}

void CAppealCardNarrowDownFolder::StateFuncComingIn() {
  TL2D::CLayer *layer = GetLayer();
  if (layer == nullptr) return;
  // The first step only starts the animation; the label is tested from the next step on.
  if (states_.IsFirstFrame()) {
    layer->SetVisible(true);
    layer->SetPlaySpeed(1.0f);
    layer->SetFrameLabel("in", true, true);
    return;
  }
  if (GraphicUtility::IsLayerPastLabel(layer, "loop", 0))
    states_.SetNextState(&CAppealCardNarrowDownFolder::StateFuncShown);
}

void CAppealCardNarrowDownFolder::StateFuncGoingOut() {
  TL2D::CLayer *layer = GetLayer();
  if (layer == nullptr) return;
  if (states_.IsFirstFrame()) {
    layer->SetPlaySpeed(1.0f);
    layer->SetFrameLabel("out", true, true);
    return;
  }
  if (!GraphicUtility::IsLayerPastLabel(layer, "out_end", 0)) return;
  // The layer stays visible until out_end has passed, so the way out is seen in full.
  layer->SetVisible(false);
  states_.SetNextState(&CAppealCardNarrowDownFolder::StateFuncHidden);
}

}  // namespace AppealCardSelectComponent
