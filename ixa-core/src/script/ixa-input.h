// What the event walks ask of the script runtime's pointer system: the
// mouse transitions of a display object.
#ifndef IXA_INPUT_H
#define IXA_INPUT_H

#include <stdint.h>

#include "ixa-tag.h"

struct ixa_play_work;

// Updates `word` (the object's mouse state word) from the layer's pointer
// and queues the newer dialect's mouse events; 0 when done.
int32_t ixa_mouse_dispatch(struct ixa_play_work *w, uint16_t bits, uint32_t *word);

#endif
