// The MIX ID input state, and the decision of a generated MIX: its request
// from a chosen MIX or fresh random tracks, the planning, the save of a new
// MIX and its build on the scene's job pool while the loading screen shows.
#include <cstring>

#include "gamedata-manager.h"
#include "gamehelper-charts.h"
#include "genmusic-system.h"
#include "kzm-log.h"
#include "musicselect-scene.h"
#include "ovm-serv.h"
#include "ovm-serv-records.h"
#include "device-buttons.h"
#include "device-input.h"
#include "model/guide-texts.h"
#include "scene/scene-sounds.h"
#include "ui-menu-frame.h"

namespace {

const char kMixDecideModule[] = "MusicSelect";
// Folders 103 to 107 all lead to a MIX decision. Within them 103 keeps the ordinary information
// panel, 104 gathers the picks and shows neither panel, and 105 to 107 put the MIX panel in its
// place.
constexpr int32_t kFirstMixFolder = 103, kLastMixFolder = 107;
constexpr int32_t kStyleSecondParameter = 2;
constexpr int32_t kFourthDifficulty = 3, kMaximumDifficulty = 4;
constexpr int32_t kDecideSaveStep = 3, kDecideHandOverStep = 4;
constexpr int32_t kSaveRunning = 1, kSaveDone = 0;
constexpr int32_t kMixIdFolder = 107, kFirstChosenMixFolder = 105, kMixPickFolderId = 104;
constexpr int32_t kTakenBackVoice = 83, kConfirmText = 39, kConfirmFromFrame = 60;
constexpr float kConfirmRate = 2.0f;

VavodovevoZizeruzu::CVavodovevoZizeruzuSystem *MixSystem() {
  return VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem();
}

}  // namespace

// The keypad types the code, so the volume keys rest meanwhile.
void CMusicSelectScene::StateFuncMixIdInput() {
  if (states_.IsFirstFrame()) {
    if (menuFrame_) menuFrame_->SetVolumeKeysEnabled(false);
    mixInput_->Open();
    return;
  }
  if (!mixInput_->IsFinished()) return;
  if (menuFrame_) menuFrame_->SetVolumeKeysEnabled(true);
  MixId entered = mixInput_->GetResult();
  // No id and an id without a track end alike: browsing resumes and selection_ stays as it was.
  std::shared_ptr<AutomaMusicData> track = entered ? GetAutomationTrackGameData()->FindTrack(entered) : nullptr;
  if (!track) {
    states_.SetNextState(&CMusicSelectScene::StateFuncSelect);
    return;
  }
  // Set before TakeEnteredMix, which hands selection_ on to the panels and the list.
  selection_ = MakeSelection(kGeneratedMusicId, GetMaxGrade(*track), entered);
  TakeEnteredMix(entered);
}

// Can be called again at any time: SetShown is reached only when the panel's state must change,
// while the selection is passed on each time within folders 105 to 107. Without a list the folder
// counts as 0, so the ordinary panel shows.
void CMusicSelectScene::FollowMixFolder() {
  int32_t folder = list_ ? list_->GetFolderId() : 0;
  bool chosen = folder >= kFirstChosenMixFolder && folder <= kLastMixFolder;
  info_->SetHidden(chosen || folder == kMixPickFolderId);
  if (!chosen) {
    if (mixInfo_->IsShown()) mixInfo_->SetShown(0);
    return;
  }
  mixInfo_->SetMusic(selection_);
  if (!mixInfo_->IsShown()) mixInfo_->SetShown(1);
}

// The id must hold a value, since it is dereferenced at once; StateFuncMixIdInput comes here only
// with an id whose track was found.
void CMusicSelectScene::TakeEnteredMix(const MixId &mix_id) {
  log_info(kMixDecideModule, "MIX %d entered", *mix_id);
  info_->SetMusic(selection_, true);
  FollowMixFolder();
  list_->SetRememberedSelection(selection_);
  // The id joins the list first, so that the recount, the panels and the sort work with it
  // included. ChangeSort gets the index already in use, which applies the same order again.
  list_->AddMixId(mix_id);
  list_->RecountFolder(kMixIdFolder);
  list_->RefreshPanels();
  list_->ChangeSort(list_->GetSortIndex());
  OpenOptions(kOptionModeChosenMix);
  states_.SetNextState(&CMusicSelectScene::StateFuncOption);
}

// Either condition is enough: an ordinary music chosen in folder 104 is a MIX decision too, though
// its id is not a generated one.
bool CMusicSelectScene::IsMixDecision() const { return IsGeneratedMusicId(selection_.music_id) || IsMixFolder(); }

