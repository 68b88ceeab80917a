// The 28 request objects, their request data objects and call records,
// and the method table the transport calls the builders and readers from.
#include "kinds/kind-table.h"

#include <cstring>
#include <cstdlib>
#include <memory>
#include <utility>

#include "documents/documents.h"
#include "machine/request-machine.h"
#include "partner-jrpc.h"

namespace {

using namespace OvmServ;

// The index is the request kind, so the rows have to stand in the order of the kRequest constants.
// A null reader marks a request whose answer is not read. A missing row would still compile, but
// leave a null name for KindOfName to compare.
const KindEntry kEntries[kRequestKinds] = {
    {"qn5_sample", BuildSample, ReadSample},
    {"qn5_new", BuildNew, nullptr},
    {"qn5_load", BuildLoad, ReadLoad},
    {"qn5_load_m", BuildLoadMusic, ReadLoadMusic},
    {"qn5_save", BuildSave, nullptr},
    {"qn5_save_m", BuildSaveMusic, nullptr},
    {"qn5_common", BuildCommon, ReadCommon},
    {"qn5_shop", BuildShop, ReadShop},
    {"qn5_hiscore", BuildVersionOnly, ReadHiscore},
    {"qn5_exception", BuildException, nullptr},
    {"qn5_buy", BuildBuy, ReadBuy},
    {"qn5_entry_s", BuildEntryStart, ReadEntryStart},
    {"qn5_entry_e", BuildEntryEnd, nullptr},
    {"qn5_frozen", BuildFrozen, ReadFrozen},
    {"qn5_lounge", BuildVersionOnly, ReadLounge},
    {"qn5_save_e", BuildSaveEvent, ReadSaveEvent},
    {"qn5_save_pb", BuildSavePolicyBreak, ReadSavePolicyBreak},
    {"qn5_save_c", BuildSaveCourse, nullptr},
    {"qn5_play_s", BuildVersionOnly, ReadPlayStart},
    {"qn5_play_e", BuildPlayEnd, nullptr},
    {"qn5_serial", BuildSerialCode, ReadSerialCode},
    {"qn5_save_fi", BuildSaveFloorInfection, ReadSaveFloorInfection},
    {"qn5_print", BuildPrint, ReadPrint},
    {"qn5_print_h", BuildPrintHistory, ReadPrintHistory},
    {"qn5_load_r", BuildVersionOnly, ReadLoadRival},
    {"qn5_save_campaign", BuildSaveCampaign, ReadSaveCampaign},
    {"qn5_save_ap", BuildSaveAutomation, ReadSaveAutomation},
    {"qn5_load_ap", BuildLoadAutomation, ReadLoadAutomation},
};

// The records are plain statics, so their addresses are fixed and can be handed to the objects and
// to callers of CallRecord.
OvmServCallRecord g_records[kRequestKinds];
std::unique_ptr<COvmServBase> g_objects[kRequestKinds];
// The data comes from calloc and is held as void, so it has to be released with free. No
// destructor of the data type runs.
struct FreeData {
  void operator()(void *data) const { std::free(data); }
};
std::unique_ptr<void, FreeData> g_data[kRequestKinds];

// The request data object of one kind: zero-filled, kept for the process.
template <typename Object>
void Make(int32_t kind) {
  // No constructor runs either, so all-zero bytes must be a valid start state for each Data type.
  auto *data = static_cast<typename Object::Data *>(std::calloc(1, sizeof(typename Object::Data)));
  g_data[kind].reset(data);
  // The object gets a plain pointer to the data, while g_data owns it under the same index.
  g_objects[kind] = std::make_unique<Object>(data, &g_records[kind]);
}

// The transport hands the user value (always null) back; the kind comes
// from the method the entry was filed under.
template <int Kind>
bool BuildKind(void *, property_node content) {
  return kEntries[Kind].build(content);
}

template <int Kind>
void ReadKind(void *, property_node data) {
  // The transport gets a reader for each kind, so the null entries of the table are caught here.
  if (kEntries[Kind].read) kEntries[Kind].read(data);
}

// The kind is a template argument, so each method gets its own pair of functions and needs no user
// value. The fold fills the descriptors in order of kind.
template <int... Kinds>
void FillMethods(JrpcMethodDescriptor *methods, std::integer_sequence<int, Kinds...>) {
  ((methods[Kinds] = JrpcMethodDescriptor{kEntries[Kinds].name, nullptr, BuildKind<Kinds>, ReadKind<Kinds>,
                                          {1, 1, 1, 1}}),
   ...);
}

}  // namespace

