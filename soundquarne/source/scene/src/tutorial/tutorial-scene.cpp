// The tutorial play: the built-in music on difficulty 0 with the player's
// settings put aside, the explanation movies the chart's events call, the
// skip and the per-frame coaching.
#include "scene-tutorial.h"

#include "app-debug-config.h"
#include "app-shutter.h"
#include "device-input.h"
#include "gamedata-boot-check.h"
#include "gamedata-music-info.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "play-auto-play.h"
#include "play-work.h"
#include "tl2d-package-loader.h"
#include "ui-sound-output.h"

namespace {

const char kTutorialModule[] = "CTutorialScene";
constexpr int32_t kTutorialPackage = 79, kTutorialLanguagePackage = 80;
const int32_t kTutorialPackages[] = {kTutorialPackage, kTutorialLanguagePackage};
constexpr int32_t kTutorialMoviePriority = 36, kTutorialMarkPriority = 37;
// These slots match the last three rows of kTutorialMovies; OnTutorialEvent finds the guide and
// the skip text by them.
constexpr int32_t kTutorialGuideSlot = 3, kTutorialMessageSlot = 4, kTutorialSkipSlot = 5;
constexpr int32_t kTutorialSkipFade = 10, kTutorialSystemBank = 3;
constexpr int32_t kTutorialPlayInVoice = 59, kTutorialVoice18 = 22, kTutorialVoice19 = 10;
const int32_t kTutorialEffect = static_cast<int32_t>(0x80000001u);
constexpr int32_t kTutorialDefaultHiSpeed = 100000000;
const char kTutorialCueLabel[] = "loop";

struct TutorialMovieRow {
  const char *movie;  // null: none
  int32_t slot;
};
// Indexed by the event code. Rows 1 to 8 share slot 0, so each explanation replaces the one
// before, and row 0 has no movie and just empties that slot. Rows 9 to 11 have slots of their own
// and stay beside the explanations.
const TutorialMovieRow kTutorialMovies[kTutorialEvents] = {
    {nullptr, 0},      {"00_intro", 0}, {"01_hantei", 0},   {"02_bt", 0},        {"03_fx", 0},       {"04_analog", 0},
    {"04_analog_2", 0}, {"05_eff_rate", 0}, {"12_ending", 0}, {"guide_play", 3}, {"guide_message", 4},
    {"skip_text", 5}};
// Messages count from 1; the empty first entry keeps the index equal to the message number.
const char *const kTutorialMessageTexts[] = {"", "tx_miss", "tx_press", "tx_turn", "tx_early", "tx_late", "tx_good"};

// The callback is a plain function that carries no object, so the running scene is kept here for
// it.
CTutorialScene *g_tutorialScene = nullptr;

void ReceiveTutorialCallback(int32_t value) {
  // An event that comes when no scene is attached is dropped.
  if (g_tutorialScene) g_tutorialScene->OnTutorialEvent(value);
}

void PlayTutorialVoice(int32_t voice) {
  GetUiSoundOutput()->playVoice(kTutorialSystemBank, voice, false);
}

}  // namespace

// The judgement mark and the coaching message over the lane.
class CTutorialScene::MarkLayers : public TutorialLayers {
 public:
  // The layer set belongs to the scene and is just borrowed. Layer 0 is the mark and layer 1 the
  // message, in the order OnAttachScene creates them; a layer that failed to load makes its calls
  // do nothing.
  explicit MarkLayers(GraphicUtility::CLayerSet *layers) : layers_(layers) {}
  void PlayMark(const char *label) override {
    if (TL2D::CLayer *mark = layers_->GetLayer(0)) {
      mark->SetFrameLabel(label, false, true);
      mark->Play(true);
    }
  }
  void HideMark() override {
    if (TL2D::CLayer *mark = layers_->GetLayer(0)) mark->SetVisible(false);
  }
  // A missing mark counts as not past "good".
  bool IsMarkPastGood() const override {
    const TL2D::CLayer *mark = layers_->GetLayer(0);
    return mark && mark->IsPastLabel("good");
  }
  void RestartMessage() override {
    if (TL2D::CLayer *message = layers_->GetLayer(1)) {
      message->SetFrame(0, false, true);
      message->Play(true);
    }
  }
  void ShowMessageText(int32_t message) override {
    // Guards the table look-up, as 0 means no message.
    if (message < 1 || message > 6) return;
    if (TL2D::CLayer *layer = layers_->GetLayer(1)) layer->SetTextureOfPath("text_usr", kTutorialMessageTexts[message]);
  }
  void PlayMessageOut() override {
    if (TL2D::CLayer *message = layers_->GetLayer(1)) message->SetFrameLabel("out", false, true);
  }

