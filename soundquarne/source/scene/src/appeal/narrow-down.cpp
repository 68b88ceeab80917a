// The narrow-down's folder wheels: entering and leaving their levels with
// the layers' animations, scrolling with wrap, the folder name and the
// page display of the card grid.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "myroom/myroom-local.h"
#include "scene-appeal-card-select.h"
#include "tl2d-graphic-utility.h"

namespace narrow_down {

// Keeps two wheels on three levels: 0 closed, 1 choosing a folder, 2 choosing a sub-folder in it.
// NarrowDownEnter and NarrowDownExit set target_ and request a state; the state functions play the
// layers' animations and change level_ only once the awaited label has passed. NarrowDownScroll
// moves the selection at once and leaves an offset that makes the plates glide after it. Update
// steps the state, lays out the plates and then shrinks the offsets, in that order.
constexpr int32_t kAppealSelectPackage = 66;
constexpr int32_t kFolderNamePriority = 11, kFolderNameAlign = 5;
constexpr float kFolderNameColor[4] = {84 / 255.0f, 87 / 255.0f, 84 / 255.0f, 1.0f};
// An offset of one slot falls under 0.01 at the twelfth update: 0.67 to the 11th is about 0.012,
// to the 12th about 0.008.
constexpr float kOffsetDecay = 0.67f, kOffsetSettled = 0.01f;
// Indexes into kAnimSets, so the order of that table must match; its entries 1 and 3 have no name
// here.
constexpr int32_t kSetIn = 0, kSetSubIn = 2, kSetSubOut = 4, kSetOut = 5, kSetWait = 6;
constexpr int32_t kGuideCategoryA = 22, kGuideFavorite = 23, kGuideRecent = 24, kGuideCategory = 25,
                  kGuideSeries = 26;

// The code reaches these layers by position: 0 folder, 1 folder_sub, 2 folder_shadow, 3
// folder_mark.
const GraphicUtility::LayerDefinition kNarrowDownLayers[] = {
    {kAppealSelectPackage, "folder", 11, 1, false},
    {kAppealSelectPackage, "folder_sub", 9, 1, false},
    {kAppealSelectPackage, "folder_shadow", 3, 1, false},
    {kAppealSelectPackage, "folder_mark", 10, 1, false},
};

// main goes to layers 0, 1 and 3, shadow to layer 2, and finished is the label layer 0 must pass.
// A null shadow leaves that layer alone; a null finished counts as done at once.
struct AnimSet {
  const char *main, *shadow, *finished;
};
const AnimSet kAnimSets[] = {
    {"in", nullptr, "loop"},           {"loop", nullptr, "loop"},       {"sub_in", "in", "sub_loop"},
    {"sub_loop", "loop", "sub_loop"}, {"sub_out", "out", "sub_outend"}, {"out", nullptr, "wait"},
    {"wait", nullptr, nullptr},
};

// The series' titles, oldest edition first; the artwork names them.
const char *const kSeriesNames[] = {"FIRST EDITION", "SECOND EDITION", "THIRD EDITION", "FOURTH EDITION",
                                    "KORALINE"};

void PlayLayerFrom(TL2D::CLayer *layer, const char *label) {
  if (layer == nullptr || label == nullptr) return;
  layer->SetPlaySpeed(1.0f);
  layer->SetVisible(true);
  layer->SetFrameLabel(label, true, true);
}

}  // namespace narrow_down

using namespace narrow_down;

// The display name of a sub-folder.
const char *GetAppealSubFolderName(int32_t filter) {
  if (filter == kAppealFilterAll) return "ALL";
  if (filter == kAppealFilterGenreA) return myroom::CurrentGuideText(kGuideCategoryA);
  if (filter == kAppealFilterGenreB) return "COLLABORATION";
  if (filter >= kAppealFilterSeriesFirst && filter <= kAppealFilterSeriesLast)
    return kSeriesNames[filter - kAppealFilterSeriesFirst];
  // Whatever is not matched above and is not the favourites filter gets the recent text, so a
  // caller must sort out -1 beforehand, as UpdateTitle does.
  return myroom::CurrentGuideText(filter == kAppealFilterFavorite ? kGuideFavorite : kGuideRecent);
}

const char *GetAppealFolderName(int32_t kind) {
  switch (kind) {
    case kAppealFolderAll: return "ALL";
    case kAppealFolderCategory: return myroom::CurrentGuideText(kGuideCategory);
    case kAppealFolderSeries: return myroom::CurrentGuideText(kGuideSeries);
    case kAppealFolderFavorite: return myroom::CurrentGuideText(kGuideFavorite);
    default: return myroom::CurrentGuideText(kGuideRecent);
  }
}

