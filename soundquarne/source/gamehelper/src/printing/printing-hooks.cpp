// The printed cards' outside services and their defaults: no printer (a
// job is refused), no face renderer (the slot fails), events dropped.
#include "printing/printing-hooks.h"

#include <ctime>

#include "gamedata-manager.h"

namespace {

// Keeps one table of service functions that the slot code calls through RealGeneratorServices. A
// default fills each member the installer leaves null, so callers need no null checks. The
// refusing printer still drives the normal path: its job id of -1 makes
// StartRealGeneratorSlotPrint fail the slot.
int32_t refuse_job(const PrintImage *) { return -1; }

bool no_renderer(RealGeneratorSlot *slot) {
  SetRealGeneratorSlotState(slot, kSlotFailed);
  return false;
}

void nothing_held(RealGeneratorSlot *) {}
void drop_event(uint32_t) {}

uint32_t monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The 32-bit result wraps after about 49.7 days and then reads as a clock that went back.
  return (uint32_t)((uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u);
}

constexpr RealGeneratorHooks kDefaults = {refuse_job, no_renderer, nothing_held, drop_event,
                                          monotonic_ms};
RealGeneratorHooks g_hooks = kDefaults;

}  // namespace

void SetRealGeneratorHooks(const RealGeneratorHooks *hooks) {
  // Starting from the defaults keeps members of an earlier installation from surviving.
  g_hooks = kDefaults;
  if (!hooks) return;
  if (hooks->print_image) g_hooks.print_image = hooks->print_image;
  if (hooks->render_face) g_hooks.render_face = hooks->render_face;
  if (hooks->release_face) g_hooks.release_face = hooks->release_face;
  if (hooks->send_pcb_event) g_hooks.send_pcb_event = hooks->send_pcb_event;
  if (hooks->now_ms) g_hooks.now_ms = hooks->now_ms;
}

const RealGeneratorHooks *RealGeneratorServices() { return &g_hooks; }

CRealGeneratorGameData *RealGeneratorData() { return GetRealGeneratorGameData(); }

void ReleaseRealGeneratorFace(RealGeneratorSlot *slot) {
  // The hook runs before the reset so that the slot still holds its image.
  g_hooks.release_face(slot);
  slot->print_image.image.reset();
  slot->print_image.overcoat_type = 0;
  slot->print_image.overcoat_param = 0.75f;
  slot->print_image.mask_number = -1;
}
