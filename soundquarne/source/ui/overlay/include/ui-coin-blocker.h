// The coin blocker follows whether coins may be taken: the shop open, no
// free play and the network allowing play. Main thread only.
#ifndef UI_COIN_BLOCKER_H
#define UI_COIN_BLOCKER_H

// Once a second of the cabinet clock, or at once when forced: opens the
// blocker when coins may be accepted and the shop is open, else closes it.
void UpdateCoinBlocker(bool force);

// Whether the network lets the cabinet take coins for play (play allowed,
// or its override); installed by the network information. Without one,
// only the shop and free play decide. Null removes it.
void SetCoinPlayGate(bool (*play_allowed)());

#endif