namespace AppealCardSelectComponent {

bool CAppealCardNarrowDownSelect::Create(int32_t filter) {
  CMenuComponentBase::Create(0);
  folders_ = BuildAppealCardFolders(filter, &folder_);
  layers_.Create(kNarrowDownLayers, 4, 0);
  layers_.StopAll();
  layers_.SetVisibleAll(false);
  folderName_.Setup(kFolderNamePriority, "", 0, 0, kFolderNameColor, false, 0, 0, 0, 0);
  folderName_.SetLayer(layers_.GetLayer(0));
  folderName_.SetPlaceholderPath("folder_name_usr");
  folderName_.SetFitToWidth(true);
  folderName_.SetAlignment(kFolderNameAlign);
  level_ = target_ = 0;
  folderOffset_ = subOffset_ = 0;
  // Needs the layers already created, as the plates take their anchors from the clips in layers 0
  // and 1.
  CreatePlates();
  CountAppealCardFolders(&folders_);
  LayoutNarrowDown(true);
  UpdateTitle();
  // The two clips have served as anchors; the plates now stand in their place.
  GraphicUtility::SetMovieClipVisible(layers_.GetLayer(0), "folder_fuda_usr", false);
  GraphicUtility::SetMovieClipVisible(layers_.GetLayer(1), "folder_sub_usr", false);
  PlayAnimSet(kSetWait);
  states_.Init(this, &CAppealCardNarrowDownSelect::StateFuncClosed);
  return true;
}

void CAppealCardNarrowDownSelect::Release() {
  for (CAppealCardNarrowDownFolder &plate : plates_) plate.Release();
  layers_.Release();
  folders_.clear();
}

bool CAppealCardNarrowDownSelect::Update() {
  states_.Step();
  // Laid out before the decay, so the first frame after a scroll still shows the plates in their
  // former slots.
  LayoutNarrowDown(false);
  folderOffset_ *= kOffsetDecay;
  subOffset_ *= kOffsetDecay;
  for (CAppealCardNarrowDownFolder &plate : plates_) plate.Update();
  folderName_.Refresh();
  return true;
}

void CAppealCardNarrowDownSelect::Draw() {
  // PlayLayerFrom and SetVisible can switch the mark layer on, so it is put out again at each
  // draw, even when the component is hidden.
  if (TL2D::CLayer *mark = layers_.GetLayer(3)) mark->SetVisible(false);
  if (!IsVisible()) return;
  for (CAppealCardNarrowDownFolder &plate : plates_) plate.Draw();
  folderName_.Draw();
}

void CAppealCardNarrowDownSelect::SetVisible(bool visible) {
  CMenuComponentBase::SetVisible(visible);
  for (int32_t index : {0, 3})
    if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->SetVisible(visible);
}

void CAppealCardNarrowDownSelect::PlayNarrowDownLabel(const char *label) {
  for (int32_t index : {0, 3}) PlayLayerFrom(layers_.GetLayer(index), label);
}

void CAppealCardNarrowDownSelect::SetPageDisplay(int32_t pageCount, int32_t currentPage) {
  int32_t digits[4];
  GetAppealCardPageDigits(pageCount, currentPage, digits);
  const char *const paths[4] = {"page_usr/nowpage0_usr", "page_usr/nowpage1_usr", "page_usr/all_page0_usr",
                                "page_usr/all_page1_usr"};
  // Digits 0 and 1 are the current page, 2 and 3 the page count: a 7 in slot 1 gives _pageb_7, in
  // slot 3 _pages_7.
  for (int32_t n = 0; n < 4; ++n) {
    char name[16];
    snprintf(name, sizeof name, n < 2 ? "_pageb_%d" : "_pages_%d", digits[n]);
    GraphicUtility::SetMovieClipTexture(layers_.GetLayer(0), paths[n], name);
  }
}

// A folder with a single sub-folder has nothing to choose, so level 1 does not open it. At level 2
// the answer is true, and NarrowDownEnter refuses by its own test.
bool CAppealCardNarrowDownSelect::CanEnterFolder() const {
  if (level_ != 1) return true;
  return folders_[folder_].subFolders.size() > 1;
}

int32_t CAppealCardNarrowDownSelect::GetCurrentSubFolderId() const {
  if (folder_ < 0 || folder_ >= static_cast<int32_t>(folders_.size())) return -1;
  const AppealCardFolder &folder = folders_[folder_];
  if (folder.current < 0 || folder.current >= static_cast<int32_t>(folder.subFolders.size())) return -1;
  return folder.subFolders[folder.current];
}

bool CAppealCardNarrowDownSelect::NarrowDownEnter() {
  if (!CanEnterFolder()) return false;
  // From level 2 the target stays 2, and the test below rejects it.
  target_ = std::min(level_ + 1, 2);
  if (target_ <= level_) return false;
  states_.SetNextState(&CAppealCardNarrowDownSelect::StateFuncEntering);
  return true;
}

void CAppealCardNarrowDownSelect::NarrowDownExit(bool closeAll) {
  target_ = closeAll ? 0 : std::max(level_ - 1, 0);
  states_.SetNextState(&CAppealCardNarrowDownSelect::StateFuncLeaving);
}

// A step of 1 gives the offset -1: the new entry's wheel plate is first placed one slot below the
// cursor, where it stood before, and glides up as the offset nears 0. Quick steps add up.
bool CAppealCardNarrowDownSelect::NarrowDownScroll(int32_t step) {
  if (step == 0 || level_ == 0) return false;
  if (level_ == 1) {
    folder_ = WrapAppealFolderPosition(folder_, step, static_cast<int32_t>(folders_.size()));
  } else {
    AppealCardFolder &folder = folders_[folder_];
    folder.current = WrapAppealFolderPosition(folder.current, step, static_cast<int32_t>(folder.subFolders.size()));
  }
  *LevelOffset() -= static_cast<float>(step);
  UpdateTitle();
  states_.SetNextState(&CAppealCardNarrowDownSelect::StateFuncScrolling);
  return true;
}

void CAppealCardNarrowDownSelect::PlayAnimSet(int32_t set) {
  for (int32_t index : {0, 1, 3}) PlayLayerFrom(layers_.GetLayer(index), kAnimSets[set].main);
  PlayLayerFrom(layers_.GetLayer(2), kAnimSets[set].shadow);
}

bool CAppealCardNarrowDownSelect::IsAnimSetFinished(int32_t set) const {
  const char *label = kAnimSets[set].finished;
  return label == nullptr || GraphicUtility::IsLayerPastLabel(layers_.GetLayer(0), label, -1);
}

void CAppealCardNarrowDownSelect::UpdateTitle() {
  const int32_t sub = GetCurrentSubFolderId();
  folderName_.SetText("[c:FFFFFFFF][sz:18]%s", sub >= 0 ? GetAppealSubFolderName(sub) : "");
}

void CAppealCardNarrowDownSelect::StateFuncEntering() {
  const int32_t set = target_ == 1 ? kSetIn : kSetSubIn;
  if (states_.IsFirstFrame()) {
    PlayAnimSet(set);
    if (target_ == 1) CountAppealCardFolders(&folders_);
    // Plates 0 to 9 are the folder wheel and 10 to 19 the sub-folder wheel, the cursor's plate
    // first in both.
    ShowWheel(target_ == 1 ? 0 : kNarrowDownWheelPlates + 1, true);
    const int32_t priorities[4] = {6, 9, 3, 2};
    for (int32_t index = 0; index < 4; ++index)
      if (TL2D::CLayer *layer = layers_.GetLayer(index)) layer->SetPriority(priorities[index]);
    folderName_.SetPriority(6);
    return;
  }
  if (!IsAnimSetFinished(set)) return;
  // level_ keeps its old value while the animation runs.
  level_ = target_;
  states_.SetNextState(&CAppealCardNarrowDownSelect::StateFuncSettled);
}

void CAppealCardNarrowDownSelect::StateFuncScrolling() {
  if (states_.IsFirstFrame()) {
    plates_[level_ == 2 ? kNarrowDownWheelPlates + 1 : 0].RestartNarrowDownLoop();
    return;
  }
  float *offset = LevelOffset();
  if (std::fabs(*offset) >= kOffsetSettled) return;
  *offset = 0;
  states_.SetNextState(&CAppealCardNarrowDownSelect::StateFuncSettled);
}

void CAppealCardNarrowDownSelect::StateFuncLeaving() {
  if (states_.IsFirstFrame()) {
    PlayAnimSet(kSetOut);
    // Played after kSetOut, so from level 2 the sub_out labels replace the out labels just set.
    if (target_ == 1 || level_ == 2) PlayAnimSet(kSetSubOut);
    ShowWheel(level_ == 2 ? kNarrowDownWheelPlates + 1 : 0, false);
    UpdateTitle();
    return;
  }
  // Closing from level 2 takes two rounds: the first ends with level_ 1 and requests this same
  // state again, whose first frame then plays kSetOut and hides the folder wheel. Going back to
  // level 1 ends after the first.
  if (level_ == 2) {
    if (!IsAnimSetFinished(target_ == 1 ? kSetSubIn : kSetSubOut)) return;
    level_ = 1;
    subOffset_ = 0;
    if (target_ == 1) {
      states_.SetNextState(&CAppealCardNarrowDownSelect::StateFuncSettled);
    } else {
      states_.SetNextState(&CAppealCardNarrowDownSelect::StateFuncLeaving);
    }
    return;
  }
  if (!IsAnimSetFinished(kSetOut)) return;
  level_ = 0;
  // A glide cut short must not carry over into the next opening.
  folderOffset_ = subOffset_ = 0;
  states_.SetNextState(&CAppealCardNarrowDownSelect::StateFuncClosed);
}

}  // namespace AppealCardSelectComponent
