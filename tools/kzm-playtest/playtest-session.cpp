// The session's start, frame and end. A frame runs as the shell's does:
// the device update (libpwio's frame), the input step, the music position,
// the play work's step, the play frame, then 1/60 s of sound.
#include <cstdio>
#include <string>

#include "chart-qel.h"
#include "device-card-unit.h"
#include "device-knob-steps.h"
#include "device-table.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "kzm-vfs.h"
#include "play-auto-play.h"
#include "play-clock.h"
#include "play-frame.h"
#include "play-hud.h"
#include "play-note-data.h"
#include "play-pads.h"
#include "play-scene.h"
#include "play-work.h"
#include "playtest.h"
#include "pwio-host.h"
#include "pwio.h"
#include "tlsound-ctrl.h"
#include "tlsound-test-clock.h"

namespace playtest {

namespace {

using TLSoundLib2017::CtrlSound;

constexpr uint64_t kSampleFramesPerFrame = 735;
constexpr const char *kDataMount = "/data";
constexpr const char *kNoScript = "/dev/null";

enum { kCardUnitEnableTries = 10 };

void QuietLog(const char *) {}

// The scenes' knob steps, read from the play engine's knob-step pads as
// the shell links them.
int32_t KnobPadSteps(int32_t knob, int32_t level) {
  cPadTickVol *pad = GetKnobPad(knob, level);
  return pad ? pad->GetSteps() : 0;
}

void ConfigureAbsentInput() {
  pwio_host_config none = {};
  none.backend = PWIO_BACKEND_ABSENT;
  pwio_host_configure(&none);
}

}  // namespace

bool Session::OpenInput(const Options &options, std::string *error) {
  pwio_host_config config = {};
  config.backend = PWIO_BACKEND_SCRIPT;
  config.script_path = options.input.empty() ? kNoScript : options.input.c_str();
  config.log = QuietLog;
  int rc = pwio_host_configure(&config);
  inputFailed_ = rc != PWIO_OK;
  if (rc != PWIO_OK) {
    *error = "the input script " + options.input +
             (rc == PWIO_ERR_SCRIPT ? " has no line that parses" : " is not a readable file");
    return false;
  }
  input_ = true;
  int status = 0;
  if (!pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0)) {
    *error = "the cabinet input does not start";
    return false;
  }
  for (int poll = 0; poll < 3; ++poll) pw_io_is_active2(1, &status, 0);
  CreateIODevices();
  // The operator keypad is read through the card unit.
  CCardUnitDevice *cardUnit = GetCardUnitDevice();
  for (int tries = 0; cardUnit && tries < kCardUnitEnableTries && !cardUnit->EnableCardUnit();
       ++tries) {
  }
  ClearPadTable();
  InputReset();
  SetKnobStepReader(KnobPadSteps);
  return true;
}

bool Session::OpenSound(const Options &options, std::string *error) {
  TLSoundLib2017::SoundSettings settings;
  settings.backend = "null";
  settings.nullClock = "manual";
  if (!CtrlSound::Get().Boot(settings)) {
    *error = "the sound library does not start";
    return false;
  }
  sound_ = true;
  const bool loaded = options.effects ? LoadPlaySound(options.sound.c_str(), options.chart.c_str())
                                      : CtrlSound::Get().ReplaceBank2(options.sound.c_str());
  if (!loaded) {
    *error = "the sound " + options.sound + " does not load";
    return false;
  }
  return true;
}

namespace {

// The boot reads the music list before any play; a session that plays a
// music of it does too, and makes the music's record where the list lacks
// it.
void SeatMusicRecord(int32_t music, int32_t background) {
  CMusicInfoGameData *db = GetMusicInfoGameData();
  if (!db) return;
  db->LoadMusicDb();
  if (db->FindMusic(music)) return;
  MusicInfoData record;
  InitMusicInfoData(&record);
  record.music_id = music;
  record.bg_no = background;
  db->AddMusic(record);
}

}  // namespace

