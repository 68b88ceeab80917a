/*
 * Runs small hand-assembled methods that read, write or call a name on a Proxy object, and checks
 * what comes back or which error is left pending. A test first adds its names and methods to a
 * Block, prepares it, and then stores closures or plain values as members of the Proxy. The Proxy
 * goes in as the argument of the method under test, so property access takes the same path as in a
 * running script.
 */
#include <gtest/gtest.h>

#include <string>

#include "../vm/abc-vm-fixture.h"
#include "ixa-error.h"
#include "ixa-proxy.h"

using namespace vmtest;
using ixaw::Code;
using ixaw::MethodInfo;

using ProxyTest = IxaPlayerTest;

namespace {

enum { kSetProperty = 64 };

// A Proxy whose members are given (name, value); the test keeps one
// reference of its own.
struct Proxy {
  ixa_object *object = ixa_proxy_create();
  void member(const char *name, ixa_variant value) {
    ixa_name_key key = {nullptr, (uint16_t)name_id(name), 0};
    ixa_object_store_member(object, &key, &value, IXA_COPY_TRANSFER, true, 0, 0);
    variant_object_free(&value);
  }
  void method(const char *name, Block &block, int32_t m) {
    ixa_variant v = {};
    // The closure keeps the address of the block's record, so the block must outlive the Proxy.
    // The tests declare the Block first, which has it destroyed last.
    ixa_abc_closure_to_variant(&v, ixa_abc_closure_new(m, &block.record, object, nullptr));
    member(name, v);
  }
  ixa_variant arg() {
    // The variant carries a share of its own, apart from the one the destructor gives up, so each
    // call needs a fresh arg().
    ixa_object_object_share(object, IXA_TYPE_PROXY);
    ixa_variant v = {};
    ixa_variant_set_pointer(&v, object, IXA_TYPE_PROXY);
    return v;
  }
  ~Proxy() { ixa_object_delete(object); }
};

}  // namespace

// A subclass implementing only getProperty: reads it does not settle
// itself go there, writes and calls fail with the Proxy errors.
TEST_F(ProxyTest, OnlyGetPropertyAnswersReadsOfUnknownNames) {
  Block block;
  uint16_t width = block.name("width"), height = block.name("height"), push = block.name("push");
  MethodInfo one{0, 1, 0, {}};
  // This getProperty returns its first argument, so the result of a read shows which name it was
  // handed.
  int32_t get_property = block.method(Code().op(kGetLocal1).op(kReturnValue), one, 2, 2);
  int32_t read_width = block.method(Code().op(kGetLocal1).op(kGetProperty).u30(width).op(kReturnValue), one, 2, 2);
  int32_t read_height = block.method(Code().op(kGetLocal1).op(kGetProperty).u30(height).op(kReturnValue), one, 2, 2);
  int32_t write_width = block.method(
      Code().op(kGetLocal1).op(kPushByte).byte(1).op(kSetProperty).u30(width).op(kReturnVoid), one, 3, 2);
  int32_t call_push =
      block.method(Code().op(kGetLocal1).op(kPushByte).byte(1).op(kCallProperty).u30(push).u30(1).op(kReturnValue),
                   one, 3, 2);
  // Names and methods are complete before the block is prepared, and closures are made from it
  // only afterwards.
  ASSERT_EQ(block.prepare(), 0);
  Proxy proxy;
  proxy.method("getProperty", block, get_property);
  proxy.member("height", integer(7));

  Outcome out = call(block, read_width, {proxy.arg()});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.text, "width") << "getProperty gets the name";
  out = call(block, read_height, {proxy.arg()});
  EXPECT_EQ(out.text, "7") << "a member the object has is read without getProperty";

  struct Row {
    int32_t method;
    int32_t status;
    const char *text;
  } rows[] = {
      {write_width, -2089, "Error #2089: The Proxy class does not implement setProperty. It must be overridden by a subclass."},
      {call_push, -2090, "Error #2090: The Proxy class does not implement callProperty."},
  };
  for (const Row &row : rows) {
    out = call(block, row.method, {proxy.arg()});
    EXPECT_EQ(out.status, row.status);
    // rfind from position 0 tests for a prefix, so text after the expected sentence is accepted.
    // The status is the negated error number.
    EXPECT_EQ(std::string(ixa_error_pending_text()).rfind(row.text, 0), 0u) << ixa_error_pending_text();
  }
}

// getProperty missing: -2088; present but not a function: nothing happens.
TEST_F(ProxyTest, AMissingOrUncallableGetPropertyIsNotCalled) {
  Block block;
  uint16_t width = block.name("width");
  int32_t read = block.method(Code().op(kGetLocal1).op(kGetProperty).u30(width).op(kReturnValue), {0, 1, 0, {}}, 2, 2);
  ASSERT_EQ(block.prepare(), 0);
  Proxy bare;
  Outcome out = call(block, read, {bare.arg()});
  EXPECT_EQ(out.status, -2088);
  EXPECT_NE(std::string(ixa_error_pending_text()).find("does not implement getProperty"), std::string::npos);
  Proxy number;
  // The member exists, so this is not the -2088 case: the read ends with status 0 and undefined.
  number.member("getProperty", integer(3));
  out = call(block, read, {number.arg()});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.tag, IXA_TAG_UNDEFINED);
}
