// Display-object methods as scripts call them: the interpreter's member
// call reaches the methods a display class inherits (Sprite, container,
// DisplayObject, EventDispatcher) on a writer-built movie whose root holds
// sprites "a", "b", "c" and a shape "s".
#include "ixa-call-fixture.h"
#include "ixa-data-format.h"
#include "ixa-drag.h"
#include "ixa-marker-fixture.h"
#include "ixa-sprite.h"

namespace {

using ixaw::Code;
using namespace vmtest;

// Assembles short bytecode methods, runs them in the interpreter with display objects as
// arguments, and checks what the calls did. SetUp loads the movie and keeps the play works that
// the tests pass in as script values. A test adds its methods to a Block, prepares the block once,
// and then calls them by index. Results are read from the Outcome, from the play works and layer,
// and from the host log, where an unanswered member call shows up.
enum { kCallPropVoid = 53 };

class DisplayMethodsTest : public IxaMarkerFixture {
 protected:
  void SetUp() override {
    IxaMarkerFixture::SetUp();
    ixaw::Movie m;
    m.xmax = 200, m.ymax = 200;
    m.flags |= IXA_DATA_NEWER_SCRIPTS;  // timeline shapes become Shape objects
    ixaw::Timeline inner;
    ixaw::add_frame(inner, {});
    const float bounds[4] = {0, 40, 0, 20};
    std::vector<ixaw::Tag> tags = {ixaw::sprite_tag(10, inner, strings, false), ixaw::shape_tag(11, bounds)};
    const char *names[] = {"a", "b", "c"};
    // The three sprites share character 10 and differ in depth (1 to 3) and name; the shape
    // follows at depth 4, so the children start in the order a, b, c, s.
    for (uint16_t i = 0; i < 3; i++) tags.push_back(Put(strings, (uint16_t)(i + 1), 10, names[i]));
    tags.push_back(Put(strings, 4, 11, "s"));
    ixaw::add_frame(m.root, tags);
    Load(m);
    ixa_layer_select(Layer());
    root = Root();
    a = Child(root, "a"), c = Child(root, "c"), s = Child(root, "s");
  }
  static ixa_variant Obj(ixa_play_work *w) {
    ixa_variant v = {};
    // The value carries the play work's own header type, which is how a sprite and a shape reach
    // the interpreter as different classes.
    ixa_variant_set_pointer(&v, w, w->header.type);
    return v;
  }
  // Names of the root's children by index.
  std::string Order() const {
    std::string out;
    for (int32_t i = 0; i < ixa_container_num_children(root); i++)
      out += std::string(out.empty() ? "" : " ") + ixa_play_work_name_text(ixa_container_child_at(root, i));
    return out;
  }

