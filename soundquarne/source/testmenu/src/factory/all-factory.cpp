// CAllFactorySettingsTestMenuScene (ALL FACTORY SETTINGS): after two
// confirmations every operator settings record but the clock and the
// bookkeeping returns to its factory values and is written to its file.
// A record that could not be written is named in the log and the status
// reads "SAVE FAILED" instead of "NOW SAVING".
#include <cstring>

#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "kzm-log.h"
#include "kzm-time.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

// Asks twice, then resets and saves the records in one go and shows the outcome before handing
// control back. MovePage drives the step: a closed dialog selects the next one, the reset step
// does its work in its first frame and then counts frames for the status, and a last screen waits
// for the execute key. A no to either question leads to a step that touches no record. DrawPage
// only reads what MovePage left behind.
const char kFactoryModule[] = "TestMenu";

enum { kStepFirstQuestion, kStepSecondQuestion, kStepReset, kStepCheck, kStepNoModification };

constexpr int32_t kKeptX = 540, kKeptListX = 580, kKeptY = 960;

class CAllFactorySettingsTestMenuScene : public CTestMenuPage<CAllFactorySettingsTestMenuScene> {
 public:
  bool AttachPage(intptr_t data) override;
  void MovePage(bool returned) override;
  void DrawPage() override;

 private:
  void Answered(int32_t yes_step);
  void DrawKeptSettings() const;

  int32_t step_ = kStepFirstQuestion;
  // Frames spent in the current step. Zero also marks the first frame, on which the reset runs, so
  // Answered clears it with each change of step.
  int32_t counter_ = 0;
  bool saved_ = true;
  bool returned_ = false;
};

// Reports a record that was not written; the answer goes on.
bool Written(bool ok, const char *record) {
  if (!ok) log_warning(kFactoryModule, "the %s settings could not be written", record);
  return ok;
}

// True when every record was written.
bool ResetAllOperatorSettings(CCabinetSettingGameData *settings) {
  int32_t region = settings->GetSoftRegion();
  CabinetCoinSettings &coin = *settings->GetCoinSettings();
  coin.SetDefaults(region);
  InitCabinetVirtualCoinSettings(settings->GetVirtualCoinSettings());
  InitCabinetSoundSettings(settings->GetSoundSettings());
  settings->GetSoundSettings()->Apply();
  // The operation mode is carried across SetDefaults, so whatever the defaults hold for it does
  // not replace the operator's mode.
  int32_t mode = settings->GetGameSettings()->operationMode;
  settings->GetGameSettings()->SetDefaults();
  settings->GetGameSettings()->operationMode = mode;
  settings->GetMonitorSettings()->SetDefaults();
  InitCabinetEcoSettings(settings->GetEcoSettings(), region);
  InitCabinetPrinterSettings(settings->GetPrinterSettings());
  std::memset(settings->GetNetSettings(), 0, sizeof(CabinetNetSettings));

  uint32_t now = (uint32_t)(kzm_time_clock_get(1) / 1000);
  bool ok = Written(SaveCoinSettings(coin), "coin");
  // The &= evaluates its right side even when ok is already false. If the coin save fails, the
  // other seven records are still written and each failure gets its own log line.
  ok &= Written(settings->SaveVirtualCoinSettings(*settings->GetVirtualCoinSettings(), now), "vcoin");
  ok &= Written(SaveSoundSettings(*settings->GetSoundSettings()), "sound");
  ok &= Written(settings->GetGameSettings()->Save(), "game");
  ok &= Written(SaveMonitorSettings(*settings->GetMonitorSettings()), "monitor");
  ok &= Written(SaveEcoSettings(*settings->GetEcoSettings()), "eco");
  ok &= Written(settings->GetPrinterSettings()->Save(), "printer");
  ok &= Written(settings->GetNetSettings()->Save(), "net");
  return ok;
}

}  // namespace

CProcess *CreateAllFactorySettingsTestMenuScene() { return new CAllFactorySettingsTestMenuScene; }

