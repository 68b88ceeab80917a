// The developer scenes' records. They join the process table only in a run
// with the developer configuration, so that a cabinet as it ships can
// never start a scene that sends test requests or overwrites game data.
#include <iterator>
#include <vector>

#include "app-debug-config.h"
#include "app-shell-table.h"
#include "devtest-music-volume.h"
#include "devtest-scenes.h"

namespace {

const int32_t kDeveloperNoIds[] = {kProcessTableEnd};
constexpr int32_t kDeveloperSceneList = 4;

constexpr CProcessTable DeveloperRecord(int32_t id, ProcessFactory factory, const char *name) {
  return {id, kDeveloperSceneList, factory, name, kDeveloperNoIds, kDeveloperNoIds};
}

const CProcessTable kDeveloperRecords[] = {
    DeveloperRecord(kTestTitleSceneId, CreateDrebTestTitle, "TEST_TITLE"),
    DeveloperRecord(kTestWarningSceneId, CreateDrebTestWarning, "TEST_WARNING"),
    DeveloperRecord(kDebugSceneCheckId, CreateDebugMenuSceneCheckScene, "DEBUG_SCENE_CHECK"),
    DeveloperRecord(kWtrpTestSceneId, CreateWtrpTestScene, "WTRP_TEST"),
    DeveloperRecord(kWtrpToServerSceneId, CreateWtrpTestToServer, "WTRP_TEST_TO_SERVER"),
    DeveloperRecord(kWtrpPcbEventSceneId, CreateWtrpTestPcbEvent, "WTRP_TEST_PCB_EVENT"),
    DeveloperRecord(kSceneCheckMenuId, CreateSceneCheckMenuScene, "SCENE_CHECK"),
    DeveloperRecord(kNetworkSystemTestSceneId, CreateVonneryTestScene, "NETWORK_SYSTEM_TEST"),
    DeveloperRecord(kTeldaneTestSceneId, CreateTeldaneTestScene, "TELDANE_TEST"),
    DeveloperRecord(kAutomaParadiseTestSceneId, CreateAutomaParadiseTestScene, "AUTOMAPARADISE_TEST"),
    DeveloperRecord(kStoryTestSceneId, CreateStoryTestScene, "STORY_TEST"),
    DeveloperRecord(kMusicVolumeCheckId, CreateBrallumTestScene, "MUSIC_VOLUME_CHECK"),
    DeveloperRecord(kPirskTest3SceneId, CreatePirskTest3Scene, "PIRSK_TEST3"),
    DeveloperRecord(kDebugDrawTestSceneId, CreateDebugDrawTestScene, "DRAW_TEST"),
};

}  // namespace

const CProcessTable *WithDeveloperRecords(const CProcessTable *table) {
  if (!GetDebugConfig().present) return table;
  static std::vector<CProcessTable> joined;
  if (!joined.empty()) return joined.data();
  for (const CProcessTable *row = table; row->id != kProcessTableEnd; ++row) joined.push_back(*row);
  joined.insert(joined.end(), std::begin(kDeveloperRecords), std::end(kDeveloperRecords));
  joined.push_back({kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr});
  return joined.data();
}
