/*
 * Drives script calls to the host and host calls into script, and checks what crosses between them
 * as property nodes. Outward, Serve puts a handler in the host's function table, CallHost makes
 * the native call, and the handler copies the incoming nodes to `received` and may add an answer.
 * Inward, AddCallback registers a script function, IoNode builds its arguments, ixa_call_function
 * runs it and Out reads the answer back. The layer holds the callbacks and `scripts` the functions
 * behind them, so teardown has an order to keep.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ixa-external.h"
#include "ixa-library-call.h"
#include "ixa-script-functions.h"
#include "ixa-xml-fixture.h"

using ixaw::Code;
using namespace vmtest;

namespace {

// One child of a call node: its type and its value as text.
struct HostArgument {
  int32_t type;
  std::string text;
};

// The mask strips the flag bits, so the switch sees the bare type. Integer kinds all take the
// default branch and are read as their own type into a zeroed int32_t.
std::string NodeText(property_node node) {
  char text[512] = {};
  int32_t type = property_node_type(node) & PROP_TYPE_MASK;
  int32_t i = 0;
  float f = 0;
  switch (type) {
    case PROP_TYPE_STR: property_node_read(node, PROP_TYPE_STR, text, sizeof text); return text;
    case PROP_TYPE_FLOAT: property_node_read(node, PROP_TYPE_FLOAT, &f, sizeof f); return std::to_string(f);
    // One byte is read into a four-byte int, so `i` has to start at 0 or stale upper bytes would
    // turn false into "true".
    case PROP_TYPE_BOOL: property_node_read(node, PROP_TYPE_BOOL, &i, 1); return i ? "true" : "false";
    default: property_node_read(node, (uint32_t)type, &i, sizeof i); return std::to_string(i);
  }
}

class ExternalInterfaceTest : public IxaXmlFixture {
 protected:
  // The layer goes first, while the script functions its callbacks refer to still exist; the base
  // fixture goes last because both steps before it need a running player.
  void TearDown() override {
    ixa_layer_control(IXA_RELEASE_ALL, 0, 0);  // the callbacks go with the layer
    scripts.release();
    IxaXmlFixture::TearDown();
  }
  // ExternalInterface.call(args...): the result described.
  std::string CallHost(std::vector<ixa_variant> args) {
    NativeCall c("call", std::move(args));
    // The status is 0 even when the host refuses the call or no name is given, so such failures
    // show only in the described result, as "null".
    EXPECT_EQ(ixa_external_interface_static(&c.call), 0);
    return Describe(c.result);
  }
  // A host function that keeps the "IN" children it was called with and
  // leaves `answer` (when set) as its "OUT".
  void Serve(const std::string &name, std::function<void(property_node)> answer = nullptr) {
    // `answer` is captured by value because the handler outlives this call. Serving the same name
    // again replaces the earlier handler.
    rec.functions[name] = [this, answer](void *call) {
      auto node = (property_node)call;
      // Emptied at the start of a call, so `received` describes the latest call and not a sum of
      // several.
      received.clear();
      for (property_node n = property_node_traversal(node, PROP_TRAVERSE_CHILD); n;
           n = property_node_traversal(n, PROP_TRAVERSE_NEXT)) {
        if (Name(n) == "IN") received.push_back({property_node_type(n) & PROP_TYPE_MASK, NodeText(n)});
      }
      if (answer) answer(node);
      return true;
    };
  }
  // The status is 0 for a value that is no function as well; its kind is judged later, when the
  // host calls the name.
  void AddCallback(ixa_variant name, ixa_variant function) {
    NativeCall c("addCallback", {name, function});
    EXPECT_EQ(ixa_external_interface_static(&c.call), 0);
  }
  // A node "io" of a document of its own with the given "IN" children.
  property_node IoNode(const std::string &ins) {
    property doc = Document("<io>" + ins + "</io>", false);
    return Node(doc, "/io");
  }
  // Gives the masked type and the text, so an s32 node of 42 reads "6:42" and a string node
  // "11:ab". Without an "OUT" child the answer is "none".
  std::string Out(property_node io) {
    property_node out = property_search(nullptr, io, "OUT");
    return out ? std::to_string(property_node_type(out) & PROP_TYPE_MASK) + ":" + NodeText(out) : "none";
  }
  // A function answering the sum of its two arguments.
  ixa_variant Adder() { return scripts.make(Code().op(kGetLocal1).op(kGetLocal2).op(kAdd).op(kReturnValue), 2); }
  ixa_variant Constant(uint8_t n) { return scripts.make(Code().op(kPushByte).byte(n).op(kReturnValue), 0); }

  std::vector<HostArgument> received;
  ScriptFunctions scripts;
};

}  // namespace

// Eight arguments go in and seven nodes come out: the first names the host function and is not
// sent as an "IN".
TEST_F(ExternalInterfaceTest, ArgumentsBecomeTypedInNodesInOrder) {
  Serve("record");
  ixa_object *plain = ixa_object_new(IXA_TYPE_OBJECT);
  ixa_variant object = {};
  ixa_variant_set_pointer(&object, plain, IXA_TYPE_OBJECT);
  // An unsigned 7 is expected as type 6, the same node type as the signed 3.
  ixa_variant uint_value = {};
  uint_value.tag = IXA_TAG_UINT;
  uint_value.v.u = 7;
  EXPECT_EQ(CallHost({TextArg("record"), BoolArg(true), IntArg(3), FloatArg(1.5f), TextArg("abc"),
                      NameArg("width"), uint_value, object}),
            "null");
  ixa_object_delete(plain);
  std::vector<std::pair<int32_t, std::string>> got;
  for (auto &a : received) got.push_back({a.type, a.text});
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0], std::make_pair(52, std::string("true")));
  EXPECT_EQ(got[1], std::make_pair(6, std::string("3")));
  // std::to_string prints a float with six decimals, hence "1.500000" for 1.5f.
  EXPECT_EQ(got[2], std::make_pair(14, std::string("1.500000")));
  EXPECT_EQ(got[3], std::make_pair(11, std::string("abc")));
  EXPECT_EQ(got[4], std::make_pair(11, std::string("width")));
  EXPECT_EQ(got[5], std::make_pair(6, std::string("7")));
  EXPECT_EQ(got[6].first, 11);  // an object goes as its text, reported
  EXPECT_TRUE(host.logged(1, "arguments"));
  EXPECT_EQ(rec.trace.back(), "call_function record");

  received.clear();
  EXPECT_EQ(CallHost({TextArg("record")}), "null");  // a call node without "IN"
  EXPECT_TRUE(received.empty());
}

// The texts add up to 20 * 255 = 5100 characters. NodeText reads through a 512-byte buffer, so a
// cut at 255 is made by the call and not by the test.
TEST_F(ExternalInterfaceTest, TwentyLongArgumentsAllArrive) {
  Serve("many");
  std::vector<ixa_variant> args = {TextArg("many")};
  std::vector<std::string> texts;
  for (int i = 0; i < 20; i++) {
    // Every text has its own letter, 'a' to 't', so swapped or repeated arguments would show.
    texts.push_back(std::string(255, (char)('a' + i)));
    args.push_back(TextArg(texts.back().c_str()));
  }
  CallHost(args);
  ASSERT_EQ(received.size(), 20u);
  for (int i = 0; i < 20; i++) EXPECT_EQ(received[i].text, texts[i]) << i;
  // A longer text is cut to what a text node holds.
  CallHost({TextArg("many"), TextArg(std::string(300, 'z').c_str())});
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].text, std::string(255, 'z'));
}

// Integers that fit 32 signed bits come back as int, so u16 65535 stays an int while u32
// 4294967295 becomes an s64. A string that is a built-in name, such as "width", comes back as a
// constant. A bool or an array of two values gives null.
TEST_F(ExternalInterfaceTest, TheOutNodeIsReadByItsType) {
  struct Case {
    const char *out;  // the host's "OUT" node, or "" for none
    const char *result;
  } cases[] = {
      {"", "null"},
      {"<OUT __type=\"s8\">-5</OUT>", "int:-5"},
      {"<OUT __type=\"u16\">65535</OUT>", "int:65535"},
      {"<OUT __type=\"s32\">-70000</OUT>", "int:-70000"},
      {"<OUT __type=\"u32\">4294967295</OUT>", "s64:4294967295"},
      {"<OUT __type=\"s64\">-5000000000</OUT>", "s64:-5000000000"},
      {"<OUT __type=\"float\">2.5</OUT>", "float:2.5"},
      {"<OUT __type=\"double\">0.125</OUT>", "double:0.125"},
      {"<OUT __type=\"str\">hello</OUT>", "text:hello"},
      {"<OUT __type=\"str\">width</OUT>", "const:width"},
      {"<OUT __type=\"bool\">1</OUT>", "null"},
      {"<OUT __type=\"s32\" __count=\"2\">1 2</OUT>", "null"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.out);
    std::string out = c.out;
    // Capturing `out` by reference works because the handler is called within the same iteration,
    // and the next one installs its own.
    Serve("answer", [&](property_node call) {
      if (out.empty()) return;
      property source = Document(out, false);
      // The node parsed from the text belongs to a document of its own, so a copy is hung under
      // the call node for the caller to find.
      property_node_clone(nullptr, call, Node(source, "/OUT"), 1);
    });
    // Without this a message logged for an earlier row would count for the present one.
    host.clear();
    EXPECT_EQ(CallHost({TextArg("answer"), IntArg(1)}), c.result);
    // Null has two causes here: no "OUT" at all, which is silent, and an "OUT" of a kind that
    // cannot be read, which is logged. Comparing for equality checks the silence too.
    bool unreadable = std::string(c.result) == "null" && !out.empty();
    EXPECT_EQ(host.logged(1, "ExternalInterface.call unknown return node type"), unreadable);
  }
}

TEST_F(ExternalInterfaceTest, RefusedOrMissingCallsGiveNull) {
  Serve("known", [](property_node call) { property_node_create(nullptr, call, PROP_TYPE_S32, "OUT", 9); });
  EXPECT_EQ(CallHost({TextArg("unknown"), IntArg(1)}), "null");  // the host's table refuses it
  EXPECT_EQ(rec.trace.back(), "call_function unknown");
  // Cleared so that the empty trace below proves that a call without a name never reaches the
  // host.
  rec.trace.clear();
  EXPECT_EQ(CallHost({}), "null");
  EXPECT_TRUE(rec.trace.empty());
  EXPECT_TRUE(host.logged(1, "ExternalInterface"));
  EXPECT_EQ(CallHost({TextArg("known")}), "int:9");
  NativeCall available("available");
  EXPECT_EQ(ixa_external_interface_static(&available.call), 0);
  EXPECT_EQ(Describe(available.result), "bool:true");
  NativeCall other("toString");
  // A member the class does not have is refused with -4, unlike a failed `call`, which still
  // returns 0.
  EXPECT_EQ(ixa_external_interface_static(&other.call), -4);
}

TEST_F(ExternalInterfaceTest, TheHostCallsRegisteredFunctions) {
  AddCallback(TextArg("sum"), Adder());
  property_node io = IoNode("<IN __type=\"s32\">2</IN><IN __type=\"s32\">40</IN><other __type=\"s32\">1</other>");
  // With no layer selected the call has to select its own one, and the checks for nullptr below
  // show that it puts the previous state back, on success and on failure.
  ixa_layer_select(nullptr);
  EXPECT_EQ(ixa_call_function(layer, "sum", io), 0);
  EXPECT_EQ(Out(io), "6:42");
  EXPECT_EQ(ixa_layer_current(), nullptr);  // the caller's layer is back

  // The same function adds strings by joining them, so "a" and "b" give "ab": the node types
  // decide the script types.
  property_node texts = IoNode("<IN __type=\"str\">a</IN><IN __type=\"str\">b</IN>");
  EXPECT_EQ(ixa_call_function(layer, "sum", texts), 0);
  EXPECT_EQ(Out(texts), "11:ab");
  EXPECT_EQ(ixa_call_function(layer, "sum", nullptr), 0);  // no node: runs, nothing written

  EXPECT_EQ(ixa_call_function(layer, "nothing", io), -4);
  EXPECT_TRUE(host.logged(1, "ixa_call_function function[nothing] is not entry."));
  EXPECT_EQ(ixa_layer_current(), nullptr);
  // An unknown layer gives -3, an unknown name on a known layer -4.
  EXPECT_EQ(ixa_call_function(layer + 1, "sum", io), -3);
}

// A name written in the script is a constant string of the data's text: it
// is found by its text, and the table keeps its own copy of it.
TEST_F(ExternalInterfaceTest, ConstantNamesOfTheDataAreCalledByText) {
  char text[8] = "ping";
  ixa_variant name = {};
  ixa_variant_set_const_text(&name, 0, text);
  AddCallback(name, Adder());
  // Turns the caller's buffer into "wing" after the registration. If the table kept the pointer,
  // "ping" would be lost and "wing" found.
  text[0] = 'w';
  property_node io = IoNode("<IN __type=\"s32\">2</IN><IN __type=\"s32\">40</IN>");
  EXPECT_EQ(ixa_call_function(layer, "ping", io), 0);
  EXPECT_EQ(Out(io), "6:42");
  EXPECT_EQ(ixa_call_function(layer, "wing", io), -4);
  EXPECT_TRUE(host.logged(1, "ixa_call_function function[wing] is not entry."));
}

TEST_F(ExternalInterfaceTest, TheFirstOfTwoRegistrationsRunsAndOtherKindsAreReported) {
  AddCallback(NameArg("width"), Constant(1));
  AddCallback(NameArg("width"), Constant(2));
  // An empty "io" is enough, as the functions made by Constant take no arguments.
  property_node io = IoNode("");
  EXPECT_EQ(ixa_call_function(layer, "width", io), 0);
  EXPECT_EQ(Out(io), "6:1");

  ixa_variant as2 = {};
  // The pointer is null, so the refusal has to come from the class id alone.
  ixa_variant_set_pointer(&as2, nullptr, 45);  // an older-dialect function's class id
  AddCallback(TextArg("old"), as2);
  EXPECT_EQ(ixa_call_function(layer, "old", io), 0);
  EXPECT_TRUE(host.logged(1, "ixa_call_function function[old] can not execute at AS2"));
  AddCallback(TextArg("number"), IntArg(5));
  // A registered value that cannot run is reported but still returns 0; -4 is kept for names that
  // are not in the table.
  EXPECT_EQ(ixa_call_function(layer, "number", io), 0);
  EXPECT_TRUE(host.logged(1, "ixa_call_function function[number] unknown type["));

  NativeCall one("addCallback", {TextArg("lonely")});
  EXPECT_EQ(ixa_external_interface_static(&one.call), 0);
  EXPECT_EQ(ixa_call_function(layer, "lonely", io), -4);  // nothing was registered
}
