// The save of a policy-break result. Only the selected event and whether
// its save was queued are kept; the answer's new exp is written into the
// event so the station shows it without a reload.
#include "gamedata-common.h"
#include "gamedata-manager.h"
#include "gamedata-music-records.h"
#include "gamehelper-policy-break.h"

namespace {

bool no_start(const int32_t *) { return false; }
int32_t no_state() { return kRequestFailed; }
const int32_t *no_result() { return nullptr; }

constexpr PolicyBreakSaveHooks kNoSaveRequests = {no_start, no_state, no_result};
PolicyBreakSaveHooks g_save_requests = kNoSaveRequests;
int32_t g_selected_event = 0;
bool g_save_started = false;

}  // namespace

void SetPolicyBreakSaveHooks(const PolicyBreakSaveHooks *hooks) {
  g_save_requests = kNoSaveRequests;
  g_save_started = false;
  if (!hooks) return;
  if (hooks->start) g_save_requests.start = hooks->start;
  if (hooks->state) g_save_requests.state = hooks->state;
  if (hooks->result) g_save_requests.result = hooks->result;
}

bool StartPolicyBreakSave(int32_t index, int32_t value) {
  g_selected_event = index;
  g_save_started = false;
  CPolicyBreakGameData *data = GetPolicyBreakGameData();
  const PolicyBreakEvent *event = data ? data->GetEvent(index) : nullptr;
  if (!IsPlayerEntered() || !event) return false;
  const int32_t values[2] = {event->id, value};
  g_save_started = g_save_requests.start(values);
  return g_save_started;
}

bool RequestPolicyBreakSave(int32_t index, int32_t value) {
  StartPolicyBreakSave(index, value);
  return true;
}

int32_t PollPolicyBreakSave(int32_t *out_value) {
  if (!g_save_started) return kRequestFailed;
  int32_t state = g_save_requests.state();
  if (state != kRequestDone) return state;
  const int32_t *answer = g_save_requests.result();
  // A done request without its answer cannot give the new exp.
  if (!answer) return kRequestFailed;
  CPolicyBreakGameData *data = GetPolicyBreakGameData();
  PolicyBreakEvent *event = data ? data->GetEvent(g_selected_event) : nullptr;
  if (event) event->exp = answer[1];
  if (out_value) *out_value = answer[1];
  return kRequestDone;
}

bool UpdatePolicyBreakSave(uint8_t *out_done, int32_t *out_value) {
  int32_t state = PollPolicyBreakSave(out_value);
  if (out_done) *out_done = state == kRequestDone;
  return state != kRequestRunning;
}
