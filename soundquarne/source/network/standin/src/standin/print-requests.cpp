// The print and print-history requests' documents and the operator events
// of the printed cards, recorded instead of sent.
#include "standin/print-requests.h"

#include <vector>

#include "gamedata-manager.h"
#include "gamedata-records.h"
#include "ovm-serv.h"

namespace {

// Builds a print request's document from the card data and keeps its text, passes print and
// print-history answers to that same card data, and logs operator event paths. The kept text and
// the log are file-level state. GetLastPrintRequest and GetSentPcbEvents hand out references to
// them, so a later KeepPrintRequest or ClearPcbEvents changes what the holder sees.
constexpr uint32_t kRequestMemory = 1u << 18;
constexpr uint32_t kRequestFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

std::string g_last_print_request;
std::vector<std::string> g_pcb_events;

}  // namespace

bool KeepPrintRequest() {
  std::vector<uint64_t> memory(kRequestMemory / sizeof(uint64_t));
  property doc = property_create(kRequestFlags, memory.data(), kRequestMemory);
  if (!doc) return false;
  property_node body = property_node_create(doc, nullptr, PROP_TYPE_VOID, "genesis_card_print");
  CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  bool built = body && cards && cards->WritePrintRequest(doc, body);
  // The -1 stands for a failed build, so success and failure share the one property_destroy below.
  int32_t size = built ? property_query_size(doc) : -1;
  std::string text(size > 0 ? (size_t)size : 0, '\0');
  if (size > 0) {
    int32_t written = property_mem_write(doc, text.data(), (uint32_t)size);
    built = written > 0;
    // The queried size only sizes the buffer; the text is cut to what was written.
    if (built) text.resize((size_t)written);
  } else {
    built = false;
  }
  property_destroy(doc);
  // A failed build leaves the previous text in place.
  if (built) g_last_print_request = text;
  return built;
}

const std::string &OvmServ::GetLastPrintRequest() { return g_last_print_request; }

bool OvmServ::OnPrintAnswer(property_node answer) {
  CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  return cards && cards->ReadPrintAnswer(answer);
}

bool OvmServ::OnPrintHistoryAnswer(property_node answer) {
  CRealGeneratorGameData *cards = GetRealGeneratorGameData();
  return cards && cards->ReadPrintHistoryAnswer(answer);
}

// A null path is still logged, as an empty entry.
void OvmServ::SendPcbEvent(const char *path) { g_pcb_events.emplace_back(path ? path : ""); }
const std::vector<std::string> &OvmServ::GetSentPcbEvents() { return g_pcb_events; }
void OvmServ::ClearPcbEvents() { g_pcb_events.clear(); }
