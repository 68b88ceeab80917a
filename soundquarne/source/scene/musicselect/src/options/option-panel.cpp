// The option panel's life: the item list of its mode, opening with the
// difficulty layer's slide, the cursor, the difficulty changes, closing,
// and the energy gauge drawn every frame.
#include <cstdio>
#include <map>

#include "gamedata-music-records.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "musicselect-helpers.h"
#include "musicselect-options.h"
#include "options/option-table.h"
#include "tlsound-ctrl.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"

namespace MusicSelectComponent {
namespace {

// Runs the panel as a state machine: closed, opening, shown, changing difficulty and closing.
// Open, Close and ChangeDifficulty only request a state; its function does the work when Move
// steps the machine. Move then makes the level layer and the tempo text follow the windows, and
// Render draws what was placed. Setup must come first, because the states use the clips without
// testing them, while Move and Render do nothing until clips exist. The item list set by SetMode
// decides the icon positions, the cursor's path and whether the level layer matters.
constexpr int32_t kCursorVoiceBank = 3, kCursorVoice = 203;
constexpr uint32_t kOptionEffectKind = 0x80000001u;
// Lies one past the 100 of the percentage frames, so a full gauge has a frame of its own.
constexpr int32_t kFullBarFrame = 101;
constexpr int32_t kPanelPriority = 40;
constexpr int32_t kGaugeTextOffset = 150;
constexpr int32_t kHiddenPlayMode = 3;
constexpr const char *kGaugeClip = "ib_gauge_usr";
constexpr const char *kGaugeBar = "ib_gauge_usr/gaugebar_usr";

const GraphicUtility::LayerDefinition kLayers[2] = {
    {kOptionPackage, "option_all", 41, GraphicUtility::kLayerModeFlag, false},
    {kOptionPackage, "level_option", 40, GraphicUtility::kLayerModeFlag, false}};

// Maps a mode to its items in display order: an item's place in the list is its icon slot. Built
// once on first use and handed out as const; SetMode works on a copy.
const std::map<int32_t, std::vector<int32_t>> &mode_table() {
  static const std::map<int32_t, std::vector<int32_t>> table = {
      {0, {0, 1, 2, 3, 4, 5, 6, 7}},    {1, {1, 2, 3, 4, 5, 6, 7}}, {2, {0, 8, 1, 2, 3, 4, 5, 6, 7}},
      {3, {8, 1, 2, 3, 4, 5, 6, 7}},    {4, {1, 4, 5, 6, 7}},       {5, {9, 1, 2, 3, 4, 5, 6, 7}}};
  return table;
}

struct LevelLabels {
  const char *opening, *wait, *loop;
};
// Indexed by the selected difficulty, with the fifth sharing the last row. The opening label is
// played first and the loop label is where the layer comes to rest.
const LevelLabels kOpening[4] = {{"level_in_nov", "level_in_adv", "level_basic_loop"},
                                 {"level_in_adv", "level_in_exh", "level_ad_loop"},
                                 {"level_in_exh", "level_in_tal", "level_ex_loop"},
                                 {"level_in_tal", "level_in_basic_loop", "level_4_loop"}};
struct ChangeLabels {
  const char *up, *down, *loop;
};
// up and down are the moves that arrive at the row's difficulty from below and from above: row 1
// is reached by "level_to01_02" or "level_to03_02" and rests in "level_ad_loop". The last two rows
// are equal because the fourth and fifth difficulties share a cell.
const ChangeLabels kChange[5] = {{"level_basic_loop", "level_to02_01", "level_basic_loop"},
                                 {"level_to01_02", "level_to03_02", "level_ad_loop"},
                                 {"level_to02_03", "level_to04_03", "level_ex_loop"},
                                 {"level_to03_04", "level_4_loop", "level_4_loop"},
                                 {"level_to03_04", "level_4_loop", "level_4_loop"}};
// Indexed by difficulty kind, not by difficulty: the fourth cell is named after the kind its music
// gives it.
const char *const kFourthLabels[8] = {"sel_nov_b", "sel_adv_b", "sel_exh_b", "sel_tal_b",
                                      "sel_bek_b", "sel_dor_b", "sel_max_b", "sel_fen_b"};

int32_t clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

int32_t selected_difficulty(const MusicSelection *s) { return s ? s->difficulty : 0; }

}  // namespace

COptionPanel::COptionPanel() { state_.Init(this, &COptionPanel::StateFuncClosed); }

COptionPanel::~COptionPanel() { Release(); }

// Given clips are used as they are; with null the panel creates its own two layers, stops them
// until opening, and wraps them.
void COptionPanel::Setup(std::unique_ptr<OptionClips> clips) {
  if (!clips) {
    layers_.Create(kLayers, 2, 0);
    for (int32_t i = 0; i < layers_.GetCount(); ++i)
      if (TL2D::CLayer *layer = layers_.GetLayer(i)) layer->Stop(false);
    clips = MakeLayerOptionClips(&layers_);
  }
  clips_ = std::move(clips);
  ElementsSetup();
  if (TL2D::CLayer *layer = GetOptionLayer()) layer->SetEffectKind(static_cast<int32_t>(kOptionEffectKind));
  // The gauge movie has to be attached before the next line can set its frame.
  clips_->AttachMovie(kGaugeBar, "ib_gaugebar");
  SetGaugeBarStart();
  SetMode(mode_);
  state_.Init(this, &COptionPanel::StateFuncClosed);
}

void COptionPanel::ElementsSetup() {
  for (CULKazariFontMcOff &text : texts_) {
    SetupPlainKazariFont(&text, kPanelPriority);
    text.SetAlignment(kKazariAlignCentre);
  }
  SetupPlainKazariFont(&tempoText_, kPanelPriority);
  tempoText_.SetAlignment(kKazariAlignCentre);
  // The jackets get no clip yet; the windows bind them to a path when they are drawn.
  for (CULMusicJacketTexture &jacket : jackets_) jacket.SetupBasic(GetOptionLayer(), nullptr, nullptr);
}

void COptionPanel::Release() {
  for (CULMusicJacketTexture &jacket : jackets_) jacket.Release();
  // The clips hold a pointer to layers_, so they go first.
  clips_.reset();
  layers_.Release();
}

void COptionPanel::SetMode(int32_t mode) {
  // An unknown mode makes at() throw before mode_ or the list has changed. The assignment copies,
  // so erasing the volume item below leaves the table whole.
  items_ = mode_table().at(mode);
  mode_ = mode;
  std::erase(items_, kOptionItemVolume);
}

// Keeps the pointer, not a copy: the selection must stay alive while the panel uses it, and later
// changes to it are seen by the states.
void COptionPanel::Open(const MusicSelection *selected) {
  selected_ = selected;
  state_.SetNextState(&COptionPanel::StateFuncOpen);
}

void COptionPanel::Close() { state_.SetNextState(&COptionPanel::StateFuncClose); }

// Returns -1 for an item the mode does not list, which callers use as the test for its presence.
int32_t COptionPanel::PositionOf(int32_t item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == item) return static_cast<int32_t>(i);
  return -1;
}

