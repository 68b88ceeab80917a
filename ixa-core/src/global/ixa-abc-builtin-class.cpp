// The entry tables of the built-in classes: the constructor of a class
// (new X(...), and Array or Error called as functions) and the static
// members read on a class value.
#include "ixa-array.h"
#include "ixa-button.h"
#include "ixa-bytearray.h"
#include "ixa-bitmap-data.h"
#include "ixa-class-methods.h"
#include "ixa-class-table.h"
#include "ixa-date.h"
#include "ixa-error.h"
#include "ixa-event-listener.h"
#include "ixa-event.h"
#include "ixa-filter-class.h"
#include "ixa-geom-objects.h"
#include "ixa-geom.h"
#include "ixa-graphics-data.h"
#include "ixa-graphics.h"
#include "ixa-global.h"
#include "ixa-library-call.h"
#include "ixa-loader.h"
#include "ixa-log.h"
#include "ixa-motion.h"
#include "ixa-mouse.h"
#include "ixa-namespace.h"
#include "ixa-number.h"
#include "ixa-regexp.h"
#include "ixa-script.h"
#include "ixa-stage.h"
#include "ixa-sprite.h"
#include "ixa-sound.h"
#include "ixa-str32.h"
#include "ixa-text-field.h"
#include "ixa-text-format.h"
#include "ixa-string-class.h"
#include "ixa-timer.h"
#include "ixa-tween.h"
#include "ixa-xml.h"
#include "ixa-xmlctrl.h"

// Two entry points take a class number and hand the call to the code that implements that class,
// one to construct an instance and one to read a static member. Each checks the number against its
// own upper limit, then tests the groups of classes that share a handler, and then falls to a
// switch over single classes. No state is kept here: arguments, member name and result all travel
// in the call. A handler's status goes back unchanged, and -4 is the answer when nothing here fits
// the number.
static const char kModule[] = "ixa-abc-global";

// These are class numbers as callers pass them, and ixa_class_text is asked with the same numbers,
// so they cannot be renumbered here alone. Each First and Last pair is an inclusive range. The two
// kLast limits bound the entry points: 304 may still be constructed, while 305 to 355 are open to
// static reads only.
enum {
  kLastWithConstructor = 304,
  kLastWithStatics = 355,
  kVector = 168,
  kSound = 169,
  kXml = 171,
  kArray = 170,
  kMatrix = 175,
  kPoint = 176,
  kTransform = 183,
  kColorTransform = 184,
  kRectangle = 185,
  kMatrix3d = 190,
  kColor = 192,
  kProjection = 195,
  kEventDispatcher = 194,
  kVector3d = 196,
  kTimer = 200,
  kByteArray = 206,
  kPhysicsFirst = 245,
  kPhysicsLast = 261,
  kPhysicsShape = 253,
  kPhysicsSimplexVertex = 261,
  kSprite = 263,
  kTextField = 264,
  kShape = 268,
  kBitmap = 270,
  kDate = 276,
  kTextFormat = 277,
  kXmlList = 281,
  kGraphicsFirst = 283,
  kGraphicsLast = 289,
  kSoundTransform = 290,
  kRegExp = 291,
  kMotionBase = 294,
  kAnimator3d = 297,
  kNamespace = 298,
  kQName = 299,
  kStageQuality = 319,
  kStageAlign = 320,
  kStageScaleMode = 321,
  kBitmapFilterType = 333,
  kBitmapFilterQuality = 334,
  kDisplacementMode = 338,
  kMouseCursor = 330,
  kEndian = 339,
  kLineScaleMode = 308,
  kGraphicsPathWinding = 315,
  kTriangleCulling = 317,
  kTextFormatAlign = 323,
  kTextFieldAutoSize = 325,
  kAntiAliasType = 331,
  kGridFitType = 332,
  kContext3dTextureFormat = 340,
  kContext3dProgramType = 341,
  kContext3dVertexFormat = 342,
  kAnimatorBase = 296,
  kSecurity = 327,
  kBitmapDataChannel = 337,
  kVoraziv3 = 350,
  kSystem = 352,
  kOrientation3d = 355
};

// Classes whose instances are events, by class number.
static bool event_class(int32_t n) {
  // The zero ends the list, so a new event class goes before it. Both entry points use this test,
  // so a number added here gets the event constructor and the event statics together.
  static const int16_t kEvents[] = {188, 189, 199, 201, 203, 204, 207, 208, 209, 216, 219, 243, 244, 0};
  for (const int16_t *e = kEvents; *e; e++)
    if (*e == n) return true;
  return false;
}

static bool error_class(int32_t n) {
  return n == IXA_CLASS_ERROR || n == IXA_CLASS_ILLEGAL_OPERATION_ERROR || n == IXA_CLASS_REFERENCE_ERROR ||
         n == IXA_CLASS_TYPE_ERROR || n == IXA_CLASS_ARGUMENT_ERROR;
}

