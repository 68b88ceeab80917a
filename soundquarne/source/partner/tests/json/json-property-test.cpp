// JSON answers into an answer document: each case's text and the document
// it leaves, as XML.
#include <gtest/gtest.h>

#include <string>

#include "kzm-property-descriptor.h"
#include "partner-json-property.h"
#include "support/partner-core.h"

namespace {

using KzmXAlphaVersion::Property::KzmPropertyDescriptor;

const std::string kEmpty = "<?xml version=\"1.0\"?><response></response>";

std::string Xml(const std::string &body) { return "<?xml version=\"1.0\"?><response>" + body + "</response>"; }

// An answer document as the JSON-RPC client makes it; its flags add a
// repeated name as a further sibling.
std::shared_ptr<KzmPropertyDescriptor> AnswerDocument() {
  return KzmPropertyDescriptor::Create(1u << 20, "response");
}

TEST(JsonToProperty, Conversions) {
  struct Case {
    const char *text;
    bool parsed;
    std::string xml;
  } cases[] = {
      {"", false, kEmpty},
      {"not json", false, kEmpty},
      {"{\"a\":1", false, kEmpty},
      {"{}", true, kEmpty},
      {"{\"code\":0,\"data\":{\"x\":\"y\"}}", true,
       Xml("<code __type=\"s64\">0</code><data><x __type=\"str\">y</x></data>")},
      {"{\"b\":1,\"a\":2}", true, Xml("<a __type=\"s64\">2</a><b __type=\"s64\">1</b>")},
      {"{\"n\":[1,2,3]}", true, Xml("<n __type=\"s64\" __count=\"3\">1 2 3</n>")},
      {"{\"n\":[1,2.5]}", true, Xml("<n __type=\"double\" __count=\"2\">1.000000 2.500000</n>")},
      {"{\"n\":[\"a\",1]}", true, Xml("<n __type=\"str\">a</n><n __type=\"s64\">1</n>")},
      {"{\"n\":[]}", true, kEmpty},
      {"{\"n\":[[1,2],[3]]}", true,
       Xml("<n __type=\"s64\" __count=\"2\">1 2</n><n __type=\"s64\" __count=\"1\">3</n>")},
      {"{\"n\":[{\"a\":1},{\"a\":2}]}", true,
       Xml("<n><a __type=\"s64\">1</a></n><n><a __type=\"s64\">2</a></n>")},
      {"{\"n\":[true,null]}", true, Xml("<n __type=\"bool\">1</n><n></n>")},
      {"{\"d\":{\"@id\":7}}", true, Xml("<d id=\"7\"></d>")},
      {"{\"d\":{\"@id\":-7}}", true, Xml("<d id=\"-7\"></d>")},
      {"{\"d\":{\"@flag\":true,\"@off\":false}}", true, Xml("<d flag=\"1\" off=\"0\"></d>")},
      {"{\"d\":{\"@r\":2.5}}", true, Xml("<d r=\"2.500000\"></d>")},
      {"{\"d\":{\"@s\":\"text\"}}", true, Xml("<d s=\"text\"></d>")},
      {"{\"d\":{\"@x\":\"\"}}", true, Xml("<d></d>")},
      {"{\"d\":{\"@n\":null}}", true, Xml("<d></d>")},
      {"{\"d\":{\"@a\":[1],\"@o\":{}}}", true, Xml("<d></d>")},
      {"{\"r\":2.5,\"t\":true,\"f\":false,\"z\":null}", true,
       Xml("<f __type=\"bool\">0</f><r __type=\"double\">2.500000</r><t __type=\"bool\">1</t><z></z>")},
      {"{\"a\":1} trailing text", true, Xml("<a __type=\"s64\">1</a>")},
      {"{\"a/b\":1}", true, Xml("<a><b __type=\"s64\">1</b></a>")},
      {"// relaxed\n{a: 'no', 'b': 1,}", false, kEmpty},
      {"// relaxed\n{a: \"s\", 'b': 1,}", true, Xml("<a __type=\"str\">s</a><b __type=\"s64\">1</b>")},
  };
  for (const Case &c : cases) {
    auto document = AnswerDocument();
    EXPECT_EQ(JsonText_ToProperty(document->Root(), c.text), c.parsed) << c.text;
    EXPECT_EQ(document->WriteText(), c.xml) << c.text;
  }
}

// A real keeps its bits, not the text the XML writer shows of it.
TEST(JsonToProperty, RealsAndLargeIntegers) {
  auto document = AnswerDocument();
  ASSERT_TRUE(JsonText_ToProperty(document->Root(),
                                  "{\"r\":0.1,\"big\":-9223372036854775808,\"list\":[0.1,-1]}"));
  double real = 0;
  EXPECT_GE(property_node_read(property_search(nullptr, document->Root(), "r"), PROP_TYPE_DOUBLE, &real,
                               sizeof real),
            0);
  EXPECT_EQ(real, 0.1);
  int64_t big = 0;
  EXPECT_GE(property_node_read(property_search(nullptr, document->Root(), "big"), PROP_TYPE_S64, &big,
                               sizeof big),
            0);
  EXPECT_EQ(big, INT64_MIN);
  property_node list = property_search(nullptr, document->Root(), "list");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(property_node_datasize(list), 16);
  auto *values = static_cast<const double *>(property_node_refdata(list));
  EXPECT_EQ(values[0], 0.1);
  EXPECT_EQ(values[1], -1.0);
}

}  // namespace