bool COptionPanel::HasLevelOrMixItem() const { return PositionOf(0) >= 0 || PositionOf(9) >= 0; }

void COptionPanel::MoveCursor(int32_t delta) {
  if (items_.empty() || !clips_) return;
  int32_t count = static_cast<int32_t>(items_.size());
  int32_t position = WrapAdd(PositionOf(currentItem_), count, delta);
  int32_t previous = currentItem_;
  currentItem_ = items_[position] < 0 || items_[position] > 9 ? 0 : items_[position];
  clips_->GotoLabel(kOptionLayer, "", delta < 0 ? "back" : "next", false, true);
  // The item being left is drawn first and the new one last, because each DrawOption ends by
  // setting the guide and the new item's guide must remain.
  DrawOption(this, previous, 2);
  DrawOption(this, currentItem_, 1);
  TLSoundLib2017::CtrlSound::Get().PlayVoice(kCursorVoiceBank, kCursorVoice, false);
}

// Ignored unless the panel is open with the cursor on item 0. slot names the difficulty being
// moved to: slot 1 with a positive delta plays "level_to01_02".
void COptionPanel::ChangeDifficulty(int32_t slot, int32_t delta) {
  if (!IsOpen() || currentItem_ != 0) return;
  const ChangeLabels &labels = kChange[clamp(slot, 0, 4)];
  clips_->GotoLabel(kOptionLevelLayer, "", delta > 0 ? labels.up : labels.down, true, true);
  state_.SetNextState(&COptionPanel::StateFuncLevelChange);
}

