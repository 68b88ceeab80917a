// CCoinTestMenuScene (COIN OPTIONS): free play and the start price of the
// coin settings, edited on a working copy and written back only through
// SAVE AND EXIT or the save question of EXIT. In this cabinet only FREE
// PLAY, START (while free play is off) and the last three rows are shown.
#include <cstring>

#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamedata-setting-rules.h"
#include "kzm-time.h"
#include "page/test-menu-page.h"
#include "testmenu-menus.h"
#include "testmenu-tables.h"

namespace {

// Keeps one working record behind a fixed table of rows and rewrites the kinds of those rows
// whenever the record changes, so that START follows free play. Each value row's state first lets
// the cursor walk and acts on its own keys if the cursor stayed. Storing has two stages: the
// credit service must accept the options, with the old record restored if it does not, and then
// the virtual coin data is written in a way that depends on how the menu was left.
enum {
  kRowFreePlay = 0,
  kRowFreeFirstPlay = 1,
  kRowCoinSlot = 3,
  kRowStart = 4,
  kRowLastValue = 9,
  kRowFactory = 11,
  kRowCount = 14
};

uint32_t NowSeconds() { return (uint32_t)(kzm_time_clock_get(1) / 1000); }

class CCoinTestMenuScene : public CTestMenuRowsPage<CCoinTestMenuScene, CabinetCoinSettings> {
 public:
  CCoinTestMenuScene() : CTestMenuRowsPage("coin") {}

  void StateFreePlay();
  void StateStart();
  void StateFactory();

 protected:
  bool AttachPage(intptr_t data) override;
  void DrawPage() override;
  void CursorMoved() override;
  bool StoreWorking(bool on_exit) override;

 private:
  void RefreshRows();
  const char *ValueText(int32_t row, bool *factory) const;

  // The defaults for the cabinet's region, used both by FACTORY SETTINGS and to decide the colour
  // of each value.
  CabinetCoinSettings factory_{};
};

using Row = TestMenuItemRow<CCoinTestMenuScene>;

// Not constant, because RefreshRows rewrites the kinds. The table outlives the page and keeps the
// kinds of the last visit, so AttachPage has to refresh it. Positions must match the kRow
// constants.
Row g_rows[kRowCount] = {
    {"FREE PLAY", &CCoinTestMenuScene::StateFreePlay, kTestRowItem},
    {"FREE FIRST PLAY", nullptr, kTestRowItem},
    {"", nullptr, kTestRowBlank},
    {"COIN SLOT", nullptr, kTestRowItem},
    {"START", &CCoinTestMenuScene::StateStart, kTestRowItem},
    {"STANDARD START", &CCoinTestMenuScene::StateStart, kTestRowItem},
    {"BLASTER START", &CCoinTestMenuScene::StateStart, kTestRowItem},
    {"PARADISE START", &CCoinTestMenuScene::StateStart, kTestRowItem},
    {"CARD PRINT", &CCoinTestMenuScene::StateStart, kTestRowItem},
    {"PREMIUM OPTION", &CCoinTestMenuScene::StateStart, kTestRowItem},
    {"", nullptr, kTestRowBlank},
    {"FACTORY SETTINGS", &CCoinTestMenuScene::StateFactory, kTestRowItem},
    {"SAVE AND EXIT", &CCoinTestMenuScene::StateSaveAndExit, kTestRowItem},
    {"EXIT", &CCoinTestMenuScene::StateExit, kTestRowItem},
};

// Rows that give up their line: free first play, the first blank line,
// coin slot and the five start prices after START.
bool IsHiddenRow(int32_t row) {
  // Row 2 is named through its neighbour; the last range covers rows 5 to 9.
  return row == kRowFreeFirstPlay || row == kRowFreeFirstPlay + 1 || row == kRowCoinSlot ||
         (row > kRowStart && row <= kRowLastValue);
}

int32_t Region() {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  // Without the settings the region falls back to kSoftRegionJ, so factory defaults can still be
  // built.
  return settings ? settings->GetSoftRegion() : kSoftRegionJ;
}

}  // namespace

CProcess *CreateCoinTestMenuScene() { return new CCoinTestMenuScene; }

bool CCoinTestMenuScene::AttachPage(intptr_t) {
  SetTitle("COIN OPTIONS");
  LoadRecord(&CCabinetSettingGameData::GetCoinSettings);
  factory_.SetDefaults(Region());
  SetRows(g_rows, kRowCount);
  StartAtRow(kRowFreePlay);
  RefreshRows();
  return true;
}

