#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-namespace.h"
#include "ixa-xml-fixture.h"

class XmlMemberTest : public IxaXmlFixture {
 protected:
  void SetUp() override {
    IxaXmlFixture::SetUp();
    root = XmlOf(
        "<menu><item id=\"1\" kind=\"a\">x</item><item id=\"2\"/><ns:item/>"
        "<box><item>deep</item></box><mixed __type=\"s32\">5<a/><b/></mixed></menu>");
    xml = ixa_xml_of_value(&root);
    host.clear();
  }
  template <typename Record>
  ixa_variant Ask(int32_t (*handler)(Record *, ixa_native_call *), Record *record,
                  const char *member, std::vector<ixa_variant> args = {}, uint8_t flags = 0,
                  int32_t *status = nullptr) {
    NativeCall c(member, args);
    c.call.name_flags = flags;
    int32_t s = handler(record, &c.call);
    if (status) *status = s;
    else EXPECT_EQ(s, 0) << member;
    return Take(c);
  }
  static ixa_xml_list *List(const ixa_variant &v) { return ixa_xml_list_of_value(&v); }
  // The items as "node:name" / "textnode:name", space-separated.
  static std::string Items(const ixa_variant &v) {
    ixa_xml_list *list = List(v);
    if (!list) return "no list: " + Describe(v);
    std::string out;
    for (int32_t i = 0; i < list->count; i++) {
      ixa_variant item = {};
      ixa_variant_set_pointer(&item, list->items[i], IXA_TYPE_XML_NODE);
      out += (i ? " " : "") + Describe(item);
    }
    return out;
  }
  ixa_xml_node *NodeAt(const char *path) {
    ixa_variant v = NodeValue(xml, Node(xml->own_document, path));
    return ixa_xml_node_of_value(&v);
  }
  ixa_variant root;
  ixa_xml *xml = nullptr;
};

TEST_F(XmlMemberTest, NamesSelectChildrenInDocumentOrderAndListsIndexThem) {
  ixa_variant items = Ask(ixa_xml_get_member, xml, "item");
  EXPECT_EQ(Items(items), "node:item node:item");
  EXPECT_EQ(ixa_xml_list_count(List(items)), 2);
  ixa_variant second = Ask(ixa_xml_list_get_member, List(items), "1");
  EXPECT_EQ(second.v.p, List(items)->items[1]);
  EXPECT_EQ(Items(Ask(ixa_xml_list_get_member, List(items), "box")), "");
  int32_t status = 0;
  Ask(ixa_xml_list_get_member, List(items), "2", {}, 0, &status);
  EXPECT_EQ(status, -4);
  EXPECT_TRUE(host.logged(1, "XMLList get member index(2) error(length=2)."));

  // Names with a prefix are whole names; "@" and attribute access select attributes.
  EXPECT_EQ(Items(Ask(ixa_xml_get_member, xml, "ns:item")), "node:ns:item");
  ixa_xml_node *first = List(items)->items[0];
  EXPECT_EQ(Items(Ask(ixa_xml_node_get_member, first, "@id")), "node:id");
  EXPECT_EQ(Items(Ask(ixa_xml_node_get_member, first, "kind", {}, 0x10)), "node:kind");
  EXPECT_EQ(Items(Ask(ixa_xml_node_get_member, first, "kind")), "");
  // The list of a list: every item's children in turn.
  ixa_variant boxes = Ask(ixa_xml_get_member, xml, "box");
  EXPECT_EQ(Items(Ask(ixa_xml_list_get_member, List(boxes), "item")), "node:item");
}

TEST_F(XmlMemberTest, IndexZeroIsTheObjectItselfAndLenientLookupsGiveWay) {
  ixa_variant self = Ask(ixa_xml_get_member, xml, "0");
  EXPECT_EQ(self.v.p, xml);
  int32_t status = 0;
  Ask(ixa_xml_get_member, xml, "1", {}, 0, &status);
  EXPECT_EQ(status, -4);
  EXPECT_TRUE(host.logged(1, "XML get member index(1) is valid only 0."));
  // Lenient: no report, and an empty selection is not a result.
  host.clear();
  Ask(ixa_xml_get_member, xml, "1", {}, 0x1, &status);
  EXPECT_EQ(status, -4);
  Ask(ixa_xml_get_member, xml, "nothing", {}, 0x1, &status);
  EXPECT_EQ(status, -4);
  EXPECT_TRUE(host.reports.empty());
  // A lenient node lookup falls back to the node object's own members.
  ixa_xml_node *box = NodeAt("/tmp/rep/menu/box");
  ixa_name_key key = {"own", 1, 0};
  ixa_object_set_integer(&box->header, &key, 7);
  EXPECT_EQ(Describe(Ask(ixa_xml_node_get_member, box, "own", {}, 0x1)), "int:7");
}

