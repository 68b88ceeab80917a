// The start operations, state getters and result getters. A start queues
// its kind; only when it was queued does it fill the request object (from
// its arguments and the stored identifiers) and set the state to 1.
#include <cstring>

#include "gamedata-manager.h"
#include "gamedata-partner-player.h"
#include "kinds/kind-table.h"
#include "kzm-log.h"
#include "machine/request-machine.h"
#include "wbq.h"

namespace {

using namespace OvmServ;

// Queues the kind before touching the request fields, so a refused request leaves them as they
// were and only sets the status to idle. The fill then writes straight into object->request, and
// the running mark comes last. The result is false before the first Init, when there is no object,
// or when the queue refuses the kind. ObjectOf casts without a check, so Object must be the class
// that belongs to kind; a wrong pair compiles and writes through the wrong type.
template <typename Object, typename Fill>
bool Start(int32_t kind, Fill fill) {
  Object *object = ObjectOf<Object>(kind);
  if (!object) return false;
  if (!PushRequest(kind)) {
    object->SetStatus(kStateIdle);
    return false;
  }
  fill(object->request);
  object->SetRunning();
  return true;
}

// For kinds whose request is NoFields: the generic lambda accepts any request type and writes
// nothing. A kind with real fields started this way would go out with whatever its last start left
// there.
template <typename Object>
bool StartPlain(int32_t kind) {
  return Start<Object>(kind, [](auto &) {});
}

int32_t StateOf(int32_t kind) {
  COvmServBase *object = RequestObject(kind);
  return object ? object->Status() : kStateIdle;
}

// N comes from the array itself, so the cut fits the field: a char[9] takes eight characters. The
// memset supplies the terminator and clears the tail of a longer earlier text; a null text gives
// an empty field. text must not point into field, since the memset would wipe it before the copy.
template <size_t N>
void Copy(char (&field)[N], const char *text) {
  std::memset(field, 0, N);
  if (text) std::strncpy(field, text, N - 1);
}

uint32_t PlayerId() {
  CPlayerMirtInfo *player = GetPlayerMirtInfo();
  return player ? player->GetPlayerValue() : 0;
}

// Works on any field struct with refid and player_id. GetRefId returns null when no id is stored,
// which Copy turns into an empty refid; without a player object the id is 0.
template <typename Fields>
void Identity(Fields &f) {
  Copy(f.refid, GetRefId());
  f.player_id = PlayerId();
}

// Puts result in the low 32 bits and mix_id in the high 32: result 1 with mix_id 5 gives
// 0x0000000500000001. The cast of result to uint32_t comes first because a negative value would
// otherwise sign-extend; -1 would set all the high bits and drown the mix_id.
uint64_t PackMix(const MixAnswer &a) { return (uint32_t)a.result | ((uint64_t)(uint32_t)a.mix_id << 32); }

}  // namespace

