// The policy break: a gauge filling from the entry's power before the save
// to the power after it, the navigator's breaks at a third and at two
// thirds of the target, then either the white-out of a break that stays
// below the target or, once the target is reached, the unlocked music's
// jacket and preview. The LEDs glow amber with the beat of the music.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app-shutter.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamehelper-player.h"
#include "gamehelper-policy-break.h"
#include "kzm-log.h"
#include "station/station-local.h"
#include "tl2d-graphic-utility.h"
#include "tlsound-ctrl.h"

namespace station {

namespace {

constexpr char kBreakModule[] = "CStationPolicyBreak";
constexpr int32_t kBreakPackage = 81;
constexpr int32_t kBreakShutterPriority = 23;
constexpr int32_t kBreakVoice = 6, kPreviewBank = 5, kPreviewVoice = 0;
// Length of one beat at 147 beats a minute, about 408 ms.
constexpr double kBreakBeatMs = 60000.0 / 147.0;
enum BreakLayer : int32_t {
  kAttention, kMain, kStatus, kGaugeAnime, kGaugeSet, kGaugeTop, kGaugeBar, kGaugeWater, kNaviPlus, kNavi, kNaviHair,
  kBack, kLast, kLastOut, kWhiteOut
};
// Offsets added to the priority given to Create, in the order of BreakLayer. This table, the movie
// names and the enum have to be changed together.
const int32_t kBreakPriorities[CStationPolicyBreak::kLayers] = {-15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, -1, 0};
const char *const kBreakMovies[CStationPolicyBreak::kLayers] = {
    "attention", "main", "status", "gauge_anime", "gauge_set", "gauge_top", "gauge_bar", "gauge_water",
    "pb_navi", "pb_navi", "pb_navi_hair", "bg", "last", "last_out", "white_out"};
// Says that a layer is drawn inside the clip at path of the host layer.
struct BreakNest {
  int32_t layer, host;
  const char *path;
};
// The hosts form a chain: the gauge's top, bar and water sit in the set, the set in the gauge
// animation and that in the main layer. The layers not listed, such as the white-out, stand on
// their own.
constexpr BreakNest kBreakNests[] = {
    {kStatus, kMain, "status_usr"},          {kGaugeAnime, kMain, "gauge_anime_usr"},
    {kGaugeSet, kGaugeAnime, "gauge_set_usr"}, {kGaugeTop, kGaugeSet, "gauge_top_usr"},
    {kGaugeBar, kGaugeSet, "gauge_bar_usr"},   {kGaugeWater, kGaugeSet, "gauge_water_usr"},
    {kNavi, kMain, "navi_usr"},              {kNaviPlus, kMain, "navi_plus_usr"},
    {kNaviHair, kMain, "navi_hair_usr"},     {kBack, kMain, "bg_usr"},
};
// The gauge bar is missing on purpose from the layers played here: its frame is set by hand from
// the power, so it must not run by itself.
const int32_t kWaitShown[] = {kMain, kAttention, kNavi, kNaviPlus, kNaviHair, kBack, kStatus, kGaugeAnime,
                              kGaugeSet, kGaugeTop, kGaugeWater};
const int32_t kNavigatorLayers[] = {kNavi, kNaviPlus, kNaviHair};

// A shutter in state kShutterNone counts as idle as well, so StateFuncWait does not hang when none
// is shown.
bool IsShutterIdle() {
  const int32_t state = CShutter::GetInstance()->GetState();
  return state == kShutterOpen || state == kShutterNone;
}

TLSoundLib2017::CtrlSound &BreakSound() { return TLSoundLib2017::CtrlSound::Get(); }

void SetAmberLight(float x) {
  // Callers may pass values beyond 1; without the clamp the casts to a byte could overflow. A
  // level of 0.5 gives red 63, green 48 and no blue.
  const float level = std::clamp(x, 0.0f, 1.0f);
  if (CJRMADevice *io = GetJRMADevice())
    io->SetAllLedColor(static_cast<uint8_t>(127 * level), static_cast<uint8_t>(96 * level), 0);
}

// Writes the tens and the units as two textures: 47 gives "parcent_4" and "parcent_7", 7 gives a
// leading 0. Two digits cannot show 100, so ShowGauge has a picture of its own for it.
void ShowPercentDigits(TL2D::CLayer *layer, int32_t percent) {
  char name[16];
  std::snprintf(name, sizeof name, "parcent_%d", (int)(percent / 10 % 10));
  GraphicUtility::SetMovieClipTexture(layer, "parcent00_usr", name);
  std::snprintf(name, sizeof name, "parcent_%d", (int)(percent % 10));
  GraphicUtility::SetMovieClipTexture(layer, "parcent01_usr", name);
}

}  // namespace

// Has to run before Create, which already compares after_ with target_. An unreadable entry does
// not stop the scene: it plays a short fill from 0 to 1 without music.
void CStationPolicyBreak::Setup(int32_t entry, int32_t before, int32_t after) {
  PolicyBreakEntry read = {};
  int32_t music = -1;
  if (!GetPolicyBreakEntry(entry, &read, nullptr, nullptr, &music)) {
    log_info(kBreakModule, "entry %d unreadable: a fill of 0 to 1", (int)entry);
    read.target_id = 0;
    read.max_point = kStationPolicyBreakFallbackTarget;
    before = 0;
    after = 1;
    music = -1;
  }
  item_ = read.target_id;
  music_ = music;
  target_ = read.max_point;
  current_ = before;
  after_ = after;
}

// False when the package or the layers cannot be had; Update and Draw then do nothing, as there
// are no layers.
bool CStationPolicyBreak::Create(int32_t priority) {
  Release();
  // The station's record names the package among its preloads, which
  // this shell does not load ahead; without it no layer could be made.
  if (!GraphicUtility::IsPackageLoaded(kBreakPackage) && !GraphicUtility::LoadPackages(&kBreakPackage, 1)) {
    log_warning(kBreakModule, "package %d not loaded", (int)kBreakPackage);
    return false;
  }
  CMenuComponentBase::Create(priority);
  CShutter::GetInstance()->SetPriority(kBreakShutterPriority);
  GraphicUtility::LayerDefinition definitions[kLayers];
  for (int32_t i = 0; i < kLayers; ++i)
    definitions[i] = {kBreakPackage, kBreakMovies[i], priority + kBreakPriorities[i], 1, false};
  // The nests and the jacket below take pointers to these layers, so nothing may be attached
  // before this succeeds.
  if (!layers_.Create(definitions, kLayers, 0)) return false;
  states_.Init(this, &CStationPolicyBreak::StateFuncIdle);
  HideAll();
  for (const BreakNest &nest : kBreakNests)
    nests_[nest.layer].Attach(layers_.GetLayer(nest.host), nest.path, layers_.GetLayer(nest.layer), 0);
  for (int32_t layer : kNavigatorLayers) nests_[layer].SetVisible(true, false);
  jacket_.Setup(layers_.GetLayer(kLast), "jacket_usr", nullptr, 0, 0, 0);
  // A fill that reaches the target ends with a preview of the unlocked music, so one still
  // sounding on that voice is stopped beforehand.
  if (after_ == target_) BreakSound().StopVoice(kPreviewBank, kPreviewVoice);
  return true;
}

// The nests and the jacket refer to the layers and are therefore released before them.
void CStationPolicyBreak::Release() {
  for (CULComposition &nest : nests_) nest.Release();
  jacket_.Release();
  layers_.Release();
}

// Opens the shutter that the select scene closed after its save. The counters are cleared here and
// not in Create, so each start begins a new run.
void CStationPolicyBreak::Start(MenuFrame *frame) {
  timer_.Attach(frame);
  done_ = previewPlayed_ = false;
  breaks_ = 0;
  CShutter::GetInstance()->Open(true, false);
  states_.SetNextState(&CStationPolicyBreak::StateFuncWait);
}

// Rewinds each layer and stops it, so the next Play begins at the first frame.
void CStationPolicyBreak::HideAll() {
  for (int32_t i = 0; i < layers_.GetCount(); ++i) {
    GraphicUtility::RestartLayer(layers_.GetLayer(i));
    layers_.GetLayer(i)->Stop(false);
  }
}

// Back to the idle state with the layers kept; a new Start can follow without another Create.
void CStationPolicyBreak::Reset() {
  done_ = false;
  HideAll();
  for (CULComposition &nest : nests_) nest.ClearPlaced();
  states_.Init(this, &CStationPolicyBreak::StateFuncIdle);
}

bool CStationPolicyBreak::Update() {
  if (layers_.GetCount() == 0) return IsActive();
  states_.Step();
  // Comes after the state step, so bar and percentage show the power reached on this frame.
  ShowGauge();
  for (int32_t layer : {kNavi, kNaviPlus, kNaviHair, kLast}) layers_.GetLayer(layer)->SetEffectKind(0);
  return IsActive();
}

void CStationPolicyBreak::Draw() {
  if (layers_.GetCount() == 0) return;
  for (CULComposition &nest : nests_) {
    nest.Draw();
    nest.DrawTextures();
  }
  jacket_.Draw();
}

void CStationPolicyBreak::ShowGauge() {
  // Guards the divisions below against a target of 0.
  const int32_t target = std::max(1, target_);
  TL2D::CLayer *bar = layers_.GetLayer(kGaugeBar);
  // The power is mapped to the frames from 10 up to 20 before the end: with 230 frames and half
  // the target reached, 10 + 200 / 2 = 110.
  bar->SetFrame(10 + (bar->GetFrameCount() - 30) * current_ / target, true, false);
  TL2D::CLayer *status = layers_.GetLayer(kStatus);
  GraphicUtility::SetMovieClipTexture(status, "logo_usr", GetCollaborationCharaSprite(item_));
  const int32_t percent = StationPolicyBreakPercent(current_, target);
  const bool full = percent >= 100;
  GraphicUtility::SetMovieClipVisible(status, "parcent100_usr", full);
  GraphicUtility::SetMovieClipVisible(status, "parcent00_usr", !full);
  GraphicUtility::SetMovieClipVisible(status, "parcent01_usr", !full);
  if (full) GraphicUtility::SetMovieClipTexture(status, "parcent100_usr", "parcent_100");
  else ShowPercentDigits(status, percent);
  // The white-out tells what is still missing: at 70 percent it shows 30.
  ShowPercentDigits(layers_.GetLayer(kWhiteOut), 100 - percent);
}

void CStationPolicyBreak::SetNavigator(const char *label) {
  navigatorLabel_ = label;
  for (int32_t layer : {kNavi, kNaviPlus}) layers_.GetLayer(layer)->SetFrameLabel(label, true, true);
}

// breaks_ counts the breaks of this run, while stage says which third was passed. An entry that
// starts beyond the first third breaks stage 2 first: the gauge plays "first_down", but the
// navigator "break2".
void CStationPolicyBreak::BreakStage(int32_t stage) {
  ++breaks_;
  if (breaks_ <= 2) {
    layers_.GetLayer(kGaugeAnime)->SetFrameLabel(breaks_ == 1 ? "first_down" : "second_down", true, true);
    layers_.GetLayer(kMain)->Play(true);
  }
  SetNavigator(stage == 1 ? "break1" : "break2");
  PlayStationSound(53);
  PlayStationSound(69);
  log_info(kBreakModule, "stage %d broken at %d of %d", (int)stage, (int)current_, (int)target_);
}

void CStationPolicyBreak::SetBeatLight(float x) {
  // The beat comes from the playing position of the music and not from a frame count, so the light
  // stays with the sound: 1000 ms lies in beat 2.
  const int32_t beat = static_cast<int32_t>(BreakSound().GetVoicePositionMs(kMusicBank, kBreakVoice) / kBreakBeatMs);
  // Each new beat sets the level to 1; after that it falls by 0.7 a frame, to 0.7, 0.49 and so on.
  beatLevel_ = beat == beat_ ? beatLevel_ * 0.7f : 1.0f;
  beat_ = beat;
  // The light never drops below 0.4, and x sets how strongly the beat shows: at x = 0.5 a new beat
  // gives 0.7.
  SetAmberLight(beatLevel_ * x * 0.6f + 0.4f);
}

// Plays the entrance and readies the fill; goes on only when the main layer, the attention layer
// and the shutter have all settled.
void CStationPolicyBreak::StateFuncWait() {
  TL2D::CLayer *main = layers_.GetLayer(kMain);
  if (states_.IsFirstFrame()) {
    HideAll();
    for (int32_t layer : kWaitShown) layers_.GetLayer(layer)->Play(true);
    PlayStationSound(64);
  }
  // The second stage is tested first, since a power beyond it is beyond the first one too. A power
  // exactly on a stage does not count as past it.
  if (StationPolicyBreakStageAt(target_, 2) < current_) SetNavigator("stage2");
  else if (StationPolicyBreakStageAt(target_, 1) < current_) SetNavigator("stage1");
  // StateFuncFill takes this as its number of steps per frame, so it must be set before the fill
  // begins.
  speed_ = StationPolicyBreakFillSpeed(current_, after_);
  // At least 1, as it is a divisor below.
  const int32_t loop = std::max(1, main->GetLabelFrame("wait_loop"));
  // The beat grows with the entrance, up to the share the gauge will reach: with 600 of 900 to
  // come and half the way to the loop, x is 0.33.
  SetBeatLight(static_cast<float>(after_) / std::max(1, target_) * main->GetCurrentFrame() / loop);
  if (IsLayerPast(main, "wait_loop") && IsLayerPast(layers_.GetLayer(kAttention), "wait_top_loop") &&
      IsShutterIdle())
    states_.SetNextState(&CStationPolicyBreak::StateFuncReady);
}

// The player starts the break by turning either knob; the end of the time does it for him.
void CStationPolicyBreak::StateFuncReady() {
  SetBeatLight(static_cast<float>(after_) / std::max(1, target_));
  if (GetKnobDelta(kKnobEither, 0, false) != 0 || timer_.IsTimeUp())
    states_.SetNextState(&CStationPolicyBreak::StateFuncBreakStart);
}

// Lasts one frame: all layers jump to their start labels together, so that they run in step during
// the fill.
void CStationPolicyBreak::StateFuncBreakStart() {
  SetAmberLight(1.0f);
  ShowLayerFrom(layers_.GetLayer(kAttention), "out");
  ShowLayerFrom(layers_.GetLayer(kBack), "out");
  ShowLayerFrom(layers_.GetLayer(kMain), "break_start");
  ShowLayerFrom(layers_.GetLayer(kGaugeAnime), "start");
  ShowLayerFrom(layers_.GetLayer(kStatus), "break_loop");
  states_.SetNextState(&CStationPolicyBreak::StateFuncFill);
}

void CStationPolicyBreak::StateFuncFill() {
  if (states_.IsFirstFrame()) {
    StopStationSound(64);
    BreakSound().PlayVoice(kSystemBank, 78, true);
    // Whether the target will be reached is known from the start, so the sound of the fill is
    // already chosen by it.
    if (after_ == target_) BreakSound().SetSystemVoiceFullGain();
    PlayStationSound(after_ == target_ ? 114 : 115);
  }
  const int32_t target = std::max(1, target_);
  SetAmberLight(current_ * 0.7f / target);
  TL2D::CLayer *bar = layers_.GetLayer(kGaugeBar);
  // Several steps are taken per frame, but each result is looked at, so a fast fill cannot skip a
  // stage. A positive result is the stage just broken, a negative one means the end.
  for (int32_t i = 0; i < speed_; ++i) {
    const int32_t stage = StationPolicyBreakStep(&current_, after_, target_);
    bar->SetFrame((bar->GetFrameCount() - 1) * current_ / target, true, false);
    if (stage > 0) BreakStage(stage);
    if (stage >= 0) continue;
    // The fork of the scene: the unlock when the target is met, otherwise the white-out.
    if (current_ == target_) {
      ShowLayerFrom(layers_.GetLayer(kMain), "last_start");
      SetNavigator("last");
      for (int32_t layer : {kNavi, kNaviPlus}) layers_.GetLayer(layer)->SetVisible(true);
      states_.SetNextState(&CStationPolicyBreak::StateFuncLast);
    } else {
      ShowLayerFrom(layers_.GetLayer(kMain), "navi_middle");
      for (int32_t layer : {kStatus, kGaugeAnime, kBack}) layers_.GetLayer(layer)->Stop(true);
      states_.SetNextState(&CStationPolicyBreak::StateFuncMiddle);
    }
    // The fill has ended, so the rest of this frame's steps must not run.
    return;
  }
}

// Also called when no preview was played; the voices are faded without asking which of them
// sounds.
void CStationPolicyBreak::FadeOutMusic() {
  BreakSound().SetVoiceGain(kMusicBank, kBreakVoice, 1.0f);
  BreakSound().FadeOutVoice(kMusicBank, kBreakVoice);
  BreakSound().FadeOutVoice(kPreviewBank, kPreviewVoice);
}

void CStationPolicyBreak::StateFuncMiddle() {
  TL2D::CLayer *white = layers_.GetLayer(kWhiteOut);
  if (states_.IsFirstFrame()) StopStationSound(78);
  SetAmberLight(current_ * 0.7f / std::max(1, target_));
  // Falls from 1 to 0 over 120 frames, so the background slows to a halt: 0.75 at frame 30, 0 from
  // frame 120 on.
  const float rate = std::clamp((120.0f - states_.GetFramesInState()) / 120.0f, 0.0f, 1.0f);
  layers_.GetLayer(kBack)->SetPlaySpeed(rate);
  switch (states_.GetStep()) {
    case 0:
      if (IsLayerPast(layers_.GetLayer(kMain), "navi_middle_end")) {
        layers_.GetLayer(kMain)->Play(true);
        states_.SetStep(1);
      }
      return;
    case 1:
      if (states_.GetFramesInStep() == 0) {
        white->Play(true);
        StopStationSound(78);
        PlayStationSound(89);
      }
      // Step 3 has no case of its own and is handled by the default branch, which plays the way
      // out.
      if (IsLayerPast(white, "loop")) states_.SetStep(3);
      return;
    default:
      if (states_.GetFramesInStep() == 0) {
        PlayStationSound(119);
        FadeOutMusic();
        ShowLayerFrom(white, "out");
      }
      if (IsLayerAtEnd(white)) states_.SetNextState(&CStationPolicyBreak::StateFuncEnd);
      return;
  }
}

// The cues hang on exact frame numbers, so this must be called once on every frame; a skipped
// number loses its sound. The frames count from the start of the state and run on across its
// steps.
void CStationPolicyBreak::LastSoundCues(int32_t frame) {
  switch (frame) {
    case 1:
      PlayStationSound(122);
      BreakSound().FadeOutVoice(kSystemBank, 114);
      // Without music to preview, nothing would take the place of the break's music, so it keeps
      // playing.
      if (music_ != -1) {
        BreakSound().SetVoiceGain(kMusicBank, kBreakVoice, 1.0f);
        BreakSound().FadeOutVoice(kMusicBank, kBreakVoice);
      }
      return;
    case 60: PlayStationSound(120); return;
    case 120: PlayStationSound(118); return;
    case 215:
      StopStationSound(114);
      PlayStationSound(95);
      return;
    case 220: PlayStationSound(108); return;
    case 288:
      PlayStationSound(103);
      PlayStationSound(67);
      return;
    case 310:
      PlayStationSound(111);
      if (music_ != -1) {
        BreakSound().PlayMusicPreview(music_, 0, false);
        previewPlayed_ = true;
      }
      return;
    case 790: BreakSound().FadeInVoice(kMusicBank, kBreakVoice); return;
    default: return;
  }
}

void CStationPolicyBreak::StateFuncLast() {
  const int32_t frame = states_.GetFramesInState();
  TL2D::CLayer *last = layers_.GetLayer(kLast), *lastOut = layers_.GetLayer(kLastOut);
  // Swings between 0.4 and 1.2, of which SetAmberLight cuts the part above 1; one round takes
  // about 188 frames.
  SetAmberLight((std::cos(frame / 30.0f) + 1.0f) * 0.4f + 0.4f);
  // No more cues once the way out has begun. Otherwise frame 790 could fade the music in again
  // after FadeOutMusic.
  if (frame >= 1 && states_.GetStep() != 4) LastSoundCues(frame);
  switch (states_.GetStep()) {
    case 0: states_.SetStep(1); return;
    case 1:
      // The navigator has to finish breaking before it is hidden and the jacket layer starts.
      if (IsLayerPast(layers_.GetLayer(kNavi), "break")) {
        for (int32_t layer : kNavigatorLayers) nests_[layer].SetVisible(false, false);
        states_.SetStep(2);
      }
      return;
    case 2:
      SetAmberLight(1.0f);
      if (states_.GetFramesInStep() == 0) {
        last->Play(true);
        // Without music the layer plays with no jacket set.
        if (music_ != -1) jacket_.SetJacket(music_, 0);
      }
      if (IsLayerPast(last, "loop")) states_.SetStep(3);
      return;
    case 3:
      timer_.SetGuide(false, true, false, false);
      // The result stays up until start is pressed or the time is over.
      if (!IsStartPressed() && !timer_.IsTimeUp()) return;
      timer_.SetGuide(false, false, false, false);
      lastOut->Play(true);
      StopStationSound(78);
      PlayStationSound(119);
      FadeOutMusic();
      states_.SetStep(4);
      return;
    default:
      // Whichever of the two layers ends first closes the scene.
      if (!IsLayerAtEnd(lastOut) && !IsLayerAtEnd(last)) return;
      SetLastMusicId(music_);
      states_.SetNextState(&CStationPolicyBreak::StateFuncEnd);
      return;
  }
}

// Both endings meet here. The states before left the LEDs lit, so they are put out, and the layers
// are rewound for a later run.
void CStationPolicyBreak::StateFuncEnd() {
  done_ = true;
  HideAll();
  for (CULComposition &nest : nests_) nest.ClearPlaced();
  SetAmberLight(0.0f);
  log_info(kBreakModule, "policy break ended at %d of %d", (int)current_, (int)target_);
  states_.SetNextState(&CStationPolicyBreak::StateFuncIdle);
}

}  // namespace station
