// CSoundTestMenuScene (SOUND OPTIONS): the attract-mode volume, a scale
// check and a phase check of the speakers, saved in the "sound" record.
// A voice the menu starts stops when the cursor leaves its row; leaving
// the menu puts the stored levels back on the amplifier.
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "gamedata-setting-rules.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-sound-ops.h"
#include "testmenu-tables.h"

namespace {

// Indexes into kRows. Row 3 is the blank line, and rows 5 and 6, save and exit, need no name here.
enum { kRowAttract = 0, kRowScale = 1, kRowPhase = 2, kRowFactory = 4, kRowCount = 7 };
enum { kKeepMode = 0, kSpeakerMode = 1 };

// Bank 1 holds both the scale notes, voices 1 to 8, and the two phase check voices, 9 and 10.
constexpr int32_t kSystemBank = 3, kNoteBank = 1, kAttractBank = 8;
constexpr int32_t kSettleFrames = 20;  // output mode unchanged before a voice starts
constexpr int32_t kNoteFrames = 45, kPhaseFrames = 120;
constexpr int32_t kNotes = 8;
constexpr int32_t kLoudVoice = 9, kSoftVoice = 10;
constexpr float kFullGain = 127;
const char *const kFooterSelectOnly[] = {"A/B BUTTON = SELECT ITEM", "TEST BUTTON = SELECT ITEM",
                                         nullptr};

// The next scale note, over all visits of the menu.
int32_t g_scaleNote = 0;

class CSoundTestMenuScene;

// One line of the menu. A blank line has no handler; outputMode is what CursorMoved passes to
// SetOutputMode when the cursor arrives.
struct SoundRow {
  const char *label;
  void (CSoundTestMenuScene::*handler)();
  int32_t kind;
  int32_t outputMode;
};

// Each row's handler runs as a state and calls Walk() itself, so each one decides what to silence
// or reset when the cursor leaves. Edits live in working_ and can be heard through Apply() before
// they are saved.
class CSoundTestMenuScene : public CTestMenuRowsPage<CSoundTestMenuScene, CabinetSoundSettings, SoundRow> {
 public:
  CSoundTestMenuScene() : CTestMenuRowsPage("sound") {}

  void StateAttractVolume();
  void StateScaleCheck();
  void StatePhaseCheck();
  void StateFactory();

 protected:
  bool AttachPage(intptr_t data) override;
  void DetachPage() override;
  void MovePage(bool returned) override;
  void DrawPage() override;
  void CursorMoved() override;
  int32_t WalkDirection() const override { return TestMenuPressedWalkDirection(); }
  bool StoreWorking(bool on_exit) override;

 private:
  void SetFooterForRow();
  void SetOutputMode(int32_t mode);
  void FollowAttractSound();
  void AlternateSteps(int32_t frames_per_step);

  int32_t outputMode_ = kSpeakerMode;
  // Frames since the output mode last changed, counted by MovePage; voices wait until it reaches
  // kSettleFrames.
  int32_t modeFrames_ = 0;
  bool attractPlaying_ = false;
};

using Scene = CSoundTestMenuScene;

// The order must match the kRow constants, since cursor_ indexes this table directly.
const SoundRow kRows[kRowCount] = {
    {"SOUND VOLUME IN ATTRACTMODE", &Scene::StateAttractVolume, kTestRowItem, kSpeakerMode},
    {"SOUND SCALE CHECK", &Scene::StateScaleCheck, kTestRowItem, kSpeakerMode},
    {"SOUND PHASE CHECK", &Scene::StatePhaseCheck, kTestRowItem, kSpeakerMode},
    {"", nullptr, kTestRowBlank, kKeepMode},
    {"FACTORY SETTINGS", &Scene::StateFactory, kTestRowItem, kKeepMode},
    {"SAVE AND EXIT", &Scene::StateSaveAndExit, kTestRowItem, kKeepMode},
    {"EXIT", &Scene::StateExit, kTestRowItem, kKeepMode}};

const TestMenuSoundOps &Sound() { return GetTestMenuSoundOps(); }

}  // namespace

