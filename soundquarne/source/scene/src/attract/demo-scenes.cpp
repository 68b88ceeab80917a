// The demo plays: a chart played by the auto-play under the play-now panel
// (19) or the explanation movie (20), ended after its length, by a credit
// change, START or a card; a passer-by may take over when the online
// service allows it. A demo records no stage. At a developer's location
// the demo chooser may steer the demo game's music and difficulty.
#include <chrono>
#include <climits>

#include "app-shutter.h"
#include "attract/attract-input.h"
#include "attract/demo-choice.h"
#include "attract/demo-rules.h"
#include "attract/play-now-panel.h"
#include "device-input.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"
#include "gamehelper-events.h"
#include "gamehelper-play-mode.h"
#include "kzm-log.h"
#include "ovm-serv.h"
#include "play-auto-play.h"
#include "play-demo-selector.h"
#include "play-scene.h"
#include "play-work.h"
#include "scene-attract.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer-set.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "ui-coin-blocker.h"
#include "ui-network-info.h"

namespace {

const char kDemoModule[] = "CDemoGameBase";
constexpr int32_t kDemoPlayMode = 2;
constexpr int32_t kCloseFade = 30;
// The order matters: drawing is tested with <= kClosing and > kClosing. kReturned means that
// FinishScene has been called.
enum DemoState : int32_t { kPlaying = 0, kClosing = 1, kEnd = 2, kReturned = 3 };

int32_t g_demoAttaches = 0;
// These outlive the scene objects, which are created anew for each demo, so the turn carries on
// from one demo to the next.
DemoCounters g_demoCounters;
int32_t g_tutorialCounter = 0;

// The explanation movie in the language of the screens; language 1 has
// its own.
const char *TutorialMovie() {
  constexpr int32_t kOwnMovieLanguage = 1;
  return GraphicUtility::GetLanguage(GraphicUtility::GetLanguageSetting()) == kOwnMovieLanguage ? "tutorial_eigyo_zhs"
                                                                                                 : "tutorial_eigyo";
}

// Runs a chart as a demo on top of CGameScene. A derived OnAttachScene calls PrepareRequest and,
// if that succeeds, InitDemo. With a music the state goes from kPlaying through kClosing and kEnd
// to kReturned; without one it starts at kEnd, and MoveMain only has to finish the scene.
class CDemoGameBase : public CGameScene {
 public:
  bool OnAttachScene(intptr_t data) override = 0;
  void LoadInThread() override {
    if (demoState_ != kEnd) CGameScene::LoadInThread();
  }
  void OnLoaded() override {
    // In kEnd no request was attached to the play scene, so its loading is bypassed and the main
    // phase is requested directly.
    if (demoState_ != kEnd)
      CGameScene::OnLoaded();
    else
      RequestMain();
  }
  void MoveMain(bool first) override;
  void OnRender() override {
    if (demoState_ <= kClosing) CGameScene::OnRender();
  }
  void OnDetachScene() override;
  // The end of a running play closes the demo, which then returns by
  // itself; a play that never ran returns at once.
  void RequestEnd(intptr_t data) override {
    if (!playing_) {
      demoState_ = kReturned;
      FinishScene(data);
    } else if (demoState_ == kPlaying) {
      // Reached only from kPlaying, so a repeated request does not restart the fade.
      BeginClosing(false);
    }
  }

 protected:
  // The play request of a music's difficulty, or false without a music.
  bool PrepareRequest(int32_t index, int32_t difficulty, int32_t stage);
  void InitDemo();
  // The -1 given without a work lies below the default length and its fade point, so neither the
  // end nor the fade is due.
  int32_t PlayTick() const { return m_pGameSceneWork ? m_pGameSceneWork->playTick : -1; }
  // Callers pass the position on every frame and the condition stays true once met, so the flag
  // limits the fade to one start per scene.
  void FadeMusicAt(int32_t position) {
    if (musicFadeStarted_ || !IsDemoMusicFadeDue(position, demoLength_)) return;
    musicFadeStarted_ = true;
    TLSoundLib2017::CtrlSound::Get().FadeOutBank2Voices();
  }

