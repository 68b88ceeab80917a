// The music volume editor scene. The edited volume is written into the
// music record at once, so a play started from here hears it; detaching
// writes every initial volume back.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app-debug-config.h"
#include "app-numbers.h"
#include "app-shutter.h"
#include "app-stage-loading.h"
#include "chart-play-record.h"
#include "common/developer-scene-log.h"
#include "device-buttons.h"
#include "device-input.h"
#include "devtest-music-volume.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamedata-music-info.h"
#include "gamedata-stage-result.h"
#include "gamehelper-play-mode.h"
#include "play-work.h"
#include "tl2d-primitive.h"
#include "tlsound-ctrl.h"
#include "ui-default-font-set.h"
#include "ui-fontset.h"

namespace {

constexpr uint32_t kMusicVolumeAutoFlag = 64;
constexpr int32_t kMusicVolumeAutoFrames = 300;
constexpr int32_t kMusicVolumePrimPriority = 15;
constexpr int32_t kMusicVolumeMusicBank = 2, kMusicVolumePreviewBank = 5;
constexpr int32_t kMusicVolumePreviewIdMax = 1536;
constexpr int32_t kMusicVolumeGameProcess = 18, kMusicVolumeResultProcess = 15;
constexpr int32_t kMusicVolumeFirstY = 96, kMusicVolumeRowPitch = 16;
constexpr int32_t kMusicVolumeBarX = 790, kMusicVolumeBarWidth = 68;
constexpr int32_t kMusicVolumeNameWidth = 500;
constexpr float kMusicVolumeWhite[4] = {1, 1, 1, 1}, kMusicVolumeNoAdd[4] = {0, 0, 0, 0};
constexpr TL2D::PrimitiveColor kMusicVolumeSame = {0, 1, 0, 1}, kMusicVolumeChanged = {1, 0, 0, 1};
constexpr TL2D::PrimitiveColor kMusicVolumeFrameOn = {1, 1, 0, 1}, kMusicVolumeFrameOff = {1, 1, 1, 1};

// index is a row of the scene's lists, not a music id, so it has to be clamped again whenever the
// list may have changed.
struct MusicVolumePosition {
  int32_t index, difficulty;
};
// Kept across visits: where the auto mode goes on after its play.
MusicVolumePosition g_music_volume_saved = {0, 1};
// It lives at file scope because PlayChart hands its address to the play process, which may still
// read it after PlayChart has returned.
PlayMusicRecord g_music_volume_play;

void DrawMusicVolumeText(float x, float y, const std::string &text, float scale_x = 1) {
  DrawFontSetText(GetDefaultFontSet(), x, y, 0, text.c_str(), nullptr, scale_x, 1, kMusicVolumeWhite,
                  kMusicVolumeNoAdd, 0, kAnchorStart, kAnchorStart);
}

std::string MusicVolumeFormat(const char *format, const char *colour, const std::string &value) {
  char text[512];
  std::snprintf(text, sizeof text, format, colour, value.c_str());
  return text;
}

// The next chart with a level from the position, wrapping over the musics.
MusicVolumePosition NextMusicVolumeChart(const std::vector<MusicVolumeRow> &rows, MusicVolumePosition at) {
  // Difficulties advance first, and the music only when they wrap from 4 to 0: {7, 4} goes on to
  // {8, 0}. Five steps per row visit every chart once and end on the start itself, so a list
  // without any level gives back the position it was given. The start must be a real row, because
  // the index is used before it is next wrapped; PlayChart sees to that by leaving early on the
  // EXIT row.
  for (size_t step = 0; step < rows.size() * 5 && !rows.empty(); ++step) {
    at.difficulty = (at.difficulty + 1) % 5;
    if (at.difficulty == 0) at.index = (at.index + 1) % (int32_t)rows.size();
    if (rows[at.index].levels[at.difficulty] > 0) break;
  }
  return at;
}

// Keys 4 to 6 and 7 to 9 are shifted down to slots 0 to 2, so key 8 asks for GetIllustrator(1). An
// unlisted key gives null, which ReplaceNames takes as nothing to change.
const char *MusicVolumeNameText(const MusicInfoData *music, int32_t key) {
  switch (key) {
    case 0: return music->GetTitleName(0);
    case 1: return music->GetArtistName(0);
    case 2: return music->GetEffectedBy(3);
    case 3: return music->GetIllustrator(3);
    case 4: case 5: case 6: return music->GetEffectedBy(key - 4);
    case 7: case 8: case 9: return music->GetIllustrator(key - 7);
    case 10: return music->GetAscii();
    default: return nullptr;
  }
}

}  // namespace

