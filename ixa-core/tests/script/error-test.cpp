#include <gtest/gtest.h>

#include "ixa-error.h"
#include "ixa-native-call.h"
#include "ixa-log.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"

using ErrorTest = IxaPlayerTest;

static int32_t member_integer(ixa_object *o, const char *name) {
  Str32 key(name);
  ixa_name_key k = {nullptr, (uint16_t)ixa_builtin_name_find(key), 0};
  int32_t status = 0;
  return ixa_object_get_integer(o, &k, &status);
}

static std::string member_text(ixa_object *o, const char *name) {
  Str32 key(name);
  ixa_name_key k = {nullptr, (uint16_t)ixa_builtin_name_find(key), 0};
  char buffer[256] = {};
  ixa_object_get_string(o, &k, buffer, sizeof buffer);
  return buffer;
}

TEST_F(ErrorTest, ErrorIdsRaiseTheirClasses) {
  struct Case {
    int32_t id, class_id;
  } cases[] = {{-2090, 210}, {-2089, 210}, {-2088, 210}, {-2030, 234}, {-2008, 220},
               {-1063, 220}, {-1065, 212}, {-1014, 212}, {-1009, 218}, {-1006, 218}};
  for (const Case &c : cases) EXPECT_EQ(ixa_err_id_get_err_class(c.id), c.class_id) << c.id;
  // An unknown id gives the running script up.
  EXPECT_EQ(ixa_guard<int32_t>(-1, [] { return ixa_err_id_get_err_class(-1500); }), -1);
  EXPECT_TRUE(host.logged(1, "ixa_err_id_get_err_class unknown error id(-1500)."));
}

TEST_F(ErrorTest, NullFormatterThenMakeErrorGivesATypeErrorOf1009) {
  Str32 name("alpha");
  ixa_name_key member = {name, 1, 0};
  ixa_error_text_null(126, &member);
  EXPECT_EQ(std::string(ixa_error_pending_text()),
            std::string("Error #1009: null(") + ixa_variant_type_name(IXA_TAG_OBJECT, 126) +
                ") has no properties(alpha).");
  ixa_variant error = {};
  EXPECT_EQ(ixa_err_id_make_error(-1009, &error), 0);
  ixa_object *o = (ixa_object *)error.v.p;
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->type, 218 - 136);
  EXPECT_EQ(member_integer(o, "errorID"), 1009);
  EXPECT_EQ(member_text(o, "message"), ixa_error_pending_text());
  variant_object_free(&error);

  ixa_error_text_undefined(&member);
  EXPECT_STREQ(ixa_error_pending_text(), "Error #1010: undefined has no properties(alpha).");
  ixa_name_key unnamed = {nullptr, 1, 0};
  ixa_error_text_undefined(&unnamed);
  EXPECT_STREQ(ixa_error_pending_text(), "Error #1010: undefined has no properties(\?\?\?).");
}

TEST_F(ErrorTest, UncaughtErrorsGoToTheThrowLog) {
  ixa_error_set_pending("bad");
  ixa_error_report(-1006, nullptr);
  EXPECT_TRUE(host.logged(3, "TypeError: bad"));
  ixa_variant thrown = {};
  ixa_variant_set_text(&thrown, "thrown text");
  ixa_error_report(-17, &thrown);
  EXPECT_TRUE(host.logged(3, "thrown text"));
  variant_object_free(&thrown);
  // A status without a class of its own reports as Error.
  ixa_error_report(-1500, nullptr);
  EXPECT_TRUE(host.logged(3, "Error: bad"));
}

static std::string text_of(const ixa_variant *v) {
  char buffer[256];
  return ixa_variant_get_string_core(v, buffer, sizeof buffer, 0);
}

// new X(args...) through the constructor, the object kept in `out`.
static ixa_object *construct(int32_t class_id, ixa_value_stack *s, ixa_variant *out) {
  ixa_native_call call = {};
  call.stack = s;
  call.argc = s->count;
  call.in_order = 1;
  call.result = out;
  EXPECT_EQ(ixa_error_construct(class_id, &call), 0);
  return (ixa_object *)out->v.p;
}

static std::string member(ixa_object *o, const char *name) {
  ixa_variant result = {};
  ixa_native_call call = {};
  call.name_id = (uint16_t)ixa_builtin_name_find(Str32(name));
  call.result = &result;
  EXPECT_EQ(ixa_error_get(o, &call), 0) << name;
  std::string text = text_of(&result);
  variant_object_free(&result);
  return text;
}

TEST_F(ErrorTest, ConstructedErrorsAndTheirTexts) {
  ixa_value_stack s;
  ixa_value_stack_init(&s, 0);
  ixa_variant plain = {};
  ixa_object *e = construct(186, &s, &plain);
  EXPECT_EQ(member(e, "message"), "");
  EXPECT_EQ(member(e, "errorID"), "0");
  EXPECT_EQ(member(e, "name"), "Error");
  ixa_variant text = {};
  ixa_error_to_string(e, &text);
  EXPECT_EQ(text_of(&text), "Error");

  ixa_value_stack_push(&s, 2);
  ixa_variant_set_text(&s.items[0], "bad");
  ixa_variant_set_integer(&s.items[1], 42);
  ixa_variant typed = {};
  ixa_object *t = construct(218, &s, &typed);
  EXPECT_EQ(member(t, "errorID"), "42");
  ixa_error_to_string(t, &text);
  EXPECT_EQ(text_of(&text), "TypeError: bad");

  ixa_value_stack_set_depth(&s, 0);
  ixa_variant illegal = {};
  EXPECT_EQ(member(construct(210, &s, &illegal), "name"), "Error");
  ixa_native_call other = {};
  other.name_id = 300;
  other.result = &text;
  EXPECT_EQ(ixa_error_get(e, &other), -4);
  for (ixa_variant *v : {&plain, &typed, &illegal, &text}) variant_object_free(v);
  ixa_value_stack_release(&s);
}
