/*
 * Drives the XML controller with small configuration documents and checks what it writes into a
 * set of controlled nodes. A test usually hands over both node trees through Configure, changes an
 * input (mouse, key or a watched node), runs one controller update, and reads the nodes back as
 * text. The bindings are parsed at the first update rather than when they are set, so parse errors
 * show up in the log of the first Step. The fixture's layer owns the controller, so releasing the
 * layer ends it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-emanager.h"
#include "ixa-key.h"
#include "ixa-system.h"
#include "ixa-xml-fixture.h"
#include "ixa-xmlctrl.h"

namespace {

// The controlled nodes every test binds to.
const char kControlled[] =
    "<ctl><x __type=\"s32\">0</x><flag __type=\"bool\">0</flag><other __type=\"bool\">0</other>"
    "<watch __type=\"s32\">0</watch><list __type=\"s32\" __count=\"3\">0 0 0</list>"
    "<where __type=\"s32\" __count=\"2\">0 2</where></ctl>";

// Script members are called by name, while Step and Value go straight to the controller and the
// document. This lets a test tell a wrong call status from a wrong node value.
class XmlControllerTest : public IxaXmlFixture {
 protected:
  void SetUp() override {
    IxaXmlFixture::SetUp();
    owner = ixa_xml_new();
  }
  void TearDown() override {
    // Controllers are switched off first, then the layer goes, and the owner object is deleted
    // last because the controller was handed nodes wrapped under it.
    ixa_system_command(IXA_CMD_XML_CONTROLLER, IXA_ALL_ID, 0);
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);  // the controller goes with the layer
    ixa_object_delete(&owner->header);
    IxaXmlFixture::TearDown();
  }
  // Returns the call's status and leaves the described return value in `result`. Each call
  // overwrites `result`, so check it before calling Member again.
  int32_t Member(const char *name, std::vector<ixa_variant> args = {}) {
    NativeCall c(name, std::move(args));
    int32_t status = ixa_xmlctrl_call(&c.call);
    result = Describe(c.result);
    return status;
  }
  // The layer's document holds the controlled nodes and the configuration
  // "<cfg>" + config + "</cfg>"; the controller is set up and enabled.
  void Configure(const std::string &config) {
    doc = Document("<root>" + std::string(kControlled) + "<cfg>" + config + "</cfg></root>");
    Member("set_controlled_XML", {Share(NodeValue(owner, Node(doc, "/root/ctl")))});
    Member("set_config_XML", {Share(NodeValue(owner, Node(doc, "/root/cfg")))});
    // A failed ASSERT here leaves only Configure, not the test that called it, so later
    // expectations still run and may fail as a consequence.
    ASSERT_EQ(ixa_system_command(IXA_CMD_XML_CONTROLLER, layer, 1), IXA_OK);
  }
  ixa_xmlctrl *Controller() { return Layer()->xmlctrl; }
  void Step() { ixa_xmlctrl_update(Controller()); }
  // Gives the value with its type in front, such as "int:60" or "bool:true", and an array in
  // brackets, such as "[int:0,int:7,int:9]". Expectations therefore check the type as well as the
  // number.
  std::string Value(const char *name) {
    ixa_variant v = {};
    ixa_xml_get_value(Node(doc, (std::string("/root/ctl/") + name).c_str()), &v, false);
    std::string out = Describe(v);
    variant_object_free(&v);
    return out;
  }
  // Writes the node directly, as game code would, without passing through a binding.
  void SetWatch(int32_t value) { property_node_write(Node(doc, "/root/ctl/watch"), PROP_TYPE_S32, value); }

  ixa_xml *owner = nullptr;
  // Set by Configure and replaced on each call. Value and SetWatch look nodes up under it, so they
  // need a Configure first.
  property doc = nullptr;
  std::string result;
};

}  // namespace

TEST_F(XmlControllerTest, MouseButtonTriggersLastOneStep) {
  Configure("<data><path __type=\"str\">flag</path><kind __type=\"str\">MOUSEBTNTRG</kind></data>"
            "<data><path __type=\"str\">other</path><kind __type=\"str\">MOUSEBTNRTRG</kind></data>");
  // Each row is one update. Going from 0 to 1 sets the press trigger for that step, holding 1
  // clears it again, and going back to 0 sets the release trigger for one step.
  struct {
    int16_t buttons;
    const char *pressed, *released;
  } steps[] = {{0, "bool:false", "bool:false"}, {1, "bool:true", "bool:false"}, {1, "bool:false", "bool:false"},
               {0, "bool:false", "bool:true"},  {0, "bool:false", "bool:false"}};
  int i = 0;
  for (const auto &s : steps) {
    SCOPED_TRACE(i++);
    ixa_layer_set_mouse(layer, 10, 10, s.buttons);
    Step();
    EXPECT_EQ(Value("flag"), s.pressed);
    EXPECT_EQ(Value("other"), s.released);
  }
}

TEST_F(XmlControllerTest, NodeValueTriggerFiresOnTheEdge) {
  Configure("<data><path __type=\"str\">flag</path>"
            "<kind __type=\"str\" path=\"watch\" value=\"5\">NODEVALISTRG</kind></data>"
            "<data><path __type=\"str\">other</path>"
            "<kind __type=\"str\" path=\"watch\" value=\"5\">NODEVALIS</kind></data>");
  // The two bindings watch the same node. On the second 5 in a row the plain comparison stays true
  // while the trigger falls back to false, and passing through 0 arms the trigger again.
  struct {
    int32_t watch;
    const char *edge, *equal;
  } steps[] = {{0, "bool:false", "bool:false"}, {5, "bool:true", "bool:true"}, {5, "bool:false", "bool:true"},
               {0, "bool:false", "bool:false"}, {5, "bool:true", "bool:true"}};
  int i = 0;
  for (const auto &s : steps) {
    SCOPED_TRACE(i++);
    SetWatch(s.watch);
    Step();
    EXPECT_EQ(Value("flag"), s.edge);
    EXPECT_EQ(Value("other"), s.equal);
  }
}

TEST_F(XmlControllerTest, ScaleNegationAndLimits) {
  Configure("<data><path __type=\"str\">x</path><kind __type=\"str\">XMOUSE</kind><scale __type=\"s32\">2</scale>"
            "<min __type=\"s32\">0</min><max __type=\"s32\">100</max></data>"
            "<data><path __type=\"str\">flag</path><kind __type=\"str\">XMOUSE</kind>"
            "<scale __type=\"s32\">2</scale><not/></data>"
            "<data><path __type=\"str\">watch</path><kind __type=\"s32\">3</kind><add/></data>");
  // Scaling comes before the limits: 70 becomes 140 and is cut to 100, and -10 becomes -20 and is
  // raised to 0. The negated binding is true only when the scaled value is 0. The adding binding
  // puts 3 on top of the node's present value at each step, so it counts 3, 6, 9, 12 whatever the
  // mouse does.
  struct {
    int16_t x;
    const char *scaled, *negated, *sum;
  } steps[] = {{30, "int:60", "bool:false", "int:3"},
               {70, "int:100", "bool:false", "int:6"},
               {-10, "int:0", "bool:false", "int:9"},
               {0, "int:0", "bool:true", "int:12"}};
  for (const auto &s : steps) {
    SCOPED_TRACE(s.x);
    ixa_layer_set_mouse(layer, s.x, 5, 0);
    Step();
    EXPECT_EQ(Value("x"), s.scaled);
    EXPECT_EQ(Value("flag"), s.negated);
    EXPECT_EQ(Value("watch"), s.sum);
  }
}

TEST_F(XmlControllerTest, ConditionsKeysAndConstants) {
  Configure("<data><path __type=\"str\">x</path><kind __type=\"str\" key=\"A\">KEYST</kind>"
            "<if __type=\"str\">MOUSEBTN</if>"
            "<notif __type=\"str\" path=\"watch\" value=\"1\">NODEVALIS</notif></data>");
  // The key stays down for the whole test, so only the two conditions decide whether x is written.
  ixa_key_control(layer, 'A', 1);
  Step();  // button up: skipped
  EXPECT_EQ(Value("x"), "int:0");
  ixa_layer_set_mouse(layer, 0, 0, 1);
  Step();
  EXPECT_EQ(Value("x"), "int:1");
  // The held key would write 1, which x already holds. Putting 7 there first makes a skipped
  // binding distinguishable from one that wrote again.
  property_node_write(Node(doc, "/root/ctl/x"), PROP_TYPE_S32, 7);
  SetWatch(1);  // the inverted condition fails
  Step();
  EXPECT_EQ(Value("x"), "int:7");
}

TEST_F(XmlControllerTest, ConfigurationFaultsAreReportedAndSkipped) {
  // Each row holds one faulty binding and the log text it must produce. Key names are
  // case-sensitive here: "a" is refused, whereas "A" works in the test above.
  struct {
    const char *config;
    const char *report;
  } cases[] = {
      {"<data><path __type=\"str\">x</path><kind __type=\"str\" key=\"a\">KEYTRG</kind></data>",
       "XMLController config XML kind[KEYTRG] unknown \"key\" attribute[a]"},
      {"<data><path __type=\"str\">x</path><kind __type=\"str\">KEYST</kind></data>",
       "XMLController config XML kind[KEYST] no attribute[key]"},
      {"<data><path __type=\"str\">x</path><kind __type=\"str\">NODEVAL</kind></data>",
       "XMLController config XML kind[NODEVAL] no attribute[path]"},
      {"<data><path __type=\"str\">x</path><kind __type=\"str\" path=\"gone\">NODEVAL</kind></data>",
       "XMLController reference kind[NODEVAL] node[gone] not found"},
      {"<data><path __type=\"str\">x</path><kind __type=\"str\" path=\"watch\">NODEVALIS</kind></data>",
       "XMLController config XML kind[NODEVALIS] no attribute[value]"},
      {"<data><path __type=\"str\">nowhere</path></data>", "XMLController modify node[nowhere] not found"},
      {"<data><path __type=\"str\">x</path><kind __type=\"str\">XMOUSEX</kind></data>",
       "XMLController config XML unknown kind[XMOUSEX]"},
      {"<data><path __type=\"str\">x</path><if __type=\"bin\">00</if></data>",
       "XMLController config XML unknown if type[0xa]"},
      {"<data><path __type=\"str\">x</path><extra/></data>", "XMLController config XML unknown data node[extra]"},
      {"<Data/>", "XMLController config XML unknown top node[Data]"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.config);
    Configure(c.config);
    // Drops whatever the setup logged, so the report must come from the step that parses the
    // configuration.
    host.clear();
    Step();
    EXPECT_TRUE(host.logged(1, c.report));
    Step();  // a binding left incomplete never stops the others
    // A controller keeps its first parsed configuration, so the layer is released and loaded anew
    // to give the next row a fresh one.
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
    LoadCurrent();
  }
}

TEST_F(XmlControllerTest, IndexedTargets) {
  // An index may be a number or a reference to another array's element. "where" holds 0 and 2, so
  // where[1] picks element 2 of the list, which receives the 9.
  Configure("<data><path __type=\"str\" index=\"1\">list</path><kind __type=\"s32\">7</kind></data>"
            "<data><path __type=\"str\" index=\"where[1]\">list</path><kind __type=\"s32\">9</kind></data>"
            "<data><path __type=\"str\" index=\"3\">list</path><kind __type=\"s32\">5</kind></data>"
            "<data><path __type=\"str\" index=\"0\">x</path><kind __type=\"s32\">5</kind></data>"
            "<data><path __type=\"str\">watch</path>"
            "<kind __type=\"str\" path=\"where\" index=\"1\">NODEVAL</kind></data>");
  host.clear();
  Step();
  EXPECT_EQ(Value("list"), "[int:0,int:7,int:9]");
  // Index 3 is one past the end of the three-element list, so the 5 is not written.
  EXPECT_TRUE(host.logged(1, "index value error[3/3]"));
  // x holds a single value and not an array, so even index 0 is refused and x keeps its 0.
  EXPECT_TRUE(host.logged(1, "index target error["));
  EXPECT_EQ(Value("x"), "int:0");
  EXPECT_EQ(Value("watch"), "int:2");
}

TEST_F(XmlControllerTest, EManagerWritesOnlyChangesAndRecordThem) {
  Configure("<eManager/><data><path __type=\"str\">x</path><kind __type=\"str\">XMOUSE</kind></data>");
  // Changes are recorded as paths below this top node, which is why x appears as "ctl/x" and not
  // "root/ctl/x".
  NativeCall top("set_data_top", {Share(NodeValue(owner, Node(doc, "/root")))});
  ASSERT_EQ(ixa_emanager_call(&top.call), 0);
  ixa_layer_set_mouse(layer, 0, 0, 0);
  Step();  // x already 0: nothing written or recorded
  ixa_emanager *record = ixa_emanager_record(true);
  EXPECT_EQ(record->changed_count, 0);
  ixa_layer_set_mouse(layer, 12, 0, 0);
  Step();
  EXPECT_EQ(Value("x"), "int:12");
  ASSERT_EQ(record->changed_count, 1);
  EXPECT_STREQ(record->changed[0], "ctl/x");
  // The mouse has not moved, so x would get the 12 it already has and the count stays at 1.
  Step();
  EXPECT_EQ(record->changed_count, 1);
}

TEST_F(XmlControllerTest, MembersEnablingAndTheLayerAdvance) {
  // Asking for availability answers false and must not create a controller as a side effect.
  EXPECT_EQ(Member("controller_available"), 0);
  EXPECT_EQ(result, "bool:false");
  EXPECT_EQ(Controller(), nullptr);
  EXPECT_EQ(Member("set_stage"), 0);
  EXPECT_EQ(Member("toString"), -4);
  host.clear();
  EXPECT_EQ(Member("set_config_XML", {IntArg(3)}), 0);
  EXPECT_TRUE(host.logged(1, "XMLController.set_config_XML node is not XML("));
  EXPECT_EQ(Member("set_config_XML"), 0);
  EXPECT_EQ(Controller(), nullptr);  // nothing usable was given

  Configure("<data><path __type=\"str\">x</path><kind __type=\"str\">XMOUSE</kind></data>");
  EXPECT_EQ(Member("controller_available"), 0);
  EXPECT_EQ(result, "bool:true");
  ixa_layer_set_mouse(layer, 25, 0, 0);
  // One frame period of layer time must run the controller by itself; Step is not called here.
  Frame(1.0f / Layer()->frame_rate);
  EXPECT_EQ(Value("x"), "int:25");
  ixa_layer_select(Layer());
  // A configuration given after the first parse changes nothing.
  Member("set_config_XML", {Share(NodeValue(owner, Node(doc, "/root/ctl")))});
  // x still follows the mouse, which shows that the bindings parsed first remain in force.
  ixa_layer_set_mouse(layer, 30, 0, 0);
  Step();
  EXPECT_EQ(Value("x"), "int:30");

  ASSERT_EQ(ixa_system_command(IXA_CMD_XML_CONTROLLER, layer, 0), IXA_OK);
  ixa_layer_set_mouse(layer, 40, 0, 0);
  Step();
  EXPECT_EQ(Value("x"), "int:30");  // disabled
  // The mouse moved to 40 while the controller was off. Once enabling for all layers reaches this
  // one, the next step reads the current position and x catches up.
  ASSERT_EQ(ixa_system_command(IXA_CMD_XML_CONTROLLER, IXA_ALL_ID, 1), IXA_OK);
  Step();
  EXPECT_EQ(Value("x"), "int:40");
  // An id that is not the loaded layer's is refused instead of being ignored.
  EXPECT_EQ(ixa_system_command(IXA_CMD_XML_CONTROLLER, layer + 1, 1), IXA_E_ARG);
}

TEST_F(XmlControllerTest, TheControllerKeepsAParsedDocumentAlive) {
  // Controlled and configuration nodes of an XML object's own document.
  ixa_variant xml = XmlOf(
      "<r><ctl><x __type=\"s32\">0</x></ctl><cfg><data><path __type=\"str\">x</path>"
      "<kind __type=\"s32\">4</kind></data></cfg></r>");
  ixa_xml *own = ixa_xml_of_value(&xml);
  ASSERT_NE(own, nullptr);
  // These are plain node handles into the object's document. They hold no share of it, so using
  // `ctl` after the values are freed relies on the controller keeping the document alive.
  property_node ctl = property_search(nullptr, own->node, "ctl"), cfg = property_search(nullptr, own->node, "cfg");
  ASSERT_NE(ctl, nullptr);
  Member("set_controlled_XML", {Share(NodeValue(own, ctl))});
  Member("set_config_XML", {Share(NodeValue(own, cfg))});
  ixa_system_command(IXA_CMD_XML_CONTROLLER, layer, 1);
  for (ixa_variant &v : values) variant_object_free(&v);  // the script lets go of everything
  // Empties the list so that the variants just freed are not visited again.
  values.clear();
  Step();  // under the address sanitizer a freed document would show here
  ixa_variant v = {};
  // Reads through `ctl` because Value searches under `doc`, which this test never sets.
  ixa_xml_get_value(property_search(nullptr, ctl, "x"), &v, false);
  EXPECT_EQ(Describe(v), "int:4");
}
