// The play scene's phases: attach copies the request, the load thread
// loads the chart, the music and the graphics, the loaded step builds the
// play screen, the main step runs it each frame and hands the stage over
// once the play is over; detach gives everything back. A play that could
// not load (chart, music) ends at once without a stage.
#include "play-scene.h"

#include <cstring>

#include "app-debug-config.h"
#include "app-debug-trace.h"
#include "app-frame-timing.h"
#include "gamedata-fixed-tables.h"
#include "gamedata-player.h"
#include "gamedata-music-records.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-jacket.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "gamehelper-printed-cards.h"
#include "kzm-log.h"
#include "network-system.h"
#include "play-clock.h"
#include "play-matching.h"
#include "play-note-data.h"
#include "play-objects.h"
#include "play-timing.h"
#include "play-work.h"
#include "tl2d-package-loader.h"
#include "tl2d-texture-prim.h"
#include "tlsound-ctrl.h"

namespace {

const char kSceneModule[] = "CGameScene";
constexpr intptr_t kPlayInterrupted = 17;
constexpr double kHiSpeedScale = 1e8;
constexpr int32_t kClearMarkFailed = 1;
// Musics whose record carries the level of their bank 2 voices.
constexpr int32_t kVolumeMusicLimit = 1536;
enum { kVoiceLoading = 31, kVoiceMatchedStart = 41 };
// A developer's test chart, played instead of the music's under its bit.
constexpr uint32_t kDebugMaskTestChart = 0x100;
constexpr char kDebugTestChart[] = "/data/music/test.qel";
// What the loading screen asked for is not needed once the play loads.
constexpr int32_t kLoadingScreenPackage = 2;

int32_t MillisecondsSince(int64_t start) {
  return (int32_t)((GetPerformanceCounter() - start) * 1000 / GetPerformanceFrequency());
}

// A blaster stage counts on the profile; the trace names the energy it
// went for, but not in VORSEN mode or on the game-over stage.
void CountBlasterPlay(int32_t blaster) {
  if (!IsVorsenMode() && GetCurrentStageState(false) != kGameOverStageState)
    DebugTrace("BlasterEnergy%dst%d", (int)GetPlayerBlasterEnergy(), (int)blaster);
  if (PlayerInfoData *profile = GetPlayerInfoRecord()) profile->CountBlaster();
}

// The primitives' texel bias a play scene left for the next one.
float g_playTexelBias[4];
bool g_playTexelBiasStored = false;
// Plays attached since start-up, for the traces.
int32_t g_playCount = 0;

}  // namespace

// On a cabinet beyond the first, a play draws its primitives with the bias
// the last play left; whatever it leaves is kept for the next play, and the
// scenes between get their own back.
CGameScene::CGameScene() {
  TL2D::GetDefaultTexelBias(savedTexelBias_);
  if (IsPcNumberAboveOne() && g_playTexelBiasStored) TL2D::SetDefaultTexelBias(g_playTexelBias);
}

CGameScene::~CGameScene() {
  delete screen_;
  TL2D::GetDefaultTexelBias(g_playTexelBias);
  g_playTexelBiasStored = true;
  TL2D::SetDefaultTexelBias(savedTexelBias_);
}

CProcess *CreateGameScene() { return new CGameScene; }

