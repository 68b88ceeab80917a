// Script members of play works: the display properties in the units
// scripts see, root, parent and stage, and every other name as an ordinary
// member of the play work's object.
#include <math.h>
#include <string.h>

#include "ixa-button.h"
#include "ixa-display.h"
#include "ixa-drag.h"
#include "ixa-filter-class.h"
#include "ixa-heap.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-matrix44-ops.h"
#include "ixa-movie-work.h"
#include "ixa-play-work.h"
#include "ixa-str32.h"
#include "ixa-script.h"
#include "ixa-sprite.h"
#include "ixa-stage.h"
#include "ixa-text-field.h"

static const char kModule[] = "ixa-play";
enum { kStoredMember = 0x10 };

// Table entries take the argument of their row: an axis (x, y, z: 0, 1,
// 2) or a flag bit.
typedef void (*member_read)(ixa_play_work *w, int32_t arg, ixa_variant *out);
typedef void (*member_write)(ixa_play_work *w, int32_t arg, const ixa_variant *value);

static bool newer(const ixa_play_work *w) { return (w->play_flags & IXA_PLAY_NEWER) != 0; }
// The older dialect counts scales and alpha in percent, both ways.
static float unit_of(const ixa_play_work *w) { return newer(w) ? 1.0f : 100.0f; }
static bool is_3d(const ixa_play_work *w) { return (w->display_flags & IXA_DISPLAY_3D) != 0; }

// A write of a value that is not a valid number changes nothing.
static bool number_of(const ixa_variant *v, float *out) {
  if (!ixa_variant_is_valid_for_number(v)) return false;
  *out = ixa_variant_get_fv(v);
  return isfinite(*out);
}

