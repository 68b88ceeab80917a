// Native method rows: each row lists the methods its class implements and
// names the row of the base class to ask next. A row shared by several
// classes answers with its own class id, so the call reaches the switch
// that implements the method.
#include "ixa-class-methods.h"

#include <string.h>

#include "ixa-object.h"
#include "ixa-script.h"
#include "ixa-str32.h"

// Answers whether a built-in name is a native method of a class by walking constant rows of method
// names. A lookup turns the class number into a class id, finds its row through row_of and, on a
// miss, goes on with the id in the row's next field until a row has the name or the chain ends.
// String is the exception in the walk: a separate function is asked for its names before Object's
// row. The answer packs the answering row's class id with the name id; a miss is -4.
enum {
  kFirstId = 31,
  kLastId = 137,
  kObject = 31,
  kVector = 32,
  kArray = 34,
  kString = 42,
  kColorTransform = 48,
  kError = 50,
  kEvent = 52,
  kEventDispatcher = 58,
  kTextEvent = 72,
  kErrorEvent = 73,
  kDisplayObject = 129,
  kContainer = 130,
  kSprite = 127,
  kNone = 0
};

// One row can serve several classes, and class_id then differs from the class asked for: ids 55,
// 57, 62 and 86 all answer as Object's 31. The link is an id rather than a pointer, so it must be
// one that find_from can resolve.
typedef struct method_row {
  int16_t class_id;   // the id the row answers with
  int16_t next;       // the row asked next (0: none)
  const char *names;  // separated by blanks
} method_row;

static const method_row kObjectRow = {
    kObject, kNone,
    "toString hasOwnProperty valueOf propertyIsEnumerable setPropertyIsEnumerable toLocaleString"};
static const method_row kDispatcherRow = {
    kEventDispatcher, kObject,
    "addEventListener removeEventListener dispatchEvent hasEventListener willTrigger"};
// A list split over several literals needs the blank at the end of each piece but the last;
// without it two names would fuse into one.
static const method_row kDisplayObjectRow = {
    kDisplayObject, kEventDispatcher,
    "localToGlobal globalToLocal getRect getBounds hitTestObject hitTestPoint local3DToGlobal "
    "globalToLocal3D"};
static const method_row kContainerRow = {
    kContainer, kDisplayObject,
    "getChildByName getChildIndex addChild removeChildAt getChildAt setChildIndex addChildAt "
    "removeChild swapChildren swapChildrenAt getObjectsUnderPoint contains"};
static const method_row kSpriteRow = {kSprite, kContainer, "startDrag stopDrag"};
// Shows how far a walk can go: addEventListener on id 126 is looked for in 126, 127, 130 and 129
// and found in 58.
static const method_row kMovieClipRow = {
    126, kSprite,
    "addFrameScript stop play gotoAndPlay gotoAndStop prevFrame nextFrame nextScene prevScene"};
// Repeats names the container row also has; being asked first, this row wins, so addChild on a
// loader answers with 131 and not 130.
static const method_row kLoaderRow = {
    131, kContainer,
    "addChild addChildAt removeChild removeChildAt setChildIndex load unload unloadAndStop"};
static const method_row kTextFieldRow = {
    128, kDisplayObject, "appendText getLineText replaceText setTextFormat getTextFormat"};
// Vector has Array's methods but sortOn.
#define ARRAY_METHODS                                                                          \
  "toString indexOf lastIndexOf concat push pop slice splice reverse sort shift unshift join " \
  "toLocaleString forEach filter every some map insertAt removeAt"
// The blank before sortOn keeps it apart from removeAt, the last name of the shared list.
static const method_row kArrayRow = {kArray, kObject, ARRAY_METHODS " sortOn"};
static const method_row kVectorRow = {kVector, kObject, ARRAY_METHODS};
// These are the names ixa_bytearray_method tests, and a method added there has to be listed here
// for this lookup to find it. The chain stops at this row, so names from Object's row such as
// valueOf are not reached.
static const method_row kByteArrayRow = {70, kNone,
                                         "clear toString writeByte writeInt readByte writeBoolean "
                                         "writeDouble readBoolean readDouble writeUnsignedInt"};
