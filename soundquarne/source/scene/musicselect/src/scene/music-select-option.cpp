// The option state: the panel comes in over the chosen chart, START and
// the FX taps walk its items, the knobs edit the play setting of the item
// under the cursor, START on the difficulty decides (or buys the chart
// first), and the FX pair or START on the last item closes it again.
#include "device-buttons.h"
#include "device-input.h"
#include "device-jrma.h"
#include "device-table.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "musicselect-helpers.h"
#include "musicselect-scene.h"
#include "scene/scene-sounds.h"
#include "ui-menu-frame.h"

namespace {

using namespace music_select_sounds;

const char kOptionModule[] = "MusicSelect";
constexpr int32_t kOptionLevelItem = 0, kOptionMixItem = 9;
constexpr int32_t kOptionStepWait = 0, kOptionStepInput = 1, kOptionStepLevel = 2, kOptionStepClose = 3;
constexpr int32_t kOptionStepConfirmMix = 5, kOptionStepSendToPartners = 6;
constexpr int32_t kPeerChoiceSeconds = 10;
constexpr int32_t kOptionEditVoice = 71;
constexpr double kOptionSpeedUnit = 100000000.0, kOptionSpeedLow = 0.5, kOptionSpeedHigh = 8.0;
constexpr int32_t kOptionTimingUnit = 2500, kOptionTimingLimit = 40000;
constexpr int32_t kOptionSoundTimingList = 1, kOptionSoundTimingIndex = 50, kOptionSoundTimingLimit = 16;
constexpr int32_t kOptionTrackCountParam = 48, kOptionTrackCountItem = 8;
// The order the mirror and random setting steps through.
constexpr int32_t kOptionNotesCycle[4] = {0, 2, 1, 3};

int32_t OptionSign(int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

template <typename T>
T OptionClamp(T v, T low, T high) {
  return v < low ? low : v > high ? high : v;
}

int32_t SelectedBpmMax(const MusicSelection &selection) {
  const MusicInfoData *music = FindMusicInfo(selection.music_id);
  return music ? music->GetBpmMax() : 0;
}

// The left knob steps the speed by tenths, the right one by the chart's
// tempo; BT-A switches the lane speed, which holds the speed the tempo
// gives now, on or off.
bool EditHiSpeed(PlayerSettingData *s, const MusicSelection &selection, int32_t left, int32_t right) {
  double h = s->hispeed == 0 ? 1.0 : s->hispeed / kOptionSpeedUnit;
  int32_t bpm = SelectedBpmMax(selection);
  double next = h;
  if (left != 0) next = static_cast<int32_t>(h * 10 + left + 0.1) * 0.1;
  else if (right != 0 && bpm > 0) next = static_cast<double>(right) / bpm + h;
  else if (IsButtonPressed(kInputBtA)) {
    s->lanespeed = s->lanespeed == 0 ? static_cast<uint32_t>(bpm * h) : 0;
    return true;
  } else return false;
  int32_t stored = static_cast<int32_t>(OptionClamp(next, kOptionSpeedLow, kOptionSpeedHigh) * kOptionSpeedUnit);
  if (stored == s->hispeed) return false;
  s->hispeed = stored;
  return true;
}

// 0 effective, 1 excessive, 2 excessive with ARS, where ARS may be chosen.
bool EditGauge(PlayerSettingData *s, int32_t sign) {
  int32_t kinds = IsExcessiveArsAvailable() ? 3 : 2;
  int32_t kind = s->gauge_option != 1 ? 0 : s->ars_option != 0 && kinds == 3 ? 2 : 1;
  int32_t next = WrapAdd(kind, kinds, sign);
  if (next == kind) return false;
  s->gauge_option = next == 0 ? 0 : 1;
  s->ars_option = next == 2 ? 1 : 0;
  return true;
}

bool EditNotes(PlayerSettingData *s, int32_t sign) {
  int32_t at = IndexOf4(kOptionNotesCycle, s->notes_option);
  s->notes_option = kOptionNotesCycle[at < 0 ? 0 : Wrap4(at, sign)];
  return true;
}

bool EditTiming(PlayerSettingData *s, int32_t left, int32_t right) {
  if (right != 0) {
    s->draw_adjust = OptionClamp(s->draw_adjust - kOptionTimingUnit * right, -kOptionTimingLimit, kOptionTimingLimit);
    return true;
  }
  int32_t timing = GetParam50();
  SetPlayerParam(kOptionSoundTimingList, kOptionSoundTimingIndex,
                 OptionClamp(timing + left, -kOptionSoundTimingLimit, kOptionSoundTimingLimit));
  return true;
}

// The setting the knobs (or BT-A) change for the item; false when none.
bool EditSetting(int32_t item, const MusicSelection &selection, int32_t left, int32_t right) {
  PlayerSettingData *s = GetPlayerSettingRecord();
  int32_t sign = OptionSign(left + right);
  if (!s || (item != 1 && sign == 0)) return false;
  switch (item) {
    case 1: return EditHiSpeed(s, selection, left, right);
    case 2: return EditGauge(s, sign);
    case 3: return EditNotes(s, sign);
    case 4:
      if (left != 0) s->eff_c_left = Wrap4(s->eff_c_left, OptionSign(left));
      if (right != 0) s->eff_c_right = Wrap4(s->eff_c_right, OptionSign(right));
      return true;
    case 5: s->early_late_disp = WrapMod5(s->early_late_disp, sign); return true;
    case 6: return EditTiming(s, left, right);
    case 8:
      SetPlayerMainParam(kOptionTrackCountParam, GetPlayerMainParam(kOptionTrackCountParam) == 0 ? 1 : 0);
      return true;
    default: return false;
  }
}

}  // namespace

void CMusicSelectScene::OpenOptions(int32_t mode) {
  optionPanel_->SetMode(mode);
  optionPanel_->Open(&selection_);
}

void CMusicSelectScene::StateFuncOption() {
  switch (states_.GetStep()) {
    case kOptionStepWait:
      if (states_.IsFirstFrame()) {
        Voice(kSystemBank, kOptionVoice);
        // A partner's choice leaves ten seconds to set the options.
        if (peerFlag_ && menuFrame_) {
          preview_.Stop();
          Sound().StopAll();
          Voice(kSystemBank, kDecideVoice);
          menuFrame_->SetTimer(kPeerChoiceSeconds, true);
        }
      } else if (optionPanel_->IsOpen()) states_.SetStep(kOptionStepInput);
      break;
    case kOptionStepInput: OptionInputs(); break;
    // The information panel rests in its steady state once shown; only its
    // level's move is waited out.
    case kOptionStepLevel:
      if (!info_->IsLevelMoving()) states_.SetStep(kOptionStepInput);
      break;
    case kOptionStepConfirmMix: ConfirmMix(); break;
    case kOptionStepSendToPartners: SendFromOptions(); break;
    default: CloseOptions(); break;
  }
}

// A time-up decides where the panel offers a decision and closes it
// elsewhere.
void CMusicSelectScene::OptionInputs() {
  if (CJRMADevice *device = GetJRMADevice()) device->UpdateButtonLamps(1, 1);
  UpdateFxTaps();
  int32_t item = optionPanel_->GetCurrentItem();
  bool time_up = IsTimeUp(), start = IsButtonPressed(kInputStart);
  if (time_up || (start && (item == kOptionLevelItem || item == kOptionMixItem))) {
    if (optionPanel_->HasLevelOrMixItem()) DecideFromOptions();
    else states_.SetStep(kOptionStepClose);
  } else if (start) {
    if (optionPanel_->HasLevelOrMixItem() || !optionPanel_->IsLastItem()) MoveOptionCursor(1);
    else states_.SetStep(kOptionStepClose);
  } else if (IsFxPairPressed()) {
    states_.SetStep(kOptionStepClose);
  } else if (fxLTap_ || fxRTap_) {
    MoveOptionCursor(fxLTap_ ? -1 : 1);
  } else {
    EditOption(item);
  }
}

void CMusicSelectScene::MoveOptionCursor(int32_t step) {
  optionPanel_->MoveCursor(step);
  log_info(kOptionModule, "option cursor on item %d", optionPanel_->GetCurrentItem());
}

void CMusicSelectScene::EditOption(int32_t item) {
  int32_t left = GetKnobMovement(kKnobVolL), right = GetKnobMovement(kKnobVolR);
  if (item == kOptionLevelItem) {
    int32_t sign = OptionSign(left + right);
    int32_t before = selection_.difficulty;
    if (sign == 0 || !list_->ChangeDifficulty(sign)) return;
    Voice(kSystemBank, kDifficultyVoice);
    FollowCursor();
    if (selection_.difficulty != before) optionPanel_->ChangeDifficulty(selection_.difficulty, sign);
    optionPanel_->RefreshCurrent();
    states_.SetStep(kOptionStepLevel);
    return;
  }
  if (!EditSetting(item, selection_, left, right)) return;
  if (item == kOptionTrackCountItem) {
    mixRequest_.mode = GetPlayerMainParam(kOptionTrackCountParam);
    ShowPicks();
  }
  log_info(kOptionModule, "option item %d changed", item);
  Voice(kSystemBank, kOptionEditVoice);
  optionPanel_->RefreshCurrent();
}

// A chart that is not open is bought first; on time-up it is replaced by
// an open one. A generated MIX goes on to its preparation.
void CMusicSelectScene::DecideFromOptions() {
  const MusicInfoContent &content = info_->GetContent();
  bool time_up = IsTimeUp();
  if (IsMatchingOn() && !peerFlag_) {
    if (!content.playable && !IsGeneratedMusicId(selection_.music_id)) ChooseOpenDifficulty();
    states_.SetStep(kOptionStepSendToPartners);
    return;
  }
  if (IsMixPickFolder()) {
    AppendMixPick(&mixRequest_, {selection_.music_id, selection_.difficulty});
    ShowPicks();
    log_info(kOptionModule, "mid%d-%d picked for the MIX", selection_.music_id, selection_.difficulty);
    states_.SetStep(kOptionStepClose);
    return;
  }
  optionPanel_->Close();
  if (IsGeneratedMusicId(selection_.music_id)) {
    states_.SetNextState(&CMusicSelectScene::StateFuncDecide);
    return;
  }
  if (!content.playable && content.purchasable && !time_up) {
    states_.SetNextState(&CMusicSelectScene::StateFuncPurchase);
    return;
  }
  if (!content.playable) ChooseOpenDifficulty();
  states_.SetNextState(&CMusicSelectScene::StateFuncDecide);
}

void CMusicSelectScene::CloseOptions() {
  if (states_.GetFramesInStep() == 0 && !optionPanel_->IsClosed()) {
    optionPanel_->Close();
    Voice(kSystemBank, kOptionCloseVoice);
  }
  if (!optionPanel_->IsClosed()) return;
  if (IsMixPickFolder() && AreMixPicksFull(mixRequest_)) states_.SetStep(kOptionStepConfirmMix);
  else states_.SetNextState(&CMusicSelectScene::StateFuncSelect);
}