static float row_length(const ixa_play_work *w, int32_t row) {
  const float *r = w->matrix + 4 * row;
  return sqrtf(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
}

// A row shorter than 1e-7 has no direction: the new scale goes on its diagonal.
static void rescale_row(ixa_play_work *w, int32_t row, float scale) {
  float *r = w->matrix + 4 * row, length = row_length(w, row);
  if (length < 1e-7f) {
    r[0] = r[1] = r[2] = 0;
    r[row] = scale;
  } else {
    for (int i = 0; i < 3; i++) r[i] *= scale / length;
  }
  w->matrix_dirty = 1, w->matrix_identity = 0, w->rotation_stale = 1;
  w->play_flags |= IXA_PLAY_SCRIPT_TRANSFORM;
}

static void read_position(ixa_play_work *w, int32_t axis, ixa_variant *out) {
  ixa_variant_set_double(out, w->matrix[12 + axis]);
}
static void write_position(ixa_play_work *w, int32_t axis, const ixa_variant *v) {
  float f;
  if (number_of(v, &f)) ixa_play_work_set_position(w, axis, f);
}

static void read_scale(ixa_play_work *w, int32_t axis, ixa_variant *out) {
  float s = is_3d(w) ? row_length(w, axis) : axis == 0 ? w->xscale : axis == 1 ? w->yscale : 1.0f;
  ixa_variant_set_double(out, s * unit_of(w));
}
static void write_scale(ixa_play_work *w, int32_t axis, const ixa_variant *v) {
  float f;
  if (!number_of(v, &f)) return;
  f /= unit_of(w);
  if (is_3d(w)) rescale_row(w, axis, f);
  else if (axis < 2) ixa_play_work_set_scale(w, axis, f);
}

static const float kDegreesPerRadian = 57.29578f;

// The three rotations follow the matrix once it changed.
static void refresh_rotations(ixa_play_work *w) {
  if (!w->rotation_stale) return;
  ixaMatrix44 m;
  memcpy(m.m, w->matrix, sizeof m.m);
  ixa_matrix44_get_rotation(&m, w->rotation);
  w->rotation_stale = 0;
}

static void read_axis_rotation(ixa_play_work *w, int32_t axis, ixa_variant *out) {
  refresh_rotations(w);
  ixa_variant_set_double(out, w->rotation[axis] * kDegreesPerRadian);
}

// The rotation rows are rebuilt from the three angles; each row keeps its
// length (the scale is not part of the rotation).
static void write_axis_rotation(ixa_play_work *w, int32_t axis, const ixa_variant *v) {
  float f;
  if (!number_of(v, &f)) return;
  ixa_play_work_make_3d(w);
  refresh_rotations(w);
  w->rotation[axis] = f / kDegreesPerRadian;
  float scale[3] = {row_length(w, 0), row_length(w, 1), row_length(w, 2)};
  ixa_matrix44_from_euler(w->matrix, w->matrix, w->rotation[0], w->rotation[1], w->rotation[2]);
  for (int32_t row = 0; row < 3; row++) rescale_row(w, row, scale[row]);
  w->rotation_stale = 0;
}

static void read_rotation(ixa_play_work *w, int32_t, ixa_variant *out) {
  if (is_3d(w)) return read_axis_rotation(w, 2, out);
  ixa_variant_set_double(out, ixa_play_work_rotation_degrees(w));
}
static void write_rotation(ixa_play_work *w, int32_t, const ixa_variant *v) {
  float f;
  if (is_3d(w)) write_axis_rotation(w, 2, v);
  else if (number_of(v, &f)) ixa_play_work_set_rotation_degrees(w, f);
}

static void read_alpha(ixa_play_work *w, int32_t, ixa_variant *out) {
  ixa_variant_set_double(out, ixa_play_work_alpha(w) * unit_of(w));
}
static void write_alpha(ixa_play_work *w, int32_t, const ixa_variant *v) {
  float f;
  if (number_of(v, &f)) ixa_play_work_set_alpha(w, f / unit_of(w));
}

// Width and height of the bounds in the parent's space (axis 0 or 1).
static float size_of(ixa_play_work *w, int32_t axis) {
  float local[16];
  ixa_play_work_local_matrix(local, w);
  ixa_rect r;
  ixa_rect_empty(&r);
  ixa_play_work_bounds(&r, w, local, false);
  if (ixa_rect_is_empty(&r)) return 0;
  float size = axis == 0 ? r.xmax - r.xmin : r.ymax - r.ymin;
  return size > 0 ? size : 0;
}
static void read_size(ixa_play_work *w, int32_t axis, ixa_variant *out) {
  ixa_variant_set_double(out, size_of(w, axis));
}

// The axis scales to the size; the other axis keeps its size. An axis
// with no unscaled size keeps its scale.
static void write_size(ixa_play_work *w, int32_t axis, const ixa_variant *v) {
  float f;
  if (!number_of(v, &f)) return;
  float scale[2] = {w->xscale, w->yscale};
  float before[2] = {size_of(w, 0), size_of(w, 1)};
  ixa_play_work_set_scale(w, 0, 1);
  ixa_play_work_set_scale(w, 1, 1);
  float unscaled[2] = {size_of(w, 0), size_of(w, 1)};
  float wanted[2] = {before[0], before[1]};
  wanted[axis] = f;
  for (int32_t a = 0; a < 2; a++) ixa_play_work_set_scale(w, a, unscaled[a] > 0 ? wanted[a] / unscaled[a] : scale[a]);
}

static void read_visible(ixa_play_work *w, int32_t, ixa_variant *out) {
  ixa_variant_set_boolean(out, !(w->play_flags & IXA_PLAY_HIDDEN));
}
static void write_visible(ixa_play_work *w, int32_t, const ixa_variant *v) {
  ixa_play_work_set_visible(w, ixa_variant_get_boolean(v));
}

static void read_blend(ixa_play_work *w, int32_t, ixa_variant *out) {
  ixa_variant_set_text(out, ixa_play_work_blend_name(w));
}
static void write_blend(ixa_play_work *w, int32_t, const ixa_variant *v) {
  char buffer[64];
  char *text = ixa_variant_get_string_core(v, buffer, (int32_t)sizeof buffer, 0);
  ixa_play_work_set_blend_name(w, text);
  if (text && text != buffer) ixa_free(text);
}

static void set_bit(uint32_t *word, int32_t bit, bool on) {
  if (on) *word |= (uint32_t)bit;
  else *word &= ~(uint32_t)bit;
}
static void read_display_flag(ixa_play_work *w, int32_t bit, ixa_variant *out) {
  ixa_variant_set_boolean(out, (w->display_flags & (uint32_t)bit) != 0);
}
static void write_display_flag(ixa_play_work *w, int32_t bit, const ixa_variant *v) {
  set_bit(&w->display_flags, bit, ixa_variant_get_boolean(v));
}
static void read_play_flag(ixa_play_work *w, int32_t bit, ixa_variant *out) {
  ixa_variant_set_boolean(out, (w->play_flags & (uint32_t)bit) != 0);
}
static void write_play_flag(ixa_play_work *w, int32_t bit, const ixa_variant *v) {
  set_bit(&w->play_flags, bit, ixa_variant_get_boolean(v));
}

static void read_num_children(ixa_play_work *w, int32_t, ixa_variant *out) {
  ixa_variant_set_integer(out, ixa_container_num_children(w));
}
static void read_is_playing(ixa_play_work *w, int32_t, ixa_variant *out) {
  ixa_variant_set_boolean(out, !(w->play_flags & IXA_PLAY_STOPPED) && ixa_play_work_frame_count(w) > 1);
}
static void read_current_frame(ixa_play_work *w, int32_t, ixa_variant *out) {
  int32_t f = ixa_play_work_content_size(w) ? w->frame - ixa_play_work_scene_start(w, w->frame) + 1 : 0;
  ixa_variant_set_integer(out, f);
}
static void read_total_frames(ixa_play_work *w, int32_t, ixa_variant *out) {
  ixa_variant_set_integer(out, ixa_play_work_frame_count(w));
}
static void read_name(ixa_play_work *w, int32_t, ixa_variant *out) {
  ixa_variant_set_text(out, ixa_play_work_name_text(w));
}
// The newer dialect's name: a level's root clip is always "root1".
static void read_instance_name(ixa_play_work *w, int32_t, ixa_variant *out) {
  ixa_variant_set_text(out, w->depth == 0 ? "root1" : ixa_play_work_name_text(w));
}
static void write_instance_name(ixa_play_work *w, int32_t, const ixa_variant *v) {
  char buffer[256];
  char *text = ixa_variant_get_string_core(v, buffer, (int32_t)sizeof buffer, 0);
  if (text) ixa_play_work_set_name(w, text);
  if (text && text != buffer) ixa_free(text);
}
static void read_mouse(ixa_play_work *w, int32_t axis, ixa_variant *out) {
  float local[2];
  ixa_play_work_mouse_local(local, w);
  ixa_variant_set_double(out, local[axis]);
}
static void read_drop_target(ixa_play_work *w, int32_t, ixa_variant *out) { ixa_play_work_get_drop_target(w, out); }
static void read_target(ixa_play_work *w, int32_t, ixa_variant *out) {
  alignas(4) char path[256];
  ixa_play_work_target_path(w, path, (int32_t)sizeof path);
  ixa_variant_set_text(out, path);
}

// The colour lives on the play work, where the display walk reads it.
static void read_opaque_background(ixa_play_work *w, int32_t, ixa_variant *out) {
  if (w->display_flags & IXA_DISPLAY_OPAQUE_BACKGROUND) ixa_variant_set_integer(out, (int32_t)w->opaque_background);
  else ixa_variant_set_null(out);
}
static void write_opaque_background(ixa_play_work *w, int32_t, const ixa_variant *v) {
  if ((v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && !ixa_variant_get_object(v)) {
    w->display_flags &= ~(uint32_t)IXA_DISPLAY_OPAQUE_BACKGROUND;
    return;
  }
  w->opaque_background = ixa_variant_to_uint32(v);
  w->display_flags |= IXA_DISPLAY_OPAQUE_BACKGROUND;
}

static void read_mask(ixa_play_work *w, int32_t, ixa_variant *out) {
  ixa_play_work *m = w->mask ? w->mask : w->masked;
  if (m) ixa_variant_set_pointer(out, m, m->header.type);
  else ixa_variant_set_null(out);
}

// A display object, or a target path from the layer's first level.
static ixa_play_work *mask_of(ixa_play_work *w, const ixa_variant *v) {
  ixa_movie_work *layer = ixa_layer_current();
  return ixa_play_work_resolve_target(v, w, layer && layer->roots ? layer->roots : w, "mask");
}

static void write_mask(ixa_play_work *w, int32_t, const ixa_variant *v) {
  bool none = (v->tag == IXA_TAG_POINTER || v->tag == IXA_TAG_OBJECT) && !ixa_variant_get_object(v);
  ixa_play_work *m = none ? nullptr : mask_of(w, v);
  ixa_play_work_dissolve_masks(w);
  if (!m || m == w) return;
  ixa_play_work_dissolve_masks(m);
  w->mask = m, m->masked = w;
  w->play_flags |= IXA_PLAY_HAS_MASK;
  m->play_flags |= IXA_PLAY_IS_MASK;
}

// A display object is its own Graphics object; only the classes that
// draw from script have one.
static void read_graphics(ixa_play_work *w, int32_t, ixa_variant *out) {
  enum { kSpriteType = 127 };
  int16_t type = w->header.type;
  bool draws = type == IXA_TYPE_MOVIECLIP || type == kSpriteType || type == IXA_TYPE_SHAPE;
  if (newer(w) && draws) ixa_variant_set_pointer(out, w, IXA_TYPE_GRAPHICS);
  else ixa_value_clear(out);
}
static void read_filters(ixa_play_work *w, int32_t, ixa_variant *out) { ixa_play_work_get_filters(w, out); }
static void write_filters(ixa_play_work *w, int32_t, const ixa_variant *v) { ixa_play_work_set_filters(w, v); }

static const struct member_row {
  const char *name;
  int32_t arg;
  member_read read;
  member_write write;
} kMembers[] = {
    {"x", 0, read_position, write_position},
    {"y", 1, read_position, write_position},
    {"z", 2, read_position, write_position},
    {"scaleX", 0, read_scale, write_scale},
    {"scaleY", 1, read_scale, write_scale},
    {"scaleZ", 2, read_scale, write_scale},
    {"rotation", 2, read_rotation, write_rotation},
    {"rotationX", 0, read_axis_rotation, write_axis_rotation},
    {"rotationY", 1, read_axis_rotation, write_axis_rotation},
    {"rotationZ", 2, read_axis_rotation, write_axis_rotation},
    {"alpha", 0, read_alpha, write_alpha},
    {"width", 0, read_size, write_size},
    {"height", 1, read_size, write_size},
    {"name", 0, read_instance_name, write_instance_name},
    {"mouseX", 0, read_mouse, nullptr},
    {"mouseY", 1, read_mouse, nullptr},
    {"dropTarget", 0, read_drop_target, nullptr},
    {"visible", 0, read_visible, write_visible},
    {"blendMode", 0, read_blend, write_blend},
    {"enabled", IXA_DISPLAY_ENABLED, read_display_flag, write_display_flag},
    {"cacheAsBitmap", IXA_DISPLAY_CACHE_AS_BITMAP, read_display_flag, write_display_flag},
    {"mouseEnabled", IXA_PLAY_MOUSE_ENABLED, read_play_flag, write_play_flag},
    {"mouseChildren", IXA_DISPLAY_MOUSE_CHILDREN, read_display_flag, write_display_flag},
    {"buttonMode", IXA_DISPLAY_BUTTON_MODE, read_display_flag, write_display_flag},
    {"mask", 0, read_mask, write_mask},
    {"opaqueBackground", 0, read_opaque_background, write_opaque_background},
    {"filters", 0, read_filters, write_filters},
    {"numChildren", 0, read_num_children, nullptr},
    {"isPlaying", 0, read_is_playing, nullptr},
    {"currentFrame", 0, read_current_frame, nullptr},
    {"totalFrames", 0, read_total_frames, nullptr},
    {"framesLoaded", 0, read_total_frames, nullptr},
    {"graphics", 0, read_graphics, nullptr},
    {"loaderInfo", 0, ixa_display_loader_info, nullptr},
    // The older dialect's names.
    {"_x", 0, read_position, write_position},
    {"_y", 1, read_position, write_position},
    {"_z", 2, read_position, write_position},
    {"_xscale", 0, read_scale, write_scale},
    {"_yscale", 1, read_scale, write_scale},
    {"_rotation", 2, read_rotation, write_rotation},
    {"_alpha", 0, read_alpha, write_alpha},
    {"_visible", 0, read_visible, write_visible},
    {"_width", 0, read_size, write_size},
    {"_height", 1, read_size, write_size},
    {"_currentframe", 0, read_current_frame, nullptr},
    {"_totalframes", 0, read_total_frames, nullptr},
    {"_framesloaded", 0, read_total_frames, nullptr},
    {"_name", 0, read_name, nullptr},
    {"_xmouse", 0, read_mouse, nullptr},
    {"_ymouse", 1, read_mouse, nullptr},
    {"_target", 0, read_target, nullptr},
    {"_droptarget", 0, read_drop_target, nullptr},
};

// Plain members with the value they read as while unset.
static const struct default_row {
  const char *name;
  int8_t kind;  // 0 boolean, 1 integer, 2 null reference
  int32_t value;
} kDefaults[] = {
    {"doubleClickEnabled", 0, 0}, {"tabEnabled", 0, 0}, {"tabIndex", 1, -1},
    {"useHandCursor", 0, 1},      {"tabChildren", 0, 1}, {"accessibilityProperties", 2, 0},
    {"focusRect", 2, 0},
};

static const char *name_text(const ixa_name_key *name) {
  if (name->id >= 256) return ixa_builtin_name_get(name->id);
  return name->text;
}

static const member_row *find_member(const char *text) {
  for (const member_row &row : kMembers)
    if (text && strcmp(row.name, text) == 0) return &row;
  return nullptr;
}

static bool usable(const ixa_play_work *w, int32_t class_type, const ixa_name_key *name, const char *form) {
  int16_t type = w->header.type;
  bool display = ixa_play_work_display_type(type) && type == class_type;
  if (!display && type != IXA_TYPE_CLASS_STUB) {
    const char *text = name_text(name), *kind = ixa_object_type_class_name(type);
    ixa_log_error(kModule, form, (unsigned)name->id, text ? text : "???", kind ? kind : "???");
    return false;
  }
  return !(w->play_flags & (IXA_PLAY_DEAD | IXA_PLAY_UNLOADED));
}

static void set_work(ixa_variant *out, ixa_play_work *w) { ixa_variant_set_pointer(out, w, w->header.type); }
static void set_stage(ixa_variant *out) { ixa_stage_set_value(out); }
static bool on_stage(const ixa_play_work *w) { return !(w->display_flags & IXA_DISPLAY_OFF_STAGE); }

static void read_root(ixa_play_work *w, ixa_variant *out) {
  if (!newer(w)) return set_work(out, ixa_play_work_root(w));
  for (ixa_play_work *p = w; p; p = p->parent)
    if (p->display_flags & IXA_DISPLAY_LOADED_ROOT) return set_work(out, p);
  ixa_play_work *top = ixa_play_work_top(w);
  if (on_stage(top) && top->depth != 0) return set_stage(out);
  ixa_variant_set_null(out);
}

static void read_parent(ixa_play_work *w, ixa_variant *out) {
  if (w->parent) return set_work(out, w->parent);
  if (!newer(w)) return ixa_value_clear(out);
  if (on_stage(w)) return set_stage(out);
  ixa_variant_set_null(out);
}

// Root, parent and stage come before every other name.
static bool read_family(ixa_play_work *w, const char *text, ixa_variant *out) {
  if (!text) return false;
  if (strcmp(text, "root") == 0) read_root(w, out);
  else if (strcmp(text, "parent") == 0) read_parent(w, out);
  else if (strcmp(text, "stage") == 0 && on_stage(ixa_play_work_root(w))) set_stage(out);
  else if (strcmp(text, "stage") == 0) ixa_variant_set_null(out);
  else return false;
  return true;
}

static bool read_default(ixa_play_work *w, const ixa_name_key *name, const char *text, ixa_variant *out) {
  for (const default_row &row : kDefaults) {
    if (!text || strcmp(row.name, text) != 0) continue;
    ixa_variant fallback = {};
    if (row.kind == 0) ixa_variant_set_boolean(&fallback, row.value);
    else if (row.kind == 1) ixa_variant_set_integer(&fallback, row.value);
    else ixa_variant_set_null(&fallback);
    ixa_object_read_value(&w->header, name, out, &fallback);
    return true;
  }
  return false;
}

// Text fields answer their own names first.
static int32_t text_field_name(const ixa_play_work *w, const ixa_name_key *name) {
  if (w->header.type != IXA_TYPE_TEXT_FIELD) return 0;
  return name->id >= IXA_NAME_FIRST ? name->id : ixa_script_name_id(name_text(name));
}

// Members a display class adds to every display object's.
static int32_t class_get_member(ixa_play_work *w, ixa_property_request *r) {
  if (w->header.type == IXA_TYPE_BITMAP) return ixa_bitmap_get_member(w, r);
  if (w->header.type == IXA_TYPE_STATIC_TEXT) return ixa_static_text_get_member(w, r);
  return -4;
}

int32_t ixa_play_work_get_member(ixa_play_work *w, int32_t class_type, ixa_property_request *r) {
  if (!usable(w, class_type, &r->name, "get member[%#x:%s] from %s work error.")) return IXA_E_ID;
  if (w->header.type != IXA_TYPE_TEXT_FIELD) return ixa_play_work_get_display_member(w, r);
  int32_t text_name = text_field_name(w, &r->name);
  if (text_name && ixa_text_get_member(w, text_name, r->result) == IXA_OK) return IXA_OK;
  return ixa_text_member_fallback(w, r);
}

int32_t ixa_play_work_get_display_member(ixa_play_work *w, ixa_property_request *r) {
  if (int32_t own = class_get_member(w, r); own != -4) return own;
  const char *text = name_text(&r->name);
  if (read_family(w, text, r->result)) return IXA_OK;
  if (const member_row *row = find_member(text)) {
    row->read(w, row->arg, r->result);
    return IXA_OK;
  }
  if (read_default(w, &r->name, text, r->result)) return IXA_OK;
  if (ixa_button_get_state_member(w, &r->name, r->result) == 0) return IXA_OK;
  return ixa_object_get_member(&w->header, &w->header, &r->name, r->result);
}

int32_t ixa_play_work_set_member(ixa_play_work *w, int32_t class_type, ixa_property_request *r) {
  if (!usable(w, class_type, &r->name, "set member[%#x:%s] to %s work error.")) return IXA_E_ID;
  int32_t text_name = text_field_name(w, &r->name);
  if (text_name && ixa_text_set_member(w, text_name, r->value) == IXA_OK) return IXA_OK;
  if (w->header.type == IXA_TYPE_BITMAP && ixa_bitmap_set_member(w, r) == IXA_OK) return IXA_OK;
  const member_row *row = find_member(name_text(&r->name));
  if (row && row->write) {
    row->write(w, row->arg, r->value);
    return IXA_OK;
  }
  if (ixa_button_set_state_member(w, &r->name, r->value) == 0) return IXA_OK;
  return ixa_play_work_store_member(w, &r->name, r->value);
}

int32_t ixa_play_work_store_member(ixa_play_work *w, const ixa_name_key *name, ixa_variant *value) {
  return ixa_object_store_member(&w->header, name, value, IXA_COPY_SHARE, true, kStoredMember, 0) ? IXA_OK
                                                                                                  : IXA_E_ID;
}
