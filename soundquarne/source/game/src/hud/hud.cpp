// The HUD's life: construction, the layers of a background, the intro
// phases, the per-frame step and the finish states the play frame reads.
#include <cstring>
#include <initializer_list>

#include "device-jrma.h"
#include "gamedata-music-info.h"
#include "gamehelper-crews.h"
#include "hud/hud-layout.h"
#include "play-hud.h"
#include "play-layer-controllers.h"
#include "play-scene.h"
#include "play-work.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "app-debug-trace.h"
#include "tl2d-package-loader.h"
#include "kzm-thread.h"
#include "genmusic-system.h"
#include "gamehelper-play-mode.h"
#include "ui-kazari-font.h"
#include "tl2d-layer-set.h"

namespace {

enum { kHardClearLine = 3000, kNormalClearLine = 7000, kBackgroundPackageStage = 16 };
enum { kMarkShownFrames = 121, kEndDisplayFrames = 361 };
// The hi-speed panel leaves its loop this many frames before the HUD is in.
enum { kHiSpeedLeadFrames = 20 };
// The intro without matching: waiting, then game in, then play.
enum { kPhaseWaiting = 0, kPhaseGameIn = 4, kPhasePlaying = 5 };

// The background's packages are asked of the scene's loader without
// waiting, so the main thread never blocks on a load nobody serves; a
// package whose file is missing still fails.
bool LoadBackgroundPackage(int32_t id) {
  return GraphicUtility::LoadPackage(id, kBackgroundPackageStage, true,
                                     GraphicUtility::kCurrentSceneKey) != nullptr;
}

// The crew's line as the HUD comes in, from the set of music 826 for that
// music. The crew plays it only when the player holds its card.
constexpr int32_t kOwnLineSetMusic = 826;
enum { kGameInLineSet = 0, kOwnMusicLineSet = 2, kGameInLineCards = 1 };
void SayGameInLine(int32_t musicId) {
  PlayCrewRandomVoice(musicId == kOwnLineSetMusic ? kOwnMusicLineSet : kGameInLineSet, kGameInLineCards, -1);
}

}  // namespace

cPlayHud::cPlayHud(cGameSceneWork *work) : work_(work) { SetLampColours(kHudDefaultLamps); }

cPlayHud::~cPlayHud() { Release(); }

bool cPlayHud::Init(int32_t background, int32_t package, const char *text, int32_t secondPackage,
                    const float[4][4], int32_t, uint8_t style) {
  background_ = background;
  style_ = style;
  layerText = text ? text : "";
  gaugeKind_ = work_ ? work_->gaugeKind : 0;
  clearLine_ = HardGauge() ? kHardClearLine : kNormalClearLine;
  seventyPlayed_ = HardGauge();
  ReadStage();
  // A HUD whose packages are missing keeps no layer but still runs its
  // intro and finish states, so the play goes on and ends.
  active_ = true;
  state = kPhaseWaiting;
  // The waiting room steps from the matching the own entry starts.
  PublishPlayerEntry();
  if (work_ && work_->musicRecord)
    titleLine_ = FormatTitleLine(work_->musicRecord->title_name, work_->musicRecord->artist_name);
  SetLastMessage("HudInit");
  if (!LoadBackgroundPackage(package)) {
    DebugTrace("BgLoadErr%d", package);
    return false;
  }
  packages_[0] = package;
  SetLastMessage("HudInitBGLoaded");
  if (!LoadBackgroundPackage(secondPackage)) {
    DebugTrace("BgLaneLoadErr%d", secondPackage);
    return false;
  }
  packages_[1] = secondPackage;
  SetLastMessage("HudInitLaneLoaded");
  CreateLayers();
  SetLastMessage("HudCreatedLayer");
  SetBackgroundShown(true);
  for (int32_t row : {4, 5})
    if (TL2D::CLayer *layer = RowLayer(row)) layer->Stop(false);
  SetLastMessage("HudCreatedLayerANA");
  CreateAdjustPanel();
  SetLastMessage("HudInit out");
  return true;
}

