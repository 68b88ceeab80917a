// The campaign window's board, texts and reveal. The board and its texts
// are made when the window starts with draws to show and are gone with
// Release, which also clears the campaign table: the draws of an answer
// show once. A text is bound to a layer only while that layer exists.
#include <cstdio>
#include <string>

#include "device-jrma.h"
#include "device-table.h"
#include "gamehelper-code-digits.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "result-campaign-window.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"
#include "total/total-common.h"
#include "ui-kazari-font.h"

namespace {

// Shows the draws of a campaign answer one after another on a lottery board. Start clears what the
// last reveal left and hands control to the runner; BuildBoard counts the draws in the lottery
// table and makes the layers, the font set and one text per draw slot. While revealIndex_ is
// within the slots, each Draw call tries to reveal one draw and then sets the effects of all slots
// again. Clips, texts, revealed movies and table records share the same zero-based draw index.
// Release takes the board down, and the destructor calls it too.
constexpr int32_t kCampaignWarmUpPriority = 90, kCampaignBoardSubPriority = 5;
constexpr int32_t kCampaignRevealSound = 160;
constexpr int32_t kCampaignFontCapacity = 4096, kCampaignFontWidth = 2048, kCampaignFontHeight = 1024;
constexpr uint32_t kCampaignCharset = 128;
const char kCampaignFontFace[] = "DFPMaruGothic-SB";

const GraphicUtility::LayerDefinition kCampaignLayout[kCampaignLayers] = {
    {kCampaignBoardPackage, "chusen_top", 2, 1, true},
    {kCampaignBoardPackage, "chusen_tosen", 1, 1, false},
    {kCampaignBoardPackage, "chusen_attention", 0, 1, false},
    {kCampaignCardPackage, "stamp_get", 1, 1, false}};

// By outcome: the movie of the revealed draw and the texture of its effect.
const char *const kCampaignResultMovies[] = {"tosen_kekka_1", "tosen_kekka_2", "tosen_kekka_3", "tosen_kekka_4"};
// Both arrays are indexed with the outcome cast to int, so their order must follow the enumerators
// of CampaignOutcome, and a new outcome needs an entry in both.
const char *const kCampaignEffectTextures[] = {"tosen_01", "tosen_02", "tosen_03", "tosen_04"};

// Shared by all windows of the process and set before the attempt, so a warm-up that fails is not
// tried again by the next Setup.
bool g_boardWarmedUp = false;

// A package that is already loaded counts as success and is not loaded a second time, because the
// || stops at the first true answer.
bool LoadCampaignPackage(int32_t id) {
  return GraphicUtility::IsPackageLoaded(id) ||
         GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey);
}

// Clip names count from 1 while draws count from 0: prefix "tosen" with draw 0 gives
// "tosen_01_usr". The string is returned by value, so a caller that needs its characters for
// several calls keeps it in a local.
std::string CampaignDrawClip(const char *prefix, int32_t draw) {
  char path[32];
  std::snprintf(path, sizeof path, "%s_%02d_usr", prefix, draw + 1);
  return path;
}

// Names only the parts that were won: 3 packets and 0 blocks give "3pc.", 3 and 2 give "3pc.
// 2blc.". The last branch takes every draw without packets, so it prints the block count even when
// that is 0.
void FormatCampaignPoints(CULKazariFont *text, const CampaignDraw &draw) {
  const char *got = GraphicUtility::JapaneseText(u" ゲット");
  if (draw.packet > 0 && draw.block > 0) text->SetText("[c:333]%dpc. %dblc.%s", draw.packet, draw.block, got);
  else if (draw.packet > 0) text->SetText("[c:333]%dpc.%s", draw.packet, got);
  else text->SetText("[c:333]%dblc.%s", draw.block, got);
}

}  // namespace

CVeskCDCampaignComponent::~CVeskCDCampaignComponent() { Release(); }

// The first window of the process builds the board once and lets it go,
// so that a board its package cannot make is known before a play needs it.
void CVeskCDCampaignComponent::WarmUpBoard() {
  // The warm-up borrows this window's own layers_ and empties it again below, so it must run while
  // the window has no board up, as it does at the top of Setup.
  g_boardWarmedUp = true;
  if (!LoadCampaignPackage(kCampaignBoardPackage) ||
      !layers_.Create(kCampaignLayout, kCampaignLayers, kCampaignWarmUpPriority)) {
    log_warning(kCampaignModule, "the lottery board cannot be made");
  } else if (TL2D::CLayer *board = layers_.GetLayer(kCampaignBoard)) {
    board->SetSubPriority(kCampaignBoardSubPriority);
  }
  // Reached after success and after failure alike, so the warm-up leaves neither layers nor the
  // board package behind, and BuildBoard has to load the package for itself.
  layers_.Release();
  GraphicUtility::ReleasePackage(kCampaignBoardPackage, false);
}