static const method_row kSoundRow = {33, kEventDispatcher, "play"};
static const method_row kSoundChannelRow = {61, kEventDispatcher, "stop"};
static const method_row kTimerRow = {64, kEventDispatcher, "reset start stop"};
static const method_row kLoaderInfoRow = {66, kEventDispatcher, ""};
static const method_row kURLLoaderRow = {69, kEventDispatcher, "load addEventListener"};
static const method_row kXMLSocketRow = {78, kEventDispatcher, "connect"};
static const method_row kXMLNodeRow = {79, kObject, "toString appendChild"};
static const method_row kXMLRow = {35, kObject,
                                   "length attributes parent name child children elements "
                                   "toXMLString attribute localName descendants"};
static const method_row kURLVariablesRow = {87, kObject, "toString decode"};
static const method_row kMatrixRow = {
    39, kObject,
    "invert toString translate rotate scale clone transformPoint concat createGradientBox identity "
    "copyFrom copyColumnFrom copyColumnTo copyRowFrom copyRowTo setTo createBox "
    "deltaTransformPoint"};
static const method_row kPointRow = {
    40, kObject, "subtract toString clone equals add offset copyFrom normalize setTo"};
static const method_row kRectangleRow = {
    49, kObject,
    "toString clone contains containsPoint equals inflate inflatePoint intersection intersects "
    "isEmpty offset offsetPoint setEmpty union containsRect copyFrom setTo"};
static const method_row kColorTransformRow = {kColorTransform, kObject, "toString concat"};
static const method_row kMatrix3DRow = {
    54, kObject,
    "invert clone append appendRotation appendScale appendTranslation decompose "
    "deltaTransformVector identity interpolateTo pointAt prepend prependRotation prependScale "
    "prependTranslation recompose transformVector transformVectors transpose copyFrom "
    "copyColumnFrom copyColumnTo copyRawDataFrom copyRawDataTo copyRowFrom copyRowTo "
    "copyToMatrix3D"};
static const method_row kVector3DRow = {
    60, kObject,
    "subtract toString clone add equals copyFrom normalize project nearEquals scaleBy negate "
    "incrementBy decrementBy dotProduct crossProduct setTo"};
static const method_row kProjectionRow = {59, kObject, "toMatrix3D"};
static const method_row kColorMatrixFilterRow = {41, kObject, "clone"};
static const method_row kBevelFilterRow = {85, kObject, "clone"};
static const method_row kErrorRow = {kError, kObject, "toString"};
static const method_row kEventRow = {kEvent, kObject, "toString"};
static const method_row kMouseEventRow = {53, kEvent, "toString"};
static const method_row kKeyboardEventRow = {63, kEvent, "toString"};
static const method_row kProgressEventRow = {67, kEvent, "toString"};
static const method_row kFocusEventRow = {83, kEvent, "toString"};
static const method_row kTouchEventRow = {108, kEvent, "toString"};
static const method_row kTimerEventRow = {65, kEvent, "clone toString updateAfterEvent"};
static const method_row kTextEventRow = {kTextEvent, kEvent, "toString"};
static const method_row kErrorEventRow = {kErrorEvent, kTextEvent, "toString"};
// The event rows list toString themselves, so the call reaches the class's own version; a name
// like hasOwnProperty goes up through 73, 72 and 52 to 31.
static const method_row kIOErrorEventRow = {68, kErrorEvent, "toString"};

