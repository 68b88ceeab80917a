/*
 * Joins the request machine OvmServ to the modules around it through function tables and setters,
 * so that calls between them go through pointers set here. InstallRequestLinks first passes the
 * tables' addresses to the modules that start requests, then gives OvmServ the helpers it calls
 * back. The functions are only handed over by this code, not called.
 */
#include "request-links.h"

#include "gamedata-common.h"
#include "gamedata-music-records.h"
#include "gamehelper-appeal-draw.h"
#include "gamehelper-extend.h"
#include "gamehelper-genesis.h"
#include "gamehelper-play-mode.h"
#include "gamehelper-policy-break.h"
#include "gamehelper-reports.h"
#include "gamehelper-skill.h"
#include "genmusic-registry.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "musicselect-matching-targets.h"
#include "network-entry.h"
#include "ovm-serv.h"
#include "result-answers.h"

namespace {

// Each table is filled by position and its setter gets its address, so it must outlive the install
// call; at namespace scope it lasts as long as the process.
const CommonRequestHooks kCommon = {OvmServ::StartCommon, OvmServ::GetCommonState};
// The lambda holds no state and only fixes the signature: it takes a uint32_t and returns nothing,
// whatever kzm_thread_delay declares.
const CommonWaitHooks kCommonWait = {kzm_time_get_msec, [](uint32_t ms) { kzm_thread_delay(ms); },
                                     OvmServ::Update};
const BuyRequestHooks kBuy = {OvmServ::StartBuy, OvmServ::GetBuyState, OvmServ::GetBuyResult};
const PrintRequestHooks kPrint = {OvmServ::StartPrint, OvmServ::GetPrintState};
const ReportRequestHooks kReports = {OvmServ::StartSaveMusic, OvmServ::StartPlayEnd};
const ReportPriceHooks kPrices = {GetPriceByPaymentType, WbqOvcoinQueryPrice};
const PolicyBreakSaveHooks kPolicyBreak = {OvmServ::StartSavePolicyBreak, OvmServ::GetSavePolicyBreakState,
                                           OvmServ::GetSavePolicyBreakResult};
const FloorInfectionRequestHooks kFloorInfection = {OvmServ::StartSaveFloorInfection,
                                                    OvmServ::GetSaveFloorInfectionState,
                                                    OvmServ::GetSaveFloorInfectionResult};
const LoungeRequestHooks kLounge = {OvmServ::StartLounge, OvmServ::GetLoungeState, OvmServ::GetLoungeResult};

}  // namespace

void InstallRequestLinks() {
  SetCommonRequestHooks(&kCommon);
  SetCommonWaitHooks(&kCommonWait);
  SetBuyRequestHooks(&kBuy);
  SetPrintRequestHooks(&kPrint);
  SetReportRequestHooks(&kReports);
  SetReportPriceHooks(&kPrices);
  SetPolicyBreakSaveHooks(&kPolicyBreak);
  SetFloorInfectionRequestHooks(&kFloorInfection);
  SetSkillCourseSender(OvmServ::StartSaveCourse);
  SetLoungeRequestHooks(&kLounge);
  // From here the links run the other way: OvmServ receives the functions it calls.
  OvmServ::SetStartOptionSource(GetPlayStartOption);
  OvmServ::SetPlayIdReceiver(SetPlayId);
  OvmServ::SetPlayIdSource(GetPlayId);
  OvmServ::SetSettingLineAppliers(ApplyBonusSettings, ApplyRankSettings);
  // The usable source musics follow the common data's limits.
  OvmServ::SetCommonAnswerListener(RefreshAutomationSources);
  OvmServ::SetSaveEventAnswerReader(ReadTotalResultAnswer);
}
