// The stub scene and its script. The script is the shell's, set once at
// start-up; the starts of each id are counted so that a scripted run can
// give one id different results in turn.
#include "stub-scene.h"

#include <map>

#include "app-scene.h"
#include "device-buttons.h"
#include "device-input.h"
#include "kzm-log.h"
#include "ui-print.h"

namespace {

const char kStubModule[] = "StubScene";
constexpr int32_t kStubTextFont = 1;
constexpr int32_t kStubTextAlignment = 5;  // centred on the point
constexpr int32_t kStubTextX = 540, kStubTextY = 960;

struct StubScript {
  std::vector<GameConfig::StubSceneRow> rows;
  std::map<int32_t, int32_t> starts;  // by id
};

StubScript &GetStubScript() {
  static StubScript script;
  return script;
}

// The row of this start of id, or null when the script has none for it.
const GameConfig::StubSceneRow *TakeScriptRow(int32_t id) {
  StubScript &script = GetStubScript();
  int32_t start = script.starts[id]++;
  const GameConfig::StubSceneRow *found = nullptr;
  for (const GameConfig::StubSceneRow &row : script.rows) {
    if (row.id != id) continue;
    found = &row;
    if (start-- == 0) break;
  }
  return found;
}

class CStubScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;

  bool OnAttach() override {
    CBaseScene::OnAttach();
    const GameConfig::StubSceneRow *row = TakeScriptRow(GetId());
    scripted_ = row != nullptr;
    if (row) {
      frames_ = row->frames;
      result_ = row->result;
    }
    log_info(kStubModule, "process %d %s", GetId(), GetInfo()->name);
    return true;
  }

  void MoveIn() override { StartMain(); }

  void MoveMain() override {
    if (returned_) return;
    bool start = !scripted_ && IsButtonPressed(kInputStart);
    if (GetFrameCount() < frames_ && !start) return;
    returned_ = true;
    ReturnProcess(result_);
  }

  void OnRender() override {
    CBaseScene::OnRender();
    PrintTextEx(kStubTextX, kStubTextY, {1, 1, 1, 1}, kStubTextFont, kStubTextAlignment, "process %d %s",
                GetId(), GetInfo()->name);
  }

 private:
  bool scripted_ = false;
  bool returned_ = false;
  int32_t frames_ = kStubSceneFrames;
  int32_t result_ = 0;
};

}  // namespace

void SetStubSceneScript(const std::vector<GameConfig::StubSceneRow> &rows) {
  StubScript &script = GetStubScript();
  script.rows = rows;
  script.starts.clear();
}

CProcess *MakeStubScene() { return new CStubScene; }
