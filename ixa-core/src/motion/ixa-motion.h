// Motion data of exported timeline animations: per-frame keyframe records,
// the MotionBase object that fills them from property arrays, and the
// KeyframeBase members that read them back.
#ifndef IXA_MOTION_H
#define IXA_MOTION_H

#include <math.h>
#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-object.h"

enum {
  IXA_TYPE_MOTION = 158,
  IXA_TYPE_KEYFRAME = 159,
  IXA_NAME_NORMAL = 526,
  IXA_NAME_COLOR_MATRIX_FILTER = 2841,
  IXA_NAME_DROP_SHADOW_FILTER = 2938
};

// Keyframes keep rotations in radians and skews in degrees.
static const float IXA_RADIANS_PER_DEGREE = 2.0f * (float)M_PI / 360.0f;

// Keyframe flags A.
enum {
  IXA_KEY_MATRIX3D = 0x1,
  IXA_KEY_TINT_COLOR = 0x2,
  IXA_KEY_TINT_MULTIPLIER = 0x4,
  IXA_KEY_BRIGHTNESS = 0x8
};
// Keyframe flags B.
enum {
  IXA_KEY_ROTATION_X = 0x1,
  IXA_KEY_ROTATION_Y = 0x2,
  IXA_KEY_ROTATION_Z = 0x4,
  IXA_KEY_SCALE_X = 0x8,
  IXA_KEY_SCALE_Y = 0x10,
  IXA_KEY_SKEW_X = 0x20,
  IXA_KEY_SKEW_Y = 0x40
};
// Keyframe flags C.
enum { IXA_KEY_BLANK = 0x1, IXA_KEY_VISIBLE = 0x2, IXA_KEY_HIDDEN = 0x4, IXA_KEY_CACHE_AS_BITMAP = 0x8 };

// Colour channels c are 0 blue, 1 green, 2 red, 3 alpha: channel bit c marks
// the multiplier, bit 4 + c the offset.
typedef struct ixa_keyframe {
  int16_t count;
  uint16_t blend_mode;
  int16_t index;
  uint8_t flags_a;
  uint8_t flags_b;
  uint8_t channels;
  uint8_t flags_c;
  uint8_t filter_count;
  float x, y, z;
  float tint_multiplier;
  float scale_x, scale_y;
  float skew_x, skew_y;
  float rotation_x, rotation_y, rotation_z;
  float brightness;
  float matrix3d[16];
  uint8_t multipliers[4];
  // The four offset bytes, or the tint colour 0xRRGGBB with flags A bit 1.
  uint32_t offsets;
  uint8_t **filters;
} ixa_keyframe;

// Motion flags.
enum {
  IXA_MOTION_OVERRIDE_SCALE = 0x1,
  IXA_MOTION_OVERRIDE_SKEW = 0x2,
  IXA_MOTION_OVERRIDE_ROTATE = 0x4,
  IXA_MOTION_3D = 0x8,
  IXA_MOTION_INITIAL_POSITION = 0x10,
  IXA_MOTION_TRANSFORMATION_POINT = 0x20
};

typedef struct ixa_motion {
  ixa_object header;
  float point_x, point_y;
  uint16_t keyframe_count;
  float initial[3];
  int16_t span_start;
  uint16_t duration;
  uint8_t flags;
  float scale;
  int16_t filter_frames[2];
  int32_t filter_class_count;
  uint16_t *filter_classes;
  ixa_keyframe **keyframes;
} ixa_motion;

// Keyframe records (one reference each); release answers -6 while
// references remain and 0 once the record's contents are freed.
ixa_keyframe *ixa_keyframe_new(int32_t index);
int32_t ixa_keyframe_release(ixa_keyframe *k);
// A keyframe member by name into `result`; -4 for a name it does not know.
int32_t ixa_keyframe_read(ixa_keyframe *k, const char *name, ixa_variant *result);
int32_t ixa_keyframe_get_member(ixa_keyframe *k, ixa_native_call *call);
// The value to store is the call's result.
int32_t ixa_keyframe_set_member(ixa_keyframe *k, ixa_native_call *call);
// The keyframe's colour as a new ColorTransform, or null when it has none.
ixa_object *ixa_keyframe_color_transform(const ixa_keyframe *k);