 public:
  static ixaw::MethodInfo Params(uint8_t n) {
    ixaw::MethodInfo info;
    info.params = n;
    return info;
  }
  // Public so that the row table can form pointers to these members as &DisplayMethodsTest::root;
  // the test body is in a derived class, where protected access would not allow that.
  ixa_play_work *root = nullptr, *a = nullptr, *c = nullptr, *s = nullptr;
};

// container.addEventListener("removed", f1); container.addEventListener("added", f2);
// container.addChild(child): the last child leaves and comes back.
TEST_F(DisplayMethodsTest, ReAddingTheLastChildSendsRemovedThenAdded) {
  Block block;
  uint16_t listen = block.name("addEventListener"), add_child = block.name("addChild");
  uint16_t removed = block.string("removed"), added = block.string("added");
  Code code;
  // The arguments arrive in locals 1 to 4: container, child, f1, f2. Receiver and arguments are
  // pushed first, then the call names the method and its argument count.
  code.op(kGetLocal1).op(kPushString).u30(removed).op(kGetLocal3).op(kCallPropVoid).u30(listen).u30(2);
  code.op(kGetLocal1).op(kPushString).u30(added).op(kGetLocal).u30(4).op(kCallPropVoid).u30(listen).u30(2);
  code.op(kGetLocal1).op(kGetLocal2).op(kCallPropVoid).u30(add_child).u30(1).op(kReturnVoid);
  // Five locals: local 0 and the four parameters.
  int32_t m = block.method(code, Params(4), 4, 5);
  ASSERT_EQ(block.prepare(), 0);
  Outcome out = call(block, m, {Obj(root), Obj(c), Marker(1), Marker(2)});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(Ran(), (std::vector<int>{1, 2})) << "the removed event reaches the root before added";
  // The child leaves index 2 of "a b c s" and is appended, so it ends up behind the shape.
  EXPECT_EQ(Order(), "a b s c");
  EXPECT_EQ(c->parent, root);
}

// receiver.method(argument) by class: each row's receiver answers through
// the base class that has the method, or the call is reported unanswered.
TEST_F(DisplayMethodsTest, DisplayClassesAnswerTheMethodsOfTheirBaseClasses) {
  // Receiver and argument are pointers to fixture members, resolved with this->* when the row
  // runs. A null argument makes the script push the string "added" instead.
  struct Row {
    const char *what;
    ixa_play_work *DisplayMethodsTest::*receiver;
    const char *method;
    ixa_play_work *DisplayMethodsTest::*argument;
    const char *text;  // the result's text; null: the call is unanswered
  } rows[] = {
      {"a clip's container method", &DisplayMethodsTest::root, "getChildIndex", &DisplayMethodsTest::c, "2"},
      {"a clip's DisplayObject method", &DisplayMethodsTest::root, "getBounds", &DisplayMethodsTest::root,
       "[object Rectangle]"},
      {"a clip's EventDispatcher method", &DisplayMethodsTest::a, "hasEventListener", nullptr, "false"},
      {"a shape's DisplayObject method", &DisplayMethodsTest::s, "getRect", &DisplayMethodsTest::s, "[object Rectangle]"},
      {"a shape has no container methods", &DisplayMethodsTest::s, "contains", &DisplayMethodsTest::s, nullptr},
      {"a shape has no Sprite methods", &DisplayMethodsTest::s, "stopDrag", nullptr, nullptr},
  };
  Block block;
  for (const Row &row : rows) {
    Code code;
    code.op(kGetLocal1);
    if (row.argument) code.op(kGetLocal2);
    else code.op(kPushString).u30(block.string("added"));
    code.op(kCallProperty).u30(block.name(row.method)).u30(1).op(kReturnValue);
    // One method is added for each row, in row order, so the row's index is also the method's
    // index in the calls below.
    block.method(code, Params(2), 4, 3);
  }
  ASSERT_EQ(block.prepare(), 0);
  for (size_t i = 0; i < sizeof rows / sizeof rows[0]; i++) {
    const Row &row = rows[i];
    host.clear();
    // The methods declare two parameters, so a row without an argument still passes one; its code
    // never reads local 2.
    ixa_play_work *argument = row.argument ? this->*row.argument : root;
    Outcome out = call(block, (int32_t)i, {Obj(this->*row.receiver), Obj(argument)});
    // An unanswered call does not fail the script: the status stays 0 and only the log entry shows
    // it.
    EXPECT_EQ(out.status, 0) << row.what;
    bool unanswered = host.logged(1, (std::string("callproperty[") + row.method + "]").c_str());
    EXPECT_EQ(unanswered, row.text == nullptr) << row.what;
    if (row.text) {
      EXPECT_EQ(out.text, row.text) << row.what;
    }
  }
}

// a.startDrag(); s.stopDrag() is not Sprite's, a.stopDrag() is.
TEST_F(DisplayMethodsTest, SpritesDragThroughTheirMethods) {
  Block block;
  uint16_t start = block.name("startDrag"), stop = block.name("stopDrag");
  // Index 0 starts a drag on its argument and index 1 stops one; the same stop method is later run
  // on the shape and on the sprite.
  block.method(Code().op(kGetLocal1).op(kCallPropVoid).u30(start).u30(0).op(kReturnVoid), Params(1), 2, 2);
  block.method(Code().op(kGetLocal1).op(kCallPropVoid).u30(stop).u30(0).op(kReturnVoid), Params(1), 2, 2);
  ASSERT_EQ(block.prepare(), 0);
  ASSERT_EQ(call(block, 0, {Obj(a)}).status, 0);
  EXPECT_EQ(Layer()->drag_target, a);
  // The call on the shape finishes normally but must leave the sprite's drag running.
  ASSERT_EQ(call(block, 1, {Obj(s)}).status, 0);
  EXPECT_EQ(Layer()->drag_target, a) << "a shape has no stopDrag";
  ASSERT_EQ(call(block, 1, {Obj(a)}).status, 0);
  EXPECT_EQ(Layer()->drag_target, nullptr);
}

// new SimpleButton(a).upState reads back a; the button waits parked.
TEST_F(DisplayMethodsTest, ScriptsMakeSimpleButtonsAndReadTheirStates) {
  enum { kConstruct = 44 };
  Block block;
  uint16_t button_class = block.name("SimpleButton"), up = block.name("upState");
  Code code;
  // The class is looked up and pushed, then the sprite as the one constructor argument; the new
  // button is kept in local 2, which is why the method has three locals for one parameter.
  code.op(kGetLex).u30(button_class).op(kGetLocal1).op(kConstruct).u30(1).op(kSetLocal2);
  code.op(kGetLocal2).op(kGetProperty).u30(up).op(kReturnValue);
  int32_t m = block.method(code, Params(1), 4, 3);
  ASSERT_EQ(block.prepare(), 0);
  void *read = nullptr;
  // The callback takes the object's address out of the result, so the check below compares
  // identity and not just text.
  Outcome out = call(block, m, {Obj(a)}, [&](ixa_variant *v) { read = ixa_variant_get_object(v); });
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(read, a);
  // The streamed message is evaluated only when the check fails, so front() is not reached on an
  // empty log.
  EXPECT_TRUE(host.at(1).empty()) << host.at(1).front().text;
}

}  // namespace
