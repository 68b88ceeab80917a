// Instances of script classes: their traits, the constructor and its
// super part, the construct opcodes, clips showing their linked library
// symbol, and the frame scripts a class registers on its clip.
#include "abc-script-fixture.h"

using namespace scripttest;

namespace {

// Adds member lookup by plain name and access to the object behind a variant, on top of the
// loading, constructing and log counting that come from ScriptFixture.
class AbcConstructTest : public ScriptFixture {
 protected:
  // The name is made canonical before the search, so the lookup uses the same form of key as the
  // object's own members. The result is null when there is no such member, which the tests use to
  // tell whether a trait arrived.
  ixa_member *Member(ixa_object *o, const char *name) {
    Str32 text(name);
    ixa_name_key given = {text, 1, 0};
    ixa_name_key key = ixa_name_key_canonical(&given);
    return ixa_object_find_member(o, &key);
  }
  // The pointer is taken without looking at the tag, so a caller has to know that the variant
  // holds an object. Tests that are not sure assert the sub type first.
  static ixa_object *ObjectOf(const ixa_variant *v) { return (ixa_object *)v->v.p; }
};

// Sealed and open classes over Object, with a typed slot, a slot with a
// value, a method and a getter/setter pair.
TEST_F(AbcConstructTest, InstancesCarryTheirClassTraitsAndAreSealedOrDynamic) {
  ClassBlock cb(strings);
  ixaw::ClassDef def;
  def.instance_flags = 0x01;
  // The getter and the setter below are two traits under this one name, and the test expects them
  // to end up as a single member holding both.
  uint16_t size = cb.qname("", "size");
  def.instance_traits = {ClassBlock::slot(cb.qname("", "count"), cb.qname("", "int")),
                         ClassBlock::slot_value(cb.qname("", "label"), kValueString, cb.string("hero")),
                         ClassBlock::method_trait(1, cb.qname("", "run"), cb.method(code({kReturnVoid}))),
                         ClassBlock::method_trait(2, size, cb.method(code({kReturnVoid}))),
                         ClassBlock::method_trait(3, size, cb.method(code({kReturnVoid})))};
  cb.add_class(0, cb.qname("game", "Sealed"), cb.qname("", "Object"), def);
  // The same definition is added a second time with only the flag cleared, so whatever differs
  // between the two classes comes from that flag. Index 0 is sealed and index 1 is dynamic.
  def.instance_flags = 0;
  cb.add_class(0, cb.qname("game", "Open"), cb.qname("", "Object"), def);
  LoadScripts(cb);

  for (int32_t index : {0, 1}) {
    SCOPED_TRACE(index);
    ixa_abc_class *c = MakeClass(0, index);
    ASSERT_NE(c, nullptr);
    // Starting from -1 makes a status that Construct never wrote fail the check for 0.
    int32_t status = -1;
    ixa_variant *v = Construct(c, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(v->sub, IXA_TYPE_OBJECT);
    ixa_object *o = ObjectOf(v);
    EXPECT_EQ(ixa_object_script_class(o), c);
    EXPECT_EQ((o->object_flags & IXA_OBJ_DYNAMIC) != 0, index == 1);

    ixa_member *count = Member(o, "count");
    ASSERT_NE(count, nullptr);
    // The slot has the type int and no value of its own, so it begins as integer 0 and not as
    // undefined.
    EXPECT_EQ(count->value.tag, IXA_TAG_INTEGER);
    EXPECT_EQ(count->value.v.i, 0);
    ixa_member *label = Member(o, "label");
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(ixa_variant_get_text(&label->value), "hero");
    ixa_member *run = Member(o, "run");
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->value.sub, IXA_TYPE_FUNCTION);
    // The method is bound to the instance it was read from, so calling it later needs no separate
    // receiver.
    EXPECT_EQ(((ixa_closure *)run->value.v.p)->receiver, o);
    ixa_member *pair = Member(o, "size");
    ASSERT_NE(pair, nullptr);
    // This has to be an assertion: the next lines cast the pointer to an accessor pair, which
    // would read the wrong memory for a value of another kind.
    ASSERT_EQ(pair->value.sub, 11);
    EXPECT_NE(((ixa_accessor_pair *)pair->value.v.p)->getter, nullptr);
    EXPECT_NE(((ixa_accessor_pair *)pair->value.v.p)->setter, nullptr);
  }
}

// Base (over Object) has a marked constructor and a slot; Derived calls
// its super constructor; Plain's constructsuper reaches Object.
TEST_F(AbcConstructTest, ConstructorsRunAndConstructsuperRunsTheSuperClassPart) {
  ClassBlock cb(strings);
  uint16_t base = cb.qname("game", "Base");
  ixaw::ClassDef base_def;
  base_def.constructor = cb.method(marked());
  base_def.instance_traits = {ClassBlock::slot(cb.qname("", "fromBase"))};
  cb.add_class(0, base, cb.qname("", "Object"), base_def);
  ixaw::ClassDef derived_def;
  // The body pushes its own object as the scope, then pushes it again as the receiver of
  // constructsuper with 0 arguments.
  derived_def.constructor = cb.method(code({kGetLocal0, kPushScope, kGetLocal0, kConstructSuper, 0, kReturnVoid}));
  derived_def.instance_traits = {ClassBlock::slot(cb.qname("", "fromDerived"))};
  cb.add_class(0, cb.qname("game", "Derived"), base, derived_def);
  ixaw::ClassDef plain_def;
  // Plain uses the very same method as Derived. The super class therefore cannot come from the
  // code and has to come from the class that is running: Base for Derived, Object for Plain.
  plain_def.constructor = derived_def.constructor;
  cb.add_class(0, cb.qname("game", "Plain"), cb.qname("", "Object"), plain_def);
  cb.add_class(0, cb.qname("game", "Clip"), cb.qname("flash.display", "MovieClip"));
  LoadScripts(cb);
  ixa_abc_class *base_class = MakeClass(0, 0), *derived = MakeClass(0, 1), *plain = MakeClass(0, 2);
  ixa_abc_class *clip = MakeClass(0, 3);
  ASSERT_TRUE(base_class && derived && plain && clip);

  int32_t status = -1;
  ixa_variant *d = Construct(derived, &status);
  EXPECT_EQ(status, 0);
  // Derived's own constructor leaves no mark, so a count of exactly 1 shows that Base's ran, and
  // ran once, through constructsuper.
  EXPECT_EQ(Count(kMark), 1);
  EXPECT_NE(Member(ObjectOf(d), "fromBase"), nullptr);
  EXPECT_NE(Member(ObjectOf(d), "fromDerived"), nullptr);
  EXPECT_EQ(ixa_object_script_class(ObjectOf(d)), derived);

  Construct(plain, &status);
  EXPECT_EQ(status, 0);
  // Reaching Object is a normal end of the chain and must not log a complaint, unlike the misfits
  // below.
  EXPECT_EQ(Count("ixa_abc_method_constructsuper_core"), 0);

  // constructsuper on receivers that do not fit the running class.
  ixa_variant *p = Construct(plain, &status);
  ixa_variant number = {};
  ixa_variant_set_integer(&number, 4);
  const struct {
    const char *why;
    ixa_abc_class *running;
    ixa_variant *receiver;
  } cases[] = {{"class type unmatch", clip, p}, {"object error", plain, &number}, {"object error", nullptr, p}};
  // These call the opcode's function directly, since compiled constructors would always pass a
  // fitting receiver. The rows are a Plain object while a MovieClip subclass runs, a number as the
  // receiver, and no running class at all.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.why);
    host.clear();
    ixa_exec_state state = {};
    state.abc.class_object = c.running;
    ixa_value_stack stack;
    ixa_value_stack_init(&stack, 0);
    ixa_value_stack_push(&stack, 1);
    ixa_variant_copy(ixa_value_stack_at(&stack, 0), c.receiver, IXA_COPY_SHARE);
    EXPECT_EQ(ixa_abc_constructsuper(&state, ixa_value_stack_at(&stack, 0), 0, &stack), -4);
    // The receiver is taken off the stack even when the call is refused, so a failed
    // constructsuper leaves the stack balanced.
    EXPECT_EQ(stack.count, 0);
    EXPECT_EQ(Count(std::string("ixa_abc_method_constructsuper_core ") + c.why + ". obj=("), 1);
    ixa_value_stack_release(&stack);
  }
}

