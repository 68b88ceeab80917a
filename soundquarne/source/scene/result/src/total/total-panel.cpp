// The main panel's set-up, states and drawing. The layer set holds the
// skill frames, the title icon, the play data, the two counter strips,
// the frame with the track slots and the two booster shows; the states
// roll the counters to the profile's values whenever the scene asks.
#include <algorithm>
#include <cstdio>

#include "device-buttons.h"
#include "device-input.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamehelper-appeal-frame.h"
#include "gamehelper-appeal.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-number-clips.h"
#include "total/total-common.h"
#include "total-result-panel.h"

namespace {

// Runs the main panel as a state machine: hidden, intro, count-up, idle, then booster shows or
// further count-ups, and out to hidden again. The scene's Start calls are accepted only in the
// matching state, and Update then steps the state, advances the four counters and refreshes the
// plates and texts. Draw copies the counters' current values into digit clips, so the states
// change numbers and movies but leave the digits to the drawing. Setup must come first, since it
// creates the layers, the texts and the hidden state that the rest relies on.
constexpr int32_t kRollSound = 52, kRollEndSound = 53, kBoostSound = 54, kInSound = 44,
                  kBoosterOutSound = 143;
constexpr int32_t kBoosterHoldFrames = 60;
// Indexes into counters_. The start values in StateFuncIntro and the targets in RollCounters are
// listed in this same order and must change with it.
enum { kBlocksTotal = 0, kBlocksGained = 1, kLiveEnergy = 2, kFestivalGain = 3 };
// Layer slots, equal to the row numbers of kRows in Setup; the frame's 6 is also repeated as
// kTrackFrameLayer in the track drawing.
enum { kTitleIconLayer = 2, kPlayDataLayer = 3, kBlocksLayer = 4, kEnergyLayer = 5, kFrameLayer = 6, kBlockBoosterLayer = 7,
       kPacketBoosterLayer = 8 };
const char *const kBoosterDigits[] = {"booster_0", "booster_1", "booster_2", "booster_3", "booster_4",
                                      "booster_5", "booster_6", "booster_7", "booster_8", "booster_9"};

bool IsFestivalOpenNow() {
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  return festival && festival->is_open;
}

// Eight digit clips "<prefix>08_usr" .. "<prefix>01_usr", the highest first.
void SetDigits(TL2D::CLayer *layer, const char *prefix, const char *texture, int32_t value) {
  if (!layer) return;
  // A negative value is shown as zero.
  uint32_t v = (uint32_t)std::max(value, 0);
  // Clip 01 takes the units and unused places show zeros: 1234 puts 4, 3, 2, 1 on clips 01 to 04
  // and 0 on 05 to 08.
  for (int32_t d = 1; d <= 8; ++d, v /= 10) {
    char clip[32], name[32];
    std::snprintf(clip, sizeof clip, "%s%02d_usr", prefix, d);
    std::snprintf(name, sizeof name, "%s%u", texture, v % 10);
    GraphicUtility::SetMovieClipTexture(layer, clip, name);
  }
}

}  // namespace

bool CTotalResultComponent::Setup(int32_t blockBoosters, int32_t packetBoosters) {
  CMenuComponentBase::Create(kTotalPanelPriority);
  states_.Init(this, &CTotalResultComponent::StateFuncHidden);
  struct Row {
    int32_t package;
    const char *movie;
    int32_t offset;
  };
  // The third row is a placeholder: the loop replaces its package and movie with the player's
  // title icon and uses just its offset.
  static const Row kRows[kTotalPanelLayers] = {{72, "skill_frame", 7},  {72, "skill_frame", 16}, {-1, nullptr, 1},
                                               {167, "play_data", 3},   {43, "result_num", 3},   {43, "result_num", 3},
                                               {43, "total_all", 4},    {43, "booster_le", 2},   {43, "booster_pcb", 2}};
  // On failure the fields and texts below stay unset, and the scene logs a warning but still
  // registers the panel.
  if (!layers_.Allocate(kTotalPanelLayers)) return false;
  // A movie the packages lack leaves its slot empty; the rest still shows.
  for (int32_t i = 0; i < kTotalPanelLayers; ++i) {
    const char *movie = i == kTitleIconLayer ? GetPlayerTitleIconName(GetOwnedCreatorItemBits()) : kRows[i].movie;
    int32_t package = i == kTitleIconLayer ? kTitleIconPackage : kRows[i].package;
    layers_.CreateLayerAt(i, package, movie, kTotalPanelPriority + kRows[i].offset, 1, false);
  }
  // The festival state and gain are read once, so a festival that opens or closes while the panel
  // is up does not change it. The scene has added its festival bonuses on attach, before this
  // runs.
  festivalOpen_ = IsFestivalOpenNow();
  festivalGain_ = GetFestivalBonusTotal();
  blockBoosters_ = blockBoosters;
  packetBoosters_ = packetBoosters;
  CreateTexts();
  BuildPlayerArea();
  return true;
}