 private:
  GraphicUtility::CLayerSet *layers_;
};

CTutorialScene::CTutorialScene() = default;

CTutorialScene::~CTutorialScene() {
  // Cleared only if it still names this scene, so that destroying an older one does not cut off
  // its successor.
  if (g_tutorialScene == this) g_tutorialScene = nullptr;
}

CProcess *CreateTutorialScene() { return new CTutorialScene; }

// Read through a layer made for it alone, released at once.
int32_t GetTutorialCueFrame(int32_t kind) {
  // Handed to AddTutorialEvents as a look-up for event codes. The chart also uses codes past the
  // movie table, such as 13 to 25; these and the row without a movie have no cue and give 0.
  if (kind < 0 || kind >= kTutorialEvents || !kTutorialMovies[kind].movie) return 0;
  GraphicUtility::CLayerSet probe;
  if (!probe.Allocate(1)) return 0;
  TL2D::CLayer *layer =
      probe.CreateLayerAt(0, kTutorialPackage, kTutorialMovies[kind].movie, kTutorialMoviePriority, 1, false);
  int32_t frame = layer ? layer->GetLabelFrame(kTutorialCueLabel) : 0;
  // A missing layer or label gives 0, never a negative frame.
  return frame > 0 ? frame : 0;
}

// Without its record there is nothing to play: the scene ends at once.
bool CTutorialScene::OnAttachScene(intptr_t) {
  g_tutorialScene = this;
  const MusicInfoData *music = GetGameSceneWork()->SetMusic(kTutorialMusicId);
  // The id is compared as well, so a record for some other music does not start the tutorial.
  if (!music || music->music_id != kTutorialMusicId) {
    log_warning(kTutorialModule, "no tutorial music record");
    RequestEnd(0);
    return true;
  }
  // The player's own speeds are kept before they are overwritten, and OnDetachScene puts them
  // back. settingsSaved_ records that there is something to restore, since the scene can also end
  // before this point.
  if (PlayerSettingData *settings = GetPlayerSettingRecord()) {
    savedHiSpeed_ = settings->hispeed;
    savedLaneSpeed_ = settings->lanespeed;
    settingsSaved_ = true;
    settings->hispeed = kTutorialDefaultHiSpeed;
    settings->lanespeed = 0;
  }
  // The request is a member and not a local, because the base scene gets it as an address in an
  // integer.
  SetupPlayMusicRecord(&playRequest_, kTutorialMusicId, GetSoundFilePath(music, 0), GetChartFilePath(music, 0), 0, 0,
                       false, GetPlayMode(), 0, 0);
  CGameScene::OnAttachScene(reinterpret_cast<intptr_t>(&playRequest_));
  for (int32_t id : kTutorialPackages)
    if (!GraphicUtility::LoadPackage(id, GraphicUtility::kStageFromTable, false, 0)) ShowHddDataError();
  // The slots must exist, and the packages above be loaded, before ShowMovie creates layers in
  // them.
  slots_.Allocate(kTutorialSlots);
  // The guide, the message and the skip text are created up front, so later events just have to
  // start them.
  for (int32_t event : {9, 10, 11}) ShowMovie(event);
  if (TL2D::CLayer *guide = slots_.GetLayer(kTutorialGuideSlot)) {
    // The guide stands still until event 15 or 16 sets its speed to 1.
    guide->SetPlaySpeed(0);
    guide->SetVisible(false);
    guide->SetEffectKind(kTutorialEffect);
  }
  // Both stay stopped here; event 17 is what starts the skip text.
  for (int32_t slot : {kTutorialMessageSlot, kTutorialSkipSlot})
    if (TL2D::CLayer *layer = slots_.GetLayer(slot)) layer->Stop(false);
  if (marks_.Allocate(2)) {
    marks_.CreateLayerAt(0, kTutorialPackage, "tutorial_mark", kTutorialMarkPriority, 1, false);
    marks_.CreateLayerAt(1, kTutorialPackage, "tutorial_message", kTutorialMarkPriority, 1, false);
  }
  markLayers_ = std::make_unique<MarkLayers>(&marks_);
  // Replaced as a whole to drop the counts of an earlier run, so the layers pointer has to be set
  // after it.
  coaching_ = TutorialPlayState();
  coaching_.layers = markLayers_.get();
  // The first entry follows the guide and the second is the coaching step that CheckInput passes
  // on. Events 15 and 16 change the first, events 16 and 22 to 25 the second.
  guideSteps_ = {4, 21};
  skipAlpha_ = 100;
  return true;
}

