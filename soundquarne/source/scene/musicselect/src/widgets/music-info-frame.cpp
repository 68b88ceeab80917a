// The information panel's frame on the scene layer: its slide to the
// shown or hidden height, the chart's jacket, title, artist and tempo, the
// mini jackets of its difficulties on the panel's own layers and the
// ranking rows for the player's rivals. Until the scene layer reaches
// "selected_music" the level layer and the names stay hidden.
#include <algorithm>

#include "gamedata-manager.h"
#include "gamedata-rivals.h"
#include "gamehelper-music-font.h"
#include "musicselect-music-info.h"
#include "musicselect-music-panel.h"
#include "tl2d-package-table.h"

namespace {

constexpr int32_t kMiniJacketPriority = 60;
constexpr int32_t kNameLayerPriority = 60, kTempoPriority = 59;
constexpr uint32_t kMiniJacketEffect = 0x80000001u;
const char kPanelClipPath[] = "ms_sel_usr";
const char kSelectedLabel[] = "selected_music";
const char kGeneratedLevelFormat[] = "ms_diff_num_que_i_eab";
const char kLevelFormat[] = "ms_diff_num_s%d";
const char kGeneratedTempo[] = "[f:6][sz:22]???";
const float kWhiteText[4] = {1, 1, 1, 1};
const float kGreyText[4] = {84.0f / 255, 87.0f / 255, 84.0f / 255, 1};
const char *const kRankingRows[] = {"1st_usr", "2nd_usr", "3rd_usr", "4th_usr"};
const char *const kRankingSprites[] = {"rival_ranking_1st", "rival_ranking_2nd", "rival_ranking_3rd",
                                       "rival_ranking_4th"};

// Gives null for a missing layer and for an invalid clip alike, so callers need test only the one
// pointer.
TL2D::CMovieClip *panel_clip(TL2D::CLayer *layer) {
  if (!layer) return nullptr;
  TL2D::CMovieClip *clip = layer->GetRootClip()->CreateChildMovieClip(kPanelClipPath);
  return clip && clip->IsValid() ? clip : nullptr;
}

// A jacket that names its own texture wins; otherwise the picture is chosen by music id and
// difficulty.
void show_jacket(CULMusicJacketTexture *picture, const MusicInfoJacket &jacket) {
  if (jacket.texture)
    picture->SetTexture(jacket.texture, kAnyGraphicPackage);
  else
    picture->SetJacket(jacket.music, jacket.difficulty);
}

}  // namespace

// Moves y towards the target by at most one step and lands on it exactly when less than a step
// remains, so the slide never swings past. The clamp comes last: a target outside the hidden and
// shown heights ends at the nearer bound. kInfoHiddenY must not exceed kInfoShownY, as std::clamp
// requires.
int32_t SlideInfoPanel(int32_t y, int32_t target) {
  int32_t next = target < y ? std::max(y - kInfoSlideStep, target) : target > y ? std::min(y + kInfoSlideStep, target) : y;
  return std::clamp(next, kInfoHiddenY, kInfoShownY);
}

// One row more than there are rivals, up to the four the layer has: 1 rival gives 2 rows, 3 or
// more give 4. With no rivals no row shows at all, rather than a single one.
int32_t RankingRowsShown(int32_t rivals) {
  if (rivals <= 0) return 0;
  return std::min(rivals, 3) + 1;
}

// Five jackets are shrunk and set closer to fit nearly the same width: the last of five starts at
// 4 * 58 = 232, the last of four at 3 * 72 = 216.
MiniJacketLayout GetMiniJacketLayout(bool fifth_selectable) {
  return fifth_selectable ? MiniJacketLayout{5, 0.8f, 58} : MiniJacketLayout{4, 1.0f, 72};
}