// A method constructing the value it is given: construct with a class,
// with a number; constructprop needs member access.
TEST_F(AbcConstructTest, ConstructOpcodesMakeInstancesOfClassValues) {
  ClassBlock cb(strings);
  cb.add_class(0, cb.qname("game", "Thing"), cb.qname("", "Object"));
  ixaw::MethodInfo one;
  one.params = 1;
  // Local 0 is the receiver and local 1 the first argument, so the method constructs whatever
  // value it is called with, passing 0 arguments on.
  uint16_t make = cb.method(code({kGetLocal1, kConstruct, 0, kReturnValue}), one);
  uint16_t thing = cb.qname("game", "Thing");
  ixaw::Code prop = code({kGetLocal0, kConstructProp});
  // The operands of constructprop are the name's index and then the argument count, here 0.
  prop.u30(thing).u30(0).op(kReturnValue);
  uint16_t make_prop = cb.method(prop);
  LoadScripts(cb);
  ixa_abc_class *c = MakeClass(0, 0);
  ASSERT_NE(c, nullptr);

  // Runs a method on a throwaway Object. The arguments are pushed first to last, so the last is on
  // top, and in_order is set to match. The closure was made with owner, so it is released before
  // owner is deleted.
  auto run = [&](uint16_t method, std::vector<ixa_variant> args, ixa_variant *result) {
    ixa_object *owner = ixa_object_new(IXA_TYPE_OBJECT);
    ixa_variant receiver = {};
    ixa_variant_set_pointer(&receiver, owner, IXA_TYPE_OBJECT);
    ixa_closure *closure = ixa_abc_closure_new(method, Block(), owner, nullptr);
    ixa_value_stack stack;
    ixa_value_stack_init(&stack, 0);
    for (ixa_variant &a : args) {
      ixa_value_stack_push(&stack, 1);
      ixa_variant_move(ixa_value_stack_at(&stack, 0), &a);
    }
    ixa_native_call call = {};
    call.stack = &stack;
    call.argc = (int32_t)args.size();
    call.in_order = 1;
    call.result = result;
    int32_t status = ixa_object_call_function(closure, &receiver, &call, 0);
    ixa_value_stack_release(&stack);
    ixa_closure_release(closure);
    ixa_object_delete(owner);
    return status;
  };
  held.emplace_back();
  ixa_variant klass = {};
  ixa_abc_class_to_variant(&klass, c);
  ASSERT_EQ(run(make, {klass}, &held.back()), 0);
  ASSERT_EQ(held.back().sub, IXA_TYPE_OBJECT);
  EXPECT_EQ(ixa_object_script_class(ObjectOf(&held.back())), c);

  held.emplace_back();
  ixa_variant number = {};
  ixa_variant_set_integer(&number, 3);
  // Constructing a number does not fail the call: the status stays 0, the result is undefined, and
  // the log line is the only sign. That text says constructprop for both opcodes, and the number
  // in it tells them apart.
  EXPECT_EQ(run(make, {number}, &held.back()), 0);
  EXPECT_EQ(held.back().tag, IXA_TAG_UNDEFINED);
  EXPECT_EQ(Count("unknown constructprop(0x42:"), 1);

  // The owner has no member naming the class.
  held.emplace_back();
  EXPECT_EQ(run(make_prop, {}, &held.back()), 0);
  EXPECT_EQ(held.back().tag, IXA_TAG_UNDEFINED);
  EXPECT_EQ(Count("unknown constructprop(0x4a:"), 1);
}