CProcess *CreateSoundTestMenuScene() { return new CSoundTestMenuScene; }

bool CSoundTestMenuScene::AttachPage(intptr_t) {
  int32_t voices = Sound().voice_count(kSystemBank);
  for (int32_t voice = 0; voice < voices; ++voice) Sound().set_voice_gain(kSystemBank, voice, kFullGain);
  SetTitle("SOUND OPTIONS");
  SetSubtitle(nullptr);
  LoadRecord(&CCabinetSettingGameData::GetSoundSettings);
  SetRows(kRows, kRowCount);
  cursor_ = kRowAttract;
  status_ = kStatusNone;
  attractPlaying_ = false;
  // Opening leaves the output mode alone: only a walk sets it.
  StartStates(kRows[cursor_].handler);
  // No walk has run yet, so CursorMoved has not set the footer for the first row.
  SetFooterForRow();
  return true;
}

// Applies the stored record, not working_, so changes that were not saved are dropped from the
// output.
void CSoundTestMenuScene::DetachPage() {
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
    settings->GetSoundSettings()->Apply();
}

// The state runs first because it may move the cursor; FollowAttractSound then stops the attract
// voice in that same frame.
void CSoundTestMenuScene::MovePage(bool) {
  holder_.Step();
  FollowAttractSound();
  ++modeFrames_;
}

// The attract sound loops while the cursor stays on its row.
void CSoundTestMenuScene::FollowAttractSound() {
  if (cursor_ == kRowAttract) {
    // Waits until the row's state is no longer pending and the output has settled. attractPlaying_
    // keeps the looping voice from being started again on later frames.
    if (holder_.IsStatePending() || attractPlaying_ || modeFrames_ < kSettleFrames) return;
    Sound().play_voice(kAttractBank, 0, true);
    attractPlaying_ = true;
  } else if (attractPlaying_) {
    Sound().stop_all();
    attractPlaying_ = false;
  }
}

void CSoundTestMenuScene::SetFooterForRow() {
  if (cursor_ == kRowAttract)
    SetFooter(kFooterChangeValue);
  else if (cursor_ == kRowScale || cursor_ == kRowPhase)
    SetFooter(kFooterSelectOnly);
  else
    SetFooter(kFooterExecute);
}

// Rows with kKeepMode leave everything as it is. For the others, only a real change of mode
// restarts the settle count, but the working levels are applied even when the mode stays the same.
void CSoundTestMenuScene::SetOutputMode(int32_t mode) {
  if (mode == kKeepMode) return;
  if (mode != outputMode_) {
    outputMode_ = mode;
    modeFrames_ = 0;
  }
  working_.Apply();
}

void CSoundTestMenuScene::CursorMoved() {
  SetOutputMode(kRows[cursor_].outputMode);
  SetFooterForRow();
}

void CSoundTestMenuScene::StateAttractVolume() {
  if (Walk()) {
    // Leaving the row puts the voice back to full gain; the working level is sent again on the
    // state's first frame.
    Sound().set_voice_gain(kAttractBank, 0, kFullGain);
    return;
  }
  int32_t level = working_.attractVolume;
  if (IsTestMenuKeyPressed(kTestKeysValueUp))
    working_.StepAttractVolume(kStepNext);
  else if (IsTestMenuKeyPressed(kTestKeysValueDown))
    working_.StepAttractVolume(kStepPrevious);
  // Sends the gain on entry and after a real change, not on each frame.
  if (holder_.IsFirstFrame() || working_.attractVolume != level)
    Sound().set_voice_gain(kAttractBank, 0, working_.AttractVolumeByte());
}