CBrallumTestScene::CBrallumTestScene() = default;
CBrallumTestScene::~CBrallumTestScene() = default;

bool CBrallumTestScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  LogDeveloperSceneReached(this);
  if (cGameSceneWork *work = GetGameSceneWork()) work->Init(nullptr);
  SetTitle("MUSIC VOLUME CHECK");
  Reload();
  window_.first = 0;
  window_.last = kMusicVolumeWindowRows - 1;
  return true;
}

// Builds both lists from the music database: initial_ is the reference for colours, decibels and
// restoring, edited_ the working copy. Both keep the same order and the length count_, so one row
// index serves for either.
void CBrallumTestScene::Reload() {
  window_.cursor = 0;
  difficulty_ = 1;
  if (IsDebugFlag(kMusicVolumeAutoFlag)) {
    window_.cursor = g_music_volume_saved.index;
    difficulty_ = g_music_volume_saved.difficulty;
  }
  initial_.clear();
  const CMusicInfoGameData *musics = GetMusicInfo();
  count_ = musics ? musics->GetMusicCount() : 0;
  for (int32_t i = 0; i < count_; ++i) {
    const MusicInfoData *music = musics->GetMusicByIndex(i);
    MusicVolumeRow row{music->music_id, music->GetTitleName(0) ? music->GetTitleName(0) : "", music->GetVolume(), {}};
    // Levels are stored one higher than the database gives them, so a level of -1 becomes 0 and
    // NextMusicVolumeChart's test for more than 0 passes over it.
    for (int32_t d = 0; d < 5; ++d) row.levels[d] = std::max(music->GetLevel(d) + 1, 0);
    initial_.push_back(row);
  }
  edited_ = initial_;
  // count_ itself is allowed, as it stands for the EXIT row. A saved index beyond a shorter list
  // lands there, and with no musics the cursor is 0, which is then EXIT.
  window_.cursor = std::clamp(window_.cursor, 0, count_);
  // Made again for the new count at the next render, where the 2D engine
  // is sure to run.
  bars_.reset();
  frames_.reset();
}

void CBrallumTestScene::OnDetach() {
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  sound.StopBank(kMusicVolumeMusicBank);
  sound.ReleaseBank2();
  // The volumes have to go back before initial_ is cleared, as the scene holds them nowhere else.
  // They are written by music id, so the order of the database does not matter.
  if (CMusicInfoGameData *musics = GetMusicInfo())
    for (const MusicVolumeRow &row : initial_) musics->SetVolume(row.music_id, row.volume);
  initial_.clear();
  edited_.clear();
  count_ = 0;
  bars_.reset();
  frames_.reset();
}

void CBrallumTestScene::StopMusic() {
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  sound.StopBank(kMusicVolumeMusicBank);
  sound.StopBank(kMusicVolumePreviewBank);
}

void CBrallumTestScene::Leave() { ReturnProcess(0); }

// The cursor must be on a music row: on EXIT it equals count_, one past the end of edited_.
// initial_ is left alone, so it keeps the value to compare with and to restore.
void CBrallumTestScene::ChangeVolume(int32_t volume) {
  MusicVolumeRow &row = edited_[window_.cursor];
  row.volume = volume;
  if (CMusicInfoGameData *musics = GetMusicInfo()) musics->SetVolume(row.music_id, volume);
}