// These values are written into method bodies as they stand, so each has to agree with the number
// the interpreter uses for that opcode. A wrong one would run a different instruction or misread
// the operands after it.
enum : uint8_t {
  kPushString = 37, kCallProperty = 46, kFindPropStrict = 61, kGetLex = 63, kSetProperty = 64,
  kGetProperty = 69, kInitProperty = 70, kAsTypeLate = 85, kIsTypeLate = 109, kGetLocal2 = 117,
  kInstanceOf = 136, kPushUndefined = 27, kAsTypeLateSetLocal = 151, kApplyType = 54, kDup = 35, kNewArray = 56
};

// Runs a method of the loaded block on a plain Object owner with the
// given arguments; the result stays held until the test ends.
static int32_t RunMethod(const ixa_abc_block *block, uint16_t method, std::vector<ixa_variant> args,
                         ixa_variant *result) {
  ixa_object *owner = ixa_object_new(IXA_TYPE_OBJECT);
  ixa_variant receiver = {};
  ixa_variant_set_pointer(&receiver, owner, IXA_TYPE_OBJECT);
  ixa_closure *closure = ixa_abc_closure_new(method, block, owner, nullptr);
  ixa_value_stack stack;
  ixa_value_stack_init(&stack, 0);
  for (ixa_variant &a : args) {
    ixa_value_stack_push(&stack, 1);
    // The arguments are copied and not moved, so the caller can pass the same instance to several
    // runs, as the cast table below does.
    ixa_abc_copy(ixa_value_stack_at(&stack, 0), &a);
  }
  ixa_native_call call = ixa_native_call_over_stack(nullptr, &stack, (int32_t)args.size(), result);
  // The guard turns a script that is abandoned midway into a status, so the stack, closure and
  // owner are still released afterwards.
  int32_t status = ixa_script_guarded([&] { return ixa_object_call_function(closure, &receiver, &call, 0); });
  ixa_value_stack_release(&stack);
  ixa_closure_release(closure);
  ixa_object_delete(owner);
  return status;
}

