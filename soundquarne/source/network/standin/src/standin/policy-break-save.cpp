// The policy-break save: the event and energy sent are kept for whoever
// checks the request; the answer's result and new energy are its result.
#include <memory>

#include "gamedata-readers.h"
#include "ovm-serv.h"
#include "standin/scripted-requests.h"

namespace {

std::unique_ptr<int32_t[]> g_sent_values;
std::unique_ptr<int32_t[]> g_save_result;

}  // namespace

bool OvmServ::StartSavePolicyBreak(const int32_t values[2]) {
  if (!values) return false;
  g_sent_values.reset(new int32_t[2]{values[0], values[1]});
  g_save_result.reset();
  return StartScriptedRequest(kRequestSavePolicyBreak);
}

int32_t OvmServ::GetSavePolicyBreakState() { return ScriptedRequestState(kRequestSavePolicyBreak); }
const int32_t *OvmServ::GetSavePolicyBreakResult() { return g_save_result.get(); }
const int32_t *OvmServ::GetLastSavePolicyBreakRecord() { return g_sent_values.get(); }

bool OvmServ::OnSavePolicyBreakAnswer(property_node answer) {
  int8_t result = -1;
  int32_t after = 0;
  if (ReadPropertyS8(nullptr, answer, "result", &result) <= 0 ||
      ReadPropertyS32(nullptr, answer, "after", &after) <= 0)
    return false;
  g_save_result.reset(new int32_t[2]{result, after});
  return true;
}