void CTotalResultComponent::Release() {
  ReleaseTexts();
  forceFont_.reset();
  forceEmblem_ = nullptr;
  layers_.Release();
}

void CTotalResultComponent::StartIntro() {
  // Ignored unless the panel is hidden, so a repeated call cannot restart a running intro.
  if (IsHidden()) states_.SetNextState(&CTotalResultComponent::StateFuncIntro);
}

bool CTotalResultComponent::StartBooster() {
  // False tells the caller that no show was started, either because no booster is left or because
  // the panel is still busy.
  if ((blockBoosters_ == 0 && packetBoosters_ == 0) || !IsIdle()) return false;
  states_.SetNextState(&CTotalResultComponent::StateFuncBooster);
  return true;
}

bool CTotalResultComponent::StartCountUp() {
  if (!IsIdle()) return false;
  states_.SetNextState(&CTotalResultComponent::StateFuncCountUp);
  return true;
}

void CTotalResultComponent::StartOut() {
  if (IsIdle()) states_.SetNextState(&CTotalResultComponent::StateFuncOut);
}

void CTotalResultComponent::RollCounters() {
  // Three targets are read from the profile at the moment of the call, so changes made since the
  // last roll are picked up; the festival gain keeps its value from Setup.
  const int32_t targets[4] = {(int32_t)GetPlayerBlocks(), (int32_t)GetBlocksGainedSinceLoad(), GetPlayerLiveEnergy(),
                              festivalGain_};
  for (int32_t i = 0; i < 4; ++i) {
    // Starting from the value on show lets a later roll continue without a jump, and a counter
    // already at its target stays put.
    counters_[i].Start(counters_[i].GetValue(), targets[i], kTotalPanelRollFrames);
    counters_[i].SetRunning(true);
  }
}

bool CTotalResultComponent::CountersStopped() const {
  return std::all_of(counters_, counters_ + 4, [](const CScrollNumber &c) { return c.IsDone(); });
}

void CTotalResultComponent::StateFuncIntro() {
  TL2D::CLayer *frame = layers_.GetLayer(kFrameLayer);
  if (states_.IsFirstFrame()) {
    // Blocks start from the loaded amount and the two gains from zero, so the first count-up shows
    // what the play earned. Live energy starts at its present value and moves only if the profile
    // changes afterwards.
    const int32_t starts[4] = {(int32_t)GetLoadedBlocks(), 0, GetPlayerLiveEnergy(), 0};
    for (int32_t i = 0; i < 4; ++i) counters_[i].SetTarget(starts[i], true);
    // Stops short of the two booster layers, which StateFuncBooster starts itself.
    for (int32_t i = 0; i < kBlockBoosterLayer; ++i)
      if (TL2D::CLayer *layer = layers_.GetLayer(i)) GraphicUtility::RestartLayer(layer);
    if (frame) frame->Play(true);
  }
  // The last frame is the way out for a movie that lacks the label, and a missing frame layer ends
  // the intro at once; otherwise the panel would never reach idle.
  if (!frame || frame->IsPastLabel("loop") || frame->IsAtLastFrame())
    states_.SetNextState(&CTotalResultComponent::StateFuncCountUp);
}

void CTotalResultComponent::StateFuncCountUp() {
  if (states_.IsFirstFrame()) {
    RollCounters();
    total::Sound().PlayVoice(total::kSystemBank, kRollSound, true);
  }
  if (!CountersStopped()) return;
  // The roll sound has to be stopped by hand before the end sound, as its length is not tied to
  // the roll.
  total::Sound().StopVoice(total::kSystemBank, kRollSound);
  total::Sound().PlayVoice(total::kSystemBank, kRollEndSound, false);
  states_.SetNextState(&CTotalResultComponent::StateFuncIdle);
}

