// CVirtualCoinTaxRateTestMenuScene (VIRTUAL COIN / OPERATION SETTINGS /
// TAX RATE SETTING): whether the e-money prices carry the tax conversion.
// A change asks once more before it is saved, and after it every price
// pattern asks to be checked. TEST held long shows the tax phase, which
// then moves on and is saved at once.
#include "gamedata-manager.h"
#include "gamedata-setting-menu.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"
#include "vcoin/vcoin-common.h"

namespace {

enum TaxRowKind { kTaxValue = 0, kTaxSaveAndExit = 1, kTaxExit = 2, kTaxHiddenValue = 3, kTaxText = 4 };

struct TaxRateRow {
  int32_t kind;
  const char *label;
  int32_t font;
  PrintColor colour;
};

constexpr int32_t kTaxRowCount = 10;
constexpr int32_t kTaxModeRow = 4;
constexpr int32_t kTaxPhaseRow = 9;
const TaxRateRow kTaxRows[kTaxRowCount] = {
    {kTaxText, "TESSUMの税率設定を行います。", kTestMenuFontJapanese, kTestMenuWhite},
    {kTaxText, "注意！ この設定を行うと即座にTESSUMコンテンツの価格設定が変更されます",
     kTestMenuFontJapanese, kVcoinYellow},
    {kTaxText, "", kTestMenuFontPlain, kTestMenuWhite},
    {kTaxText, "", kTestMenuFontPlain, kTestMenuWhite},
    {kTaxValue, "TAX RATE", kTestMenuFontPlain, kTestMenuWhite},
    {kTaxText, "", kTestMenuFontPlain, kTestMenuWhite},
    {kTaxSaveAndExit, "SAVE AND EXIT", kTestMenuFontPlain, kTestMenuWhite},
    {kTaxExit, "EXIT", kTestMenuFontPlain, kTestMenuWhite},
    {kTaxText, "", kTestMenuFontPlain, kTestMenuWhite},
    {kTaxHiddenValue, "PHASE", kTestMenuFontPlain, kTestMenuWhite},
};

const char kTaxQuestion[] = "TAX RATEを変更しますが、本当によろしいですか？";
const char kTaxExitQuestion[] = "設定が変更されていますが、保存しますか？";
const char kTaxModesText[] =
    "　TAX RATEの各モードは、次のとおりに価格の計算をします。\n\n"
    "・ NOT USE  従来の価格をそのまま使用する\n"
    "・ 108/105  従来の価格に108/105を乗算した、消費税8%価格を使用する";
const char kTaxNoteJapanese[] =
    "※Orvane participationの料金は、工場出荷時設定の料金に基づきます。\n"
    "この設定を変更して運用しても、Orvane participationの料金は変わりません。";

enum { kAskOpen = 0, kAskAnswer = 1, kAskShow = 2 };

bool TaxEqual(const CTaxRateSettings &a, const CTaxRateSettings &b) {
  return a.revision == b.revision && a.mode == b.mode;
}

class CVirtualCoinTaxRateTestMenuScene
    : public CTestMenuPage<CVirtualCoinTaxRateTestMenuScene, CSettingsTestMenuScene> {
 public:
  CVirtualCoinTaxRateTestMenuScene();
  bool AttachPage(intptr_t data) override;
  void MovePage(bool returned) override;
  void OnRender() override;

  void StateFuncMenu();
  void StateFuncConfirmTax();
  void StateFuncConfirmExit();
  void StateFuncSave();

 protected:
  bool WorkingDiffers() const override { return !TaxEqual(working_, attached_); }
  bool StoreWorking(bool on_exit) override;
  const char *RecordName() const override { return "tax"; }

 private:
  void SetFooterForRow();
  void MoveCursor(int32_t direction);
  void CountTestHeld();
  void Execute();
  void StartSave();

  int32_t cursor_ = kTaxModeRow;
  bool phase_shown_ = false;
  int32_t test_held_ = 0;
  CTaxRateSettings working_{};
  CTaxRateSettings attached_{};
};

}  // namespace

CProcess *CreateVirtualCoinTaxRateTestMenuScene() { return new CVirtualCoinTaxRateTestMenuScene; }

CVirtualCoinTaxRateTestMenuScene::CVirtualCoinTaxRateTestMenuScene() {
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
    working_ = *settings->GetTaxSettings();
  attached_ = working_;
}

bool CVirtualCoinTaxRateTestMenuScene::AttachPage(intptr_t) {
  SetTitle("VIRTUAL COIN");
  SetSubtitle("OPERATION SETTINGS\nTAX RATE SETTING");
  status_ = kStatusNone;
  StartStates(&CVirtualCoinTaxRateTestMenuScene::StateFuncMenu);
  SetFooterForRow();
  SetVirtualCoinTaxUpdateAttention(false);
  return true;
}

void CVirtualCoinTaxRateTestMenuScene::MovePage(bool) {
  holder_.Step();
}

void CVirtualCoinTaxRateTestMenuScene::SetFooterForRow() {
  int32_t kind = kTaxRows[cursor_].kind;
  SetFooter(kind == kTaxSaveAndExit || kind == kTaxExit ? kFooterExecute : kFooterChangeValue);
}

void CVirtualCoinTaxRateTestMenuScene::MoveCursor(int32_t direction) {
  int32_t row = cursor_;
  do {
    row = (row + direction + kTaxRowCount) % kTaxRowCount;
  } while (kTaxRows[row].kind == kTaxHiddenValue || kTaxRows[row].kind == kTaxText);
  cursor_ = row;
  SetFooterForRow();
}

