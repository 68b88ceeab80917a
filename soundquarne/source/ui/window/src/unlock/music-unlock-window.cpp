// The music unlock window: its life, its steps and how one notice fills it.
#include <cstdio>

#include "device-input.h"
#include "gamedata-music-info.h"
#include "gamehelper-charts.h"
#include "gamehelper-music-font.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package-loader.h"
#include "ui-music-unlock-window.h"
#include "ui-window-sound.h"

// Plays a queue of music unlock notices one after another on a single layer. Start sets index_ to
// the first notice; StateShow fills the layer and plays it in, StateWait holds it, and StateClose
// plays it out, raises index_ and goes back to StateShow or to idle. FillNotice puts the title,
// message, jacket and difficulty slots of one notice on the layer. Update steps the state before
// refreshing the texts, so they take up a new notice in the same frame.
static const char *const kUnlockIcons[8] = {"moni_01_nov", "moni_02_adv", "moni_03_exh", "moni_04_ex1",
                                            "moni_05_ex2", "moni_06_ex3", "moni_07_ex4", "moni_08_ex5"};
static const char kUnlockColour[] = "[c:4b4b4b]";
static const char kUnlockTitleStyle[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]";
static const int32_t kUnlockEffectKind = static_cast<int32_t>(0x80000001u);
static const int32_t kUnlockJacketSize = 2;
static const char *const kUnlockTextPaths[2] = {"title_usr", "tx_usr"};

const char *UnlockDifficultyIcon(int32_t displayKind) {
  // Anything outside 0 to 7 gets the first icon: 9 gives "moni_01_nov".
  return kUnlockIcons[displayKind >= 0 && displayKind < 8 ? displayKind : 0];
}

const char *UnlockMessage(int32_t kind) {
  switch (kind) {
    case kUnlockPublished: return GraphicUtility::JapaneseText(u"[c:]新しい楽曲のインプット条件が公開されました");
    case kUnlockAvailable: return GraphicUtility::JapaneseText(u"新しい楽曲がインプットできるようになりました");
    case kUnlockDone: return GraphicUtility::JapaneseText(u"新しい楽曲がインプットされました");
    // An empty string rather than null, because FillNotice formats the result with %s.
    default:
      return "";
  }
}

bool CMusicUnlockWindow::LoadPackages() {
  const int32_t packages[2] = {kUnlockPackage, kUnlockLevelPackage};
  return GraphicUtility::LoadPackages(packages, 2);
}

// The layer has to exist before the texts, which are bound to it. When it cannot be made, the
// texts stay null, which is why Update, Draw and FillNotice test them.
bool CMusicUnlockWindow::Create(int32_t priority) {
  Release();
  CMenuComponentBase::Create(priority);
  MusicFontUtility::PreloadAllCharacters();
  LoadPackages();
  const GraphicUtility::LayerDefinition layer = {kUnlockPackage, "popup_2", 0, 0, true};
  if (!layers_.Create(&layer, 1, priority)) return false;
  layers_.StopAll();
  GetLayer()->SetEffectKind(kUnlockEffectKind);
  static const float white[4] = {1, 1, 1, 1};
  // Text 0 is the title and text 1 the message, in the order of kUnlockTextPaths.
  for (int32_t n = 0; n < 2; n++) {
    texts_[n] = new CULKazariFont();
    texts_[n]->SetupWithFontSet(GetMusicFontSet(), priority, "", 0, 0, white, false, 0, 0, 0, 0);
    texts_[n]->SetLayer(GetLayer());
    texts_[n]->SetPlaceholderPath(kUnlockTextPaths[n]);
    texts_[n]->SetFitToWidth(true);
    texts_[n]->SetAlignment(4);
  }
  queue_.clear();
  shown_.clear();
  runner_.Init(this, &CMusicUnlockWindow::StateIdle);
  return true;
}

// The texts refer to the layer and so are deleted before it. shown_ is left as it is; Create
// clears it.
void CMusicUnlockWindow::Release() {
  for (CULKazariFont *&text : texts_) {
    delete text;
    text = nullptr;
  }
  queue_.clear();
  jacket_.reset();
  layers_.Release();
}