namespace OvmServ {

// The index is not checked; the kind has to be in range.
const KindEntry &KindEntryOf(int32_t kind) { return kEntries[kind]; }

}  // namespace OvmServ

namespace {

// The objects exist from their first use on; starts before Init queue into
// a queue that Init empties.
void MakeRequestObjects() {
  static bool made = false;
  if (!made) {
    // Set before the objects are made, so a call that comes back here meanwhile returns at once
    // instead of making them again.
    made = true;
    // The class named with a kind here has to be the one the builders and readers name for that
    // kind in DataOf.
    Make<COvmServGameSample>(kRequestSample);
    Make<COvmServGameNew>(kRequestNew);
    Make<COvmServGameLoad>(kRequestLoad);
    Make<COvmServGameLoadMusic>(kRequestLoadMusic);
    Make<COvmServGameSave>(kRequestSave);
    Make<COvmServGameSaveMusic>(kRequestSaveMusic);
    Make<COvmServGameCommon>(kRequestCommon);
    Make<COvmServGameShop>(kRequestShop);
    Make<COvmServGameHiscore>(kRequestHiscore);
    Make<COvmServGameException>(kRequestException);
    Make<COvmServGameBuy>(kRequestBuy);
    Make<COvmServGameEntryStart>(kRequestEntryStart);
    Make<COvmServGameEntryEnd>(kRequestEntryEnd);
    Make<COvmServGameFrozen>(kRequestFrozen);
    Make<COvmServGameLounge>(kRequestLounge);
    Make<COvmServGameSaveEvent>(kRequestSaveEvent);
    Make<COvmServGameSavePolicyBreak>(kRequestSavePolicyBreak);
    Make<COvmServGameSaveCourse>(kRequestSaveCourse);
    Make<COvmServGamePlayStart>(kRequestPlayStart);
    Make<COvmServGamePlayEnd>(kRequestPlayEnd);
    Make<COvmServGameSerialCode>(kRequestSerialCode);
    Make<COvmServGameSaveFloorInfection>(kRequestSaveFloorInfection);
    Make<COvmServGamePrint>(kRequestPrint);
    Make<COvmServGamePrintHistory>(kRequestPrintHistory);
    Make<COvmServGameLoadRival>(kRequestLoadRival);
    Make<COvmServGameSaveCampaign>(kRequestSaveCampaign);
    Make<COvmServGameSaveAutomation>(kRequestSaveAutomation);
    Make<COvmServGameLoadAutomation>(kRequestLoadAutomation);
    // Static, so the table outlives this call. It has one slot more than there are kinds, which
    // stays all zero; only the pointer is passed on, without a count.
    static JrpcMethodDescriptor methods[kRequestKinds + 1] = {};
    FillMethods(methods, std::make_integer_sequence<int, kRequestKinds>{});
    RegisterJrpcMethods(methods);
  }
}

}  // namespace

namespace OvmServ {

// Can be called again: existing objects and their data are kept, and only the status goes back to
// idle.
void CreateRequestObjects() {
  MakeRequestObjects();
  for (auto &object : g_objects) object->SetStatus(kStateIdle);
}

// Null for a kind out of range. The first valid call makes the objects of all kinds and registers
// the methods.
COvmServBase *RequestObject(int32_t kind) {
  if (kind < 0 || kind >= kRequestKinds) return nullptr;
  MakeRequestObjects();
  return g_objects[kind].get();
}

OvmServCallRecord *CallRecord(int32_t kind) { return &g_records[kind]; }

const char *KindName(int32_t kind) { return kind >= 0 && kind < kRequestKinds ? kEntries[kind].name : nullptr; }

// Compares the whole name, case included: "qn5_save" gives the save kind and not "qn5_save_m". A
// null or unknown name gives -1.
int32_t KindOfName(const char *name) {
  for (int32_t kind = 0; name && kind < kRequestKinds; ++kind)
    if (std::strcmp(kEntries[kind].name, name) == 0) return kind;
  return -1;
}

void ReadAnswer(int32_t kind, property_node answer) {
  // RequestObject comes first because it checks the range; the table is indexed only after it has
  // returned an object.
  if (RequestObject(kind) && kEntries[kind].read) kEntries[kind].read(answer);
}

// Builds a request outside the transport. The document parameter is unused, as the builders work
// on the body node alone.
bool BuildRequest(int32_t kind, property, property_node body) {
  COvmServBase *object = RequestObject(kind);
  // Refused while the machine is busy, since Prepare and the builder work on the same object and
  // data that a running request uses.
  if (!object || IsMachineBusy()) return false;
  object->Prepare(0);
  return kEntries[kind].build(body);
}

}  // namespace OvmServ
