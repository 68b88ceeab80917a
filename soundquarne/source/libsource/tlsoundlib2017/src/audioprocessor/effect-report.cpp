/*
 * Turns effect result codes into pass or fail: negative codes are logged with their source
 * position, and under a debugger they also stop the process there.
 */
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kzm-log.h"
#include "tlsound-effects.h"

namespace TLSoundLib2017 {
namespace {

bool debugger_attached() {
  FILE *status = std::fopen("/proc/self/status", "r");
  if (!status) return false;
  char line[256];
  bool traced = false;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "TracerPid:", 10) == 0) {
      // The kernel reports 0 here when no process is tracing this one.
      traced = std::atoi(line + 10) != 0;
      break;
    }
  }
  std::fclose(status);
  return traced;
}

}  // namespace

bool CheckEffectResult(int32_t code, const char *source, int line) {
  if (code >= 0) return true;
  log_warning("Sound", "HRESULT CHECK FAILED: %s: line%d HRESULT=%08X", source, line,
              (unsigned)code);
  // Without a debugger SIGTRAP would by default end the process.
  if (debugger_attached()) raise(SIGTRAP);
  return false;
}

int CheckAudioDriverVersion() { return 1; }

}  // namespace TLSoundLib2017
