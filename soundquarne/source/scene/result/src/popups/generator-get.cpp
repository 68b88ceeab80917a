// The generator's draw result: the cards' layout, the power gauge, the
// LEDs and the four states.
#include <algorithm>
#include <cstdio>

#include "device-jrma.h"
#include "device-table.h"
#include "gamehelper-genesis.h"
#include "result-generator-get.h"
#include "result-popup-parts.h"
#include "tl2d-clip-placement.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"
#include "tl2d-number-clips.h"
#include "tl2d-package-loader.h"
#include "ui-kazari-font.h"
#include "ui-window-sound.h"

namespace {

constexpr int32_t kGeneratorOpenVoice = 89, kGeneratorOpenVoice2 = 141, kGeneratorDecideVoice = 65;
constexpr int32_t kGeneratorSkipVoice = 66, kGeneratorEndVoice = 93, kGeneratorGaugeVoice = 59, kGeneratorFullVoice = 150;
// The gauge state lasts at most 240 frames, and the gauge is first moved after frame 120.
constexpr int32_t kGeneratorCardOutTail = 135, kGeneratorGaugeFrames = 240, kGeneratorGaugeFrom = 120;
constexpr int32_t kGeneratorFadeFrom = 964, kGeneratorFadeFrames = 12, kGeneratorWheel = 360;
constexpr float kGeneratorLedLevel = 127.0f;
const char *const kGeneratorDigits[10] = {"genep_num0_i_eab", "genep_num1_i_eab", "genep_num2_i_eab",
                                          "genep_num3_i_eab", "genep_num4_i_eab", "genep_num5_i_eab",
                                          "genep_num6_i_eab", "genep_num7_i_eab", "genep_num8_i_eab",
                                          "genep_num9_i_eab"};
const char *const kGeneratorDigitClips[2] = {"genep_num00_usr", "genep_num0_usr"};

// A null layer is at no label, so callers need no check of their own.
bool IsGeneratorAt(const TL2D::CLayer *layer, const char *label) {
  return layer && GraphicUtility::IsLayerAtLabel(layer, label, 0);
}

}  // namespace

// Lays the cards out in rows of three, each row centred by its own number of cards. With four
// cards, card 0 is at (-300, -210) and card 3, alone in the second row, at (0, 170).
GeneratorPoint GeneratorCardPosition(int32_t b, int32_t count) {
  int32_t r = b / 3, c = b % 3, h = count - 3 * r;
  return {300 * c - 150 * (std::min(h, 3) - 1), 380 * r - 210 * ((count - 1) / 3)};
}

// The last field tells StepLeds whether a colour is to be sent in this step at all.
GeneratorLed GeneratorLedColor(int32_t mode, int32_t counter) {
  switch (mode) {
    case kGeneratorLedBlink: {
      // The three low bits switch red, green and blue, and the value changes every 8 steps:
      // counter 8 gives 1, red alone, and after 64 steps it starts again.
      int32_t c = counter / 8 % 8;
      return {(uint8_t)(c & 1 ? 255 : 0), (uint8_t)(c & 2 ? 255 : 0), (uint8_t)(c & 4 ? 255 : 0), true};
    }
    case kGeneratorLedWhite:
      // One send is enough for a fixed colour, so only the first step after SetLedMode asks for
      // it.
      return {255, 255, 255, counter == 0};
    case kGeneratorLedWheel: {
      int32_t h = counter % kGeneratorWheel;
      float f = (float)(h % 60) / 60.0f, up = kGeneratorLedLevel * f, down = kGeneratorLedLevel * (1 - f);
      const float k = kGeneratorLedLevel;
      // One entry for each sixth of the wheel, with one channel rising or falling. Counter 90
      // gives h / 60 = 1 and f = 0.5, so the colour is (63, 127, 0).
      float rgb[6][3] = {{k, up, 0}, {down, k, 0}, {0, k, up}, {0, down, k}, {up, 0, k}, {k, 0, down}};
      const float *v = rgb[h / 60];
      return {(uint8_t)v[0], (uint8_t)v[1], (uint8_t)v[2], true};
    }
    default:
      return {0, 0, 0, false};
  }
}

CResultGeneratorGet::~CResultGeneratorGet() { Release(); }

// Only the states are set up here; layers, cards and text are made by Build each time Start is
// called.
bool CResultGeneratorGet::Create(int32_t priority) {
  CMenuComponentBase::Create(priority);
  states_.Init(this, &CResultGeneratorGet::StateFuncIdle);
  return true;
}

