// The module's process table: the boot scene, the flows, the overlays and
// every scene the flows call.
#include "app-shell-table.h"

#include "app-flow.h"
#include "caution-scene.h"
#include "entry-card-out.h"
#include "entry-children.h"
#include "entry-mode-select.h"
#include "entry-name-entry.h"
#include "entry-scene.h"
#include "game-over-scene.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-player.h"
#include "play-scene.h"
#include "result-scene.h"
#include "scene-download.h"
#include "scene-map-select.h"
#include "scene-attract.h"
#include "scene-movie.h"
#include "scene-myroom.h"
#include "scene-skill-select.h"
#include "scene-station.h"
#include "scene-tutorial.h"
#include "total-result-scene.h"
#include "devtest-scenes.h"
#include "devtest-sound-check.h"
#include "musicselect-scene.h"
#include "testmenu-menus.h"
#include "ui-boot-scene.h"
#include "ui-credit-footer.h"
#include "ui-network-info.h"
#include "ui-serial-number.h"

namespace {

// The id lists carry no length: kProcessTableEnd closes each one, and a walk over a list without
// it would run past the end. This one holds the end mark alone, so a record with no successors or
// no preloads points at a real, empty list instead of null.
const int32_t kNoIds[] = {kProcessTableEnd};
// The graphics packages a scene's record preloads.
const int32_t kTitlePreloads[] = {26, 27, 28, 7, kProcessTableEnd};
// A new package goes before the end mark; a number put after it would not be reached by a walk
// that stops there.
const int32_t kWarningPreloads[] = {29, 30, kProcessTableEnd};
// The attract loop's title follows its warning (after the network check).
const int32_t kWarningSuccessors[] = {kTitleSceneProcessId, kProcessTableEnd};
const int32_t kDemoGamePreloads[] = {25, kProcessTableEnd};
const int32_t kDemoTutorialPreloads[] = {10, kProcessTableEnd};
// Package 7 is in the title's list too, so changing what it holds affects both the title and this
// scene.
const int32_t kInformationPreloads[] = {117, 7, kProcessTableEnd};
// PreloadsSuccessors below can hold this list back: its answer for the my-room scene depends on
// the mode and on whether this is a first play.
const int32_t kMyRoomSuccessors[] = {kMusicSelectProcessId, kProcessTableEnd};
// The game over hands over to a new attract loop, whose first scenes after
// the network check's few frames are the warning and the title: their
// packages (the warning's logos the longest load of the loop) are
// prepared while the farewell shows, whose frames have time to spare.
const int32_t kGameOverSuccessors[] = {kWarningSceneProcessId, kTitleSceneProcessId, kProcessTableEnd};
// 18 is the process id of the GAME record in kShellTable, where it is a bare number as well;
// renumbering that record means changing this list with it.
const int32_t kSkillSelectSuccessors[] = {18, kProcessTableEnd};
// These are package numbers, not process ids, though both are plain int32_t and the ranges
// overlap: 73 here is a graphics package, while process 73 in kShellTable is the
// UPDATE_SETTING_TEST_MENU record. The compiler can't tell a successor list from a preload list,
// so the array's name is the one guide.
const int32_t kSkillSelectPreloads[] = {73, 74, 85, kProcessTableEnd};
const int32_t kTutorialPreloads[] = {79, 80, kProcessTableEnd};
// Two successors, the card-out and the game over, as the scene can be left to either; the game
// over's own successors stand in its own record and are not repeated here.
const int32_t kStationSuccessors[] = {kCardOutSceneProcessId, kGameOverSceneProcessId, kProcessTableEnd};
// The longest list here, with 18 packages, the run from 239 to 249 among them without a gap. The
// order is not by number, so a search for a missing or doubled package has to read the whole list.
const int32_t kStationPreloads[] = {75,  76,  56,  57,  239, 240, 241, 242, 243, 244,
                                    245, 246, 247, 248, 249, 81,  82,  83,  kProcessTableEnd};
// These two numbers go in the second field of the records, next to kFlowProcessList and
// kCreditFooterProcessList, which come from the headers; a change here has to keep clear of the
// values used there.
constexpr int32_t kSceneList = 4;
constexpr int32_t kOverlayList = 6;

// Each record gives, by position, the process id, the process list, the factory, a name, the
// successors and the preloads. The last two have the same type, so swapping them compiles and
// would turn package numbers into process ids. The warning shows how records link: it preloads 29
// and 30 and names the title as successor, and the title's record in turn lists 26, 27, 28 and 7.
// New records go above the last one, whose kProcessTableEnd id and null factory close the table.
const CProcessTable kShellTable[] = {
    {kBootSceneProcessId, kSceneList, CreateBootScene, "BOOT", kNoIds, kNoIds},
    {1, kSceneList, CreatePackageDownLoadScene, "ONLINEUPDATE", kNoIds, kNoIds},
    {kMainFlowId, kFlowProcessList, CreateAppMainFlow, "MAIN_FLOW", kNoIds, kNoIds},
    {kTestModeFlowId, kFlowProcessList, CreateTestModeFlow, "TESTMODE_FLOW", kNoIds, kNoIds},
    {kTitleDemoFlowId, kFlowProcessList, CreateTitleDemoFlow, "TITLEDEMO_FLOW", kNoIds, kNoIds},
    {kTotalResultFlowId, kFlowProcessList, CreateTotalResultFlow, "TOTALRESULT_FLOW", kNoIds, kNoIds},
    {kShopClosingSceneProcessId, kSceneList, CreateShopClosingScene, "SHOPCLOSING", kNoIds, kNoIds},
    {kCautionProcessId, kSceneList, CreateCautionScene, "CAUTION", kNoIds, kNoIds},
    {kGameOverSceneProcessId, kSceneList, CreateGameoverScene, "GAMEOVER", kGameOverSuccessors, kNoIds},
    {kConfigVersionCheckProcessId, kSceneList, CreateConfigVersionCheckScene, "CONFIG_VERISON_CHECK", kNoIds,
     kNoIds},
    {kTitleSceneProcessId, kSceneList, CreateTitleScene, "TITLE_SCENE", kNoIds, kTitlePreloads},
    {kWarningSceneProcessId, kSceneList, CreateWarningScene, "WARNING_SCENE", kWarningSuccessors, kWarningPreloads},
    {kMovieSceneProcessId, kSceneList, CreateMovieScene, "MOVIE_SCENE", kNoIds, kNoIds},
    {kResultSceneProcessId, kSceneList, CreateResultScene, "RESULT_SCENE", kNoIds, kNoIds},
    {kTotalResultSceneProcessId, kSceneList, CreateTotalResultScene, "T_RESULT_SCENE", kNoIds, kNoIds},
    {kMusicSelectProcessId, kSceneList, CreateMusicSelectScene, "MUSICSELECT", kNoIds, kNoIds},
    {18, kSceneList, CreateGameScene, "GAME", kNoIds, kNoIds},
    {kDemoGameSceneProcessId, kSceneList, CreateDemoGameScene, "DEMO_GAME", kNoIds, kDemoGamePreloads},
    {kDemoTutorialSceneProcessId, kSceneList, CreateDemoTutorialScene, "DEMO_TUTORIAL", kNoIds,
     kDemoTutorialPreloads},
    {kCardEntrySceneProcessId, kSceneList, CreateCardEntryScene, "CARD_ENTRY_SCENE", kNoIds, kNoIds},
    {kCardEntryJoinId, kSceneList, CreateCardEntryJoinScene, "CARD_ENTRY_JOIN_SCENE", kNoIds, kNoIds},
    {kCardEntryNewOvPassId, kSceneList, CreateCardEntryNewOvPassGuide, "CARD_ENTRY_NEWOVPASS_SCENE", kNoIds, kNoIds},
    {kCardEntryRegistId, kSceneList, CreateCardEntryRegistScene, "CARD_ENTRY_REGIST_SCENE", kNoIds, kNoIds},
    {kCardEntryAuthId, kSceneList, CreateCardEntryAuthScene, "CARD_ENTRY_AUTH_SCENE", kNoIds, kNoIds},
    {kCardEntryCheckinId, kSceneList, CreateCardEntryCheckinScene, "CARD_ENTRY_CHECKIN_SCENE", kNoIds, kNoIds},
    {kCardEntryInformationId, kSceneList, CreateCardEntryInformationScene, "CARD_ENTRY_INFORMATION_SCENE", kNoIds,
     kNoIds},
    {kCardEntryModeSelectId, kSceneList, CreateCardEntryModeSelectScene, "CARD_ENTRY_MODE_SELECT_SCENE", kNoIds,
     kNoIds},
    {kCardEntryErrorEndId, kSceneList, CreateCardEntryErrorEndScene, "CARD_ENTRY_ERROREND_SCENE", kNoIds, kNoIds},
    {kCardEntryEndId, kSceneList, CreateCardEntryEndScene, "CARD_ENTRY_END_SCENE", kNoIds, kNoIds},
    {kNameEntrySceneId, kSceneList, CreateNameEntryScene, "NAME_ENTRY_SCENE", kNoIds, kNoIds},
    {kRadarMapSelectId, kSceneList, CreateMapSelectScene, "RADARMAP SELECT SCENE", kNoIds, kNoIds},
    {kCardOutSceneProcessId, kSceneList, CreateCardOutScene, "CARD_OUT_SCENE", kNoIds, kNoIds},
    {kStationProcessId, kSceneList, CreateStationScene, "STATION_SCENE", kStationSuccessors, kStationPreloads},
    {kSkillLevelSelectProcessId, kSceneList, CreateSkillLevelSelectScene, "SKILL LEVEL SELECT",
     kSkillSelectSuccessors, kSkillSelectPreloads},
    {kTutorialSceneProcessId, kSceneList, CreateTutorialScene, "TUTORIAL", kNoIds, kTutorialPreloads},
    {kInformationSceneProcessId, kSceneList, CreateStoreInformationScene, "INFORMATION SCENE", kNoIds,
     kInformationPreloads},
    {kIxaViewerSceneId, kSceneList, CreateIxaViewerScene, "PROTOTYPE_VIEWER", kNoIds, kNoIds},
    {kSystemVolumeCheckProcessId, kSceneList, CreateSystemSoundVolumeCheckScene, "SYSTEM_VOLUME_CHECK_TEST_MENU",
     kNoIds, kNoIds},
    {kImpossibleNotesCheckId, kSceneList, CreateCheckImpossibleNotes, "IMPOSSIBLE_NOTES_CHECK", kNoIds,
     kNoIds},
    {kCreditFooterProcessId, kCreditFooterProcessList, CreateCreditInfoDisplayProcess,
     "CREDITDISPPROCESS", kNoIds, kNoIds},
    {kMyRoomSceneId, kSceneList, CreateMyRoomScene, "MYROOM_SCENE", kMyRoomSuccessors, kNoIds},
    {42, kSceneList, MakeNetworkErrorCheckScene, "NETWORK_ERROR_CHECK_SCENE", kNoIds, kNoIds},
    {43, kSceneList, CreateMainTestMenuScene, "MAIN_TEST_MENU", kNoIds, kNoIds},
    {44, kSceneList, CreateIOTestMenuScene, "IO_TEST_MENU", kNoIds, kNoIds},
    {45, kSceneList, CreateIOCalibrationTestMenuScene, "IO_CALIBRATION_TEST_MENU", kNoIds,
     kNoIds},
    {46, kSceneList, CreateIOInputCheckTestMenuScene, "IO_INPUT_CHECK_TEST_MENU", kNoIds,
     kNoIds},
    {47, kSceneList, CreateIOCameraCheckTestMenuScene, "IO_CAMERA_CHECK_TEST_MENU", kNoIds,
     kNoIds},
    {48, kSceneList, CreateIOLampCheckTestMenuScene, "IO_LAMP_CHECK_TEST_MENU", kNoIds, kNoIds},
    {49, kSceneList, CreateIOMechanismCheckTestMenuScene, "IO_MECHA_CHECK_TEST_MENU", kNoIds,
     kNoIds},
    {50, kSceneList, CreateScreenTestMenuScene, "SCREEN_TEST_MENU", kNoIds, kNoIds},
    {51, kSceneList, CreateColorTestMenuScene, "COLOR_TEST_MENU", kNoIds, kNoIds},
    {52, kSceneList, CreateRomCheckTestMenuScene, "ROM_CHECK_TEST_MENU", kNoIds, kNoIds},
    {53, kSceneList, CreateICCardCheckTestMenuScene, "IC_CARD_CHECK_TEST_MENU", kNoIds, kNoIds},
    {54, kSceneList, CreateNetworkTestMenuScene, "NETWORK_TEST_MENU", kNoIds, kNoIds},
    {55, kSceneList, CreateNetworkCheckMenuScene, "NETWORK_CHECK_MENU", kNoIds, kNoIds},
    {56, kSceneList, CreateMirtINTRDeviceCheckMenuScene, "ZLB_CHECK_MENU", kNoIds, kNoIds},
    {57, kSceneList, CreateShopNameEditTestMenuScene, "SHOP_NAME_EDIT_TEST_MENU", kNoIds, kNoIds},
    {58, kSceneList, CreatePrinterOptionTestMenuScene, "PRINTER_TEST_MENU", kNoIds, kNoIds},
    {59, kSceneList, CreateBookkeepingTestMenuScene, "BOOKKEEPING_TEST_MENU", kNoIds, kNoIds},
    {60, kSceneList, CreateClockTestMenuScene, "CLOCK_TEST_MENU", kNoIds, kNoIds},
    {61, kSceneList, CreateCoinTestMenuScene, "COIN_TEST_MENU", kNoIds, kNoIds},
    {62, kSceneList, CreateEcoModeTestMenuScene, "ECO_MODE_TEST_MENU", kNoIds, kNoIds},
    {63, kSceneList, CreateVirtualCoinMainTestMenuScene, "VR_MAIN_TEST_MENU", kNoIds, kNoIds},
    {64, kSceneList, CreateVirtualCoinSettingTestMenuScene, "VR_SETTING_TEST_MENU", kNoIds, kNoIds},
    {65, kSceneList, CreateVirtualCoinTaxRateTestMenuScene, "VR_TAX_RATE_TEST_MENU", kNoIds,
     kNoIds},
    {66, kSceneList, CreateVirtualCoinSettingScheduleTestMenuScene, "VR_SCHEDULE_TEST_MENU",
     kNoIds, kNoIds},
    {67, kSceneList, CreateVirtualCoinPriceTestMenuScene, "VR_PRICE_TEST_MENU", kNoIds, kNoIds},
    {68, kSceneList, CreateVirtualCoinSupplyTestMenuScene, "VR_SUPPLY_TEST_MENU", kNoIds, kNoIds},
    {69, kSceneList, CreateVirtualCoinIncomeLogTestMenuScene, "VR_INCOMELOG_TEST_MENU", kNoIds,
     kNoIds},
    {70, kSceneList, CreateVirtualCoinPlayerLogTestMenuScene, "VR_PLAYERLOG_TEST_MENU", kNoIds,
     kNoIds},
    {71, kSceneList, CreateSoundTestMenuScene, "SOUND_TEST_MENU", kNoIds, kNoIds},
    {72, kSceneList, CreateGameOptionTestMenuScene, "GAME_TEST_MENU", kNoIds, kNoIds},
    {73, kSceneList, CreateUpdateSettingsTestMenuScene, "UPDATE_SETTING_TEST_MENU", kNoIds,
     kNoIds},
    {74, kSceneList, CreateSystemInfoTestMenuScene, "SYSTEM_INFO_TEST_MENU", kNoIds, kNoIds},
    {75, kSceneList, CreateVeskCampaignConfirmTestMenuScene, "VESK_CAMPAIGN_CONFIRM_TEST_MENU", kNoIds,
     kNoIds},
    {76, kSceneList, CreateVeskCampaignListTestMenuScene, "VESK_CAMPAIGN_LIST_TEST_MENU", kNoIds,
     kNoIds},
    {77, kSceneList, CreateGoodsCampaignListTestMenuScene, "GOODS_CAMPAIGN_LIST_TEST_MENU", kNoIds,
     kNoIds},
    {78, kSceneList, CreateAllFactorySettingsTestMenuScene, "ALL_FACTORY_SETTINGS", kNoIds, kNoIds},
    {79, kSceneList, CreateQCTestMenuScene, "QC_TEST_MENU", kNoIds, kNoIds},
    {100, kOverlayList, MakeSerialNumberDisplay, "SERIAL_NUMBER_DISPPROCESS", kNoIds, kNoIds},
    {102, kOverlayList, MakeNetworkInformation, "NETWORK_INFORMATION", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// The shell's table goes through WithDeveloperRecords on every call, so callers must use the
// pointer returned here; kShellTable itself is const and private to this code, and a record added
// there reaches callers only by way of that function.
const CProcessTable *GetShellProcessTable() { return WithDeveloperRecords(kShellTable); }

// Answers true except in one case: the my-room scene, outside Vorsen mode, on a first play.
// Process 18 gives true on the first test without asking either helper. The my-room scene gives
// true in Vorsen mode whether or not it is a first play; with IsVorsenMode false and IsFirstPlay
// true all three tests fail and the answer is false.
bool PreloadsSuccessors(int32_t process_id) {
  // The helpers are asked afresh at each call for the my-room scene, so its answer can change
  // between two calls; a caller that keeps it keeps the play state of that moment.
  return process_id != kMyRoomSceneId || IsVorsenMode() || !IsFirstPlay();
}
