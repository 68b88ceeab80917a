/*
 * Checks that XML values work with member access, both through direct calls into the member
 * functions and through assembled bytecode for descendant selection and iteration. The bytecode
 * tests pass a parsed document as the single argument, select its x elements into an XMLList and
 * then inspect the list in a callback or walk it in a loop. Documents are parsed anew for each
 * run, and failures show in the status, the result's type or the host's log.
 */
#include <gtest/gtest.h>

#include <string>

#include "abc-vm-fixture.h"
#include "ixa-abc-member.h"
#include "ixa-xml-fixture.h"

using AbcMemberXmlTest = IxaXmlFixture;

// XML values reach their class's members through the interpreter's
// member access: children by name, a method call.
TEST_F(AbcMemberXmlTest, XmlMembersAreReadAndCalledByClassId) {
  ixa_variant root = XmlOf("<menu><item>x</item></menu>");
  NativeCall item("item");
  ASSERT_EQ(ixa_abc_getproperty_on(&item.call, &root, 0), 0);
  // Takes the result out of the call, because the list is needed again below as a receiver.
  ixa_variant child = Take(item);
  EXPECT_EQ(child.sub, IXA_TYPE_XML_LIST) << "children by name come as a list";
  NativeCall name("name");
  ASSERT_EQ(ixa_abc_callproperty_on(&root, nullptr, &name.call, 0, 0, true), 0);
  EXPECT_EQ(name.text(), "menu");
  // toString, which no XML class answers itself, gives the value's text.
  ixa_variant node = NodeValue(ixa_xml_of_value(&root), ixa_xml_list_of_value(&child)->items[0]->node);
  // A list of one item and the item's node alone must both give "x".
  for (const ixa_variant *target : {&child, &node}) {
    NativeCall to_string("toString");
    ASSERT_EQ(ixa_abc_callproperty_on(target, nullptr, &to_string.call, 0, 0, true), 0);
    EXPECT_EQ(to_string.text(), "x");
  }
}

using namespace vmtest;
using ixaw::Code;

enum { kNextName = 25, kNextValue = 28, kHasNext2 = 41, kGetDescendants = 59 };

// x..name on an XML object, on an XMLList and on a value that is no XML;
// the name comes from the multiname or off the stack.
static ixaw::MethodInfo one_parameter() {
  // The single parameter arrives in register 1; the other fields keep their defaults.
  ixaw::MethodInfo info;
  info.params = 1;
  return info;
}

TEST_F(AbcMemberXmlTest, DescendantsAreSelectedBelowXmlValues) {
  Block block;
  ixaw::MethodInfo one = one_parameter();
  uint16_t x = block.name("x"), y = block.name("y"), runtime = block.runtime_name();
  uint16_t x_text = block.string("x");
  auto method = [&](Code c) { return block.method(c.op(kReturnValue), one, 4, 2); };
  int32_t all_x = method(Code().op(kGetLocal1).op(kGetDescendants).u30(x));
  // The first selection yields an XMLList, which is then the receiver of the second.
  int32_t y_then_x = method(Code().op(kGetLocal1).op(kGetDescendants).u30(y).op(kGetDescendants).u30(x));
  int32_t by_value = method(Code().op(kGetLocal1).op(kPushString).u30(x_text).op(kGetDescendants).u30(runtime));
  ASSERT_EQ(block.prepare(), 0);
  const char *doc = "<menu><x>1</x><y><x>2</x><z><x>3</x></z></y><x>4</x></menu>";
  // Runs method m and returns the text of each item. A result that is no list leaves the texts
  // empty, so the type check below is what tells it from an empty selection.
  auto items = [&](int32_t m, ixa_variant arg) {
    std::vector<std::string> texts;
    Outcome r = vmtest::call(block, m, {arg}, [&](ixa_variant *v) {
      if (ixa_xml_list *list = ixa_xml_list_of_value(v))
        for (int32_t i = 0; i < list->count; i++) {
          // The text belongs to the caller and is freed after being copied; a null text counts as
          // empty.
          char *text = ixa_xml_node_text(list->items[i]->node);
          texts.push_back(text ? text : "");
          ixa_free(text);
        }
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.sub, IXA_TYPE_XML_LIST);
    return texts;
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(items(all_x, Share(XmlOf(doc))), (Texts{"1", "2", "3", "4"})) << "document order, every depth";
  // Only 2 and 3 lie below the y element, while 1 and 4 are its siblings.
  EXPECT_EQ(items(y_then_x, Share(XmlOf(doc))), (Texts{"2", "3"})) << "below each item of a list";
  EXPECT_EQ(items(by_value, Share(XmlOf(doc))), (Texts{"1", "2", "3", "4"}));
  // No match still gives an XMLList, with no items, and not undefined.
  EXPECT_EQ(items(all_x, Share(XmlOf("<menu><y/></menu>"))), Texts{});

  Outcome none = vmtest::call(block, all_x, {integer(5)});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.tag, IXA_TAG_UNDEFINED);
  EXPECT_TRUE(host.logged(1, "integer(5)..x target unknown"));
}

// for-in over an XMLList gives the item indexes as texts, for-each the
// items themselves (read here through their "text" method).
TEST_F(AbcMemberXmlTest, ForInAndForEachWalkTheItemsOfAList) {
  Block block;
  ixaw::MethodInfo one = one_parameter();
  uint16_t x = block.name("x"), prefix = block.string("x");
  auto loop = [&](uint8_t next, const char *method) {
    uint16_t to_text = block.name(method);
    Code c;
    // The selected list replaces the argument in register 1, where hasnext2 expects the object to
    // walk.
    c.op(kGetLocal1).op(kGetDescendants).u30(x).op(kSetLocal1).op(kPushByte).byte(0).op(kSetLocal2);
    c.op(kPushString).u30(prefix).op(kSetLocal).u30(3);
    // The 14 bytes skipped are four one-byte instructions, 3 for callproperty, 1 for add, 2 for
    // setlocal and 4 for jump. This holds while the name index fits in one u30 byte, that is below
    // 128.
    c.op(kHasNext2).u30(1).u30(2).op(kIfFalse).s24(14);
    c.op(kGetLocal3).op(kGetLocal1).op(kGetLocal2).op(next).op(kCallProperty).u30(to_text).u30(0);
    // Back over the 14 bytes, 4 of iffalse and 3 of hasnext2 makes 21.
    c.op(kAdd).op(kSetLocal).u30(3).op(kJump).s24(-21);
    return block.method(c.op(kGetLocal3).op(kReturnValue), one, 4, 4);
  };
  int32_t names = loop(kNextName, "toString"), values = loop(kNextValue, "text");
  ASSERT_EQ(block.prepare(), 0);
  const char *doc = "<menu><x>a</x><y><x>b</x></y><x>c</x></menu>";
  EXPECT_EQ(vmtest::call(block, names, {Share(XmlOf(doc))}).text, "x012");
  EXPECT_EQ(vmtest::call(block, values, {Share(XmlOf(doc))}).text, "xabc");
  // With no items the first hasnext2 already ends the loop, so only the prefix is left.
  EXPECT_EQ(vmtest::call(block, values, {Share(XmlOf("<menu/>"))}).text, "x");
}