void CVeskCDCampaignComponent::Setup(MenuFrame *menuFrame) {
  if (!g_boardWarmedUp) WarmUpBoard();
  menuFrame_ = menuFrame;
  runner_.Init(this, &CVeskCDCampaignComponent::StateFuncIdle);
  CMenuComponentBase::Create(kCampaignPriority);
  // The window stays inactive until Start, so Update and Draw return at once and the idle state
  // set above is not stepped.
  SetActive(false);
}

void CVeskCDCampaignComponent::Start() {
  // A negative index holds the reveal back: RevealNextDraw returns until the index has been set to
  // 0 or more.
  revealIndex_ = -1;
  drawCount_ = 0;
  for (const char *&movie : revealedMovies_) movie = nullptr;
  noticeShown_ = false;
  wonPackets_ = wonBlocks_ = 0;
  shownCard_ = 0;
  runner_.SetNextState(&CVeskCDCampaignComponent::StateFuncTop);
  SetActive(true);
}

// Returns false when there is nothing to show or the board cannot be made. The count is taken
// first, so an empty table costs no package load. A missing board layer counts as a failure too,
// since the texts and clips hang on it.
bool CVeskCDCampaignComponent::BuildBoard() {
  drawCount_ = CountCampaignDraws();
  if (drawCount_ == 0) return false;
  if (!LoadCampaignPackage(kCampaignBoardPackage) ||
      !layers_.Create(kCampaignLayout, kCampaignLayers, GetPriority()) || !layers_.GetLayer(kCampaignBoard)) {
    log_warning(kCampaignModule, "the lottery board cannot be made: its %d draws are not shown", drawCount_);
    return false;
  }
  for (int32_t i = kCampaignJackpot; i < kCampaignLayers; ++i)
    if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->Stop(false);
  // Texts and font set from an earlier board go first; the loop below overwrites the pointers in
  // texts_, and the old objects would leak.
  ReleaseTexts();
  CreateFontSet(&fontSet_, kCampaignFontCapacity, kCampaignFontWidth, kCampaignFontHeight);
  SetFontFace(&fontSet_, 0, kCampaignFontFace, kCampaignCharset);
  static const float kWhite[4] = {1, 1, 1, 1};
  // Every slot gets a text, even those beyond drawCount_. The texts start empty and hidden, and
  // RevealNextDraw gives them their layer, place and words.
  for (CULKazariFont *&text : texts_) {
    text = new CULKazariFont;
    text->SetupWithFontSet(&fontSet_, GetPriority() + 2, "", 0, 0, kWhite, false, 0, 0, 0, 0);
    text->SetAlignment(kKazariAlignCentre);
    text->SetVisible(false);
  }
  char number[16];
  // The number of draws is shown as a texture with two digits: 3 draws select "chu_num_03".
  std::snprintf(number, sizeof number, "chu_num_%02d", drawCount_);
  GraphicUtility::SetMovieClipTexture(layers_.GetLayer(kCampaignBoard), "chu_num_usr", number);
  return true;
}

// Deletes the texts before the font set they were set up with. Nulling each pointer lets this run
// twice in a row, and lets the loops in Update and Draw skip the slot.
void CVeskCDCampaignComponent::ReleaseTexts() {
  for (CULKazariFont *&text : texts_) {
    delete text;
    text = nullptr;
  }
  ReleaseFontSet(&fontSet_);
}

void CVeskCDCampaignComponent::Release() {
  layers_.Release();
  GraphicUtility::ReleasePackage(kCampaignBoardPackage, false);
  ReleaseTexts();
  cardTexture_ = {};
  SetActive(false);
  // Other readers of the lottery table find it empty from here on, so anything needed from a
  // record must be taken before Release.
  ClearCampaignLotteryTable();
}

// A draw that is out of range or not yet revealed gives an empty string, never null, so the result
// can be compared or printed directly.
const char *CVeskCDCampaignComponent::GetRevealedMovie(int32_t draw) const {
  return draw >= 0 && draw < kCampaignDraws && revealedMovies_[draw] ? revealedMovies_[draw] : "";
}

