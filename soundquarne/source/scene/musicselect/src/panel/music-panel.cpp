// The music cell's layer and widgets: the content record applied to them,
// the marks that follow the player's lists every frame, and the appear,
// difficulty-change and close animations.
#include <algorithm>

#include "gamehelper-music-font.h"
#include "musicselect-music-panel.h"
#include "tl2d-package-table.h"
#include "ui-default-font-set.h"
#include "ui-ul-sprite.h"

namespace {

// Shows one music cell: a selection becomes a content record, and Refresh spreads that record over
// the layer, widgets, numbers and texts. Setup has to come first, since Refresh does nothing until
// setUp_ is set. Open, SetDifficulty and Close apply their data and request a state, which Update
// then steps. Between refreshes Update renews only the matching, favourite and new marks from a
// freshly made record. Drawing depends on a visible layer, while state and content also work
// without one.
constexpr int32_t kCellPriority = 73;
constexpr int32_t kMatchingPriority = 70;
constexpr int32_t kCellTextPriority = 72;
constexpr int32_t kCloseFrames = 6;
constexpr float kTitleSpeed = 1.5f;
constexpr int32_t kTitlePause = 120, kTitleGap = 40;
const int32_t kEffectKind = static_cast<int32_t>(0x80000001u);
const float kCellTextColour[4] = {1, 1, 1, 1};

// Setup indexes this table with the Widget values, so the two orders must stay the same.
const char *const kWidgetPaths[CMusicPanel::kWidgetCount] = {
    "genre_usr", "genre_frame_usr", "mat_usr",  "jacket_usr", "new_usr",           "medal_usr", "grade_usr",
    "grade_plus_usr", "frame_usr", "favo_usr", "shop_usr/con_tx", "best1_usr", "best2_usr", "scouter_icon"};

const char *const kLevelPaths[] = {"diff_2_usr", "diff_1_usr"};
const char *const kRankPaths[] = {"rank_1_usr", "rank_0_usr"};
const char *const kPricePaths[] = {"shop_usr/blc_need_0001", "shop_usr/blc_need_0010", "shop_usr/blc_need_0100",
                                   "shop_usr/blc_need_1000"};

}  // namespace

CMusicPanel::CMusicPanel() = default;

CMusicPanel::~CMusicPanel() { Release(); }

void CMusicPanel::Release() {
  // Widgets, numbers and texts let go of the layer before it is released below. Emptying content_
  // also stops Update from applying marks to widgets that are gone.
  for (auto &w : widgets_) w.reset();
  for (CULNumberTexture &n : numbers_) n.Release();
  lockPlate_.Release();
  title_.SetLayer(nullptr);
  limitText_.SetLayer(nullptr);
  selection_ = MakeEmptySelection();
  content_ = MusicPanelContent();
  layers_.Release();
  setUp_ = false;
}

bool CMusicPanel::Setup() {
  Release();
  SetPriority(0);
  const GraphicUtility::LayerDefinition cell = {kMusicSelectPackage, "s_frame", kCellPriority, 1, false};
  // Without the package (the model's tests run without the engine) the
  // cell keeps its state and content but has no layer.
  if (FindLoadedGraphicPackage(kMusicSelectPackage)) layers_.Create(&cell, 1, 0);
  TL2D::CLayer *layer = GetLayer();
  if (layer) layer->SetEffectKind(kEffectKind);
  for (int32_t w = 0; w < kWidgetCount; ++w) {
    if (w == kMatching) {
      auto sprite = std::make_unique<CULSprite>();
      sprite->Setup(layer, kWidgetPaths[w], kMatchingPriority, "usr_s_mat_off", 0, 0, 0);
      widgets_[w] = std::move(sprite);
    } else {
      // The jacket slot needs this type, because Refresh casts the widget back to it to load a
      // jacket by music id.
      widgets_[w] = w == kJacket ? std::make_unique<CULMusicJacketTexture>() : std::make_unique<CULTexture>();
      widgets_[w]->SetupBasic(layer, kWidgetPaths[w], nullptr);
    }
  }
  widgets_[kBest1]->SetTexture("best_1s", kMusicSelectPackage);
  widgets_[kBest2]->SetTexture("best_2s", kMusicSelectPackage);
  widgets_[kBest2]->SetVisible(false);
  numbers_[kLevel].SetupBasic(layer, 2, false, kLevelPaths, "ms_diff_num_s%d", nullptr, nullptr);
  numbers_[kRank].SetupBasic(layer, 2, false, kRankPaths, "rank_num_%d", nullptr, nullptr);
  numbers_[kPrice].SetupBasic(layer, 4, false, kPricePaths, "score_num_s_%d", nullptr, nullptr);
  for (CULNumberTexture &n : numbers_) n.SetPackageId(kMusicSelectPackage);
  // Without the package there is nothing to draw on, and no font set is made.
  title_.SetupWithFontSet(layer ? GetMusicFontSet() : nullptr, kCellTextPriority, "", 0, 0, kCellTextColour, true, kTitleSpeed, kTitlePause,
                          kTitleGap, 0);
  limitText_.SetupWithFontSet(layer ? GetDefaultFontSet() : nullptr, kCellTextPriority, "", 0, 0, kCellTextColour, false, 0, 0, 0, 0);
  title_.SetLayer(layer);
  title_.SetPlaceholderPath("title_usr");
  limitText_.SetLayer(layer);
  limitText_.SetPlaceholderPath("shop_usr/limit_tx");
  lockPlate_.Setup(layer, "shop_usr", "no", -1, false, true, false);
  GraphicUtility::SetMovieClipVisible(layer, "ap_select_usr", false);
  setUp_ = true;
  state_.Init(this, &CMusicPanel::StateFuncClosed);
  return true;
}

