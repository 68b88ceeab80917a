// The blaster gate folder in the scene: the gate list stands in for the
// grid and the knobs move its cursor and its gate chart; deciding plays
// the gate's gauge, and the hand-over carries the gate and its level.
#include <random>

#include "gamedata-blaster.h"
#include "device-buttons.h"
#include "device-input.h"
#include "gamedata-manager.h"
#include "kzm-log.h"
#include "musicselect-scene.h"
#include "network-system.h"
#include "scene/scene-sounds.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "tl2d-package-table.h"

namespace {

using namespace music_select_sounds;

const char kBlasterModule[] = "MusicSelect";
constexpr int32_t kBlasterFolder = 93, kExtraStage = 3;
constexpr int32_t kGateVoice = 129, kGaugeEndVoice = 166;
constexpr int32_t kGaugePackage = 103, kExtraGaugePackage = 206, kGaugeCommonPackage = 104;
constexpr int32_t kGaugePriority = 32;
constexpr uint32_t kGaugeEffect = 0x80000001u;
constexpr float kGaugeScale = 1.5f;
constexpr int32_t kBlasterGaugeStep = 1, kBlasterHandOverStep = 4;

std::mt19937 &GateRandom() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

}  // namespace

std::vector<int32_t> BlasterGaugeVoices(int32_t frame) {
  if (frame == 0) return {130, 131};
  if (frame == 211) return {132};
  if (frame == 270) return {133};
  return {};
}

bool CMusicSelectScene::IsBlasterFolder() const { return list_ && list_->GetFolderId() == kBlasterFolder; }

// The gate list comes in with the folder and goes with it.
void CMusicSelectScene::FollowBlasterFolder() {
  if (!IsBlasterFolder()) {
    if (blaster_->IsShown() || blaster_->IsOpening()) blaster_->Close();
    return;
  }
  info_->SetHidden(false);
  list_->Close();
  blaster_->Open();
  if (TL2D::CLayer *screen = layers_.GetLayer(3)) {
    if (!screen->IsVisible() || GraphicUtility::IsLayerPastLabel(screen, "out", 0)) {
      screen->SetFrameLabel("in", false, true);
      screen->SetVisible(true);
    }
  }
}

void CMusicSelectScene::FollowBlasterGate() {
  MusicSelection gate = blaster_->GetSelectedChart();
  if (!gate.HasMusic()) return;
  selection_ = gate;
  info_->SetMusic(selection_, false);
  log_info(kBlasterModule, "gate %d on mid%d-%d", blaster_->GetSelectedBlasterId(), selection_.music_id,
           selection_.difficulty);
}

// The list takes the frame until it is shown; BT-D draws a gate, the
// right knob moves to the next, the left one steps the gate's chart.
bool CMusicSelectScene::BlasterBrowse(int32_t cursor, int32_t difficulty) {
  if (!blaster_->IsShown()) return true;
  MusicSelection gate = blaster_->GetSelectedChart();
  if (gate.HasMusic() && !(gate == selection_)) FollowBlasterGate();
  if (IsButtonPressed(kInputBtD)) {
    int32_t gates = static_cast<int32_t>(blaster_->GetGateIds().size());
    if (gates > 0) blaster_->MoveCursor(std::uniform_int_distribution<int32_t>(0, gates - 1)(GateRandom()) -
                                        blaster_->GetCursor());
    Voice(kSystemBank, kGateVoice);
    FollowBlasterGate();
    return true;
  }
  if (cursor != 0) {
    if (blaster_->MoveCursor(cursor > 0 ? 1 : -1)) {
      Voice(kSystemBank, kGateVoice);
      FollowBlasterGate();
    }
    return true;
  }
  if (difficulty != 0) {
    if (blaster_->ChangeTarget(difficulty > 0 ? 1 : -1)) {
      Voice(kSystemBank, kDifficultyVoice);
      FollowBlasterGate();
      states_.SetNextState(&CMusicSelectScene::StateFuncDifficulty);
    }
    return true;
  }
  return false;
}

// A gauge the packages lack goes straight to the hand-over.
int32_t CMusicSelectScene::StartBlasterGauge() {
  int32_t package = stageState_ == kExtraStage ? kExtraGaugePackage : kGaugePackage;
  GraphicUtility::LoadPackage(package, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey);
  GraphicUtility::LoadPackage(kGaugeCommonPackage, GraphicUtility::kStageFromTable, false,
                              GraphicUtility::kCurrentSceneKey);
  gaugePackage_ = package;
  if (!GraphicUtility::CreateLayerFromPackage(&gaugeLayer_, FindLoadedGraphicPackage(package), "ib_gauge_use",
                                              kGaugePriority, GraphicUtility::kLayerModeFlag, false) ||
      !gaugeLayer_) {
    log_info(kBlasterModule, "no blaster gauge to play");
    return kBlasterHandOverStep;
  }
  gaugeLayer_->SetEffectKind(static_cast<int32_t>(kGaugeEffect));
  gaugeLayer_->SetScale(kGaugeScale);
  return kBlasterGaugeStep;
}

void CMusicSelectScene::StepBlasterGauge() {
  if (states_.GetFramesInStep() == 0) {
    GraphicUtility::RestartLayer(gaugeLayer_);
    gaugeLayer_->Play(true);
  }
  for (int32_t voice : BlasterGaugeVoices(gaugeLayer_->GetCurrentFrame())) Voice(kSystemBank, voice);
  if (!GraphicUtility::IsLayerPastLabel(gaugeLayer_, "end", 0)) return;
  Voice(kSystemBank, kGaugeEndVoice);
  states_.SetStep(kBlasterHandOverStep);
}

// The gate of the list's cursor at its level, unless the play is matched
// in the shop.
void CMusicSelectScene::HandOverBlasterGate(GameStartData *record) {
  if (network_ && network_->IsLocalMatchingEnabled()) return;
  int32_t gate_id = blaster_->GetSelectedBlasterId();
  CBlasterInfoGameData *gates = GetBlasterInfoGameData();
  BlasterTargetRecord *gate = gates && gate_id ? gates->Find(gate_id) : nullptr;
  int32_t level = gate ? gate->GetCurrentSourceValue() : 0;
  SetBlasterSelection(record, gate_id, level, gate && gate->IsValid());
  log_info(kBlasterModule, "gate %d level %d handed over", record->blaster, record->blastiveLevel);
}

void CMusicSelectScene::ReleaseBlasterGauge() {
  if (gaugeLayer_) gaugeLayer_->Destroy();
  gaugeLayer_ = nullptr;
  if (gaugePackage_ >= 0) {
    GraphicUtility::ReleasePackage(gaugePackage_, false);
    GraphicUtility::ReleasePackage(kGaugeCommonPackage, false);
  }
  gaugePackage_ = -1;
}
