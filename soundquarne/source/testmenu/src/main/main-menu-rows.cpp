// The MAIN MENU's rows, in screen order. Their flags are recomputed while
// the menu runs; the stored table has none.
#include "main/main-menu.h"

namespace {

MainMenuRow g_rows[] = {
    {44, "I/O CHECK", 0},
    {50, "SCREEN CHECK", 0},
    {51, "COLOR CHECK", 0},
    {52, "ROM CHECK", 0},
    {71, "SOUND OPTIONS", 0},
    {72, "GAME OPTIONS", 0},
    {61, "COIN OPTIONS", 0},
    {62, "ECOMODE OPTIONS", 0},
    {54, "NETWORK OPTIONS", 0},
    {60, "CLOCK", 0},
    {63, "VIRTUAL COIN", 0},
    {78, "ALL FACTORY SETTINGS", 0},
    {73, "UPDATE SETTINGS", 0},
    {74, "SYSTEM INFORMATION", 0},
    {79, "QC MODE", 0},
    {kMainMenuRowSpacer, "", 0},
    {77, "キャンペーン在庫確認", 0},
    {kMainMenuRowFactorySpacer, "", 0},
    {kMainMenuVorsenMode, "VORSEN MODE", 0},
    {kMainMenuEventMode, "EVENT MODE", 0},
    {kMainMenuGameMode, "GAME MODE", 0},
    {kMainMenuRowsEnd, nullptr, 0},
};

}  // namespace

MainMenuRow *GetMainMenuRows() { return g_rows; }
