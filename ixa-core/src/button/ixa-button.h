// Buttons: the pointer status a button keeps from frame to frame, the state
// records (up, over, down) shown as its children, the condition actions
// fired on status changes, and the hit test through its hit-test records.
#ifndef IXA_BUTTON_H
#define IXA_BUTTON_H

#include <stdint.h>

#include "ixa-native-call.h"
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
  IXA_BUTTON_NO_DEPTH = 0x3000,
  // Script-made buttons: the objects given for upState, overState,
  // downState and hitTestState, and the name id of the state shown.
  IXA_BUTTON_UP_STATE_SLOT = 66,
  IXA_BUTTON_SHOWN_SLOT = 74,
  IXA_NAME_UP_STATE = 330,
  IXA_NAME_HIT_TEST_STATE = 333,
  IXA_CLASS_SIMPLE_BUTTON = 269,
  IXA_BUTTON_SOUNDS = 4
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
// Sound entry i (0 to 3): its sound id and sound-info record (null when the
// entry has none); false when the data has no such entry.
bool ixa_button_data_sound(const ixa_button_data *d, int32_t i, uint16_t *sound, const uint8_t **info);

// The sound entry the move from status s to n plays (o: the pointer was
// over before), or -1.
int32_t ixa_button_sound_entry(int32_t s, int32_t n, bool o);
// Whether condition bit `bit` holds for the move from s to n (over: the
// pointer is over now; the key bit asks the key system).
bool ixa_button_condition_holds(int32_t bit, int32_t s, int32_t n, bool o, bool over, uint8_t key);

// The per-frame update from the layer's pointer (status, condition
// actions, children); 0.
int32_t ixa_button_update(ixa_play_work *button, const ixa_tag *definition);
// The button when the point hits one of its hit-test records, else null.
ixa_play_work *ixa_button_hit_test(ixa_play_work *button, const ixa_tag *definition, const float *point);
// A key down whose press nothing took yet; the press is taken.
bool ixa_button_key_condition(int32_t key);

// SimpleButton objects made by script: the constructor (up, over, down,
// hit test objects), the state members of script-made and timeline buttons
// (0, or -4 when the name is not one or the button has none), the state
// object shown for a status, and the hit test through hitTestState.
int32_t ixa_simple_button_new(ixa_native_call *call);
int32_t ixa_button_get_state_member(ixa_play_work *button, const ixa_name_key *name, ixa_variant *result);
int32_t ixa_button_set_state_member(ixa_play_work *button, const ixa_name_key *name, const ixa_variant *value);
bool ixa_button_is_script_made(ixa_play_work *button);
void ixa_button_show_script_state(ixa_play_work *button, int32_t status);
ixa_play_work *ixa_button_script_hit_test(ixa_play_work *button, const float *point);

#endif