namespace OvmServ {

int32_t GetKindState(int32_t kind) { return StateOf(kind); }

// Reaches just the starts that take no arguments. A kind that needs a card, a record or a code
// returns false, because a name alone cannot supply it. True means queued, not answered.
bool StartKindByName(const char *name) {
  switch (KindOfName(name)) {
    case kRequestSample: return StartSample();
    case kRequestLoadMusic: return StartLoadMusic();
    case kRequestSave: return StartSave();
    case kRequestCommon: return StartCommon();
    case kRequestHiscore: return StartHiscore();
    case kRequestLounge: return StartLounge();
    case kRequestPlayStart: return StartPlayStart();
    case kRequestPrint: return StartPrint();
    case kRequestPrintHistory: return StartPrintHistory();
    case kRequestLoadRival: return StartLoadRival();
    default: return false;
  }
}

bool StartSample() { return StartPlain<COvmServGameSample>(kRequestSample); }
int32_t GetSampleState() { return StateOf(kRequestSample); }
// Never null. The text lies inside the request object, so it changes when a later sample call
// succeeds.
const char *GetSampleResult() {
  COvmServGameSample *object = ObjectOf<COvmServGameSample>(kRequestSample);
  return object ? object->answer.release : "";
}

bool StartNew(const char *name) {
  return Start<COvmServGameNew>(kRequestNew, [&](NewFields &f) {
    Copy(f.dataid, GetDataId());
    Copy(f.refid, GetRefId());
    Copy(f.name, name);
    f.player_id = PlayerId();
  });
}
int32_t GetNewState() { return StateOf(kRequestNew); }

bool StartLoad(const char *card_id) {
  return Start<COvmServGameLoad>(kRequestLoad, [&](LoadFields &f) {
    // The stored identifiers are changed inside the fill, which runs only once the load is queued;
    // a refused load leaves them in place.
    SetDataId("");
    SetRefId("");
    log_info("APP", "dataid = %s", "");
    log_info("APP", " refid = %s", "");
    Copy(f.card_id, card_id);
    Copy(f.dataid, "");
    Copy(f.refid, "");
    f.player_id = PlayerId();
  });
}
int32_t GetLoadState() { return StateOf(kRequestLoad); }

bool StartLoadMusic() { return Start<COvmServGameLoadMusic>(kRequestLoadMusic, Identity<IdentityFields>); }
int32_t GetLoadMusicState() { return StateOf(kRequestLoadMusic); }
bool StartSave() { return Start<COvmServGameSave>(kRequestSave, Identity<IdentityFields>); }
int32_t GetSaveState() { return StateOf(kRequestSave); }

bool StartSaveMusic(const TrackResultRecord &record) {
  return Start<COvmServGameSaveMusic>(kRequestSaveMusic, [&](SaveMusicFields &f) {
    Identity(f);
    Copy(f.dataid, GetDataId());
    f.track = record;
  });
}
int32_t GetSaveMusicState() { return StateOf(kRequestSaveMusic); }

bool StartCommon() { return StartPlain<COvmServGameCommon>(kRequestCommon); }
int32_t GetCommonState() { return StateOf(kRequestCommon); }

bool StartShop(const PcbStateReport &report) {
  return Start<COvmServGameShop>(kRequestShop, [&](ShopFields &f) { f.report = report; });
}
int32_t GetShopState() { return StateOf(kRequestShop); }
// Null before the first Init; otherwise a pointer into the object, whose value is 0 until a shop
// call has succeeded and is kept through later failed calls.
const uint32_t *GetShopResult() {
  COvmServGameShop *object = ObjectOf<COvmServGameShop>(kRequestShop);
  return object ? &object->answer.next_send : nullptr;
}

bool StartHiscore() { return StartPlain<COvmServGameHiscore>(kRequestHiscore); }
int32_t GetHiscoreState() { return StateOf(kRequestHiscore); }

bool StartException(const char *text) {
  // An overlong text is refused rather than cut, before anything is queued. A length of exactly
  // kExceptionTextMax passes, since the field has one byte more.
  if (!text || std::strlen(text) > (size_t)kExceptionTextMax) return false;
  return Start<COvmServGameException>(kRequestException, [&](ExceptionFields &f) { Copy(f.text, text); });
}
int32_t GetExceptionState() { return StateOf(kRequestException); }

bool StartBuy(const BuyRecord *record) {
  if (!record) return false;
  return Start<COvmServGameBuy>(kRequestBuy, [&](BuyFields &f) {
    Identity(f);
    f.purchase = *record;
  });
}
int32_t GetBuyState() { return StateOf(kRequestBuy); }
const BuyAnswer *GetBuyResult() {
  COvmServGameBuy *object = ObjectOf<COvmServGameBuy>(kRequestBuy);
  return object ? &object->answer : nullptr;
}

bool StartEntryStart(const MatchingEntryRecord &record) {
  return Start<COvmServGameEntryStart>(kRequestEntryStart, [&](EntryStartFields &f) { f.entry = record; });
}
int32_t GetEntryStartState() { return StateOf(kRequestEntryStart); }
// After a failed entry this answer is all zero, since that kind's Finish clears it; most getters
// here keep the last good answer instead.
const MatchingAnswer *GetEntryStartResult() {
  COvmServGameEntryStart *object = ObjectOf<COvmServGameEntryStart>(kRequestEntryStart);
  return object ? &object->answer : nullptr;
}

bool StartEntryEnd(uint32_t entry_id) {
  return Start<COvmServGameEntryEnd>(kRequestEntryEnd, [&](EntryEndFields &f) { f.entry_id = entry_id; });
}
int32_t GetEntryEndState() { return StateOf(kRequestEntryEnd); }

bool StartFrozen(uint32_t seconds) {
  return Start<COvmServGameFrozen>(kRequestFrozen, [&](FrozenFields &f) {
    Copy(f.refid, GetRefId());
    f.seconds = seconds;
  });
}
int32_t GetFrozenState() { return StateOf(kRequestFrozen); }
int32_t GetFrozenResult() {
  COvmServGameFrozen *object = ObjectOf<COvmServGameFrozen>(kRequestFrozen);
  // Matches the 1 the constructor stores, so callers see the same value just before and just after
  // the first Init.
  return object ? object->answer.result : 1;
}

bool StartLounge() { return StartPlain<COvmServGameLounge>(kRequestLounge); }
int32_t GetLoungeState() { return StateOf(kRequestLounge); }
const LoungeAnswer &GetLoungeResult() {
  // The returned reference needs something to refer to before the first Init, and a static
  // outlives the call.
  static const LoungeAnswer kNone = {};
  COvmServGameLounge *object = ObjectOf<COvmServGameLounge>(kRequestLounge);
  return object ? object->answer : kNone;
}

bool StartSaveEvent(const PlayEventRecord &record) {
  return Start<COvmServGameSaveEvent>(kRequestSaveEvent, [&](SaveEventFields &f) {
    Copy(f.refid, GetRefId());
    f.event = record;
  });
}
int32_t GetSaveEventState() { return StateOf(kRequestSaveEvent); }

bool StartSavePolicyBreak(const int32_t values[2]) {
  // The parameter is a plain pointer despite the [2], so null can arrive; any other pointer must
  // lead to two readable values.
  if (!values) return false;
  return Start<COvmServGameSavePolicyBreak>(kRequestSavePolicyBreak, [&](EnergyFields &f) {
    Copy(f.refid, GetRefId());
    f.energy = {values[0], values[1]};
  });
}
int32_t GetSavePolicyBreakState() { return StateOf(kRequestSavePolicyBreak); }
const int32_t *GetSavePolicyBreakResult() {
  COvmServGameSavePolicyBreak *object = ObjectOf<COvmServGameSavePolicyBreak>(kRequestSavePolicyBreak);
  return object ? &object->answer.result : nullptr;
}

bool StartSaveCourse(const SkillCourseSaveRecord &record) {
  return Start<COvmServGameSaveCourse>(kRequestSaveCourse, [&](CourseFields &f) {
    Identity(f);
    f.course = record;
  });
}
int32_t GetSaveCourseState(uint64_t *answer) {
  COvmServGameSaveCourse *object = ObjectOf<COvmServGameSaveCourse>(kRequestSaveCourse);
  // Written whatever the state is, so the word belongs to the latest call only when the returned
  // state is 0. Without an object *answer is left untouched.
  if (answer && object) *answer = object->answer.word;
  return StateOf(kRequestSaveCourse);
}

bool StartPlayStart() { return StartPlain<COvmServGamePlayStart>(kRequestPlayStart); }
int32_t GetPlayStartState() { return StateOf(kRequestPlayStart); }

bool StartPlayEnd(const PlayEndRecord &record) {
  return Start<COvmServGamePlayEnd>(kRequestPlayEnd, [&](PlayEndFields &f) {
    Copy(f.refid, GetRefId());
    f.play_end = record;
  });
}
int32_t GetPlayEndState() { return StateOf(kRequestPlayEnd); }

bool StartSerialCode(const char *code) {
  if (!code) return false;
  return Start<COvmServGameSerialCode>(kRequestSerialCode, [&](SerialFields &f) {
    Copy(f.refid, GetRefId());
    Copy(f.code, code);
  });
}
int32_t GetSerialCodeState() { return StateOf(kRequestSerialCode); }

bool StartSaveFloorInfection(int32_t event_id, int32_t energy) {
  return Start<COvmServGameSaveFloorInfection>(kRequestSaveFloorInfection, [&](EnergyFields &f) {
    Copy(f.refid, GetRefId());
    f.energy = {event_id, energy};
  });
}
int32_t GetSaveFloorInfectionState() { return StateOf(kRequestSaveFloorInfection); }
// Both pointers are written in every case and must not be null. After a failed call they receive
// the previous answer, so look at GetSaveFloorInfectionState first.
void GetSaveFloorInfectionResult(int32_t *result, int32_t *after) {
  COvmServGameSaveFloorInfection *object = ObjectOf<COvmServGameSaveFloorInfection>(kRequestSaveFloorInfection);
  *result = object ? object->answer.result : 0;
  *after = object ? object->answer.after : 0;
}

bool StartPrint() {
  return Start<COvmServGamePrint>(kRequestPrint, [](RefidFields &f) { Copy(f.refid, GetRefId()); });
}
int32_t GetPrintState() { return StateOf(kRequestPrint); }

// The history is the card's in the slot, whoever is entered: the card
// manager's reference id, none when it knows no card.
bool StartPrintHistory() {
  return Start<COvmServGamePrintHistory>(kRequestPrintHistory, [](RefidFields &f) {
    char refid[WBQ_REFID_SIZE] = {};
    wbq_cardmng_get_refid(WBQ_CARD_SLOT, refid);  // "" when it knows no card
    // Ends the text whatever the card manager wrote, because Copy reads on until it meets a
    // terminator or fills its field.
    refid[sizeof refid - 1] = '\0';
    Copy(f.refid, refid);
  });
}
int32_t GetPrintHistoryState() { return StateOf(kRequestPrintHistory); }

bool StartLoadRival() {
  return Start<COvmServGameLoadRival>(kRequestLoadRival, [](RefidFields &f) { Copy(f.refid, GetRefId()); });
}
int32_t GetLoadRivalState() { return StateOf(kRequestLoadRival); }

bool StartSaveCampaign(const CampaignRecord &record) {
  return Start<COvmServGameSaveCampaign>(kRequestSaveCampaign, [&](CampaignFields &f) { f.campaign = record; });
}
int32_t GetSaveCampaignState() { return StateOf(kRequestSaveCampaign); }
// A 0 can be a real answer, a cleared object or no object; GetSaveCampaignState tells whether the
// call has succeeded.
int32_t GetSaveCampaignResult() {
  COvmServGameSaveCampaign *object = ObjectOf<COvmServGameSaveCampaign>(kRequestSaveCampaign);
  return object ? object->answer.result : 0;
}

bool StartSaveAutomation(const GeneratedMixRecord &record) {
  return Start<COvmServGameSaveAutomation>(kRequestSaveAutomation, [&](AutomationFields &f) {
    Copy(f.refid, GetRefId());
    f.mix = record;
  });
}
int32_t GetSaveAutomationState() { return StateOf(kRequestSaveAutomation); }

uint64_t GetSaveAutomationResult() {
  COvmServGameSaveAutomation *object = ObjectOf<COvmServGameSaveAutomation>(kRequestSaveAutomation);
  return object ? PackMix(object->answer) : 0;
}

bool StartLoadAutomation(const char *code) {
  if (!code) return false;
  return Start<COvmServGameLoadAutomation>(kRequestLoadAutomation, [&](LoadAutomationFields &f) {
    Copy(f.refid, GetRefId());
    std::memcpy(f.code, code, strnlen(code, sizeof f.code));
    f.code[sizeof f.code - 1] = '\0';
  });
}
int32_t GetLoadAutomationState() { return StateOf(kRequestLoadAutomation); }
// Gives the packed pair of the last successful load, result in the low half; a failed load does
// not reset it.
uint64_t GetLoadAutomationResult() {
  COvmServGameLoadAutomation *object = ObjectOf<COvmServGameLoadAutomation>(kRequestLoadAutomation);
  return object ? PackMix(object->answer) : 0;
}

}  // namespace OvmServ
