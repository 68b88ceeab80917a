// The script tween engine: one record per addAween call in a player-wide
// list, advanced once per frame, writing eased values into the target and
// calling the script's callbacks; and the easing curves.
#ifndef IXA_TWEEN_H
#define IXA_TWEEN_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"

enum {
  IXA_EASE_LINEAR = 541,
  IXA_EASE_IN_SINE = 577,
  IXA_EASE_IN_QUAD = 581,
  IXA_EASE_OUT_QUAD = 582,
  IXA_EASE_OUT_IN_QUAD = 584,
  IXA_EASE_IN_FLASH = 585,
  IXA_EASE_OUT_FLASH = 586,
  IXA_EASE_IN_BACK = 607,
  IXA_EASE_OUT_IN_BACK = 610
};

enum {
  IXA_TWEEN_USE_FRAMES = 0x1,
  IXA_TWEEN_ON_START = 0x2,
  IXA_TWEEN_ON_START_PARAMS = 0x4,
  IXA_TWEEN_ON_START_SCOPE = 0x8,
  IXA_TWEEN_ON_UPDATE = 0x10,
  IXA_TWEEN_ON_UPDATE_PARAMS = 0x20,
  IXA_TWEEN_ON_UPDATE_SCOPE = 0x40,
  IXA_TWEEN_ON_COMPLETE = 0x80,
  IXA_TWEEN_ON_COMPLETE_PARAMS = 0x100,
  IXA_TWEEN_ON_COMPLETE_SCOPE = 0x200,
  IXA_TWEEN_STARTED = 0x400,
  IXA_TWEEN_SCRIPT_TRANSITION = 0x800,
  IXA_TWEEN_REMOVE = 0x1000,
  IXA_TWEEN_TRANSITION_PARAMS = 0x2000
};

// A free record has no target. The target is held without a reference:
// its owner releases its tweens when it is destroyed.
typedef struct ixa_tween {
  ixa_object *start_values;
  ixa_object *parameters;
  ixa_object *target;
  uint32_t flags;
  uint32_t tint_multipliers;
  float scale_y_start;
  float start;
  float duration;
  int32_t frame_count;
  uint16_t transition;
  uint8_t strength;
} ixa_tween;

// The static members of the tween class: addAween, removeAweens,
// removeAllAweens and the version queries; -4 for other names.
int32_t ixa_tween_static(ixa_native_call *call);
// The same members read on the class value: their method values.
int32_t ixa_tween_static_get(ixa_native_call *call);

// Frame pass: advances every tween once, completes and forgets finished
// or removed ones.
void ixa_tween_advance_all(void);
// Forgets every tween of an object being destroyed, without callbacks.
void ixa_tween_release_target(ixa_object *target);
// Frees the list and all records (player teardown).
void ixa_tween_list_free(void);
// The number of records in use.
int32_t ixa_tween_count(void);

// The clock tweens measure seconds with; null restores the layer's clock.
typedef float (*ixa_tween_clock)(void);
void ixa_tween_set_clock(ixa_tween_clock clock);
float ixa_tween_now(void);

// Easing of t (0 to 1) by an easing number; false (and linear) for a
// number that is not one.
bool ixa_tween_ease(int32_t transition, uint8_t strength, float t, float *out);
// A transition name; false when the text names none (nothing changed).
bool ixa_tween_parse_transition(const char *text, uint16_t *transition, uint8_t *strength);

#endif
