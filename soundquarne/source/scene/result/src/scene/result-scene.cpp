// The result scene's life: attach reads the last stage's figures, the load
// thread loads the screen's packages, the loaded step credits the play
// (bonuses, the chart's record, the EX energy) and builds the screen, the
// main step runs the states until the end state finishes the scene.
#include "result-scene.h"

#include <iterator>

#include "app-debug-trace.h"
#include "app-shutter.h"
#include "gamedata-boot-check.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-appeal-frame.h"
#include "gamehelper-bonus.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "play-scene.h"
#include "result-credit.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "ui-kazari-font.h"
#include "ui-menu-frame.h"

namespace {

const char kResultModule[] = "CResultScene";
constexpr int32_t kShutterPriority = 23;
constexpr int32_t kMenuFrameMode = 4, kMenuFramePriority = 40, kMenuSeconds = 15, kEventSeconds = 99;
constexpr int32_t kEventFolderMusic = 9, kGeneratedResultMusic = 10, kPlainResultMusic = 2;
const int32_t kResultPackages[] = {41, 42, 161, 54, 55, 48, 116, 112, 45, 46, 169, 176, 190, 226};
constexpr int32_t kGeneratorInfoPackage = 175, kGeneratorInfoSeenParameter = 30, kWarmJacketKind = 2;

int32_t g_attaches = 0;

const StageResultData &LastStage() {
  static StageResultData empty = [] {
    StageResultData s;
    ClearStageResult(&s);
    return s;
  }();
  const CStageResultGameData *stages = GetStageResultGameData();
  const StageResultData *last = stages ? stages->GetLastStage() : nullptr;
  return last ? *last : empty;
}

MusicRecordData *RecordOf(int32_t music, int32_t difficulty) {
  CMusicRecordGameData *records = GetMusicRecordGameData();
  return records ? records->GetRecord(music, difficulty) : nullptr;
}

}  // namespace

CResultScene::CResultScene() = default;

CResultScene::~CResultScene() {
  ReleasePopUps();
  ReleaseMonitorPlates();
  ReleaseExGauge();
  ReleaseMusicTexts();
  ReleaseRatingDisplay();
  ReleaseCrew();
  if (menuFrame_) DestroyMenuFrame();
}

CProcess *CreateResultScene() { return new CResultScene; }

bool CResultScene::OnAttachScene(intptr_t) {
  DebugTrace("CResultScene::OnAttach in");
  DebugTrace("CResultScene::OnAttach Init in");
  CrashLogPrintf("CResultScene::OnAttach %d", ++g_attaches);
  CShutter::GetInstance()->SetPriority(kShutterPriority);
  SetResultData();
  return true;
}

// A stage result without a stage gets an empty one first, so the screen
// shows that record's zero figures.
void CResultScene::SetResultData() {
  CStageResultGameData *stages = GetStageResultGameData();
  if (stages && stages->GetStageCount() == 0) {
    StageResultData empty;
    ClearStageResult(&empty);
    stages->AddStage(empty);
  }
  const StageResultData &stage = LastStage();
  musicId_ = LogMax300((int32_t)stage.music_id, "CResultScene::SetResultData");
  stageState_ = GetCurrentStageState(true);
  generated_ = stage.generated_music != 0 && musicId_ != kGeneratedMusicExempt;
  CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *music = musics ? musics->FindMusic(musicId_) : nullptr;
  int32_t level = music ? music->GetLevelNumber(stage.player.difficulty) : 0;
  FillResultFigures(stage, RecordOf(musicId_, stage.player.difficulty), level, &figures_);
}

// The generated music's information belongs to the first track of a
// credit, for a player who has not been shown it.
bool CResultScene::IsGeneratorInfoShown() {
  return GetStageIndex(true) == 0 && GetPlayerMainParam(kGeneratorInfoSeenParameter) == 0;
}

void CResultScene::LoadInThread() {
  for (int32_t id : kResultPackages)
    if (!GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, GraphicUtility::kCurrentSceneKey))
      ShowHddDataError();
  if (IsGeneratorInfoShown()) {
    generatorInfoLoaded_ = GraphicUtility::LoadPackage(kGeneratorInfoPackage, GraphicUtility::kStageFromTable, false,
                                                       GraphicUtility::kCurrentSceneKey) != nullptr;
    if (!generatorInfoLoaded_) ShowHddDataError();
  }
  LoadCrew();
}

void CResultScene::OnLoaded() {
  Create();
  exGain_ = GainResultExEnergy(LastStage());
  SetForceStars(ratingBefore_.stars);
  log_info(kResultModule, "CResultScene::OnLoaded mid%d score %u grade %d clear mark %d best %u", musicId_,
           figures_.score, figures_.grade, figures_.clear_mark, figures_.best_score);
  SetNextPhase(kPjoPhaseMain);
}

