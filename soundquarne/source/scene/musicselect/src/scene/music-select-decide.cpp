// The decision states: the purchase through the purchase window and the
// yes/no prompt, and the decision, which prepares a generated MIX, fills
// the loading screen, keeps the list's sort and folder in the play
// settings and hands the chart's record over, with an event folder's
// value and barrier level.
#include "app-stage-loading.h"
#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "model/guide-texts.h"
#include "musicselect-scene.h"
#include "scene/scene-sounds.h"
#include "ui-menu-frame.h"

namespace {

const char kDecideModule[] = "MusicSelect";
using namespace music_select_sounds;

constexpr int32_t kMenuOutFrame = 15, kGaugeOptionExcessive = 1;
constexpr int32_t kPurchaseQuestionText = 34, kPromptY = 200;
constexpr float kPromptRate = 2.0f;
constexpr int32_t kGaugeStep = 1, kSaveStep = 3, kHandOverStep = 4;

}  // namespace

// The purchase window shows the offer and makes the purchase; the yes/no
// prompt above it takes the answer. A time-up answers no. A purchase that
// did not go through is told; the blocks, the panel and the cells are read
// again either way.
void CMusicSelectScene::StateFuncPurchase() {
  switch (states_.GetStep()) {
    case 0:
      if (states_.IsFirstFrame()) {
        log_info(kDecideModule, "mid%d-%d offered for sale", selection_.music_id, selection_.difficulty);
        purchase_->Open(selection_.music_id, selection_.difficulty);
        Voice(kSystemBank, kPurchaseVoice);
        yesNo_->SetText(CurrentGuideText(kPurchaseQuestionText));
        yesNo_->SetPlayRate(kPromptRate);
        yesNo_->SetY(kPromptY);
        yesNo_->Open();
      } else if (purchase_->IsChoosing() || yesNo_->IsChoosing()) {
        states_.SetStep(1);
      }
      break;
    case 1: AnswerPurchase(); break;
    default: EndPurchase(); break;
  }
}

// A partner's choice answers no as a time-up does.
void CMusicSelectScene::AnswerPurchase() {
  bool time_up = IsTimeUp() || HasWaitingPeerSelection();
  if (!time_up && !IsButtonPressed(kInputStart)) return;
  yesNo_->SetPlayRate(kPromptRate);
  if (time_up) {
    purchase_->MoveChoice(1);
    yesNo_->ChooseNo();
  }
  yesNo_->Decide();
  bool yes = yesNo_->IsYes();
  purchase_->MoveChoice(yes ? 0 : 1);
  purchase_->Decide();
  Voice(kSystemBank, yes ? kYesVoice : kNoVoice);
  states_.SetStep(2);
}

void CMusicSelectScene::EndPurchase() {
  if (!purchase_->IsIdle() || !yesNo_->IsClosed()) return;
  if (yesNo_->IsYes()) {
    if (purchase_->GetStatus() == kChartPurchaseBought) {
      log_info(kDecideModule, "mid%d-%d bought", selection_.music_id, selection_.difficulty);
    } else {
      log_info(kDecideModule, "mid%d-%d not bought (%d)", selection_.music_id, selection_.difficulty,
               purchase_->GetStatus());
      SetMessage("THE CHART COULD NOT BE BOUGHT");
    }
    ShowBlocks();
    info_->SetMusic(selection_, true);
    list_->RefreshPanels();
  }
  states_.SetNextState(&CMusicSelectScene::StateFuncSelect);
}

void CMusicSelectScene::StateFuncDecide() {
  if (states_.GetFramesInState() == kMenuOutFrame && menuFrame_) menuFrame_->Close();
  CStageLoading *loading = GetStageLoading();
  switch (states_.GetStep()) {
    case 0:
      preview_.Stop();
      Sound().StopAll();
      if (CJRMADevice *device = GetJRMADevice()) device->SetAllButtonLamps(false);
      if (menuFrame_) menuFrame_->FreezeTimer();
      if (loading) loading->Prepare();
      mixDecided_ = false;
      if (IsBlasterFolder()) states_.SetStep(StartBlasterGauge());
      else DecideChart();
      break;
    case kGaugeStep: StepBlasterGauge(); break;
    case kSaveStep: SaveMix(); break;
    case kHandOverStep:
      if (states_.GetFramesInStep() == 0) {
        Sound().PlayVoice(kSystemBank, kLoadingVoice, true);
        bool generated = mixDecided_ && selection_.music_id != kStyleOnlyMusicId;
        if (loading) loading->Setup(selection_.music_id, selection_.difficulty, generated ? 1 : 0);
        if (mixDecided_) IsMixBuilt();
        break;
      }
      if (mixDecided_ && !IsMixBuilt()) break;
      if (loading && loading->GetState() != kStageLoadingReady) break;
      HandOver();
      break;
    default:
      break;
  }
}

// The blaster gauge plays its own voices; a MIX is planned before its
// voice, and an event's entry has a voice of its own.
void CMusicSelectScene::DecideChart() {
  bool mix = IsMixDecision();
  states_.SetStep(mix ? PrepareMix() : kHandOverStep);
  Voice(kSystemBank, !mix && IsEventFolder() ? kEventDecideVoice : kDecideVoice);
}

bool CMusicSelectScene::IsEventFolder() const {
  return list_ && GetEventFolderGroup(list_->GetFolderId()) != 0;
}

// An event folder's play carries the event's value and the barrier level
// the panel shows in place of the gauge option.
void CMusicSelectScene::HandOver() {
  PlayerSettingData *settings = GetPlayerSettingRecord();
  if (settings) {
    settings->sort_type = StoredSortType(list_->GetSortIndex());
    settings->narrow_down = StoredFolderId(list_->GetFolderId());
  }
  int32_t event_value = EventFolderValue(list_->GetFolderId(), selection_.music_id);
  GameStartData *record =
      mixDecided_ ? BuildGeneratedGameStartData(selection_)
                  : BuildGameStartData(selection_, IsBlasterFolder() || IsEventFolder(), event_value);
  if (IsBlasterFolder()) HandOverBlasterGate(record);
  else if (IsEventFolder()) record->alternateBlastiveLevel = info_->GetBarrierLevel();
  else record->excessive = settings && settings->gauge_option == kGaugeOptionExcessive;
  log_info(kDecideModule, "hand-over mid%d-%d %s", record->musicId, record->difficulty, record->chartPath);
  if (record->selectionId != 0)
    log_info(kDecideModule, "event %d handed over at barrier level %d", record->selectionId,
             record->alternateBlastiveLevel);
  if (record->extraValue.present) log_info(kDecideModule, "MIX %d handed over", record->extraValue.value);
  FinishScene((intptr_t)record);
}
