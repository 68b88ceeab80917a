// The total result's life: attach queues the event save and adds the
// festival bonuses, the load thread loads the screen's packages, the loaded
// step builds the title, the main panel and the please-wait frame and
// starts the chain, each frame steps the chain and then every component
// in the order they were made. The windows of the chain's later states are
// made here once they exist; until then their states pass on.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "app-debug-trace.h"
#include "app-menu-bg2.h"
#include "app-shutter.h"
#include "app-stage-loading.h"
#include "gamedata-boot-check.h"
#include "gamedata-festival.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-stage-result.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-achievements.h"
#include "gamehelper-events.h"
#include "gamehelper-music-font.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-skill.h"
#include "gamehelper-skill-badges.h"
#include "kzm-log.h"
#include "network-system.h"
#include "ovm-serv.h"
#include "result-campaign-window.h"
#include "result-extend-event.h"
#include "result-memorial-print.h"
#include "scene-generator-error.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "total/total-common.h"
#include "total-result-achievement.h"
#include "total-result-panel.h"
#include "total-result-scene.h"
#include "ui-menu-frame.h"
#include "ui-please-wait.h"

namespace {

constexpr int32_t kMenuBackground = 78, kTotalMenuFrameMode = 5, kTotalMenuFramePriority = 40, kWaitPriority = 60;
constexpr int32_t kTotalMenuSeconds = 20, kTotalEventSeconds = 99;
constexpr int32_t kPlainStageBonus = 7;
constexpr int32_t kCoursePassedPercent = 100;
constexpr int32_t kExtendEventPriority = 60;
const int32_t kTotalPackages[] = {167, 168, 43,  44,  75,  76,  45,  46,  178, 83,  87,  89,  213,
                                  150, 151, 161, 106, 116, 54,  169, 174, 190, 212, 264, 265, 266,
                                  239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249};
// The title's package, the main panel's skill frames, the memorial
// offer's question and the reminder to take the printed cards, beside the
// list: the track result, which loads the question too, releases it when
// it ends, and the reminder shows only while its package is loaded.
const int32_t kTotalExtraPackages[] = {8, 72, kMemorialQuestionPackage, kMemorialRemindPackage};
const GraphicUtility::LayerDefinition kTitleLayer = {8, "top_title_totalresult", 39, 1, false};

}  // namespace

PlayEventRecord BuildPlayEventRecord(const CTotalResultExtendEventComponent *extendEvent) {
  PlayEventRecord record = {};
  std::strncpy(record.card_number, GetPlayerCodeText(), 40);
  record.play_id = GetPlayId();
  if (extendEvent) {
    record.campaign_id = extendEvent->GetReportValue1();
    record.campaign_count = extendEvent->GetReportValue2();
  }
  record.emoney = IsEmoneyPlay() ? 1 : 0;
  const CStageResultGameData *stages = GetStageResultGameData();
  for (int32_t i = 0; stages && i < stages->GetStageCount(); ++i) {
    record.online_num += CountMatchingBonus(*stages->GetStage(i));
    record.local_num += CountMatchingClears(*stages->GetStage(i));
  }
  int32_t kind = GetStartKind();
  record.start_option = kind >= 1 && kind <= 3 ? kind : 0;
  record.print_num = GetPlayerReportValue();
  return record;
}

CTotalResultScene::CTotalResultScene() = default;

CTotalResultScene::~CTotalResultScene() { OnDetachScene(); }

CProcess *CreateTotalResultScene() { return new CTotalResultScene; }

void CTotalResultScene::RegisterComponent(CMenuComponentBase *component, bool owned) {
  if (component) bindings_.push_back({component, owned});
}

// A guest sends nothing; an entered player's save the queue refuses is a
// failure the player is told of.
void CTotalResultScene::StartSaveEvent() {
  bool entered = IsPlayerEntered();
  saveEventQueued_ = entered && OvmServ::StartSaveEvent(BuildPlayEventRecord(extendEvent_));
  saveEventRefused_ = entered && !saveEventQueued_;
  log_info(total::kModule, "event save %s", saveEventQueued_ ? "queued" : entered ? "refused" : "not sent");
  if (!saveEventQueued_) return;
  for (int32_t i = 0; i < 3; ++i) OvmServ::Update();
}