// Frees the power text before the layers it is placed on, and clears each pointer because Build
// calls this before making new parts.
void CResultGeneratorGet::ReleaseParts() {
  delete powerText_;
  powerText_ = nullptr;
  for (TL2D::CLayer *&card : cards_) {
    if (card) card->Destroy();
    card = nullptr;
  }
  layers_.Release();
}

void CResultGeneratorGet::Release() { ReleaseParts(); }

// Cards can be changed only while idle, since the other states and Draw use count_ to walk through
// cards_.
bool CResultGeneratorGet::ResetCards() {
  if (!IsIdle()) return false;
  count_ = 0;
  return true;
}

bool CResultGeneratorGet::AddCard(int32_t row, int32_t rowCopy, int32_t kind, int32_t power, bool drawn) {
  if (!IsIdle() || count_ >= kGeneratorCards) return false;
  entries_[count_++] = {row, rowCopy, kind, power, drawn};
  return true;
}

// Without cards, or when the layers cannot be made, no state is requested and the generator
// remains idle.
void CResultGeneratorGet::Start() {
  if (count_ == 0 || !Build()) return;
  states_.SetNextState(&CResultGeneratorGet::StateFuncMain);
}

bool CResultGeneratorGet::IsBusy() const {
  return Is(&CResultGeneratorGet::StateFuncMain) || Is(&CResultGeneratorGet::StateFuncGauge) ||
         Is(&CResultGeneratorGet::StateFuncEnd);
}

bool CResultGeneratorGet::Build() {
  ReleaseParts();
  for (int32_t id : {kGeneratorPackage, kGeneratorSidePackage})
    GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey);
  // The order gives the layer numbers used below: 0 is the main layer, 1 the frame around the
  // gauge, 2 the gauge.
  const GraphicUtility::LayerDefinition defs[] = {{kGeneratorPackage, "gacha_real", 10, 1, false},
                                                  {kGeneratorPackage, "waku_in", 9, 1, false},
                                                  {kGeneratorPackage, "gene_power01", 8, 1, false}};
  if (!layers_.Create(defs, 3, 0)) return false;
  layers_.SetScaleAll(kPopupScale);
  int32_t powerSum = 0;
  // The cards add up their power first, because the gauge needs the sum for its end point and its
  // text.
  for (int32_t b = 0; b < count_; ++b) BuildCard(b, &powerSum);
  BuildGauge(powerSum);
  return true;
}

void CResultGeneratorGet::BuildCard(int32_t b, int32_t *powerSum) {
  const GeneratorCard &entry = entries_[b];
  if (!GraphicUtility::CreateLayerByPackageId(&cards_[b], kGeneratorPackage, "x_card", b + 1, 1, true)) {
    // The slot stays null, and the loops over the cards pass over it.
    cards_[b] = nullptr;
    return;
  }
  TL2D::CLayer *card = cards_[b];
  if (const GenesisCardDefinition *info = GetGeneratorCardInfo(entry.row)) {
    char texture[64];
    std::snprintf(texture, sizeof texture, "%s_s", info->texture);
    for (const char *clip : {"usr_card", "usr_card2"}) GraphicUtility::SetMovieClipTexture(card, clip, texture);
  }
  bool isNew = entry.kind == kGeneratorCardNew || entry.kind == kGeneratorCardNewRare;
  // Attached before the lines below, which reach into this movie by path.
  GraphicUtility::AttachPackageMovieToClip(card, "new_card_usr", kGeneratorPackage, isNew ? "new_card" : "rare_card");
  if (isNew) GraphicUtility::SetMovieClipVisible(card, "new_card_usr/gene_power", entry.power < 0);
  if (entry.kind == kGeneratorCardOwned) GraphicUtility::SetMovieClipVisible(card, "new_card_usr", false);
  if (entry.kind == kGeneratorCardNew) GraphicUtility::SetMovieClipVisible(card, "new_card_usr/rare_card_usr", false);
  // Only positive power counts; a negative value serves above to show the "gene_power" clip on a
  // new card.
  if (entry.power > 0) *powerSum += entry.power;
  GraphicUtility::SetMovieClipVisible(card, "levelup", false);
}