// One visible layer at the label is enough, so when both boosters play, the first to arrive moves
// the shared steps on. Hidden layers are skipped, because a booster that is not playing must not
// advance the show.
bool CTotalResultComponent::AnyBoosterLayerAt(const char *label) const {
  for (int32_t i : {kBlockBoosterLayer, kPacketBoosterLayer}) {
    TL2D::CLayer *layer = layers_.GetLayer(i);
    if (layer && layer->IsVisible() && (layer->IsPastLabel(label) || layer->IsAtLastFrame())) return true;
  }
  return false;
}

bool CTotalResultComponent::ShowsBoosterLayer() const {
  for (int32_t i : {kBlockBoosterLayer, kPacketBoosterLayer}) {
    TL2D::CLayer *layer = layers_.GetLayer(i);
    if (layer && layer->IsVisible()) return true;
  }
  return false;
}

// A booster the panel cannot show (block boosters while the festival is
// closed, or a movie the packages lack) is still counted, and the panel
// goes back to idle at once instead of waiting for a show that never
// plays.
void CTotalResultComponent::StateFuncBooster() {
  // Steps: 0 starts the movies, 1 waits for "pac_minus", 2 takes the boosters and starts the roll,
  // 3 waits for the counters, 4 holds the result, and the default step waits for "out_end" and
  // hides the layers.
  switch (states_.GetStep()) {
    case 0: {
      TL2D::CLayer *block = layers_.GetLayer(kBlockBoosterLayer);
      TL2D::CLayer *packet = layers_.GetLayer(kPacketBoosterLayer);
      // Block boosters need an open festival to be shown, packet boosters do not.
      if (block && blockBoosters_ != 0 && festivalOpen_) {
        block->SetFrameLabel("in", false, true);
        block->SetVisible(true);
      }
      if (packet && packetBoosters_ != 0) {
        packet->SetFrameLabel("in", false, true);
        packet->SetVisible(true);
      }
      total::Sound().PlayVoice(total::kSystemBank, kInSound, false);
      if (!ShowsBoosterLayer()) {
        if (blockBoosters_ != 0) --blockBoosters_;
        if (packetBoosters_ != 0) --packetBoosters_;
        // Uses the count-up state so that the counters still roll to the profile's values before
        // the panel is idle again.
        states_.SetNextState(&CTotalResultComponent::StateFuncCountUp);
        return;
      }
      states_.SetStep(1);
      return;
    }
    case 1:
      if (AnyBoosterLayerAt("pac_minus")) {
        total::Sound().PlayVoice(total::kSystemBank, kBoostSound, false);
        states_.SetStep(2);
      }
      return;
    case 2:
      if (!AnyBoosterLayerAt("boost_up")) return;
      // One of each kind is used per show: with 2 block and 1 packet boosters the first show
      // leaves 1 and 0, the second 0 and 0, after which StartBooster returns false. The zero
      // checks keep a spent kind from going negative.
      if (blockBoosters_ != 0) --blockBoosters_;
      if (packetBoosters_ != 0) --packetBoosters_;
      RollCounters();
      total::Sound().PlayVoice(total::kSystemBank, kRollSound, true);
      states_.SetStep(3);
      return;
    case 3:
      if (!CountersStopped()) return;
      total::Sound().StopVoice(total::kSystemBank, kRollSound);
      total::Sound().PlayVoice(total::kSystemBank, kRollEndSound, false);
      states_.SetStep(4);
      return;
    case 4:
      // The result stays for 60 frames, and holding START cuts the wait short.
      if (states_.GetFramesInStep() < kBoosterHoldFrames && !IsButtonHeld(kInputStart)) return;
      for (int32_t i : {kBlockBoosterLayer, kPacketBoosterLayer})
        if (TL2D::CLayer *layer = layers_.GetLayer(i); layer && layer->IsVisible()) layer->SetFrameLabel("out", false, true);
      total::Sound().PlayVoice(total::kSystemBank, kBoosterOutSound, false);
      states_.SetStep(5);
      return;
    default:
      if (!AnyBoosterLayerAt("out_end")) return;
      // Hiding the layers matters for the next show, because visibility is how the steps tell
      // which boosters are playing.
      for (int32_t i : {kBlockBoosterLayer, kPacketBoosterLayer})
        if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->SetVisible(false);
      states_.SetNextState(&CTotalResultComponent::StateFuncIdle);
      return;
  }
}