void CBrallumTestScene::ReplaceNames(int32_t key) {
  const CMusicInfoGameData *musics = GetMusicInfo();
  for (int32_t i = 0; musics && i < count_; ++i) {
    const MusicInfoData *music = musics->FindMusic(initial_[i].music_id);
    const char *text = music ? MusicVolumeNameText(music, key) : nullptr;
    if (!text || !*text) continue;
    initial_[i].name = edited_[i].name = text;
  }
}

void CBrallumTestScene::PlayChart() {
  auto_frames_ = 0;
  StopMusic();
  if (!OnMusicRow()) {
    Leave();
    return;
  }
  const CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *music = musics ? musics->FindMusic(edited_[window_.cursor].music_id) : nullptr;
  // Nothing of the play is set up yet, so a chart without a file leaves the saved position as it
  // is; only the music has been stopped and the auto count restarted.
  if (!music || !FileExists(GetChartFilePath(music, difficulty_))) return;
  if (CStageResultGameData *stages = GetStageResultGameData(); stages && stages->GetStageCount() > 3) stages->Reset();
  g_music_volume_play = {};
  SetupPlayMusicRecord(&g_music_volume_play, music->music_id, GetSoundFilePath(music, difficulty_),
                       GetChartFilePath(music, difficulty_), GetStageIndex(false), difficulty_, false, 0, 0, 0);
  // The position is moved on before the play starts, so in auto mode OnMove can take it up on
  // return, and Reload on a new visit.
  g_music_volume_saved = NextMusicVolumeChart(edited_, {window_.cursor, difficulty_});
  SetPlayMode(0);
  if (CStageLoading *loading = CStageLoading::Create(10)) {
    loading->Setup(music->music_id, difficulty_, 0);
    loading->Show();
  }
  child_running_ = CallProcess(kMusicVolumeGameProcess, (intptr_t)&g_music_volume_play, true, false);
}