// Physics classes construct nothing of their own: their values come from
// script classes built over them.
static bool inert_physics_class(int32_t n) {
  // Both exceptions lie inside the range, and 261 is also its last number. So 250 is inert, while
  // 253 and 261 go on to the tests that follow in construct_by_class.
  return n >= kPhysicsFirst && n <= kPhysicsLast && n != kPhysicsShape && n != kPhysicsSimplexVertex;
}

// The group tests stand before the switch because their classes have no case in it. Without its
// test, an event class such as 188 would drop through to the conversion constructors at the end.
static int32_t construct_by_class(ixa_native_call *call, int32_t n) {
  // The event, graphics data and display object constructors count from IXA_CLASS_OFFSET, so the
  // class number is lowered for them. The error, filter and conversion constructors take it
  // unchanged.
  if (event_class(n)) return ixa_event_new_from_args(n - IXA_CLASS_OFFSET, call);
  if (n >= kGraphicsFirst && n <= kGraphicsLast) return ixa_graphics_data_construct(n - IXA_CLASS_OFFSET, call);
  if (error_class(n)) return ixa_error_construct(n, call);
  // This is success with no work done: call->result stays as the caller prepared it and nothing is
  // reported.
  if (inert_physics_class(n)) return 0;
  if (ixa_filter_class_number(n)) return ixa_filter_construct(n, call);
  switch (n) {
    case kVector: return ixa_vector_construct(call, nullptr);
    case kArray: return ixa_array_construct(call);
    case kXml: return ixa_xml_construct(call);
    case kXmlList: return ixa_xml_list_construct(call);
    case kEventDispatcher: return ixa_event_dispatcher_new(call);
    case kTimer: return ixa_timer_new(call);
    case kMatrix: return ixa_geom_matrix_construct(call);
    case kPoint: return ixa_geom_point_construct(call);
    case kTransform: return ixa_geom_transform_construct(call);
    case kColorTransform: return ixa_geom_color_transform_construct(call);
    case kRectangle: return ixa_geom_rect_construct(call);
    case kMatrix3d: return ixa_geom_matrix3d_construct(call);
    case kColor: return ixa_geom_color_construct(call);
    case kProjection: return ixa_geom_projection_construct(call);
    case kVector3d: return ixa_geom_vector3d_construct(call);
    case kByteArray: return ixa_bytearray_construct(call);
    case kDate: return ixa_date_construct(call);
    case kTextFormat: return ixa_text_format_construct(call);
    case kRegExp: return ixa_regexp_construct(call);
    case kNamespace: return ixa_namespace_construct(call);
    case kQName: return ixa_qname_construct(call);
    case kMotionBase: return ixa_motion_construct(call);
    case kAnimator3d: return ixa_animator_construct(call);
    case IXA_CLASS_SIMPLE_BUTTON: return ixa_simple_button_new(call);
    case 198: return ixa_url_request_construct(call);
    case 205: return ixa_url_loader_construct(call);
    case 214: return ixa_xml_socket_construct(call);
    case 215: return ixa_xml_node_class_construct(call);
    case 223: return ixa_url_variables_construct(call);
    case IXA_CLASS_LOADER: return ixa_loader_construct(call);
    case 300: return ixa_application_domain_construct(call);
    case 301: return ixa_loader_context_construct(call);
    case kSprite:
    case kShape:
    case kBitmap: return ixa_display_object_construct(n - IXA_CLASS_OFFSET, call);
    case kTextField: return ixa_text_field_construct(call);
    case kSound: return ixa_sound_new(call);
    case kSoundTransform: return ixa_sound_transform_new(call);
  }
  // Classes without a case land here. ixa_convert_construct returns -4 only for a class that
  // ixa_convert_class does not accept, so the report below means that no constructor was found. A
  // -4 from one of the constructors above has already returned and is not reported here.
  int32_t status = ixa_convert_construct(n, call);
  if (status == -4) ixa_report_construct_unsupported(ixa_class_data_get_class_name_id(n));
  return status;
}

// The upper limit keeps out numbers such as 319, which have static members but no constructor.
// They get -4 without a report.
int32_t ixa_abc_call_builtin_class(ixa_native_call *call, int32_t class_number) {
  if (class_number < IXA_CLASS_FIRST || class_number > kLastWithConstructor) return -4;
  return construct_by_class(call, class_number);
}

// The static member handler of a class, or null when it has none.
typedef int32_t (*static_getter)(ixa_native_call *call);

// Security's one static method; policy files are never fetched.
static int32_t security_get(ixa_native_call *call) {
  static const char *const kStatics[] = {"loadPolicyFile"};
  return ixa_static_methods(call, kSecurity, kStatics);
}

