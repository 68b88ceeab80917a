// SCENE CHECK: the developer's list of single scenes by process id, with
// the state of the loaded game data and the data reloads of the card
// unit's keypad. A scene started from here may leave sounds, the menu
// background, the menu frame, the loading screen or the shutter behind;
// the menu clears them when it gets control back, so that the next scene
// starts from the same screen.
#include "app-debug-config.h"
#include "app-menu-bg2.h"
#include "app-numbers.h"
#include "app-shutter.h"
#include "app-stage-loading.h"
#include "device-card-unit.h"
#include "device-input.h"
#include "device-table.h"
#include "devtest-scenes.h"
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-appeal.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-play-mode.h"
#include "kzm-log.h"
#include "ovm-serv.h"
#include "scenecheck/graphics-reload.h"
#include "testmenu-base.h"
#include "tlsound-ctrl.h"
#include "ui-menu-frame.h"

namespace {

struct SceneCheckRow {
  char name[32];
  int32_t id;
};

constexpr int32_t kSceneCheckGrey = (int32_t)0x80000000u;
constexpr int32_t kSceneCheckExit = 0x7FFFFFFF;
constexpr int32_t kSceneCheckRowCount = 37;
constexpr int32_t kSceneCheckX = 30, kSceneCheckFirstY = 60;
constexpr int32_t kSceneCheckIdleExecute = 300;
constexpr uint32_t kSceneCheckIdleFlag = 64;
constexpr uint32_t kSceneCheckClearColour = 0xFF000000u;
constexpr int32_t kTotalResultFlowScene = 5, kStationScene = 34, kMusicSelectScene = 17;
constexpr int32_t kNoGameStarted = 7;

const SceneCheckRow kSceneCheckRows[kSceneCheckRowCount] = {
    {"MUSIC VOLUME CHECK", 82},
    {"SYSTEM SOUND VOLUME CHECK", 40},
    {"IXA VIEWER", 39},
    {"", kSceneCheckGrey},
    {"WARNING", 13},
    {"TITLE", 12},
    {"DEMO", 20},
    {"CARD ENTRY SCENE", 21},
    {" - NAME ENTRY SCENE", 31},
    {" - INFORMATION", 27},
    {" - MODE SELECT", 28},
    {" - CAUTION", 8},
    {"SKILL LEVEL SELECT", 35},
    {"MYROOM SCENE", 41},
    {"TUTORIAL", 36},
    {"STOREINFORMATION", 37},
    {"MUSIC SELECT", kMusicSelectScene},
    {"GAME", kSceneCheckGrey},
    {"RESULT", 15},
    {"TOTAL RESULT FLOW", kTotalResultFlowScene},
    {" - TOTAL RESULT", 16},
    {" - STATION", kStationScene},
    {" - CARD OUT", 33},
    {" - GAME OVER", 9},
    {"", kSceneCheckGrey},
    {"", kSceneCheckGrey},
    {"PIRSK TEST", 87},
    {"WTRP TEST", kWtrpTestSceneId},
    {"NETWORK SYSTEM TEST", kNetworkSystemTestSceneId},
    {"TELDANE TEST", kTeldaneTestSceneId},
    {"AUTOMAPARADISE_TEST", kAutomaParadiseTestSceneId},
    {"KESTRAMON TEST", 92},
    {"MOVIE TEST", 93},
    {"STORY TEST", kStoryTestSceneId},
    {"DRAW TEST", 96},
    {"", kSceneCheckGrey},
    {"> Exit", kSceneCheckExit},
};

// The play mode and style the music select starts in, by the keypad key
// held (1 to 4, the first held wins).
struct SceneCheckPlayMode {
  int32_t key, mode, style;
};
constexpr SceneCheckPlayMode kSceneCheckPlayModes[] = {{1, 0, 0}, {2, 0, 1}, {3, 4, 2}, {4, 5, 3}};

bool IsSceneCheckSkipped(int32_t id) { return id == 0 || id == kSceneCheckGrey || id == -1; }

class CSceneCheckMenuScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;

