// The request objects: one per kind, holding its status word, the request
// fields the start operation fills and the answer fields its Finish copies
// back. Each kind's request data object mirrors both; Prepare copies the
// request fields into it on the main thread before the call, the worker's
// builder and reader use it during the call, and Finish copies the answer
// out once the call is over.
#ifndef NETWORK_KINDS_REQUEST_OBJECTS_H
#define NETWORK_KINDS_REQUEST_OBJECTS_H

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "machine/call-record.h"
#include "ovm-serv.h"

// Keeps the main thread's copy of a request and its answer apart from the copy the call works on.
// A start operation fills request and marks the object running; Prepare hands the request to the
// kind's data object, and Finish fetches the answer if the call record shows success, then settles
// the status. COvmServBase gives the machine one interface to all kinds, while COvmServKind does
// the copying for a given pair of field structs. Nothing here locks, so the fields rely on that
// order of calls.
class COvmServBase {
 public:
  COvmServBase() = default;
  virtual ~COvmServBase() = default;
  COvmServBase(const COvmServBase &) = delete;
  COvmServBase &operator=(const COvmServBase &) = delete;

  virtual void Clear() { status_ = OvmServ::kStateIdle; }
  virtual void Prepare(int32_t argument) { (void)argument; }
  virtual void Finish() = 0;
  void SetRunning() { status_ = 1; }
  void SetStatus(int32_t value) { status_ = value; }
  int32_t Status() const { return status_; }

 protected:
  // Reads 1 from a start until Finish, 0 after a call that succeeded, and kStateIdle after one
  // that failed or after Clear; SetStatus can store other values.
  int32_t status_ = OvmServ::kStateIdle;
};

// Serves kinds without request or answer fields. An empty struct still has a size of one byte, so
// the memset and memcpy below need no special case for it.
struct NoFields {};

// What a kind's builder and reader work on: its request and answer fields.
template <typename Request, typename Answer>
struct RequestData {
  Request request;
  Answer answer;
};

template <typename Request, typename Answer>
class COvmServKind : public COvmServBase {
  // The fields are moved with memcpy and zeroed with memset, so a member such as std::string must
  // stop the build here.
  static_assert(std::is_trivially_copyable_v<Request> && std::is_trivially_copyable_v<Answer>);

 public:
  using Data = RequestData<Request, Answer>;

  COvmServKind(Data *data, const OvmServCallRecord *record) : data_(data), record_(record) { ZeroFields(); }
  void Clear() override {
    ZeroFields();
    status_ = OvmServ::kStateIdle;
  }
  // Copies the request only. The answer in the data object keeps what an earlier call left there,
  // so a field the reader skips can reach Finish with its old value.
  void Prepare(int32_t) override { std::memcpy(&data_->request, &request, sizeof request); }
  // Expects the call to be over: while pending is set, Succeeded is false and the object would go
  // to idle. After a failure the answer keeps its previous contents, so only a status of 0 tells
  // that it belongs to this call.
  void Finish() override {
    bool done = record_->Succeeded();
    if (done) std::memcpy(&answer, &data_->answer, sizeof answer);
    status_ = done ? 0 : OvmServ::kStateIdle;
  }

  Data *data() const { return data_; }

  Request request;
  Answer answer;

 protected:
  void ZeroFields() {
    // The casts to void * keep compilers quiet about types with default member initialisers; the
    // fields end up zero whatever those initialisers say.
    std::memset(static_cast<void *>(&request), 0, sizeof request);
    std::memset(static_cast<void *>(&answer), 0, sizeof answer);
  }
  // Borrowed, like record_: nothing here frees them, so both must outlive the object.
  Data *data_;
  const OvmServCallRecord *record_;
};