void cPlayHud::DestroyLayer(TL2D::CLayer *&layer) {
  if (layer) layer->Destroy();
  layer = nullptr;
}

void cPlayHud::Release() {
  ReleaseStageLoading();
  push_.Release();
  adjust_.Release();
  ReleaseCover();
  ReleaseJacket();
  ReleaseControls();
  ReleaseMonitorResources();
  delete title_;
  title_ = nullptr;
  delete rows_;
  rows_ = nullptr;
  for (TL2D::CLayer **layer : {&hud_, &io_, &intro_, &chainLayer_, &chainHit_, &comboEffect_, &bar_,
                               &fallbackBar_, &position_, &seventy_, &mark_, &markBack_, &wait_, &skillUp_, &cursor_})
    DestroyLayer(*layer);
  for (TL2D::CLayer *&lamp : lamps_) DestroyLayer(lamp);
  for (int32_t side = 0; side < kHudSides; ++side) {
    DestroyLayer(knobs_[side]);
    DestroyLayer(notices_[side]);
  }
  active_ = false;
  SetLampColours(kHudDefaultLamps);
}

void cPlayHud::SetLampColours(const int32_t colours[6]) {
  std::memcpy(lampColours_, colours, sizeof lampColours_);
  SetLampFlashColor(colours[0], colours[1], colours[2], colours[3], colours[4], colours[5]);
}

std::string cPlayHud::FormatTitleLine(const char *title, const char *artist) {
  static const char kMarkup[] = "[c:FFF][dsc:3666:8666][ds:2][sz:22]";
  std::string line = std::string(kMarkup) + EscapedMarkup(title, SIZE_MAX);
  bool noArtist = artist == nullptr || artist[0] == '\0' || std::strcmp(artist, "\x81\x40") == 0;
  if (!noArtist) line += " / " + EscapedMarkup(artist, SIZE_MAX);
  return line;
}

// The track number and level the HUD shows: the stage of the credit and
// the chart's level (a generated music's own level).
void cPlayHud::ReadStage() {
  int32_t stage = work_ ? work_->stageIndex : 0;
  if (stage == 3 || GetCurrentStageState(false) == 3)
    trackIndex_ = 4;
  else if (stage >= GetStageCountForMode(GetPlayMode()) - 1)
    trackIndex_ = 3;
  else
    trackIndex_ = stage < 0 ? 0 : stage;
  const MusicInfoData *music = work_ ? work_->musicRecord : nullptr;
  int32_t difficulty = work_ ? work_->difficulty : 0;
  bool known = music && difficulty >= 0 && difficulty < kDifficultyCount;
  level_ = known ? music->level[difficulty] : 0;
  difficultyKind_ = known ? music->GetDifficultyKind(difficulty) : 0;
  int32_t id = music ? music->music_id : -1;
  partRows_ = 0;
  if (id == kGeneratedMusicId || id == kStyleOnlyMusicId) {
    using VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem;
    if (const auto *generated = GetVavodovevoZizeruzuSystem()->GetGeneratedMusic()) {
      level_ = generated->GetLevel();
      partRows_ = (int32_t)generated->GetSourceParts().size();
    }
  }
}

void cPlayHud::CreateAdjustPanel() {
  adjust_.CreateAdjust(kHudBasePriority + 14);
  adjust_.Show(0, 0, -100, 100);
}

void cPlayHud::Draw() {
  if (title_) title_->Draw();
  DrawControls();
}