// Steps 1 and 2 take turns, each frames_per_step long.
void CSoundTestMenuScene::AlternateSteps(int32_t frames_per_step) {
  // GetFramesInStep() counts from 0, so with 45 frames a step the switch comes at count 44.
  if (holder_.GetFramesInStep() + 1 >= frames_per_step) holder_.SetStep(holder_.GetStep() == 1 ? 2 : 1);
}

// Step 0 silences the output and waits for it to settle; steps 1 and 2 then play one note each,
// labelled LEFT and RIGHT by DrawPage.
void CSoundTestMenuScene::StateScaleCheck() {
  if (holder_.GetStep() == 0) {
    if (holder_.IsFirstFrame()) Sound().stop_all();
    if (modeFrames_ >= kSettleFrames) holder_.SetStep(1);
  } else {
    if (holder_.GetFramesInStep() == 0) {
      Sound().stop_all();
      // Notes 0 to 7 are voices 1 to 8; after 7 the count returns to 0. It advances as each note
      // starts, so a later visit goes on with the next one.
      Sound().play_voice(kNoteBank, g_scaleNote + 1, false);
      g_scaleNote = (g_scaleNote + 1) % kNotes;
    }
    AlternateSteps(kNoteFrames);
  }
  // Comes after the play call, so a note begun in this very frame is stopped too.
  if (Walk()) Sound().stop_all();
}

// Works like the scale check but without the settle wait: step 1 plays the loud voice and step 2
// the soft one, 120 frames each.
void CSoundTestMenuScene::StatePhaseCheck() {
  if (holder_.GetStep() == 0) {
    Sound().stop_all();
    holder_.SetStep(1);
  } else {
    if (holder_.GetFramesInStep() == 0) {
      Sound().stop_all();
      Sound().play_voice(kNoteBank, holder_.GetStep() == 1 ? kLoudVoice : kSoftVoice, false);
    }
    AlternateSteps(kPhaseFrames);
  }
  if (Walk()) Sound().stop_all();
}

// Puts the defaults into working_ and makes them audible at once. The stored record changes only
// through StoreWorking.
void CSoundTestMenuScene::StateFactory() {
  if (Walk()) return;
  if (!IsTestMenuKeyPressed(kTestKeysExecute)) return;
  InitCabinetSoundSettings(&working_);
  working_.Apply();
}

// A refused write keeps the previous record in the store.
bool CSoundTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  // The record in memory is replaced only after the write succeeded, so DetachPage applies either
  // the newly saved levels or the old ones.
  if (!SaveSoundSettings(working_)) return false;
  *settings->GetSoundSettings() = working_;
  return true;
}

void CSoundTestMenuScene::DrawPage() {
  DrawRowLabels();
  int32_t step = holder_.GetStep();
  // This label follows cursor_, which has already moved while a new state is pending; without that
  // test it could appear beside another row for a frame. Step 0 has no label.
  if (holder_.IsState(&Scene::StateScaleCheck) && !holder_.IsStatePending() && step != 0)
    PrintTextEx(kTestMenuValueX, TestMenuRowY(cursor_), kTestMenuWhite,
                kTestMenuFontPlain, kTestMenuAlignLeft, "%s", step == 1 ? "LEFT" : "RIGHT");
  if (holder_.IsState(&Scene::StatePhaseCheck) && step != 0)
    PrintTextEx(kTestMenuValueX, TestMenuRowY(kRowPhase), kTestMenuWhite,
                kTestMenuFontPlain, kTestMenuAlignLeft, "%s", step == 1 ? "LOUD" : "SOFT");
  // Levels are tenths: 7 prints as 70%. Green marks level 10, and other levels are red.
  int32_t level = working_.attractVolume;
  PrintTextEx(kTestMenuValueX, kTestMenuFirstRowY, level == 10 ? kTestMenuGreen : kTestMenuRed,
              kTestMenuFontPlain, kTestMenuAlignLeft, "%d%%", (int)(level * 10));
}
