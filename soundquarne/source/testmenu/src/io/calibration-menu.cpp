// CIOCalibrationTestMenuScene (CALIBRATION SETTINGS): the 16-byte "io"
// record of the cabinet settings. The page edits no value of it: it only
// puts the factory state (all zero) back and saves.
#include <cstring>
#include <memory>

#include "app-state-func.h"
#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

enum { kRowCount = 5 };

const char *const kFooter[] = {"HOLD DOWN FX-L + FX-R = EXIT", "A/B BUTTON = SELECT ITEM",
                               "START BUTTON = EXECUTE",       "TEST BUTTON = SELECT ITEM",
                               "SERVICE BUTTON = EXECUTE",     nullptr};

class CIOCalibrationTestMenuScene : public CSettingsTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  bool OnAttach(intptr_t data) override;
  void OnDetach() override { holder_.reset(); }
  void OnMove(bool returned, intptr_t data) override {
    CBaseTestMenuScene::OnMove(returned, data);
    holder_->Step();
  }

  void StateCalibration() { Walk(); }
  void StateFactory();
  void StateSaveAndExit() { RunRowSteps(*holder_, true, [this] { return Walk(); }); }
  void StateExit() { RunRowSteps(*holder_, false, [this] { return Walk(); }); }

 protected:
  bool WorkingDiffers() const override {
    return std::memcmp(&working_, &attached_, sizeof working_) != 0;
  }
  bool StoreWorking(bool on_exit) override;
  const char *RecordName() const override { return "io"; }

 private:
  bool Walk();

  std::unique_ptr<CStateFuncHolder<CIOCalibrationTestMenuScene>> holder_;
  CabinetIoCalibration attached_{};
  CabinetIoCalibration working_{};
  int32_t cursor_ = 0;
};

using Scene = CIOCalibrationTestMenuScene;
using Row = TestMenuItemRow<Scene>;

const Row kRows[kRowCount] = {
    {"CALIBRATION", &Scene::StateCalibration, kTestRowItem},
    {"", nullptr, kTestRowBlank},
    {"FACTORY SETTINGS", &Scene::StateFactory, kTestRowItem},
    {"SAVE AND EXIT", &Scene::StateSaveAndExit, kTestRowItem},
    {"EXIT", &Scene::StateExit, kTestRowItem},
};

bool CIOCalibrationTestMenuScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  SetTitle("I/O CHECK");
  SetSubtitle("CALIBRATION SETTINGS");
  SetFooter(kFooter);
  cursor_ = 0;
  status_ = kStatusNone;
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
    working_ = *settings->GetIoCalibration();
  attached_ = working_;
  holder_ = std::make_unique<CStateFuncHolder<Scene>>();
  holder_->Init(this, kRows[cursor_].handler);
  return true;
}

bool CIOCalibrationTestMenuScene::Walk() {
  int32_t direction = TestMenuWalkDirection();
  if (direction == 0) return false;
  int32_t next = WalkTestMenuRows(kRows, kRowCount, cursor_, direction);
  if (next == cursor_) return false;
  cursor_ = next;
  holder_->SetNextState(kRows[cursor_].handler, 0);
  return true;
}

void CIOCalibrationTestMenuScene::StateFactory() {
  if (Walk() || !IsTestMenuKeyPressed(kTestKeysExecute)) return;
  working_ = CabinetIoCalibration{};
}

bool CIOCalibrationTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  if (!SaveCabinetBlob("io", &working_, sizeof working_)) return false;
  *settings->GetIoCalibration() = working_;
  return true;
}

}  // namespace

CProcess *CreateIOCalibrationTestMenuScene() { return new CIOCalibrationTestMenuScene; }
