// Shared pieces of the tween engine's files: member names, target
// property access and the record list.
#ifndef IXA_TWEEN_INTERNAL_H
#define IXA_TWEEN_INTERNAL_H

#include "ixa-tween.h"

extern const char kTweenClass[];

// Slots of the two script objects besides the tweened properties.
// Keys share the member kind byte, so they keep clear of the kinds.
enum { kKeyOldText = 0x60, kKeyNewText = 0x60, kKeyShownLength = 0x61 };

// A member key of a name (built-in id when there is one, else the padded
// text in `buffer`, 64 bytes).
ixa_name_key ixa_tween_key(const char *name, char *buffer);
// The colour-transform term a name tweens (0-3 multipliers red to alpha,
// 4-7 offsets), or -1.
int32_t ixa_tween_color_term(const char *name);
// The name of a member record.
const char *ixa_tween_member_name(const ixa_member *m);
// Reads and writes a property of a target (display objects through their
// play work members, other objects through their member table).
int32_t ixa_tween_read_property(ixa_object *target, const char *name, ixa_variant *out);
int32_t ixa_tween_write_property(ixa_object *target, const char *name, ixa_variant *value);
// Whether a value is a script function (a method closure).
bool ixa_tween_is_function(const ixa_variant *v);
// The live named member of an object, or null; its number, or 0.
ixa_member *ixa_tween_find(ixa_object *o, const char *name);
float ixa_tween_number(ixa_object *o, const char *name);
int32_t ixa_tween_active_count(ixa_object *o);

// Advances one tween; true when it finished. The record may have been
// released by a callback when it returns (target null).
bool ixa_tween_advance(ixa_tween *tw);
// Runs a callback (onStart, onUpdate, onComplete) when it is set.
void ixa_tween_callback(ixa_tween *tw, const char *name, uint32_t flag);
// Frees both objects and clears the record.
void ixa_tween_release(ixa_tween *tw);

#endif