void CMusicPanel::SetPosition(float x, float y) {
  // The base keeps the position even while there is no layer, and SetX and SetY take their other
  // coordinate from it.
  CMenuComponentBase::SetPosition(x, y);
  if (GetLayer()) GetLayer()->SetPosition(x, y);
}
void CMusicPanel::SetX(float x) { SetPosition(x, GetY()); }
void CMusicPanel::SetY(float y) { SetPosition(GetX(), y); }

// The rectangle is handed on but not stored, so widgets made by a later Setup do not receive it
// until this is called again.
void CMusicPanel::SetRect(const TL2D::IntRect &rect) {
  if (GetLayer()) GetLayer()->SetRect(&rect);
  for (auto &w : widgets_)
    if (w) w->SetClipRect(rect.x, rect.y, rect.width, rect.height);
  for (CULKazariFont *text : {&title_, &limitText_}) {
    text->clipOn = true;
    text->clip[0] = rect.x, text->clip[1] = rect.y, text->clip[2] = rect.width, text->clip[3] = rect.height;
  }
}

void CMusicPanel::SetAlpha(float alpha) {
  // The value is kept because StateFuncClose fades by multiplying it.
  alpha_ = alpha;
  if (GetLayer()) GetLayer()->SetMultiplyColor(alpha, 1, 1, 1);
}

void CMusicPanel::SetSelection(const MusicSelection &selection, bool force) {
  // An unchanged selection costs nothing here; Open passes force so that the same music is still
  // applied again.
  if (!force && selection == selection_) return;
  selection_ = selection;
  TL2D::CLayer *layer = GetLayer();
  if (!selection_.HasMusic()) {
    if (layer) layer->SetVisible(false);
    return;
  }
  Refresh();
  // A cell already on show goes straight to its loop. A closed one is left alone, as
  // StateFuncAppear plays it from "in".
  if (!IsClosed() && layer) {
    layer->SetFrameLabel("loop", false, true);
    layer->Play(content_.shown);
  }
}

void CMusicPanel::Open(const MusicSelection &selection) {
  // The rank is cleared before the selection is applied, so the refresh inside SetSelection hides
  // the rank digits.
  rankId_ = -1;
  SetSelection(selection, true);
  state_.SetNextState(&CMusicPanel::StateFuncAppear);
}

bool CMusicPanel::SetDifficulty(int32_t difficulty) {
  // The comparison comes before the correction: with difficulty 0 selected, a request for 7 passes
  // it, becomes 0 and leaves the selection as it was, yet the change animation runs and the result
  // is true.
  if (difficulty == selection_.difficulty) return false;
  if (difficulty != kNoDifficulty && (difficulty < 0 || difficulty > 4)) difficulty = 0;
  SetSelection(MakeSelection(selection_.music_id, difficulty), false);
  state_.SetNextState(&CMusicPanel::StateFuncDifficultyChange);
  return true;
}

