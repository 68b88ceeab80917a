// Which display object is under the pointer: the mouse focus search over
// a subtree, the point tests of shapes, meshes and vector records, the
// limits masks and clip rectangles put on a hit, and the script methods
// hitTestPoint and hitTestObject.
#ifndef IXA_HIT_H
#define IXA_HIT_H

#include <stdint.h>

#include "ixa-native-call.h"
#include "ixa-play-work.h"

// Shape records stay opaque here: the text module's header names mesh
// constants of its own.
struct ixa_mesh;
struct ixa_mesh_list;
struct ixa_shape;
struct ixa_vg_data;

enum {
  IXA_FOCUS_SINGLE_TARGET = 0x8,
  IXA_FOCUS_WITH_MASK = 0x1,
  IXA_FOCUS_CONTENT = 0x2,
  IXA_METHOD_HIT_TEST_OBJECT = 1137,
  IXA_METHOD_HIT_TEST_POINT = 1138
};

// Point tests in the record's own space; true on a hit.
bool ixa_mesh_check_on_point(const struct ixa_mesh *m, const float *point);
bool ixa_vg_data_check_on_point(const struct ixa_vg_data *r, const float *point);
bool ixa_mesh_list_check_on_point(const struct ixa_mesh_list *l, const float *point);
// The point (world) brought into the shape's space through the current
// model matrix, then tested against the shape.
bool ixa_shape_check_on_point(struct ixa_shape *s, const float *point);
// The same for geometry the host holds, under `matrix`: its rectangle,
// then the host.
bool ixa_host_shape_check_on_point(const ixa_host_shape *s, const float *matrix, const float *point);
// The shape a script drew on the play work, rebuilt and tested.
bool ixa_play_work_graphics_hit(ixa_play_work *w, const float *point);

// The play work with the mouse focus within w's subtree, or null; mode bit
// 3 makes w answer as a single target.
ixa_play_work *ixa_play_work_check_mouse_focus(ixa_play_work *w, const float *point, uint32_t mode);
// The candidate (or a deeper focus target) when the child is hit, else
// null. Flag bit 0 also asks for the child's mask object to be hit.
ixa_play_work *ixa_play_work_check_mouse_focus_core(ixa_play_work *child, ixa_play_work *candidate,
                                                    const float *point, uint32_t flags);
// False when the point lies outside w's mask object, its covering
// clip-depth mask or its clip rectangle.
bool ixa_play_work_check_point_limits(ixa_play_work *w, const float *point);
// True when both have world bounds and they overlap, edges included.
bool ixa_play_work_bounds_overlap(ixa_play_work *a, ixa_play_work *b);

// hitTestPoint and hitTestObject of a display object: 0, or -4 for
// another member.
int32_t ixa_play_work_hit_method(ixa_play_work *w, ixa_native_call *call);

#endif
