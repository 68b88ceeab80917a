#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-variant-arith.h"
#include "ixa-xml-fixture.h"

class XmlTest : public IxaXmlFixture {
 protected:
  ixa_xml *NewXml() {
    ixa_xml *xml = ixa_xml_new();
    ixa_variant v = {};
    v.tag = IXA_TAG_OBJECT;
    v.sub = IXA_TYPE_XML;
    v.v.p = xml;
    Keep(v);
    return xml;
  }
  int PropertyRequests() const {
    int n = 0;
    for (const std::string &line : rec.trace) n += line.rfind("get_property ", 0) == 0;
    return n;
  }
  std::string ValueOf(property doc, const char *path, bool wrap = false) {
    ixa_variant v = {};
    ixa_xml_get_value(Node(doc, path), &v, wrap);
    std::string out = Describe(v);
    variant_object_free(&v);
    return out;
  }
};

TEST_F(XmlTest, LoadFindsTheRootChildNamedLikeTheFile) {
  Document("<root><data2 __type=\"s32\">2</data2><data __type=\"s32\">1</data></root>");
  struct Case {
    const char *path;
    const char *found;  // null: not found
  } cases[] = {
      {"menu/data.xml", "data"},
      {"data", "data"},
      {"c:\\dir\\data2.xml", nullptr},  // a backslash never loads
      {"data2.bin", "data2"},
      {"dat.xml", nullptr},
      {"datax", nullptr},
  };
  for (const Case &c : cases) {
    ixa_xml *xml = NewXml();
    EXPECT_EQ(ixa_xml_load(xml, c.path), 0) << c.path;
    if (c.found) {
      EXPECT_EQ(xml->load_state, IXA_XML_LOADED) << c.path;
      EXPECT_EQ(Name(xml->node), c.found) << c.path;
    } else {
      EXPECT_EQ(xml->load_state, IXA_XML_NOT_FOUND) << c.path;
      EXPECT_EQ(xml->node, nullptr) << c.path;
    }
  }
}

TEST_F(XmlTest, UnsafePathsNeverReachTheHostAndAreNotFound) {
  Document("<root><x __type=\"s32\">1</x></root>");
  std::vector<std::string> paths = {"../x.xml", "a/../x.xml", "..", "a\\x.xml",
                                    std::string("x\x01.xml"), std::string(256, 'x')};
  for (const std::string &path : paths) {
    rec.trace.clear();
    host.clear();
    ixa_xml *xml = NewXml();
    xml->fallback = Node(documents.back().second, "/root");
    EXPECT_EQ(ixa_xml_load(xml, path.c_str()), 0) << path;
    EXPECT_EQ(PropertyRequests(), 0) << path;
    EXPECT_EQ(xml->load_state, IXA_XML_NOT_FOUND) << path;
    EXPECT_EQ(xml->node, xml->fallback) << path;
    EXPECT_TRUE(host.logged(2, "can not find property [")) << path;
  }
  // 255 bytes and names with dots inside them still go to the host.
  for (const std::string &path : {std::string(255, 'y'), std::string("a/..b/c..")}) {
    rec.trace.clear();
    ixa_xml_load(NewXml(), path.c_str());
    EXPECT_EQ(PropertyRequests(), 1) << path;
  }
}

TEST_F(XmlTest, LoadAsksTheHostOnceAndSearchesAgain) {
  rec.property_request = [this](const std::string &path) {
    if (path == "menu/late.xml") Document("<root><late __type=\"u8\">3</late></root>");
  };
  ixa_xml *xml = NewXml();
  EXPECT_EQ(ixa_xml_load(xml, "menu/late.xml"), 0);
  EXPECT_EQ(PropertyRequests(), 1);
  EXPECT_EQ(xml->load_state, IXA_XML_LOADED);
  EXPECT_EQ(Name(xml->node), "late");

  // No document at all: the root is missing.
  ixa_layer_attach_property_root(layer, 0);
  Layer()->property_document = 0;
  rec.property_request = nullptr;
  host.clear();
  EXPECT_EQ(ixa_xml_load(NewXml(), "other.xml"), IXA_XML_NO_ROOT);
  EXPECT_TRUE(host.logged(2, "\"XML.load\" can not get root property"));
}