  int32_t demoState_ = kPlaying;
  // The tutorial scene replaces this with its movie's "shutter" label frame. ShouldEnd compares
  // play ticks with it.
  int32_t demoLength_ = kDemoGameLength;
  // Null means that no play was attached; OnDetachScene relies on this.
  const MusicInfoData *music_ = nullptr;

 private:
  bool ShouldEnd();
  void BeginClosing(bool card);
  void StepPlay();

  ScreenFade demoFade_ = {};
  int32_t closingFrames_ = 0;
  // A member and not a local, because the play scene is given its address.
  PlayMusicRecord request_ = {};
  CreditWatch credit_{CreditWatchRule::kAgainstLastUntilAFailedRead};
  bool musicFadeStarted_ = false;
  bool takeOverAllowed_ = false;
  // Set only by the last test in ShouldEnd. When an earlier test ends the demo it is still false,
  // and the closing uses the fade.
  bool cardEnding_ = false;
};

bool CDemoGameBase::PrepareRequest(int32_t index, int32_t difficulty, int32_t stage) {
  CMusicInfoGameData *musics = GetMusicInfo();
  // A missing database and the index -1 of an empty choice both give no music; the caller must
  // then not go on to InitDemo.
  music_ = musics && index >= 0 ? musics->GetMusicByIndex(index) : nullptr;
  if (!music_) {
    demoState_ = kEnd;
    return false;
  }
  SetupPlayMusicRecord(&request_, music_->music_id, GetSoundFilePath(music_, difficulty),
                       GetChartFilePath(music_, difficulty), stage, difficulty, false, kDemoPlayMode, 0, 0);
  return true;
}

// Needs the request_ that PrepareRequest filled. Play mode, auto-play mask and demo flag are set
// before CGameScene::OnAttachScene, so they are in place when the play scene attaches.
void CDemoGameBase::InitDemo() {
  OvmServ::ResetRequests();
  SetPlayMode(kDemoPlayMode);
  log_info(kDemoModule, "CDemoGameBase::OnInit %d", g_demoAttaches++);
  SetAutoPlayMask(kAutoPlayAll);
  cGameSceneWork *work = GetGameSceneWork();
  work->demoMode = true;
  CGameScene::OnAttachScene((intptr_t)&request_);
  credit_.Start();
  RestartCardReading();
  log_info(kDemoModule, "outDGB::OA");
  ScreenFade_Init(&demoFade_, 0);
  CShutter::GetInstance()->Open(true, false);
  // Decided once per scene; an event that changes during the demo has no effect on it.
  takeOverAllowed_ = IsDemoTakeOverAllowed(IsEventActive("DEMOGAME_PLAY"), IsEventActive("DISDEMOGAME_PLAY"));
}

bool CDemoGameBase::ShouldEnd() {
  bool allowed = IsPartnerPlayAllowed();
  // HasChanged stands before allowed so that the credit is polled on every pass. A change seen
  // while play is not allowed is taken up into the kept values and does not end the demo later.
  if (credit_.HasChanged() && allowed) return true;
  if (m_pGameSceneWork && m_pGameSceneWork->IsTrackEnded()) return true;
  if (allowed && IsStartPressed()) return true;
  if (PlayTick() >= demoLength_) return true;
  cardEnding_ = allowed && IsAttractCardTouched();
  return cardEnding_;
}

// A card closes the shutter, any other reason fades the screen over 30 frames. MoveMain waits
// until both are at rest.
void CDemoGameBase::BeginClosing(bool card) {
  if (card)
    CShutter::GetInstance()->Close(true, false, 0);
  else
    ScreenFade_Start(&demoFade_, 1, kCloseFade);
  // The play goes no further: a demo hands no stage over.
  resultHanded_ = true;
  closingFrames_ = 0;
  demoState_ = kClosing;
}

// Play and fade advance together, so the chart keeps running while the demo closes.
void CDemoGameBase::StepPlay() {
  CGameScene::MoveMain(false);
  ScreenFade_Update(&demoFade_);
}

void CDemoGameBase::MoveMain(bool) {
  UpdateCoinBlocker(false);
  if (demoState_ == kPlaying) {
    // Nothing in the scene sets the mask again, so the auto-play does not come back when the
    // passer-by lets go.
    if (IsDemoTakenOver(takeOverAllowed_, IsAnyBtHeld(), IsBothFxHeld(), GetKnobMovement(0) || GetKnobMovement(1)))
      SetAutoPlayMask(0);
    if (ShouldEnd()) BeginClosing(cardEnding_);
    // The frame that begins the closing is stepped as well, so the fade moves from that frame on.
    StepPlay();
    return;
  }
  if (demoState_ == kClosing) {
    ++closingFrames_;
    int32_t shutter = CShutter::GetInstance()->GetState();
    // Any state besides fully open and fully closed counts as moving.
    bool shutterBusy = shutter != kShutterOpen && shutter != kShutterClosed;
    if (shutterBusy || !ScreenFade_IsDone(&demoFade_)) {
      StepPlay();
      return;
    }
    // There is no return here, so the kEnd step below runs in the same frame.
    demoState_ = kEnd;
  }
  if (demoState_ == kEnd) {
    demoState_ = kReturned;
    // The card is asked for again, so one touched while the screen was fading also returns
    // INT_MAX.
    FinishScene(IsPartnerPlayAllowed() && IsAttractCardTouched() ? INT_MAX : 0);
  }
}

// Clears the demo flag and the mask that InitDemo set, so they do not reach a later play. The play
// scene is detached only if it was attached, which music_ tells.
void CDemoGameBase::OnDetachScene() {
  log_info(kDemoModule, "CDemoGameBase::OnExit");
  cGameSceneWork *work = GetGameSceneWork();
  work->demoMode = false;
  SetAutoPlayMask(0);
  if (music_) CGameScene::OnDetachScene();
  TLSoundLib2017::CtrlSound::Get().StopAll();
}

// With the chooser's mode on, its selection instead of the demo's own
// choice; a selection that cannot play leaves no music (-1).
int32_t ApplyDemoChooser(int32_t index, int32_t *difficulty) {
  CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *chosen = musics ? musics->GetMusicByIndex(index) : nullptr;
  int32_t musicId = chosen ? chosen->music_id : -1;
  if (!ApplyDemoMusicSelection(GetDemoMusicSelector(), &musicId, difficulty)) return index;
  // The chooser works with music ids, the request with database indexes, so the id is looked up
  // again.
  int32_t selected = musics ? musics->IndexOfMusic(musicId) : -1;
  if (selected >= 0 && GameDataDemoMusicList().IsPlayable(selected, *difficulty)) return selected;
  log_warning(kDemoModule, "demo chooser: music %d difficulty %d is not playable", musicId, *difficulty);
  return -1;
}

class CDemoGameScene : public CDemoGameBase {
 public:
  bool OnAttachScene(intptr_t) override {
    int32_t difficulty = 0;
    int32_t index = ApplyDemoChooser(ChooseDemoIndex(GetDemoKinds(), &g_demoCounters), &difficulty);
    // ChooseDemoIndex has already raised calls, so the first demo gets stage 1, the next 2, the
    // one after 0.
    if (!PrepareRequest(index, difficulty, g_demoCounters.calls % 3)) {
      log_info(kDemoModule, "no demo track");
      return true;
    }
    InitDemo();
    if (!GraphicUtility::LoadPackage(kPlayNowPackage, GraphicUtility::kStageFromTable, false, 0))
      ShowAttractDataError();
    panel_.Create(music_->music_id, music_->GetTitleName(0), music_->GetArtistName(0));
    return true;
  }
  void MoveMain(bool first) override {
    // Without a track the panel was not created, so only the base's finishing step runs.
    if (demoState_ == kEnd) {
      CDemoGameBase::MoveMain(first);
      return;
    }
    panel_.Step();
    FadeMusicAt(PlayTick());
    CDemoGameBase::MoveMain(first);
    GetDemoMusicSelector()->Update();
  }
  void OnRender() override {
    CDemoGameBase::OnRender();
    if (!music_ || demoState_ > kClosing) return;
    panel_.Draw();
    GetDemoMusicSelector()->Draw();
  }
  void OnDetachScene() override {
    // The panel is released first and the package after the play is detached, so the package
    // outlasts the panel.
    panel_.Release();
    CDemoGameBase::OnDetachScene();
    GraphicUtility::ReleasePackage(kPlayNowPackage, false);
    ReleaseDemoMusicSelectorUnlessKept();
  }