bool CTotalResultScene::IsSaveEventDone() const {
  return !saveEventQueued_ || OvmServ::GetSaveEventState() != 1;
}

// Start kinds 0..3 give the festival's play bonus, and every stage its
// stage bonus: the stored stage has no festival mark yet, so each counts
// as a plain one.
void CTotalResultScene::AddFestivalBonuses() {
  const CQrnFesInfoGameData *festival = GetQrnFesInfoGameData();
  if (!festival || !festival->is_open) return;
  AddLiveEnergyByIndex(GetStartKind());
  const CStageResultGameData *stages = GetStageResultGameData();
  for (int32_t i = 0; stages && i < stages->GetStageCount(); ++i)
    AddLiveEnergyBonus(kPlainStageBonus);
}

bool CTotalResultScene::OnAttachScene(intptr_t) {
  extendEvent_ = new CTotalResultExtendEventComponent;
  extendEvent_->Create(kExtendEventPriority);
  RegisterComponent(extendEvent_, true);
  StartSaveEvent();
  AddFestivalBonuses();
  CrashLogPrintf("CTotalResultScene %d", 367);
  total::Sound().StopVoice(total::kSystemBank, 31);
  // The play's loading screen has done its work; the matched play's links
  // end with it.
  if (CStageLoading *loading = GetStageLoading(); loading && loading->IsReady()) loading->Release();
  if (CNetworkSystem *network = CNetworkSystem::GetInstance()) network->Reset();
  SaveSkillCourseResult();
  if (CMenuBG2 *background = CMenuBG2::Open(kMenuBackground)) {
    background->SetVisible(true);
    RegisterComponent(background, false);
  }
  menuFrame_ = CreateMenuFrame(kTotalMenuFrameMode, kTotalMenuFramePriority);
  if (menuFrame_) menuFrame_->Open();
  return true;
}

void CTotalResultScene::LoadInThread() {
  for (int32_t id : kTotalPackages)
    if (!GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey))
      ShowHddDataError();
  for (int32_t id : kTotalExtraPackages)
    GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey);
  if (IsEventActive("ACHIEVEMENT_ENABLE")) UpdateAchievementStatistics();
  CrashLogPrintf("CTotalResultScene %d", 415);
}

void CTotalResultScene::SetUpMenuTimer() {
  if (!menuFrame_) return;
  bool event = IsEventOperationMode();
  menuFrame_->InitTimer(event ? kTotalEventSeconds : kTotalMenuSeconds, !event, !event);
  menuFrame_->FreezeTimer();
}

void CTotalResultScene::StartMusic() {
  total::Sound().StopAll();
  total::Sound().SetVoiceGain(total::kResultBank, total::kMusic, 127);
  total::Sound().SetVoiceVolume(total::kResultBank, total::kMusic, 127);
  total::Sound().PlayVoice(total::kResultBank, total::kMusic, true);
  total::Sound().PlayVoice(total::kSystemBank, 55, false);
  total::Sound().PlayVoice(total::kSystemBank, 44, false);
}

// Badge 0 the player's; after a course play badges 1 to 3 the course's, the
// higher level and, when the course was passed, the name it gave.
void CTotalResultScene::SetSkillBadges() {
  SetPlayerSkillBadgeText(0);
  const CStageResultGameData *stages = GetStageResultGameData();
  if (!stages || stages->GetStageCount() == 0 || !stages->IsSkillCoursePlay()) return;
  const int32_t level = GetLoadedSkillLevel(), name = GetLoadedSkillNameId();
  const bool course = GetSelectedSkillCourse() != nullptr;
  const int32_t courseLevel = course ? GetSelectedCourseSkillLevel() : level;
  const int32_t courseName = course ? GetSelectedCourseSkillNameId() : 0;
  const int32_t higher = std::max(courseLevel, level);
  SetSkillBadgeText(1, courseLevel, courseName, 0);
  SetSkillBadgeText(2, higher, courseName, 0);
  if (GetCourseRatePercent() >= kCoursePassedPercent) SetSkillBadgeText(3, higher, name != 0 ? name : courseName, 0);
  else SetSkillBadgeText(3, level, name, 0);
}

