// The blaster gate pop-up: its life, its six states and its drawing.
#include <cstdio>

#include "gamedata-boot-check.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-music-font.h"
#include "result-blaster-popup.h"
#include "result-popup-parts.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-number-clips.h"
#include "tl2d-package-loader.h"
#include "ui-kazari-font.h"
#include "ui-window-sound.h"

namespace {

constexpr int32_t kBlasterCountVoice = 139, kBlasterGetOutVoice = 140;
// Offsets in frames from a label; the negative lead is met before the label itself is reached.
constexpr int32_t kBlasterLoopOffset = 15, kBlasterOutLead = -100, kBlasterGetAt = 30;
constexpr int32_t kBlasterUpFrames = 120, kBlasterOutgetTail = 63;
const char kBlasterOutget[] = "deepPlay outget";
// The clips run from the thousands to the ones, the same order as the index of BlasterDigitOf.
const char *const kBlasterCounterClips[kBlasterDigits] = {"c_life_1000_usr", "c_life_100_usr", "c_life_10_usr",
                                                   "c_life_1_usr"};
const char *const kBlasterTotalClips[kBlasterDigits] = {"life_1000_usr", "life_100_usr", "life_10_usr", "life_1_usr"};
const char *const kBlasterLevelClips[2] = {"moni0_usr/level_00_usr", "moni0_usr/level_0_usr"};
const char *const kBlasterChainTextures[10] = {"chain_0", "chain_1", "chain_2", "chain_3", "chain_4",
                                        "chain_5", "chain_6", "chain_7", "chain_8", "chain_9"};
const char *const kBlasterRedChainTextures[10] = {"r_chain_0", "r_chain_1", "r_chain_2", "r_chain_3", "r_chain_4",
                                           "r_chain_5", "r_chain_6", "r_chain_7", "r_chain_8", "r_chain_9"};
const char *const kBlasterScoreTextures[10] = {"score_0", "score_1", "score_2", "score_3", "score_4",
                                        "score_5", "score_6", "score_7", "score_8", "score_9"};
// The fourth difficulty of the other editions (kinds 3, 4, 5 and 7).
const char *const kBlasterDifficultyTextures[8] = {"moni_01_nov", "moni_02_adv", "moni_03_exh", "moni_04_inf",
                                                   "moni_04_grv", "moni_04_hvn", "moni_04_max", "moni_04_vvd"};

// These labels are looked up on layer 0, while the missed list below is played against layer 1.
const PopupSoundCue kBlasterReachedCues[] = {{"in", 0, 89},      {"out", 0, 93},     {"inget", 0, 134},
                                      {"inget", 70, 135}, {"inget", 106, 136}, {"inget", 178, 137},
                                      {"inget", 272, 138}, {"inget", 288, 138}, {"inget", 328, 138},
                                      {"inget", 346, 138}, {"inget", 386, 124}};
const PopupSoundCue kBlasterMissedCues[] = {{"in", 2, 60},   {"out", 0, 93},   {"in", 32, 134},
                                     {"in", 85, 121}, {"in", 200, 124}, {"in", 225, 140}};

}  // namespace

// The shown count starts at the full remaining_ and only StateFuncCount lowers it. red_ is decided
// here from the starting value, so the colour does not change while the count runs down.
CBlasterPopUp::CBlasterPopUp(int32_t musicId, int32_t difficulty, int32_t remaining, int32_t gain, int32_t rate,
                             int32_t total)
    : difficulty_(difficulty), remaining_(remaining), gain_(gain), rate_(rate), total_(total),
      displayed_(remaining), red_(remaining <= kBlasterRedLimit) {
  CMusicInfoGameData *musics = GetMusicInfo();
  music_ = musics ? musics->FindMusic(musicId) : nullptr;
  for (int32_t id : {kBlasterPackage, kBlasterSidePackage})
    if (!GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey))
      ShowHddDataError();
  jacket_ = AcquirePopupJacket(musicId, difficulty);
  // A gain that just equals the rest also reaches the gate. With 300 remaining and a gain of 500,
  // gain_ becomes 300, so the count ends at 0 and not below it.
  if (gain_ >= remaining_) {
    gain_ = remaining_;
    reached_ = true;
  }
}

