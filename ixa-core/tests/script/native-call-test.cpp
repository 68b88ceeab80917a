/*
 * Checks how a native call finds its arguments on the value stack and how the report helpers word
 * their messages. Both tests fill in a bare ixa_native_call by hand: the first varies count, order
 * and header over a stack of four, the second the name and result.
 */
#include <gtest/gtest.h>

#include <string>

#include "ixa-native-call.h"
#include "ixa-test-host.h"

using NativeCallTest = IxaPlayerTest;

TEST_F(NativeCallTest, ArgumentsInOrderOrPushedLastFirst) {
  ixa_value_stack s;
  ixa_value_stack_init(&s, 0);
  ixa_value_stack_push(&s, 4);
  for (int i = 0; i < 4; i++) ixa_variant_set_integer(&s.items[i], 10 + i);
  ixa_native_call call = {};
  call.stack = &s;
  call.argc = 3;
  call.in_order = 1;
  // Three arguments in order start at slot 4 - 3 = 1, which holds 11.
  EXPECT_EQ(ixa_native_call_arg(&call, 0)->v.i, 11);  // first argument deepest
  EXPECT_EQ(ixa_native_call_arg(&call, 2)->v.i, 13);
  EXPECT_EQ(ixa_native_call_arg(&call, 3), nullptr);
  call.in_order = 0;
  call.header = 1;  // one slot above the first argument
  // Now counted down from the top: slot 4 - 1 - 1 = 2 holds 12, and the next argument lies one
  // below.
  EXPECT_EQ(ixa_native_call_arg(&call, 0)->v.i, 12);
  EXPECT_EQ(ixa_native_call_arg(&call, 1)->v.i, 11);
  call.argc = 5;
  EXPECT_EQ(ixa_native_call_arg(&call, 4), nullptr);  // below the stack
  ixa_value_stack_release(&s);
}

TEST_F(NativeCallTest, MessagesNameTheMemberOrUnknown) {
  ixa_native_call call = {};
  call.name_id = 1;
  call.argc = 4;
  ixa_report_method_argc_of("Math", &call);
  EXPECT_TRUE(host.logged(1, "callMethod at Math [\?\?\?:0x1] unsupported variable nr(4)"));
  ixa_variant v = {};
  ixa_variant_set_integer(&v, 7);
  call.result = &v;
  call.name = "alpha";
  ixa_report_value_error_of("MovieClip", &call);
  EXPECT_TRUE(host.logged(1, "set MovieClip.alpha value("));
  ixa_report_read_only_of("Stage", &call);
  EXPECT_TRUE(host.logged(1, "set Stage.alpha is read only."));
  std::string long_name(100, 'x');
  host.clear();
  ixa_report_new_argc(long_name.c_str(), 3);
  ASSERT_FALSE(host.at(1).empty());
  // rfind from position 0 tests only the start. The name alone has 100 letters, so a message under
  // 100 characters shows that it was cut.
  EXPECT_EQ(host.at(1)[0].text.rfind("new[xxxx", 0), 0u);
  EXPECT_LT(host.at(1)[0].text.size(), 100u);
  EXPECT_STREQ(ixa_class_text(262), "MovieClip");
  EXPECT_STREQ(ixa_class_text(999), "\?\?\?");
}
