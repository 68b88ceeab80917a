// The member handlers of the player's native classes by class id: the
// class library's getters, setters and method switches, each answering 0
// for its members and -4 for other names.
#include "ixa-abc-native.h"

#include "ixa-array.h"
#include "ixa-bytearray.h"
#include "ixa-date.h"
#include "ixa-error.h"
#include "ixa-event.h"
#include "ixa-filter-class.h"
#include "ixa-geom.h"
#include "ixa-graphics-data.h"
#include "ixa-loader.h"
#include "ixa-motion.h"
#include "ixa-namespace.h"
#include "ixa-proxy.h"
#include "ixa-regexp.h"
#include "ixa-text-format.h"
#include "ixa-stage.h"
#include "ixa-sound.h"
#include "ixa-xml.h"

// Routes a get, set or call on a native object to the handler for its class id. The three public
// entry points look the id up in kClasses with find, then pass the matching column to run, which
// calls the handler or answers -4 when that column is null. The handler's own answer goes back
// unchanged. Handlers expect different record types, so small template adapters give them one
// common signature. The table is constant and the lookup keeps no state, so calls need no set-up
// and may come in any order.
typedef int32_t (*member_fn)(void *record, ixa_native_call *call);

// Adapts a typed handler to member_fn. The handler is a template argument, so each one gets an
// adapter function of its own that can sit in a constant table.
template <typename T, int32_t (*F)(T *, ixa_native_call *)>
static int32_t on(void *record, ixa_native_call *call) {
  // The cast is unchecked: T has to be the type the caller's record really has for that class id,
  // or the handler reads the wrong layout.
  return F((T *)record, call);
}

// One row of the table. A null handler is a valid entry and means that the class answers -4 to
// that kind of access.
typedef struct native_class {
  int16_t id;
  member_fn get;
  member_fn set;
  member_fn call;
} native_class;

// Ids that use this macro share the same three handlers, which are not passed the class id; they
// have only the record and the call to go by.
#define EVENT_CLASS(id) \
  {id, on<ixa_object, ixa_event_get_member>, on<ixa_object, ixa_event_set_member>, on<ixa_object, ixa_event_method>}
// Only reading is handled: setting or calling a member on these ids ends in -4.
#define ERROR_CLASS(id) {id, on<ixa_object, ixa_error_get>, nullptr, nullptr}
#define FILTER_CLASS(id) \
  {id, on<ixa_object, ixa_filter_get_member>, on<ixa_object, ixa_filter_set_member>, on<ixa_object, ixa_filter_method>}

// The graphics data handlers read the record through its value.
template <int32_t Type, int32_t (*F)(const ixa_variant *, ixa_native_call *)>
static int32_t on_data(void *record, ixa_native_call *call) {
  // The wrapping value lives on the C++ stack for this one call and merely points at the record,
  // so a handler must not keep its address.
  ixa_variant self = {};
  ixa_variant_set_pointer(&self, record, Type);
  return F(&self, call);
}
// TextFormat members by name id; the record is the object's payload.
static int32_t text_format_get(void *record, ixa_native_call *call) {
  // Members are matched by name id alone. The call's text is not passed on, so a name has to carry
  // its id before it gets here.
  return ixa_text_format_get_member((ixa_text_format *)record, call->name_id, call->result);
}
static int32_t text_format_set(void *record, ixa_native_call *call) {
  // For a set, call->result is the input: it holds the value to store, where the getter above
  // writes its answer to it.
  return ixa_text_format_set_member((ixa_text_format *)record, call->name_id, call->result);
}

// The id is used both as the table key and as the pointer type given to on_data, which keeps the
// two equal. An adapter passed as call needs its own parentheses, because the comma between its
// template arguments would otherwise split it into two macro arguments.
#define GRAPHICS_DATA_CLASS(id, call) {id, on_data<id, ixa_graphics_data_get>, on_data<id, ixa_graphics_data_set>, call}

