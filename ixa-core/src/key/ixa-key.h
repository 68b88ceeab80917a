// The key system as the event classes read it: the character of a key
// code and the modifier keys held down.
#ifndef IXA_KEY_H
#define IXA_KEY_H

#include <stdint.h>

enum { IXA_KEY_MOD_ALT = 1, IXA_KEY_MOD_CTRL = 2, IXA_KEY_MOD_SHIFT = 4 };

// The character of a key code (the shifted one with `shifted` 1); 0 for
// codes of 256 or more and keys without a character.
int32_t ixa_key_char(int32_t key, int32_t shifted);
// Bits of the modifier keys down on the current layer.
int32_t ixa_key_modifiers(void);

#endif
