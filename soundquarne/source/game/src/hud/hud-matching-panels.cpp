// The matching panels' controllers: the loading panel's digits and the
// upper panel shown before a matched play. The upper panel's texts come
// from the music database and sit between escapes, as the HUD's title
// line does, so a bracket in a title opens no tag.
#include <climits>
#include <initializer_list>
#include <cstdio>

#include "app-debug-trace.h"
#include "gamedata-music-info.h"
#include "gamehelper-music-font.h"
#include "gamehelper-play-mode.h"
#include "hud/hud-layout.h"
#include "play-layer-controllers.h"
#include "play-note-data.h"
#include "play-work.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-number-clips.h"
#include "ui-kazari-font.h"

namespace {

// Fills the clips of two panels from the scene work. The loading panel writes its digits again at
// every Update while visible, so they follow the tempo and the hi-speed. The upper panel writes
// its pictures and digits once in Init, then SetTexts makes four font objects that it owns: Update
// refreshes them, DrawTexts draws them and the destructor deletes them. SetMessage changes one
// texture on its own and does nothing until a layer is bound.
constexpr const char *kUpperBpmMin[3] = {"bpm000_usr", "bpm00_usr", "bpm0_usr"};
constexpr const char *kUpperBpmMax[3] = {"bpm_b000_usr", "bpm_b00_usr", "bpm_b0_usr"};
// The order is that of the values in SetTexts; the first two also get the title markup and the
// ticker.
constexpr const char *kUpperTextClips[cLcMatchingUe::kTexts] = {"title_mat_usr", "artist_mat_usr",
                                                                "effect_mat_usr", "illust_mat_usr"};
constexpr const char *kUpperTitleMarkup = "[c:FFFFFFFF][dsc:33666666:88666666][ds:2][sz:22]";
constexpr const char *kUpperCreditMarkup = "[c:FFFFFFFF][ds:0][sz:16]";
// The message clip carries the navigator's name; the layouts name it so.
constexpr const char *kUpperMessageClip = "navi_mes_usr";
constexpr const char *kUpperMessages[4] = {"3_mach_txt01", "3_mach_txt02", "3_mach_txt03", "3_mach_txt04"};
constexpr float kUpperTickerSpeed = 1.5f;
enum { kUpperTickerPause = 120, kUpperTickerGap = 40 };

// Gives null both for a null layer and for one of another type, so callers need a single test.
TL2D::CLayer *PanelLayer(TL2D::CLayerBase *layer) { return dynamic_cast<TL2D::CLayer *>(layer); }

int32_t Truncated(double value) {
  // The limits are tested before the cast, because converting a double outside the integer's range
  // is undefined. 179.9 becomes 179 and negatives become 0.
  return value >= (double)INT32_MAX ? INT32_MAX : value <= 0.0 ? 0 : (int32_t)value;
}

// Digits from the ones up on the clips there are, unclamped; a missing
// clip keeps its digit for the next.
void WriteDigitsFromOnes(TL2D::CLayer *layer, std::initializer_list<const char *> clips, int32_t value,
                         bool white) {
  for (const char *path : clips) {
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, path);
    if (!clip) continue;
    // The value must not be negative, as its remainder is an index; Truncated sees to that. With
    // three clips 180 writes 0, 8, 1, while 7 writes 7, 0, 0, so leading zeros show. Digits beyond
    // the last clip are dropped.
    clip->SetTexture(kPlayPanelDigits[value % 10]);
    if (white) clip->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    value /= 10;
  }
}

}  // namespace

void cLcMatching::Update() {
  TL2D::CLayer *bound = PanelLayer(layer_);
  if (!bound || !bound->IsVisible()) return;
  const cGameSceneWork *work = GetGameSceneWork();
  // Without note data the tempo is 0 and the panel shows zeros.
  double bpm = work->noteData ? work->noteData->NoteTempoAt(work->playTick) : 0.0;
  WriteDigitsFromOnes(bound, {"his_5_usr", "his_4_usr", "his_3_usr"}, Truncated(bpm), false);
  // Ten times the hi-speed gives one decimal: 2.5 becomes 25, with 5 on the first clip and 2 on
  // the second.
  WriteDigitsFromOnes(bound, {"his_2_usr", "his_1_usr"}, Truncated(work->hiSpeed * 10.0), true);
  // Multiplies the tempo before it is truncated: 180.5 at 2.5 gives 451, where the shown 180 would
  // give 450.
  WriteDigitsFromOnes(bound, {"his_9_usr", "his_8_usr", "his_7_usr", "his_6_usr"},
                      Truncated(bpm * work->hiSpeed), true);
}

cLcMatchingUe::~cLcMatchingUe() {
  for (CULKazariFont *&text : texts_) {
    delete text;
    text = nullptr;
  }
}

// Null for a stage outside 0 to 3 makes Init leave the track clip as the layout has it.
const char *cLcMatchingUe::TrackTexture(int32_t stageState) {
  static const char *const kTracks[4] = {"m_01", "m_02", "m_03", "m_04"};
  return stageState >= 0 && stageState < 4 ? kTracks[stageState] : nullptr;
}

