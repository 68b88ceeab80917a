// CIOCalibrationTestMenuScene (CALIBRATION SETTINGS): the 16-byte "io"
// record of the cabinet settings. The page edits no value of it: it only
// puts the factory state (all zero) back and saves.
#include "gamedata-cabinet-blob.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

enum { kRowCount = 5 };

const char *const kFooter[] = {"HOLD DOWN FX-L + FX-R = EXIT", "A/B BUTTON = SELECT ITEM",
                               "START BUTTON = EXECUTE",       "TEST BUTTON = SELECT ITEM",
                               "SERVICE BUTTON = EXECUTE",     nullptr};

class CIOCalibrationTestMenuScene
    : public CTestMenuRowsPage<CIOCalibrationTestMenuScene, CabinetIoCalibration> {
 public:
  CIOCalibrationTestMenuScene() : CTestMenuRowsPage("io") {}

  void StateCalibration() { Walk(); }
  void StateFactory();

 protected:
  bool AttachPage(intptr_t data) override;
  // The footer stays the page's one.
  void CursorMoved() override {}
  bool StoreWorking(bool on_exit) override;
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

bool CIOCalibrationTestMenuScene::AttachPage(intptr_t) {
  ShowTitles("I/O CHECK", "CALIBRATION SETTINGS", kFooter);
  status_ = kStatusNone;
  LoadRecord(&CCabinetSettingGameData::GetIoCalibration);
  SetRows(kRows, kRowCount);
  StartAtRow(0);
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