// Keyframe filters. Check makes the records follow the motion's filter
// class list (`count` built-in name ids); an unknown class abandons the
// work before the keyframe changes.
void ixa_keyframe_base_check_filters(ixa_keyframe *k, int32_t count, const uint16_t *classes);
void ixa_keyframe_free_filters(ixa_keyframe *k);
// One value of a keyframe filter record by its built-in name id; -4 for a
// name the record's kind does not take.
int32_t ixa_keyframe_filter_set(uint8_t *record, int32_t name_id, const ixa_variant *value);
// A new Array of script filter objects made from the keyframe's records.
ixa_object *ixa_keyframe_base_get_filters_array(const ixa_keyframe *k);

// new MotionBase() into the call's result; the coordinate scale is the
// running data's.
int32_t ixa_motion_construct(ixa_native_call *call);
int32_t ixa_motion_get_member(ixa_motion *m, ixa_native_call *call);
int32_t ixa_motion_set_member(ixa_motion *m, ixa_native_call *call);
int32_t ixa_motion_method(ixa_motion *m, ixa_native_call *call);
int32_t ixa_motion_release(ixa_motion *m);
// The motion of a value, or null.
ixa_motion *ixa_motion_of(const ixa_variant *value);
// The motion's length in frames (never below its keyframe count).
int32_t ixa_motion_duration(const ixa_motion *m);
// The coordinate scale of the calling script's loaded data (1 without).
float ixa_motion_data_scale(const ixa_native_call *call);
// The keyframe at a frame index, or null.
ixa_keyframe *ixa_motion_keyframe(const ixa_motion *m, int32_t index);

// Animators play a motion on a target child of a parent clip, in step with
// the parent's timeline.
enum {
  IXA_TYPE_ANIMATOR = 161,
  IXA_NAME_ENTER_FRAME = 2689,
  IXA_NAME_FRAME_CONSTRUCTED = 2711
};

struct ixa_play_work;

typedef struct ixa_animator {
  int16_t count;
  uint8_t registered;
  uint8_t playing;
  uint8_t apply_transform;
  uint16_t frame_event;
  int16_t current_frame;
  int16_t last_keyframe;
  int16_t start_frame;
  int16_t end_frame;
  float point[3];
  uint16_t loops_done;
  uint16_t repeat_count;
  float initial[3];
  float scale;
  char *target_name;
  // The motion or motion array is held by a share; targets are play works
  // whose owners outlive the animator's entry (released with the parent).
  ixa_motion *motion;
  ixa_object *motion_array;
  struct ixa_play_work *target;
  struct ixa_play_work *target_parent;
  // The target was found by name (forgotten again on rewind).
  uint8_t target_by_name;
} ixa_animator;

int32_t ixa_animator_construct(ixa_native_call *call);
int32_t ixa_animator_get_member(ixa_animator *a, ixa_native_call *call);
int32_t ixa_animator_set_member(ixa_animator *a, ixa_native_call *call);
int32_t ixa_animator_release(ixa_animator *a);
// registerParentFrameHandler and processCurrentFrame; -4 for other names.
int32_t ixa_animator_static(ixa_native_call *call);
// The same names read on the AnimatorBase class value: their method values.
int32_t ixa_animator_static_get(ixa_native_call *call);
// Shows a motion frame (no change for the frame already shown).
int32_t ixa_animator_goto(ixa_animator *a, int32_t frame);
// The frame pass over every registered parent; script errors are answered.
int32_t ixa_animator_frame_pass(void);
void ixa_animator_release_parent(struct ixa_play_work *parent);
// A target being destroyed: animators showing on it stop and forget it.
void ixa_animator_forget_target(struct ixa_play_work *target);
void ixa_animator_registry_free(void);

// Installs the release operations of both record types.
void ixa_motion_init(void);

#endif