void cLcMatchingUe::Init(int32_t index, TL2D::CLayerBase *layer) {
  CLayerControler::Init(index, layer);
  const cGameSceneWork *work = GetGameSceneWork();
  const MusicInfoData *music = work->musicRecord;
  TL2D::CLayer *bound = PanelLayer(layer);
  // Without a music record the pictures are skipped, but SetTexts still runs and makes empty
  // texts.
  if (bound && music) {
    jacket_ = GetPlayJacketTexture(work->musicId, work->difficulty);
    PutJacketOnClip(bound, "jak_usr", jacket_);
    GraphicUtility::SetDigitMovieClips(music->GetBpmMin(), 3, bound, kUpperBpmMin, kPlayPanelDigits, true);
    if (music->IsBpmVariable()) {
      GraphicUtility::SetDigitMovieClips(music->GetBpmMax(), 3, bound, kUpperBpmMax, kPlayPanelDigits, true);
    } else {
      // A fixed tempo needs one number, so the upper number's clips and the hyphens are hidden.
      for (const char *clip : {"bpm_b000_usr", "bpm_b00_usr", "bpm_b0_usr", "bpm_hyphen_usr", "hyphen_usr"})
        GraphicUtility::SetMovieClipVisible(bound, clip, false);
    }
    if (const char *track = TrackTexture(GetCurrentStageState(false)))
      GraphicUtility::SetMovieClipTexture(bound, "track_m_usr", track);
    int32_t difficulty = work->difficulty;
    GraphicUtility::SetMovieClipTexture(bound, "level_usr",
                                        cPlayHud::DifficultySprite(music->GetDifficultyKind(difficulty)).c_str());
    GraphicUtility::SetLevelDigitClips(music->GetLevelNumber(difficulty), bound);
  }
  SetTexts();
  SetLastMessage("cLcMatchingUe Init out");
}

void cLcMatchingUe::SetTexts() {
  static const float kWhite[4] = {1, 1, 1, 1};
  const cGameSceneWork *work = GetGameSceneWork();
  const MusicInfoData *music = work->musicRecord;
  int32_t d = work->difficulty;
  const char *values[kTexts] = {music ? music->GetTitleName(d) : "", music ? music->GetArtistName(d) : "",
                                music ? music->GetEffectedBy(d) : "", music ? music->GetIllustrator(d) : ""};
  for (int32_t i = 0; i < kTexts; ++i) {
    auto *text = new CULKazariFont;
    texts_[i] = text;
    text->SetupWithFontSet(GetMusicFontSet(), 0, "", 0, 0, kWhite, false, 0.0f, 0, 0, 0);
    text->SetLayer(layer_);
    text->SetPlaceholderPath(kUpperTextClips[i]);
    text->measuredWidth = 0;
    text->SetFitToWidth(true);
    text->SetTakeColor(false);
    // The markup stays outside the escape so that its tags are read, while brackets in the music's
    // text are not. Passing both through "%s" keeps a percent sign in a title from being taken as
    // a format.
    text->SetText("%s%s", i < 2 ? kUpperTitleMarkup : kUpperCreditMarkup, EscapedMarkup(values[i], SIZE_MAX).c_str());
    TL2D::CMovieClip *placeholder = i < 2 ? TL2D::CreateMovieClip(layer_, kUpperTextClips[i]) : nullptr;
    // The credits, and a title or artist without its clip, stay fitted to the width.
    if (!placeholder) continue;
    float scale = placeholder->GetScaleX();
    int32_t width = placeholder->GetWidth();
    text->SetFitToWidth(false);
    text->tickerOn = true;
    text->tickerSpeed = kUpperTickerSpeed;
    text->tickerPause = kUpperTickerPause;
    text->tickerGap = kUpperTickerGap;
    // The box is measured before scaling: a clip 300 wide at scale 0.5 gives 600. A scale of zero
    // or less falls back to the plain width, which avoids the division.
    text->tickerBoxWidth = scale > 0.0f ? (int32_t)((float)width / scale) : width;
  }
}

void cLcMatchingUe::Update() {
  for (CULKazariFont *text : texts_)
    if (text) text->Refresh();
}

void cLcMatchingUe::DrawTexts() {
  for (CULKazariFont *text : texts_)
    if (text) text->Draw();
}

void cLcMatchingUe::SetMessage(int32_t index) {
  // The waiting step passes its message at every call, so an unchanged one returns here. Without a
  // layer message_ stays unchanged, and the same index is tried again later.
  if (index == message_ || !layer_) return;
  // Out-of-range indices become the default before the table is read, and message_ keeps the index
  // actually shown.
  if (index < 0 || index > 3) index = kDefaultMessage;
  GraphicUtility::SetMovieClipTexture(layer_, kUpperMessageClip, kUpperMessages[index]);
  message_ = index;
}
