// The key system: the host reports key transitions per layer or for all
// layers; each layer (and all layers together) keeps a key state buffer
// with the previous frame beside it, and the frame's transitions are kept
// in one trigger list. Queries answer for the current layer, looking at its
// own buffer first and then at the all-layers one.
#ifndef IXA_KEY_H
#define IXA_KEY_H

#include <stdint.h>

struct ixa_object;

enum { IXA_KEY_MOD_ALT = 1, IXA_KEY_MOD_CTRL = 2, IXA_KEY_MOD_SHIFT = 4 };

// Bits of a key's byte in a state buffer (the previous frame's byte lies
// IXA_KEY_PREVIOUS further on).
enum {
  IXA_KEY_DOWN = 0x20,
  IXA_KEY_WENT_DOWN = 0x80,
  IXA_KEY_WENT_UP = 0x40,
  IXA_KEY_USED = 0x10,
  IXA_KEY_KEPT = 0x07,
  IXA_KEY_CODES = 256,
  IXA_KEY_PREVIOUS = 256,
  IXA_KEY_BUFFER_SIZE = 512
};

// The character of a key code (the shifted one with `shifted` 1); 0 for
// codes of 256 or more and keys without a character.
int32_t ixa_key_char(int32_t key, int32_t shifted);

// Buffers: a layer's (the all-layers one for the all-id), null when it has
// none; created zeroed when missing; aged once a frame.
uint8_t *ixa_key_buffer_get(int32_t layer_id);
uint8_t *ixa_key_buffer_for_layer(int32_t layer_id);
void ixa_key_age_buffer(uint8_t *buffer);

// Queries on the current layer (0 without one or with its key input off;
// all but is-down and the modifiers also 0 while suspended).
bool ixa_key_is_down(int32_t key);
bool ixa_key_went_down(int32_t key);
bool ixa_key_went_down_before(int32_t key);
bool ixa_key_went_up(int32_t key);
bool ixa_key_is_used(int32_t key);
int32_t ixa_key_mark_used(int32_t key);
// Bits of the modifier keys down on the current layer.
int32_t ixa_key_modifiers(void);
// This frame's keys gone down (up) for the current layer or all layers, in
// report order, at most `size`; their count.
int32_t ixa_key_down_list(uint8_t *out, int32_t size);
int32_t ixa_key_up_list(uint8_t *out, int32_t size);
// keyDown, then keyUp events of this frame's keys on a listening object.
void ixa_key_dispatch_events(struct ixa_object *o);

// Player hooks.
void ixa_key_forget_layer(int32_t layer_id);
void ixa_key_clear_triggers(void);
// End of a frame: the all-layers buffer is aged and the triggers dropped.
void ixa_key_frame_end(void);
void ixa_key_reset(void);
void ixa_key_system_term(void);
void ixa_key_set_suspend(bool value);
void ixa_key_debug_dump(void);

#endif
