// Buttons: the pointer status a button keeps from frame to frame, the state
// records (up, over, down) shown as its children, the condition actions
// fired on status changes, and the hit test through its hit-test records.
#ifndef IXA_BUTTON_H
#define IXA_BUTTON_H

#include <stdint.h>

#include "ixa-play-work.h"
#include "ixa-tag.h"

enum {
  IXA_BUTTON_UP = 1,
  IXA_BUTTON_OVER = 2,
  IXA_BUTTON_DOWN = 4,
  IXA_BUTTON_HIT = 8,
  // Member slot of the state word: bit 0 valid, bit 1 over, bit 2
  // pressed, the status from bit 8.
  IXA_BUTTON_STATE_SLOT = 24,
  IXA_BUTTON_NO_DEPTH = 0x3000
};

// Status (0 to 4) after one frame's input, and the state shown for it; an
// unknown status is fatal.
int32_t ixa_button_next_status(int32_t status, bool pressed, bool over);
int32_t ixa_button_display_state(int32_t status, bool pressed, bool over);

// One button record of the character data.
typedef struct ixa_button_record {
  uint32_t flags;
  int16_t depth;
  uint16_t character;
  uint8_t blend;
  float matrix[16];
  float cxform[8];
  const uint8_t *filters;
  uint32_t filters_length;
} ixa_button_record;

// The character data of a button tag, read within its body.
typedef struct ixa_button_data {
  const uint8_t *body;
  uint32_t length;
  uint16_t flags, records, conditions;
} ixa_button_data;

bool ixa_button_data_open(ixa_button_data *d, const ixa_tag *tag);
// Record i, false when it does not lie within the body.
bool ixa_button_data_record(const ixa_button_data *d, int32_t i, ixa_button_record *out);
// Condition i: its bits, key code and action bytes; false when outside.
bool ixa_button_data_condition(const ixa_button_data *d, int32_t i, uint16_t *bits, uint8_t *key,
                               const uint8_t **actions, int32_t *size);

// The per-frame update from the layer's pointer (status, condition
// actions, children); 0.
int32_t ixa_button_update(ixa_play_work *button, const ixa_tag *definition);
// The button when the point hits one of its hit-test records, else null.
ixa_play_work *ixa_button_hit_test(ixa_play_work *button, const ixa_tag *definition, const float *point);
// A key down whose press nothing took yet; the press is taken.
bool ixa_button_key_condition(int32_t key);

#endif