// The appeal cards of the plates and the normal-size jacket the next
// screens ask for are loaded now, while the shutter is still closed. Both
// caches belong to the main thread, so this is the loaded step's first
// work rather than the load thread's.
void CResultScene::WarmTextureCaches() {
  const StageResultData &stage = LastStage();
  GetAppealCardTexture(GetPlayerAppealCardId());
  for (int32_t j = 0; j < stage.partner_count && j < kResultPlates - 1; ++j)
    GetAppealCardTexture(stage.partners[j].settings.appeal_card);
  GetIndividualJacketLoader().Acquire(musicId_, stage.player.difficulty, kWarmJacketKind);
}

void CResultScene::Create() {
  WarmTextureCaches();
  CreateCourseLoading();
  CreditPlay();
  BuildLayout();
  if (generatorInfoLoaded_ && generatorInfo_.Allocate(1))
    generatorInfo_.CreateLayerAt(0, kGeneratorInfoPackage, "gene_info_result", 0, 1, false);
  CreatePopUps();
  CreateUnlockWindow();
  const StageResultData &stage = LastStage();
  resultMusic_ = stage.report.is_omega ? kEventFolderMusic : generated_ ? kGeneratedResultMusic : kPlainResultMusic;
  menuFrame_ = CreateMenuFrame(kMenuFrameMode, kMenuFramePriority);
  if (menuFrame_) {
    bool event = IsEventOperationMode();
    menuFrame_->InitTimer(event ? kEventSeconds : kMenuSeconds, !event, true);
  }
  crewMotions_ = ChooseCrewMotions(crew_, figures_.grade);
  PlayCrewMotions();
  BuildResultSoundCues(figures_, cues_);
  states_.Init(this, &CResultScene::StateFuncIntro);
  musicId_ = LogMax300(musicId_, "CResultScene::Create out");
  detailPage_ = GetPlayerMainParam(kDetailPageParameter) != 0;
  CShutter *shutter = CShutter::GetInstance();
  if (CShutter::IsActive()) shutter->SetClosed();
  shutter->Open(true, true);
}

// The bonuses are credited and the play written into the chart's record
// before anything shows them.
void CResultScene::CreditPlay() {
  ResultCredit credit = CreditResultPlay(LastStage(), musicId_, figures_);
  ratingBefore_ = credit.rating_before;
  ratingAfter_ = credit.rating_after;
  forceChange_ = IsRatingShown() ? ResultForceChange(ratingBefore_, ratingAfter_) : kForceUnchanged;
  BonusPlate plates[kBonusListEntries];
  int32_t count = BuildBonusPlates(*credit.bonuses, plates);
  bonusDisplay_.SetPlates(plates, count);
  log_info(kResultModule, "%d bonus plates", bonusDisplay_.GetCount());
  if (bonusDisplay_.GetCount() < count)
    log_warning(kResultModule, "%d of %d bonus plates could not be made", count - bonusDisplay_.GetCount(), count);
}

void CResultScene::MoveMain(bool) {
  states_.Step();
  RefreshDetailCounts();
  DrawMonitorPlates(false);
  UpdatePopUps();
  HoldFrameClips();
  bonusDisplay_.Update();
  for (CULKazariFont *text : musicTexts_)
    if (text) text->Refresh();
  ForEachMonitorText([](CULKazariFont *text) { text->Refresh(); });
  RefreshRatingTexts();
  UpdateExGaugeText();
  UpdateCrew();
  if (saveMessageFrames_ > 0) --saveMessageFrames_;
  if (menuFrame_) menuFrame_->Update();
  ToggleMonitorPlaces();
  if (finished_) FinishScene(0);
}

// The pages' gauges stand at the play's gauge whatever their pages play;
// the top frame's message places belong to the play's monitors, not here.
void CResultScene::HoldFrameClips() {
  if (TL2D::CLayer *main = layers_.GetLayer(0))
    for (const char *gauge : {"kantan_usr/gauge_usr", "syousai_usr/gauge_usr"})
      main->SetFrameOfPath(gauge, figures_.gauge_percent, false, false);
  if (TL2D::CLayer *frame = layers_.GetLayer(2))
    for (const char *message : {"moni01_mes_usr", "moni02_mes_usr", "moni03_mes_usr"}) frame->SetChildVisible(message, false);
}

void CResultScene::OnDetachScene() {
  CrashLogPrintf("CResultScene::OnDetach");
  ReleasePopUps();
  ReleaseMarkPanels();
  ReleaseMonitorPlates();
  for (CULComposition &page : shopRanking_) page.Release();
  for (CULCompositionMask &bar : rateBars_) bar.Release();
  ReleaseExGauge();
  bonusDisplay_.Release();
  ReleaseMusicTexts();
  ReleaseRatingDisplay();
  ReleaseCrew();
  jacket_.reset();
  layers_.Release();
  generatorInfo_.Release();
  // Together: one by one, each waits a cycle of the loader thread.
  GraphicUtility::ReleasePackages(kResultPackages, static_cast<int32_t>(std::size(kResultPackages)));
  if (generatorInfoLoaded_) GraphicUtility::ReleasePackage(kGeneratorInfoPackage, false);
  generatorInfoLoaded_ = false;
}