TEST_F(XmlTest, NodeValuesBecomeScriptValuesByType) {
  std::string twenty;
  for (int i = 1; i <= 20; i++) twenty += std::to_string(i) + (i < 20 ? " " : "");
  property doc = Document(
      "<root>"
      "<big __type=\"u32\">2147483648</big>"
      "<edge __type=\"u32\">2147483646</edge>"
      "<list __type=\"s32\" __count=\"20\">" + twenty + "</list>"
      "<one __type=\"s32\">-7</one>"
      "<s8 __type=\"s8\">-2</s8><u16 __type=\"u16\">65535</u16><s64 __type=\"s64\">-5000000000</s64>"
      "<f __type=\"float\">1.5</f><b __type=\"bool\">1</b>"
      "<pair __type=\"2s16\">-3 4</pair><rgba __type=\"4u8\">1 2 3 255</rgba>"
      "<txt __type=\"str\">hello</txt><empty/>"
      "<when __type=\"time\">86400</when>"
      "<d __type=\"double\">2.5</d>"
      "<e a=\"x\"/>"
      "</root>");
  std::string list20 = "[";
  for (int i = 1; i <= 20; i++) list20 += "int:" + std::to_string(i) + (i < 20 ? "," : "]");
  struct Case {
    const char *path;
    bool wrap;
    std::string expected;
  } cases[] = {
      {"/root/big", false, "s64:2147483648"},
      {"/root/edge", false, "int:2147483646"},
      {"/root/list", false, list20},
      {"/root/one", false, "int:-7"},
      {"/root/one", true, "[int:-7]"},
      {"/root/s8", false, "int:-2"},
      {"/root/u16", false, "int:65535"},
      {"/root/s64", false, "s64:-5000000000"},
      {"/root/f", false, "float:1.5"},
      {"/root/b", false, "bool:true"},
      {"/root/pair", false, "[int:-3,int:4]"},
      {"/root/rgba", false, "[int:1,int:2,int:3,int:255]"},
      {"/root/txt", false, "text:hello"},
      {"/root/txt", true, "[text:hello]"},
      {"/root/empty", false, "undefined"},
      {"/root/empty", true, "[undefined]"},
      {"/root/when", false, "Date:86400000"},
      {"/root/e/a@", false, "text:x"},
  };
  for (const Case &c : cases) EXPECT_EQ(ValueOf(doc, c.path, c.wrap), c.expected) << c.path;
  // A type the conversion does not know is skipped with an error.
  host.clear();
  EXPECT_EQ(ValueOf(doc, "/root/d"), "undefined");
  EXPECT_TRUE(host.logged(1, "unknown kzm-property \"d\" type(0xf) to get"));
}