TEST_F(XmlMemberTest, SelectionsTakeTheValueTextFirstUnlessFiltered) {
  ixa_xml_node *mixed = NodeAt("/tmp/rep/menu/mixed");
  ixa_variant children = Ask(ixa_xml_node_method, mixed, "children");
  EXPECT_EQ(Items(children), "textnode:mixed node:a node:b");
  ixa_variant kind = Ask(ixa_xml_node_method, List(children)->items[0], "nodeKind");
  EXPECT_EQ(Text(kind), "text");
  EXPECT_EQ(Items(Ask(ixa_xml_node_method, mixed, "elements")), "node:a node:b");
  EXPECT_EQ(Items(Ask(ixa_xml_node_method, mixed, "child", {TextArg("b")})), "node:b");

  ixa_xml_node *item = NodeAt("/tmp/rep/menu/item");
  EXPECT_EQ(Items(Ask(ixa_xml_node_method, item, "attribute", {TextArg("*")})), "node:id node:kind");
  EXPECT_EQ(Items(Ask(ixa_xml_node_method, item, "attribute", {TextArg("kind")})), "node:kind");
  EXPECT_EQ(Items(Ask(ixa_xml_node_method, item, "child", {TextArg("@id")})), "node:id");
  EXPECT_EQ(Items(Ask(ixa_xml_method, xml, "attributes")), "");
  EXPECT_EQ(Text(Ask(ixa_xml_node_method, NodeAt("/tmp/rep/menu/item/kind@"), "nodeKind")),
            "attribute");
  EXPECT_EQ(Text(Ask(ixa_xml_node_method, item, "nodeKind")), "element");
  // Argument counts outside the method's are reported and the call goes on.
  EXPECT_EQ(Items(Ask(ixa_xml_method, xml, "children", {IntArg(1)})),
            "node:item node:item node:ns:item node:box node:mixed");
  EXPECT_TRUE(host.logged(1, "callMethod at XML [children:"));
  // The node object has no "attributes".
  int32_t status = 0;
  Ask(ixa_xml_node_method, item, "attributes", {}, 0, &status);
  EXPECT_EQ(status, -4);
}

TEST_F(XmlMemberTest, NamesParentsDescendantsAndLengths) {
  ixa_variant v = XmlOf("<ns:item><ns:sub><x/></ns:sub><x/></ns:item>");
  ixa_xml *prefixed = ixa_xml_of_value(&v);
  EXPECT_EQ(Text(Ask(ixa_xml_method, prefixed, "name")), "item");
  ixa_variant node = NodeValue(prefixed, prefixed->node);
  EXPECT_EQ(Text(Ask(ixa_xml_node_method, ixa_xml_node_of_value(&node), "localName")), "ns:item");
  EXPECT_EQ(Describe(Ask(ixa_xml_method, prefixed, "parent")), "undefined");
  EXPECT_EQ(Describe(Ask(ixa_xml_method, prefixed, "length")), "int:1");

  // Parents: the owner's root has none, a text-node object's is its node.
  ixa_xml_node *sub = NodeAt("/tmp/rep/menu/box");
  EXPECT_EQ(Describe(Ask(ixa_xml_node_method, sub, "parent")), "node:menu");
  EXPECT_EQ(Describe(Ask(ixa_xml_node_method, ixa_xml_node_of_value(&node), "parent")), "undefined");
  ixa_variant text_node = NodeValue(xml, Node(xml->own_document, "/tmp/rep/menu/mixed"), IXA_XML_NODE_TEXT);
  EXPECT_EQ(Describe(Ask(ixa_xml_node_method, ixa_xml_node_of_value(&text_node), "parent")),
            "node:mixed");
  EXPECT_EQ(Describe(Ask(ixa_xml_node_method, ixa_xml_node_of_value(&text_node), "name")), "null36");

  // Descendants: pre-order below the base, by a QName's local name or all.
  EXPECT_EQ(Items(Ask(ixa_xml_method, prefixed, "descendants")), "node:ns:sub node:x node:x");
  NativeCall q("new", {TextArg(""), TextArg("x")});
  ASSERT_EQ(ixa_qname_construct(&q.call), 0);
  ixa_variant qname = Take(q);
  EXPECT_EQ(Items(Ask(ixa_xml_method, prefixed, "descendants", {Share(qname)})), "node:x node:x");
  EXPECT_EQ(Items(Ask(ixa_xml_method, prefixed, "descendants", {TextArg("x")})), "");
  EXPECT_TRUE(host.logged(1, "descendants name value("));
}