// The row a class id uses; null for classes without methods of their own.
static const method_row *row_of(int32_t class_id) {
  switch (class_id) {
    case 31:
    case 55:
    case 57:
    case 62:
    case 86: return &kObjectRow;
    case 32: return &kVectorRow;
    case 33: return &kSoundRow;
    case 34: return &kArrayRow;
    case 35: return &kXMLRow;
    case 39: return &kMatrixRow;
    case 40: return &kPointRow;
    case 41: return &kColorMatrixFilterRow;
    // Id 56 has no row of its own and answers as 48, just as 74, 76, 82 and 84 below answer as 50.
    case 48:
    case 56: return &kColorTransformRow;
    case 49: return &kRectangleRow;
    case 50:
    case 74:
    case 76:
    case 82:
    case 84: return &kErrorRow;
    case 52: return &kEventRow;
    case 53: return &kMouseEventRow;
    case 54: return &kMatrix3DRow;
    case 58: return &kDispatcherRow;
    case 59: return &kProjectionRow;
    case 60: return &kVector3DRow;
    case 61: return &kSoundChannelRow;
    case 63: return &kKeyboardEventRow;
    case 64: return &kTimerRow;
    case 65: return &kTimerEventRow;
    case 66: return &kLoaderInfoRow;
    case 67: return &kProgressEventRow;
    case 68: return &kIOErrorEventRow;
    case 69: return &kURLLoaderRow;
    case 70: return &kByteArrayRow;
    case 72: return &kTextEventRow;
    case 73: return &kErrorEventRow;
    case 78: return &kXMLSocketRow;
    case 79: return &kXMLNodeRow;
    case 83: return &kFocusEventRow;
    case 85: return &kBevelFilterRow;
    case 87: return &kURLVariablesRow;
    case 108: return &kTouchEventRow;
    case 126: return &kMovieClipRow;
    case 127: return &kSpriteRow;
    case 128: return &kTextFieldRow;
    case 129:
    case 132:
    case 133:
    case 134:
    case 135:
    case 136:
    case 137: return &kDisplayObjectRow;
    case 130: return &kContainerRow;
    case 131: return &kLoaderRow;
    // An id without a row ends the search as not handled; Object's names are not tried for it.
    default: return nullptr;
  }
}

// Compares whole words by length and bytes, so contains is not taken for the start of
// containsPoint. Upper and lower case differ.
static bool row_has(const method_row *row, const char *name) {
  size_t size = strlen(name);
  for (const char *n = row->names; *n;) {
    size_t word = strcspn(n, " ");
    if (word == size && memcmp(n, name, size) == 0) return true;
    n += word;
    n += strspn(n, " ");
  }
  return false;
}

// Packs the class id into the low 16 bits and the name id into the high 16: class id 34 with name
// id 600 gives 34 + 600 * 65536 = 39321634. The casts keep a negative class id from spilling into
// the name half.
void ixa_native_method_value(ixa_variant *result, int32_t class_id, int32_t name_id) {
  variant_object_free(result);
  result->tag = IXA_TAG_BUILTIN_METHOD;
  result->v.u = (uint32_t)(uint16_t)class_id | (uint32_t)(uint16_t)name_id << 16;
}

// The value carries the class number as given, not the reduced id that
// ixa_class_find_native_method packs. The first matching name in the list wins.
int32_t ixa_static_method_get(ixa_native_call *call, int32_t class_number, const char *const *names, int32_t count) {
  for (int32_t i = 0; i < count; i++) {
    if (!ixa_native_call_named(call, names[i])) continue;
    ixa_native_method_value(call->result, class_number, ixa_script_name_id(names[i]));
    return 0;
  }
  return -4;
}

static int32_t find_from(int32_t class_id, ixa_native_call *call, const char *name) {
  while (class_id) {
    if (class_id == kString) {
      // On success the String function has already written the result; on a miss the walk resumes
      // at Object.
      if (ixa_string_find_native_method(call) == 0) return 0;
      class_id = kObject;
      continue;
    }
    const method_row *row = row_of(class_id);
    if (!row) return ixa_not_handled();
    if (row_has(row, name)) {
      ixa_native_method_value(call->result, row->class_id, call->name_id);
      return 0;
    }
    class_id = row->next;
  }
  return ixa_not_handled();
}

int32_t ixa_class_find_native_method(int32_t class_number, ixa_native_call *call) {
  int32_t class_id = class_number - IXA_CLASS_OFFSET;
  // Name ids below IXA_NAME_FIRST are not built-in names, so they are turned away before the text
  // is fetched; a class id outside 31 to 137 is refused here too.
  if (class_id < kFirstId || class_id > kLastId || call->name_id < IXA_NAME_FIRST)
    return ixa_not_handled();
  return find_from(class_id, call, ixa_builtin_name_get(call->name_id));
}

int32_t ixa_not_handled(void) { return -4; }