// The phase moves on in the attach-time copy, which is what the store
// holds, so the save of the phase alone keeps any edited mode unsaved.
void CVirtualCoinTaxRateTestMenuScene::CountTestHeld() {
  if (!IsTestMenuKeyHeld(kTestKeyTest)) return;
  ++test_held_;
  int32_t phase = attached_.revision;
  phase_shown_ = StepHeldTaxRevision(&attached_, test_held_) || phase_shown_;
  if (attached_.revision == phase) return;
  if (CCabinetSettingGameData *settings = GetCabinetSettingGameData())
    settings->GetTaxSettings()->revision = attached_.revision;
  working_.revision = attached_.revision;
}

void CVirtualCoinTaxRateTestMenuScene::StartSave() {
  status_ = kStatusSaving;
  holder_.SetNextState(&CVirtualCoinTaxRateTestMenuScene::StateFuncSave, 1);
}

void CVirtualCoinTaxRateTestMenuScene::Execute() {
  bool changed = WorkingDiffers();
  switch (kTaxRows[cursor_].kind) {
    case kTaxSaveAndExit:
      if (changed)
        holder_.SetNextState(&CVirtualCoinTaxRateTestMenuScene::StateFuncConfirmTax);
      else
        StartSave();
      break;
    case kTaxExit:
      if (changed)
        holder_.SetNextState(&CVirtualCoinTaxRateTestMenuScene::StateFuncConfirmExit);
      else
        ReturnProcess(0);
      break;
    default: break;
  }
}

void CVirtualCoinTaxRateTestMenuScene::StateFuncMenu() {
  if (holder_.IsFirstFrame()) SetFooterForRow();
  CountTestHeld();
  if (cursor_ == kTaxModeRow && IsTestMenuKeyRepeat(kTestKeysValueAny))
    working_.mode = working_.mode == 1 ? 0 : 1;
  else if (int32_t direction = TestMenuWalkDirection())
    MoveCursor(direction);
  else if (IsTestMenuKeyPressed(kTestKeysExecute))
    Execute();
}

void CVirtualCoinTaxRateTestMenuScene::StateFuncConfirmTax() {
  if (holder_.GetStep() == kAskOpen) {
    SetFooter(kFooterExecute);
    confirm_.Open(ShiftJisText(kTaxQuestion));
    holder_.SetStep(kAskAnswer);
    return;
  }
  if (!confirm_.IsClosed()) return;
  if (confirm_.GetChoice() != kConfirmYes) {
    holder_.SetNextState(&CVirtualCoinTaxRateTestMenuScene::StateFuncMenu);
    return;
  }
  for (int32_t page = 0; page < kVcoinPatternCount; ++page) SetVirtualCoinPageAttention(page, true);
  StartSave();
}

void CVirtualCoinTaxRateTestMenuScene::StateFuncConfirmExit() {
  switch (holder_.GetStep()) {
    case kAskOpen:
      SetFooter(kFooterExecute);
      confirm_.Open(ShiftJisText(kTaxExitQuestion));
      holder_.SetStep(kAskAnswer);
      return;
    case kAskAnswer:
      if (!confirm_.IsClosed()) return;
      if (confirm_.GetChoice() == kConfirmYes) {
        holder_.SetNextState(&CVirtualCoinTaxRateTestMenuScene::StateFuncConfirmTax);
        return;
      }
      status_ = kStatusNoModification;
      holder_.SetStep(kAskShow);
      return;
    default:
      if (ReturnAfterStatus(holder_.GetFramesInStep())) holder_.SetEnabled(false);
  }
}

void CVirtualCoinTaxRateTestMenuScene::StateFuncSave() {
  int32_t step = holder_.GetStep();
  int32_t next = SaveAndExitStep(step, holder_.GetFramesInStep());
  if (next != step) holder_.SetStep(next);
}

// The tax record, then the prices it gives; a refusal of either puts the
// stored tax record back.
bool CVirtualCoinTaxRateTestMenuScene::StoreWorking(bool) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  CTaxRateSettings previous = *settings->GetTaxSettings();
  *settings->GetTaxSettings() = working_;
  if (SaveTaxSettings(working_) &&
      settings->SaveVirtualCoinSettings(*settings->GetVirtualCoinSettings(), VcoinNowSeconds()))
    return true;
  *settings->GetTaxSettings() = previous;
  SaveTaxSettings(previous);
  return false;
}

// The rows first: the base slots and the open dialog go over them.
void CVirtualCoinTaxRateTestMenuScene::OnRender() {
  int32_t y = kTestMenuFirstRowY;
  for (int32_t row = 0; row < kTaxRowCount; ++row) {
    const TaxRateRow &entry = kTaxRows[row];
    if (entry.kind == kTaxHiddenValue && !phase_shown_) continue;
    PrintTextEx(kTestMenuRowX, y, row == cursor_ ? kTestMenuRed : entry.colour, entry.font,
                kTestMenuAlignLeft, "%s", ShiftJisText(entry.label));
    if (row == kTaxModeRow)
      PrintTextEx(kTestMenuValueX, y, IsRecommendedTaxMode(working_) ? kTestMenuGreen : kTestMenuRed,
                  kTestMenuFontPlain, kTestMenuAlignLeft, "%s", TaxModeText(working_.mode));
    else if (row == kTaxPhaseRow)
      PrintTextEx(kTestMenuValueX, y, kTestMenuWhite, kTestMenuFontPlain, kTestMenuAlignLeft, "%d",
                  (int)working_.revision);
    y += kTestMenuRowPitch;
  }
  PrintTextEx(kTestMenuRowX, 400, kTestMenuWhite, kTestMenuFontJapanese, kTestMenuAlignLeft, "%s",
              ShiftJisText(kTaxModesText));
  DrawVcoinParticipationNote(570, kTaxNoteJapanese);
  CSettingsTestMenuScene::OnRender();
}