bool CMusicUnlockWindow::Update() {
  runner_.Step();
  for (CULKazariFont *text : texts_)
    if (text != nullptr) text->Refresh();
  return IsActive();
}

void CMusicUnlockWindow::Draw() {
  for (CULKazariFont *text : texts_)
    if (text != nullptr) text->Draw();
}

// Ignored while a run is under way. The queue is not emptied at the end of a run, so another Start
// plays it again from the first notice.
void CMusicUnlockWindow::Start() {
  if (!IsIdle()) return;
  index_ = 0;
  runner_.SetNextState(&CMusicUnlockWindow::StateShow);
}

bool CMusicUnlockWindow::IsIdle() const {
  // A pending state counts as busy, so a second Start before the next update does nothing. A
  // runner with no state yet counts as idle.
  if (runner_.IsStatePending()) return false;
  return runner_.GetState() == nullptr || runner_.IsState(&CMusicUnlockWindow::StateIdle);
}

void CMusicUnlockWindow::Next() {
  // Has an effect only during the wait; a notice still coming in or going out is not cut short.
  if (runner_.IsState(&CMusicUnlockWindow::StateWait)) runner_.SetNextState(&CMusicUnlockWindow::StateClose);
}

void CMusicUnlockWindow::SetSpeedByButtons() {
  TL2D::CLayer *layer = GetLayer();
  // Read every frame of showing and closing, so the double speed lasts just as long as the buttons
  // are held.
  if (layer != nullptr) layer->SetPlaySpeed(IsBothFxHeld() || IsStartHeld() ? 2.0f : 1.0f);
}

void CMusicUnlockWindow::StateShow() {
  // Also ends a run started on an empty queue.
  if (index_ >= static_cast<int32_t>(queue_.size())) {
    runner_.SetNextState(&CMusicUnlockWindow::StateIdle);
    return;
  }
  TL2D::CLayer *layer = GetLayer();
  if (runner_.IsFirstFrame()) {
    // Recorded before the notice is filled, so one whose music is not found is listed too.
    shown_.push_back(index_);
    FillNotice(queue_[index_]);
    GraphicUtility::RestartLayer(layer);
    PlayWindowVoice(kWindowVoiceNotice, false);
  }
  SetSpeedByButtons();
  if (layer == nullptr || GraphicUtility::IsLayerPastLabel(layer, "loop", 0)) {
    // StateWait does not touch the speed, so a button held at this moment would otherwise leave
    // the layer at double speed.
    if (layer != nullptr) layer->SetPlaySpeed(1.0f);
    runner_.SetNextState(&CMusicUnlockWindow::StateWait);
  }
}

void CMusicUnlockWindow::StateWait() {
  // The wait ends at the frame limit, at START or at any BT button, whichever comes first.
  if (runner_.GetFramesInState() < kUnlockWaitFrames && !IsStartPressed() && !IsAnyBtPressed()) return;
  Next();
}

void CMusicUnlockWindow::StateClose() {
  TL2D::CLayer *layer = GetLayer();
  if (runner_.IsFirstFrame()) {
    if (layer != nullptr) layer->SetFrameLabel("decide", false, true);
    PlayWindowVoice(kWindowVoiceClose, false);
  }
  SetSpeedByButtons();
  if (layer != nullptr && !layer->GetRootClip()->IsAtLastFrame()) return;
  if (layer != nullptr) layer->SetVisible(false);
  // Raised before the test below: with two notices, 0 becomes 1 and shows the second, then 1
  // becomes 2 and goes idle.
  ++index_;
  runner_.SetNextState(index_ < static_cast<int32_t>(queue_.size()) ? &CMusicUnlockWindow::StateShow
                                                                    : &CMusicUnlockWindow::StateIdle);
}