bool CMusicSelectScene::IsMixFolder() const {
  int32_t folder = list_ ? list_->GetFolderId() : 0;
  return folder >= kFirstMixFolder && folder <= kLastMixFolder;
}

bool CMusicSelectScene::IsMixPickFolder() const { return list_ && list_->GetFolderId() == kMixPickFolderId; }

// To be called after a change of the picks or the mode, because the strip and the list's
// composition each get their own copy of the request's state from here.
void CMusicSelectScene::ShowPicks() {
  sourceList_->Update(mixRequest_.mode == kMixModeFour ? 1 : 0, mixRequest_.params.musics);
  list_->SetMixComposition(MixPickMusicIds(mixRequest_));
}

// The strip comes in with the pick folder; leaving it drops the picks.
void CMusicSelectScene::FollowPickFolder() {
  // The strip's shown state tells whether the folder was just entered or left, so nothing happens
  // while the two agree.
  if (IsMixPickFolder()) {
    if (!sourceList_->IsShown()) {
      ShowPicks();
      sourceList_->SetState(kSourceListShown);
    }
  } else if (sourceList_->IsShown()) {
    mixRequest_.params.musics.clear();
    ShowPicks();
    sourceList_->SetState(kSourceListHidden);
  }
}

// START on a picked music takes all its picks back; a BT the last one.
bool CMusicSelectScene::TakePickBack(bool start) {
  // START works only inside the pick folder, whereas the BT path tests no folder and goes by the
  // removal's result. False tells the caller that nothing was taken back.
  bool taken = start ? IsMixPickFolder() && RemoveMixPicksOf(&mixRequest_, selection_.music_id)
                     : RemoveLastMixPick(&mixRequest_);
  if (!taken) return false;
  ShowPicks();
  music_select_sounds::Voice(music_select_sounds::kSystemBank, kTakenBackVoice);
  log_info(kMixDecideModule, "%zu MIX picks left", mixRequest_.params.musics.size());
  return true;
}

// Runs once a frame as a step of the option state, which CloseOptions enters when the picks are
// full. It opens the prompt, waits for an answer, lets the prompt close and only then acts on the
// outcome.
void CMusicSelectScene::ConfirmMix() {
  int32_t frames = states_.GetFramesInStep();
  if (frames == 0) {
    if (!optionPanel_->IsClosed()) optionPanel_->Close();
    yesNo_->SetText(CurrentGuideText(kConfirmText));
    yesNo_->SetPlayRate(kConfirmRate);
    yesNo_->SetY(0);
    yesNo_->Open();
    sourceList_->SetState(kSourceListScrolledDown);
    return;
  }
  // Input and the countdown's end are both ignored until frame 60 of the step.
  if (frames < kConfirmFromFrame) return;
  bool time_up = IsTimeUp();
  if (yesNo_->IsChoosing() && (time_up || IsButtonPressed(kInputStart))) {
    // The no is only what the prompt displays. The outcome is read after it has closed, with
    // time_up asked anew each frame, so a countdown that ends while a player's own no is closing
    // makes the MIX as well.
    if (time_up) yesNo_->ForceNo();
    yesNo_->SetPlayRate(kConfirmRate);
    yesNo_->Decide();
    return;
  }
  if (!yesNo_->IsClosed()) return;
  // The countdown's end makes the MIX though the prompt shows no.
  if (yesNo_->IsYes() || time_up) {
    log_info(kMixDecideModule, "the MIX of %zu picks is made", mixRequest_.params.musics.size());
    states_.SetNextState(&CMusicSelectScene::StateFuncDecide);
    return;
  }
  // Full picks are what lead to this prompt, so one is given up before browsing resumes.
  RemoveLastMixPick(&mixRequest_);
  log_info(kMixDecideModule, "no MIX yet: the last pick is taken back");
  ShowPicks();
  sourceList_->SetState(kSourceListScrolledUp);
  states_.SetNextState(&CMusicSelectScene::StateFuncSelect);
}