namespace MusicSelectComponent {

void CMusicInfo::CreateFrameElements() {
  if (TL2D::CMovieClip *clip = panel_clip(sceneLayer_)) {
    // The clip's place and translation at rest, read before any slide. Slide and PlaceMiniJackets
    // measure from these, so reading them from a clip already moved would shift everything by that
    // amount.
    clip->GetPosition(&originX_, &originY_);
    clip->GetTranslation(&translationX_, &translationY_);
  }
  panelY_ = originY_;
  jacket_.SetupBasic(sceneLayer_, "ms_sel_usr/jacket_selected_usr", nullptr);
  FontSetHandle *font = sceneLayer_ ? GetMusicFontSet() : nullptr;
  // The texts start empty; ApplyFrameContent fills them in. Without a scene layer the font is
  // null, and the setup still runs.
  title_.SetupWithFontSet(font, kNameLayerPriority, "", 0, 0, kWhiteText, false, 0, 0, 0, 0);
  artist_.SetupWithFontSet(font, kNameLayerPriority, "", 0, 0, kWhiteText, false, 0, 0, 0, 0);
  tempo_.SetupWithFontSet(font, kTempoPriority, "", 0, 0, kGreyText, false, 0, 0, 0, 0);
  title_.SetFitToWidth(true);
  artist_.SetFitToWidth(true);
  const char *paths[] = {"ms_sel_usr/title_selected_usr", "ms_sel_usr/artist_selected_usr", "ms_sel_usr/bpm_usr"};
  CULKazariFont *texts[] = {&title_, &artist_, &tempo_};
  // paths and texts are matched by index, so a new text needs its entry at the same place in both.
  for (int32_t i = 0; i < 3; ++i) {
    texts[i]->SetLayer(sceneLayer_);
    texts[i]->SetPlaceholderPath(paths[i]);
  }
  // The mini layers come from the music select package, so none are made until it is loaded. Later
  // code tests each layer for null before it uses it.
  if (sceneLayer_ && FindLoadedGraphicPackage(kMusicSelectPackage)) {
    miniLayers_.Allocate(kMiniJackets);
    for (int32_t k = 0; k < kMiniJackets; ++k)
      if (TL2D::CLayer *mini = miniLayers_.CreateLayerAt(k, kMusicSelectPackage, "mini_jk", kMiniJacketPriority, 1, false))
        mini->SetEffectKind((int32_t)kMiniJacketEffect);
  }
  for (int32_t k = 0; k < kMiniJackets; ++k) miniJackets_[k].SetupBasic(miniLayers_.GetLayer(k), "jacket_usr", nullptr);
  ShowRankingRows();
}

void CMusicInfo::ReleaseFrameElements() {
  // The pictures go before miniLayers_, since the mini jackets were set up on those layers. The
  // texts are only detached from the scene layer.
  jacket_.Release();
  for (CULMusicJacketTexture &mini : miniJackets_) mini.Release();
  for (CULKazariFont *text : {&title_, &artist_, &tempo_}) text->SetLayer(nullptr);
  miniLayers_.Release();
  titleShown_ = false;
}

// Row visibility follows the rival count at the time of the call; a missing rival list counts as
// no rivals. All four rows get their rank sprite, the hidden ones too, while each row's "up_usr"
// clip is kept hidden.
void CMusicInfo::ShowRankingRows() {
  if (!rivalLayer_) return;
  const CRivalGameData *rivals = GetRivalGameData();
  int32_t rows = RankingRowsShown(rivals ? rivals->GetRivalCount() : 0);
  for (int32_t r = 0; r < 4; ++r) {
    std::string row = kRankingRows[r];
    GraphicUtility::SetMovieClipVisible(rivalLayer_, row.c_str(), r < rows);
    GraphicUtility::SetMovieClipVisible(rivalLayer_, (row + "/up_usr").c_str(), false);
    GraphicUtility::SetMovieClipTexture(rivalLayer_, (row + "/rival_rank_usr").c_str(), kRankingSprites[r]);
  }
}

// The generated tracks show no level or tempo of their own.
void CMusicInfo::ApplyFrameContent() {
  // Applies title, tempo and jackets from content_. For generated tracks it also overwrites the
  // level digits with 0, so ApplyContent, which sets each slot's real level, must not run after it
  // for the same content.
  const MusicInfoContent &c = content_;
  bool generated = IsGeneratedMusicId(selection_.music_id);
  // Kept in a member because CreateElements sets up the digits with it too. The generated format
  // has no "%d", so it names the same sprite whatever the digit.
  levelFormat_ = generated ? kGeneratedLevelFormat : kLevelFormat;
  for (CULNumberTexture &level : levels_) {
    level.SetDigitFormat(levelFormat_);
    if (generated) level.SetValue(0, 0);
  }
  // Song data goes through "%s" so that a percent sign in a title or artist is not read as a
  // format.
  tempo_.SetText("%s", generated ? kGeneratedTempo : c.bpm.c_str());
  title_.SetText("%s", c.title.c_str());
  artist_.SetText("%s", c.artist.c_str());
  jacket_.SetVisible(c.hasMusic);
  // selectedSlot is used as an index without a range check, and only when there is music.
  if (c.hasMusic) show_jacket(&jacket_, GetSlotJacket(c.slots[c.selectedSlot], selection_.music_id));
  for (int32_t k = 0; k < kMiniJackets; ++k) {
    miniJackets_[k].SetVisible(c.hasMusic);
    if (c.hasMusic) show_jacket(&miniJackets_[k], GetSlotJacket(c.slots[k], selection_.music_id));
  }
}

// The panel keeps its own height: read back, a negative place comes whole
// one pixel too high (half added, then truncated), and the slide would
// stop at -499.
void CMusicInfo::Slide() {
  TL2D::CMovieClip *clip = panel_clip(sceneLayer_);
  if (!clip) return;
  int32_t y = SlideInfoPanel(panelY_, targetY_);
  // The clip is moved by its distance from rest: with originY_ 100 and y 60 the translation is 40
  // less than at rest. An unchanged height leaves the clip alone.
  if (y != panelY_) clip->SetTranslation(translationX_, translationY_ + y - originY_);
  panelY_ = y;
  // These layers stand at 0 when the panel is at its shown height and follow it by the same
  // distance below or above that.
  for (TL2D::CLayer *layer : {levelLayer_, bestLayer_, rivalLayer_})
    if (layer) layer->SetPosition(layer->GetPivotX(), y - kInfoShownY);
  // The level layer's final place replaces the one from the loop: x is 0 and the height is
  // measured from the panel's rest, not from kInfoShownY.
  if (levelLayer_) levelLayer_->SetPosition(0, y - originY_);
}

void CMusicInfo::PlaceMiniJackets() {
  TL2D::CMovieClip *clip = panel_clip(sceneLayer_);
  TL2D::CMovieClip *anchor = clip ? clip->CreateChildMovieClip("mini_jk_usr") : nullptr;
  if (!anchor || !anchor->IsValid()) return;
  // The anchor's place reads in the layer's coordinates, the panel's own
  // place at rest included; the panel's slide moves it from there.
  int32_t x = anchor->GetPositionX(), y = anchor->GetPositionY() + panelY_ - originY_;
  // The last slot decides the layout: only when its chart can be selected is there room made for a
  // fifth jacket.
  MiniJacketLayout layout = GetMiniJacketLayout(content_.slots[kMusicInfoSlots - 1].selectable);
  for (int32_t k = 0; k < kMiniJackets; ++k) {
    TL2D::CLayer *mini = miniLayers_.GetLayer(k);
    if (!mini) continue;
    // Jackets beyond the layout's count are hidden as well as skipped, so the fifth disappears
    // when the next chart has only four. With the anchor at x 100, five jackets stand at 100, 158,
    // 216, 274 and 332.
    bool placed = k < layout.count && content_.hasMusic;
    mini->SetVisible(placed);
    if (!placed) continue;
    mini->SetMultiplyColor(1, 1, 1, 1);
    mini->SetScale(layout.scale);
    mini->SetPosition(x + k * layout.step, y);
  }
}

void CMusicInfo::UpdateFrameElements() {
  for (CULMusicJacketTexture &mini : miniJackets_) mini.Update();
  jacket_.Update();
  for (CULKazariFont *text : {&title_, &artist_, &tempo_}) text->Refresh();
}

void CMusicInfo::DrawFrameElements() {
  // Asked anew each frame, so the names and the level layer hide again if the scene layer goes
  // back before the label.
  titleShown_ = sceneLayer_ && sceneLayer_->IsPastLabel(kSelectedLabel);
  jacket_.Draw();
  tempo_.Draw();
  for (CULMusicJacketTexture &mini : miniJackets_) mini.Draw();
  if (!titleShown_) {
    if (levelLayer_) levelLayer_->SetVisible(false);
    for (int32_t k = 0; k < kMiniJackets; ++k)
      if (TL2D::CLayer *mini = miniLayers_.GetLayer(k)) mini->SetVisible(false);
    return;
  }
  // Sets each mini layer's visibility from the content, which also undoes the hiding done in the
  // frames before the label.
  PlaceMiniJackets();
  if (levelLayer_) levelLayer_->SetVisible(true);
  title_.Draw();
  artist_.Draw();
}

}  // namespace MusicSelectComponent
