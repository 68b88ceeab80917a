#include <gtest/gtest.h>

#include "ixa-call-fixture.h"
#include "ixa-class-methods.h"

using ClassMethodsTest = IxaPlayerTest;

// The class id a method value names, or -4 when the name is no method.
static int32_t method_class(int32_t class_number, const char *name) {
  NativeCall c(name);
  int32_t status = ixa_class_find_native_method(class_number, &c.call);
  if (status != 0) return status;
  EXPECT_EQ(c.result.tag, IXA_TAG_BUILTIN_METHOD);
  EXPECT_EQ((int32_t)(c.result.v.u >> 16), ixa_script_name_id(name));
  return (int32_t)(c.result.v.u & 0xFFFF);
}

TEST_F(ClassMethodsTest, RowsAnswerWithTheClassThatImplementsTheMethod) {
  struct Case {
    int32_t class_number;
    const char *name;
    int32_t answer;
  } cases[] = {
      {170, "push", 34},    // Array
      {168, "push", 32},    // Vector
      {168, "sortOn", -4},  // Vector lacks Array's sortOn
      {170, "sortOn", 34},
      {189, "toString", 53},      // MouseEvent
      {204, "toString", 68},      // IOErrorEvent
      {267, "removeChild", 131},  // Loader's own switch
      {263, "removeChild", 130},  // Sprite through DisplayObjectContainer
      {206, "valueOf", -4},       // ByteArray's row does not chain
      {206, "writeUnsignedInt", 70},
      {262, "addChild", 130},  // MovieClip, Sprite, container
      {262, "hitTestPoint", 129},
      {262, "addEventListener", 58},
      {262, "hasOwnProperty", 31},
      {262, "gotoAndStop", 126},
      {268, "getBounds", 129},  // Shape shares DisplayObject's row
      {268, "addChild", -4},
      {264, "appendText", 128},
      {264, "addChild", -4},  // TextField is no container
      {209, "toString", 73},  // ErrorEvent
      {208, "toString", 72},
      {201, "clone", 65},  // TimerEvent
      {201, "updateAfterEvent", 65},
      {188, "clone", -4},             // Event has no clone
      {210, "toString", 50},          // IllegalOperationError answered for Error
      {192, "concat", 48},            // Color answered for ColorTransform
      {191, "toString", 31},          // Dictionary
      {200, "start", 64},             // Timer
      {202, "willTrigger", 58},       // LoaderInfo has only the chain
      {205, "addEventListener", 69},  // URLLoader's own row first
      {178, "hasOwnProperty", 31},    // String chains to Object
      {186, "valueOf", 31},           // Error
      {167, "toString", 31},
      {167, "push", -4},
      {180, "toString", -4},  // Number has no row
      {166, "toString", -4},  // below the table
      {274, "toString", -4},  // above the rows
  };
  for (const Case &c : cases)
    EXPECT_EQ(method_class(c.class_number, c.name), c.answer) << c.class_number << " " << c.name;
}

TEST_F(ClassMethodsTest, NamesWithoutBuiltInIdAreNoMethods) {
  NativeCall c("notABuiltInName");
  EXPECT_EQ(ixa_class_find_native_method(170, &c.call), -4);
  EXPECT_EQ(c.result.tag, IXA_TAG_UNDEFINED);
  EXPECT_EQ(ixa_not_handled(), -4);
}

TEST_F(ClassMethodsTest, TheAnswerReplacesWhatTheResultHeld) {
  NativeCall c("push");
  ixa_variant_set_text(&c.result, "held");
  ASSERT_EQ(ixa_class_find_native_method(170, &c.call), 0);
  EXPECT_EQ(c.result.tag, IXA_TAG_BUILTIN_METHOD);
}
