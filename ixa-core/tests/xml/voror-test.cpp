#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-voror.h"
#include "ixa-xml-fixture.h"

class VororTest : public IxaXmlFixture {
 protected:
  void SetUp() override {
    IxaXmlFixture::SetUp();
    doc = Document(
        "<root><menu><a __type=\"s32\">5</a><b __type=\"str\" id=\"7\">t</b><c/><c/>"
        "<list __type=\"u8\" __count=\"2\">1 2</list><d __type=\"double\">1</d></menu>"
        "<stamp __type=\"s32\">3000</stamp></root>");
    host.clear();
  }
  ixa_variant Call(const char *name, std::vector<ixa_variant> args = {}) {
    NativeCall c(name, args);
    EXPECT_EQ(ixa_voror_call(&c.call), 0) << name;
    return Take(c);
  }
  std::string Value(const char *name, std::vector<ixa_variant> args = {}) {
    return Describe(Call(name, std::move(args)));
  }
  ixa_variant NodeAt(const char *path) { return Call("ixa_node_search", {TextArg(path)}); }
  property doc = nullptr;
};

TEST_F(VororTest, ValuesByPathOrNodeWithDefaults) {
  ixa_variant menu = NodeAt("menu");
  struct Case {
    const char *function;
    std::vector<ixa_variant> args;
    std::string expected;
    const char *warning;  // null: nothing logged
  } cases[] = {
      {"ixa_node_value", {TextArg("menu/a")}, "int:5", nullptr},
      {"ixa_node_value", {TextArg("none"), IntArg(9)}, "int:9",
       "ixa_node_value(\"none\") node is not exist"},
      {"ixa_node_check_value", {TextArg("none"), IntArg(9)}, "int:9", nullptr},
      {"ixa_node_value", {Share(menu), TextArg("a"), IntArg(1)}, "int:5", nullptr},
      {"ixa_node_value", {Share(menu), TextArg("zz"), IntArg(1)}, "int:1",
       "ixa_node_value(menu, \"zz\") node is not exist"},
      {"ixa_node_value", {IntArg(3)}, "undefined", "ixa_node_value(NULL) node is not exist"},
      {"ixa_node_value", {TextArg("menu/c")}, "undefined", nullptr},
      {"ixa_node_array_value", {TextArg("menu/a")}, "[int:5]", nullptr},
      {"ixa_node_array_value", {TextArg("menu/list")}, "[int:1,int:2]", nullptr},
      {"ixa_node_date_value", {TextArg("stamp")}, "Date:3000", nullptr},
      {"ixa_node_search", {TextArg("menu/b/id@")}, "text:7", nullptr},
      {"ixa_node_search", {TextArg("menu/b")}, "node:b", nullptr},
      {"ixa_node_check", {TextArg("nothing")}, "null36", nullptr},
      {"ixa_node_search", {Share(menu), TextArg("c")}, "node:c", nullptr},
  };
  for (Case &c : cases) {
    host.clear();
    EXPECT_EQ(Value(c.function, c.args), c.expected) << c.function;
    if (c.warning) EXPECT_TRUE(host.logged(2, c.warning)) << c.warning;
    else EXPECT_TRUE(host.reports.empty()) << c.function << ": " << host.reports[0].text;
  }
}

TEST_F(VororTest, StepsBetweenNodesAndAsksAboutThem) {
  ixa_variant c = NodeAt("menu/c");
  ixa_variant a = NodeAt("menu/a");
  ixa_variant top = NodeAt("menu");
  struct Case {
    const char *function;
    ixa_variant node;
    std::string expected;
  } cases[] = {
      {"ixa_node_next", c, "node:c"},
      {"ixa_node_prev", c, "node:b"},
      {"ixa_node_next_same_name", c, "node:c"},
      {"ixa_node_prev_same_name", c, "null36"},
      {"ixa_node_first", c, "node:a"},
      {"ixa_node_last", c, "node:d"},
      {"ixa_node_child", top, "node:a"},
      {"ixa_node_parent", a, "node:menu"},
      {"ixa_node_parent", top, "null36"},  // its parent is the document's root
      {"ixa_node_has_parent", a, "int:1"},
      {"ixa_node_has_parent", top, "int:0"},
      {"ixa_node_has_child", top, "int:6"},
      {"ixa_node_has_attrib", NodeAt("menu/b"), "int:1"},
      {"ixa_node_has_same_name_sibling", c, "int:2"},
      {"ixa_node_has_child", IntArg(1), "int:0"},
      {"ixa_node_name", c, "text:c"},
      {"ixa_node_name", IntArg(1), "null"},
      {"ixa_node_absolute_path", a, "text:/menu/a"},
  };
  for (Case &k : cases)
    EXPECT_EQ(Value(k.function, {Share(k.node)}), k.expected) << k.function << " " << Describe(k.node);
}

