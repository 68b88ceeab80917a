// What the radar-map select's tests share: the card entry's fixture (the
// 2D engine on the recording device, the entry's packages, the board's
// script, the sounds recorded) with the map's packages from the content's
// manifest, the game data with the demo story files and the helpers'
// rules, a load answer of the player's stories and items, and a caller on
// the real dispatcher that calls the scene with a card-entry work object.
#ifndef SCENE_TESTS_MAP_SELECT_FIXTURE_H
#define SCENE_TESTS_MAP_SELECT_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app-dispatcher.h"
#include "app-sequence.h"
#include "device-input.h"
#include "device-knob-steps.h"
#include "entry-scene.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-demo.h"
#include "gamedata-player.h"
#include "gamehelper-charts.h"
#include "gamehelper-player.h"
#include "gamehelper-story.h"
#include "scene-map-select.h"
#include "story/story-answers.h"
#include "support/entry-fixture.h"
#include "support/myroom-activity-fixture.h"

namespace map_select_test {

constexpr int32_t kCallerId = 1;
constexpr intptr_t kNoReturn = -12345;

struct CallPlan {
  intptr_t data = 0;
  intptr_t returned = kNoReturn;
};
inline CallPlan &Plan() {
  static CallPlan plan;
  return plan;
}

// Calls the map select once with the plan's data and keeps its answer.
class Caller : public CSequence {
 public:
  void OnMove(bool returned, intptr_t data) override {
    if (returned) Plan().returned = data;
    if (!called_) called_ = CallProcess(kRadarMapSelectId, Plan().data, false, false);
  }

 private:
  bool called_ = false;
};
inline CProcess *MakeCaller() { return new Caller; }

const int32_t kNoIds[] = {kProcessTableEnd};
const CProcessTable kTable[] = {
    {kCallerId, 4, MakeCaller, "CALLER", kNoIds, kNoIds},
    {kRadarMapSelectId, 4, CreateMapSelectScene, "RADARMAP SELECT SCENE", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

using myroom_test::Press;
using myroom_test::Turn;

class MapSelectTest : public entry_test::EntryTest, public gamedata_test::StoryAnswers {
 protected:
  void SetUp() override {
    // The entry's packages, the map's font chips and its intercept's target.
    textureBudget = 256ull << 20;
    EntryTest::SetUp();
    app_component_test::WriteCachedPackages(root, "map-select", [](std::vector<layoutgen::Package> *out) {
      entry_test::ManifestPackages({"map-select.xml"}, out);
    });
    std::string error;
    ASSERT_EQ(gamedata_demo_write_data_others(root + "/others", &error), 0) << error;
    InstallGameHelperRules();
    CreateAllGameData();
    // One step a frame in the knob's direction, as the pads give it.
    SetKnobStepReader([](int32_t knob, int32_t) {
      const int32_t movement = GetKnobMovement(knob);
      return (movement > 0) - (movement < 0);
    });
    Plan() = {};
  }
  void TearDown() override {
    dispatcher_.reset();
    work_.Term();
    SetKnobStepReader(nullptr);
    DestroyAllGameData();
    SetGameRuleHooks(nullptr);
    EntryTest::TearDown();
  }

  // A card player whose stories 1..last are loaded, those in `unplayed`
  // never cleared, with the items (type 5) given as "id=value" pairs.
  void Player(int32_t last, const std::set<int32_t> &unplayed, const std::string &items, bool entered = true) {
    std::string infos;
    for (int32_t id = 1; id <= last; ++id) infos += Info(id, 0, 0, unplayed.count(id) ? 0 : 1, 0);
    LoadAnswer(Answer("<item>" + items + "</item><story>" + infos + "</story>"));
    GetPlayerInfoGameData()->GetPlayerInfoRecord()->entered = entered ? 1 : 0;
  }
  // Episodes on page 4 from the first id, each leading to the next.
  static void AddEpisodes(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
      std::string line = "0" + std::to_string(id) + ",0" + std::to_string(id + 1) + ",4,M,01,0,0 episode";
      ASSERT_TRUE(GetWHoleDataMan()->ApplyWormholeLine(line.c_str())) << line;
    }
  }
  static void OperationMode(int32_t mode) { GetCabinetSettingGameData()->GetGameSettings()->operationMode = mode; }

  // The board's script, the work, and the caller posted.
  void Start(const std::string &board) {
    ScriptButtons("0 knob 0 512\n0 knob 1 512\n" + board);
    ASSERT_TRUE(LoadEntryPackages());
    ASSERT_TRUE(work_.Setup());
    work_.frame.Open();
    Plan().data = reinterpret_cast<intptr_t>(&work_);
    dispatcher_ = std::make_unique<CDispatcher>(kTable);
    ASSERT_TRUE(dispatcher_->PostCreate(kCallerId, 0));
  }
  // Frames until the scene returned or `until` holds (bounded).
  template <class Until>
  int RunUntil(Until until, int limit = 3000) {
    for (int frame = 0; frame < limit; ++frame) {
      dispatcher_->RunFrame();
      Frame();
      if (Plan().returned != kNoReturn || until()) return frame;
    }
    return -1;
  }
  int RunToReturn(int limit = 3000) {
    return RunUntil([] { return false; }, limit);
  }
  CMapSelectScene *Scene() const {
    return static_cast<CMapSelectScene *>(dispatcher_->Find(kRadarMapSelectId));
  }

  CCardEntryWork work_;
  std::unique_ptr<CDispatcher> dispatcher_;
};

}  // namespace map_select_test

#endif