// Rows need no sorting, but the first match wins, so a second row with the same id would never be
// reached. When adding a row, choose the record type in on<> to match what callers pass for that
// id, and put nullptr where the class has no such handler.
static const native_class kClasses[] = {
    {32, on<ixa_object, ixa_vector_get_member>, on<ixa_object, ixa_vector_set_member>, on<ixa_object, ixa_vector_method>},
    {33, nullptr, nullptr, on<ixa_object, ixa_sound_method>},
    {34, on<ixa_object, ixa_array_get_member>, on<ixa_object, ixa_array_set_member>, on<ixa_object, ixa_array_method>},
    {35, on<ixa_xml, ixa_xml_get_member>, nullptr, on<ixa_xml, ixa_xml_method>},
    {36, on<ixa_xml_node, ixa_xml_node_get_member>, on<ixa_xml_node, ixa_xml_node_set_member>,
     on<ixa_xml_node, ixa_xml_node_method>},
    {39, on<ixa_object, ixa_geom_matrix_get>, on<ixa_object, ixa_geom_matrix_set>, on<ixa_object, ixa_geom_matrix_call>},
    FILTER_CLASS(41),
    {40, on<ixa_object, ixa_geom_point_get>, on<ixa_object, ixa_geom_point_set>, on<ixa_object, ixa_geom_point_call>},
    {47, on<ixa_object, ixa_geom_transform_get>, on<ixa_object, ixa_geom_transform_set>, nullptr},
    {48, on<ixa_object, ixa_geom_color_transform_get>, on<ixa_object, ixa_geom_color_transform_set>,
     on<ixa_object, ixa_geom_color_transform_call>},
    {49, on<ixa_object, ixa_geom_rect_get>, on<ixa_object, ixa_geom_rect_set>, on<ixa_object, ixa_geom_rect_call>},
    ERROR_CLASS(50),
    EVENT_CLASS(52),
    EVENT_CLASS(53),
    {54, on<ixa_object, ixa_geom_matrix3d_get>, on<ixa_object, ixa_geom_matrix3d_set>,
     on<ixa_object, ixa_geom_matrix3d_call>},
    {56, on<ixa_object, ixa_geom_color_get>, on<ixa_object, ixa_geom_color_set>, nullptr},
    {59, on<ixa_object, ixa_geom_projection_get>, on<ixa_object, ixa_geom_projection_set>,
     on<ixa_object, ixa_geom_projection_call>},
    {60, on<ixa_object, ixa_geom_vector3d_get>, on<ixa_object, ixa_geom_vector3d_set>,
     on<ixa_object, ixa_geom_vector3d_call>},
    {61, on<ixa_object, ixa_sound_channel_get>, on<ixa_object, ixa_sound_channel_set>,
     on<ixa_object, ixa_sound_channel_method>},
    EVENT_CLASS(63),
    EVENT_CLASS(65),
    EVENT_CLASS(67),
    EVENT_CLASS(68),
    {70, on<ixa_bytearray, ixa_bytearray_get_member>, on<ixa_bytearray, ixa_bytearray_set_member>,
     on<ixa_bytearray, ixa_bytearray_method>},
    EVENT_CLASS(72),
    // Calls reach a Proxy's callProperty only after its own members.
    {77, on<ixa_object, ixa_proxy_get>, on<ixa_object, ixa_proxy_set>, nullptr},
    EVENT_CLASS(73),
    ERROR_CLASS(74),
    FILTER_CLASS(75),
    ERROR_CLASS(76),
    ERROR_CLASS(82),
    EVENT_CLASS(83),
    ERROR_CLASS(84),
    FILTER_CLASS(85),
    FILTER_CLASS(88),
    {89, on<ixa_stage3d, ixa_stage3d_get_member>, nullptr, on<ixa_stage3d, ixa_stage3d_method>},
    FILTER_CLASS(91),
    FILTER_CLASS(92),
    FILTER_CLASS(93),
    FILTER_CLASS(94),
    {96, on<ixa_stage, ixa_stage_get_member>, on<ixa_stage, ixa_stage_set_member>, on<ixa_stage, ixa_stage_method>},
    ERROR_CLASS(98),
    EVENT_CLASS(108),
    {IXA_TYPE_GRAPHICS, nullptr, nullptr, on<ixa_play_work, ixa_graphics_method>},
    {140, on<ixa_date, ixa_date_get>, on<ixa_date, ixa_date_set>, on<ixa_date, ixa_date_call>},
    {IXA_TYPE_TEXT_FORMAT, text_format_get, text_format_set, nullptr},
    {145, on<ixa_xml_list, ixa_xml_list_get_member>, on<ixa_xml_list, ixa_xml_list_set_item>,
     on<ixa_xml_list, ixa_xml_list_method>},
    GRAPHICS_DATA_CLASS(IXA_TYPE_GRAPHICS_BITMAP_FILL, nullptr),
    GRAPHICS_DATA_CLASS(IXA_TYPE_GRAPHICS_GRADIENT_FILL, nullptr),
    GRAPHICS_DATA_CLASS(IXA_TYPE_GRAPHICS_SOLID_FILL, nullptr),
    GRAPHICS_DATA_CLASS(IXA_TYPE_GRAPHICS_PATH, (on<ixa_graphics_path, ixa_graphics_path_method>)),
    GRAPHICS_DATA_CLASS(IXA_TYPE_GRAPHICS_TRIANGLE_PATH, nullptr),
    GRAPHICS_DATA_CLASS(IXA_TYPE_GRAPHICS_STROKE, nullptr),
    {154, on<ixa_sound_transform, ixa_sound_transform_get>, on<ixa_sound_transform, ixa_sound_transform_set>,
     nullptr},
    {155, on<ixa_regexp, ixa_regexp_get_member>, nullptr, on<ixa_regexp, ixa_regexp_exec>},
    {162, on<ixa_name_pair, ixa_namespace_get_member>, nullptr, on<ixa_name_pair, ixa_namespace_method>},
    {163, on<ixa_name_pair, ixa_qname_get_member>, nullptr, on<ixa_name_pair, ixa_qname_method>},
    {62, on<ixa_object, ixa_url_request_get>, on<ixa_object, ixa_url_request_set>, nullptr},
    {66, on<ixa_object, ixa_loader_info_get>, nullptr, on<ixa_object, ixa_loader_info_method>},
    {69, on<ixa_object, ixa_url_loader_get>, on<ixa_object, ixa_url_loader_set>, on<ixa_object, ixa_url_loader_method>},
    {78, nullptr, nullptr, on<ixa_object, ixa_xml_socket_method>},
    {79, on<ixa_object, ixa_xml_node_class_get>, nullptr, on<ixa_object, ixa_xml_node_class_method>},
    {87, nullptr, nullptr, on<ixa_object, ixa_url_variables_method>},
    {164, on<ixa_domain, ixa_application_domain_get>, nullptr, on<ixa_domain, ixa_application_domain_method>},
    {165, on<ixa_loader_context, ixa_loader_context_get>, on<ixa_loader_context, ixa_loader_context_set>, nullptr},
    {IXA_TYPE_MOTION, on<ixa_motion, ixa_motion_get_member>, on<ixa_motion, ixa_motion_set_member>,
     on<ixa_motion, ixa_motion_method>},
    {IXA_TYPE_KEYFRAME, on<ixa_keyframe, ixa_keyframe_get_member>, on<ixa_keyframe, ixa_keyframe_set_member>, nullptr},
    {IXA_TYPE_ANIMATOR, on<ixa_animator, ixa_animator_get_member>, on<ixa_animator, ixa_animator_set_member>, nullptr},
};