TEST_F(XmlTest, ScriptValuesAreWrittenInTheNodesType) {
  property doc = Document(
      "<root><bytes __type=\"u8\" __count=\"1\">0</bytes><n __type=\"s16\">0</n>"
      "<f __type=\"float\">0</f><fs __type=\"float\" __count=\"1\">0</fs>"
      "<flags __type=\"bool\" __count=\"1\">0</flags><t __type=\"str\">x</t>"
      "<when __type=\"time\">0</when><d __type=\"double\">1</d></root>");
  struct Case {
    const char *path;
    ixa_variant value;
    std::string expected;
  } cases[] = {
      {"/root/bytes", ArrayOf({IntArg(1), IntArg(2), IntArg(300)}), "[int:1,int:2,int:44]"},
      {"/root/n", IntArg(70000), "int:4464"},
      {"/root/n", TextArg("12"), "int:12"},
      {"/root/f", DoubleArg(2.25), "float:2.25"},
      {"/root/fs", ArrayOf({IntArg(1), DoubleArg(0.5)}), "[float:1,float:0.5]"},
      {"/root/flags", ArrayOf({BoolArg(true), IntArg(0)}), "[bool:true,bool:false]"},
      {"/root/t", IntArg(42), "text:42"},
      {"/root/when", IntArg(60), "Date:60000"},
  };
  for (Case &c : cases) {
    ixa_xml_set_value(Node(doc, c.path), &c.value);
    EXPECT_EQ(ValueOf(doc, c.path), c.expected) << c.path;
    variant_object_free(&c.value);
  }
  // A Date writes its time in seconds.
  ixa_variant date = {};
  date.tag = IXA_TAG_OBJECT;
  date.sub = IXA_TYPE_DATE;
  date.v.p = ixa_date_new(5000);
  ixa_xml_set_value(Node(doc, "/root/when"), &date);
  EXPECT_EQ(ValueOf(doc, "/root/when"), "Date:5000");
  variant_object_free(&date);
  // A list into a single value is refused by the document and reported.
  host.clear();
  ixa_variant list = ArrayOf({IntArg(3)});
  ixa_xml_set_value(Node(doc, "/root/n"), &list);
  variant_object_free(&list);
  EXPECT_TRUE(host.logged(1, "kzm-property \"n\" type(0x4) fail to set("));
  EXPECT_EQ(ValueOf(doc, "/root/n"), "int:12");
  // Unknown types are reported and left as they were.
  host.clear();
  ixa_variant one = IntArg(1);
  ixa_xml_set_value(Node(doc, "/root/d"), &one);
  EXPECT_TRUE(host.logged(1, "unknown kzm-property \"d\" type(0xf) to set"));
}

TEST_F(XmlTest, ParsedTextsLiveInTheObjectsOwnDocument) {
  ixa_variant v = XmlOf("<menu><item id=\"1\">a</item><item>b</item></menu>");
  ixa_xml *xml = ixa_xml_of_value(&v);
  ASSERT_NE(xml, nullptr);
  EXPECT_TRUE(host.logged(1, "construct XML is not supported."));
  EXPECT_EQ(Name(xml->node), "menu");
  EXPECT_NE(xml->own_document, nullptr);
  char *written = ixa_xml_to_xml_string(xml, 0);
  EXPECT_NE(std::string(written).find("<?xml"), std::string::npos) << written;
  EXPECT_NE(std::string(written).find("<item __type=\"str\" id=\"1\">a</item>"), std::string::npos)
      << written;
  ixa_free(written);

  // Parsing again reuses the node; a text that is no document leaves none.
  ixa_xml_parse(xml, "<other/>");
  EXPECT_EQ(Name(xml->node), "other");
  host.clear();
  ixa_xml_parse(xml, "<broken>");
  EXPECT_EQ(xml->node, nullptr);
  EXPECT_TRUE(host.logged(2, "\"parseXML\" xml-string(<broken>) read failed("));
  ixa_xml_parse(xml, "<again __type=\"s32\">5</again>");
  char *text = ixa_xml_to_xml_string(xml, (uint16_t)ixa_script_name_id("toString"));
  EXPECT_STREQ(text, "5");
  ixa_free(text);

  // Null and no argument give an object without a node.
  for (bool null_arg : {false, true}) {
    ixa_variant null_value = {};
    ixa_variant_set_null(&null_value);
    NativeCall c("new", null_arg ? std::vector<ixa_variant>{null_value} : std::vector<ixa_variant>{});
    ASSERT_EQ(ixa_xml_construct(&c.call), 0);
    ixa_xml *none = ixa_xml_of_value(&c.result);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->node, nullptr);
    char *empty = ixa_xml_to_xml_string(none, 0);
    EXPECT_STREQ(empty, "");
    ixa_free(empty);
  }
}