// The caller gets 0 at once when there is nothing to play: a scene that
// refused the attach would be attached again each frame.
bool CGameScene::OnAttachScene(intptr_t data) {
  if (!data) {
    log_warning(kSceneModule, "no play request: nothing is played");
    RequestEnd(0);
    return true;
  }
  DebugTrace("gs0");
  std::memcpy(&record_, (const void *)data, sizeof record_);
  DebugTrace("st%dmid%d%c%d", (int)record_.stage, (int)record_.musicId, DifficultyLetter(record_.difficulty),
             (int)record_.playMode);
  m_pGameSceneWork = GetGameSceneWork();
  // The printer's queue waits while a song plays.
  if (!m_pGameSceneWork->demoMode) HoldRealGeneratorPrintsForStage(record_.musicId);
  if (record_.blaster != 0) CountBlasterPlay(record_.blaster);
  ApplyTimingAdjustments();
  DebugTrace("gs1");
  if (const PlayerSettingData *settings = GetPlayerSettingRecord()) {
    m_pGameSceneWork->leftCursorColour = settings->eff_c_left;
    m_pGameSceneWork->rightCursorColour = settings->eff_c_right;
  }
  // The background's frame package is loaded before the work takes the
  // request: the blaster value and the course decide the background.
  m_pGameSceneWork->blasterValue = record_.blaster;
  m_pGameSceneWork->coursePlay = record_.selectionId;
  m_pGameSceneWork->generatedMusic = record_.generatedMusic;
  m_pGameSceneWork->generatedId = record_.extraValue.value;
  m_pGameSceneWork->generatedIdPresent = record_.extraValue.present;
  RecordStageMusic(record_, !m_pGameSceneWork->demoMode);
  log_info(kSceneModule, "Game Attach %d %d", record_.musicId, record_.difficulty);
  DebugTrace("Game Attach %d %d%c%c%s", (int)g_playCount++, (int)record_.musicId, DifficultyLetter(record_.difficulty),
             IsPlayerEntered() ? 'C' : '_', GetPlayerName());
  CrashLogPrintf("CGameScene::OnAttach %d", (int)record_.musicId);
  return true;
}

bool CGameScene::DataLoad() {
  GraphicUtility::ReleasePackage(kLoadingScreenPackage, false);
  cGameSceneWork *work = m_pGameSceneWork;
  work->SetMusic(record_.musicId);
  work->fixedCamera = record_.reservedFlagB;
  work->Release();
  work->noteData = new cNoteData;
  chartLoaded_ = LoadChart(work->noteData);
  soundLoaded_ = chartLoaded_ && LoadMusic();
  if (soundLoaded_) SetMusicVolume(*work);
  int64_t start = GetPerformanceCounter();
  bool packages = LoadPlayPackages();
  log_info(kSceneModule, "ixa Load %dms", MillisecondsSince(start));
  work->stageIndex = record_.stage;
  work->difficulty = record_.difficulty;
  work->playFlag = record_.counted;
  log_info(kSceneModule, "CGameScene::DataLoad %s diff= %d", record_.chartPath, record_.difficulty);
  return chartLoaded_ && soundLoaded_ && packages;
}

bool CGameScene::LoadChart(cNoteData *noteData) const {
  const char *path = IsDebugFlag(kDebugMaskTestChart) ? kDebugTestChart : record_.chartPath;
  int64_t start = GetPerformanceCounter();
  bool loaded = noteData->Load(path, record_.noteOptionHigh, record_.noteOptionLow);
  log_info(kSceneModule, "qel Load %dms", MillisecondsSince(start));
  if (!loaded) log_warning(kSceneModule, "LoadErr %s", path);
  return loaded;
}

bool CGameScene::LoadMusic() const {
  int64_t start = GetPerformanceCounter();
  bool loaded = LoadPlaySound(record_.soundPath, record_.chartPath);
  log_info(kSceneModule, "q7w Load %dms", MillisecondsSince(start));
  if (!loaded) log_warning(kSceneModule, "LoadErr %s", record_.soundPath);
  return loaded;
}

void CGameScene::SetMusicVolume(const cGameSceneWork &work) const {
  int32_t music = record_.musicId;
  if ((music != kTutorialMusicId && (music < 0 || music >= kVolumeMusicLimit)) || !work.musicRecord) {
    DebugTrace("VolErr mid=%d", (int)music);
    return;
  }
  TLSoundLib2017::CtrlSound::Get().SetBank2ChannelVolumes(work.musicRecord->GetVolume());
}

void CGameScene::LoadInThread() {
  if (!m_pGameSceneWork) return;
  log_info(kSceneModule, "Loading: mid%d ng%d", record_.musicId, record_.difficulty);
  if (DataLoad()) {
    DebugTrace("Load SUCCEEDED");
    return;
  }
  log_warning(kSceneModule, "Load Failed mid%d", record_.musicId);
  DebugTrace("CGameScene::Load Failed mid%d", (int)record_.musicId);
  DebugTrace("uc %s", GetPlayerCode());
}

// A play is matched unless it is a demo, the tutorial or a generated
// music, when the cabinet's matching mode is on or its shop group stands.
bool CGameScene::IsMatchingPlay() const {
  const cGameSceneWork &work = *m_pGameSceneWork;
  if (work.demoMode || record_.musicId == kTutorialMusicId || record_.generatedMusic) return false;
  CNetworkSystem *network = CNetworkSystem::GetInstance();
  return IsMatchingModeEnabled() || (network && network->GetMatchingFlag());
}

