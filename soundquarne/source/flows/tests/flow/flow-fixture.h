// The flows on the real dispatcher over a table of scripted scenes. Each
// scene of an id plays the steps queued for that id: it returns the step's
// result after the step's frames (or presses TEST then, which returns to
// the main flow). A scene with no step left waits. Every attach writes a
// journal line with the start data and what the overlays show right then.
// The cabinet: devices on the I/O board's script back end, the credit
// library started, the 2D engine on a recording device.
#ifndef APP_TESTS_FLOW_FIXTURE_H
#define APP_TESTS_FLOW_FIXTURE_H

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app-debug-config.h"
#include "app-dispatcher.h"
#include "app-flow.h"
#include "flow-stand-in-script.h"
#include "gamedata-game-rules.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-play-mode.h"
#include "kzmx-worker-pool.h"
#include "netinfo/netinfo-cabinet.h"
#include "tl2d-package-loader.h"
#include "ui-credit-footer.h"
#include "ui-network-info.h"
#include "network-pcb-events.h"
#include "ui-serial-number.h"
#include "ui-text-line.h"

namespace flow_test {

struct Step {
  Step(intptr_t result_ = 0, int32_t frames_ = 1, std::function<void()> before = nullptr,
       bool test = false)
      : result(result_), frames(frames_), before_return(std::move(before)), press_test(test) {}
  intptr_t result;
  int32_t frames;
  std::function<void()> before_return;
  bool press_test;
};

struct FlowScript {
  std::map<int32_t, std::deque<Step>> steps;
  std::vector<std::string> journal;
};

inline FlowScript *g_flow_script;

class ScriptedScene : public CSequence {
 public:
  bool OnAttach(intptr_t data) override {
    std::ostringstream line;
    line << GetId() << " attach " << data << " serial " << GetSerialDisplayMode() << " credit "
         << GetCreditOption() << " info " << GetNetworkInfoState();
    g_flow_script->journal.push_back(line.str());
    std::deque<Step> &queue = g_flow_script->steps[GetId()];
    if (!queue.empty()) {
      step_ = queue.front();
      queue.pop_front();
      has_step_ = true;
    }
    return true;
  }
  void OnDetach() override {
    g_flow_script->journal.push_back(std::to_string(GetId()) + " detach");
  }
  void OnMove(bool, intptr_t) override {
    if (!has_step_ || ++frames_ < step_.frames) return;
    has_step_ = false;
    if (step_.before_return) step_.before_return();
    if (step_.press_test) {
      testModeRequested = true;
      ReturnToProcess(kMainFlowId);
      return;
    }
    ReturnProcess(step_.result);
  }

 private:
  Step step_;
  bool has_step_ = false;
  int32_t frames_ = 0;
};

inline CProcess *MakeScriptedScene() { return new ScriptedScene; }

inline const int32_t kNoIds[] = {kProcessTableEnd};

// Scripted scenes for every id the flows call, the four flows, and
// stand-in overlays (scripted scenes with no steps) for 99, 100 and 102.
inline std::vector<CProcessTable> MakeFlowTable() {
  static const int32_t kSceneIds[] = {1,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18,
                                      19, 20, 21, 33, 34, 35, 36, 37, 42, 43, 79};
  std::vector<CProcessTable> table = {
      {kMainFlowId, kFlowProcessList, CreateAppMainFlow, "MAIN_FLOW", kNoIds, kNoIds},
      {kTestModeFlowId, kFlowProcessList, CreateTestModeFlow, "TESTMODE_FLOW", kNoIds, kNoIds},
      {kTitleDemoFlowId, kFlowProcessList, CreateTitleDemoFlow, "TITLEDEMO_FLOW", kNoIds, kNoIds},
      {kTotalResultFlowId, kFlowProcessList, CreateTotalResultFlow, "TOTALRESULT_FLOW", kNoIds,
       kNoIds},
      {kCreditFooterProcessId, 6, MakeScriptedScene, "CREDIT", kNoIds, kNoIds},
      {kSerialNumberProcessId, 6, MakeScriptedScene, "SERIAL", kNoIds, kNoIds},
      {kNetworkInformationProcessId, 6, MakeScriptedScene, "NETINFO", kNoIds, kNoIds},
  };
  for (int32_t id : kSceneIds) table.push_back({id, 4, MakeScriptedScene, "SCENE", kNoIds, kNoIds});
  table.push_back({kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr});
  return table;
}

class FlowTest : public overlay_test::NetworkCabinetTest {
 protected:
  void SetUp() override {
    NetworkCabinetTest::SetUp();
    BringUp("");
    StartCredits();
    StartEngine();
    GraphicUtility::InitPackageLoader();
    g_flow_script = &script_;
    table_ = MakeFlowTable();
    testModeRequested = false;
    GetApplicationConfig().Clear();
    app_flow::StandInJournal().clear();
    network_testing::TakePcbEvents();
    SetPcbEventReporter(network_testing::ReceivePcbEvent);
    app_flow::ScriptStoryMovieNumber(0);
    SetPlayMode(7);
    SetGameEndSaved(0);
    SetMainFlowTutorialRequested(false);
    SetSerialDisplayMode(kSerialDisplayOff);
    SetCreditOption(kCreditModeNone);
    SetNetworkInfoState(kNetworkInfoReset);
  }
  void TearDown() override {
    dispatcher_.reset();
    // What the scenes posted to the background worker runs on a thread
    // that must end before the platform does.
    KzmX::ReleaseBackgroundJobPool();
    SetGameRuleHooks(nullptr);
    g_flow_script = nullptr;
    ReleaseSharedInlineText();
    GraphicUtility::TermPackageLoader();
    SetPcbEventReporter(nullptr);
    NetworkCabinetTest::TearDown();
  }

  void Queue(int32_t id, Step step) { script_.steps[id].push_back(std::move(step)); }
  void RemoveFactory(int32_t id) {
    for (CProcessTable &record : table_)
      if (record.id == id) record.factory = nullptr;
  }
  // The main flow started as the boot scene starts it, then frames.
  void StartMainFlow(int frames) {
    dispatcher_ = std::make_unique<CDispatcher>(table_.data());
    ASSERT_TRUE(dispatcher_->PostCreate(kMainFlowId, 0));
    RunFrames(frames);
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) dispatcher_->RunFrame();
  }
  // The flows' choices so far, "<flow>: <finished> returned <result> -> <next>",
  // of one flow or (with 0) of all.
  std::vector<std::string> Choices(int32_t flow = 0) {
    static const std::regex kChoice("(\\d+): (-?\\d+) returned (-?\\d+) -> (\\d+)");
    std::vector<std::string> rows;
    std::istringstream lines(core_->logged());
    std::string line;
    while (std::getline(lines, line)) {
      std::smatch match;
      if (!std::regex_search(line, match, kChoice)) continue;
      if (flow == 0 || std::stoi(match[1]) == flow) rows.push_back(match[0]);
    }
    return rows;
  }
  // Journal lines of one id's attaches.
  std::vector<std::string> Attaches(int32_t id) {
    std::vector<std::string> lines;
    std::string prefix = std::to_string(id) + " attach ";
    for (const std::string &line : script_.journal)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }

  FlowScript script_;
  std::vector<CProcessTable> table_;
  std::unique_ptr<CDispatcher> dispatcher_;
};

}  // namespace flow_test

#endif