void cPlayHud::AdvanceIntroPhase() {
  if (state == kPhaseWaiting) {
    // Without matching the intro goes straight to the game-in.
    if (io_) io_->Play(true);
    if (intro_) intro_->SetFrameLabel("game_start", true, true);
    if (TL2D::CLayer *crew = RowLayer(kHudRowCrew)) crew->Play(true);
    RaiseStageLoading();
    // A matched play keeps the loading screen until the group is complete.
    if (!IsMatching()) FinishStageLoading();
    state = IsMatching() ? 1 : kPhaseGameIn;
  } else if (state < 6) {
    ++state;
    if (state == kPhaseGameIn + 1) ReleaseStageLoading();
    if (state == 6) StepMonitorsToEnd();
  }
  phaseFrames_ = 0;
}

void cPlayHud::StepIntro() {
  if (state <= kPhaseGameIn) ReadMatchedPlayers();
  if (state <= kPhaseGameIn && hud_) {
    SetTrackNumber();
    SetLevelDigits();
    SetJacket();
  }
  switch (state) {
    case kPhaseWaiting:
      UpdateMatchingIn();
      break;
    case 1:
      UpdateMatchingWait();
      break;
    case 2:
      if (phaseFrames_ >= 300) {
        CompleteMatching(MatchingMonitor::kMatchingDone);
        state = 3;
        phaseFrames_ = 0;
      }
      break;
    case 3:
      AdvanceIntroPhase();
      break;
    case kPhaseGameIn: {
      // The HUD comes in; the game-in ends once it has and the intro is
      // over. A missing layer has nothing left to play.
      if (hud_ && !hud_->IsVisible()) {
        if (work_) SayGameInLine(work_->musicId);
        ShowTopMonitor();
        ShowHudIn();
        ApplySkillBonus();
      }
      StepMonitorsIn();
      bool hudIn = !hud_ || hud_->IsPastLabel("end_hud_in");
      bool introOut = !intro_ || intro_->IsAtLastFrame();
      bool hudNearlyIn = !hud_ || hud_->GetCurrentFrame() + kHiSpeedLeadFrames >= hud_->GetLabelFrame("end_hud_in");
      StepHiSpeedPanelOut(hudNearlyIn, hudIn && introOut);
      if (hudIn && introOut) {
        kzm_thread_delay(1);
        if (!monitorsIn_) ShowMonitorsGameIn();
        DestroyLayer(intro_);
        delete loadingDigits_;
        loadingDigits_ = nullptr;
        ReleaseIntroControls();
        if (rows_) rows_->ReleaseLayer(kHudRowCrew);
        if (bar_) bar_->Play(true);
        ShowLaneFrame();
        SetMatchingTimers();
        SetStageMatchedCount(matchedPlayers_);
        AdvanceIntroPhase();
      }
      break;
    }
    default:
      break;
  }
}

void cPlayHud::UpdateFrame(int32_t tick) {
  if (!active_) return;
  ++phaseFrames_;
  if (title_) title_->Refresh();
  StepControls();
  StepMonitors();
  tick_ = tick;
  StepHiSpeedPopUp();
  StepIntro();
  StepScore();
  if (hud_) StepNumbers();
  StepGauge();
  adjust_.Update();
  StepCombo();
  UpdateTrackCursor();
  UpdateKnobNotices();
  ApplyLaneTransform();
  StepGaugeLabel();
  push_.Update();
  ++finishFrames_;
}

int32_t cPlayHud::GetFinishState() {
  switch (finishState_) {
    case kHudFinishMarkShown:
      if (finishFrames_ >= kMarkShownFrames) {
        AdvanceIntroPhase();
        finishState_ = kHudFinishEndDisplay;
        finishFrames_ = 0;
      }
      break;
    case kHudFinishEndDisplay:
      // No matched player to wait for: the end display runs its frames
      // unless the player skips it.
      if (skipWait_ || finishFrames_ >= kEndDisplayFrames) {
        finishState_ = kHudFinishShutter;
        finishFrames_ = 0;
      }
      break;
    case kHudFinishShutter:
      finishState_ = kHudFinishDone;
      break;
    default:
      break;
  }
  return finishState_;
}