void CTotalResultComponent::StateFuncOut() {
  TL2D::CLayer *frame = layers_.GetLayer(kFrameLayer);
  if (states_.IsFirstFrame() && frame) frame->SetFrameLabel("out", false, true);
  // A missing frame layer hides the panel at once, so leaving cannot hang on it.
  if (!frame || frame->IsPastLabel("out_end") || frame->IsAtLastFrame())
    states_.SetNextState(&CTotalResultComponent::StateFuncHidden);
}

bool CTotalResultComponent::Update() {
  // The state steps first, so a roll it starts gets its first counter update in the same frame,
  // and a booster it takes is already gone when the plates are checked.
  states_.Step();
  for (CScrollNumber &counter : counters_) counter.Update();
  HideUnusedBoosters();
  RefreshTexts();
  return true;
}

float CTotalResultComponent::GetLiveEnergyAlpha() const {
  // Tests the rolling value and not the target, so the strip turns full bright as soon as the roll
  // leaves zero.
  return counters_[kLiveEnergy].GetValue() == 0 ? 0.25f : 1.0f;
}

void CTotalResultComponent::DrawCounters() {
  SetDigits(layers_.GetLayer(kBlocksLayer), "num_b", "pb_num", counters_[kBlocksTotal].GetValue());
  SetDigits(layers_.GetLayer(kEnergyLayer), "num_s", "numb_", counters_[kLiveEnergy].GetValue());
  if (TL2D::CLayer *energy = layers_.GetLayer(kEnergyLayer)) energy->SetMultiplyColor(GetLiveEnergyAlpha(), 1, 1, 1);
  // The play data's strips run from the highest digit at "_01_usr".
  static const char *const kGainedClips[] = {"pcb_01_usr", "pcb_02_usr", "pcb_03_usr", "pcb_04_usr",
                                             "pcb_05_usr", "pcb_06_usr", "pcb_07_usr", "pcb_08_usr"};
  static const char *const kFestivalClips[] = {"le_01_usr", "le_02_usr", "le_03_usr", "le_04_usr",
                                               "le_05_usr", "le_06_usr", "le_07_usr", "le_08_usr"};
  if (TL2D::CLayer *data = layers_.GetLayer(kPlayDataLayer)) {
    // These strips list their clips from the highest digit, the reverse of SetDigits, so the two
    // clip orders must not be mixed.
    GraphicUtility::SetDigitMovieClips(counters_[kBlocksGained].GetValue(), 8, data, kGainedClips, kBoosterDigits, true);
    GraphicUtility::SetDigitMovieClips(counters_[kFestivalGain].GetValue(), 8, data, kFestivalClips, kBoosterDigits,
                                       true);
  }
  DrawBoosterCounts();
}

// Three digits each: the packet boosters on the packet booster's plate,
// the block boosters on the live energy's.
void CTotalResultComponent::DrawBoosterCounts() {
  static const char *const kPacketClips[] = {"booster_pcb_usr/bo_pcb_100_usr", "booster_pcb_usr/bo_pcb_010_usr",
                                             "booster_pcb_usr/bo_pcb_001_usr"};
  static const char *const kBlockClips[] = {"booster_le_usr/bo_le_100_usr", "booster_le_usr/bo_le_010_usr",
                                            "booster_le_usr/bo_le_001_usr"};
  TL2D::CLayer *data = layers_.GetLayer(kPlayDataLayer);
  if (!data) return;
  GraphicUtility::SetDigitMovieClips(packetBoosters_, 3, data, kPacketClips, kBoosterDigits, true);
  GraphicUtility::SetDigitMovieClips(blockBoosters_, 3, data, kBlockClips, kBoosterDigits, true);
}

// The play data's booster plates show only the boosters the panel plays.
void CTotalResultComponent::HideUnusedBoosters() {
  TL2D::CLayer *data = layers_.GetLayer(kPlayDataLayer);
  // Runs on each update and only hides, so a plate disappears once its last booster is used and
  // nothing here brings it back.
  if (packetBoosters_ == 0) GraphicUtility::SetMovieClipVisible(data, "booster_pcb_usr", false);
  if (blockBoosters_ == 0 || !festivalOpen_) GraphicUtility::SetMovieClipVisible(data, "booster_le_usr", false);
}

void CTotalResultComponent::Draw() {
  // Update keeps running while the panel is hidden; just the drawing is skipped.
  if (IsHidden()) return;
  DrawPlayer();
  DrawCounters();
  DrawTracks();
  DrawTexts();
}
