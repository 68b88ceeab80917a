// The auto-play mask. Only its low four bits mean anything; the developer
// keys may flip a fifth, which nothing reads.
#include "play-auto-play.h"

namespace {
int32_t g_autoPlayMask = 0;
}

int32_t GetAutoPlayMask() { return g_autoPlayMask; }
void SetAutoPlayMask(int32_t mask) { g_autoPlayMask = mask; }
void SetAutoPlayAll(bool on) { g_autoPlayMask = on ? kAutoPlayAll : 0; }
bool IsAutoPlayAll(int32_t bits) { return (g_autoPlayMask & bits) == bits; }
bool IsAutoPlayAny(int32_t bits) { return (g_autoPlayMask & bits) != 0; }
