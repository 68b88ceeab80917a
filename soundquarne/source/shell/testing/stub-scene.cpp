// The stub scene and its script. The script is the shell's, set once at
// start-up; the starts of each id are counted so that a scripted run can
// give one id different results in turn.
#include "stub-scene.h"

#include <cstdio>
#include <map>

#include "app-scene.h"
#include "device-buttons.h"
#include "device-input.h"
#include "entry-scene.h"
#include "gamedata-manager.h"
#include "gamedata-stage-result.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-player.h"
#include "kzm-log.h"
#include "ui-print.h"

namespace {

const char kStubModule[] = "StubScene";
constexpr int32_t kStubTextFont = 1;
constexpr int32_t kStubTextAlignment = 5;  // centred on the point
constexpr int32_t kStubTextX = 540, kStubTextY = 960;

struct StubScript {
  std::vector<StubSceneRow> rows;
  std::map<int32_t, int32_t> starts;  // by id
};

StubScript &GetStubScript() {
  static StubScript script;
  return script;
}

// The row of this start of id, or null when the script has none for it.
const StubSceneRow *TakeScriptRow(int32_t id) {
  StubScript &script = GetStubScript();
  int32_t start = script.starts[id]++;
  const StubSceneRow *found = nullptr;
  for (const StubSceneRow &row : script.rows) {
    if (row.id != id) continue;
    found = &row;
    if (start-- == 0) break;
  }
  return found;
}

// What the row says its scene leaves behind. The card entry's mode select
// leaves its mode in the entry's work, which the master publishes; a
// log-in the player's name.
void LeaveScriptedState(const StubSceneRow &row, int32_t id, intptr_t startData) {
  if (row.play_mode >= 0 && id == kCardEntryModeSelectId && startData != 0)
    reinterpret_cast<CCardEntryWork *>(startData)->chosenMode = row.play_mode;
  else if (row.play_mode >= 0)
    SetPlayMode(row.play_mode);
  if (!row.player_name.empty() && GetPlayerInfoRecord() != nullptr)
    std::snprintf(GetPlayerInfoRecord()->name, sizeof GetPlayerInfoRecord()->name, "%s", row.player_name.c_str());
  CStageResultGameData *stages = GetStageResultGameData();
  if (row.stage_state < 0 || !stages) return;
  StageResultData stage;
  ClearStageResult(&stage);
  stage.stage_state = (uint8_t)row.stage_state;
  stages->AddStage(stage);
}

class CStubScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;

  bool OnAttach(intptr_t data) override {
    startData_ = data;
    return CBaseScene::OnAttach(data);
  }

  bool OnAttach() override {
    CBaseScene::OnAttach();
    const StubSceneRow *row = TakeScriptRow(GetId());
    scripted_ = row != nullptr;
    if (row) row_ = *row;
    log_info(kStubModule, "process %d %s", GetId(), GetInfo()->name);
    return true;
  }

  void MoveIn() override { StartMain(); }

  void MoveMain() override {
    if (returned_) return;
    bool start = !scripted_ && IsButtonPressed(kInputStart);
    if (GetFrameCount() < row_.frames && !start) return;
    returned_ = true;
    LeaveScriptedState(row_, GetId(), startData_);
    ReturnProcess(row_.result);
  }

  void OnRender() override {
    CBaseScene::OnRender();
    PrintTextEx(kStubTextX, kStubTextY, {1, 1, 1, 1}, kStubTextFont, kStubTextAlignment, "process %d %s",
                GetId(), GetInfo()->name);
  }

 private:
  bool scripted_ = false;
  bool returned_ = false;
  intptr_t startData_ = 0;
  StubSceneRow row_ = {kNoProcess, kStubSceneFrames, 0};
};

}  // namespace

void SetStubSceneScript(const std::vector<StubSceneRow> &rows) {
  StubScript &script = GetStubScript();
  script.rows = rows;
  script.starts.clear();
}

CProcess *MakeStubScene() { return new CStubScene; }