  bool OnAttach(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;

 private:
  void ClearWhatTheSceneLeft();
  void Execute();
  void ChoosePlayMode();
  void RunKeypad();
  void Step(int32_t direction);
  void Draw();
  const char *CommonDataText() const;

  int32_t cursor_ = 0;
  int32_t idle_frames_ = 0;
  bool music_reloaded_ = false, graphics_reloaded_ = false, sound_reloaded_ = false;
};

bool CSceneCheckMenuScene::OnAttach(intptr_t data) {
  CShutter::GetInstance()->Hide();
  CBaseTestMenuScene::OnAttach(data);
  SetTitle("SCENE CHECK");
  cursor_ = 0;
  idle_frames_ = 0;
  ResetPlayerGameData();
  GetZeroPoint() = {0, 0};
  TLSoundLib2017::CtrlSound::Get().StopAll();
  return true;
}

void CSceneCheckMenuScene::ClearWhatTheSceneLeft() {
  GetZeroPoint() = {0, 0};
  TLSoundLib2017::CtrlSound::Get().StopAll();
  CMenuBG2::Destroy();
  ClearMenuFrameFlag();
  DestroyMenuFrame();
  CloseStageLoadingAndShutter();
  const TestMenuShellOps *ops = GetTestMenuShellOps();
  if (ops && ops->set_clear_color) ops->set_clear_color(kSceneCheckClearColour);
}

void CSceneCheckMenuScene::OnMove(bool returned, intptr_t data) {
  CBaseTestMenuScene::OnMove(returned, data);
  if (returned) ClearWhatTheSceneLeft();
  music_reloaded_ = graphics_reloaded_ = sound_reloaded_ = false;
  bool execute = IsTestMenuKeyPressed(kTestKeysExecute) || IsDebugAutoExecuteDue();
  if (IsDebugFlag(kSceneCheckIdleFlag) && idle_frames_ > kSceneCheckIdleExecute) {
    idle_frames_ = 0;
    Execute();
  } else if (execute) {
    Execute();
  } else {
    RunKeypad();
  }
  if (IsTestMenuKeyRepeat(kTestKeysDown) || IsKnobTurnedUp(kKnobEither, 0))
    Step(1);
  else if (IsTestMenuKeyRepeat(kTestKeysUp) || IsKnobTurnedDown(kKnobEither, 0))
    Step(-1);
  Draw();
  ++idle_frames_;
}

void CSceneCheckMenuScene::ChoosePlayMode() {
  for (const SceneCheckPlayMode &choice : kSceneCheckPlayModes) {
    if (!IsKeyHeld(choice.key)) continue;
    SetPlayMode(choice.mode);
    SetPlayStyle(choice.style);
    break;
  }
  if (GetPlayMode() == kNoGameStarted) {
    SetPlayMode(0);
    SetPlayStyle(1);
  }
}

void CSceneCheckMenuScene::Execute() {
  const int32_t id = kSceneCheckRows[cursor_].id;
  if (id == 0) return;
  if (id == kSceneCheckExit) {
    ReturnProcess(0);
    return;
  }
  if (id == kTotalResultFlowScene || id == kStationScene) ApplyAppealCardUnlockEvents();
  if (id == kMusicSelectScene) ChoosePlayMode();
  SetTestButtonReturn(true);
  CallProcess(id, 0, false, false);
}

// While VOID is up the common data keeps loading; VOID with a key reloads
// one kind of data. The keypad reports only once the card unit is enabled,
// which outside the card entry nothing else does.
void CSceneCheckMenuScene::RunKeypad() {
  CCardUnitDevice *reader = GetCardUnitDevice();
  if (reader && !reader->IsEnabled()) reader->EnableCardUnit();
  if (!IsKeyHeld(kKeyBlank)) {
    GetCommonGameData()->UpdateLoad();
  } else if (IsKeyPressed(0)) {
    GetCommonGameData()->RestartLoad();
  } else if (IsKeyPressed(2)) {
    log_info("SceneCheck", "graphics reload: %d packages loaded again", (int)ReloadUnusedGraphicPackages());
    graphics_reloaded_ = true;
  } else if (IsKeyPressed(kKeyDoubleZero)) {
    // VOID+00 only names the region line; it reloads nothing.
  } else if (IsKeyPressed(1)) {
    GetMusicInfo()->Initialize();
    music_reloaded_ = true;
  } else if (IsKeyPressed(3)) {
    TLSoundLib2017::CtrlSound::Get().LoadDefaultBanks(nullptr, 0, true);
    sound_reloaded_ = true;
  }
}

void CSceneCheckMenuScene::Step(int32_t direction) {
  do {
    cursor_ = (cursor_ + direction + kSceneCheckRowCount) % kSceneCheckRowCount;
  } while (IsSceneCheckSkipped(kSceneCheckRows[cursor_].id));
  idle_frames_ = 0;
}

const char *CSceneCheckMenuScene::CommonDataText() const {
  if (OvmServ::GetCommonState() == 1) return "LOADING";
  CCommonGameData *common = GetCommonGameData();
  if (!common->IsLoaded()) return "NOT AVAILABLE";
  return common->IsLoadValid() ? "AVAILABLE" : "LOAD FAILED";
}

void CSceneCheckMenuScene::Draw() {
  for (int32_t row = 0; row < kSceneCheckRowCount; ++row) {
    const int32_t y = kSceneCheckFirstY + kTestMenuRowPitch * row;
    const bool grey = kSceneCheckRows[row].id == kSceneCheckGrey;
    PrintColor colour = row == cursor_ ? kTestMenuWhite : grey ? kTestMenuGrey : kTestMenuRed;
    PrintTextEx(kSceneCheckX, y, colour, kTestMenuFontPlain, kTestMenuAlignLeft, "     %s\n",
                kSceneCheckRows[row].name);
    if (row == cursor_) PrintTextEx(kSceneCheckX, y, colour, kTestMenuFontPlain, kTestMenuAlignLeft, "->");
  }
  const int32_t y = kSceneCheckFirstY + kTestMenuRowPitch * kSceneCheckRowCount;
  const int32_t region = GetSoftRegion();
  const char *const kRegions = "JKAYC";
  PrintTextEx(kSceneCheckX, y + 24, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft,
              "CommonGameData[VOID+0]: %s", CommonDataText());
  PrintTextEx(kSceneCheckX, y + 48, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft,
              "MusicInfoGameData[VOID+1]: %s", music_reloaded_ ? "RELOAD" : "AVAILABLE");
  PrintTextEx(kSceneCheckX, y + 72, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "Region[VOID+00]: %c",
              region >= 0 && region < 5 ? kRegions[region] : '?');
  PrintTextEx(kSceneCheckX, y + 96, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft,
              "GraphicDataReload[VOID+2]: %s", graphics_reloaded_ ? "<color=FF0000FF>RELOAD</color>" : "");
  PrintTextEx(kSceneCheckX, y + 120, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft,
              "SystemSoundReload[VOID+3]: %s", sound_reloaded_ ? "<color=FF0000FF>RELOAD</color>" : "");
}

}  // namespace

CProcess *CreateSceneCheckMenuScene() { return new CSceneCheckMenuScene; }
