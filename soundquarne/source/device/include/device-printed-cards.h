// The printed cards as the devices meet them: the card printer reports its
// finished jobs and drives the cards once a frame, and the lamps ask how
// many cards wait. The cards sit floors above the devices, so the shell (or
// a test) installs their functions; until then nothing is queued and every
// call does nothing.
#ifndef DEVICE_PRINTED_CARDS_H
#define DEVICE_PRINTED_CARDS_H

#include <cstdint>

struct PrintedCardHooks {
  void (*print_finished)(int32_t job, bool failed, int32_t code);
  void (*update)();                      // the cards' per-frame step
  bool (*add_change_card)();             // false: one is already queued
  void (*render_faces_of)(int32_t kind);
  void (*request_print)(int32_t kind);
  int32_t (*count_any_kind)(int32_t kind);  // 0
};

// Null restores the defaults; a null member keeps its default.
void SetPrintedCardHooks(const PrintedCardHooks *hooks);
// Never null, every member set.
const PrintedCardHooks *PrintedCards();

#endif