bool Session::OpenChart(const Options &options, std::string *error) {
  cGameSceneWork *work = GetGameSceneWork();
  work->Release();
  work->noteData = new cNoteData;
  if (!work->noteData->Load(options.chart.c_str(), options.mirror, options.random)) {
    *error = "the chart " + options.chart + " does not load";
    return false;
  }
  // The game plays what it can of any chart; a harness that passes on one
  // without a single object to play, or on a text that stops inside a
  // section, would pass on a broken file.
  const cNoteData &notes = *work->noteData;
  if (notes.chipCount + notes.longTickCount + notes.laserTickCount + notes.slamCount == 0) {
    *error = "the chart " + options.chart + " does not load: it has nothing to play";
    return false;
  }
  ChartData text;
  if (LoadQelFile(&text, options.chart.c_str()) && text.openSectionOffset >= 0) {
    *error = "the chart " + options.chart + " loads only in part: the text ends inside the section at byte " +
             std::to_string(text.openSectionOffset) + ", which no #END closes";
    return false;
  }
  work->Init(nullptr);
  if (options.music >= 0) {
    SeatMusicRecord(options.music, options.background);
    work->SetMusic(options.music);
  }
  work->difficulty = options.difficulty;
  work->stageIndex = 0;
  return true;
}

bool Session::Open(const Options &options, std::string *error) {
  Close();
  opened_ = true;
  if (!options.data.empty()) {
    int32_t rc = kzm_fs_mount(kDataMount, options.data.c_str(), "fs", nullptr);
    if (rc <= 0) {
      char code[16];
      std::snprintf(code, sizeof code, "%08x", (unsigned)rc);
      *error = "the data folder " + options.data + " does not mount (" + code + ")";
      return false;
    }
    mounted_ = true;
  }
  CreateAllGameData();
  gameData_ = true;
  if (!OpenGraphics(options, error) || !OpenInput(options, error) || !OpenChart(options, error) ||
      !OpenSound(options, error)) {
    Close();
    return false;
  }
  SetAutoPlayMask(options.autoplay ? kAutoPlayAll : 0);
  LoadFramePackage();
  hud_ = new cPlayHud(GetGameSceneWork());
  frame_ = new cSGame2(hud_);
  return true;
}

bool Session::StepPlay() {
  if (!frame_ || over_) return over_;
  cGameSceneWork *work = GetGameSceneWork();
  UpdateIODevices();
  InputUpdate();
  ReadMusicChannelPosition();
  work->Update();
  over_ = frame_->Update();
  if (!musicStarted_) {
    StartPlayMusicWithClock(&musicStarted_);
    if (musicStarted_) musicFrame_ = stepped_;
  }
  return over_;
}

void Session::StepSound() {
  if (!sound_) return;
  TLSoundLib2017::AdvanceFrames(CtrlSound::Get().GetSoundManager(), kSampleFramesPerFrame);
  ++stepped_;
}

bool Session::Step() {
  if (!frame_ || over_) return over_;
  bool over = StepPlay();
  StepSound();
  Render();
  return over;
}

bool Session::Run(int64_t frames) {
  for (int64_t i = 0; i < frames; ++i)
    if (Step()) return true;
  return over_;
}

void Session::Close() {
  if (!opened_) return;
  opened_ = false;
  delete frame_;
  frame_ = nullptr;
  hud_ = nullptr;
  cGameSceneWork *work = GetGameSceneWork();
  work->Release();
  work->clockRunning = false;
  SetTargetTick(-1);
  SetAutoPlayMask(0);
  if (sound_) CtrlSound::Get().Shutdown();
  if (input_) {
    SetKnobStepReader(nullptr);
    InputShutdown();
    DestroyIODevices();
    ConfigureAbsentInput();
    ClearPadTable();
  }
  if (gameData_) DestroyAllGameData();
  CloseGraphics();
  // The chart packages the chart loader mounted lie on the data folder.
  kzm_fs_umount(kQelMountPoint);
  if (mounted_) kzm_fs_umount(kDataMount);
  sound_ = input_ = gameData_ = mounted_ = false;
  musicStarted_ = over_ = false;
  stepped_ = 0;
  musicFrame_ = -1;
}

cNoteData *Session::NoteData() const { return GetGameSceneWork()->noteData; }

}  // namespace playtest