 private:
  PlayNowPanel panel_;
};

class CDemoTutorialScene : public CDemoGameBase {
 public:
  bool OnAttachScene(intptr_t) override {
    int32_t index = ChooseDemoTutorialIndex(GetDemoKinds(), &g_tutorialCounter);
    CMusicInfoGameData *musics = GetMusicInfo();
    const MusicInfoData *chosen = musics && index >= 0 ? musics->GetMusicByIndex(index) : nullptr;
    log_info(kDemoModule, "dtm%d", chosen ? chosen->music_id : -1);
    // The counter has already moved on: its values 1, 2, 3, 4 give the stages 0, 1, 1, 0.
    if (!PrepareRequest(index, 0, (g_tutorialCounter >> 1) & 1)) {
      log_info(kDemoModule, "no demo tutorial track");
      return true;
    }
    log_info(kDemoModule, "dti%d", music_->music_id);
    constexpr int32_t kTutorialPackages[] = {10, 11};
    if (!GraphicUtility::LoadPackages(kTutorialPackages, 2)) ShowAttractDataError();
    InitDemo();
    if (layers_.Allocate(1)) layers_.CreateLayerAt(0, 10, TutorialMovie(), 35, 1, false);
    // Without a layer the demo still plays, with the default length.
    if (TL2D::CLayer *layer = layers_.GetLayer(0)) {
      // Stopped because MoveMain sets the frame itself from the elapsed time.
      layer->Stop(false);
      layer->SetPosition(540, 960);
      layer->SetEffectKind((int32_t)0x80000001u);
      demoLength_ = layer->GetLabelFrame("shutter");
    }
    return true;
  }
  void MoveMain(bool first) override {
    if (demoState_ == kEnd) {
      CDemoGameBase::MoveMain(first);
      return;
    }
    TL2D::CLayer *layer = layers_.GetLayer(0);
    bool started = m_pGameSceneWork && m_pGameSceneWork->clockRunning;
    // The movie's time starts on the first frame that finds the play's clock running; the flag
    // keeps it from starting again.
    if (started && !timerStarted_) {
      timerStarted_ = true;
      start_ = std::chrono::steady_clock::now();
      if (layer) layer->SetVisible(true);
    }
    // Until the timer starts, start_ is the clock's epoch and this difference has no meaning;
    // GetTutorialMovieFrame then ignores it and gives 0.
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    elapsedFrames_ = GetTutorialMovieFrame(
        timerStarted_, std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
    if (layer) layer->SetFrame(elapsedFrames_, true, false);
    // Movie frames drive the fade here, not play ticks, so the lead of 180 is three seconds.
    FadeMusicAt(elapsedFrames_);
    CDemoGameBase::MoveMain(first);
  }
  void OnDetachScene() override {
    layers_.Release();
    constexpr int32_t kTutorialPackages[] = {10, 11};
    GraphicUtility::ReleasePackages(kTutorialPackages, 2);
    CDemoGameBase::OnDetachScene();
  }

 private:
  GraphicUtility::CLayerSet layers_;
  bool timerStarted_ = false;
  std::chrono::steady_clock::time_point start_;
  int32_t elapsedFrames_ = 0;
};

}  // namespace


CProcess *CreateDemoGameScene() { return new CDemoGameScene; }
CProcess *CreateDemoTutorialScene() { return new CDemoTutorialScene; }