CBlasterPopUp::~CBlasterPopUp() { Release(); }

bool CBlasterPopUp::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  // The position in this list is the layer number used everywhere else: 0 is the main layer, 1 is
  // the side layer that the missed run waits on.
  const GraphicUtility::LayerDefinition defs[] = {{kBlasterPackage, "blaster_popup", 2, 1, false},
                                                  {kBlasterPackage, "ib_kaikin_nomal", 0, 1, false}};
  if (!layers_.Create(defs, 2, priority)) return false;
  layers_.SetScaleAll(kPopupScale);
  layers_.ResetEffectAll();
  // Nothing may run yet; StateFuncIn plays the layers once Start has been called.
  layers_.StopAll();
  for (int32_t i = 0; i < kBlasterDigits; ++i) {
    // Each counter keeps layer 0 as its parent, so the counters have to be released before
    // layers_.
    counters_[i].Init(layers_.GetLayer(0), priority + 1, kBlasterCounterClips[i], BlasterDigitOf(displayed_, i), red_);
    counters_[i].SetVisible(false);
  }
  const char *title = music_ ? music_->GetTitleName(difficulty_) : "";
  const char *artist = music_ ? music_->GetArtistName(difficulty_) : "";
  texts_[0] = CreatePopupText(layers_.GetLayer(0), priority + 1, "title_usr", "[c:000000][sz:22]", title);
  texts_[1] = CreatePopupText(layers_.GetLayer(0), priority + 1, "artist_usr", "[c:000000][sz:22]", artist);
  states_.Init(this, &CBlasterPopUp::StateFuncIdle);
  std::string first, second;
  BuildBlasterMessage(rate_, &first, &second);
  // An empty first text means there is no message, and message_ stays null; this is why each use
  // of it is guarded.
  if (!first.empty()) {
    message_ = std::make_unique<BlasterMessageLine>();
    message_->Init(priority, first, second);
  }
  return true;
}

// Gives up the message, the texts and the counters before the layers they are placed on. Pointers
// are cleared on the way, so the destructor can run this again after an explicit call.
void CBlasterPopUp::Release() {
  message_.reset();
  for (CULKazariFont *&text : texts_) {
    delete text;
    text = nullptr;
  }
  for (BlasterDigitCounter &counter : counters_) counter.Release();
  // Has to be read before layers_.Release; the jacket loader is only emptied if this pop-up had
  // made its layers.
  bool made = layers_.GetCount() > 0;
  layers_.Release();
  jacket_.reset();
  if (made) GetIndividualJacketLoader().ReleaseAll();
}

void CBlasterPopUp::Start() {
  started_ = true;
  SetCounters(true);
  states_.SetNextState(&CBlasterPopUp::StateFuncIn);
}

// Start only requests the next state, and the current one is still idle until the next Step. The
// pending check keeps the pop-up from being taken as idle in between.
bool CBlasterPopUp::IsIdle() const {
  return !states_.IsStatePending() && states_.IsState(&CBlasterPopUp::StateFuncIdle);
}

void CBlasterPopUp::SetCounters(bool visible) {
  for (BlasterDigitCounter &counter : counters_) counter.SetVisible(visible);
}

// The states step first, so digits set by StateFuncCount reach the counters in the same frame.
bool CBlasterPopUp::Update() {
  bool closable = closable_;
  states_.Step();
  // True only for the one update in which closable_ changes from false to true.
  closableEdge_ = closable_ && !closable;
  PlaySoundCues();
  for (BlasterDigitCounter &counter : counters_) counter.Update();
  for (CULKazariFont *text : texts_)
    if (text) text->Refresh();
  if (message_) message_->Update();
  return IsActive();
}