void CCoinTestMenuScene::RefreshRows() {
  for (int32_t row = 0; row < kRowCount; ++row) {
    bool disabled = IsHiddenRow(row) || (row == kRowStart && working_.freePlay == 1);
    // Blank rows must keep their kind: row 10 is not hidden and would otherwise become an item.
    // Disabled rows pass this test, so START can be turned back into an item.
    if (g_rows[row].kind & (kTestRowInfo | kTestRowBlank)) continue;
    g_rows[row].kind = disabled ? kTestRowDisabled : kTestRowItem;
  }
}

void CCoinTestMenuScene::CursorMoved() {
  // Rows 0 to 9 hold values and the rows after them are executed.
  SetFooter(cursor_ <= kRowLastValue ? kFooterChangeValue : kFooterExecute);
}

void CCoinTestMenuScene::StateFreePlay() {
  // When the walk has used the frame, its keys must not change the value as well.
  if (Walk()) return;
  if (IsTestMenuKeyRepeat(kTestKeysValueUp) || IsTestMenuKeyRepeat(kTestKeysValueDown)) {
    // A toggle, so both value directions do the same; a stored value other than 1 turns into 1.
    working_.SetFreePlay(working_.freePlay == 1 ? 0 : 1);
    RefreshRows();
  }
}

void CCoinTestMenuScene::StateStart() {
  if (Walk()) return;
  if (IsTestMenuKeyRepeat(kTestKeysValueUp)) {
    // The credits run in a ring from 0 to 9: up from 9 gives 0 and down from 0 gives 9. The
    // comparisons also bring a value outside that range back into it.
    working_.SetStartCredits(working_.startCredits >= 9 ? 0 : working_.startCredits + 1);
    RefreshRows();
  } else if (IsTestMenuKeyRepeat(kTestKeysValueDown)) {
    working_.SetStartCredits(working_.startCredits <= 0 ? 9 : working_.startCredits - 1);
    RefreshRows();
  }
}

void CCoinTestMenuScene::StateFactory() {
  if (Walk()) return;
  if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    // Replaces the working copy alone; nothing is stored until the menu is saved. The rows are
    // refreshed because free play may have changed with it.
    working_ = factory_;
    RefreshRows();
  }
}

bool CCoinTestMenuScene::StoreWorking(bool on_exit) {
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  if (!settings) return false;
  // Copied before the record is overwritten, since this is what a refusal puts back.
  CabinetCoinSettings previous = *settings->GetCoinSettings();
  *settings->GetCoinSettings() = working_;
  if (!SaveCoinSettings(working_)) {
    // The credit service kept the previous options: so does the record.
    *settings->GetCoinSettings() = previous;
    return false;
  }
  uint32_t now = NowSeconds();
  // Reached once the credit service has accepted the options. The caller gets the result of
  // whichever write follows: the virtual coin settings alone, or on exit the options together with
  // the tax mode and the day's remaining amount.
  if (!on_exit) return settings->SaveVirtualCoinSettings(*settings->GetVirtualCoinSettings(), now);
  return WriteOvcoinOptions(*settings->GetVirtualCoinSettings(), working_,
                            settings->GetTaxSettings()->mode, GetVirtualCoinDay()->GetRemaining(),
                            now, nullptr);
}

// Gives null for a row without a value and leaves the factory flag untouched then, so the flag
// counts just when a text comes back.
const char *CCoinTestMenuScene::ValueText(int32_t row, bool *factory) const {
  switch (row) {
    case kRowFreePlay:
      *factory = working_.freePlay == factory_.freePlay;
      return working_.freePlay == 1 ? "ON" : "OFF";
    case kRowStart:
      *factory = working_.startCredits == factory_.startCredits;
      return CreditCountText(working_.startCredits);
    default:
      return nullptr;
  }
}

void CCoinTestMenuScene::DrawPage() {
  int32_t y = kTestMenuFirstRowY;
  for (int32_t row = 0; row < kRowCount; ++row) {
    // A hidden row skips the step of y as well, so the rows below close up: START lands on the
    // second line, row 10 leaves the third empty and FACTORY SETTINGS takes the fourth.
    if (IsHiddenRow(row)) continue;
    if (IsTestRowDrawn(g_rows[row].kind)) {
      PrintTextEx(kTestMenuRowX, y, row == cursor_ ? kTestMenuRed : kTestMenuWhite,
                  kTestMenuFontPlain, kTestMenuAlignLeft, "%s", g_rows[row].label);
      bool factory = false;
      if (const char *value = ValueText(row, &factory)) {
        PrintTextEx(kTestMenuValueX, y, factory ? kTestMenuGreen : kTestMenuRed, kTestMenuFontPlain,
                    kTestMenuAlignLeft, "%2s", value);
      }
    }
    // Outside the drawn test on purpose of layout: a row that is not drawn but not hidden still
    // takes its line, so the rows below stay in place.
    y += kTestMenuRowPitch;
  }
}