const CULKazariFont *CVeskCDCampaignComponent::GetText(int32_t index) const {
  return index >= 0 && index < kCampaignDraws ? texts_[index] : nullptr;
}

bool CVeskCDCampaignComponent::Update() {
  if (!IsActive()) return false;
  runner_.Step();
  // The step above may have released the board, which leaves null entries here; for the same
  // reason the return value asks IsActive again instead of assuming true.
  for (CULKazariFont *text : texts_)
    if (text) text->Refresh();
  if (CJRMADevice *board = GetJRMADevice()) board->SetLampPattern(lampPattern_);
  return IsActive();
}

// One draw a frame, once the board's timeline holds its clip: its result
// movie, its text, and the packets and blocks of a draw of points.
void CVeskCDCampaignComponent::RevealNextDraw() {
  TL2D::CLayer *board = layers_.GetLayer(kCampaignBoard);
  // Once the index has passed the last slot it stays at kCampaignDraws, and this test ends the
  // reveal.
  if (revealIndex_ < 0 || revealIndex_ >= kCampaignDraws || !board) return;
  const int32_t draw = revealIndex_;
  const std::string clip = CampaignDrawClip("tosen", draw);
  // When the clip cannot be made yet the index is left alone, so the same draw is tried again on
  // the next frame. Moving the index before this test would skip the draw.
  if (!TL2D::CreateMovieClip(board, clip.c_str())) return;
  ++revealIndex_;
  // Slots without a draw still use up their turn, so the index reaches kCampaignDraws even when
  // the answer holds fewer draws. They get no movie, text or sound.
  if (draw >= drawCount_) return;
  const CampaignDraw &record = GetCampaignLotteryTable()->draws[draw];
  const CampaignOutcome outcome = GetCampaignOutcome(record);
  revealedMovies_[draw] = kCampaignResultMovies[(int)outcome];
  GraphicUtility::AttachMovieToClip(board, clip.c_str(), revealedMovies_[draw]);
  CULKazariFont *text = texts_[draw];
  if (outcome == CampaignOutcome::kAppealCard)
    text->SetText("%s", GraphicUtility::JapaneseText(u"[c:333]アピールカードをゲットしました。"));
  if (outcome == CampaignOutcome::kPoints) {
    FormatCampaignPoints(text, record);
    // The totals grow here, once per draw, because the index has already moved on and no draw is
    // revealed twice between two calls of Start.
    AddCampaignDrawPoints(record, &wonPackets_, &wonBlocks_);
  }
  text->SetLayer(board);
  // The text takes its place from the "tx_usr" clip inside the draw's own clip, such as
  // "tosen_01_usr/tx_usr" for draw 0.
  text->SetPlaceholderPath((clip + "/tx_usr").c_str());
  text->SetVisible(outcome == CampaignOutcome::kAppealCard || outcome == CampaignOutcome::kPoints);
  total::Sound().PlayVoice(total::kSystemBank, kCampaignRevealSound, false);
}

// Runs on every drawn frame. Slots from drawCount_ up have both their result clip and their effect
// clip hidden; the others get the effect texture of their outcome. With 2 draws, slots 0 and 1 are
// textured and the rest hidden.
void CVeskCDCampaignComponent::ShowDrawEffects() {
  TL2D::CLayer *board = layers_.GetLayer(kCampaignBoard);
  if (!board) return;
  for (int32_t draw = 0; draw < kCampaignDraws; ++draw) {
    const std::string effect = CampaignDrawClip("eff", draw);
    if (draw >= drawCount_) {
      GraphicUtility::SetMovieClipVisible(board, CampaignDrawClip("tosen", draw).c_str(), false);
      GraphicUtility::SetMovieClipVisible(board, effect.c_str(), false);
      continue;
    }
    const CampaignOutcome outcome = GetCampaignOutcome(GetCampaignLotteryTable()->draws[draw]);
    GraphicUtility::SetMovieClipTexture(board, effect.c_str(), kCampaignEffectTextures[(int)outcome]);
  }
}

void CVeskCDCampaignComponent::Draw() {
  if (!IsActive()) return;
  // The reveal comes before the texts are drawn, so a text bound in this call already appears in
  // the same frame.
  RevealNextDraw();
  ShowDrawEffects();
  if (noticeShown_) ShowCodeString(layers_.GetLayer(kCampaignNotice), GetPlayerCodeText(), false);
  for (CULKazariFont *text : texts_)
    if (text) text->Draw();
}