TEST_F(XmlTest, NodeTextsFollowTheKindOfNodeAndMember) {
  ixa_variant v = XmlOf("<menu><title __type=\"str\">hi</title><box a=\"q\"><in>1</in></box></menu>");
  ixa_xml *xml = ixa_xml_of_value(&v);
  property doc = xml->own_document;
  uint16_t to_string = (uint16_t)ixa_script_name_id("toString");
  uint16_t text_id = (uint16_t)ixa_script_name_id("text");
  struct Case {
    const char *path;
    uint32_t text_flag;
    uint16_t member;
    std::string expected;
  } cases[] = {
      {"/tmp/rep/menu/title", 0, to_string, "hi"},
      {"/tmp/rep/menu/title", 0, text_id, "hi"},
      {"/tmp/rep/menu/title", IXA_XML_NODE_TEXT, 0, "hi"},
      {"/tmp/rep/menu/box/a@", 0, 0, "q"},
      {"/tmp/rep/menu/box", 0, to_string, "<box a=\"q\"><in __type=\"str\">1</in></box>"},
      {"/tmp/rep/menu/title", 0, 0, "<title __type=\"str\">hi</title>"},
  };
  for (const Case &c : cases) {
    ixa_xml_node *n = ixa_xml_node_object_new(xml, Node(doc, c.path), c.text_flag);
    char *text = ixa_xml_node_to_string(n, c.member);
    EXPECT_EQ(std::string(text), c.expected) << c.path;
    ixa_free(text);
    ixa_object_delete(&n->header);
  }
}