// Acts only on difficulty 3; a music that is not found counts as kind 0. A kind of 6 puts
// "sel_max_b" on both text clips.
void COptionPanel::SetFourthLabels() {
  if (selected_difficulty(selected_) != 3) return;
  const MusicInfoData *music = selected_ ? FindMusicInfo(selected_->music_id) : nullptr;
  int32_t kind = music ? music->GetDifficultyKind(3) : 0;
  const char *label = kFourthLabels[clamp(kind, 0, 7)];
  clips_->GotoLabel(kOptionLevelLayer, "tx4_1", label, false, true);
  clips_->GotoLabel(kOptionLevelLayer, "tx4_2", label, false, true);
}

void COptionPanel::StateFuncOpen() {
  const LevelLabels &labels = kOpening[clamp(selected_difficulty(selected_), 0, 3)];
  bool first = state_.IsFirstFrame();
  if (first) {
    // Opening puts the cursor back on the first item; front() needs a list that is not empty.
    currentItem_ = items_.front();
    clips_->RunLayer(kOptionLayer, true);
    for (const char *clip : {"", "option_icon_usr", "option_sousa_usr"})
      clips_->GotoLabel(kOptionLayer, clip, "in", true, true);
    // Goes through all slots, not just the listed ones, so icons left from a longer list are
    // hidden.
    for (int32_t n = 0; n < kOptionIconSlots; ++n) {
      bool listed = n < static_cast<int32_t>(items_.size());
      clips_->SetVisible(OptionIconSlotPath(n), listed);
      if (!listed) continue;
      clips_->AttachMovie(OptionIconSlotPath(n), kOptionIconMovies[items_[n]]);
      clips_->GotoLabel(kOptionLayer, OptionIconSlotPath(n), "loop1", false, true);
    }
    // Comes after the movies are attached, as mode 0 writes the values of the listed items into
    // them.
    DrawOption(this, currentItem_, 0);
    clips_->GotoLabel(kOptionLevelLayer, "", labels.opening, true, true);
    SetGaugeBarStart();
  }
  if (first && PositionOf(0) >= 0 && !clips_->IsPastLabel(kOptionLevelLayer, labels.wait)) return;
  if (!clips_->IsPastLabel(kOptionLevelLayer, labels.loop)) {
    clips_->GotoLabel(kOptionLevelLayer, "", labels.loop, true, true);
    SetFourthLabels();
  }
  // Until the option layer passes its loop label the state stays here and is run again on the next
  // step.
  if (clips_->IsPastLabel(kOptionLayer, "loop")) state_.SetNextState(&COptionPanel::StateFuncShown);
}

void COptionPanel::StateFuncLevelChange() {
  // The row comes from the selection and not from the slot given to ChangeDifficulty, so the
  // selection must already hold the new difficulty for this wait to match the animation being
  // played.
  const char *loop = kChange[clamp(selected_difficulty(selected_), 0, 4)].loop;
  if (!clips_->IsAtLabel(kOptionLevelLayer, loop)) return;
  SetFourthLabels();
  state_.SetNextState(&COptionPanel::StateFuncShown);
}

