// The operator menus this library builds, as the shell's process table
// creates them, and the process-wide flags they share.
#ifndef TESTMENU_MENUS_H
#define TESTMENU_MENUS_H

#include <cstdint>

#include "app-process.h"

enum {
  kMainTestMenuId = 43,
  kIoTestMenuId = 44,
  kIoCalibrationMenuId = 45,
  kIoInputCheckMenuId = 46,
  kIoCameraCheckMenuId = 47,
  kIoLampCheckMenuId = 48,
  kIoMechanismCheckMenuId = 49,
  kScreenTestMenuId = 50,
  kColorTestMenuId = 51,
  kRomCheckTestMenuId = 52,
  kIcCardCheckMenuId = 53,
  kNetworkTestMenuId = 54,
  kNetworkCheckMenuId = 55,
  kPartnerCheckMenuId = 56,
  kShopNameEditTestMenuId = 57,
  kPrinterTestMenuId = 58,
  kBookkeepingTestMenuId = 59,
  kClockTestMenuId = 60,
  kCoinTestMenuId = 61,
  kEcoModeTestMenuId = 62,
  kVcoinMainTestMenuId = 63,
  kVcoinSettingTestMenuId = 64,
  kVcoinTaxRateTestMenuId = 65,
  kVcoinScheduleTestMenuId = 66,
  kVcoinPriceTestMenuId = 67,
  kVcoinSupplyTestMenuId = 68,
  kVcoinIncomeLogTestMenuId = 69,
  kVcoinPlayerLogTestMenuId = 70,
  kSoundTestMenuId = 71,
  kGameTestMenuId = 72,
  kUpdateSettingsTestMenuId = 73,
  kSystemInfoTestMenuId = 74,
  kCampaignConfirmTestMenuId = 75,
  kCampaignListTestMenuId = 76,
  kGoodsCampaignListTestMenuId = 77,
  kAllFactorySettingsId = 78,
  kQcTestMenuId = 79
};

CProcess *CreateMainTestMenuScene();
CProcess *CreateCoinTestMenuScene();
CProcess *CreateColorTestMenuScene();
CProcess *CreateClockTestMenuScene();
CProcess *CreateGameOptionTestMenuScene();
CProcess *CreateEcoModeTestMenuScene();
CProcess *CreatePrinterOptionTestMenuScene();
CProcess *CreateBookkeepingTestMenuScene();
CProcess *CreateSoundTestMenuScene();
CProcess *CreateShopNameEditTestMenuScene();
CProcess *CreateMirtINTRDeviceCheckMenuScene();
CProcess *CreateNetworkTestMenuScene();
CProcess *CreateNetworkCheckMenuScene();
CProcess *CreateUpdateSettingsTestMenuScene();
// The device checks.
CProcess *CreateIOTestMenuScene();
CProcess *CreateIOCalibrationTestMenuScene();
CProcess *CreateIOInputCheckTestMenuScene();
CProcess *CreateIOCameraCheckTestMenuScene();
CProcess *CreateIOLampCheckTestMenuScene();
CProcess *CreateIOMechanismCheckTestMenuScene();
CProcess *CreateICCardCheckTestMenuScene();
// The informational menus.
CProcess *CreateRomCheckTestMenuScene();
CProcess *CreateScreenTestMenuScene();
CProcess *CreateSystemInfoTestMenuScene();
// The virtual-coin operation settings: the hub, the tax rate, the
// schedule and the price pattern editor (its data points at the pattern
// number, 0..2).
CProcess *CreateVirtualCoinSettingTestMenuScene();
CProcess *CreateVirtualCoinTaxRateTestMenuScene();
CProcess *CreateVirtualCoinSettingScheduleTestMenuScene();
CProcess *CreateVirtualCoinPriceTestMenuScene();
// The virtual-coin hub, the extra-value supply and the two e-money logs.
CProcess *CreateVirtualCoinMainTestMenuScene();
CProcess *CreateVirtualCoinSupplyTestMenuScene();
CProcess *CreateVirtualCoinIncomeLogTestMenuScene();
CProcess *CreateVirtualCoinPlayerLogTestMenuScene();
// The collaboration campaign's win confirmation and stock list.
CProcess *CreateVeskCampaignConfirmTestMenuScene();
CProcess *CreateVeskCampaignListTestMenuScene();
// The goods campaign's stock list.
CProcess *CreateGoodsCampaignListTestMenuScene();
// The factory's QC board.
CProcess *CreateQCTestMenuScene();

// The shop name the SHOP NAME SETTING edits: up to 12 two-byte Shift_JIS
// characters and a zero byte. The caller sets it before the call (a
// longer text is cut to 24 bytes) and reads the edited name after it.
constexpr int32_t kShopNameBufferSize = 25;
void SetShopNameEditBuffer(const char *text);
const char *GetShopNameEditBuffer();
CProcess *CreateAllFactorySettingsTestMenuScene();

// The virtual-coin attention flags: the tax-rate update and the three
// setting pages' confirmations, set and cleared by the virtual-coin menus.
void SetVirtualCoinTaxUpdateAttention(bool on);
bool IsVirtualCoinTaxUpdateAttention();
void SetVirtualCoinPageAttention(int32_t page, bool on);  // page 0..2
bool GetVirtualCoinPageAttention(int32_t page);
bool IsVirtualCoinAttentionNeeded();

#endif