void CMusicPanel::Close() { state_.SetNextState(&CMusicPanel::StateFuncClose); }
bool CMusicPanel::IsIdle() const { return state_.IsState(&CMusicPanel::StateFuncIdle); }
bool CMusicPanel::IsClosed() const { return state_.IsState(&CMusicPanel::StateFuncClosed); }

void CMusicPanel::SetExistenceOnly(bool on) {
  if (on == existenceOnly_) return;
  existenceOnly_ = on;
  if (selection_.HasMusic()) Refresh();
}

void CMusicPanel::ShowTexture(Widget w, const char *name) {
  widgets_[w]->SetTexture(name, kMusicSelectPackage);
  widgets_[w]->SetVisible(true);
}

void CMusicPanel::ApplyMixIdInput() {
  // Everything is hidden first, and then only the frame and jacket come back beside the title. The
  // jacket is a named texture here and not one loaded by music id.
  for (auto &w : widgets_) w->SetVisible(false);
  for (CULNumberTexture &n : numbers_) n.SetDigitVisible(false);
  lockPlate_.SetVisible(false);
  limitText_.SetText("%s", "");
  title_.SetText("%s", content_.title.c_str());
  ShowTexture(kFrame, content_.frame);
  ShowTexture(kJacket, content_.jacket);
}

void CMusicPanel::Refresh() {
  if (!setUp_) return;
  content_ = MakeMusicPanelContent(selection_, mixIdInput_ != 0, existenceOnly_);
  TL2D::CLayer *layer = GetLayer();
  if (!content_.shown) {
    if (layer) layer->SetVisible(false);
    return;
  }
  GraphicUtility::SetMovieClipVisible(layer, "ap_select_usr", marked_ != 0);
  if (content_.mix_id_input) return ApplyMixIdInput();
  // Brings back the digits that ApplyMixIdInput hid. It has to precede the rank lines below, which
  // may hide the rank digits again.
  for (CULNumberTexture &n : numbers_) n.SetDigitVisible(true);
  // Brought level with the record here, so the ApplyMarks call below does not set the new mark's
  // texture a second time.
  newOrSafe_ = content_.new_or_safe;
  ShowTexture(kNew, content_.new_texture);
  ShowTexture(kMedal, content_.medal);
  ShowTexture(kGrade, content_.grade);
  widgets_[kGradePlus]->SetVisible(content_.grade_plus);
  widgets_[kCondition]->SetVisible(content_.condition_shown);
  if (content_.condition_shown) widgets_[kCondition]->SetTexture(content_.condition, kMusicSelectPackage);
  lockPlate_.SetLabel(content_.lock_label);
  lockPlate_.SetVisible(content_.lock_plate_shown);
  numbers_[kLevel].SetZeroTexture(content_.level_question ? "ms_diff_num_s_que" : "");
  // A questioned level is drawn as the value 0 with the zero digit's texture replaced. The zero
  // texture is set on every such pass, so the replacement does not stay for the next chart.
  numbers_[kLevel].SetValue(content_.level_question ? 0 : content_.level_number, 0);
  numbers_[kRank].SetDigitVisible(rankId_ >= 0);
  // Rank ids count from 0 and the display from 1: id 0 shows 1, and -1 means no rank and hidden
  // digits.
  numbers_[kRank].SetValue(rankId_ + 1, 0);
  numbers_[kPrice].SetValue(content_.block_price, 0);
  widgets_[kGenre]->SetVisible(content_.genre != nullptr);
  widgets_[kGenreFrame]->SetVisible(content_.genre != nullptr);
  // A null genre hides both genre widgets above and must not reach SetTexture.
  if (content_.genre) widgets_[kGenre]->SetTexture(content_.genre, kMusicSelectPackage);
  ShowTexture(kFrame, content_.frame);
  ApplyMarks();
  widgets_[kBest1]->SetVisible(content_.rating_target);
  widgets_[kScouter]->SetVisible(content_.rating_target);
  widgets_[kBest2]->SetVisible(false);
  auto *jacket = static_cast<CULMusicJacketTexture *>(widgets_[kJacket].get());
  jacket->SetVisible(true);
  jacket->SetJacket(selection_.music_id, selection_.difficulty);
  title_.SetText("%s", content_.title.c_str());
  // Starts the ticker at -180, which is 120 steps of 1.5 before position 0, so each new title
  // begins with its pause.
  title_.tickerPosition = -static_cast<int32_t>(kTitlePause * kTitleSpeed);
  limitText_.SetText("%s", content_.limit_text.c_str());
}

