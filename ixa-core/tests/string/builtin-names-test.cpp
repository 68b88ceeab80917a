/*
 * Checks the built-in name table in both directions, id to text and text to id, and the test for
 * native library names. One test walks the whole id range and sends each text back through the
 * search, while the others pin chosen rows and the misses. An id without a name reads as
 * "unknown", and a text that is not in the table gives id 0.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ixa-str32.h"
#include "ixa-test-host.h"

TEST(BuiltinNamesTest, EveryNamedIdRoundTrips) {
  int named = 0;
  std::set<std::string> seen;
  for (int32_t id = IXA_NAME_FIRST; id <= IXA_NAME_LAST; id++) {
    const char *name = ixa_builtin_name_get(id);
    // The search takes word-aligned text, and the name is passed to it below without a Str32
    // around it.
    ASSERT_EQ(reinterpret_cast<uintptr_t>(name) % 4, 0u);
    if (ixa_builtin_name_find(name) != id) continue;  // unnamed: "unknown"
    named++;
    EXPECT_TRUE(seen.insert(name).second) << name;
  }
  // "unknown" is itself a name, so one id reads it by name.
  EXPECT_EQ(named, IXA_NAME_COUNT);
}

TEST(BuiltinNamesTest, TellingRows) {
  struct Case {
    int32_t id;
    const char *name;
  } cases[] = {{256, "_x"},        {516, "NaN"},      {517, "Infinity"}, {523, "null"},
               {524, "undefined"}, {595, ""},         {656, "true"},     {657, "false"},
               {774, "String"},    {780, "Object"},   {782, "Number"},   {794, "Function"},
               {796, "ixlib"},     {806, "int"},      {821, "ixlib3"},   {1059, "Boolean"},
               {1152, "toString"}, {1824, "void"},    {2370, "toXMLString"},
               {3339, "winding"}};
  for (const Case &c : cases) {
    EXPECT_STREQ(ixa_builtin_name_get(c.id), c.name) << c.id;
    EXPECT_EQ(ixa_builtin_name_find(Str32(c.name)), c.id) << c.name;
  }
}

TEST(BuiltinNamesTest, UnnamedAndUnknown) {
  for (int32_t id : {0, 255, 300, 279, 3340, 3344, -1}) EXPECT_STREQ(ixa_builtin_name_get(id), "unknown");
  // Case counts: "toString" is id 1152, but this spelling is not found.
  EXPECT_EQ(ixa_builtin_name_find(Str32("tostring")), 0);
  EXPECT_EQ(ixa_builtin_name_find(Str32("zzzzzz")), 0);
  EXPECT_EQ(ixa_builtin_name_find(Str32("!")), 0);
  EXPECT_EQ(ixa_builtin_name_find(nullptr), 0);
  EXPECT_STREQ(ixa_unknown_name_text(), "???");
}

TEST(BuiltinNamesTest, NativeLibraries) {
  for (int32_t id : {796, 800, 801, 802, 805, 821, 829, 830, 870, 871, 875, 876, 909, 912})
    EXPECT_TRUE(ixa_builtin_is_native_library(id)) << id;
  // 797 lies between the library ids 796 and 800, so the libraries do not form one unbroken range.
  for (int32_t id : {768, 797, 963, 1152, 2844}) EXPECT_FALSE(ixa_builtin_is_native_library(id)) << id;
  EXPECT_TRUE(ixa_builtin_text_is_native_library(Str32("aeplib")));
  EXPECT_FALSE(ixa_builtin_text_is_native_library(Str32("Object")));
}
