// Loader threads can meet a fatal error while the main thread draws: the
// first raiser claims the error, fills it in, then publishes it; readers
// see either nothing or the whole error.
#include "ui-system-error.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "app-debug-trace.h"
#include "ui-partner-error.h"

namespace {

constexpr int32_t kLastCategory = 3;

std::atomic<bool> g_claimed{false};
std::atomic<bool> g_shown{false};
char g_code_text[kSystemErrorCodeSize];
char g_message[kSystemErrorMessageSize];

}  // namespace

void ShowSystemError(int32_t category, int32_t code, const char *message) {
  if (g_claimed.exchange(true)) return;
  category = std::clamp(category, 0, kLastCategory);
  std::snprintf(g_code_text, sizeof g_code_text, "CEM:%04d-%04d", (int)category, (int)code);
  std::snprintf(g_message, sizeof g_message, "%s", message ? message : "");
  g_shown.store(true, std::memory_order_release);
  TellPartnerOfError(g_code_text);
  DebugTrace("Err%d-%d", (int)category, (int)code);
  WriteDebugDump();
}

bool IsSystemErrorShown() { return g_shown.load(std::memory_order_acquire); }

const char *GetSystemErrorCodeText() { return IsSystemErrorShown() ? g_code_text : ""; }

const char *GetSystemErrorMessage() { return IsSystemErrorShown() ? g_message : ""; }