bool CAllFactorySettingsTestMenuScene::AttachPage(intptr_t) {
  SetTitle("ALL FACTORY SETTINGS");
  SetFooter(kFooterYesNo);
  step_ = kStepFirstQuestion;
  counter_ = 0;
  saved_ = true;
  returned_ = false;
  confirm_.Open("DO YOU WANT TO ALL FACTORY SETTINGS?");
  return true;
}

void CAllFactorySettingsTestMenuScene::Answered(int32_t yes_step) {
  // While the dialog is open the step stays as it is, so the caller can poll this on each frame.
  if (!confirm_.IsClosed()) return;
  step_ = confirm_.GetChoice() == kConfirmYes ? yes_step : kStepNoModification;
  counter_ = 0;
}

void CAllFactorySettingsTestMenuScene::MovePage(bool) {
  if (returned_) return;
  switch (step_) {
    case kStepFirstQuestion:
      Answered(kStepSecondQuestion);
      // Opened in the same frame as the step change. Otherwise the next frame would find the first
      // dialog still closed on its yes and take that as the answer to the second question.
      if (step_ == kStepSecondQuestion) confirm_.Open("SURE?");
      return;
    case kStepSecondQuestion:
      Answered(kStepReset);
      return;
    case kStepReset:
      if (counter_ == 0) {
        CCabinetSettingGameData *settings = GetCabinetSettingGameData();
        // Without a settings object the reset is skipped and counts as a failed save.
        saved_ = settings && ResetAllOperatorSettings(settings);
      }
      // The status stays until the count passes kStatusFrames. The check screen follows a failed
      // save too.
      if (++counter_ > kStatusFrames) {
        // The reset may have changed the closing, so the watch is armed again from the record now
        // in use.
        if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
          RearmShopClosingWatch(*settings->GetGameSettings(), *settings->GetClockSettings());
        SetFooter(kFooterExitOnly);
        step_ = kStepCheck;
      }
      return;
    case kStepCheck:
      if (IsTestMenuKeyPressed(kTestKeysExecute)) {
        // Makes later moves return at the top, so ReturnProcess is called once.
        returned_ = true;
        ReturnProcess(0);
      }
      return;
    default:
      // Answered left the counter at 0, so the footer is removed on the first frame only.
      if (counter_ == 0) SetFooter(nullptr);
      if (++counter_ > kStatusFrames) {
        returned_ = true;
        ReturnProcess(0);
      }
      return;
  }
}

void CAllFactorySettingsTestMenuScene::DrawPage() {
  switch (step_) {
    case kStepFirstQuestion:
    case kStepSecondQuestion:
      DrawKeptSettings();
      return;
    case kStepReset:
      // saved_ starts out true, so a draw that comes before the reset has run shows the saving
      // status.
      DrawTestMenuStatus(saved_ ? kStatusSaving : kStatusSaveFailed);
      return;
    case kStepCheck:
      PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, kTestMenuRed, kTestMenuFontPlain,
                  kTestMenuAlignCentre, "CHECK ALL ITEMS BEFORE OPERATION");
      return;
    default:
      DrawTestMenuStatus(kStatusNoModification);
      return;
  }
}

void CAllFactorySettingsTestMenuScene::DrawKeptSettings() const {
  static const char *const kKeptInJ[] = {"CLOCK", "VIRTUAL COIN TAX RATE", "INCOME LOG",
                                         "PLAYER'S LOG"};
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  bool region_j = settings && settings->GetSoftRegion() == kSoftRegionJ;
  PrintTextEx(kKeptX, kKeptY, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "NOT CLEARED:");
  // Outside this region only the first entry is printed, so CLOCK has to stay first in the table.
  // The i + 1 below leaves the heading its own row.
  int32_t count = region_j ? 4 : 1;
  for (int32_t i = 0; i < count; ++i) {
    PrintTextEx(kKeptListX, kKeptY + kTestMenuRowPitch * (i + 1), kTestMenuWhite, kTestMenuFontPlain,
                kTestMenuAlignLeft, "%s", kKeptInJ[i]);
  }
}