void CBlasterPopUp::PlaySoundCues() {
  if (reached_) cues_.Play(layers_.GetLayer(0), kBlasterReachedCues, sizeof kBlasterReachedCues / sizeof *kBlasterReachedCues);
  else cues_.Play(layers_.GetLayer(1), kBlasterMissedCues, sizeof kBlasterMissedCues / sizeof *kBlasterMissedCues);
}

// Colours the slash as well as the total; DrawTrack sets only the digits, so the red slash comes
// from here.
void CBlasterPopUp::ShowRedTotal() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  GraphicUtility::SetMovieClipTexture(main, "life_slash_usr", "r_life_slash");
  GraphicUtility::SetDigitMovieClips(total_, kBlasterDigits, main, kBlasterTotalClips, kBlasterRedChainTextures, true);
}

// ---- States ----

void CBlasterPopUp::StateFuncIn() {
  TL2D::CLayer *main = layers_.GetLayer(0), *side = layers_.GetLayer(1);
  if (states_.IsFirstFrame()) {
    if (main) main->Play(true);
    if (side && !reached_) side->Play(true);
  }
  if (red_) ShowRedTotal();
  // A reached gate waits for the main layer to be 15 frames past "loop", a missed one for the side
  // layer to pass "up". A missing layer counts as entered, so the state cannot hang on it.
  bool entered = reached_ ? !main || GraphicUtility::IsLayerPastLabel(main, "loop", kBlasterLoopOffset)
                          : !side || GraphicUtility::IsLayerPastLabel(side, "up", 0);
  if (entered) states_.SetNextState(&CBlasterPopUp::StateFuncCount);
}

void CBlasterPopUp::StateFuncCount() {
  TL2D::CLayer *main = layers_.GetLayer(0), *side = layers_.GetLayer(1);
  if (states_.IsFirstFrame()) {
    closable_ = true;
    if (main) main->Play(true);
    PlayWindowVoice(kBlasterCountVoice, true);
    countLooping_ = true;
    if (message_) message_->Show();
  }
  // With 300 remaining and a gain of 120 the target is 180; the step is 2, so the count takes 60
  // frames.
  int32_t target = remaining_ - gain_;
  if (displayed_ > target) {
    // The lower bound catches a last step that is too long: a gain of 149 moves by 2, and the 75th
    // step has only 1 left.
    displayed_ = std::max(displayed_ - BlasterCountStep(gain_), target);
    for (int32_t i = 0; i < kBlasterDigits; ++i) counters_[i].SetDigit(BlasterDigitOf(displayed_, i), red_);
    return;
  }
  // The state goes on running after the count is done, so the flag makes sure the looping voice is
  // stopped once.
  if (countLooping_) {
    StopWindowVoice(kBlasterCountVoice);
    countLooping_ = false;
  }
  // A count that has come down to 0 goes on at once. Otherwise the pop-up stays until the main
  // layer is within 100 frames of "out".
  if (displayed_ != 0 && main && !GraphicUtility::IsLayerPastLabel(main, "out", kBlasterOutLead)) return;
  if (reached_) {
    states_.SetNextState(&CBlasterPopUp::StateFuncGet);
    return;
  }
  if (side) side->SetFrameLabel("up_loop", true, true);
  states_.SetNextState(&CBlasterPopUp::StateFuncUp);
}

void CBlasterPopUp::StateFuncUp() {
  if (states_.GetFramesInState() <= kBlasterUpFrames) return;
  if (message_) message_->Hide();
  // Both layers leave together, though StateFuncOut takes only the side layer as the sign that a
  // missed run is over.
  for (int32_t i = 0; i < 2; ++i)
    if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->SetFrameLabel("out", true, true);
  states_.SetNextState(&CBlasterPopUp::StateFuncOut);
}

