// The card out's rule of the continue and the cabinet's own services.
#include "device-mirtintr.h"
#include "device-table.h"
#include "entry-card-out.h"
#include "gamedata-cabinet-setting.h"
#include "gamedata-manager.h"
#include "gamehelper-cabinet.h"
#include "gamehelper-reports.h"
#include "network-entry.h"
#include "ui-shop-closing.h"
#include "wbq.h"

namespace {

constexpr int32_t kNoContinueLimit = -1;

CardOutConditions CabinetConditions() {
  CardOutConditions conditions = {};
  CCabinetSettingGameData *settings = GetCabinetSettingGameData();
  conditions.continueLimit = settings ? settings->GetGameSettings()->continueLimit : 0;
  conditions.continuesMade = GetContinueCount();
  MirtINTRDevice *partner = GetMirtINTRDevice();
  conditions.partnerLinked = partner != nullptr && partner->IsLinked();
  conditions.ovcoinDeclined = IsOvcoinDeclined() != 0;
  conditions.shopClosing = !IsShopOpen();
  conditions.tournament = IsVorsenMode();
  conditions.regionC = IsSoftRegionC();
  return conditions;
}

// The continued play keeps the player: its play report goes out now, the
// event log closes the game, and the continue counts against the limit.
void RecordCabinetContinue() {
  SendPlayEndReport();
  wbq_eventlog_request_game_end();
  CountContinue();
}

const CardOutServices kCabinetServices = {CabinetConditions,      RequestGameSave,          GetGameSaveState,
                                          OvcoinCheckoutIfActive, WbqCardmngPlayerLogout,   WbqCardmngPlayerLogoutWait,
                                          RecordCabinetContinue};
const CardOutServices *g_services = &kCabinetServices;

}  // namespace

bool IsContinueOffered(const CardOutConditions &c) {
  bool belowLimit = c.continueLimit == kNoContinueLimit || c.continuesMade < c.continueLimit;
  return belowLimit && c.partnerLinked && !c.ovcoinDeclined && !c.shopClosing && !c.tournament && !c.regionC;
}

const CardOutServices &GetCardOutServices() { return *g_services; }

void SetCardOutServices(const CardOutServices *services) { g_services = services ? services : &kCabinetServices; }
