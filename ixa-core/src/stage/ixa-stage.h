// The Stage and Stage3D objects of a player (one of each per layer, made on
// first use and released with the layer), their script members, the
// per-frame context request of Stage3D and the stage constant classes.
// Most stage properties are the layer's own fields; the Stage object only
// carries what a display object would: a matrix, a colour transform, two
// flags and its listeners.
#ifndef IXA_STAGE_H
#define IXA_STAGE_H

#include <stdint.h>

#include "ixa-matrix-internal.h"
#include "ixa-matrix44-ops.h"
#include "ixa-native-call.h"
#include "ixa-object.h"

struct ixa_movie_work;

enum {
  IXA_TYPE_STAGE3D = 89,
  IXA_TYPE_STAGE_OBJECT = 96,
  // Flags word A.
  IXA_STAGE_MATRIX_SET = 0x1,
  IXA_STAGE_DOUBLE_CLICK = 0x2,
  // Flags word B.
  IXA_STAGE_CXFORM_SET = 0x2,
  IXA_STAGE_CXFORM_OFFSET = 0x4
};

typedef struct ixa_stage {
  ixa_object header;
  uint16_t flags_a, flags_b;
  ixa_transform *matrix;
  ixaColorTransform *cxform;
} ixa_stage;

typedef struct ixa_stage3d {
  ixa_object header;
  uint8_t context_requested;
} ixa_stage3d;

// The current layer's objects, made on the first call; null without a
// current layer.
ixa_stage *ixa_stage_get(void);
ixa_stage3d *ixa_stage3d_get(void);
// The Stage as an uncounted value (the layer owns it); null without one.
void ixa_stage_set_value(ixa_variant *out);
// Releases the layer's Stage and Stage3D (the layer goes).
void ixa_stage_release_layer(struct ixa_movie_work *m);
// Frees a Stage or Stage3D record (their owner release); true when the
// object was one of them.
bool ixa_stage_object_delete(ixa_object *o);

// The layer's matrix with the Stage's matrix applied inside it, as the
// layer's play works are drawn and hit (16 floats; identity without a
// current layer).
void ixa_stage_get_matrix(float *out);
// The render state's matrix top and colour top take the Stage's matrix
// and colour transform when it has them; nothing for a null stage.
void ixa_stage_apply_transform(const ixa_stage *s);
void ixa_stage_apply_color(const ixa_stage *s);
ixa_transform *ixa_stage_matrix_make(ixa_stage *s);
bool ixa_stage_matrix_is_set(const ixa_stage *s);
void ixa_stage_matrix_set(ixa_stage *s, const ixa_transform *from);
void ixa_stage_matrix_clear(ixa_stage *s);
ixaColorTransform *ixa_stage_cxform_get(ixa_stage *s);
ixaColorTransform *ixa_stage_cxform_make(ixa_stage *s);
void ixa_stage_cxform_set(ixa_stage *s, const ixaColorTransform *from);

// The mouse in stage coordinates (out: x, y) and whether it lies on the
// stage.
void ixa_stage_mouse_position(float *out);
bool ixa_mouse_on_stage(void);

// Script members of Stage (the object may be null: defaults) and Stage3D;
// 0 when the name is theirs, -4 when not.
int32_t ixa_stage_get_member(ixa_stage *s, ixa_native_call *call);
int32_t ixa_stage_set_member(ixa_stage *s, ixa_native_call *call);
int32_t ixa_stage_method(ixa_stage *s, ixa_native_call *call);
int32_t ixa_stage3d_get_member(ixa_stage3d *s, ixa_native_call *call);
int32_t ixa_stage3d_method(ixa_stage3d *s, ixa_native_call *call);
// The Stage's steps of a layer pass (null: no Stage yet), each only when
// it has listeners for them: the pointer (once a frame, while this frame's
// pointer is fresh), keys, frame events and the render event.
void ixa_stage_mouse_dispatch(ixa_stage *s, bool pointer_fresh);
void ixa_stage_key_dispatch(ixa_stage *s);
void ixa_stage_frame_events(ixa_stage *s);
void ixa_stage_render_event(ixa_stage *s);
// Once a frame: a requested context is announced ("context3DCreate").
void ixa_stage3d_update(void);

// Static getters of the constant classes.
int32_t ixa_stage_quality_static(ixa_native_call *call);
int32_t ixa_stage_align_static(ixa_native_call *call);
int32_t ixa_stage_scale_mode_static(ixa_native_call *call);
int32_t ixa_context3d_program_type_static(ixa_native_call *call);
int32_t ixa_context3d_texture_format_static(ixa_native_call *call);
int32_t ixa_context3d_vertex_format_static(ixa_native_call *call);

#endif