void CBrallumTestScene::OnMove(bool returned, intptr_t data) {
  CBaseTestMenuScene::OnMove(returned, data);
  TLSoundLib2017::CtrlSound &sound = TLSoundLib2017::CtrlSound::Get();
  const bool auto_mode = IsDebugFlag(kMusicVolumeAutoFlag);
  if (returned) {
    child_running_ = false;
    StopMusic();
    sound.StopAll();
    if (auto_mode) {
      window_.cursor = std::clamp(g_music_volume_saved.index, 0, count_);
      difficulty_ = g_music_volume_saved.difficulty;
    }
    if (CShutter::IsActive()) CShutter::GetInstance()->Hide();
  }
  if ((IsButtonHeld(kInputTest) && IsButtonPressed(kInputService)) ||
      (IsButtonPressed(kInputTest) && IsButtonHeld(kInputService)))
    Reload();
  // Holding an FX button makes a turn of 2 move 20 rows. A jump past the end stops on EXIT first
  // and only the next turn wraps: with 100 musics, 95 + 10 gives 100, and one more step down gives
  // 0.
  const int32_t turn = GetKnobDelta(kKnobVolR, 0, false) * (IsEitherFxHeld() ? 10 : 1);
  if (turn != 0) {
    MoveMusicVolumeCursor(&window_, turn, count_);
    StopMusic();
  }
  if (IsButtonPressed(kInputFxR)) {
    StopMusic();
    sound.StopAll();
    if (!OnMusicRow()) {
      Leave();
      return;
    }
    const CMusicInfoGameData *musics = GetMusicInfo();
    if (const MusicInfoData *music = musics ? musics->FindMusic(edited_[window_.cursor].music_id) : nullptr) {
      sound.ReplaceBank2(GetSoundFilePath(music, difficulty_));
      sound.SetBank2ChannelVolumes((float)edited_[window_.cursor].volume);
      sound.PlayVoice(kMusicVolumeMusicBank, 0, false);
    }
  }
  if (IsButtonPressed(kInputFxL) && OnMusicRow()) {
    sound.PlayMusicPreview(std::clamp(edited_[window_.cursor].music_id, 0, kMusicVolumePreviewIdMax), difficulty_,
                           false);
    sound.SetVoiceGain(kMusicVolumePreviewBank, 0, (float)edited_[window_.cursor].volume);
  }
  const int32_t knob = GetKnobDelta(kKnobVolL, 0, false);
  // Only the direction counts, so a fast turn still moves one difficulty per frame, and the ends 0
  // and 4 do not wrap.
  if (knob != 0) difficulty_ = std::clamp(difficulty_ + (knob < 0 ? -1 : 1), 0, 4);
  if (OnMusicRow()) {
    int32_t button = -1;
    // The lowest button wins when several are pressed in one frame. They step by -5, -1, 1 and 5
    // within 0 and the maximum, so button 0 takes a volume of 3 to 0, not -2.
    for (int32_t b = 0; b < 4 && button < 0; ++b)
      if (IsButtonPressed(kInputBtA + b)) button = b;
    if (button >= 0) ChangeVolume(StepMusicVolume(edited_[window_.cursor].volume, button));
  }
  if (IsFxPairPressed()) {
    Leave();
    return;
  }
  if (const int32_t key = GetPressedKey(false); key != kNoKey) ReplaceNames(key);
  // This pair is tested first, because Start alone would otherwise begin a play. The auto count
  // advances only on frames with neither press, and PlayChart sets it back to zero.
  if (IsKeyHeld(kKeyBlank) && IsButtonPressed(kInputStart)) {
    child_running_ = CallProcess(kMusicVolumeResultProcess, 0, false, false);
  } else if (IsButtonPressed(kInputStart) || (auto_mode && ++auto_frames_ > kMusicVolumeAutoFrames)) {
    PlayChart();
  }
  sound.UpdateSound();
}

void CBrallumTestScene::RenderRow(int32_t index, int32_t line) {
  const MusicVolumeRow &row = edited_[index];
  const MusicVolumeRow &initial = initial_[index];
  const bool on = index == window_.cursor;
  const float y = kMusicVolumeFirstY + kMusicVolumeRowPitch * line;
  char text[600];
  std::snprintf(text, sizeof text, "[c:%s]%04d", on ? "FFFF00" : "FFFFFF", (int)row.music_id);
  DrawMusicVolumeText(20, y, text);
  const CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *music = musics ? musics->FindMusic(row.music_id) : nullptr;
  // The first match decides, so a new music for which GetIsFixed is false shows FF8080, and the
  // cursor's yellow appears only on a name that no earlier case claims.
  const char *colour = row.name == "dummy"                                          ? "FF0000"
                       : music && !music->GetIsFixed()                               ? "FF8080"
                       : music && music->version >= GetCurrentEditionFirstVersion() ? "00FFFF"
                       : music && music->IsNewMusic()                                ? "00FF00"
                       : on                                                          ? "FFFF00"
                                                                                     : "FFFFFF";
  std::string name;
  for (char c : row.name) name += c == '<' ? "<<" : std::string(1, c);
  const std::string name_text = MusicVolumeFormat("[c:%s]%s", colour, name);
  RECT box = {};
  MeasureFontSetText(GetDefaultFontSet(), name_text.c_str(), &box);
  const int32_t width = box.right - box.left;
  DrawMusicVolumeText(80, y, name_text, width > kMusicVolumeNameWidth ? (float)kMusicVolumeNameWidth / width : 1);
  for (int32_t d = 0; d < 5; ++d) {
    std::snprintf(text, sizeof text, "[c:%s]%d", on && d == difficulty_ ? "FF0000" : "FFFFFF", (int)initial.levels[d]);
    DrawMusicVolumeText(620 + 36 * d, y, text);
  }
  const bool same = row.volume == initial.volume;
  // Multiplying before dividing keeps the integer result useful: half the maximum gives a width of
  // 34 out of 68, while dividing first would give 0 for every volume below the maximum.
  bars_->AddBox(kMusicVolumeBarX, (int32_t)y, row.volume * kMusicVolumeBarWidth / kMusicVolumeMax, kMusicVolumeRowPitch,
                same ? kMusicVolumeSame : kMusicVolumeChanged);
  frames_->AddBox(kMusicVolumeBarX, (int32_t)y, kMusicVolumeBarWidth, kMusicVolumeRowPitch,
                  on ? kMusicVolumeFrameOn : kMusicVolumeFrameOff);
  const char *value_colour = on ? "FFFF00" : "FFFFFF";
  std::snprintf(text, sizeof text, "[c:%s]%3d -> %3d", value_colour, (int)initial.volume, (int)row.volume);
  DrawMusicVolumeText(918, y, text);
  if (show_decibels_) {
    // Doubling a volume shows +6.02 and halving it -6.02. The plus is added by hand, since this
    // format writes only the minus, and an unchanged volume shows +0.00.
    const double db = MusicVolumeDecibels(initial.volume, row.volume);
    std::snprintf(text, sizeof text, "[c:%s]%s%2.2f", value_colour, db >= 0 ? "+" : "", db);
    DrawMusicVolumeText(1008, y, text);
  }
  if (on) DrawMusicVolumeText(0, y, "[c:FFFFFF] ->");
}

void CBrallumTestScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  if (!bars_) {
    bars_ = std::make_unique<TL2D::CBoxFillPrim>();
    bars_->Create(kMusicVolumePrimPriority, std::max(count_, 1));
    frames_ = std::make_unique<TL2D::CBoxPrim>();
    frames_->Create(kMusicVolumePrimPriority, std::max(count_, 1));
  }
  // The boxes are collected anew each frame: cleared, filled by RenderRow and updated at the end.
  // While another process runs no rows are added, so no bar stays behind the loading text.
  bars_->Clear();
  frames_->Clear();
  if (child_running_) {
    DrawMusicVolumeText(540, 960, "NOW LOADING...");
  } else {
    const char *const header[] = {"[c:FFFFFF]N", "[c:FFFFFF]A", "[c:FFFFFF]E", "[c:FFFFFF]I", "[c:FFFFFF]M"};
    for (int32_t d = 0; d < 5; ++d) DrawMusicVolumeText(610 + 36 * d, 80, header[d]);
    DrawMusicVolumeText(918, 80, " VOL");
    if (show_decibels_) DrawMusicVolumeText(1008, 80, "[c:FFFFFF]dB");
    int32_t line = 0;
    for (int32_t i = window_.first; i < count_ && line < kMusicVolumeWindowRows; ++i, ++line) RenderRow(i, line);
    // EXIT takes the line after the last music. With 200 musics it shows once first is 126, where
    // 74 musics and EXIT fill the 75 lines; a list of fewer than 75 musics has room for it from
    // the start.
    if (count_ - window_.first == kMusicVolumeWindowRows - 1 || count_ < kMusicVolumeWindowRows) {
      const float y = kMusicVolumeFirstY + kMusicVolumeRowPitch * line;
      DrawMusicVolumeText(80, y, "[c:FFFFFF]>EXIT");
      if (window_.cursor == count_) DrawMusicVolumeText(0, y, "[c:FFFFFF] ->");
    }
    DrawMusicVolumeText(540, 1792,
                        "[center:][c:00FFFF]START BUTTON = GAME PLAY\nEFFECT L = SOUND STOP\nEFFECT R = SOUND PLAY\n"
                        "BUTTON 1,2 = VOL DOWN\nBUTTON 3,4 = VOL UP\nVOID = GAUGE SETTING");
  }
  bars_->Update();
  frames_->Update();
}

CProcess *CreateBrallumTestScene() { return new CBrallumTestScene; }