// The script initialiser makes game.Thing (newclass, then initproperty on
// the script); constructprop reaches it through findpropstrict, by a
// constant name and by a name on the stack, and passes the argument to
// the constructor, which stores it into the "size" slot.
TEST_F(AbcConstructTest, ConstructPropMakesAScriptClassItsScriptDefines) {
  ClassBlock cb(strings);
  uint16_t thing = cb.qname("game", "Thing");
  uint16_t size = cb.qname("", "size");
  ixaw::MethodInfo one;
  one.params = 1;
  ixaw::ClassDef def;
  def.instance_traits = {ClassBlock::slot(size)};
  ixaw::Code store = code({kGetLocal0, kGetLocal1, kSetProperty});
  store.u30(size).op(kReturnVoid);
  def.constructor = cb.method(store, one);
  cb.add_class(0, thing, cb.qname("", "Object"), def);
  // The script object is pushed before the null base, so it lies under the class that newclass
  // leaves, where initproperty needs it. Without this store the class would exist but
  // findpropstrict would have no property to find.
  ixaw::Code init = code({kGetLocal0, kPushScope, kGetLocal0, kPushNull, kNewClass});
  init.u30(0).op(kInitProperty).u30(thing).op(kReturnVoid);
  cb.b.scripts[0].init = cb.method(init);
  cb.b.multinames.push_back(9u << 28);  // the name is taken off the stack
  // The index is that of the entry just appended, so it has to be read before anything else adds a
  // multiname.
  uint16_t runtime = (uint16_t)(cb.b.multinames.size() - 1);
  ixaw::Code by_name = code({kFindPropStrict});
  by_name.u30(thing).op(kPushByte).op(9).op(kConstructProp).u30(thing).u30(1).op(kReturnValue);
  uint16_t make = cb.method(by_name);
  ixaw::Code by_value = code({kFindPropStrict});
  // The runtime name goes on the stack between the object and the arguments. The argument count of
  // 1 below covers only the byte 4 and not the name.
  by_value.u30(thing).op(kPushString).u30(cb.string("Thing")).op(kPushByte).op(4);
  by_value.op(kConstructProp).u30(runtime).u30(1).op(kReturnValue);
  uint16_t make_runtime = cb.method(by_value);
  LoadScripts(cb);

  // Each method passes a different number, so the slot shows which call supplied it: 9 for the
  // constant name, 4 for the name from the stack.
  for (auto [method, expected] : {std::pair<uint16_t, int32_t>{make, 9}, {make_runtime, 4}}) {
    SCOPED_TRACE(expected);
    held.emplace_back();
    ASSERT_EQ(RunMethod(Block(), method, {}, &held.back()), 0);
    // The test makes no class itself, so this lookup has to find the one that newclass made in the
    // script initialiser.
    ixa_abc_class *c = ixa_abc_find_class_by_name("game.Thing", nullptr);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(held.back().sub, IXA_TYPE_OBJECT);
    EXPECT_EQ(ixa_object_script_class(ObjectOf(&held.back())), c);
    ixa_member *slot = Member(ObjectOf(&held.back()), "size");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(ixa_variant_get_integer(&slot->value), expected);
  }
  // A refused construct logs a line containing this word, so none may appear for either form of
  // the name.
  EXPECT_EQ(Count("constructprop"), 0);
}