void CTotalResultScene::OnLoaded() {
  SetSkillBadges();
  // The panel's titles are laid out in the music font set, whose texture
  // the main thread owns.
  MusicFontUtility::PreloadAllCharacters();
  if (!GraphicUtility::CreateLayerFromDef(&titleLayer_, &kTitleLayer)) log_warning(total::kModule, "no title layer");
  CreateCourseWindows();
  mainPanel_ = new CTotalResultComponent;
  if (!mainPanel_->Setup(GetPlayerBlockBooster(), GetPlayerPacketBooster()))
    log_warning(total::kModule, "the main panel has no layers");
  RegisterComponent(mainPanel_, true);
  pleaseWait_ = new PleaseWaitFrame::CPleaseWaitFrame;
  pleaseWait_->Create(kWaitPriority);
  RegisterComponent(pleaseWait_, true);
  CreateEventWindows();
  CreateStampWindows();
  campaign_ = new CVeskCDCampaignComponent;
  campaign_->Setup(menuFrame_);
  RegisterComponent(campaign_, true);
  CreateMemorialGuide();
  SetUpMenuTimer();
  StartMusic();
  states_.Init(this, &CTotalResultScene::StateFuncInitialCommunication);
  CrashLogPrintf("CTotalResultScene %d", 687);
  SetNextPhase(kPjoPhaseMain);
}

void CTotalResultScene::MoveMain(bool) {
  states_.Step();
  if (menuFrame_) menuFrame_->Update();
  for (const Binding &binding : bindings_) binding.object->Update();
  if (achievementWindow_) achievementWindow_->Update();
  UpdateGeneratorError();
  FollowCourseResult();
  if (saveFailureFrames_ > 0) --saveFailureFrames_;
  if (finished_) FinishScene(0);
}

void CTotalResultScene::OnRender() {
  if (!IsDrawEnabled()) return;
  for (const Binding &binding : bindings_) binding.object->Draw();
  if (achievementWindow_) achievementWindow_->Draw();
  if (generatorError_) generatorError_->DrawFonts();
  if (menuFrame_) menuFrame_->Draw();
  DrawSaveFailure();
}

void CTotalResultScene::OnDetachScene() {
  if (bindings_.empty() && !titleLayer_ && !menuFrame_ && !achievementWindow_ && !generatorError_) return;
  total::Sound().StopAll();
  if (titleLayer_) titleLayer_->Destroy();
  titleLayer_ = nullptr;
  for (const Binding &binding : bindings_)
    if (binding.owned) delete binding.object;
  bindings_.clear();
  delete achievementWindow_;
  achievementWindow_ = nullptr;
  delete generatorError_;
  generatorError_ = nullptr;
  skillAnalyzer_ = nullptr;
  skillNameDialog_ = nullptr;
  mainPanel_ = nullptr;
  extendEvent_ = nullptr;
  pleaseWait_ = nullptr;
  floorInfection_ = nullptr;
  packetBlockBonus_ = nullptr;
  specialBonus_ = nullptr;
  pbInfection_ = nullptr;
  ranking_ = nullptr;
  campaign_ = nullptr;
  vpGetWindow_ = nullptr;
  ticketGetWindow_ = nullptr;
  unlockWindow_ = nullptr;
  stampBonus_ = nullptr;
  ikiikiStamp_ = nullptr;
  weeklyStamp_ = nullptr;
  trackLiberation_ = nullptr;
  memorialTotal_ = nullptr;
  memorialSkill_ = nullptr;
  memorialGuide_ = nullptr;
  if (menuFrame_) {
    DestroyMenuFrame();
    menuFrame_ = nullptr;
  }
  // The resident ones among them (the title's package 8, which every later
  // frame and menu is made of) stay loaded for the next credit.
  GraphicUtility::ReleasePackages(kTotalPackages, static_cast<int32_t>(std::size(kTotalPackages)));
  GraphicUtility::ReleasePackages(kTotalExtraPackages, static_cast<int32_t>(std::size(kTotalExtraPackages)));
}
