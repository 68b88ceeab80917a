// The card manager's starts and waits, and the drain at the end of an
// entry. The kind of the last start stays pending until a wait reports
// anything but busy: a second start before the first one's end replaces
// it, so only the newest request is drained.
#include "app-debug-trace.h"
#include "kzm-thread.h"
#include "network-entry.h"
#include "wbq.h"

namespace {

// The only state of the drain. It is set by started and cleared by waited, by poll_pending for a
// kind it doesn't know, and by WaitCardMngExit when it gives up.
int32_t g_pending_kind = kCardMngNone;
void (*g_exit_sleep)(uint32_t milliseconds);

// The library call is the argument, so it has already run when the kind is stored. The result is
// not looked at: a refused start is pending too until a wait clears it.
int32_t started(int32_t kind, int32_t result) {
  g_pending_kind = kind;
  return result;
}

int32_t waited(int32_t result) {
  if (result != WBQ_WAIT_BUSY) g_pending_kind = kCardMngNone;
  return result;
}

// Polls through the public wrappers and not the library, because the wrappers clear the pending
// kind through waited. Status and card info are dropped.
void poll_pending() {
  int32_t status = 6;
  int32_t card_info[3] = {};
  switch (g_pending_kind) {
    case kCardMngInquire: WbqCardmngInquireWait(&status, card_info); break;
    case kCardMngCardActivate: WbqCardmngCardActivateWait(&status); break;
    case kCardMngPlayerLogin: WbqCardmngPlayerLoginWait(&status); break;
    case kCardMngPlayerLogout: WbqCardmngPlayerLogoutWait(&status); break;
    case kCardMngBindModel: WbqCardmngBindModelWait(&status); break;
    // A kind with no wait of its own is cleared here, otherwise the drain would run to its limit.
    default: g_pending_kind = kCardMngNone; break;
  }
}

void pause_between_polls() {
  if (g_exit_sleep)
    g_exit_sleep(kCardMngExitPollMs);
  else
    kzm_thread_delay(kCardMngExitPollMs);
}

}  // namespace

int32_t WbqCardmngInquire(const char *card_id, int32_t card_type, int32_t flags) {
  return started(kCardMngInquire, wbq_cardmng_inquire(card_id, card_type, flags));
}

int32_t WbqCardmngInquireWait(int32_t *status, int32_t card_info[3]) {
  wbq_card_info info = {};
  int32_t result = waited(wbq_cardmng_inquire_wait(status, &info));
  // The caller's array is written only on a finished wait, in the order registered, card type,
  // coin state. While busy or after an error it keeps its old contents.
  if (result == WBQ_WAIT_DONE && card_info) {
    card_info[0] = info.registered;
    card_info[1] = info.card_type;
    card_info[2] = info.ovcoin_state;
  }
  return result;
}

int32_t WbqCardmngCardActivate(const char *card_id, int32_t card_type, const char *pin) {
  return started(kCardMngCardActivate, wbq_cardmng_cardactivate(card_id, card_type, 0, pin));
}

int32_t WbqCardmngCardActivateWait(int32_t *status) { return waited(wbq_cardmng_cardactivate_wait(status)); }

int32_t WbqCardmngPlayerLogin(const char *pin) {
  return started(kCardMngPlayerLogin, wbq_cardmng_playerlogin(pin));
}

int32_t WbqCardmngPlayerLoginWait(int32_t *status) { return waited(wbq_cardmng_playerlogin_wait(status)); }

int32_t WbqCardmngPlayerLogout() { return started(kCardMngPlayerLogout, wbq_cardmng_playerlogout()); }

int32_t WbqCardmngPlayerLogoutWait(int32_t *status) { return waited(wbq_cardmng_playerlogout_wait(status)); }

int32_t WbqCardmngBindModel() { return started(kCardMngBindModel, wbq_cardmng_bindmodel(0)); }

int32_t WbqCardmngBindModelWait(int32_t *status) { return waited(wbq_cardmng_bindmodel_wait(status)); }

int32_t GetPendingCardMngKind() { return g_pending_kind; }

// A null pointer brings back the thread delay.
void SetCardMngExitSleep(void (*sleep_ms)(uint32_t milliseconds)) { g_exit_sleep = sleep_ms; }

void WaitCardMngExit() {
  // Blocks the caller until nothing is pending, for at most kCardMngExitPolls rounds of one poll
  // and one pause. With nothing pending it returns at once.
  for (int32_t polls = 0; g_pending_kind != kCardMngNone; ++polls) {
    if (polls >= kCardMngExitPolls) {
      // The trace comes before the clearing, as it has to name the kind that never finished.
      // Clearing it then lets a later call return at once.
      DebugTrace("CardMngExit %d", g_pending_kind);
      WriteDebugDump();
      g_pending_kind = kCardMngNone;
      return;
    }
    poll_pending();
    pause_between_polls();
  }
}
