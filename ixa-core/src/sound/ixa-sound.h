// The sound system: the player mixes nothing, it drives the host's sounds
// by name. Timeline start-sound tags with their volume envelopes, button
// sounds and the script classes Sound, SoundChannel, SoundTransform and
// asdlib all end in the host's sound callbacks, made only while the
// current layer has its sound flag. Three player-wide lists (envelope
// plays, Sound objects, SoundChannel objects) are stepped at frame begin.
#ifndef IXA_SOUND_H
#define IXA_SOUND_H

#include <stdint.h>

#include "ixa-data.h"
#include "ixa-native-call.h"
#include "ixa-object.h"

enum {
  IXA_TYPE_SOUND = 33,
  IXA_TYPE_SOUND_CHANNEL = 61,
  IXA_TYPE_SOUND_TRANSFORM = 154,
  // Member items of Sound and SoundChannel objects.
  IXA_SOUND_URL_SLOT = 16,
  IXA_SOUND_NAME_SLOT = 29,
  IXA_SOUND_PLAYED_SLOT = 30,
  // Playing: the start time on the layer clock, or -1 once the host has
  // said the sound plays; absent when stopped.
  IXA_SOUND_START_SLOT = 32,
  // Made by asdlib and owned by the sound system.
  IXA_SOUND_OWNED_SLOT = 52,
  // Object flag of a Sound whose "complete" event is still to come.
  IXA_SOUND_COMPLETE_PENDING = 0x1
};

// The SoundTransform record: a 16-bit count of further holders first, as
// the generic share counts it.
typedef struct ixa_sound_transform {
  int16_t refs;
  float volume;
} ixa_sound_transform;

// Installs the SoundTransform release and the Sound value copy.
void ixa_sound_init(void);

// The sound name of a sound character of the data, or null when the id
// names none (or its name lies outside the data).
const char *ixa_sound_character_name(uint16_t id, const ixa_data *data);
// A timeline start-sound tag: the sound starts and its envelope, when it
// has points, is played out by the frame passes.
void ixa_sound_start_tag(const ixa_tag *tag, const ixa_data *data);
// A button sound: the character's sound starts (while the layer's sound
// flag is set); -4 when the id names no sound character of the data.
int32_t ixa_sound_play_character(int32_t character_id, ixa_data *data);

// The pass at frame begin: envelope steps, pending "complete" events of
// Sound objects and "soundComplete" of channels that stopped playing.
void ixa_sound_system_frame_begin(void);
// The layer goes: its envelope plays and owned objects are freed, other
// objects of it reported, and all of them leave the lists.
void ixa_sound_system_remove_layer(int32_t layer_id);
// At player term: reports what remains and frees the lists; 0, or -11 when
// anything remained.
int32_t ixa_sound_system_term(void);
void ixa_sound_system_debug_dump(void);

// A Sound or SoundChannel object entered in its list (null when none could
// be made); a freed one leaves its list through ixa_sound_object_forget.
ixa_object *ixa_sound_object_new(int16_t type);
void ixa_sound_object_forget(ixa_object *o);
// Sound and SoundChannel objects (both lists) that are owned by the sound
// system, or all of them, lose their playing mark; with a name only those
// playing that sound.
void ixa_sound_objects_stop(const char *name, bool owned_only);

// Whether host sound calls are made: the current layer's sound flag.
bool ixa_sound_enabled(void);
// A text member item (null when absent).
const char *ixa_sound_slot_text(ixa_object *o, uint8_t slot);
void ixa_sound_set_slot_text(ixa_object *o, uint8_t slot, const char *text);
void ixa_sound_set_slot_float(ixa_object *o, uint8_t slot, float value);

// The classes' handlers: 0 for their names, -4 for others.
int32_t ixa_sound_new(ixa_native_call *call);
int32_t ixa_sound_method(ixa_object *sound, ixa_native_call *call);
int32_t ixa_sound_channel_get(ixa_object *channel, ixa_native_call *call);
int32_t ixa_sound_channel_set(ixa_object *channel, ixa_native_call *call);
int32_t ixa_sound_channel_method(ixa_object *channel, ixa_native_call *call);
int32_t ixa_sound_transform_new(ixa_native_call *call);
int32_t ixa_sound_transform_get(ixa_sound_transform *transform, ixa_native_call *call);
int32_t ixa_sound_transform_set(ixa_sound_transform *transform, ixa_native_call *call);

#endif