// Linear search from the start of the table: id 41 passes 32, 33, 34, 35, 36 and 39 and stops at
// the seventh row. The pointer returned is into static data, so it stays valid and is not to be
// freed.
static const native_class *find(int32_t id) {
  for (const native_class &c : kClasses)
    if (c.id == id) return &c;
  return nullptr;
}

static int32_t run(member_fn fn, void *record, ixa_native_call *call) { return fn ? fn(record, call) : -4; }

// True as soon as the id has a row, even one with null columns: class 33 is known, yet a get or
// set on it answers -4.
bool ixa_abc_native_class_known(int32_t class_id) { return find(class_id) != nullptr; }

int32_t ixa_abc_native_get(int32_t class_id, void *record, ixa_native_call *call) {
  const native_class *c = find(class_id);
  // An unknown class and a missing handler give the same -4 as an unknown name;
  // ixa_abc_native_class_known is the way to tell the first case apart.
  return c ? run(c->get, record, call) : -4;
}

// The value to store travels in the call record, so the signature is the same as for a get.
int32_t ixa_abc_native_set(int32_t class_id, void *record, ixa_native_call *call) {
  const native_class *c = find(class_id);
  return c ? run(c->set, record, call) : -4;
}

int32_t ixa_abc_native_call(int32_t class_id, void *record, ixa_native_call *call) {
  const native_class *c = find(class_id);
  return c ? run(c->call, record, call) : -4;
}
