// Display-object containers: the child lists scripts see (a null container
// is the Stage, whose children are the current layer's root list), the tree
// operations re-parenting rests on, the lookups of children by index and by
// name, and the DisplayObjectContainer methods.
#ifndef IXA_SPRITE_H
#define IXA_SPRITE_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-play-work.h"

enum { IXA_TYPE_STAGE = 96, IXA_TYPE_CONTAINER = 130 };

// Tree operations.
void ixa_play_work_detach(ixa_play_work *w);
void ixa_play_work_detach_children(ixa_play_work *w);
void ixa_play_work_set_child_last(ixa_play_work *parent, ixa_play_work *child);
void ixa_container_append_child(ixa_play_work *container, ixa_play_work *child);
// An index past the end (or negative) puts the child first.
void ixa_container_insert_child(ixa_play_work *container, ixa_play_work *child, int32_t index);
// Parks an object without a parent in the root list: at the head when the
// head is parked, else at the end.
void ixa_play_work_register_unparented(ixa_play_work *w);
bool ixa_play_work_is_parked(const ixa_play_work *w);
// Whether the top reached through the parent links is in the root list and
// not parked.
bool ixa_play_work_on_stage(ixa_play_work *w);

// Children by index: hidden (removed) ones are not counted.
int32_t ixa_container_num_children(ixa_play_work *container);
int32_t ixa_container_child_index(ixa_play_work *container, const ixa_play_work *child);
ixa_play_work *ixa_container_child_at(ixa_play_work *container, int32_t index);
// Whether `w` is the container or lies in its subtree (for the Stage: in
// any tree of the root list).
bool ixa_container_contains_work(ixa_play_work *container, const ixa_play_work *w);

// Children by name, searched from a first child along the siblings.
ixa_play_work *ixa_play_work_find_child_by_name_id(ixa_play_work *first, int32_t name_id);
ixa_play_work *ixa_play_work_find_child_by_name(ixa_play_work *first, const char *name);
ixa_play_work *ixa_play_work_find_named_child(ixa_play_work *w, const char *name);
ixa_play_work *ixa_play_work_find_child_by_member(ixa_play_work *container, int32_t name_id, const char *name);
// '-' and '_' compare equal; only children without an instance name.
ixa_play_work *ixa_play_work_find_child_by_path_name(ixa_play_work *container, const char *name);
// Members of the container referring to the child become null.
void ixa_object_clear_member_refs(ixa_play_work *container, ixa_play_work *child);

// The DisplayObjectContainer methods (0, -4 for another name, or the
// status of an event dispatch that failed) and numChildren.
int32_t ixa_container_method(ixa_play_work *container, ixa_native_call *call);
int32_t ixa_container_get_num_children(ixa_play_work *container, ixa_native_call *call);

// Sprite, Shape and Bitmap made by script (type = class id): parked in the
// layer's root list; a Bitmap takes its first argument as "bitmapData".
int32_t ixa_display_object_construct(int32_t type, ixa_native_call *call);
// Bitmap "bitmapData": a BitmapData shows its image (a value error, and no
// change, when it has none); null or undefined removes the image and the
// member; another value is reported and does the same.
void ixa_bitmap_set_bitmap_data(ixa_play_work *w, ixa_variant *value, int32_t access);
// Bitmap "bitmapData" and "smoothing", and a static text's "text": 0, or
// -4 for another name.
int32_t ixa_bitmap_get_member(ixa_play_work *w, ixa_property_request *r);
int32_t ixa_bitmap_set_member(ixa_play_work *w, ixa_property_request *r);
int32_t ixa_static_text_get_member(ixa_play_work *w, ixa_property_request *r);

#endif