// The marks that follow the player's lists and the matching targets.
void CMusicPanel::ApplyMarks() {
  widgets_[kMatching]->SetTexture(content_.matching, kMusicSelectPackage);
  widgets_[kMatching]->SetVisible(true);
  widgets_[kFavourite]->SetVisible(content_.favourite);
  // Runs every frame through Update, so the new mark's texture is set only when its state has
  // changed.
  if (newOrSafe_ != content_.new_or_safe) {
    newOrSafe_ = content_.new_or_safe;
    widgets_[kNew]->SetTexture(content_.new_texture, kMusicSelectPackage);
  }
}

bool CMusicPanel::HasShownChart() const {
  return content_.shown && !content_.mix_id_input && selection_.difficulty != kNoDifficulty;
}

void CMusicPanel::RestartWidgets() {
  // The widgets are used without a null check, which holds because PlayLabel returns early without
  // a layer, and a layer is created only in Setup, which also fills every slot.
  for (auto &w : widgets_) w->Reset();
  for (CULNumberTexture &n : numbers_) n.Reset();
}

void CMusicPanel::PlayLabel(const char *label) {
  TL2D::CLayer *layer = GetLayer();
  if (!layer) return;
  layer->SetFrameLabel(label, false, true);
  layer->Play(true);
  RestartWidgets();
}

bool CMusicPanel::Update() {
  state_.Step();
  // content_.shown becomes true only through Refresh after Setup, so the widgets exist when
  // ApplyMarks uses them.
  if (HasShownChart()) {
    MusicPanelContent now = MakeMusicPanelContent(selection_, false, existenceOnly_);
    // Only these four fields are taken over. Other changes, such as a new medal or grade, wait for
    // the next Refresh.
    content_.matching = now.matching;
    content_.favourite = now.favourite;
    content_.new_or_safe = now.new_or_safe;
    content_.new_texture = now.new_texture;
    ApplyMarks();
  }
  for (auto &w : widgets_)
    if (w) w->Update();
  lockPlate_.Apply();
  for (CULNumberTexture &n : numbers_) n.Update();
  title_.Refresh();
  limitText_.Refresh();
  return CMenuComponentBase::Update();
}

void CMusicPanel::Draw() {
  TL2D::CLayer *layer = GetLayer();
  if (!layer || !layer->IsVisible()) return;
  for (auto &w : widgets_) w->Draw();
  for (CULNumberTexture &n : numbers_) n.Draw();
  title_.Draw();
  limitText_.Draw();
}

void CMusicPanel::StateFuncClosed() {}

void CMusicPanel::StateFuncAppear() {
  // With nothing to animate the cell becomes idle at once, so a wait on IsIdle does not hang
  // without a layer.
  if (!selection_.HasMusic() || !content_.shown || !GetLayer()) {
    state_.SetNextState(&CMusicPanel::StateFuncIdle);
    return;
  }
  if (state_.IsFirstFrame()) {
    PlayLabel("in");
    // The label is checked from the next frame on, after the layer has been sent to "in".
    return;
  }
  if (GetLayer()->IsPastLabel("loop")) state_.SetNextState(&CMusicPanel::StateFuncIdle);
}

// Uses the same entrance as a separate state, so the cell replays "in" after a change of
// difficulty.
void CMusicPanel::StateFuncDifficultyChange() { StateFuncAppear(); }

void CMusicPanel::StateFuncIdle() {
  if (!state_.IsFirstFrame()) state_.SetStep(1);
}

void CMusicPanel::StateFuncClose() {
  TL2D::CLayer *layer = GetLayer();
  int32_t frame = state_.GetFramesInState();
  if (frame < kCloseFrames) {
    // SetAlpha stores its result, so the factors build on each other and the fade is faster than
    // linear: from 1, frames 1, 2 and 3 give about 0.83, 0.56 and 0.28, and frame 5 about 0.015.
    SetAlpha(alpha_ * (1.0f - static_cast<float>(frame) / kCloseFrames));
    return;
  }
  // Full alpha is restored before the cell closes, since Open does not set it and the next
  // appearance would stay almost invisible.
  SetAlpha(1.0f);
  if (layer) layer->Stop(false);
  state_.SetNextState(&CMusicPanel::StateFuncClosed);
}
