// The module's process table: the boot scene, the flows, the overlays, and
// a stub scene (stub-scene.h) for every scene the flows call that is not
// built yet, each record to be replaced by its scene.
#include "app-shell-table.h"

#include "app-flow.h"
#include "play-scene.h"
#include "scene-movie.h"
#include "stub-scene.h"
#include "ui-boot-scene.h"
#include "ui-credit-footer.h"
#include "ui-network-info.h"
#include "ui-serial-number.h"

namespace {

const int32_t kNoIds[] = {kProcessTableEnd};
constexpr int32_t kSceneList = 4;
constexpr int32_t kOverlayList = 6;

constexpr CProcessTable StubRecord(int32_t id, const char *name) {
  return {id, kSceneList, MakeStubScene, name, kNoIds, kNoIds};
}

const CProcessTable kShellTable[] = {
    {kBootSceneProcessId, kSceneList, CreateBootScene, "BOOT", kNoIds, kNoIds},
    StubRecord(1, "ONLINEUPDATE"),
    {kMainFlowId, kFlowProcessList, CreateAppMainFlow, "MAIN_FLOW", kNoIds, kNoIds},
    {kTestModeFlowId, kFlowProcessList, CreateTestModeFlow, "TESTMODE_FLOW", kNoIds, kNoIds},
    {kTitleDemoFlowId, kFlowProcessList, CreateTitleDemoFlow, "TITLEDEMO_FLOW", kNoIds, kNoIds},
    {kTotalResultFlowId, kFlowProcessList, CreateTotalResultFlow, "TOTALRESULT_FLOW", kNoIds, kNoIds},
    StubRecord(7, "SHOPCLOSING"),
    StubRecord(8, "CAUTION"),
    StubRecord(9, "GAMEOVER"),
    StubRecord(11, "CONFIG_VERISON_CHECK"),
    StubRecord(12, "TITLE_SCENE"),
    StubRecord(13, "WARNING_SCENE"),
    {kMovieSceneProcessId, kSceneList, CreateMovieScene, "MOVIE_SCENE", kNoIds, kNoIds},
    StubRecord(15, "RESULT_SCENE"),
    StubRecord(16, "T_RESULT_SCENE"),
    StubRecord(17, "MUSICSELECT"),
    {18, kSceneList, CreateGameScene, "GAME", kNoIds, kNoIds},
    StubRecord(19, "DEMO_GAME"),
    StubRecord(20, "DEMO_TUTORIAL"),
    StubRecord(21, "CARD_ENTRY_SCENE"),
    StubRecord(33, "CARD_OUT_SCENE"),
    StubRecord(34, "STATION_SCENE"),
    StubRecord(35, "SKILL LEVEL SELECT"),
    StubRecord(36, "TUTORIAL"),
    StubRecord(37, "INFORMATION SCENE"),
    {kCreditFooterProcessId, kCreditFooterProcessList, CreateCreditInfoDisplayProcess,
     "CREDITDISPPROCESS", kNoIds, kNoIds},
    {42, kSceneList, MakeNetworkErrorCheckScene, "NETWORK_ERROR_CHECK_SCENE", kNoIds, kNoIds},
    StubRecord(43, "MAIN_TEST_MENU"),
    StubRecord(79, "QC_TEST_MENU"),
    {100, kOverlayList, MakeSerialNumberDisplay, "SERIAL_NUMBER_DISPPROCESS", kNoIds, kNoIds},
    {102, kOverlayList, MakeNetworkInformation, "NETWORK_INFORMATION", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const CProcessTable *GetShellProcessTable() { return kShellTable; }
