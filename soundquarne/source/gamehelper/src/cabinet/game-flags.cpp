// Game flags other scenes set; plain globals of the main thread.
#include "gamehelper-cabinet.h"

namespace {

// Passes simple state between scenes through setters and getters. Values are stored as given, and
// the two whole-number flags count as set for any nonzero value. Everything starts at zero or
// false. The continue count only goes up until ResetContinueCount is called, and the partner's
// version halves are set separately, so both must be set before they are read as a pair.
int32_t g_game_end_saved;
int32_t g_continues;
int32_t g_special_generator;
bool g_in_test_mode;
int32_t g_partner_major;
int32_t g_partner_minor;

}  // namespace

void SetGameEndSaved(int32_t saved) { g_game_end_saved = saved; }
bool IsGameEndSaved() { return g_game_end_saved != 0; }
void CountContinue() { ++g_continues; }
int32_t GetContinueCount() { return g_continues; }
void ResetContinueCount() { g_continues = 0; }
void SetSpecialGeneratorFlag(int32_t on) { g_special_generator = on; }
bool IsSpecialGeneratorFlag() { return g_special_generator != 0; }
void SetInTestMode(bool on) { g_in_test_mode = on; }
bool IsInTestMode() { return g_in_test_mode; }
void SetPartnerSoftVersionMajor(int32_t major) { g_partner_major = major; }
void SetPartnerSoftVersionMinor(int32_t minor) { g_partner_minor = minor; }
int32_t GetPartnerSoftVersionMajor() { return g_partner_major; }
int32_t GetPartnerSoftVersionMinor() { return g_partner_minor; }
const char *GetEmptyString() { return ""; }