TEST_F(VororTest, SetValueWritesFoundNodesAndSaysSo) {
  struct Case {
    std::vector<ixa_variant> args;
    std::string result;
    const char *path;
    std::string after;
  } cases[] = {
      {{TextArg("menu/a"), IntArg(12)}, "bool:true", "menu/a", "int:12"},
      {{NodeAt("menu"), TextArg("b"), TextArg("new")}, "bool:true", "menu/b", "text:new"},
      {{TextArg("menu/b/id@"), IntArg(8)}, "bool:true", "menu/b/id@", "text:8"},
      {{TextArg("none"), IntArg(1)}, "bool:false", "menu/a", "int:12"},
      {{TextArg("menu/d"), IntArg(1)}, "bool:false", "menu/a", "int:12"},
  };
  for (Case &c : cases) {
    for (ixa_variant &v : c.args)
      if (v.tag == IXA_TAG_OBJECT) v = Share(v);
    EXPECT_EQ(Value("ixa_node_set_value", c.args), c.result);
    EXPECT_EQ(Value("ixa_node_check_value", {TextArg(c.path)}), c.after) << c.path;
  }
}

TEST_F(VororTest, PropAsksTheHostOnceForAMissingPath) {
  rec.property_request = [this](const std::string &path) {
    if (path == "other") property_node_create(doc, Node(doc, "/root"), PROP_TYPE_VOID, "other");
  };
  rec.trace.clear();
  ixa_variant found = Call("ixa_prop", {TextArg("late"), TextArg("tag")});
  EXPECT_EQ(Describe(found), "null36");
  EXPECT_TRUE(host.logged(2, "can not get top property[late]"));
  EXPECT_EQ(rec.trace, std::vector<std::string>{"get_property late"});

  rec.property_request = [this](const std::string &path) {
    if (path == "late") property_node_create(doc, Node(doc, "/root"), PROP_TYPE_VOID, "late");
  };
  rec.trace.clear();
  EXPECT_EQ(Value("ixa_prop", {TextArg("late"), TextArg("tag")}), "node:late");
  EXPECT_EQ(rec.trace, std::vector<std::string>{"get_property late"});
  // The system XML remembers the name under the path.
  ixa_xml *system = ixa_xml_system_get(IXA_SYSTEM_XML_PEEK);
  ASSERT_NE(system, nullptr);
  Str32 key_text("late");
  ixa_name_key key = {key_text, 1, 0};
  char stored[32] = {};
  ixa_object_get_string(&system->header, &key, stored, sizeof stored);
  EXPECT_STREQ(stored, "tag");
  // Found at once: the host is not asked.
  rec.trace.clear();
  EXPECT_EQ(Value("ixa_prop", {TextArg("menu")}), "node:menu");
  EXPECT_TRUE(rec.trace.empty());
  // Unsafe paths are not found and never reach the host.
  rec.trace.clear();
  EXPECT_EQ(Value("ixa_prop", {TextArg("../secret.xml"), TextArg("x")}), "null36");
  EXPECT_TRUE(rec.trace.empty());
  // No arguments: a null node, nothing asked.
  EXPECT_EQ(Value("ixa_prop"), "null36");
}

TEST_F(VororTest, VersionAndArgumentCounts) {
  EXPECT_EQ(Value("get_version"), "int:11");
  EXPECT_EQ(Value("get_version_str"), "text:0.0.11");
  EXPECT_EQ(Value("get_version_full_str"), "text:zezev3 ver 0.0.11 2011/04/15 17:00");
  host.clear();
  EXPECT_EQ(Value("ixa_node_value", {TextArg("menu/a"), IntArg(1), IntArg(2), IntArg(3)}), "int:5");
  EXPECT_TRUE(host.logged(1, "callMethod at voror [ixa_node_value:"));
  NativeCall other("toString");
  EXPECT_EQ(ixa_voror_call(&other.call), -4);
  EXPECT_EQ(Value("ixa_prop_init"), "int:0");
  EXPECT_NE(Layer()->system_xml, nullptr);
}
