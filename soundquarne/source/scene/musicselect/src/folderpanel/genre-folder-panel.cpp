// The folder plate: six layouts by the record's type, each a table of
// text slots on its own movie, the grey frame of a folder that cannot be
// opened, and its in and out animations.
#include <string>

#include "gamehelper-player.h"
#include "musicselect-folder-panel.h"
#include "musicselect-music-panel.h"
#include "tl2d-graphic-utility.h"
#include "ui-default-font-set.h"

namespace {

// Draws one folder's plate from a layer it owns, texts laid on that layer's clips and a grey
// frame. SetFolder stores the folder and count and calls Refresh, which rebuilds the layer when
// the folder's type needs another movie and then makes the texts anew. Clip rectangle, alpha and
// select mode are kept in members so that Refresh can apply them to a rebuilt layer. Open and
// Close request states that Update steps through: in to shown, and out to idle.
constexpr int32_t kPlatePriority = 73;
constexpr int32_t kTextPriority = 72, kReasonPriority = 70, kGreyPriority = 71;
constexpr int32_t kOutFrames = 6;
constexpr int32_t kLayoutCount = 6;
constexpr int32_t kMixFolderId = 105;
constexpr int32_t kMixLimitParam = 51;
const float kPlateTextColour[4] = {1, 1, 1, 1};

enum Slot { kParentName, kName, kCaption, kCount, kReason };
struct TextSlot {
  Slot slot;
  const char *clip;
  const char *markup;
};
const TextSlot kReasonSlot = {kReason, "erabenai_tx_usr", "[sz:22][c:ffffff]"};
// Indexed by the folder's type. The movie's number is one higher, so type 2 uses genre_folder_3,
// and the clip names of an entry must exist on that movie.
const std::vector<TextSlot> kLayouts[kLayoutCount] = {
    {{kName, "genrename_main_usr", "[sz:24][ds:-1][dsc:02e3e7][ds:1][dsc:f04180]"},
     {kCaption, "setsumei_usr", "[sz:20][c:ffffff]"},
     {kCount, "kyokusu_usr", "[sz:24][c:ffffff]"},
     kReasonSlot},
    {{kParentName, "genrename_main_usr", "[sz:14][c:ffffff]"},
     {kName, "genrename_sub_usr", "[sz:30][c:000000][ds:-1][dsc:02e3e7][ds:1][dsc:f04180]"},
     {kCaption, "setsumei_usr", "[sz:20][c:383838]"},
     {kCount, "kyokusu_usr", "[sz:24][c:383838]"},
     kReasonSlot},
    {{kParentName, "midasi3_usr", "[sz:15][c:383838]"},
     {kName, "midasi1_usr", "[sz:36][c:000000]"},
     {kCaption, "midasi2_usr", "[sz:20][c:383838]"},
     kReasonSlot},
    {{kCaption, "setsumei_usr", "[sz:20][c:ffffff]"}, {kCount, "kyokusu_usr", "[sz:24][c:ffffff]"}, kReasonSlot},
    {{kCaption, "setsumei_usr", "[sz:20][c:ffffff]"}, {kCount, "kyokusu_usr", "[sz:24][c:ffffff]"}, kReasonSlot},
    {{kCaption, "setsumei_usr", "[sz:20][c:ffffff]"}, kReasonSlot},
};

std::string slot_value(const MusicFolder &folder, int32_t count, Slot slot) {
  switch (slot) {
    case kParentName: return folder.parentName;
    case kName: return folder.name;
    case kCaption: return folder.caption;
    // The MIX folder shows its count against a limit from the player's data: 12 with a limit of 30
    // gives "12/30", while another folder shows just "12".
    case kCount:
      if (folder.folderId == kMixFolderId)
        return std::to_string(count) + "/" + std::to_string(GetPlayerMainParam(kMixLimitParam));
      return std::to_string(count);
    case kReason: return CheckFolderSelectable(folder).message;
  }
  return std::string();
}

bool is_empty_folder(const MusicFolder &folder) { return folder == GetEmptyFolder(); }

}  // namespace

CGenreFolderPanel::CGenreFolderPanel() : folder_(GetEmptyFolder()) {
  GraphicUtility::CreateLayerByPackageId(&layer_, kMusicSelectPackage, "genre_folder_1", kPlatePriority, 1, true);
  Refresh();
  state_.Init(this, &CGenreFolderPanel::StateFuncIdle);
}

CGenreFolderPanel::~CGenreFolderPanel() {
  // The texts and the frame were set up on the layer, so they go before it is destroyed.
  texts_.clear();
  greyFrame_.Release();
  if (layer_) layer_->Destroy();
}

void CGenreFolderPanel::SetFolder(const MusicFolder &folder, int32_t count, bool force) {
  // A negative count neither counts as a change nor replaces the stored one.
  bool changed = !(folder == folder_) || (count >= 0 && count != count_);
  if (!force && !changed) return;
  folder_ = folder;
  if (count >= 0) count_ = count;
  if (!layer_) return;
  // The empty folder only hides the plate; its old texts stay until a later folder refreshes them.
  if (is_empty_folder(folder_)) {
    layer_->SetVisible(false);
    return;
  }
  layer_->SetVisible(true);
  Refresh();
  // Refresh may have swapped the layer, so a plate that is not idle is put at its loop again.
  if (!IsIdle()) layer_->SetFrameLabel("loop", false, true);
}

void CGenreFolderPanel::Open(const MusicFolder &folder) {
  // The folder is set before the state, so the in animation starts on the layer that Refresh may
  // have rebuilt. The count is 1 until a later SetFolder brings another.
  SetFolder(folder, 1, false);
  state_.SetNextState(&CGenreFolderPanel::StateFuncIn);
}