TEST_F(XmlMemberTest, ListTextsLengthsKindsAndOwnProperties) {
  ixa_variant items = Ask(ixa_xml_get_member, xml, "item");
  ixa_xml_list *list = List(items);
  EXPECT_EQ(Describe(Ask(ixa_xml_list_method, list, "length")), "int:2");
  EXPECT_EQ(Text(Ask(ixa_xml_list_method, list, "text")), "x");
  std::string written = Text(Ask(ixa_xml_list_method, list, "toXMLString"));
  EXPECT_EQ(written, "<item __type=\"str\" id=\"1\" kind=\"a\">x</item><item id=\"2\"></item>");
  char *as_string = ixa_xml_list_text(list, (uint16_t)ixa_script_name_id("toString"));
  EXPECT_EQ(std::string(as_string), written);
  ixa_free(as_string);
  EXPECT_EQ(Describe(Ask(ixa_xml_list_method, list, "hasOwnProperty", {TextArg("1")})), "bool:true");
  EXPECT_EQ(Describe(Ask(ixa_xml_list_method, list, "hasOwnProperty", {TextArg("5")})), "bool:false");
  EXPECT_EQ(Describe(Ask(ixa_xml_list_method, list, "hasOwnProperty", {TextArg("id")})), "bool:false");
  EXPECT_TRUE(host.reports.empty());
  Ask(ixa_xml_list_method, list, "nodeKind");
  EXPECT_TRUE(host.logged(1, "XMLList.nodeKind() can use only one element."));
  ixa_variant empty = Ask(ixa_xml_get_member, xml, "none");
  EXPECT_EQ(Text(Ask(ixa_xml_list_method, List(empty), "toXMLString")), "");
}

TEST_F(XmlMemberTest, ListConstructorAndIndexSetter) {
  NativeCall c("new", {TextArg("<a/>")});
  ASSERT_EQ(ixa_xml_list_construct(&c.call), 0);
  EXPECT_TRUE(host.logged(1, "construct XMLList value value("));
  ixa_variant made = Take(c);
  EXPECT_EQ(ixa_xml_list_count(List(made)), 0);

  ixa_variant items = Ask(ixa_xml_get_member, xml, "item");
  ixa_xml_list *list = List(items);
  struct Case {
    const char *index;
    ixa_variant value;
    int32_t status;
    std::string after;
  } cases[] = {
      {"5", IntArg(3), -4, "node:item node:item"},
      {"5", Share(root), 0, "node:item node:item node:menu"},
      {"0", Share(NodeValue(xml, Node(xml->own_document, "/tmp/rep/menu/box"))), 0,
       "node:box node:item node:menu"},
      {"name", IntArg(1), -4, "node:box node:item node:menu"},
  };
  for (Case &k : cases) {
    NativeCall set(k.index);
    set.result = k.value;
    EXPECT_EQ(ixa_xml_list_set_item(list, &set.call), k.status) << k.index;
    EXPECT_EQ(Items(items), k.after) << k.index;
  }
  EXPECT_TRUE(host.logged(1, "set XMLList[5] unknown data type("));
  // A plain value at an existing index is written into that item's node.
  ixa_variant fresh = Ask(ixa_xml_get_member, xml, "item");
  NativeCall write("0");
  ixa_variant_set_text(&write.result, "new");
  EXPECT_EQ(ixa_xml_list_set_item(List(fresh), &write.call), 0);
  EXPECT_EQ(Text(Ask(ixa_xml_node_method, List(fresh)->items[0], "text")), "new");
}
