#include <gtest/gtest.h>

#include <string>

#include "ixa-abc-member.h"
#include "ixa-xml-fixture.h"

using AbcMemberXmlTest = IxaXmlFixture;

// XML values reach their class's members through the interpreter's
// member access: children by name, a method call.
TEST_F(AbcMemberXmlTest, XmlMembersAreReadAndCalledByClassId) {
  ixa_variant root = XmlOf("<menu><item>x</item></menu>");
  NativeCall item("item");
  ASSERT_EQ(ixa_abc_getproperty_on(&item.call, &root, 0), 0);
  ixa_variant child = Take(item);
  EXPECT_EQ(child.sub, IXA_TYPE_XML_LIST) << "children by name come as a list";
  NativeCall name("name");
  ASSERT_EQ(ixa_abc_callproperty_on(&root, nullptr, &name.call, 0, 0, true), 0);
  EXPECT_EQ(name.text(), "menu");
}
