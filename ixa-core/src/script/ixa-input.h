// What the event walks ask of the script runtime's pointer and key systems:
// the mouse transitions of a display object, a button's pointer handling,
// and the keys pressed and released in this tick.
#ifndef IXA_INPUT_H
#define IXA_INPUT_H

#include <stdint.h>

#include "ixa-tag.h"

struct ixa_play_work;

// Updates `word` (the object's mouse state word) from the layer's pointer
// and queues the newer dialect's mouse events; 0 when done.
int32_t ixa_mouse_dispatch(struct ixa_play_work *w, uint16_t bits, uint32_t *word);
// A button's pointer handling (its definition tag, or null for a button
// made by a script); 0 when done.
int32_t ixa_button_mouse_update(struct ixa_play_work *button, const ixa_tag *definition);

#endif