// Holds the finished count for 30 frames, then jumps to "inget" and spins the digits until the
// time is up or skip_ is set.
void CBlasterPopUp::StateFuncGet() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  int32_t frames = states_.GetFramesInState();
  if (frames == kBlasterGetAt) {
    if (message_) message_->Hide();
    if (main) main->SetFrameLabel("inget", true, true);
    // From here on the spinning digits are set on the main layer's own clips, so the counters'
    // separate layers must not cover them.
    SetCounters(false);
  } else if (frames > kBlasterGetAt && frames % 3 == 0) {
    for (int32_t i = 0; i < kBlasterDigits; ++i) {
      char texture[32];
      // The texture moves on by one every third frame and each place is one ahead of the place
      // before it: frame 33 shows 1, 2, 3, 4.
      std::snprintf(texture, sizeof texture, "r_chain_%d", (frames / 3 + i) % 10);
      GraphicUtility::SetMovieClipTexture(main, kBlasterCounterClips[i], texture);
    }
  }
  // A skip counts only after frame 30, so the jump to "inget" has been made in either case; the
  // layer must then also have passed "loopget".
  if (frames <= kBlasterGetAt || (!skip_ && frames < kBlasterGetFrames)) return;
  if (main && !GraphicUtility::IsLayerPastLabel(main, "loopget", 0)) return;
  PlayWindowVoice(kBlasterGetOutVoice, false);
  if (main) main->SetFrameLabel(kBlasterOutget, true, true);
  states_.SetNextState(&CBlasterPopUp::StateFuncOut);
}

void CBlasterPopUp::StateFuncOut() {
  TL2D::CLayer *main = layers_.GetLayer(0), *side = layers_.GetLayer(1);
  bool done;
  if (reached_) {
    done = !main || GraphicUtility::IsLayerPastLabel(main, kBlasterOutget, kBlasterOutgetTail);
  } else {
    // In a missed run the main layer is held one frame before "inget", since it would otherwise
    // play on into the part for a reached gate.
    if (main && GraphicUtility::IsLayerPastLabel(main, "inget", -1)) main->Stop(false);
    done = !side || GraphicUtility::IsLayerPastLabel(side, "out_end", 0);
  }
  if (!done) return;
  // Draw tests the main layer's visibility, so this also ends the drawing of the texts and the
  // message.
  layers_.SetVisibleAll(false);
  SetCounters(false);
  states_.SetNextState(&CBlasterPopUp::StateFuncIdle);
}

// ---- Drawing ----

void CBlasterPopUp::DrawTrack() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  // The movie has to be attached first, because the clip paths below go through "moni0_usr" into
  // it.
  GraphicUtility::AttachMovieToClip(main, "moni0_usr", "level");
  int32_t kind = music_ ? music_->GetDifficultyKind(difficulty_) : 0;
  // A kind outside 0 to 7 uses the first texture, which keeps the index inside the table.
  GraphicUtility::SetMovieClipTexture(main, "moni0_usr/level_usr", kBlasterDifficultyTextures[kind >= 0 && kind < 8 ? kind : 0]);
  GraphicUtility::SetDigitMovieClips(music_ ? music_->GetLevelNumber(difficulty_) : 0, 2, main, kBlasterLevelClips,
                                     kBlasterScoreTextures, true);
  SetPopupJacket(main, "jacket_usr", jacket_);
  GraphicUtility::SetDigitMovieClips(total_, kBlasterDigits, main, kBlasterTotalClips,
                                     red_ ? kBlasterRedChainTextures : kBlasterChainTextures, true);
}

void CBlasterPopUp::Draw() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  if (!main || !main->IsVisible()) return;
  DrawTrack();
  for (BlasterDigitCounter &counter : counters_) counter.Draw();
  for (CULKazariFont *text : texts_)
    if (text) text->Draw();
  if (message_) message_->Draw();
}
