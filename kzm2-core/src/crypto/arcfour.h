/* Key-stream skipping for the file-system drivers that seek in RC4 data. */
#ifndef KZM_PRIVATE_ARCFOUR_H
#define KZM_PRIVATE_ARCFOUR_H

#include <stdint.h>

#include "kzm-cipher.h"

void arc4_skip(arc4_state *state, uint32_t length);

#endif
