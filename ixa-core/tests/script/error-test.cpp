#include <gtest/gtest.h>

#include "ixa-error.h"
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
