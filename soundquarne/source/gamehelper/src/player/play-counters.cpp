// The entered and guest play counters, counted where a play passes the
// my room. Main thread only.
#include "gamehelper-player.h"

namespace {

int32_t g_entered_plays = 0;
int32_t g_guest_plays = 0;

}  // namespace

void CountEnteredPlay() { ++g_entered_plays; }
void CountGuestPlay() { ++g_guest_plays; }
int32_t GetEnteredPlayCount() { return g_entered_plays; }
int32_t GetGuestPlayCount() { return g_guest_plays; }
