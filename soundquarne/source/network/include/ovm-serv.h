// The game-server request machine. Scenes start a request kind once and
// read its state every frame until it leaves 1: 0 finished, 0xffff idle,
// refused or failed. Kinds are queued and run one at a time, in order, over
// the JSON-RPC client ("game." and the request name); a call is tried at
// most three times, 302 updates apart, when the server asks to retry or the
// answer cannot be read. The document builders and answer readers run on
// the client's worker thread; everything else on the main thread.
#ifndef NETWORK_OVM_SERV_H
#define NETWORK_OVM_SERV_H

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata-buy.h"
#include "gamedata-report-records.h"
#include "gamedata-skill.h"
#include "kzm-property.h"
#include "ovm-serv-records.h"
#include "partner-jrpc.h"

// The test-menu entries the cabinet state report carries: one more at
// every entry of the MAIN MENU.
void CountTestModeEntry();
int32_t GetTestModeEntryCount();

namespace OvmServ {

enum Kind : int32_t {
  kRequestSample = 0,
  kRequestNew = 1,
  kRequestLoad = 2,
  kRequestLoadMusic = 3,
  kRequestSave = 4,
  kRequestSaveMusic = 5,
  kRequestCommon = 6,
  kRequestShop = 7,
  kRequestHiscore = 8,
  kRequestException = 9,
  kRequestBuy = 10,
  kRequestEntryStart = 11,
  kRequestEntryEnd = 12,
  kRequestFrozen = 13,
  kRequestLounge = 14,
  kRequestSaveEvent = 15,
  kRequestSavePolicyBreak = 16,
  kRequestSaveCourse = 17,
  kRequestPlayStart = 18,
  kRequestPlayEnd = 19,
  kRequestSerialCode = 20,
  kRequestSaveFloorInfection = 21,
  kRequestPrint = 22,
  kRequestPrintHistory = 23,
  kRequestLoadRival = 24,
  kRequestSaveCampaign = 25,
  kRequestSaveAutomation = 26,
  kRequestLoadAutomation = 27,
  kRequestKinds = 28
};

constexpr int32_t kStateIdle = 0xffff;
constexpr int32_t kExceptionTextMax = 5120;

// ---- Shell ----
// Creates the request set, the transport (30 s time-out) and the method
// table, and starts the endpoint and token service. Again: starts over.
void Init();
// One step of the machine, the queue and the endpoint service.
void Update();
// Between Init and Shutdown.
bool IsInitialised();
// Stops the endpoint service and the transport's worker, breaking off the
// call in flight and dropping the queued ones unsent: nothing waits for
// the server. The request set stays and the machine goes on stepping, so
// a request started before the next Init ends failed, unsent.
void Shutdown();
// How long one game-server call may take before it ends failed (30000 ms
// unless set; tests take a short one).
void SetCallTimeout(uint32_t milliseconds);
// Forwarded to the transport when there is one (the endpoint service).
void SetJrpcEndpoint(const char *model_code, const char *url, const char *token, const char *private_value);
// The node name of the event campaign in the campaign save ("event_campaign"
// unless the game configuration names another).
void SetCampaignKey(const char *key);
// The request name of a kind ("qn5_load"), null outside 0..27; the kind of
// a name, -1 when none.
const char *KindName(int32_t kind);
int32_t KindOfName(const char *name);
// Starts a kind that takes no record (test support); false for the others.
bool StartKindByName(const char *name);
int32_t GetKindState(int32_t kind);

// ---- Identifiers and time ----
void ResetRequests();
const char *GetRefId();  // null while empty
const char *GetDataId();
void SetRefId(const char *refid);  // at most 40 characters kept
void SetDataId(const char *dataid);
int64_t GetServerTime();
int LogPrintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// ---- Start operations, states and results, by kind ----
bool StartSample();
int32_t GetSampleState();
const char *GetSampleResult();  // the server's release text
bool StartNew(const char *name);
int32_t GetNewState();
bool StartLoad(const char *card_id);
int32_t GetLoadState();
bool StartLoadMusic();
int32_t GetLoadMusicState();
bool StartSave();
int32_t GetSaveState();
bool StartSaveMusic(const TrackResultRecord &record);
int32_t GetSaveMusicState();
bool StartCommon();
int32_t GetCommonState();
bool StartShop(const PcbStateReport &report);
int32_t GetShopState();
const uint32_t *GetShopResult();  // the next-send time, seconds of clock 1
bool StartHiscore();
int32_t GetHiscoreState();
bool StartException(const char *text);
int32_t GetExceptionState();
bool StartBuy(const BuyRecord *record);
int32_t GetBuyState();
const BuyAnswer *GetBuyResult();
bool StartEntryStart(const MatchingEntryRecord &record);
int32_t GetEntryStartState();
const MatchingAnswer *GetEntryStartResult();
bool StartEntryEnd(uint32_t entry_id);
int32_t GetEntryEndState();
bool StartFrozen(uint32_t seconds);
int32_t GetFrozenState();
int32_t GetFrozenResult();
bool StartLounge();
int32_t GetLoungeState();
const LoungeAnswer &GetLoungeResult();
bool StartSaveEvent(const PlayEventRecord &record);
int32_t GetSaveEventState();
// values: {event id, energy}.
bool StartSavePolicyBreak(const int32_t values[2]);
int32_t GetSavePolicyBreakState();
const int32_t *GetSavePolicyBreakResult();  // {result, after}
bool StartSaveCourse(const SkillCourseSaveRecord &record);
int32_t GetSaveCourseState(uint64_t *answer = nullptr);
bool StartPlayStart();
int32_t GetPlayStartState();
bool StartPlayEnd(const PlayEndRecord &record);
int32_t GetPlayEndState();
// code: 16 characters and the byte after them.
bool StartSerialCode(const char *code);
int32_t GetSerialCodeState();
bool StartSaveFloorInfection(int32_t event_id, int32_t energy);
int32_t GetSaveFloorInfectionState();
void GetSaveFloorInfectionResult(int32_t *result, int32_t *after);
bool StartPrint();
int32_t GetPrintState();
bool StartPrintHistory();
int32_t GetPrintHistoryState();
bool StartLoadRival();
int32_t GetLoadRivalState();
bool StartSaveCampaign(const CampaignRecord &record);
int32_t GetSaveCampaignState();
int32_t GetSaveCampaignResult();
bool StartSaveAutomation(const GeneratedMixRecord &record);
int32_t GetSaveAutomationState();
uint64_t GetSaveAutomationResult();  // result in the low word, mix id in the high
// code: 12 characters and the byte after them.
bool StartLoadAutomation(const char *code);
int32_t GetLoadAutomationState();
uint64_t GetLoadAutomationResult();

// ---- Answer readers and builders, as the transport's worker runs them ----
// The answers that fill the game data store; the tests and the fuzz
// targets hand them documents directly.
bool OnCommonAnswer(property_node answer);
bool OnLoadAnswer(property_node answer);
bool OnLoadMusicAnswer(property_node answer);
bool OnHiscoreAnswer(property_node answer);
bool OnLoadRivalAnswer(property_node answer);
bool OnSerialCodeAnswer(property_node answer);
bool OnPrintAnswer(property_node answer);
bool OnPrintHistoryAnswer(property_node answer);
// Any kind's reader over its request data as it stands.
void ReadAnswer(int32_t kind, property_node answer);
// Any kind's builder over the request last started (its fields copied to
// the request data first); false while a call runs.
bool BuildRequest(int32_t kind, property doc, property_node body);
// The save request's body: identity, then the profile, play settings,
// items, changed parameter lists and stages, the printed cards and the
// start option. False without an entered player (nothing is written) or
// when a node cannot be made.
bool FillSaveRequest(property doc, property_node request);

// ---- What the shell installs from the game helpers ----
// The start option of the play (GetPlayStartOption); null sends 0.
void SetStartOptionSource(int32_t (*source)());
// Who keeps the play id of the play-start answer (SetPlayId).
void SetPlayIdReceiver(void (*receiver)(int32_t play_id));
// The current play id the print request sends (GetPlayId); null sends 0.
void SetPlayIdSource(int32_t (*source)());
// What applies the server's setting lines at the end of a common answer.
void SetSettingLineAppliers(void (*bonus)(), void (*rank)());
// Who hears, after every common answer is read, that the common data
// changed (the generated music's source registry); null: nobody.
void SetCommonAnswerListener(void (*listener)());
// The course save's tournament id, when the stored course is a tournament
// course of the current season; null: none.
void SetTournamentIdSource(const char *(*source)());
// Who reads the event save's answer (the total result's readers); without
// one the answer is left unread.
void SetSaveEventAnswerReader(bool (*reader)(property_node answer));

}  // namespace OvmServ

#endif