// Settles the request, the selection and the plan, and returns the decide step to go on with: the
// save for a new MIX, the hand-over for a saved one or for the ordinary chart that replaces a
// failed plan.
int32_t CMusicSelectScene::PrepareMix() {
  std::shared_ptr<AutomaMusicData> saved;
  if (selection_.music_id == kGeneratedMusicId && selection_.mix_id)
    saved = GetAutomationTrackGameData()->FindTrack(selection_.mix_id);
  // The pick folder keeps its picks and count; elsewhere the MIX is all
  // random tracks, three of them.
  MixRequest picked = IsMixPickFolder() ? mixRequest_ : MixRequest();
  // Starting from an empty request drops a tempo or style left by an earlier decision; only the
  // mode and the picked musics are carried over. A saved MIX then replaces all the parameters,
  // musics included, but not the mode.
  mixRequest_ = MixRequest();
  mixRequest_.mode = picked.mode;
  mixRequest_.params.musics = picked.params.musics;
  if (saved) mixRequest_.params = GetParams(*saved);
  // Tested before selection_ may be given another music id below.
  if (selection_.music_id == kStyleOnlyMusicId) {
    mixRequest_.mode = kMixModeTwenty;
    mixRequest_.params.qeldj.ver = kStyleSecondParameter;
    mixRequest_.tempo = kStyleMixTempo;
  }
  if (!IsGeneratedMusicId(selection_.music_id)) selection_ = MakeSelection(kGeneratedMusicId, selection_.difficulty);
  // Difficulty 3 is raised to 4 before planning, so PlanMix and the panel both get 4.
  if (selection_.difficulty == kFourthDifficulty) selection_.SetDifficulty(kMaximumDifficulty);
  // Also drops an id whose track was not found, so the new MIX does not carry it.
  if (!saved) selection_.SetMixNumber(MixId());
  info_->SetMusic(selection_, true);
  if (PlanMix(&mixRequest_, selection_.difficulty, saved != nullptr)) {
    mixDecided_ = true;
    return saved ? kDecideHandOverStep : kDecideSaveStep;
  }
  // Nothing plannable: the player still plays, an ordinary random chart.
  int32_t difficulty = 0;
  const MusicInfoData *chosen = PickRandomChart(&difficulty, 0);
  selection_ = MakeSelection(chosen ? chosen->GetMusicId() : kFallbackMusicId, chosen ? difficulty : 0);
  log_warning(kMixDecideModule, "the MIX gives way to mid%d-%d", selection_.music_id, selection_.difficulty);
  mixDecided_ = false;
  info_->SetMusic(selection_, true);
  return kDecideHandOverStep;
}

// A save that does not end done with a result of 0 leaves the MIX without
// an id: it is played all the same, and nothing stale is kept.
void CMusicSelectScene::SaveMix() {
  if (states_.GetFramesInStep() == 0) {
    GeneratedMixRecord record = {};
    // The record starts zeroed and each copy stops one byte short of its field, so a text that is
    // too long is cut and still ends in a zero.
    std::strncpy(record.mix_name, CountAndNameMix(IsMixPickFolder()).c_str(), sizeof record.mix_name - 1);
    const auto *music = MixSystem()->GetGeneratedMusic();
    std::string params = music ? AutomationParamsToText(music->GetParams()) : std::string();
    std::strncpy(record.generate_param, params.c_str(), sizeof record.generate_param - 1);
    record.tag_bit = 1;
    // Cleared before the request starts, so every failure below leaves the MIX without an id.
    selection_.mix_id.reset();
    if (!OvmServ::StartSaveAutomation(record)) {
      log_warning(kMixDecideModule, "the MIX save could not start");
      states_.SetStep(kDecideHandOverStep);
    }
    return;
  }
  int32_t status = OvmServ::GetSaveAutomationState();
  if (status == kSaveRunning) return;
  // The low half of the answer is the result and the high half the id: 0x0000007B00000000 gives
  // result 0 and MIX 123. A status other than done uses 1 instead, which splits into result 1 and
  // id 0 and so sets no id.
  uint64_t answer = status == kSaveDone ? OvmServ::GetSaveAutomationResult() : 1;
  int32_t result = static_cast<int32_t>(answer & 0xffffffffu), mix = static_cast<int32_t>(answer >> 32);
  if (result == 0 && mix != 0) selection_.mix_id = mix;
  if (selection_.mix_id) log_info(kMixDecideModule, "MIX %d saved", *selection_.mix_id);
  else log_warning(kMixDecideModule, "the MIX was not saved (%d, %d)", status, result);
  info_->SetMusic(selection_, true);
  states_.SetStep(kDecideHandOverStep);
}

// Meant to be polled: the first call posts the build and returns false, later ones ask whether the
// worker is idle. The pool's existence marks the build as posted, so no second one is posted while
// it is held.
bool CMusicSelectScene::IsMixBuilt() {
  if (!mixJobs_) {
    mixJobs_ = std::make_unique<KzmX::KzmBackgroundWorkerThreadPool>(1);
    MixSystem()->PostBuild(*mixJobs_);
    return false;
  }
  return mixJobs_->IsIdle();
}