void CTutorialScene::LoadInThread() {
  // The base loads the chart and settles chartLoaded_, so the tutorial's own events are read after
  // it.
  CGameScene::LoadInThread();
  chartEvents_.clear();
  // A chart without tutorial events is just logged, and the play goes on without movies. With no
  // chart loaded there is nothing to report here.
  if (chartLoaded_ && (!LoadTutorialEvents(record_.chartPath, &chartEvents_) || chartEvents_.empty()))
    log_warning(kTutorialModule, "no tutorial events in %s", record_.chartPath);
}

// The chart's events join the play's before the play takes them.
void CTutorialScene::OnLoaded() {
  if (m_pGameSceneWork && m_pGameSceneWork->noteData && chartLoaded_)
    AddTutorialEvents(m_pGameSceneWork->noteData, chartEvents_, GetTutorialCueFrame);
  CGameScene::OnLoaded();
  if (!m_pGameSceneWork) return;
  // The play calls the forwarder, and the receiver brings the code to OnTutorialEvent.
  // OnDetachScene undoes both.
  m_pGameSceneWork->eventCallback = ForwardTutorialCallback;
  SetTutorialCallbackReceiver(ReceiveTutorialCallback);
  // Opened at the end of loading, once the events and their callback are in place.
  CShutter::GetInstance()->Open(true, false);
  guideSteps_[0] = 4;
}

bool CTutorialScene::IsSkipping() const { return m_pGameSceneWork && m_pGameSceneWork->skipRequested; }

// The event must be a valid row; callers check that. The slot is emptied even when the row has no
// movie, which is how event 0 takes an explanation away.
void CTutorialScene::ShowMovie(int32_t event) {
  const TutorialMovieRow &row = kTutorialMovies[event];
  slots_.ReleaseLayer(row.slot);
  if (!row.movie) return;
  TL2D::CLayer *layer = slots_.CreateLayerAt(row.slot, kTutorialPackage, row.movie, kTutorialMoviePriority, 1, true);
  if (!layer) return;
  // Just the explanations get the effect here; the guide gets its own in OnAttachScene.
  if (row.slot == 0) layer->SetEffectKind(kTutorialEffect);
  layer->SetFrame(0, false, true);
}

// Turns the chart's event codes into actions. Codes below kTutorialEvents show a movie, 13 and 14
// switch auto play on and off, 15 and 16 bring the guide in and out, 17 starts the skip text, 18
// and 19 speak a voice, and 22 to 25 choose what is coached. A code without a branch does nothing.
void CTutorialScene::OnTutorialEvent(int32_t code) {
  // Once the skip has begun, no new movie may appear among those fading out.
  if (IsSkipping()) return;
  log_info(kTutorialModule, "event %d from the chart", code);
  TL2D::CLayer *guide = slots_.GetLayer(kTutorialGuideSlot);
  if (code >= 0 && code < kTutorialEvents) {
    ShowMovie(code);
  } else if (code == 13 || code == 14) {
    SetAutoPlayMask(code == 13 ? kAutoPlayAll : 0);
  } else if (code == 15 || code == 16) {
    if (code == 15) PlayTutorialVoice(kTutorialPlayInVoice);
    if (guide) {
      guide->SetFrameLabel(code == 15 ? "play_in" : "byebye", false, true);
      guide->SetPlaySpeed(1.0f);
      guide->Play(true);
    }
    guideSteps_[0] = code == 15 ? 0 : 3;
    // The guide's exit also puts the coaching step back to its starting value.
    if (code == 16) guideSteps_[1] = 21;
  } else if (code == 17) {
    if (TL2D::CLayer *skip = slots_.GetLayer(kTutorialSkipSlot)) {
      skip->SetPlaySpeed(1.0f);
      skip->Play(true);
    }
  } else if (code == 18 || code == 19) {
    PlayTutorialVoice(code == 18 ? kTutorialVoice18 : kTutorialVoice19);
  } else if (code >= 22 && code <= 25) {
    // The event code itself serves as the coaching step.
    guideSteps_[1] = code;
  }
}