// Works out where the gauge starts and ends. With a maximum of 1000, 2300 stored, 100 gained and a
// sum of 200, before_ is 400 and after_ 600: the gauge starts at frame 40 and the text says 20.
void CResultGeneratorGet::BuildGauge(int32_t powerSum) {
  static const float kWhite[4] = {1, 1, 1, 1};
  powerText_ = new CULKazariFontMcOff();
  powerText_->Setup(8, "", 0, 0, kWhite, false, 0, 0, 0, 0);
  before_ = after_ = 0;
  TL2D::CLayer *gauge = layers_.GetLayer(2);
  // Protects the remainder and the divisions below. before_ and after_ are then both 0, so
  // UpdateGauge has nothing to do.
  if (power_.maximum <= 0) return;
  before_ = power_.stored % power_.maximum + power_.gained;
  if (before_ >= power_.maximum) {
    // Equal values mark a gauge that is already full, and UpdateGauge leaves it alone.
    before_ = after_ = power_.maximum;
    if (gauge) gauge->SetFrameLabel("max", false, true);
  } else {
    after_ = before_ + powerSum;
    if (gauge) {
      gauge->SetFrame(before_ * 100 / power_.maximum, false, false);
      gauge->SetVisible(true);
    }
    powerText_->SetText(GraphicUtility::JapaneseText(u"ジェネ力 +%d アップ!!"), powerSum * 100 / power_.maximum);
    powerText_->SetLayer(layers_.GetLayer(1));
    powerText_->SetPlaceholderPath("genep_tx_usr");
    powerText_->SetVisible(false);
  }
  // Carries the sum over, so another Build with the same power_ starts where this one ended.
  power_.gained += powerSum;
}

bool CResultGeneratorGet::Update() {
  states_.Step();
  // A press or timeout is seen by one Step only. skipRequested_ is not cleared here; StateFuncMain
  // does that when it uses it.
  startPressed_ = timeOut_ = false;
  if (IsVisible() && powerText_) powerText_->Refresh();
  StepLeds();
  return IsActive();
}

void CResultGeneratorGet::SetLedMode(int32_t mode) {
  ledMode_ = mode;
  ledCounter_ = 0;
}

void CResultGeneratorGet::StepLeds() {
  // The counter is read before it is raised, so the first step after SetLedMode sees 0, which the
  // white mode depends on.
  GeneratorLed led = GeneratorLedColor(ledMode_, ledCounter_++);
  if (!led.set) return;
  if (CJRMADevice *board = GetJRMADevice()) board->SetLedColor(kGeneratorLedGroup, led.r, led.g, led.b);
}

// Does more than draw: it also starts the cards' "in" movement and changes the LED mode when the
// main layer reaches its labels.
void CResultGeneratorGet::Draw() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  if (!main || !IsVisible()) return;
  for (int32_t b = 0; b < count_; ++b) {
    if (!cards_[b]) continue;
    GeneratorPoint at = GeneratorCardPosition(b, count_);
    GraphicUtility::PlaceLayerOnClipPath(cards_[b], main, "card_usr", false, at.x, at.y);
  }
  if (IsGeneratorAt(main, "gacha_decide")) SetLedMode(kGeneratorLedBlink);
  if (IsGeneratorAt(main, "cardout_in")) {
    for (int32_t b = 0; b < count_; ++b)
      if (cards_[b]) cards_[b]->SetFrameLabel("in", false, true);
    SetLedMode(kGeneratorLedWheel);
  }
  GraphicUtility::SetMovieClipVisible(main, "next_usr", false);
  // The frame hangs on the main layer and the gauge on the frame, so both follow the main layer's
  // clip.
  GraphicUtility::AttachLayerToClip(layers_.GetLayer(1), main, "popup_usr", false, 0);
  GraphicUtility::AttachLayerToClip(layers_.GetLayer(2), layers_.GetLayer(1), "gene_power", false, 0);
  if (powerText_) powerText_->Draw();
}

// ---- States ----

void CResultGeneratorGet::StateFuncMain() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) {
    SetVisible(true);
    if (main) main->Play(true);
    PlayWindowVoice(kGeneratorOpenVoice, false);
    PlayWindowVoice(kGeneratorOpenVoice2, false);
    SetLedMode(kGeneratorLedNone);
  }
  if (IsGeneratorAt(main, "gacha_decide")) {
    PlayWindowVoice(kGeneratorDecideVoice, false);
    // Skipping is possible from "gacha_decide" until the main layer reaches "cardout_in".
    skippable_ = true;
  }
  // A missing main layer moves straight on to the gauge; past this block main is not null.
  if (!main || GraphicUtility::IsLayerPastLabel(main, "cardout_loop", 0)) {
    skippable_ = false;
    states_.SetNextState(&CResultGeneratorGet::StateFuncGauge);
    return;
  }
  if (!skippable_ || GraphicUtility::IsLayerAtLabel(main, "cardout_in", kGeneratorCardOutTail)) return;
  if (skipRequested_) {
    skippable_ = skipRequested_ = false;
    StopWindowVoice(kGeneratorDecideVoice);
    PlayWindowVoice(kGeneratorSkipVoice, false);
    // Lands one frame before the label so that playback still reaches "cardout_in", where Draw
    // sends the cards in.
    main->SetFrame(main->GetLabelFrame("cardout_in") - 1, false, true);
  } else if (IsGeneratorAt(main, "cardout_in")) {
    skippable_ = false;
  }
}

