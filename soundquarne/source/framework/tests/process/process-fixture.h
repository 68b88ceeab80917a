// A dispatcher over a table of scripted sequences. Each process writes what
// happens to it into one journal ("3 move", "3 render", "3 detach") and, on
// each move, runs the next action queued for its id, if any.
#ifndef APP_TESTS_PROCESS_FIXTURE_H
#define APP_TESTS_PROCESS_FIXTURE_H

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app-dispatcher.h"
#include "app-sequence.h"
#include "support/platform-fixture.h"

namespace app_test {

class ScriptedProcess;
using Action = std::function<void(ScriptedProcess *)>;

struct Script {
  std::vector<std::string> journal;
  std::map<int32_t, std::deque<Action>> actions;
  std::map<int32_t, int> attach_failures;
  void Log(int32_t id, const std::string &what) {
    journal.push_back(std::to_string(id) + " " + what);
  }
};

inline Script *g_script;

class ScriptedProcess : public CSequence {
 public:
  ~ScriptedProcess() override { g_script->Log(GetId(), "deleted"); }
  bool OnAttach(intptr_t data) override {
    int &failures = g_script->attach_failures[GetId()];
    if (failures > 0) {
      --failures;
      g_script->Log(GetId(), "attach failed");
      return false;
    }
    g_script->Log(GetId(), "attach " + std::to_string(data));
    return true;
  }
  void OnDetach() override { g_script->Log(GetId(), "detach"); }
  void OnMove(bool returned, intptr_t data) override {
    g_script->Log(GetId(), returned ? "move returned " + std::to_string(data) : "move");
    std::deque<Action> &queue = g_script->actions[GetId()];
    if (queue.empty()) return;
    Action action = std::move(queue.front());
    queue.pop_front();
    if (action) action(this);
  }
  void OnRender() override { g_script->Log(GetId(), "render"); }
};

inline CProcess *MakeScriptedProcess() { return new ScriptedProcess; }
inline CProcess *MakeNothing() { return nullptr; }

inline const int32_t kNoIds[] = {kProcessTableEnd};

// Ids 1..9 in list 1, 20 in list 0, 30 in list 3; 40 has no factory and 41
// a factory that makes nothing.
inline const CProcessTable kScriptedTable[] = {
    {1, 1, MakeScriptedProcess, "P1", kNoIds, kNoIds},
    {2, 1, MakeScriptedProcess, "P2", kNoIds, kNoIds},
    {3, 1, MakeScriptedProcess, "P3", kNoIds, kNoIds},
    {4, 1, MakeScriptedProcess, "P4", kNoIds, kNoIds},
    {5, 1, MakeScriptedProcess, "P5", kNoIds, kNoIds},
    {6, 1, MakeScriptedProcess, "P6", kNoIds, kNoIds},
    {20, 0, MakeScriptedProcess, "P20", kNoIds, kNoIds},
    {30, 3, MakeScriptedProcess, "P30", kNoIds, kNoIds},
    {40, 1, nullptr, "P40", kNoIds, kNoIds},
    {41, 1, MakeNothing, "P41", kNoIds, kNoIds},
    {kProcessTableEnd, 0, nullptr, nullptr, nullptr, nullptr},
};

class DispatcherTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    g_script = &script_;
    dispatcher_ = std::make_unique<CDispatcher>(table_);
  }
  void TearDown() override {
    dispatcher_.reset();
    g_script = nullptr;
    PlatformTest::TearDown();
  }

  // Runs frames and answers the journal lines they wrote.
  std::vector<std::string> Frames(int count = 1) {
    script_.journal.clear();
    for (int i = 0; i < count; ++i) dispatcher_->RunFrame();
    return script_.journal;
  }
  // Creates id and runs the frame of its creation and the one it attaches in.
  void Start(int32_t id, intptr_t data = 0) {
    ASSERT_TRUE(dispatcher_->PostCreate(id, data));
    Frames(2);
  }
  void Queue(int32_t id, Action action) { script_.actions[id].push_back(std::move(action)); }
  CProcessInfo *Info(int32_t id) {
    CProcess *process = dispatcher_->Find(id);
    return process ? process->GetInfo() : nullptr;
  }
  static bool Has(const std::vector<std::string> &lines, const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  const CProcessTable *table_ = kScriptedTable;
  Script script_;
  std::unique_ptr<CDispatcher> dispatcher_;
};

}  // namespace app_test

#endif
