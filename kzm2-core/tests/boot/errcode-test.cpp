/*
 * Checks the packed error format and the lookups around it: number to name, module to name, and
 * negated host errno to code. One test expands the code list macro and looks up the name of every
 * row, so list and lookup must agree. The others pin chosen numbers, among them gaps that must
 * give no name. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "kzm-error.h"
#include "boot/error-text.h"

namespace {

// Building a std::string from a null pointer is undefined, so a missing name becomes "(null)" and
// can be compared and printed like any other.
std::string or_null(const char *name) { return name ? name : "(null)"; }

TEST(ErrorCode, Layout) {
  // The top bit marks an error, the module sits from bit 16 up and the code in the low 16 bits:
  // module 7 with code 22 gives 0x80070016, which is negative as an int32_t.
  EXPECT_EQ(KZM_ERROR(KZM_EMOD_VFS, KZM_SC_INVAL), (int32_t)0x80070016);
  EXPECT_LT(KZM_ERROR(KZM_EMOD_RESERVED, KZM_SC_PERM), 0);
  EXPECT_EQ(KZM_ERROR(KZM_EMOD_NET, KZM_SC_OTHER), (int32_t)0x80080fff);
  EXPECT_EQ(KZM_ERROR_MODULE(0x80092043), (uint32_t)KZM_EMOD_PROPERTY);
  EXPECT_EQ(KZM_ERROR_CODE(0x80092043), (uint32_t)KZM_PROP_PATH_NOTFOUND);
}

TEST(ErrorCode, EveryListedCodeIsFoundByItsNumber) {
  int rows = 0;
  uint32_t previous = 0;
// The compare with previous is strict and starts from 0, so a zero, repeated or descending number
// in the list fails here.
#define CHECK_ROW(name, number)                                  \
  EXPECT_EQ(or_null(kzm_error_code_name(number)), #name);        \
  EXPECT_LT(previous, (uint32_t)(number)) << #name " out of order"; \
  previous = number;                                             \
  ++rows;
  KZM_ERROR_CODE_LIST(CHECK_ROW)
#undef CHECK_ROW
  EXPECT_EQ(rows, 220);
}

TEST(ErrorCode, NamesByNumber) {
  struct Case {
    uint32_t code;
    const char *name;
  } cases[] = {
      {1, "SC_PERM"},         {2, "SC_NOENT"},          {22, "SC_INVAL"},
      {41, "SC_RESERVED_29"}, {58, "SC_RESERVED_3a"},   {110, "SC_TIMEDOUT"},
      {124, "SC_MEDIUMTYPE"}, {4095, "SC_OTHER"},       {4096, "NET_TIMEOUT"},
      {8191, "CF_OTHER"},     {8192, "PROP_ARG_TYPE"},  {8259, "PROP_PATH_NOTFOUND"},
      {8780, "PROP_JSON_ATTRNAME"}, {9215, "PROP_OTHER"}, {9216, "PARAM_SYNTAX"},
      {9343, "PARAM_OTHER"},  {9344, "HEAP_NOT_POWER2"}, {9354, "HEAP_BAD_INDEX"},
      {9471, "HEAP_OTHER"},   {9599, "SHARE_OTHER"},
      {0, nullptr},           {125, nullptr},           {4094, nullptr},
      {8198, nullptr},        {0x7777, nullptr},        {9600, nullptr},
      {0xffff, nullptr},
  };
  for (const Case &c : cases)
    EXPECT_EQ(or_null(kzm_error_code_name(c.code)), or_null(c.name)) << c.code;
}

// Code numbers 1 to 124 carry the host's own errno names.
TEST(ErrorCode, ErrnoNamesMatchHost) {
  for (int e = 1; e <= 124; ++e) {
    const char *host = strerrorname_np(e);
    const char *name = kzm_error_code_name(e);
    ASSERT_NE(name, nullptr) << e;
    // glibc gives null for numbers without an errno name, such as 41; the table must still name
    // those itself.
    if (!host) continue;
    // Adding 1 skips the leading E, so EPERM is expected as SC_PERM.
    EXPECT_EQ(std::string("SC_") + (host + 1), name) << e;
  }
}

TEST(ErrorCode, ModuleNames) {
  const char *expected[] = {"RESERVED", "THREAD", "MUTEX", "COND",  "EVENT", "COND_STATE", "ALARM",
                            "VFS",      "NET",    "PROPERTY", "PARAM", "HEAP", "SHARE"};
  for (uint32_t m = 0; m < 13; ++m) EXPECT_STREQ(kzm_error_module_name(m), expected[m]);
  EXPECT_EQ(kzm_error_module_name(13), nullptr);
  EXPECT_EQ(kzm_error_module_name(0x7fff), nullptr);
}

// Inputs from -1 to -124 give their positive number and everything else 4095, including positive
// input. INT_MIN is tried because negating it overflows an int32_t.
TEST(ErrorCode, HostErrorToCode) {
  struct Case {
    int32_t negated;
    int32_t code;
  } cases[] = {
      {-1, 1},          {-2, 2},          {-22, 22},        {-124, 124},
      {-125, 4095},     {0, 4095},        {2, 4095},        {-10035, 4095},
      {INT_MIN, 4095},  {INT_MAX, 4095},
  };
  for (const Case &c : cases) EXPECT_EQ(kzm_sysdep_error_to_code(c.negated), c.code) << c.negated;
}

}  // namespace