void CTutorialScene::MoveMain(bool first) {
  CGameScene::MoveMain(first);
  if (!m_pGameSceneWork) return;
  // Both FX buttons held together with start ask for the skip, and an auto start mode asks for it
  // without input. The flag lives in the scene work and nothing here takes it back, so letting go
  // does not cancel it.
  if ((IsBothFxHeld() && IsStartHeld()) || GetAutoStartMode() != 0) m_pGameSceneWork->skipRequested = true;
  CheckInput();
  StepSkip();
}

void CTutorialScene::CheckInput() {
  const cGameSceneWork &work = *m_pGameSceneWork;
  uint32_t held = 0;
  // Six buttons in a row from kInputBtA become bits 0 to 5, so the first and third held give 5.
  // This relies on the input codes being consecutive.
  for (int32_t bit = 0; bit < 6; ++bit)
    if (IsButtonHeld(kInputBtA + bit)) held |= 1u << bit;
  // Copied on every frame, so a step chosen by an event takes effect at the next check.
  coaching_.step = guideSteps_[1];
  CheckTutorialInput(&coaching_, TutorialFrame{work.criticalCount, work.nearCount, work.errorCount,
                                               work.lastNearValue, held, GetKnobDelta(0, 0, false),
                                               GetKnobDelta(1, 0, false), GetAutoPlayMask()});
}

// The movies fade over ten frames, then go.
void CTutorialScene::StepSkip() {
  if (!IsSkipping()) return;
  // From 100 down by 10 a frame: the first frame draws at 0.9, and the tenth reaches 0 and hides
  // the layers.
  if (skipAlpha_ > 0) skipAlpha_ -= kTutorialSkipFade;
  for (int32_t slot = 0; slot < kTutorialSlots; ++slot) {
    // Read anew on each frame, as a slot may be empty.
    TL2D::CLayer *layer = slots_.GetLayer(slot);
    if (!layer) continue;
    if (skipAlpha_ < 1)
      layer->SetVisible(false);
    else
      layer->SetMultiplyColor(skipAlpha_ / 100.0f, 1, 1, 1);
  }
}

void CTutorialScene::ReleaseMovies() {
  slots_.Release();
  marks_.Release();
  // The coaching keeps a plain pointer to the mark layers, so it is cleared before they are
  // destroyed.
  coaching_.layers = nullptr;
  markLayers_.reset();
}

void CTutorialScene::OnDetachScene() {
  // Runs only if the attach got as far as saving. The flag is cleared below, so a second detach
  // would not write the old speeds again.
  if (settingsSaved_)
    if (PlayerSettingData *settings = GetPlayerSettingRecord()) {
      settings->hispeed = savedHiSpeed_;
      settings->lanespeed = savedLaneSpeed_;
    }
  settingsSaved_ = false;
  // An event may have left auto play on, and the mask is not part of this scene, so it has to be
  // switched off.
  SetAutoPlayMask(0);
  // The callbacks are cut before the layers are released, so no event can reach a scene that is
  // being taken down.
  if (m_pGameSceneWork) m_pGameSceneWork->eventCallback = nullptr;
  SetTutorialCallbackReceiver(nullptr);
  ReleaseMovies();
  // The packages go after the movies, whose layers were made from them.
  for (int32_t id : kTutorialPackages) GraphicUtility::ReleasePackage(id, false);
  // Without scene work, as when the music record was missing, the base was not attached and has
  // nothing to undo.
  if (m_pGameSceneWork) CGameScene::OnDetachScene();
  g_tutorialScene = nullptr;
}