// String(x) and "" + x give the "toString" text of XML values, whole
// however long it is.
TEST_F(XmlTest, XmlValuesConvertToTheirToStringText) {
  std::string long_text(300, 'w');
  std::string doc = "<menu><title __type=\"str\">hi</title><box a=\"q\"><in>1</in></box><long __type=\"str\">" +
                    long_text + "</long></menu>";
  ixa_variant v = XmlOf(doc.c_str());
  ixa_xml *xml = ixa_xml_of_value(&v);
  property own = xml->own_document;
  ixa_variant title = NodeValue(xml, Node(own, "/tmp/rep/menu/title"));
  ixa_variant box_node = NodeValue(xml, Node(own, "/tmp/rep/menu/box"));
  ixa_xml_list *pair = ixa_xml_list_new();
  ixa_xml_list_push(pair, ixa_xml_node_of_value(&title));
  ixa_xml_list_push(pair, ixa_xml_node_of_value(&box_node));
  ixa_variant two = {};
  ixa_xml_set_list_result(&two, pair);
  Keep(two);
  ixa_xml_list *single = ixa_xml_list_new();
  ixa_xml_list_push(single, pair->items[0]);
  ixa_variant one = {};
  ixa_xml_set_list_result(&one, single);
  Keep(one);
  const std::string box = "<box a=\"q\"><in __type=\"str\">1</in></box>";
  host.clear();
  struct Case {
    const char *what;
    ixa_variant value;
    std::string expected;
  } cases[] = {
      {"leaf node", title, "hi"},
      {"text node", NodeValue(xml, Node(own, "/tmp/rep/menu/title"), IXA_XML_NODE_TEXT), "hi"},
      {"attribute node", NodeValue(xml, Node(own, "/tmp/rep/menu/box/a@")), "q"},
      {"node with children", box_node, box},
      {"long leaf", NodeValue(xml, Node(own, "/tmp/rep/menu/long")), long_text},
      {"no node", NodeValue(xml, nullptr), "null"},
      {"list of one", one, "hi"},
      {"list of two", two, "<title __type=\"str\">hi</title>" + box},
  };
  for (const Case &c : cases) {
    char *text = ixa_variant_get_string_core(&c.value, nullptr, 0, 0);
    EXPECT_EQ(std::string(text), c.expected) << c.what;
    ixa_free(text);
    ixa_variant empty = TextArg(""), joined = {};
    ixa_variant_concat(&joined, &empty, &c.value);
    EXPECT_EQ(Text(joined), c.expected) << c.what;
    variant_object_free(&joined);
    variant_object_free(&empty);
  }
  // An XML object gives the text its own toString member gives.
  char *written = ixa_xml_to_xml_string(xml, (uint16_t)ixa_script_name_id("toString"));
  char *text = ixa_variant_get_string_core(&v, nullptr, 0, 0);
  EXPECT_EQ(std::string(text), written);
  EXPECT_NE(std::string(text).find(box), std::string::npos);
  ixa_free(text);
  ixa_free(written);
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(XmlTest, NodeObjectsKeepTheirOwnerAlive) {
  ixa_variant v = XmlOf("<menu><title __type=\"str\">kept</title></menu>");
  ixa_xml *xml = ixa_xml_of_value(&v);
  ixa_variant node = {};
  ixa_xml_set_node_result(&node, xml, Node(xml->own_document, "/tmp/rep/menu/title"), 0);
  ixa_variant copy = {};
  ixa_variant_copy(&copy, &node, IXA_COPY_CLONE);
  EXPECT_NE(copy.v.p, node.v.p);
  // The XML value goes first; the node objects still read its document.
  variant_object_free(&values.back());
  values.pop_back();
  char *text = ixa_xml_node_to_string(ixa_xml_node_of_value(&copy), 0);
  EXPECT_NE(std::string(text).find("kept"), std::string::npos);
  ixa_free(text);
  variant_object_free(&node);
  variant_object_free(&copy);

  // Without a node a null object value of the node class stands.
  ixa_variant none = NodeValue(xml, nullptr);
  EXPECT_EQ(none.tag, IXA_TAG_POINTER);
  EXPECT_EQ(none.sub, IXA_TYPE_XML_NODE);
  EXPECT_EQ(none.v.p, nullptr);
}

TEST_F(XmlTest, AttributeAccessWritesExistingAttributesOnly) {
  ixa_variant v = XmlOf("<menu><item id=\"1\"/></menu>");
  ixa_xml *xml = ixa_xml_of_value(&v);
  property_node item = Node(xml->own_document, "/tmp/rep/menu/item");
  ixa_xml_node *n = ixa_xml_node_object_new(xml, item, 0);
  struct Case {
    const char *name;
    uint8_t flags;
    int32_t status;
  } cases[] = {{"id", 0x10, 0}, {"id", 0, -4}, {"missing", 0x10, -4}};
  for (const Case &c : cases) {
    NativeCall call(c.name);
    call.call.name_flags = c.flags;
    ixa_variant_set_integer(&call.result, 9);
    EXPECT_EQ(ixa_xml_node_set_member(n, &call.call), c.status) << c.name;
  }
  char value[16] = {};
  property_node_read(property_search(nullptr, item, "id@"), PROP_TYPE_ATTR, value, sizeof value);
  EXPECT_STREQ(value, "9");
  ixa_object_delete(&n->header);
}

TEST_F(XmlTest, AUrlLoaderArgumentLoadsTheFileItsDataNames) {
  Document("<root><data __type=\"s32\">1</data></root>");
  ixa_object *loader = ixa_object_new(69);
  ixa_name_key key = ixa_builtin_name_key("data");
  ixa_object_set_string_copy(loader, &key, "menu/data.xml");
  ixa_variant arg = {};
  arg.tag = IXA_TAG_OBJECT;
  arg.sub = 69;
  arg.v.p = loader;
  NativeCall c("new", {arg});
  ASSERT_EQ(ixa_xml_construct(&c.call), 0);
  ixa_xml *xml = ixa_xml_of_value(&c.result);
  ASSERT_NE(xml, nullptr);
  EXPECT_EQ(xml->load_state, IXA_XML_LOADED);
  EXPECT_EQ(Name(xml->node), "data");
  EXPECT_EQ(xml->own_document, nullptr);  // loaded, not parsed
}