void COptionPanel::StateFuncClose() {
  if (state_.IsFirstFrame()) {
    for (const char *clip : {"", "option_icon_usr", "option_sousa_usr"})
      clips_->GotoLabel(kOptionLayer, clip, "out", false, true);
    DrawOption(this, currentItem_, 2);
  }
  // The layers keep running until the closing animation has ended; only then are they stopped and
  // the windows forgotten, so the level layer and tempo text follow their windows all the way out.
  if (!clips_->IsPastLabel(kOptionLayer, "out_end")) return;
  clips_->RunLayer(kOptionLayer, false);
  clips_->RunLayer(kOptionLevelLayer, false);
  windowItems_[0] = windowItems_[1] = kOptionNoWindow;
  state_.SetNextState(&COptionPanel::StateFuncClosed);
}

void COptionPanel::SetGaugeBarStart() { clips_->GotoFrame(kGaugeBar, IsBlasterEnergyFull() ? kFullBarFrame : 0); }

void COptionPanel::FollowWindows() {
  // Hidden first and shown again only if a window holds item 0, so the layer disappears as soon as
  // neither does.
  clips_->ShowLayer(kOptionLevelLayer, false);
  for (int32_t w = 0; w < 2; ++w) {
    if (windowItems_[w] != 0) continue;
    clips_->PlaceLevelLayerAt(kOptionWindowClips[w]);
    clips_->ShowLayer(kOptionLevelLayer, true);
    break;
  }
  for (int32_t w = 0; w < 2; ++w) {
    // Item 1 is the speed window. The tempo text is drawn apart from the layer, so it copies
    // position and alpha from a clip in the window to move and fade with it.
    if (windowItems_[w] != 1) continue;
    int32_t x = 0, y = 0;
    float alpha = 1;
    char path[48];
    std::snprintf(path, sizeof(path), "%s/op_bpm_num4_usr", kOptionWindowClips[w]);
    if (clips_->GetPlacement(path, &x, &y, &alpha)) {
      tempoText_.SetPosition(x, y);
      TL2D::Color colour = tempoText_.GetColor();
      colour.alpha = alpha;
      tempoText_.SetColor(colour);
    }
    tempoText_.Refresh();
    break;
  }
  for (CULKazariFontMcOff &text : texts_) text.Refresh();
}

void COptionPanel::Move() {
  if (!clips_) return;
  // The state goes first, so that windows it changes or clears are already current when the layers
  // follow them.
  state_.Step();
  FollowWindows();
}

void COptionPanel::DrawGauge() {
  // Cleared up front, so the text stays empty when the panel is closed, the gauge is hidden or the
  // energy is full.
  gaugeText_.clear();
  if (IsClosed()) return;
  if (!IsPlayerEntered() || GetPlayMode() == kHiddenPlayMode) {
    clips_->SetVisible(kGaugeClip, false);
    return;
  }
  clips_->SetVisible(kGaugeClip, true);
  if (IsBlasterEnergyFull()) return;
  // An energy of 7350 gives 73.5: the bar goes to frame 73 and the text reads 73.5%.
  double p = GetPlayerBlasterEnergy() / 10000.0 * 100;
  clips_->GotoFrame(kGaugeBar, static_cast<int32_t>(p));
  char text[64];
  std::snprintf(text, sizeof(text), "[sz:20][ds:2][dsc:f04180]%.1f%%", p);
  gaugeText_ = text;
  int32_t x = 0, y = 0;
  float alpha = 1;
  // The text has no clip of its own; it is placed beside the bar, and without the bar's placement
  // it is not drawn.
  if (!clips_->GetPlacement(kGaugeBar, &x, &y, &alpha)) return;
  static const float kWhite[4] = {1, 1, 1, 1}, kNone[4] = {0, 0, 0, 0};
  DrawFontSetText(GetDefaultFontSet(), static_cast<float>(x + kGaugeTextOffset), static_cast<float>(y),
                  kPanelPriority, text, nullptr, 1, 1, kWhite, kNone, 0, 0, 0);
}

void COptionPanel::Render() {
  if (!clips_) return;
  for (CULKazariFontMcOff &text : texts_) text.Draw();
  for (CULMusicJacketTexture &jacket : jackets_) jacket.Draw();
  tempoText_.Draw();
  DrawGauge();
}

}  // namespace MusicSelectComponent