void CResultGeneratorGet::StateFuncGauge() {
  int32_t frames = states_.GetFramesInState();
  // A press, the timeout or 240 frames end the state; the gauge is then set to its end value
  // without playing the rest.
  if (startPressed_ || timeOut_ || frames >= kGeneratorGaugeFrames) {
    UpdateGauge(true);
    states_.SetNextState(&CResultGeneratorGet::StateFuncEnd);
    return;
  }
  if (frames == 0) {
    if (TL2D::CLayer *frame = layers_.GetLayer(1)) {
      frame->SetFrame(0, false, true);
      frame->SetVisible(true);
    }
  } else if (frames > kGeneratorGaugeFrom) {
    UpdateGauge(false);
  }
}

// Called every frame and led by the frame layer's position: first it is sent to "gene_power", then
// the starting percentage is shown until "gene_loop", and only after that does the gauge run.
void CResultGeneratorGet::UpdateGauge(bool finish) {
  TL2D::CLayer *frame = layers_.GetLayer(1), *gauge = layers_.GetLayer(2);
  if (before_ == after_ || !frame || !gauge || power_.maximum <= 0) return;
  if (!GraphicUtility::IsLayerPastLabel(frame, "gene_power", 0)) {
    PlayWindowVoice(kGeneratorGaugeVoice, false);
    frame->SetFrameLabel("gene_power", false, true);
  }
  if (!GraphicUtility::IsLayerPastLabel(frame, "gene_loop", 0)) {
    GraphicUtility::SetDigitMovieClips(before_ * 100 / power_.maximum, 2, gauge, kGeneratorDigitClips, kGeneratorDigits,
                                       true);
    return;
  }
  // One gauge frame stands for one percent, so the current frame is also the number to show.
  int32_t f = gauge->GetCurrentFrame(), target = after_ * 100 / power_.maximum;
  // Two digit clips cannot show 100, so the digits and the percent sign are hidden.
  if (f >= 100) {
    for (const char *clip : {"genep_num0_usr", "genep_num00_usr", "genep_per_usr"})
      GraphicUtility::SetMovieClipVisible(gauge, clip, false);
    return;
  }
  // The gauge plays until it reaches the target and is then held by a speed of 0.
  gauge->SetPlaySpeed(f < target ? 1.0f : 0.0f);
  if (finish) gauge->SetFrame(target, false, true);
  GraphicUtility::SetDigitMovieClips(f, 2, gauge, kGeneratorDigitClips, kGeneratorDigits, true);
  if (f == 99) PlayWindowVoice(kGeneratorFullVoice, false);
}

void CResultGeneratorGet::StateFuncEnd() {
  TL2D::CLayer *main = layers_.GetLayer(0);
  if (states_.IsFirstFrame()) {
    if (main) main->SetFrameLabel("end_decide", false, true);
    PlayWindowVoice(kGeneratorEndVoice, false);
  }
  if (main) {
    // Fades out by the main layer's own frame: 1 up to frame 964, 0.5 at 970 and 0 from 976 on,
    // with the clamp covering the frames outside.
    float alpha = 1.0f - (float)(main->GetCurrentFrame() - kGeneratorFadeFrom) / kGeneratorFadeFrames;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    main->SetMultiplyColor(alpha, 1.0f, 1.0f, 1.0f);
  }
  if (main && !GraphicUtility::IsLayerPastLabel(main, "end", 0)) return;
  layers_.SetVisibleAll(false);
  // The cards are layers of their own, not part of layers_, and have to be hidden separately.
  for (TL2D::CLayer *card : cards_)
    if (card) card->SetVisible(false);
  SetVisible(false);
  states_.SetNextState(&CResultGeneratorGet::StateFuncIdle);
}
