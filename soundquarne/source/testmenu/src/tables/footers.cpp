// The footer guide lists of the operator menus and the status line.
#include "testmenu-tables.h"

// Each footer list ends with nullptr, since a pointer to the list carries no length; a line added
// after it would not belong to the list.
const char *const kFooterChangeValue[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE",
                                          "TEST BUTTON = SELECT ITEM",
                                          "SERVICE BUTTON = CHANGE VALUE", nullptr};
const char *const kFooterExecute[] = {"A/B BUTTON = SELECT ITEM", "START BUTTON = EXECUTE",
                                      "TEST BUTTON = SELECT ITEM", "SERVICE BUTTON = EXECUTE",
                                      nullptr};
const char *const kFooterColourValue[] = {
    "A/B BUTTON = SELECT ITEM",           "C/D BUTTON = CHANGE VALUE",
    "TEST BUTTON = SELECT ITEM",          "HOLD SERVICE BUTTON = CHANGE VALUE",
    "SERVICE BUTTON = CHANGE DIRECTION", nullptr};
const char *const kFooterExitOnly[] = {"START BUTTON = EXIT", "SERVICE BUTTON = EXIT", nullptr};
const char *const kFooterYesNo[] = {"A/B BUTTON = YES/NO", "START BUTTON = EXECUTE",
                                    "TEST BUTTON = YES/NO", "SERVICE BUTTON = EXECUTE", nullptr};
const char *const kFooterEcoEdit[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE",
                                      "START BUTTON = EXIT", "TEST BUTTON = SELECT ITEM",
                                      "SERVICE BUTTON = CHANGE VALUE", nullptr};
const char *const kFooterBookkeepingItems[] = {"C/D BUTTON = SELECT ITEM", "START BUTTON = DECIDE",
                                               "TEST BUTTON = SELECT ITEM",
                                               "SERVICE BUTTON = DECIDE", nullptr};
const char *const kFooterBookkeepingPages[] = {
    "C/D BUTTON = PREV/NEXT PAGE", "START BUTTON = EXIT", "HOLD DOWN TEST + SERVICE = SUBMENU",
    "SERVICE BUTTON = EXIT", nullptr};
const char *const kFooterListValue[] = {"A/B BUTTON = SELECT ITEM", "C/D BUTTON = CHANGE VALUE",
                                        "TEST BUTTON = SELECT ITEM", nullptr};
const char *const kFooterListValueScroll[] = {"A/B BUTTON = SELECT ITEM",
                                              "C/D BUTTON = CHANGE VALUE",
                                              "TEST BUTTON = SELECT ITEM", "VOL-L = LIST SCROLL",
                                              nullptr};

// Asked by CSettingsTestMenuScene::ExitStep when the working values differ from the stored ones.
const char kSaveQuestion[] = "YOU HAVE NOT SAVED YET. SAVE CHANGES NOW?";

// Gives the cursor step for this frame: 1 for down, -1 for up, 0 for none. Down is tested first,
// so it wins if both repeat together.
int32_t TestMenuWalkDirection() {
  if (IsTestMenuKeyRepeat(kTestKeysDown)) return 1;
  if (IsTestMenuKeyRepeat(kTestKeysUp)) return -1;
  return 0;
}

// Draws the one status line shared by the settings menus, centred and red unless a case picks
// another colour.
void DrawTestMenuStatus(TestMenuStatus status) {
  const char *text = nullptr;
  PrintColor colour = kTestMenuRed;
  switch (status) {
    case kStatusSaving:
      text = "NOW SAVING";
      break;
    case kStatusNoModification:
      text = "NO MODIFICATION";
      // White sets this apart from the two save messages, which keep the red default.
      colour = kTestMenuWhite;
      break;
    case kStatusSaveFailed:
      text = "SAVE FAILED";
      break;
    // Returns before the print call, because text is still null here. A new status needs a case
    // that sets text, or null would reach the "%s".
    case kStatusNone:
      return;
  }
  PrintTextEx(kTestMenuCentreX, kTestMenuStatusY, colour, kTestMenuFontPlain, kTestMenuAlignCentre,
              "%s", text);
}
