// The document wrapper: its JSON write and the flags it leaves, integer
// reads with their default and warning, and a document that could not be
// made.
#include <gtest/gtest.h>

#include <string>

#include "kzm-property-descriptor.h"
#include "partner-json-property.h"
#include "support/partner-core.h"

namespace {

using namespace KzmXAlphaVersion::Property;

TEST(PropertyDescriptor, RequestDocumentAsJson) {
  auto request = KzmPropertyDescriptor::Create(1u << 20, "root");
  property_node root = request->Root();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(KzmPropertyNode::CreateChild(root, "bizContent"));
  property_node content = KzmPropertyNode::Find(root, "bizContent");
  ASSERT_NE(content, nullptr);
  property_node_create(nullptr, content, PROP_TYPE_S32, "n", 5);
  EXPECT_FALSE(KzmPropertyNode::HasError(root));
  EXPECT_EQ(request->WriteJsonText(), "{\n  \"root\" : {\n    \"bizContent\" : {\n      \"n\" : 5\n    }\n  }\n}\n");
  EXPECT_EQ(request->WriteText(),
            "<?xml version=\"1.0\"?><root><bizContent><n __type=\"s32\">5</n></bizContent></root>");
}

TEST(PropertyDescriptor, JsonWriteLeavesTheFlags) {
  auto document = KzmPropertyDescriptor::Create(1u << 16, "root");
  property_node_create(nullptr, document->Root(), PROP_TYPE_S64, "v", int64_t{1});
  uint32_t initial = property_set_flag(document->Document(), 0, 0);
  const uint32_t sets[] = {initial, initial | PROP_FLAG_BINARY, initial | 0x040, initial & ~0x0E0u,
                           initial | PROP_FLAG_JSON | 0x0E0, initial | PROP_FLAG_XML_NO_HEADER};
  for (uint32_t flags : sets) {
    property_set_flag(document->Document(), flags, ~flags);
    uint32_t before = property_set_flag(document->Document(), 0, 0);
    std::string json = document->WriteJsonText();
    EXPECT_NE(json.find("\"v\" : 1"), std::string::npos) << std::hex << flags << ": " << json;
    EXPECT_EQ(property_set_flag(document->Document(), 0, 0), before) << std::hex << flags;
  }
}

TEST(PropertyDescriptor, ReadOrDefault) {
  auto answer = KzmPropertyDescriptor::Create(1u << 16, "response");
  ASSERT_TRUE(JsonText_ToProperty(answer->Root(), "{\"code\":2,\"data\":{}}"));
  partner_test::Core().reset_logged();
  EXPECT_EQ(ReadOrDefault(answer->Root(), "code", 999), 2);
  int64_t code = 0;
  EXPECT_TRUE(KzmPropertyNode::TryRead(KzmPropertyNode::Find(answer->Root(), "code"), &code));
  EXPECT_EQ(code, 2);
  EXPECT_EQ(partner_test::CountLogged("node.ReadOrDefault() failed."), 0);

  EXPECT_EQ(ReadOrDefault(answer->Root(), "missing", 999), 999);
  EXPECT_EQ(ReadOrDefault(KzmPropertyNode::Find(answer->Root(), "data"), 7), 7) << "a node without a value";
  EXPECT_FALSE(KzmPropertyNode::TryRead(nullptr, &code));
  EXPECT_EQ(partner_test::CountLogged("W:KzmX::Property: node.ReadOrDefault() failed."), 2);
}

TEST(PropertyDescriptor, DocumentThatCouldNotBeMade) {
  auto tiny = KzmPropertyDescriptor::Create(8, "root");
  EXPECT_EQ(tiny->Document(), nullptr);
  EXPECT_EQ(tiny->Root(), nullptr);
  EXPECT_EQ(KzmPropertyNode::Find(tiny->Root(), "x"), nullptr);
  EXPECT_TRUE(KzmPropertyNode::HasError(tiny->Root()));
  EXPECT_EQ(ReadOrDefault(tiny->Root(), "code", 999), 999);

  auto full = KzmPropertyDescriptor::Create(4096, "root");
  ASSERT_NE(full->Root(), nullptr);
  EXPECT_FALSE(KzmPropertyNode::HasError(full->Root()));
  std::string long_text(8192, 'x');
  property_node_create(nullptr, full->Root(), PROP_TYPE_STR, "text", long_text.c_str());
  EXPECT_TRUE(KzmPropertyNode::HasError(full->Root()));
}

}  // namespace