void CGameScene::OnLoaded() {
  if (!m_pGameSceneWork) return;
  bool matching = IsMatchingPlay();
  SetPlayMatchingActive(matching);
  ResetPlayMatching();
  m_pGameSceneWork->Init(&record_);
  m_pGameSceneWork->counting = !m_pGameSceneWork->demoMode;
  bool restricted = (m_pGameSceneWork->activeGauge == kGaugeHard && !m_pGameSceneWork->arsAllowed) ||
                    !HasStoreNetworkAddress();
  InitPlayMatching(m_pGameSceneWork->demoMode, restricted);
  if (matching) log_info(kSceneModule, "matched play: %d members", GetMatchingSucceedNum());
  screen_ = new cGameScreen;
  // A play without its chart or its music would never end: it ends here.
  playing_ = chartLoaded_ && soundLoaded_ && screen_->Init(nullptr);
  if (!playing_) {
    log_warning(kSceneModule, "mid%d cannot be played", record_.musicId);
    RequestEnd(0);
    return;
  }
  // The matched cabinets start their plays from the same point.
  if (KeepAliveSync()) log_info(kSceneModule, "matched cabinets in step after %d ms", GetKeepAliveElapsed());
  RequestMain();
  if (!m_pGameSceneWork->counting) return;
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  sound.StopVoice(TLSoundLib2017::kSystemBank, kVoiceLoading);
  if (matching) sound.PlayVoice(TLSoundLib2017::kSystemBank, kVoiceMatchedStart, false);
}

void CGameScene::MoveMain(bool) {
  if (!playing_ || resultHanded_) return;
  ReadMusicChannelPosition();
  m_pGameSceneWork->Update();
  if (screen_->Update() != 1) return;
  if (PlayerSettingData *settings = GetPlayerSettingRecord()) settings->TakeHeadphoneFromCabinet();
  resultHanded_ = true;
  if (record_.musicId != kTutorialMusicId) HandOverPlay();
  RequestEnd(screen_->interrupted ? kPlayInterrupted : 0);
}

// The player's settings keep the hi-speed and, for a play on the normal
// or the excessive gauge, the music played last; a failed stage counts.
void CGameScene::HandOverPlay() {
  const cGameSceneWork &work = *m_pGameSceneWork;
  if (PlayerSettingData *settings = GetPlayerSettingRecord()) {
    settings->hispeed = (int32_t)(work.hiSpeed * kHiSpeedScale);
    bool keepsMusic = work.gaugeKind == 0 || work.gaugeKind == kGaugeKindExcessive;
    if (keepsMusic && work.generatedMusic) {
      AddRecentGeneratedTrack(work.generatedId);
    } else if (keepsMusic) {
      settings->last_music_id = work.musicId;
      settings->last_music_type = work.difficulty >= 1 && work.difficulty <= 4 ? work.difficulty : 0;
      AddRecentMusic(work.musicId);
    }
  }
  if (SetStageResultGameData() == kClearMarkFailed) AddFailedStage();
}

// A fault inside the step leaves the phase it happened in to the crash
// report; after the step the report tells the step was left.
void CGameScene::OnMove(bool returned, intptr_t data) {
  SetLastMessageF("P%d", (int)GetPhase());
  CPJOBaseScene::OnMove(returned, data);
  SetLastMessage("end switch");
}

void CGameScene::OnRender() {
  if (screen_ && IsDrawEnabled()) screen_->Draw();
}

void CGameScene::OnDetachScene() {
  ReleaseRealGeneratorPrintHold();
  // A quit or a flow change while the play still loads: the loader writes
  // into the work, the packages and the sound bank released below.
  JoinLoadThread();
  delete screen_;
  screen_ = nullptr;
  if (!m_pGameSceneWork) return;
  m_pGameSceneWork->Release();
  m_pGameSceneWork->clockRunning = false;
  SetTargetTick(-1);
  ReleasePlayPackages();
  TLSoundLib2017::CtrlSound::Get().ReleaseBank2();
  GetIndividualJacketLoader().ReleaseAll();
  CrashLogPrintf("CGameScene::OnDetach");
  log_info(kSceneModule, "CGameScene::OnDetach");
}
