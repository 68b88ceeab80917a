// The operator events and the test-menu entry count. The events are kept
// in order, not sent, until the credit layer sends them.
#include "ovm-serv.h"

namespace {

std::vector<std::string> g_pcb_events;
int32_t g_test_mode_entries;

}  // namespace

void CountTestModeEntry() { ++g_test_mode_entries; }
int32_t GetTestModeEntryCount() { return g_test_mode_entries; }

namespace OvmServ {

void SendPcbEvent(const char *path) { g_pcb_events.emplace_back(path ? path : ""); }
const std::vector<std::string> &GetSentPcbEvents() { return g_pcb_events; }
void ClearPcbEvents() { g_pcb_events.clear(); }

}  // namespace OvmServ
