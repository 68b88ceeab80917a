// AccessibilityProperties: texts read back as set, built-in names kept by
// id, shared copies released by their last holder.
#include <gtest/gtest.h>

#include "ixa-accessibility.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"

using AccessibilityTest = IxaPlayerTest;

namespace {

ixa_native_call Call(const char *member, ixa_variant *value) {
  ixa_native_call call = {};
  call.name = member;
  call.result = value;
  return call;
}

std::string Read(ixa_accessibility *a, const char *member) {
  ixa_variant v = {};
  ixa_native_call call = Call(member, &v);
  EXPECT_EQ(ixa_accessibility_get(a, &call), 0);
  std::string text = ixa_variant_get_text(&v) ? ixa_variant_get_text(&v) : "(none)";
  variant_object_free(&v);
  return text;
}

}  // namespace

TEST_F(AccessibilityTest, NamesAndDescriptionsReadBackAsSet) {
  ixa_variant object = {};
  ixa_native_call construct = Call(nullptr, &object);
  ASSERT_EQ(ixa_accessibility_construct(&construct), 0);
  ASSERT_EQ(object.sub, IXA_TYPE_ACCESSIBILITY);
  auto *a = (ixa_accessibility *)object.v.p;
  EXPECT_EQ(Read(a, "name"), "");

  struct Case {
    const char *member;
    const char *text;
    bool builtin;  // kept as a name id without a text of its own
  } cases[] = {
      {"name", "Start button", false},
      {"description", "click", true},
      {"name", "stop", true},
      {"description", "", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ixa_variant v = {};
    ixa_variant_set_text(&v, c.text);
    ixa_native_call call = Call(c.member, &v);
    EXPECT_EQ(ixa_accessibility_set(a, &call), 0);
    variant_object_free(&v);
    EXPECT_EQ(Read(a, c.member), c.text);
    const ixa_accessibility_text &t = std::string(c.member) == "name" ? a->name : a->description;
    EXPECT_EQ(t.text == nullptr, c.builtin);
  }
  // A text past 64 bytes is cut.
  ixa_variant v = {};
  ixa_variant_set_text(&v, std::string(80, 'x').c_str());
  ixa_native_call call = Call("name", &v);
  ixa_accessibility_set(a, &call);
  variant_object_free(&v);
  EXPECT_EQ(Read(a, "name"), std::string(64, 'x'));
  // Other members are not this class's.
  call = Call("tabIndex", &v);
  EXPECT_EQ(ixa_accessibility_get(a, &call), -4);
  EXPECT_EQ(ixa_accessibility_set(a, &call), -4);

  // A shared copy keeps the record until both are released.
  ixa_variant copy = {};
  ixa_variant_copy(&copy, &object, IXA_COPY_SHARE);
  variant_object_free(&object);
  EXPECT_EQ(Read(a, "name"), std::string(64, 'x'));
  variant_object_free(&copy);
}

TEST_F(AccessibilityTest, ConstructorArgumentsAreReported) {
  ixa_variant object = {};
  ixa_native_call construct = Call(nullptr, &object);
  construct.argc = 1;
  ASSERT_EQ(ixa_accessibility_construct(&construct), 0);
  EXPECT_FALSE(host.reports.empty());
  variant_object_free(&object);
}
