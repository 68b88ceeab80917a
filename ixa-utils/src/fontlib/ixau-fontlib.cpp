// The font library until fonts can be entered: it only knows whether it
// runs. Packages with font lists are refused by the package read, so no
// package ever holds codes here.
#include "fontlib/ixau-fontlib.h"

#include "ixa-utils.h"
#include "log/ixau-log.h"

namespace {

bool fontlib_running;

}  // namespace

void ixau_fontlib_create(uint8_t) {
  if (fontlib_running) ixau_log_fatal("ixau-fontlib", "fontlib system already running");
  fontlib_running = true;
}

int32_t ixau_fontlib_term(void) {
  if (!fontlib_running) return IXAU_E_FONTLIB;
  fontlib_running = false;
  return IXAU_OK;
}

int32_t ixau_fontlib_slot_count(void) { return 0; }

int32_t ixau_fontlib_package_font_count(int32_t) { return 0; }

void ixau_fontlib_remove_package(int32_t) {}
