/*
 * Checks how changes to a small typed property tree are recorded and turned into calls of script
 * methods. A write that really alters a value puts the node's path, relative to the data top, on a
 * changed list; a dispatch runs the methods attached to matching paths and empties that list. The
 * target's method leaves a mark in the host log, so the tests count calls by counting log lines.
 * Log and changed list both carry over from one step to the next, so cases in a loop clear or
 * dispatch between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-array.h"
#include "ixa-abc-member.h"
#include "ixa-emanager.h"
#include "ixa-layer.h"
#include "ixa-script-functions.h"
#include "ixa-str32.h"
#include "ixa-xml-fixture.h"

class EManagerTest : public IxaXmlFixture {
 protected:
  void SetUp() override {
    IxaXmlFixture::SetUp();
    doc = Document(
        "<root><a __type=\"s32\">1<b __type=\"s32\">2<c __type=\"s32\">3</c></b>"
        "<bc __type=\"s32\">4</bc></a><t __type=\"str\">x</t>"
        "<list __type=\"s32\" __count=\"2\">1 2</list><flag __type=\"bool\">0</flag></root>");
    system = ixa_xml_new();
    ixa_variant top = NodeValue(system, Node(doc, "/root"));
    // Event and script paths are looked up below this node, so "a/b" means /root/a/b. It has to be
    // set before a test attaches an event or writes through a path.
    Call("set_data_top", {Share(top)});
    target = ixa_object_new(31);
    GiveTargetOnChange();
    host.clear();
  }
  void TearDown() override {
    // The target's member holds a function made by scripts, so the target goes before scripts are
    // released. The base fixture was set up first and is torn down last.
    ixa_object_delete(target);
    scripts.release();
    ixa_object_delete(&system->header);
    IxaXmlFixture::TearDown();
  }
  ixa_variant Call(const char *name, std::vector<ixa_variant> args = {}) {
    NativeCall c(name, args);
    EXPECT_EQ(ixa_emanager_call(&c.call), 0) << name;
    return Take(c);
  }
  // Takes a share for each variant handed out, so that passing the target as an argument does not
  // use up the one TearDown deletes.
  ixa_variant Target() {
    ixa_variant v = {};
    ixa_object_object_share(target, 31);
    v.tag = IXA_TAG_OBJECT;
    v.sub = 31;
    v.v.p = target;
    return v;
  }
  int32_t Attach(const std::string &path) {
    return Call("attach_event", {Target(), TextArg(path.c_str()), TextArg("onChange")}).v.i;
  }
  ixa_emanager *Record() { return ixa_emanager_record(false); }
  std::vector<std::string> Changed() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < Record()->changed_count; i++) out.push_back(Record()->changed[i]);
    return out;
  }
  // The target's "onChange" is a script function that leaves kFiredMark in
  // the log each time it runs (it increments a register it does not have).
  void GiveTargetOnChange() {
    ixa_variant f = scripts.make(ixaw::Code().op(vmtest::kIncLocalI).u30(kFiredRegister).op(vmtest::kReturnVoid), 1);
    alignas(4) char padded[16];
    ixa_str32_from_text(padded, "onChange", sizeof padded);
    // A name that has a script id is stored under the id with no text, and any other under its
    // padded text. The method is stored to be found by name, so the key has to follow the same
    // choice as the lookup.
    int32_t id = ixa_script_name_id("onChange");
    ixa_name_key key = {id ? nullptr : padded, (uint16_t)(id ? id : 1), 0};
    ixa_object_store_member(target, &key, &f, IXA_COPY_SHARE, true, 0, 0);
  }
  int Fired() const {
    int fired = 0;
    for (const IxaReport &r : host.reports) fired += r.text.rfind(kFiredMark, 0) == 0;
    return fired;
  }
  // Dispatches and answers how many times the target's method ran.
  int Dispatch() {
    // Clearing first limits the count to this one dispatch. It also drops earlier reports, so a
    // test has to check those before it calls this.
    host.clear();
    ixa_emanager_dispatch(Record());
    return Fired();
  }
  // The number is repeated as text in kFiredMark, so Fired finds nothing if only one of the two is
  // changed.
  static constexpr uint32_t kFiredRegister = 101;
  static constexpr const char *kFiredMark = "inc local data not exist(101/";
  ScriptFunctions scripts;
  property doc = nullptr;
  ixa_xml *system = nullptr;
  ixa_object *target = nullptr;
};

TEST_F(EManagerTest, EventIdsCountUpAndDetachingTwiceReports) {
  EXPECT_EQ(Attach("a"), 1);
  EXPECT_EQ(Attach("/a/b/"), 2);
  EXPECT_STREQ(Record()->events[1].path, "a/b");
  Call("detach_event_id", {IntArg(1)});
  EXPECT_TRUE(host.reports.empty());
  Call("detach_event_id", {IntArg(1)});
  EXPECT_TRUE(host.logged(1, "detach_event_id id value("));
  EXPECT_EQ(Attach("t"), 3);  // ids go on; the free entry is reused
  // The count is of table entries, free ones included: only the events with ids 2 and 3 are
  // attached at this point.
  EXPECT_EQ(Record()->event_count, 8);
  Call("detach_event", {Target()});
  EXPECT_EQ(Dispatch(), 0);
  // A path that does not name a node is reported, the event stays.
  host.clear();
  EXPECT_EQ(Attach("nowhere"), 4);
  EXPECT_TRUE(host.logged(1, "attach_event path value("));
  // Paths of 256 bytes or more are refused.
  host.clear();
  EXPECT_EQ(Attach(std::string(300, 'p')), 0);
  EXPECT_TRUE(host.logged(1, "path length overflow(300)"));
  // The refused path used up no id: next_id still holds 4, the last one given out.
  EXPECT_EQ(Record()->next_id, 4);
}

// The newer dialect calls the statics on the eManager3 class value.
TEST_F(EManagerTest, TheClassValueOfTheNewerDialectAnswersTheStatics) {
  ixa_variant the_class = {};
  ixa_variant_set_pointer(&the_class, nullptr, IXA_CLASS_EMANAGER);
  auto call = [&](const char *name, std::vector<ixa_variant> args) {
    NativeCall c(name, args);
    EXPECT_EQ(ixa_abc_callproperty_on(&the_class, nullptr, &c.call, 0, 0, true), 0) << name;
    return Describe(Take(c));
  };
  EXPECT_EQ(call("get_version", {}), "int:65537");
  call("set", {TextArg("a/b"), IntArg(9)});
  EXPECT_EQ(Changed(), std::vector<std::string>{"a/b"});
  EXPECT_EQ(call("get", {TextArg("a/b")}), "int:9");
  EXPECT_TRUE(host.reports.empty());
}

TEST_F(EManagerTest, EventsFireFirstThenOnChangesAtOrBelowTheirPath) {
  Attach("a/b");
  EXPECT_EQ(Dispatch(), 1);  // the first dispatch after attaching
  EXPECT_EQ(Dispatch(), 0);
  // The match is on the start of the path text: "a/bc" and "a/b/c" both begin with "a/b" and fire,
  // while a change of the parent "a" does not.
  struct Case {
    const char *changed;
    int fired;
  } cases[] = {{"/root/a/b", 1}, {"/root/a/bc", 1}, {"/root/a/b/c", 1}, {"/root/a", 0}, {"/root/t", 0}};
  for (const Case &c : cases) {
    ixa_emanager_mark_node(Node(doc, c.changed));
    EXPECT_EQ(Dispatch(), c.fired) << c.changed;
    EXPECT_TRUE(Changed().empty());
  }
  // An object that goes takes its events along.
  host.clear();
  // This only tells the manager to drop the target's events. The object itself lives on until
  // TearDown deletes it.
  ixa_emanager_object_deleted(target);
  EXPECT_TRUE(host.logged(2, "eManager obj("));
  ixa_emanager_mark_node(Node(doc, "/root/a/b"));
  EXPECT_EQ(Dispatch(), 0);
}

TEST_F(EManagerTest, ExportWritesRecordOnlyChanges) {
  property_node b = Node(doc, "/root/a/b");
  struct Case {
    const char *path;
    int32_t type, value;
    std::vector<std::string> changed;
  } cases[] = {
      {"/root/a/b", PROP_TYPE_S32, 2, {}},
      {"/root/a/b", PROP_TYPE_S32, 7, {"a/b"}},
      {"/root/flag", PROP_TYPE_BOOL, 0, {}},
      {"/root/flag", PROP_TYPE_BOOL, 5, {"flag"}},
      {"/root/flag", PROP_TYPE_BOOL, 1, {}},
  };
  // The rows build on each other. A bool is compared by truth: 5 turns the flag from 0 to true and
  // is a change, and the 1 after it is the same value and is none.
  for (const Case &c : cases) {
    EXPECT_EQ(ixa_emanager_write(Node(doc, c.path), c.type, c.value), 0) << c.path;
    EXPECT_EQ(Changed(), c.changed) << c.path << " " << c.value;
    ixa_emanager_dispatch(Record());
  }
  EXPECT_EQ(ixa_emanager_write(nullptr, PROP_TYPE_S32, 1), 0);
  // The layer-directed write: a bad layer id only after a real change.
  EXPECT_EQ(ixa_emanager_access(0x7777, b, PROP_TYPE_S32, 7), 0);
  EXPECT_EQ(ixa_emanager_access(0x7777, b, PROP_TYPE_S32, 8), IXA_E_ARG);
  EXPECT_EQ(ixa_emanager_access(layer, b, PROP_TYPE_S32, 9), 0);
  EXPECT_EQ(Changed(), std::vector<std::string>{"a/b"});
  // A type the writer does not know, and a type the node does not have.
  host.clear();
  EXPECT_EQ(ixa_emanager_write(b, PROP_TYPE_DOUBLE, 1), IXA_E_ARG);
  EXPECT_TRUE(host.logged(1, "unknown property type(15)"));
  EXPECT_LT(ixa_emanager_write(b, PROP_TYPE_U8, 1), 0);
  EXPECT_TRUE(host.logged(1, "ixa_property_node_write_node_write to \"b\"[type:0x3] fail[err:"));
}

TEST_F(EManagerTest, ScriptsReadSetAndAddBelowTheDataTop) {
  EXPECT_EQ(Describe(Call("get", {TextArg("a/b")})), "int:2");
  EXPECT_EQ(Describe(Call("get", {TextArg("missing"), IntArg(5)})), "int:5");
  EXPECT_TRUE(host.logged(1, "eManager.get(missing, 5) node can not get"));
  ixa_variant a = NodeValue(system, Node(doc, "/root/a"));
  EXPECT_EQ(Describe(Call("get", {Share(a), TextArg("bc")})), "int:4");
  EXPECT_EQ(Describe(Call("get", {Share(a)})), "int:1");

  struct Case {
    const char *op;
    std::vector<ixa_variant> args;
    const char *path;
    std::string value;
    std::vector<std::string> changed;
  } cases[] = {
      {"set", {TextArg("a/b"), IntArg(2)}, "a/b", "int:2", {}},
      {"set", {TextArg("a/b"), IntArg(6)}, "a/b", "int:6", {"a/b"}},
      {"set", {TextArg("list"), ArrayOf({IntArg(1), IntArg(2)})}, "list", "[int:1,int:2]", {}},
      {"set", {TextArg("list"), ArrayOf({IntArg(1), IntArg(3)})}, "list", "[int:1,int:3]", {"list"}},
      {"set", {Share(a), TextArg("bc"), IntArg(9)}, "a/bc", "int:9", {"a/bc"}},
      {"add", {TextArg("a/b"), IntArg(2)}, "a/b", "int:8", {"a/b"}},
      {"add", {TextArg("t"), TextArg("y")}, "t", "text:xy", {"t"}},
      {"add", {Share(a), IntArg(10)}, "a", "int:11", {"a"}},
  };
  // The rows run in order on one tree: a/b goes from 2 to 6, and adding 2 then gives 8. Adding to
  // text appends, so "x" becomes "xy", and arrays count as changed only when an element differs.
  for (Case &c : cases) {
    Call(c.op, c.args);
    EXPECT_EQ(Describe(Call("get", {TextArg(c.path)})), c.value) << c.op << " " << c.path;
    EXPECT_EQ(Changed(), c.changed) << c.op << " " << c.path;
    ixa_emanager_dispatch(Record());
  }
  host.clear();
  Call("set", {TextArg("nope"), IntArg(1)});
  EXPECT_TRUE(host.logged(1, "eManager.set(nope, 1, ) node can not get"));
}

TEST_F(EManagerTest, VersionAndTopChecks) {
  EXPECT_EQ(Describe(Call("get_version")), "int:65537");
  EXPECT_EQ(Describe(Call("get_version_str")), "text:1.0.1");
  EXPECT_EQ(Describe(Call("get_version_full_str")), "text:eManager3 ver 1.0.1 2011/04/15 17:00");
  Call("set_debug", {IntArg(1)});
  host.clear();
  // A top that is not XML is reported in the log, while the call itself still returns 0, as Call
  // expects.
  Call("set_data_top", {IntArg(3)});
  EXPECT_TRUE(host.logged(1, "set_data_top top is not XML("));
  NativeCall other("toString");
  EXPECT_EQ(ixa_emanager_call(&other.call), -4);
}

TEST_F(EManagerTest, TheLayersAdvanceRunsTheChangeEvents) {
  // Selects the layer again after each tick, since the calls that follow name no layer of their
  // own.
  auto Tick = [this] {
    IxaXmlFixture::Tick();
    ixa_layer_select(Layer());
  };
  Attach("a/b");
  host.clear();
  Tick();
  EXPECT_EQ(Fired(), 1);  // first dispatch
  host.clear();
  Tick();
  EXPECT_EQ(Fired(), 0);
  // The game changes a value below the layer's controlled node.
  EXPECT_EQ(ixa_emanager_write(Node(doc, "/root/a/b/c"), PROP_TYPE_S32, 30), 0);
  EXPECT_EQ(Changed(), std::vector<std::string>{"a/b/c"});
  Tick();
  EXPECT_EQ(Fired(), 1);
  EXPECT_TRUE(Changed().empty());
}