// A new class with static members needs a case here and a number no higher than kLastWithStatics;
// otherwise ixa_abc_method_getproperty_builtin_class turns it away before asking for a getter.
static static_getter getter_of(int32_t n) {
  switch (n) {
    case kArray: return ixa_array_static_get;
    case kPoint: return ixa_point_static;
    case 178: return ixa_string_static_get;
    case IXA_CLASS_NUMBER: return ixa_number_class_get;
    case kMatrix3d: return ixa_matrix3d_static;
    case kVector3d: return ixa_vector3d_static;
    case IXA_CLASS_INT: return ixa_int_class_get;
    case IXA_CLASS_UINT: return ixa_uint_class_get;
    case IXA_CLASS_KEYBOARD: return ixa_keyboard_get;
    case IXA_CLASS_BLEND_MODE: return ixa_blend_mode_get;
    case IXA_CLASS_NUMBER_EXTERNAL_INTERFACE: return ixa_external_interface_static_get;
    case IXA_CLASS_CAPABILITIES: return ixa_capabilities_get;
    case IXA_CLASS_SCRIPT_VERSION: return ixa_script_version_get;
    case kEndian: return ixa_endian_static;
    case IXA_CLASS_IXALIB3: return ixa_ixalib3_get;
    case IXA_CLASS_XML_CONTROLLER: return ixa_xmlctrl_static_get;
    case IXA_CLASS_MATH: return ixa_math_class_get;
    case kOrientation3d: return ixa_geom_orientation3d_static;
    case kBitmapFilterType: return ixa_bitmap_filter_type_static;
    case kBitmapFilterQuality: return ixa_bitmap_filter_quality_static;
    case kDisplacementMode: return ixa_displacement_mode_static;
    case kStageQuality: return ixa_stage_quality_static;
    case kStageAlign: return ixa_stage_align_static;
    case kStageScaleMode: return ixa_stage_scale_mode_static;
    case kContext3dTextureFormat: return ixa_context3d_texture_format_static;
    case kContext3dProgramType: return ixa_context3d_program_type_static;
    case kContext3dVertexFormat: return ixa_context3d_vertex_format_static;
    case 300: return ixa_application_domain_static;
    case 326: return ixa_url_loader_data_format_static;
    case 335: return ixa_url_request_method_static;
    case kMouseCursor: return ixa_mouse_cursor_get;
    case kAnimatorBase: return ixa_animator_static_get;
    case kSecurity: return security_get;
    case kBitmapDataChannel: return ixa_bitmap_data_channel_get;
    case kVoraziv3: return ixa_tween_static_get;
    case kSystem: return ixa_system_class_get;
  }
  return nullptr;
}

// LineScaleMode to GraphicsPathWinding, and TriangleCulling.
static bool graphics_constant_class(int32_t n) {
  // Numbers 308 to 315 pass the range and 317 passes by itself; 316 lies between the two tests and
  // is refused.
  return (n >= kLineScaleMode && n <= kGraphicsPathWinding) || n == kTriangleCulling;
}

// TextFormatAlign, TextFieldType, TextFieldAutoSize, AntiAliasType and
// GridFitType: their constants are built-in names.
static bool text_constant_class(int32_t n) {
  // The range covers 323, 324 and 325. The next number, 326, has its own case in getter_of, so a
  // wider range would take that class away from its handler.
  return (n >= kTextFormatAlign && n <= kTextFieldAutoSize) || n == kAntiAliasType || n == kGridFitType;
}

// The constant is found by the texts of the class and the member. An unknown member returns -4
// before the result is touched.
static int32_t text_constant_get(ixa_native_call *call, int32_t n) {
  const char *value;
  if (ixa_text_constant(ixa_class_text(n), ixa_native_call_member(call), &value) != IXA_OK) return -4;
  variant_object_free(call->result);
  // The result holds the constant by its name id, not as a text of its own that would have to be
  // freed.
  ixa_variant_set_const_string(call->result, ixa_script_name_id(value));
  return 0;
}

// A member whose id is below IXA_NAME_FIRST, or a class number out of range, is refused silently.
// Only a class in range without a handler is logged, at the end.
int32_t ixa_abc_method_getproperty_builtin_class(ixa_native_call *call, int32_t class_number) {
  if (call->name_id < IXA_NAME_FIRST || class_number < IXA_CLASS_FIRST || class_number > kLastWithStatics)
    return -4;
  // The shared groups are tested first because getter_of has no case for their range numbers. The
  // choice rests on the class alone; whether the member exists is left to the handler.
  if (graphics_constant_class(class_number)) return ixa_graphics_constant_get(ixa_class_text(class_number), call);
  if (text_constant_class(class_number)) return text_constant_get(call, class_number);
  if (event_class(class_number)) return ixa_event_static_get(class_number - IXA_CLASS_OFFSET, call);
  static_getter getter = getter_of(class_number);
  // A getter's status is final, so a member it does not know is not logged here.
  if (getter) return getter(call);
  ixa_log_error(kModule, "%s unknown variant object type(%d:%s)", "ixa_abc_method_getproperty_builtin_class",
                class_number, ixa_class_text(class_number));
  return -4;
}
