// What the entry-flow scenes and the payment flow call to reach the credit
// library and the game-server request machine: the card manager's starts
// and waits, the credits, the e-money session, the game-server requests of
// the entry and two flags of the play. Main thread only.
//
// The card manager keeps the kind of its last started request until a wait
// of that kind reports anything but busy, so that `WaitCardMngExit` can
// drain it before the entry work is freed. A wait takes a status word the
// caller presets to 6 and answers the library's result: 0 finished, 2 still
// busy, anything else failed. A start answers the library's result, 1 when
// it refused the request.
#ifndef NETWORK_ENTRY_H
#define NETWORK_ENTRY_H

#include <cstdint>

enum {
  kCardMngNone = 0,
  kCardMngInquire = 1,
  kCardMngCardActivate = 2,
  kCardMngPlayerLogin = 3,
  kCardMngPlayerLogout = 4,
  kCardMngBindModel = 5
};

// Kind 1 is the one-play credit; in free play it is read as kind 4.
enum { kCreditKindPlay = 1, kCreditKindFree = 4 };
// A price that cannot be read.
enum { kPriceUnknown = 999 };
// Polls before `WaitCardMngExit` gives up, and its pause between two.
enum { kCardMngExitPolls = 3600, kCardMngExitPollMs = 16 };
// Frames a title waits at least, unless START is pressed.
enum { kMinWaitFrames = 180 };
// Seconds the frozen request holds the player's data on the server.
enum { kGameFrozenSeconds = 900 };
enum { kOvPassShareUrlSize = 256 };

// ---- Card manager ----
int32_t WbqCardmngInquire(const char *card_id, int32_t card_type, int32_t flags);
// card_info: three words (registered, card type, e-money state), written
// when the inquiry ended.
int32_t WbqCardmngInquireWait(int32_t *status, int32_t card_info[3]);
int32_t WbqCardmngCardActivate(const char *card_id, int32_t card_type, const char *pin);
int32_t WbqCardmngCardActivateWait(int32_t *status);
int32_t WbqCardmngPlayerLogin(const char *pin);
int32_t WbqCardmngPlayerLoginWait(int32_t *status);
int32_t WbqCardmngPlayerLogout();
int32_t WbqCardmngPlayerLogoutWait(int32_t *status);
int32_t WbqCardmngBindModel();
int32_t WbqCardmngBindModelWait(int32_t *status);
// The kind whose wait has not reported an end, kCardMngNone when none.
int32_t GetPendingCardMngKind();
// Blocks until the pending request ended, polling its wait; after
// kCardMngExitPolls polls it traces "CardMngExit <kind>", writes the debug
// dump and forgets the request.
void WaitCardMngExit();
// How WaitCardMngExit pauses between two polls (tests); null: the core's
// thread delay.
void SetCardMngExitSleep(void (*sleep_ms)(uint32_t milliseconds));

// ---- Credit ----
// Free play, event operation, or a free first play.
bool IsFreeCreditPlay();
// Whether the credits cover one play of the kind.
bool CreditConfirm(int32_t kind);
void CreditConsume(int32_t kind);
// The credits one play of the kind costs: 0 for kind 1 in free play; the
// option byte for kinds 1 and 5..17; kPriceUnknown for every other kind and
// when the options cannot be read.
int32_t GetPriceByPaymentType(int32_t kind);

// ---- E-money ----
// The library's answer, 0 when it is not positive.
int32_t WbqOvcoinQueryPrice(int32_t kind);
int32_t WbqOvcoinQueryBalance();
// out may be null.
int32_t WbqOvcoinQueryCheckinStatus(int32_t *out);
int32_t WbqOvcoinQuerySessionState();
bool IsOvcoinSessionActive();
void OvcoinCheckoutIfActive();
int32_t WbqOvcoinCheckin(const char *card_id, int32_t card_type, const char *pin);
int32_t WbqOvcoinConsume(int32_t kind);
int32_t WbqOvcoinReauth(const char *pin);
int32_t WbqOvcoinQueryLastNotch();
bool IsOvcoinReauthNeeded();
bool IsOvcoinConsumeWithinLimit();
// The service's status; the library's error code when it cannot be read.
int32_t WbqOvcoinGetStatus();
// The current play's e-money-declined flag.
void SetOvcoinDeclined(int32_t value);
int32_t IsOvcoinDeclined();
// Kinds 4..11 are paid by e-money.
bool IsOvcoinPaymentKind(int32_t kind);

// ---- Game-server requests: a start answers whether it was queued; a
// state is 0 done, 1 running, anything else failed ----
bool RequestGameLoad(const char *card_id);
int32_t GetGameLoadState();
bool RequestGameMusicLoad();
int32_t GetGameMusicLoadState();
bool RequestGameRivalLoad();
int32_t GetGameRivalLoadState();
// Holds the player's data on the server for kGameFrozenSeconds.
bool RequestGameFrozen();
// Lifts the hold RequestGameFrozen asked for; true without one.
bool ReleaseGameFrozen();
int32_t GetGameFrozenState();
int32_t GetGameFrozenResult();
bool RequestGameNew(const char *data);
int32_t GetGameNewState();
bool RequestGameSave();
int32_t GetGameSaveState();

// ---- Other ----
// START pressed this frame, or frames at least kMinWaitFrames.
bool IsMinWaitElapsed(int32_t frames);
// The online service's share URL of the pass, "" when it has none.
const char *GetOvPassShareUrl();

#endif
