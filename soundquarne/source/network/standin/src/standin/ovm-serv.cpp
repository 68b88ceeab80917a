// The scripted request machine. One request runs at a time; its status is
// 1 from Start until the next Update, then 0 with the answer applied, or
// 0xffff when the script says it fails.
#include <map>
#include <memory>
#include <vector>

#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamedata-readers.h"
#include "kzm-thread.h"
#include "kzm-time.h"
#include "ovm-serv.h"
#include "standin/request-script.h"
#include "standin/scripted-requests.h"
#include "standin/print-requests.h"

namespace {

struct ScriptedAnswer {
  bool fails = false;
  std::string document;
};

std::map<int32_t, ScriptedAnswer> g_script;
std::map<int32_t, int32_t> g_states;
// -1 means nothing is waiting. A kind stays here from its start to the next Update and blocks
// further starts meanwhile.
int32_t g_queued_kind = -1;
void (*g_play_id_receiver)(int32_t);
void (*g_apply_bonus_settings)();
void (*g_apply_rank_settings)();
std::unique_ptr<BuyRecord> g_buy_record;
std::unique_ptr<BuyAnswer> g_buy_answer;
constexpr uint32_t kAnswerMemory = 1u << 20;

// A kind without a case answers false, so its request ends as failed even if a document is
// scripted for it.
bool handle(int32_t kind, property_node top) {
  switch (kind) {
    case OvmServ::kRequestCommon: return OvmServ::OnCommonAnswer(top);
    case OvmServ::kRequestPlayStart: return OvmServ::OnPlayStartAnswer(top);
    case OvmServ::kRequestHiscore: return OvmServ::OnHiscoreAnswer(top);
    case OvmServ::kRequestBuy: return OvmServ::OnBuyAnswer(top);
    case OvmServ::kRequestSaveFloorInfection: return OvmServ::OnSaveFloorInfectionAnswer(top);
    case OvmServ::kRequestSerialCode: return OvmServ::OnSerialCodeAnswer(top);
    case OvmServ::kRequestLounge: return OvmServ::OnLoungeAnswer(top);
    case OvmServ::kRequestSavePolicyBreak: return OvmServ::OnSavePolicyBreakAnswer(top);
    case OvmServ::kRequestPrint: return OvmServ::OnPrintAnswer(top);
    case OvmServ::kRequestPrintHistory: return OvmServ::OnPrintHistoryAnswer(top);
    default: return false;
  }
}

bool apply_answer(int32_t kind, const std::string &document) {
  // The property is built in this buffer, 1048576 bytes as 131072 elements. It goes away when this
  // function returns, so a handler has to copy out what it keeps and must not hold on to nodes.
  std::vector<uint64_t> memory(kAnswerMemory / sizeof(uint64_t));
  property prop = property_mem_read(document.data(), (uint32_t)document.size(),
                                    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                    memory.data(), kAnswerMemory);
  if (!prop) return false;
  property_node top = property_node_traversal(property_search(prop, nullptr, "/"),
                                              PROP_TRAVERSE_FIRST);
  bool applied = top && handle(kind, top);
  property_destroy(prop);
  return applied;
}

bool start(int32_t kind) { return standin::StartScripted(kind); }

// A kind with no entry reads as failed, so a scripted kind that was not started yet looks the same
// as one that failed.
int32_t state_of(int32_t kind) {
  auto found = g_states.find(kind);
  return found == g_states.end() ? kRequestFailed : found->second;
}

}  // namespace

bool standin::StartScripted(int32_t kind) {
  // The refusal itself sets the kind's state to failed. A kind scripted to fail is accepted here;
  // its failure shows at the next Update.
  if (g_script.find(kind) == g_script.end() || g_queued_kind >= 0) {
    g_states[kind] = kRequestFailed;
    return false;
  }
  g_queued_kind = kind;
  g_states[kind] = kRequestRunning;
  return true;
}

bool standin::IsScriptedFailure(int32_t kind) {
  auto found = g_script.find(kind);
  return found != g_script.end() && found->second.fails;
}

int32_t standin::GetScriptedState(int32_t kind) { return state_of(kind); }

bool StartScriptedRequest(int32_t kind) { return start(kind); }
int32_t ScriptedRequestState(int32_t kind) { return state_of(kind); }

void OvmServ::Update() {
  if (g_queued_kind < 0) return;
  int32_t kind = g_queued_kind;
  // Freed before the answer is applied, since StartScripted refuses while a kind is held; a
  // request started by a handler then waits for the following Update.
  g_queued_kind = -1;
  auto found = g_script.find(kind);
  // The print body is kept at this point even for a print scripted to fail. If that does not work,
  // the script entry is treated as missing and the request fails with its answer unread.
  if (kind == kRequestPrint && !KeepPrintRequest()) found = g_script.end();
  bool done = found != g_script.end() && !found->second.fails && apply_answer(kind, found->second.document);
  g_states[kind] = done ? kRequestDone : kRequestFailed;
}

bool OvmServ::StartCommon() { return start(kRequestCommon); }
int32_t OvmServ::GetCommonState() { return state_of(kRequestCommon); }
bool OvmServ::StartPlayStart() { return start(kRequestPlayStart); }
int32_t OvmServ::GetPlayStartState() { return state_of(kRequestPlayStart); }
bool OvmServ::StartHiscore() { return start(kRequestHiscore); }
int32_t OvmServ::GetHiscoreState() { return state_of(kRequestHiscore); }
bool OvmServ::StartPrint() { return start(kRequestPrint); }
int32_t OvmServ::GetPrintState() { return state_of(kRequestPrint); }
bool OvmServ::StartPrintHistory() { return start(kRequestPrintHistory); }
int32_t OvmServ::GetPrintHistoryState() { return state_of(kRequestPrintHistory); }