// The jacket of the difficulty on every instance of "jacket_usr".
static void SetUnlockJacket(TL2D::CLayer *layer, const JacketHandle &jacket) {
  // A jacket without a texture leaves the clip's picture as it was.
  if (layer == nullptr || jacket == nullptr || jacket->GetTextureId() == 0) return;
  TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket->GetInfo(), "jacket");
  layer->SetChildBitmapInfo("jacket_usr", &info);
}

// Slots count from 1, as in the clip names; a number out of range gives empty names.
UnlockSlotTextures CMusicUnlockWindow::GetSlotTextures(int32_t slot) const {
  return slot >= 1 && slot <= kUnlockSlots ? slots_[slot - 1] : UnlockSlotTextures{};
}

// Shown with its texture and remembered.
static void SetUnlockSlotClip(TL2D::CLayer *layer, const char *path, const char *texture, std::string *kept) {
  GraphicUtility::SetMovieClipTexture(layer, path, texture);
  GraphicUtility::SetMovieClipVisible(layer, path, true);
  *kept = texture;
}

void CMusicUnlockWindow::FillNotice(const MusicUnlockNotice &notice) {
  // Cleared before the lookup, so a notice for unknown music shows no text left from the one
  // before.
  for (CULKazariFont *text : texts_)
    if (text != nullptr) text->SetText("%s", "");
  for (UnlockSlotTextures &kept : slots_) kept = UnlockSlotTextures{};
  const MusicInfoData *music = FindMusicInfo(notice.musicId);
  if (music == nullptr) return;
  TL2D::CLayer *layer = GetLayer();
  char path[32];
  // Every slot is hidden first, since the previous notice may have filled more of them than this
  // one will.
  for (int32_t slot = 1; slot <= kUnlockSlots; slot++) {
    for (const char *format : {"diff_%d_usr", "diff%d_01_usr", "diff%d_10_usr"}) {
      snprintf(path, sizeof path, format, slot);
      GraphicUtility::SetMovieClipVisible(layer, path, false);
    }
  }
  int32_t slot = 1, first = -1;
  // slot moves only when a difficulty is shown, so the slots fill without gaps: difficulties 1 and
  // 3 take slots 1 and 2. Once the slots are full, further difficulties are left out.
  for (int32_t d = 0; d < 5 && slot <= kUnlockSlots; d++) {
    if (!notice.show[d] || !music->HasDifficulty(d)) continue;
    if (first < 0) first = d;
    int32_t level = music->GetLevelNumber(d);
    char digit[32];
    UnlockSlotTextures &kept = slots_[slot - 1];
    snprintf(path, sizeof path, "diff_%d_usr", slot);
    SetUnlockSlotClip(layer, path, UnlockDifficultyIcon(music->GetDifficultyKind(d)), &kept.icon);
    snprintf(path, sizeof path, "diff%d_10_usr", slot);
    // Level 18 gives "level_no_01_i_eab" here and "level_no_08_i_eab" for the ones; level 7 shows
    // a leading 0.
    snprintf(digit, sizeof digit, "level_no_%02d_i_eab", level / 10 % 10);
    SetUnlockSlotClip(layer, path, digit, &kept.tens);
    snprintf(path, sizeof path, "diff%d_01_usr", slot);
    snprintf(digit, sizeof digit, "level_no_%02d_i_eab", level % 10);
    SetUnlockSlotClip(layer, path, digit, &kept.ones);
    ++slot;
  }
  // Title and jacket follow the lowest difficulty shown, or difficulty 0 when none is.
  int32_t shownDifficulty = first < 0 ? 0 : first;
  if (texts_[0] != nullptr)
    texts_[0]->SetText("%s%s%s", kUnlockTitleStyle, kUnlockColour, music->GetTitleName(shownDifficulty));
  // Held in the member, not a local, because the layer goes on showing the texture after this
  // call.
  jacket_ = GetIndividualJacketLoader().Acquire(notice.musicId, shownDifficulty, kUnlockJacketSize);
  SetUnlockJacket(layer, jacket_);
  if (texts_[1] != nullptr) texts_[1]->SetText("%s%s", kUnlockColour, UnlockMessage(notice.kind));
}