// ---- The request and answer fields of each kind ----
struct IdentityFields {
  char refid[kOvmTextSize];
  uint32_t player_id;
};
struct NewFields {
  char dataid[kOvmTextSize];
  char refid[kOvmTextSize];
  // Eight characters and the terminator; a longer name is cut when the start operation copies it.
  char name[9];
  uint32_t player_id;
};
struct LoadFields {
  char dataid[kOvmTextSize];
  char card_id[kOvmTextSize];
  char refid[kOvmTextSize];
  uint32_t player_id;
};
struct SaveMusicFields {
  char refid[kOvmTextSize];
  char dataid[kOvmTextSize];
  uint32_t player_id;
  TrackResultRecord track;
};
struct RefidFields {
  char refid[kOvmTextSize];
};
struct SampleAnswer {
  char release[32];
};
struct ShopFields {
  PcbStateReport report;
};
struct ShopAnswer {
  uint32_t next_send;
};
struct ExceptionFields {
  // Has room for the longest text StartException accepts plus its terminator.
  char text[OvmServ::kExceptionTextMax + 1];
};
struct BuyFields {
  char refid[kOvmTextSize];
  uint32_t player_id;
  BuyRecord purchase;
};
struct EntryStartFields {
  MatchingEntryRecord entry;
};
struct EntryEndFields {
  uint32_t entry_id;
};
struct FrozenFields {
  char refid[kOvmTextSize];
  uint32_t seconds;
};
struct FrozenAnswer {
  int32_t result;
};
struct SaveEventFields {
  char refid[kOvmTextSize];
  PlayEventRecord event;
  char location[9];
};
struct EnergyFields {
  char refid[kOvmTextSize];
  EventEnergyRecord energy;
};
struct CourseFields {
  char refid[kOvmTextSize];
  uint32_t player_id;
  SkillCourseSaveRecord course;
};
struct CourseAnswer {
  uint64_t word;
};
struct PlayEndFields {
  char refid[kOvmTextSize];
  PlayEndRecord play_end;
};
struct SerialFields {
  char refid[kOvmTextSize];
  char code[17];
};
struct CampaignFields {
  CampaignRecord campaign;
  char location[9];
};
struct CampaignAnswer {
  int32_t result;
};
struct AutomationFields {
  char refid[kOvmTextSize];
  GeneratedMixRecord mix;
};
struct LoadAutomationFields {
  char refid[kOvmTextSize];
  char code[13];
};

using COvmServGameSample = COvmServKind<NoFields, SampleAnswer>;
using COvmServGameNew = COvmServKind<NewFields, NoFields>;
using COvmServGameLoad = COvmServKind<LoadFields, NoFields>;
using COvmServGameLoadMusic = COvmServKind<IdentityFields, NoFields>;
using COvmServGameSave = COvmServKind<IdentityFields, NoFields>;
using COvmServGameSaveMusic = COvmServKind<SaveMusicFields, NoFields>;
using COvmServGameCommon = COvmServKind<NoFields, NoFields>;
using COvmServGameShop = COvmServKind<ShopFields, ShopAnswer>;
using COvmServGameHiscore = COvmServKind<NoFields, NoFields>;
using COvmServGameException = COvmServKind<ExceptionFields, NoFields>;
using COvmServGameBuy = COvmServKind<BuyFields, BuyAnswer>;
using COvmServGameEntryEnd = COvmServKind<EntryEndFields, NoFields>;
using COvmServGameLounge = COvmServKind<NoFields, LoungeAnswer>;
using COvmServGameSaveEvent = COvmServKind<SaveEventFields, NoFields>;
using COvmServGameSavePolicyBreak = COvmServKind<EnergyFields, EventEnergyAnswer>;
using COvmServGameSaveCourse = COvmServKind<CourseFields, CourseAnswer>;
using COvmServGamePlayStart = COvmServKind<NoFields, NoFields>;
using COvmServGamePlayEnd = COvmServKind<PlayEndFields, NoFields>;
using COvmServGameSerialCode = COvmServKind<SerialFields, NoFields>;
using COvmServGameSaveFloorInfection = COvmServKind<EnergyFields, EventEnergyAnswer>;
using COvmServGamePrint = COvmServKind<RefidFields, NoFields>;
using COvmServGamePrintHistory = COvmServKind<RefidFields, NoFields>;
using COvmServGameLoadRival = COvmServKind<RefidFields, NoFields>;
using COvmServGameSaveCampaign = COvmServKind<CampaignFields, CampaignAnswer>;
using COvmServGameSaveAutomation = COvmServKind<AutomationFields, MixAnswer>;
using COvmServGameLoadAutomation = COvmServKind<LoadAutomationFields, MixAnswer>;

// The matching entry clears its answer also when the call failed.
class COvmServGameEntryStart : public COvmServKind<EntryStartFields, MatchingAnswer> {
 public:
  using COvmServKind::COvmServKind;
  void Finish() override {
    // The base Finish leaves the old answer in place on failure, which would let an earlier match
    // pass for the result of this entry.
    if (!record_->Succeeded()) std::memset(&answer, 0, sizeof answer);
    COvmServKind::Finish();
  }
};

// The card freeze's result reads 1 until a freeze was answered.
class COvmServGameFrozen : public COvmServKind<FrozenFields, FrozenAnswer> {
 public:
  // The base constructor zeroes the answer first, so the 1 has to be set in the body.
  COvmServGameFrozen(Data *data, const OvmServCallRecord *record) : COvmServKind(data, record) {
    answer.result = 1;
  }
};

#endif