bool OvmServ::StartBuy(const BuyRecord *record) {
  // A bad record is turned away before anything changes, so the last record and the buy state stay
  // as they were. Counts from 0 to kBuyItemLines pass.
  if (!record || record->itemCount < 0 || record->itemCount > kBuyItemLines) return false;
  // The copy is kept even if the start is then refused. The previous buy answer is not cleared and
  // stays readable until a new one is read.
  g_buy_record = std::make_unique<BuyRecord>(*record);
  return start(kRequestBuy);
}

int32_t OvmServ::GetBuyState() { return state_of(kRequestBuy); }
const BuyAnswer *OvmServ::GetBuyResult() { return g_buy_answer.get(); }
const BuyRecord *OvmServ::GetLastBuyRecord() { return g_buy_record.get(); }

bool OvmServ::OnBuyAnswer(property_node answer) {
  auto read = std::make_unique<BuyAnswer>();
  int8_t result = -1;
  // Only the result is required: without it the request fails and the earlier answer is kept. The
  // two coin values may be missing and then keep what a new BuyAnswer holds.
  if (ReadPropertyS8(nullptr, answer, "result", &result) <= 0) return false;
  read->result = result;
  ReadPropertyU32(nullptr, answer, "gamecoin_packet", &read->packets);
  ReadPropertyU32(nullptr, answer, "gamecoin_block", &read->blocks);
  g_buy_answer = std::move(read);
  return true;
}

bool OvmServ::OnCommonAnswer(property_node answer) {
  CCommonGameData *common = GetCommonGameData();
  // Without the common object nothing else is read and no setting line is applied, yet the request
  // counts as done. Past this point the answer is true whatever the readers find.
  if (!common) return true;
  common->Reset();
  common->ReadCommonAnswer(answer);
  // The other objects' common readers come in the handler's order as their
  // objects are built; the latest date is taken once all have read.
  CMusicInfoGameData *music = GetMusicInfoGameData();
  if (music) music->LoadMusicOverrides(answer);
  if (CAppealCardInfoGameData *cards = GetAppealCardInfoGameData()) {
    cards->Reset();
    cards->ReadAppealCardAnswer(answer);
  }
  if (CSkillAnalyzerCourseData *courses = GetSkillAnalyzerCourseData()) {
    courses->Reset();
    courses->ReadCourses(answer);
  }
  CExtendGameData *extend = GetExtendGameData();
  extend->Reset();
  extend->ReadExtend(answer);
  if (CQrnFesInfoGameData *festival = GetQrnFesInfoGameData()) {
    festival->Reset();
    festival->ReadFestival(answer);
  }
  if (CAutomationTrackGameData *tracks = GetAutomationTrackGameData()) {
    tracks->Reset();
    tracks->ReadAnswer(answer);
  }
  if (CLirvenLinkGameData *links = GetLirvenLinkGameData()) {
    links->Reset();
    links->ReadLinkAnswer(answer);
  }
  if (music) music->ComputeLatestDate();
  // The server's setting lines apply once everything is stored.
  if (g_apply_bonus_settings) g_apply_bonus_settings();
  if (g_apply_rank_settings) g_apply_rank_settings();
  return true;
}

// The handle function has no case for this answer, so Update does not reach it through the script;
// it has to be called directly.
bool OvmServ::OnLoadMusicAnswer(property_node answer) {
  if (CMusicRecordGameData *records = GetMusicRecordGameData()) {
    records->Reset();
    records->ReadResponse(answer);
  }
  if (CAutomationRecordGameData *generated = GetAutomationRecordGameData()) {
    generated->Reset();
    generated->ReadAnswer(answer);
  }
  return true;
}

bool OvmServ::OnPlayStartAnswer(property_node answer) {
  int32_t play_id = 0;
  // A missing play_id is no failure: the receiver is not called and the request still ends as
  // done.
  if (ReadPropertyS32(nullptr, answer, "play_id", &play_id) > 0 && g_play_id_receiver)
    g_play_id_receiver(play_id);
  return true;
}

void OvmServ::SetPlayIdReceiver(void (*receiver)(int32_t)) { g_play_id_receiver = receiver; }

void OvmServ::SetSettingLineAppliers(void (*bonus)(), void (*rank)()) {
  g_apply_bonus_settings = bonus;
  g_apply_rank_settings = rank;
}

// Replaces the kind's earlier script and stays for repeated requests. Update looks it up, so a
// change made after the start still counts, and a document that cannot be read fails only then.
void OvmServ::ScriptAnswer(int32_t kind, const std::string &document) {
  g_script[kind] = ScriptedAnswer{false, document};
}

void OvmServ::ScriptFailure(int32_t kind) { g_script[kind] = ScriptedAnswer{true, {}}; }

// A waiting request is dropped without an answer, and states read as failed again. The play id
// receiver and the setting appliers stay installed.
void OvmServ::ClearScript() {
  g_script.clear();
  g_states.clear();
  g_queued_kind = -1;
  g_buy_record.reset();
  g_buy_answer.reset();
  standin::ClearRecordedRequests();
}

void OvmServ::InstallCommonHooks() {
  // Static because the address is handed over, so the table has to outlive this call.
  static const CommonRequestHooks hooks = {OvmServ::StartCommon, OvmServ::GetCommonState};
  SetCommonRequestHooks(&hooks);
  // Update is among the wait hooks because a running request finishes only there; a wait that did
  // not call it would not see the end.
  static const CommonWaitHooks wait = {kzm_time_get_msec, [](uint32_t ms) { kzm_thread_delay(ms); },
                                       OvmServ::Update};
  SetCommonWaitHooks(&wait);
}
