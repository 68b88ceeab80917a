// The generated-music test's states. A state that blocks the frame shows
// its progress text one frame first, so the text is on screen meanwhile.
#include <algorithm>
#include <cstdio>

#include "app-debug-config.h"
#include "app-shutter.h"
#include "app-stage-loading.h"
#include "chart-play-record.h"
#include "device-buttons.h"
#include "device-input.h"
#include "devtest-genmusic.h"
#include "gamedata-manager.h"
#include "gamedata-music-info.h"
#include "gamedata-stage-result.h"
#include "gamehelper-charts.h"
#include "gamehelper-play-mode.h"
#include "genmusic-params.h"
#include "genmusic-registry.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-guide-text.h"
#include "tl2d-layer.h"
#include "tl2d-package-loader.h"
#include "tlsound-ctrl.h"
#include "tlsound-voice.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"

namespace TeldaneTest {
namespace {

constexpr int32_t kAutomaScreenPackage = 6;
constexpr int32_t kAutomaTableRows = 40;
constexpr const char *kAutomaCheckFile = "automationNG.csv";
constexpr int32_t kAutomaGameProcess = 18, kAutomaResultProcess = 15;
constexpr int32_t kAutomaResultKey = 82;
constexpr float kAutomaPreviewVolume = 90.0f / 127.0f;
constexpr double kAutomaSeekMsPerStep = 1333.3;
constexpr float kAutomaWhite[4] = {1, 1, 1, 1}, kAutomaNoAdd[4] = {0, 0, 0, 0};
constexpr const char *kAutomaTitle = "[sz:32]Vavodovevo Zizeruzu.[/sz]\n\n";
constexpr const char *kAutomaDifficultyNames[5] = {"Nov", "Adv", "Exh", "Inf", "Mxm"};

// The game process is handed this record's address, so it has to outlive the state function that
// fills it.
PlayMusicRecord g_automa_play_record;

// Seeded once, on first use; later picks carry on the same sequence.
std::mt19937 &AutomaRandom() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

AutomaSystem &Automa() { return *VavodovevoZizeruzu::GetVavodovevoZizeruzuSystem(); }

void DrawAutomaText(float x, float y, const std::string &text) {
  DrawFontSetText(GetDefaultFontSet(), x, y, 0, text.c_str(), nullptr, 1, 1, kAutomaWhite, kAutomaNoAdd, 0,
                  kAnchorStart, kAnchorStart);
}

std::string AutomaJapanese(const char16_t *text) {
  std::string out;
  return GraphicUtility::MakeCodePageText(out, GraphicUtility::kLanguageJapanese, text);
}

// A menu line greyed while its action cannot run.
std::string AutomaMenuLine(const char *line, bool enabled) {
  // Just the look changes here. Whether the action may run is tested again by the menu state or by
  // the state it leads to.
  return (enabled ? std::string() : std::string("[c:888:444]")) + line + "[/c]";
}

// A negative difficulty matches any difficulty of the song. With only song 121 at difficulty 2
// selected, (121, 2) and (121, -1) match but (121, 0) does not.
bool AutomaIsSelected(const std::vector<SourcePart> &selection, int32_t music, int32_t difficulty) {
  return std::any_of(selection.begin(), selection.end(), [&](const SourcePart &part) {
    return part.musicId == music && (difficulty < 0 || part.grade == difficulty);
  });
}

// Never returns null, so the result can be joined to a std::string directly.
const char *AutomaTitle(const MusicInfoData *music) {
  const char *title = music ? music->GetTitleName(0) : nullptr;
  return title ? title : "";
}

}  // namespace

AutomaParadiseTest::AutomaParadiseTest() { states_.Init(this, &AutomaParadiseTest::StateLoading); }

AutomaParadiseTest::~AutomaParadiseTest() = default;

void AutomaParadiseTest::Init(bool, intptr_t) {
  grade_ = kAutomaGrade;
  sources_ = GetAutomationSourceMusicList(kAutomaGrade);
  states_.Init(this, &AutomaParadiseTest::StateLoading);
  GraphicUtility::LoadPackage(kAutomaScreenPackage, GraphicUtility::kStageFromTable, false, 0);
  // The layer is optional: if it cannot be made, screen_ is tested before each later use and the
  // test goes on without it.
  if (GraphicUtility::CreateLayerByPackageId(&screen_, kAutomaScreenPackage, "screen_check", 50, 0, true) &&
      screen_) {
    screen_->SetScale(3.0f);
    screen_->SetMultiplyColor(1.0f, 0.5f, 0.5f, 0.5f);
    jacket_.Setup(screen_, "/", nullptr, 0, 0, 0);
  }
}

bool AutomaParadiseTest::Update(bool returned, intptr_t) {
  // Stored before the step because StateStartGame reads it during that step to learn that the game
  // has come back.
  returned_ = returned;
  states_.Step();
  return IsFxPairPressed();
}

void AutomaParadiseTest::Draw() {
  const AutomaSystem::CGeneratedMusic *track = Automa().GetGeneratedMusic();
  // While the game is being started or played, the song table gives way to the track's debug view,
  // which follows the position of the playing voice.
  if (states_.IsState(&AutomaParadiseTest::StateStartGame)) {
    if (track) track->DrawDebugInfo(TLSoundLib2017::CtrlSound::Get().GetVoicePositionMs(2, 0) + 0.1);
  } else {
    DrawMusicTable();
  }
  if (!text_.empty()) DrawAutomaText(10, 10, text_);
  jacket_.Draw();
}

void AutomaParadiseTest::Term() {
  // The check goes first because its worker plans on the same system that is cleared further down.
  // The jackets are likewise released before the layer they were set up on.
  check_.reset();
  if (preview_) {
    preview_->Stop();
    preview_.reset();
  }
  Automa().Clear();
  if (CStageLoading *loading = GetStageLoading()) loading->Release();
  if (CShutter::IsActive()) CShutter::GetInstance()->Hide();
  jacket_.Release();
  if (screen_) {
    screen_->SetVisible(false);
    screen_->Destroy();
    screen_ = nullptr;
  }
}

// Returns false on a state's first frame, after setting the text, and true from then on. The
// caller must return on false; otherwise its slow work would run before the text had been drawn.
bool AutomaParadiseTest::ShowProgress(const char *what) {
  if (states_.IsFirstFrame()) {
    text_ = std::string(kAutomaTitle) + "[sz:20] " + what;
    return false;
  }
  return true;
}

void AutomaParadiseTest::StateLoading() {
  if (!ShowProgress("Loading...")) return;
  // Only songs with a playable difficulty reach the table, while sources_ keeps the full list for
  // the random pick.
  for (int32_t id : sources_)
    if (IsAnyDifficultyPlayable(id)) candidates_.push_back(id);
  states_.SetNextState(&AutomaParadiseTest::StateMainMenu);
}

std::string AutomaParadiseTest::MainMenuText(bool generated) const {
  std::string text = std::string(kAutomaTitle) + "[sz:20] Ready.\n" + AutomaJapanese(u"\u3000") + "\n";
  text += "  [[BT-A] : Music select.\n";
  text += AutomaMenuLine("  [[BT-B] : Generate new music by selected music.\n", !selection_.empty());
  text += AutomaMenuLine("  [[BT-C] : ReGenerate Resource only\n", generated);
  text += AutomaMenuLine("  [[BT-D] : Generate new RANDOM music (w/o resources).\n", true);
  text += "\n";
  text += AutomaMenuLine("  [[FX-L] : Preview Play.\n", generated);
  // FX-R has two roles: it offers to serialize while the buffer is empty and to deserialize once
  // it holds something. StateMainMenu makes the same choice when the button is pressed.
  text += serial_.empty() ? AutomaMenuLine("  [[FX-R] : Serialize current generated music\n", generated)
                          : AutomaMenuLine("  [[FX-R] : Deserialize music from serialized buffer\n", true);
  text += AutomaMenuLine("  [[START] : START GAME.\n", generated);
  text += "  [[KEY-0] : NG CHECK.\n";
  text += AutomaMenuLine("  [[FX-L] + [[FX-R] : EXIT\n", true);
  return text;
}

void AutomaParadiseTest::StateMainMenu() {
  const AutomaSystem::CGeneratedMusic *track = Automa().GetGeneratedMusic();
  text_ = MainMenuText(track != nullptr);
  if (IsButtonPressed(kInputBtA)) states_.SetNextState(&AutomaParadiseTest::StateMusicSelect);
  if (IsButtonPressed(kInputBtA + 2)) states_.SetNextState(&AutomaParadiseTest::StateRegenerate);
  if (IsButtonPressed(kInputBtD)) states_.SetNextState(&AutomaParadiseTest::StateRandomPick);
  if (IsKeyPressed(0)) states_.SetNextState(&AutomaParadiseTest::StateNgCheck);
  if (IsButtonPressed(kInputBtA + 1) && !selection_.empty())
    states_.SetNextState(&AutomaParadiseTest::StateGenerate);
  // Starting the game and previewing need a track, so without one these buttons do nothing.
  if (track) {
    if (IsButtonPressed(kInputStart)) states_.SetNextState(&AutomaParadiseTest::StateStartGame);
    if (IsButtonPressed(kInputFxL)) states_.SetNextState(&AutomaParadiseTest::StatePreview);
    track->DrawDebugInfo(0);
    // Generating, picking and deserializing all come back through this state, so refreshing the
    // jackets on its first frame is enough to follow a new track.
    if (states_.IsFirstFrame()) {
      std::vector<std::pair<int32_t, int32_t>> jackets;
      for (const SourcePart &part : track->GetSourceParts()) jackets.emplace_back(part.musicId, part.grade);
      jacket_.SetJackets(jackets);
    }
  }
  if (IsButtonPressed(kInputFxR)) {
    // A filled buffer wins over the current track. Since deserializing empties it, repeated
    // presses alternate between saving and restoring.
    if (!serial_.empty())
      states_.SetNextState(&AutomaParadiseTest::StateDeserialize);
    else if (track)
      states_.SetNextState(&AutomaParadiseTest::StateSerialize);
  }
}

void AutomaParadiseTest::MoveCursors() {
  difficulty_cursor_ = std::clamp(difficulty_cursor_ + GetKnobDelta(kKnobVolL, 0, false), 0, 4);
  // With no candidates this gives 0 rather than -1, keeping the clamp's upper bound from falling
  // below its lower one.
  const int32_t last = std::max((int32_t)candidates_.size() - 1, 0);
  const int32_t before = music_cursor_;
  music_cursor_ = std::clamp(music_cursor_ + GetKnobDelta(kKnobVolR, 0, false), 0, last);
  // When the cursor leaves the visible rows, the window shifts by the distance the cursor really
  // moved. With rows 0 to 39 shown, going from 39 to 41 sets first_row_ to 2, and rows 2 to 41 are
  // visible.
  if (music_cursor_ < first_row_ || music_cursor_ >= first_row_ + kAutomaTableRows)
    first_row_ = std::clamp(first_row_ + music_cursor_ - before, 0, last);
}

void AutomaParadiseTest::ToggleUnderCursor() {
  // Both cursors are -1 after the song selection is left, and the list may be empty; either way
  // there is nothing to toggle.
  if (music_cursor_ < 0 || music_cursor_ >= (int32_t)candidates_.size() || difficulty_cursor_ < 0) return;
  const int32_t id = candidates_[music_cursor_];
  const MusicInfoData *music = FindMusicInfo(id);
  // A difficulty whose GetLimited is 0 is drawn as missing in the table and cannot be added.
  if (music && music->GetLimited(difficulty_cursor_) != 0) ToggleAutomaPart(&selection_, id, difficulty_cursor_);
}

void AutomaParadiseTest::StateMusicSelect() {
  if (states_.IsFirstFrame()) music_cursor_ = first_row_ = difficulty_cursor_ = 0;
  // Handled before MoveCursors, whose clamp would bring the -1 cursors back to 0. At -1 no table
  // cell is highlighted. Leaving goes through StateGenerate, so a selection of three or more parts
  // is planned on the way to the menu.
  if (IsButtonPressed(kInputBtA)) {
    difficulty_cursor_ = music_cursor_ = -1;
    states_.SetNextState(&AutomaParadiseTest::StateGenerate);
    return;
  }
  MoveCursors();
  text_ = "[sz:32]Vavodovevo Zizeruzu / Music select.[/sz]\n\n[sz:20] Ready.\n\n  [[BT-A]: Back to main menu.\n"
          "  [[VOL-R]: Music.\n  [[VOL-L]: Notegrade.\n  [[BT-D]: Add/Remove.\n";
  if (IsButtonPressed(kInputBtD)) ToggleUnderCursor();
}

void AutomaParadiseTest::DrawMusicTable() {
  if (candidates_.empty()) return;
  DrawAutomaText(30, 840, "[sz:20]    -- MUSIC NAME --    ");
  for (int32_t d = 0; d < 5; ++d) DrawAutomaText(700 + 60 * d, 840, std::string("[sz:20]") + kAutomaDifficultyNames[d]);
  char level[64];
  for (int32_t row = 0; row < kAutomaTableRows && first_row_ + row < (int32_t)candidates_.size(); ++row) {
    const int32_t index = first_row_ + row;
    const int32_t id = candidates_[index];
    const MusicInfoData *music = FindMusicInfo(id);
    // The row's height on screen comes from its number, so a song without data leaves a blank line
    // and the others keep their places. Row 0 is at y = 864 and row 39 at 1800.
    if (!music) continue;
    const float y = 864 + 24 * row;
    for (int32_t d = 0; d < 5; ++d) {
      std::string cell = "[sz:20]";
      if (index == music_cursor_ && d == difficulty_cursor_) cell += "[ol:8][olc:FCC:F33]";
      const bool exists = music->GetLimited(d) != 0;
      // Missing takes precedence over selected, and selected over plain. The cursor is marked
      // separately by the outline added above, so it shows on any of the three.
      cell += !exists ? "[c:CCC:333]" : AutomaIsSelected(selection_, id, d) ? "[c:CCC:33F]" : "[c:CCC:CCC]";
      std::snprintf(level, sizeof level, "%2d", (int)music->GetLevelNumber(d));
      cell += exists ? level : AutomaJapanese(u"\u30fc");
      DrawAutomaText(700 + 60 * d, y, cell);
    }
    // The title has a single colour, so the cursor hides the selected mark here. The -1 asks
    // whether the song is selected at any difficulty.
    const char *colour = index == music_cursor_ ? "[c:FCC:F33]"
                         : AutomaIsSelected(selection_, id, -1) ? "[c:CCC:33F]"
                                                                 : "";
    DrawAutomaText(30, y, std::string("[sz:20]") + colour + AutomaTitle(music));
  }
}

void AutomaParadiseTest::StateGenerate() {
  if (!ShowProgress("Generating...")) return;
  // Planning needs at least three parts. With fewer, the system is left untouched and an earlier
  // track, if there is one, stays current.
  if (selection_.size() >= 3) {
    Automa().SetParams(MakeAutomaParams(selection_, grade_));
    Automa().Plan(kAutomaPlanTempo);
  }
  states_.SetNextState(&AutomaParadiseTest::StateMainMenu);
}

void AutomaParadiseTest::StateRandomPick() {
  // The picks are drawn from sources_, not from the filtered candidates, and selection_ is handed
  // over by pointer to take them.
  PickRandomAutomaParts(Automa(), sources_, grade_, pick_count_, AutomaRandom(), &selection_);
  states_.SetNextState(&AutomaParadiseTest::StateMainMenu);
}

void AutomaParadiseTest::StateRegenerate() {
  if (!ShowProgress("Generating Resources...")) return;
  // Only the build is repeated, with the existing plan; without a track the state goes straight
  // back to the menu.
  if (Automa().GetGeneratedMusic()) Automa().Build(true);
  states_.SetNextState(&AutomaParadiseTest::StateMainMenu);
}

void AutomaParadiseTest::StateSerialize() {
  if (!ShowProgress("Serializing Resources...")) return;
  if (const AutomaSystem::CGeneratedMusic *track = Automa().GetGeneratedMusic())
    serial_ = SerializeGenerationParams(track->GetParams());
  states_.SetNextState(&AutomaParadiseTest::StateMainMenu);
}

void AutomaParadiseTest::StateDeserialize() {
  if (!ShowProgress("Deserializing Resources...")) return;
  Automa().SetParams(DeserializeGenerationParams(serial_));
  Automa().Plan(kAutomaPlanTempo);
  // Emptying the buffer turns FX-R back into the serialize button.
  serial_.clear();
  states_.SetNextState(&AutomaParadiseTest::StateMainMenu);
}

void AutomaParadiseTest::StatePreview() {
  text_ = std::string(kAutomaTitle) + "[sz:20] Playing...\n\n  [[FX-L]: Stop.\n  [[VOLUME]: Seek.\n";
  if (states_.IsFirstFrame()) {
    // The build comes before the sound is created, and the track is fetched after it, so the sound
    // is made from the finished build.
    Automa().Build(false);
    const AutomaSystem::CGeneratedMusic *track = Automa().GetGeneratedMusic();
    preview_ = track ? track->CreateSound() : nullptr;
    // Without a track or a sound the state leaves at once, so the code below can use preview_
    // without a test.
    if (!preview_) {
      states_.SetNextState(&AutomaParadiseTest::StateMainMenu);
      return;
    }
    preview_->SetChannelVolumes(kAutomaPreviewVolume, kAutomaPreviewVolume, kAutomaPreviewVolume);
    preview_->Play(false);
  }
  // Playback goes on until FX-L is pressed or the sound ends by itself; both fall through to the
  // same clean-up.
  if (!IsButtonPressed(kInputFxL) && preview_->IsPlaying()) {
    const int32_t delta = GetKnobDelta(kKnobEither, 0, false);
    // Each knob step moves the position by 1333.3 ms, so a delta of 3 seeks 3999.9 ms forward and
    // -2 goes 2666.6 ms back.
    if (delta != 0) preview_->SetPositionMs(preview_->GetPositionMs() + delta * kAutomaSeekMsPerStep);
    if (const AutomaSystem::CGeneratedMusic *track = Automa().GetGeneratedMusic())
      track->DrawDebugInfo(preview_->GetPositionMs());
    return;
  }
  preview_->Stop();
  preview_.reset();
  states_.SetNextState(&AutomaParadiseTest::StateMainMenu);
}

void AutomaParadiseTest::StateStartGame() {
  CTeldaneTestScene *scene = CTeldaneTestScene::GetLive();
  // Each step does its action on its first frame and uses later frames to wait for the outcome.
  // The normal path is loading in step 1, the game in 2, optionally the result in 3, and the
  // return to the menu in 4.
  const bool first = states_.GetFramesInStep() == 0;
  switch (states_.GetStep()) {
    case 0:
      states_.SetStep(1);
      break;
    case 1:
      if (first) {
        GetStageResultGameData()->Reset();
        if (CStageLoading *loading = CStageLoading::Create(10)) loading->Setup(kGeneratedMusicId, 2, kStageModeMix);
        TLSoundLib2017::CtrlSound::Get().PlayVoice(3, 29, false);
      } else if (!GetStageLoading() || GetStageLoading()->GetState() == kStageLoadingReady) {
        states_.SetStep(2);
      }
      break;
    case 2:
      if (first) {
        Automa().Build(false);
        const AutomaSystem::CGeneratedMusic *track = Automa().GetGeneratedMusic();
        // If the build gave no sound or chart file, or there is no live scene to call the game
        // from, the game is skipped and the last step restores the menu.
        if (!track || !track->GetWavePath() || !track->GetChartPath() || !scene) {
          states_.SetStep(4);
          break;
        }
        // The record is reused from game to game, so it is cleared to keep values of the previous
        // play out of this one.
        g_automa_play_record = {};
        SetupPlayMusicRecord(&g_automa_play_record, kGeneratedMusicId, track->GetWavePath(), track->GetChartPath(),
                             GetStageIndex(false), 2, false, 0, 0, 0);
        g_automa_play_record.generatedMusic = true;
        SetPlayMode(0);
        scene->CallProcess(kAutomaGameProcess, (intptr_t)&g_automa_play_record, true, false);
        if (screen_) screen_->SetVisible(false);
      } else if (returned_) {
        // The result process is called only when its debug key is active at the moment the game
        // returns; otherwise the sequence goes directly to the last step.
        states_.SetStep(IsDebugKeyRepeat(kAutomaResultKey) ? 3 : 4);
      }
      break;
    case 3:
      if (first) {
        // Without at least one stage result there is nothing to show, so the step just passes.
        if (scene && GetStageResultGameData()->GetStageCount() >= 1)
          scene->CallProcess(kAutomaResultProcess, 0, false, false);
      } else {
        states_.SetStep(4);
      }
      break;
    // Both the normal path and the early exit end here, so whatever the sequence hid or closed
    // must be restored in this step.
    default:
      CShutter::GetInstance()->Open(true, false);
      if (screen_) screen_->SetVisible(true);
      states_.SetNextState(&AutomaParadiseTest::StateMainMenu);
      break;
  }
}

void AutomaParadiseTest::StartNgCheck() {
  std::vector<int32_t> novices, selected;
  for (int32_t id : candidates_) {
    const MusicInfoData *music = FindMusicInfo(id);
    // The check plans its parts at difficulty 0, so only songs that have that difficulty are
    // offered to it.
    if (music && music->GetLimited(0) != 0) novices.push_back(id);
  }
  // An empty selection leaves this list empty, and the walk then visits every combination instead
  // of only those with a selected song.
  for (const SourcePart &part : selection_) selected.push_back(part.musicId);
  if (!check_) check_ = std::make_unique<AutomaNgCheck>();
  // The step advances only if the check really started. A file that cannot be opened leaves the
  // state at step 0, ready for another try.
  if (check_->Start(kAutomaCheckFile, novices, selected, Automa(), grade_)) states_.SetStep(1);
}

std::string AutomaParadiseTest::NgCheckText() {
  std::string text = "[sz:32]Vavodovevo Zizeruzu / NG Combi Check.[/sz]\n\n";
  // Step 0 returns before check_ is touched, since it does not exist until the first check is
  // started.
  if (states_.GetStep() == 0)
    return text + "[sz:20] Ready.\n\n  [[BT-A]: Back to main menu.\n  [[VOL-R]: Music.\n  [[VOL-L]: Notegrade.\n"
                  "  [[BT-D]: Add/Remove.\n  [[START]: Check Start.\n\n";
  char progress[64];
  std::snprintf(progress, sizeof progress, "PROGRESS : %d/%d\n \n", (int)check_->GetProgress(),
                (int)check_->GetTotal());
  text += std::string("[sz:20] now checking.\n  [[BT-A]: abort.\n \n") + progress;
  // This is a copy taken under the check's lock. It is empty until the worker reaches its first
  // combination, and then no songs are listed.
  for (int32_t id : check_->GetCombination()) {
    const MusicInfoData *music = FindMusicInfo(id);
    text += std::to_string(id) + "\n" + AutomaTitle(music) + "\n";
  }
  return text;
}

void AutomaParadiseTest::StateNgCheck() {
  if (states_.IsFirstFrame()) music_cursor_ = first_row_ = difficulty_cursor_ = 0;
  MoveCursors();
  switch (states_.GetStep()) {
    case 0:
      if (IsButtonPressed(kInputBtA)) {
        // The selection is cleared before leaving through StateGenerate, so that state plans
        // nothing and simply leads back to the menu.
        selection_.clear();
        difficulty_cursor_ = music_cursor_ = -1;
        states_.SetNextState(&AutomaParadiseTest::StateGenerate);
        return;
      }
      if (IsButtonPressed(kInputBtD)) ToggleUnderCursor();
      if (IsButtonPressed(kInputStart)) StartNgCheck();
      break;
    case 1:
      // Aborting only asks the worker to stop. The step stays at 1 until the worker is idle, so an
      // aborted check ends the same way as a complete one.
      if (IsButtonPressed(kInputBtA)) check_->Abort();
      if (!check_->IsRunning()) states_.SetStep(2);
      break;
    default:
      // Closes the report, which has to happen before another check, as Start refuses to run while
      // the file is open.
      check_->FinishWhenIdle();
      states_.SetStep(0);
      break;
  }
  text_ = NgCheckText();
}

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateAutomaParadiseTest() { return new TeldaneTest::AutomaParadiseTest; }