void CGenreFolderPanel::Close() { state_.SetNextState(&CGenreFolderPanel::StateFuncOut); }
bool CGenreFolderPanel::IsShown() const { return state_.IsState(&CGenreFolderPanel::StateFuncShown); }
bool CGenreFolderPanel::IsIdle() const { return state_.IsState(&CGenreFolderPanel::StateFuncIdle); }

void CGenreFolderPanel::ShowCaptions() {
  GraphicUtility::SetMovieClipVisible(layer_, "f_select_usr", selectMode_ == 0);
  GraphicUtility::SetMovieClipVisible(layer_, "f_sentakuji_usr", selectMode_ == 1);
}

void CGenreFolderPanel::SetSelectMode(uint8_t mode) {
  if (mode == selectMode_) return;
  selectMode_ = mode;
  if (layer_) ShowCaptions();
}

void CGenreFolderPanel::SetPosition(float x, float y) {
  if (layer_) layer_->SetPosition(x, y);
}

void CGenreFolderPanel::SetAlpha(float alpha) {
  alpha_ = alpha;
  if (layer_) layer_->SetMultiplyColor(alpha, 1, 1, 1);
}

void CGenreFolderPanel::SetClipRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  rect_ = {x, y, width, height};
  if (layer_) layer_->SetRect(&rect_);
}

void CGenreFolderPanel::Refresh() {
  if (!layer_) return;
  greyFrame_.Release();
  texts_.clear();
  bool visible = layer_->IsVisible();
  int32_t layout = folder_.type;
  // A type outside 0 to 5 leaves the plate without texts or grey frame, since both were dropped
  // above.
  if (layout < 0 || layout >= kLayoutCount) return;
  if (layout != layout_) {
    // Each layout is a movie of its own: the plate's layer is made anew on it.
    const std::string movie = "genre_folder_" + std::to_string(layout + 1);
    // On failure layout_ keeps its old value, so the next Refresh tries the rebuild again.
    if (!GraphicUtility::RebuildLayerByPackageId(&layer_, movie.c_str(), kMusicSelectPackage)) return;
    layout_ = layout;
    if (rect_.width > 0) layer_->SetRect(&rect_);
    layer_->SetMultiplyColor(alpha_, 1, 1, 1);
  }
  for (const TextSlot &slot : kLayouts[layout]) {
    auto text = std::make_unique<CULKazariFont>();
    int32_t priority = slot.slot == kReason ? kReasonPriority : kTextPriority;
    std::string shown = slot.markup + slot_value(folder_, count_, slot.slot);
    text->Setup(priority, nullptr, 0, 0, kPlateTextColour, false, 0, 0, 0, 0);
    // Passed as an argument so that a percent sign in a folder's name is not read as a format.
    text->SetText("%s", shown.c_str());
    text->SetLayer(layer_);
    text->SetPlaceholderPath(slot.clip);
    text->SetFitToWidth(true);
    texts_.push_back(std::move(text));
  }
  // Puts back the visibility noted before the rebuild; SetFolder turns it on before calling
  // Refresh, so it carries over.
  layer_->SetVisible(visible);
  ShowCaptions();
  GraphicUtility::SetMovieClipTexture(layer_, "erabenai_usr", "s_frame_folder_gray");
  greyFrame_.Setup(layer_, "erabenai_usr", kGreyPriority, "s_frame_folder_gray", 0, 0, 0);
  greyFrame_.SetVisible(!folder_.selectable);
}

void CGenreFolderPanel::Update() {
  state_.Step();
  for (auto &text : texts_) text->Refresh();
  greyFrame_.Update();
  if (layer_) GraphicUtility::SetMovieClipVisible(layer_, "f_select_usr", selectMode_ == 0);
}

void CGenreFolderPanel::Draw() {
  if (!layer_ || !layer_->IsVisible()) return;
  for (auto &text : texts_) text->Draw();
  greyFrame_.Draw();
}

void CGenreFolderPanel::StateFuncIdle() {}

void CGenreFolderPanel::StateFuncIn() {
  // Nothing can play, so the state passes to shown at once and a caller waiting on IsShown is not
  // held up.
  if (is_empty_folder(folder_) || !layer_) {
    state_.SetNextState(&CGenreFolderPanel::StateFuncShown);
    return;
  }
  if (state_.IsFirstFrame()) {
    layer_->SetPlaySpeed(1.0f);
    layer_->SetFrameLabel("in", false, true);
    layer_->Play(true);
    return;
  }
  if (layer_->IsPastLabel("loop")) state_.SetNextState(&CGenreFolderPanel::StateFuncShown);
}

void CGenreFolderPanel::StateFuncShown() {}

void CGenreFolderPanel::StateFuncOut() {
  int32_t frame = state_.GetFramesInState();
  if (!layer_) {
    state_.SetNextState(&CGenreFolderPanel::StateFuncIdle);
    return;
  }
  if (frame < kOutFrames) {
    // At frame 3 with alpha_ 0.8 the factor is (1 - 3 / 6) * 0.8 = 0.4. Without the cast, integer
    // division would give 0 for each frame below 6 and nothing would fade.
    layer_->SetMultiplyColor((1.0f - static_cast<float>(frame) / kOutFrames) * alpha_, 1, 1, 1);
    return;
  }
  layer_->SetMultiplyColor(1, 1, 1, 1);
  layer_->Stop(false);
  state_.SetNextState(&CGenreFolderPanel::StateFuncIdle);
}