// game.Base, game.Sub extending it and implementing game.IFace, and
// game.Other: casts by calling the class, as, is, instanceof and the
// fused as-and-store, on instances, null and undefined.
TEST_F(AbcConstructTest, ValuesCastToScriptClassesByClassChainAndInterfaces) {
  ClassBlock cb(strings);
  uint16_t base = cb.qname("game", "Base"), sub = cb.qname("game", "Sub");
  uint16_t other = cb.qname("game", "Other"), iface = cb.qname("game", "IFace");
  uint16_t object = cb.qname("", "Object");
  ixaw::ClassDef interface_def;
  interface_def.instance_flags = 0x04;
  // The interface is added first and has no super class. The order of the add_class calls fixes
  // the indexes used below: 0 IFace, 1 Base, 2 Sub, 3 Other.
  cb.add_class(0, iface, 0, interface_def);
  cb.add_class(0, base, object);
  ixaw::ClassDef sub_def;
  sub_def.interfaces = {iface};
  cb.add_class(0, sub, base, sub_def);
  cb.add_class(0, other, object);
  ixaw::MethodInfo one;
  one.params = 1;
  // Appends the return to each body and gives it one parameter, so every method built with it
  // answers with what its last opcode left on the stack.
  auto method = [&](ixaw::Code c) { return cb.method(c.op(kReturnValue), one); };
  ixaw::Code cast_call = code({kFindPropStrict});
  cast_call.u30(base).op(kGetLocal1).op(kCallProperty).u30(base).u30(1);
  uint16_t cast = method(cast_call);
  uint16_t as = method(code({kGetLocal1, kGetLex}).u30(base).op(kAsTypeLate));
  uint16_t is = method(code({kGetLocal1, kGetLex}).u30(base).op(kIsTypeLate));
  uint16_t is_iface = method(code({kGetLocal1, kGetLex}).u30(iface).op(kIsTypeLate));
  uint16_t instance_of = method(code({kGetLocal1, kGetLex}).u30(base).op(kInstanceOf));
  // Local 1 is read back after the fused opcode, so the result shows what was stored. For a value
  // of another class that is null, which has replaced the argument.
  uint16_t as_store = method(code({kGetLocal1, kAsTypeLateSetLocal}).u30(1).u30(base).op(3).op(kGetLocal1));
  // new Vector.<Base>() is Vector.<Base>, and no Vector.<Other>.
  uint16_t vector = cb.qname("", "Vector");
  // Leaves one parameterised class on the stack: Vector, then the element type, then applytype
  // with 1 parameter.
  auto vector_of = [&](ixaw::Code &c, uint16_t type) { c.op(kGetLex).u30(vector).op(kGetLex).u30(type).op(kApplyType).u30(1); };
  ixaw::Code typed;
  vector_of(typed, base);
  // The instance is doubled because each test consumes one. After the first test the stack holds
  // the instance and true; the swap brings the instance back to the top for the second test,
  // leaving true and false, which newarray joins in that order.
  typed.op(kConstruct).u30(0).op(kDup);
  vector_of(typed, base);
  typed.op(kIsTypeLate).op(kSwap);
  vector_of(typed, other);
  typed.op(kIsTypeLate).op(kNewArray).u30(2).op(kReturnValue);
  uint16_t vectors = cb.method(typed);
  LoadScripts(cb);
  ixa_abc_class *classes[4];
  for (int32_t i = 0; i < 4; i++) ASSERT_NE(classes[i] = MakeClass(0, i), nullptr);

  // The entries follow the order of the enum below, since a row picks its argument by that number.
  // The fourth is made null afterwards and the fifth stays undefined, so that both kinds of empty
  // value are tried.
  ixa_variant values[5] = {*Construct(classes[1]), *Construct(classes[2]), *Construct(classes[3]), {}, {}};
  ixa_variant_set_null(&values[3]);
  enum { kBase, kSub, kOther, kNull, kUndefined };
  struct Row {
    const char *what;
    uint16_t method;
    int32_t value;
    const char *expected;  // "same": the value itself
  };
  // Calling the class and using as both answer null for a misfit, while is and instanceof answer
  // false. Null is a special case: it casts to null without complaint, yet it is not an instance
  // of Base.
  const Row rows[] = {
      {"Base(base)", cast, kBase, "same"},      {"Base(sub)", cast, kSub, "same"},
      {"Base(other)", cast, kOther, "null"},    {"Base(null)", cast, kNull, "null"},
      {"Base(undefined)", cast, kUndefined, "null"},
      {"sub as Base", as, kSub, "same"},        {"other as Base", as, kOther, "null"},
      {"null as Base", as, kNull, "null"},
      {"sub is Base", is, kSub, "true"},        {"other is Base", is, kOther, "false"},
      {"null is Base", is, kNull, "false"},     {"sub is IFace", is_iface, kSub, "true"},
      {"base is IFace", is_iface, kBase, "false"},
      {"sub instanceof Base", instance_of, kSub, "true"},
      {"other instanceof Base", instance_of, kOther, "false"},
      {"as-and-store sub", as_store, kSub, "same"}, {"as-and-store other", as_store, kOther, "null"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    held.emplace_back();
    ASSERT_EQ(RunMethod(Block(), row.method, {values[row.value]}, &held.back()), 0);
    const ixa_variant &r = held.back();
    if (std::string(row.expected) == "same") {
      EXPECT_EQ(r.v.p, values[row.value].v.p);
      // Without this, a cast that wrongly gave null for a null argument's row marked "same" would
      // pass the comparison above.
      EXPECT_NE(r.v.p, nullptr);
    } else if (std::string(row.expected) == "null") {
      // Null may carry either of two tags, and both are accepted. Undefined is not, so
      // Base(undefined) must really have been converted.
      EXPECT_TRUE((r.tag == IXA_TAG_POINTER || r.tag == IXA_TAG_OBJECT) && !r.v.p) << ixa_variant_get_debug_string(&r);
    } else {
      ASSERT_EQ(r.tag, IXA_TAG_BOOLEAN);
      EXPECT_EQ(ixa_variant_get_boolean(&r), std::string(row.expected) == "true");
    }
  }
  held.emplace_back();
  ASSERT_EQ(RunMethod(Block(), vectors, {}, &held.back()), 0);
  char text[64];
  EXPECT_STREQ(ixa_variant_get_string_core(&held.back(), text, sizeof text, 0), "true,false");
  // Only the call of the class reports what it refused.
  EXPECT_EQ(Count("can not cast to [game.Base]."), 1);
  // Every class name in the bodies has to resolve; a name that did not could otherwise look like
  // an ordinary null or false result.
  EXPECT_EQ(Count("not found"), 0);
}

// Sprite 5 holds shape 20 as "s" and is linked to game.Hero.
TEST_F(AbcConstructTest, ASpriteSubclassShowsItsLinkedLibrarySymbol) {
  ClassBlock cb(strings);
  uint16_t sprite = cb.qname("flash.display", "Sprite");
  cb.add_class(0, cb.qname("game", "Hero"), sprite);
  cb.add_class(0, cb.qname("game", "Blank"), sprite);
  cb.add_class(0, cb.qname("game", "Clip"), cb.qname("flash.display", "MovieClip"));
  ixaw::Timeline inner;
  ixaw::add_frame(inner, {Put(strings, 1, 20, "s")});
  const float rect[4] = {0, 10, 0, 10};
  LoadScripts(cb, {{5, "game.Hero"}}, {ixaw::shape_tag(20, rect), ixaw::sprite_tag(5, inner, strings, false)});

  // Only Hero is linked to a symbol. Blank has the same base and Clip another one, so the contents
  // are shown to come from the link and not from the base class. The type follows the base: 127
  // for both Sprite subclasses.
  const struct {
    int32_t class_index;
    int16_t type;
    bool shows_symbol;
  } cases[] = {{0, 127, true}, {1, 127, false}, {2, IXA_TYPE_MOVIECLIP, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.class_index);
    ixa_abc_class *k = MakeClass(0, c.class_index);
    ASSERT_NE(k, nullptr);
    int32_t status = -1;
    ixa_variant *v = Construct(k, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(v->sub, c.type);
    // A clip's variant points at the whole ixa_play_work, whose header is the script object. The
    // type assertion just before is what makes this cast valid.
    auto *w = (ixa_play_work *)v->v.p;
    EXPECT_EQ(w->header.type, c.type);
    EXPECT_EQ(ixa_object_script_class(&w->header), k);
    // Without a linked symbol the clip has no source tag and so no child "s"; the two have to
    // agree in every row.
    EXPECT_EQ(w->src_tag != nullptr, c.shows_symbol);
    EXPECT_EQ(Child(w, "s") != nullptr, c.shows_symbol);
  }
}

TEST_F(AbcConstructTest, AddFrameScriptKeepsTheLastTableAndSaysSoOnce) {
  ClassBlock cb(strings);
  uint16_t first = cb.method(code({kReturnVoid})), second = cb.method(marked());
  // No class is added in this test, so the block is given its one script here.
  cb.b.scripts.resize(1);
  LoadScripts(cb);
  ixa_play_work *clip = Root();
  ASSERT_NE(clip, nullptr);

  // Builds the arguments of one addFrameScript call as pairs, with the frame number below and the
  // function on top. The count is therefore twice the number of pairs. With closures false an
  // integer takes the function's place, to provoke the refusal; the guard turns that into a
  // status.
  auto add = [&](std::vector<std::pair<int32_t, int32_t>> pairs, bool closures = true) {
    ixa_value_stack stack;
    ixa_value_stack_init(&stack, 0);
    for (auto [frame, method] : pairs) {
      ixa_value_stack_push(&stack, 2);
      ixa_variant_set_integer(ixa_value_stack_at(&stack, 1), frame);
      if (closures) ixa_abc_closure_to_variant(ixa_value_stack_at(&stack, 0), ixa_abc_closure_new(method, Block(), &clip->header, nullptr));
      else ixa_variant_set_integer(ixa_value_stack_at(&stack, 0), method);
    }
    ixa_native_call call = {};
    call.stack = &stack;
    call.argc = 2 * (int32_t)pairs.size();
    call.in_order = 1;
    int32_t status = ixa_script_guarded([&] { return ixa_abc_add_frame_script(clip, &call); });
    ixa_value_stack_release(&stack);
    return status;
  };
  ASSERT_EQ(add({{0, first}, {2, second}}), 0);
  ASSERT_NE(clip->frame_scripts, nullptr);
  EXPECT_EQ(clip->frame_scripts->count, 2);
  EXPECT_EQ(Count("frame script redefined."), 0);

  ASSERT_EQ(add({{4, second}}), 0);
  EXPECT_EQ(Count("frame script redefined."), 1);
  // The second call replaces the table instead of adding to it: the entries for frames 0 and 2 are
  // gone and only frame 4 is left.
  ASSERT_EQ(clip->frame_scripts->count, 1);
  EXPECT_EQ(clip->frame_scripts->frames[0], 4);

  // A pair without a function is refused before the table changes.
  EXPECT_EQ(add({{7, 1}}, false), IXA_SCRIPT_ABANDONED);
  EXPECT_EQ(Count("unknown variant type["), 1);
  // The refused pair named frame 7, so finding 4 here shows that the old table survived untouched.
  EXPECT_EQ(clip->frame_scripts->frames[0], 4);

  // Run at once: only the scripts of that frame.
  EXPECT_EQ(ixa_abc_clip_run_frame_scripts(clip, 3, true), 0);
  EXPECT_EQ(Count(kMark), 0);
  EXPECT_EQ(ixa_abc_clip_run_frame_scripts(clip, 4, true), 0);
  EXPECT_EQ(Count(kMark), 1);

  // Queued on the layer and run with its actions; the first frame's only
  // when the table starts at frame 0.
  int32_t queued = Layer()->script_queue.total;
  // Passing false queues the script instead of running it, which adds 1 to the total. The
  // first-frame call after it adds nothing, because the table starts at frame 4.
  ixa_abc_clip_run_frame_scripts(clip, 4, false);
  ixa_abc_clip_run_first_frame_script(clip);
  EXPECT_EQ(Layer()->script_queue.total, queued + 1);
  ASSERT_EQ(add({{0, second}}), 0);
  ixa_abc_clip_run_first_frame_script(clip);
  EXPECT_EQ(Layer()->script_queue.total, queued + 2);
  ixa_layer_run_actions(Layer());
  // One mark is from the direct run and two are from the queue. The script queued for frame 4
  // still runs although its table was replaced before the queue was worked off.
  EXPECT_EQ(Count(kMark), 3);
}

// Placed clips "a" (sprite 5, linked to game.Hero over MovieClip) and
// "b" (sprite 6, linked to game.Flat over Sprite, whose constructor only
// calls its super constructor); game.Data is over Object.
TEST_F(AbcConstructTest, PlacedClipsTakeTheirLinkedClassAndRunItsConstructor) {
  ClassBlock cb(strings);
  ixaw::ClassDef hero;
  hero.constructor = cb.method(marked());
  hero.instance_traits = {ClassBlock::slot(cb.qname("", "speed"), cb.qname("", "Number"))};
  cb.add_class(0, cb.qname("game", "Hero"), cb.qname("flash.display", "MovieClip"), hero);
  ixaw::ClassDef flat;
  flat.constructor = cb.method(code({kGetLocal0, kPushScope, kGetLocal0, kConstructSuper, 0, kReturnVoid}));
  cb.add_class(0, cb.qname("game", "Flat"), cb.qname("flash.display", "Sprite"), flat);
  cb.add_class(0, cb.qname("game", "Data"), cb.qname("", "Object"));
  ixaw::Timeline empty;
  ixaw::add_frame(empty, {});
  LoadScripts(cb, {{5, "game.Hero"}, {6, "game.Flat"}},
              {ixaw::sprite_tag(5, empty, strings, false), ixaw::sprite_tag(6, empty, strings, false),
               Put(strings, 1, 5, "a"), Put(strings, 2, 6, "b")});
  // The classes have to exist before the clips are given them, since attaching looks a class up by
  // name.
  for (int32_t i = 0; i < 3; i++) ASSERT_NE(MakeClass(0, i), nullptr);
  ixa_play_work *a = Child(Root(), "a"), *b = Child(Root(), "b");
  ASSERT_TRUE(a && b);
  // The second argument is a character number: 5 is linked to a class, while 20 has no link and
  // gives null.
  EXPECT_STREQ(ixa_abc_clip_class_name(a, 5), "game.Hero");
  EXPECT_EQ(ixa_abc_clip_class_name(a, 20), nullptr);

  ASSERT_EQ(ixa_abc_clip_attach_class("game.Hero", a), 0);
  EXPECT_EQ(a->header.type, IXA_TYPE_MOVIECLIP);
  // Attaching alone already brings the class's slots; the constructor runs only in the separate
  // call below. Attach has to come first, so that a constructor finds its members in place.
  EXPECT_NE(Member(&a->header, "speed"), nullptr);
  EXPECT_EQ(ixa_abc_clip_construct_class("game.Hero", a), 0);
  EXPECT_EQ(Count(kMark), 1);
  // "added" and "addedToStage" reach a clip that has no listeners quietly.
  EXPECT_EQ(Count("dispatch"), 0);

  ASSERT_EQ(ixa_abc_clip_attach_class("game.Flat", b), 0);
  // Attaching a class over Sprite changes the type of the placed clip to 127, whereas the
  // MovieClip subclass above leaves it as a movie clip.
  EXPECT_EQ(b->header.type, 127);
  EXPECT_EQ(ixa_abc_clip_construct_class("game.Flat", b), 0);
  // The count is still the 1 from Hero, since Flat's constructor only calls its super part, which
  // leaves no mark.
  EXPECT_EQ(Count(kMark), 1);

  EXPECT_EQ(ixa_abc_clip_attach_class("game.None", a), -4);
  EXPECT_EQ(ixa_abc_clip_construct_class("game.None", a), -4);
  EXPECT_EQ(Count("no class[game.None] to construct."), 2);
  // The class exists this time but leads to Object and not to a display class, so a clip cannot
  // take it. The status is the same -4 as for an unknown name, and only the log tells the two
  // apart.
  EXPECT_EQ(ixa_abc_clip_attach_class("game.Data", a), -4);
  EXPECT_EQ(Count("unknown base class(Object) at check construct."), 1);
}

// give(x):game.Hero returns x; catch(x) throws x and answers 1 when a
// handler for game.Hero takes it; ghost(x):game.Ghost names no class.
TEST_F(AbcConstructTest, ScriptClassesCheckReturnValuesAndCatchThrownInstances) {
  ClassBlock cb(strings);
  uint16_t hero = cb.qname("game", "Hero");
  cb.add_class(0, hero, cb.qname("", "Object"));
  cb.add_class(0, cb.qname("game", "Other"), cb.qname("", "Object"));
  ixaw::MethodInfo info;
  info.params = 1;
  info.return_type = hero;
  uint16_t give = cb.method(code({kGetLocal1, kReturnValue}), info);
  ixaw::MethodInfo plain;
  plain.params = 1;
  // The handler covers code offsets 0 up to 2, which hold getlocal1 and throw, and continues at
  // offset 2, where pushbyte 1 begins. The type hero limits it to instances of that class.
  uint16_t catcher = cb.method(code({kGetLocal1, kThrow, kPushByte, 1, kReturnValue}), plain, {{0, 2, 2, hero, 0}});
  // The same info is changed for the last method only after give has been added with hero as its
  // return type.
  info.return_type = cb.qname("game", "Ghost");
  uint16_t ghost = cb.method(code({kGetLocal1, kReturnValue}), info);
  LoadScripts(cb);
  ixa_abc_class *h = MakeClass(0, 0), *other = MakeClass(0, 1);
  ASSERT_TRUE(h && other);
  ixa_variant *a_hero = Construct(h), *an_other = Construct(other);

  // Calls a method with one argument and hands back the raw status, so that a thrown value and an
  // abandoned script can be told apart. The argument is shared and not moved, because the same
  // instances serve several rows.
  auto run = [&](uint16_t method, const ixa_variant *arg, ixa_variant *result) {
    ixa_value_stack stack;
    ixa_value_stack_init(&stack, 0);
    ixa_value_stack_push(&stack, 1);
    ixa_variant_copy(ixa_value_stack_at(&stack, 0), const_cast<ixa_variant *>(arg), IXA_COPY_SHARE);
    ixa_closure *closure = ixa_abc_closure_new(method, Block(), nullptr, nullptr);
    ixa_native_call call = {};
    call.stack = &stack;
    call.argc = 1;
    call.in_order = 1;
    call.result = result;
    ixa_variant receiver = {};
    int32_t status = ixa_object_call_function(closure, &receiver, &call, 0);
    ixa_closure_release(closure);
    ixa_value_stack_release(&stack);
    return status;
  };
  ixa_variant undefined = {};
  const struct {
    const char *what;
    uint16_t method;
    const ixa_variant *arg;
    int32_t status;
    const ixa_variant *answer;  // null: a null value
  } cases[] = {{"instance returned", give, a_hero, 0, a_hero},
               {"other class refused", give, an_other, 0, nullptr},
               {"undefined becomes null", give, &undefined, 0, nullptr},
               {"instance caught", catcher, a_hero, 0, nullptr},
               {"other class not caught", catcher, an_other, IXA_SCRIPT_THROWN, an_other},
               {"unknown type", ghost, a_hero, IXA_SCRIPT_ABANDONED, nullptr}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ixa_variant result = {};
    EXPECT_EQ(run(c.method, c.arg, &result), c.status);
    bool is_null = result.tag == IXA_TAG_POINTER && !result.v.p;
    // The caught case has to be tested first: its answer is empty like that of the null rows, but
    // the method returns the number 1.
    if (c.method == catcher && c.status == 0) {
      EXPECT_EQ(ixa_variant_get_integer(&result), 1);
    } else if (c.answer) {
      // For an uncaught throw the result carries the thrown object itself, so the same pointer
      // check serves both returned and thrown values.
      EXPECT_EQ(result.v.p, c.answer->v.p);
    } else if (c.status == 0) {
      EXPECT_TRUE(is_null);
    }
    variant_object_free(&result);
  }
  // Only the instance of the other class is reported; undefined turns into null without a message.
  EXPECT_EQ(Count("can not cast to [Hero]"), 1);
  EXPECT_EQ(Count("unknown return type(Ghost)."), 1);
}

}  // namespace
