// Scripts of registered code blocks: definitions found by qualified name
// and multiname, lazy initialisation, and the class objects of script
// classes with their super classes and static initialisers.
#include "abc-script-fixture.h"
#include "ixa-stream-table.h"

using namespace scripttest;

namespace {

class AbcScriptTest : public ScriptFixture {};

// Two scripts define "game.Score" (1 and 2); the first also "Plain" (3).
TEST_F(AbcScriptTest, DefinitionsAreFoundByNameWithEitherSeparatorAndTheFirstScriptWins) {
  // The fixture's own strings table backs the block. Each builder list starts with a placeholder
  // entry, so the first integer stored gets index 1: here 1, 3 and 2 land at indices 1, 2 and 3.
  ClassBlock cb(strings);
  uint16_t score = cb.qname("game", "Score");
  cb.b.scripts.resize(2);
  cb.b.scripts[0].traits = {ClassBlock::slot_value(score, kValueInteger, cb.integer(1)),
                            ClassBlock::slot_value(cb.qname("", "Plain"), kValueInteger, cb.integer(3))};
  // Calling qname again appends a new multiname entry, so the two scripts name game.Score through
  // different indices. A match therefore has to compare the names themselves, not the index.
  cb.b.scripts[1].traits = {ClassBlock::slot_value(cb.qname("game", "Score"), kValueInteger, cb.integer(2))};
  LoadScripts(cb);
  ASSERT_EQ(Registry()->count, 2);
  EXPECT_EQ(Registry()->capacity, 128);

  // The last three names pair a known name with the wrong package: "Score" without one means the
  // public namespace, which holds only "Plain", and "game::Plain" is the reverse mistake.
  const struct {
    const char *name;
    int32_t value;  // -1: not defined
  } cases[] = {{"game.Score", 1}, {"game::Score", 1}, {"Plain", 3}, {"Score", -1}, {"game::Plain", -1}, {"other.Score", -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ixa_variant v = {};
    int32_t status = ixa_abc_get_definition_by_name(Str32(c.name), &v, nullptr);
    // A negative value marks a name that must fail; the loop moves on there, since v holds no
    // result worth reading.
    if (c.value < 0) {
      EXPECT_EQ(status, -4);
      continue;
    }
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ixa_variant_get_integer(&v), c.value);
  }
  ixa_abc_script *found = nullptr;
  // The second argument asks for the owning script to be initialised; false only looks. Both
  // spellings must give the very same trait record, not just equal values, and the last argument
  // reports which script owns it.
  ixa_abc_trait_record *dot = ixa_abc_find_trait_by_name(Str32("game.Score"), false, nullptr, &found);
  EXPECT_EQ(ixa_abc_find_trait_by_name(Str32("game::Score"), false, nullptr, nullptr), dot);
  EXPECT_EQ(found, Script(0));
  // By multiname the first script answers too, whichever entry names it.
  EXPECT_EQ(ixa_abc_find_trait_by_multiname(Block(), score, nullptr, false, nullptr), dot);
  // Limited to another data, nothing answers.
  ixa_data other = {};
  EXPECT_EQ(ixa_abc_find_trait_by_name(Str32("game.Score"), false, &other, nullptr), nullptr);
}

TEST_F(AbcScriptTest, ScriptsInitialiseOnceOnTheirFirstLookupOrWhenTheyLinkALibraryClass) {
  ClassBlock cb(strings);
  cb.b.scripts.resize(2);
  // Both initialisers log the mark, so Count(kMark) is the number of script initialisers run so
  // far in this test.
  cb.b.scripts[0].init = cb.method(marked());
  cb.b.scripts[0].traits = {ClassBlock::slot(cb.qname("game", "Lazy"))};
  cb.b.scripts[1].init = cb.method(marked());
  cb.b.scripts[1].traits = {ClassBlock::slot(cb.qname("game", "Linked"))};
  // Shape 20 is exported as game.Linked, a trait of script 1, while nothing links game.Lazy of
  // script 0. That difference is what makes one script run at load and the other wait.
  const float rect[4] = {0, 10, 0, 10};
  LoadScripts(cb, {{20, "game.Linked"}}, {ixaw::shape_tag(20, rect)});
  // The linked class's script ran at registration.
  EXPECT_EQ(Count(kMark), 1);
  EXPECT_TRUE(Script(1)->flags & IXA_SCRIPT_INITIALISED);

  // With false the trait is found but its script stays untouched, so the count remains 1. The
  // three lookups with true then add a single mark, taking it to 2.
  ASSERT_NE(ixa_abc_find_trait_by_name(Str32("game.Lazy"), false, nullptr, nullptr), nullptr);
  EXPECT_EQ(Count(kMark), 1);
  for (int i = 0; i < 3; i++) ixa_abc_find_trait_by_name(Str32("game.Lazy"), true, nullptr, nullptr);
  EXPECT_EQ(Count(kMark), 2);
  // The comparison is exact, unlike the bit test on script 1 above: once the run is over, no flag
  // besides the initialised one may remain set.
  EXPECT_EQ(Script(0)->flags, IXA_SCRIPT_INITIALISED);
}

// An initialiser given up (a slot its script lacks) ends as a script of its
// own, also when the lookup that ran it came from outside any script.
TEST_F(AbcScriptTest, AnInitialiserGivenUpEndsOnlyItself) {
  ClassBlock cb(strings);
  cb.b.scripts.resize(1);
  ixaw::Code broken = code({kGetLocal0});
  // The script has a single trait, so slot 9 does not exist and the run stops at getslot; the
  // return after it is not reached.
  broken.op(72).u30(9).op(kReturnVoid);  // getslot 9
  cb.b.scripts[0].init = cb.method(broken);
  cb.b.scripts[0].traits = {ClassBlock::slot(cb.qname("game", "Broken"))};
  LoadScripts(cb, {}, {});
  // The trait is still returned although the initialiser failed, and the script ends up flagged as
  // initialised, so a failed run counts as the one run.
  EXPECT_NE(ixa_abc_find_trait_by_name(Str32("game.Broken"), true, nullptr, nullptr), nullptr);
  EXPECT_EQ(Count("getslot unknown slotindex(9)"), 1);
  EXPECT_EQ(Script(0)->flags, IXA_SCRIPT_INITIALISED);
}

// Class 0 extends MovieClip, class 1 extends class 0, class 2 names a
// super nobody defines, class 3 is an interface.
TEST_F(AbcScriptTest, ClassObjectsRecordTheirSuperClassOrBuiltInBase) {
  ClassBlock cb(strings);
  uint16_t base = cb.qname("game", "Base");
  // The order of these add_class calls fixes the class indices 0 to 3, which MakeClass takes below
  // and which the "abc class(2)" log line repeats. Inserting a class in between shifts them.
  cb.add_class(0, base, cb.qname("flash.display", "MovieClip"));
  cb.add_class(0, cb.qname("game", "Derived"), base);
  cb.add_class(0, cb.qname("game", "Orphan"), cb.qname("game", "Nothing"));
  ixaw::ClassDef interface_def;
  // Bit 0x04 of the instance flags marks an interface; its super name is multiname 0, meaning
  // none.
  interface_def.instance_flags = 0x04;
  cb.add_class(0, cb.qname("game", "IThing"), 0, interface_def);
  LoadScripts(cb);
  const int32_t kMovieClip = 262;

  ixa_abc_class *a = MakeClass(0, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->super, nullptr);
  EXPECT_EQ(a->builtin_super, kMovieClip);
  EXPECT_STREQ(ixa_abc_class_name(a), "game.Base");
  // A built-in base has no class object to point at, so the super comes back as a variant whose
  // sub type is the built-in type and whose pointer is null. A script class as super, as for
  // Derived below, gives the class itself.
  ixa_variant super = {};
  ASSERT_EQ(ixa_abc_class_get_super(a, &super), 0);
  EXPECT_EQ(super.sub, kMovieClip);
  EXPECT_EQ(super.v.p, nullptr);

  // MakeClass has already stored Base in the script's trait, and Derived must link to that same
  // object. Its built-in base is then found one step further up, through Base.
  ixa_abc_class *b = MakeClass(0, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->super, a);
  EXPECT_EQ(ixa_abc_class_builtin_base(b), kMovieClip);
  ASSERT_EQ(ixa_abc_class_get_super(b, &super), 0);
  EXPECT_EQ(ixa_abc_class_of_value(&super), a);
  char text[64];
  EXPECT_STREQ(ixa_abc_class_to_string(b, text, sizeof text), "[class game.Derived]");
  // The class trait now holds the class: a lookup by name finds it.
  EXPECT_EQ(ixa_abc_find_class_by_name(Str32("game::Derived"), nullptr), b);

  // newclass fails here, so MakeClass returns before it stores anything in the trait. The log
  // gives the super's name without its package.
  EXPECT_EQ(MakeClass(0, 2), nullptr);
  EXPECT_EQ(Count("abc class(2) can not get super(Nothing)."), 1);

  ixa_abc_class *i = MakeClass(0, 3);
  ASSERT_NE(i, nullptr);
  EXPECT_TRUE(ixa_abc_class_is_interface(i));
  EXPECT_EQ(ixa_abc_class_get_super(i, &super), -4);
}

TEST_F(AbcScriptTest, NewclassNeedsAScriptOwnerAndAKnownClassIndex) {
  ClassBlock cb(strings);
  cb.add_class(0, cb.qname("game", "Only"), cb.qname("", "Object"));
  LoadScripts(cb);
  ixa_variant owner = {}, result = {};
  ixa_abc_script_to_variant(&owner, Script(0));
  // The result starts as 5 so that the undefined tag checked below proves a failed newclass clears
  // it rather than leaving the old value.
  ixa_variant_set_integer(&result, 5);
  EXPECT_EQ(ixa_abc_newclass(&owner, 7, &result), -4);
  EXPECT_EQ(Count("newclass index 7 not found."), 1);
  EXPECT_EQ(result.tag, IXA_TAG_UNDEFINED);

  ixa_variant not_script = {};
  ixa_variant_set_integer(&not_script, 1);
  // A bad index merely returns -4, but an owner that is no script abandons the running script, so
  // this call needs the guard, which turns that into a status.
  EXPECT_EQ(ixa_script_guarded([&] { return ixa_abc_newclass(&not_script, 0, &result); }), IXA_SCRIPT_ABANDONED);
  EXPECT_EQ(Count("newclass owner is not script("), 1);
}

// The class's static traits land on the class object before its static
// initialiser runs; an initialiser that only returns is noted and skipped.
TEST_F(AbcScriptTest, StaticInitialisersRunOnceAndReturnOnlyOnesAreNoted) {
  ClassBlock cb(strings);
  ixaw::ClassDef busy;
  busy.static_init = cb.method(marked());
  busy.class_traits = {ClassBlock::slot_value(cb.qname("", "LIMIT"), kValueInteger, cb.integer(9))};
  cb.add_class(0, cb.qname("game", "Busy"), cb.qname("", "Object"), busy);
  cb.add_class(0, cb.qname("game", "Idle"), cb.qname("", "Object"));
  LoadScripts(cb);

  ixa_abc_class *c = MakeClass(0, 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Count(kMark), 1);
  Str32 limit_text("LIMIT");
  ixa_name_key limit = {limit_text, 1, 0};
  int32_t status = 0;
  // The static is read straight from the class object's header, as a member of an ordinary object.
  EXPECT_EQ(ixa_object_get_integer(&c->header, &limit, &status), 9);
  EXPECT_EQ(ixa_abc_find_class_by_name(Str32("game.Busy"), nullptr), c);
  EXPECT_EQ(Count(kMark), 1);

  ASSERT_NE(MakeClass(0, 1), nullptr);
  // The note is bit 0x02 in the first byte of the class's info. Idle has the initialiser add_class
  // supplies (getlocal0, pushscope, returnvoid), so its bit is set; Busy's does real work and
  // stays clear.
  EXPECT_TRUE(ixa_abc_class_info(Block(), 1)[0] & 0x02);
  EXPECT_FALSE(ixa_abc_class_info(Block(), 0)[0] & 0x02);
}

// Base has a method "run", a getter "size" and a static LIMIT of 9;
// Derived extends it and adds nothing.
TEST_F(AbcScriptTest, SuperMembersAndStaticsAreFoundUpTheClassChain) {
  ClassBlock cb(strings);
  uint16_t base = cb.qname("game", "Base");
  ixaw::ClassDef def;
  def.instance_traits = {ClassBlock::method_trait(1, cb.qname("", "run"), cb.method(code({kReturnVoid}))),
                         ClassBlock::method_trait(2, cb.qname("", "size"), cb.method(code({kReturnVoid})))};
  def.class_traits = {ClassBlock::slot_value(cb.qname("", "LIMIT"), kValueInteger, cb.integer(9))};
  cb.add_class(0, base, cb.qname("", "Object"), def);
  cb.add_class(0, cb.qname("game", "Derived"), base);
  LoadScripts(cb);
  ixa_abc_class *b = MakeClass(0, 0), *d = MakeClass(0, 1);
  ASSERT_TRUE(b && d);
  // The receiver is a plain object, not an instance of either class: the search follows the class
  // passed in, and the receiver is only what a found method gets bound to.
  ixa_object *o = ixa_object_new(IXA_TYPE_OBJECT);
  ixa_variant receiver = {};
  ixa_variant_set_pointer(&receiver, o, IXA_TYPE_OBJECT);

  Str32 run("run"), size("size"), none("none"), limit("LIMIT"), prototype("prototype");
  const ixa_name_ref run_name = {run, 1}, size_name = {size, 1}, none_name = {none, 1};
  ixa_variant member = {};
  // The search begins at the super of the class given, so starting from Derived it reaches Base's
  // members.
  ASSERT_EQ(ixa_abc_class_find_super_member(&receiver, d, &run_name, &member), 0);
  ASSERT_EQ(member.sub, IXA_TYPE_FUNCTION);
  EXPECT_EQ(((ixa_closure *)member.v.p)->receiver, o);
  ASSERT_EQ(ixa_abc_class_find_super_member(&receiver, d, &size_name, &member), 0);
  // A getter comes back as an accessor pair rather than a function; the setter half is null
  // because Base declares only the getter.
  ASSERT_EQ(member.sub, 11);
  EXPECT_NE(((ixa_accessor_pair *)member.v.p)->getter, nullptr);
  EXPECT_EQ(((ixa_accessor_pair *)member.v.p)->setter, nullptr);
  EXPECT_EQ(ixa_abc_class_find_super_member(&receiver, d, &none_name, &member), -4);
  // Base's own super is Object: nothing of Base's is found from there.
  EXPECT_EQ(ixa_abc_class_find_super_member(&receiver, b, &run_name, &member), -4);
  variant_object_free(&member);

  const ixa_name_ref limit_name = {limit, 1}, prototype_name = {prototype, 1};
  ixa_variant value = {};
  ASSERT_EQ(ixa_abc_class_get_static(d, &limit_name, &value), 0);
  EXPECT_EQ(ixa_variant_get_integer(&value), 9);
  // "prototype" is turned down by name with a log line, while an unknown static such as "none"
  // gives the same -4.
  EXPECT_EQ(ixa_abc_class_get_static(d, &prototype_name, &value), -4);
  EXPECT_EQ(Count("prototype is unsupported at AS3."), 1);
  EXPECT_EQ(ixa_abc_class_get_static(d, &none_name, &value), -4);
  ixa_object_delete(o);
}

// Derived (over Base) implements the interface IThing; Base declares the
// method "run".
TEST_F(AbcScriptTest, MethodsAreTracedToTheClassDeclaringThemAndInterfacesToTheirImplementers) {
  ClassBlock cb(strings);
  uint16_t base = cb.qname("game", "Base"), thing = cb.qname("game", "IThing");
  uint16_t run = cb.method(code({kReturnVoid}));
  ixaw::ClassDef base_def;
  base_def.instance_traits = {ClassBlock::method_trait(1, cb.qname("", "run"), run)};
  cb.add_class(0, base, cb.qname("", "Object"), base_def);
  ixaw::ClassDef interface_def;
  interface_def.instance_flags = 0x04;
  cb.add_class(0, thing, 0, interface_def);
  ixaw::ClassDef derived_def;
  derived_def.interfaces = {thing};
  cb.add_class(0, cb.qname("game", "Derived"), base, derived_def);
  LoadScripts(cb);
  // Base and IThing are made before Derived, which refers to both.
  ixa_abc_class *b = MakeClass(0, 0), *i = MakeClass(0, 1), *d = MakeClass(0, 2);
  ASSERT_TRUE(b && i && d);
  ixa_variant *instance = Construct(d);
  ASSERT_EQ(instance->tag, IXA_TAG_OBJECT);
  auto *o = (ixa_object *)instance->v.p;
  // add_class takes the definition by value and fills in the missing constructor on its copy, so
  // derived_def.constructor is still 0; the real index has to be read from the builder's list.
  uint16_t derived_constructor = cb.b.classes[2].constructor;

  EXPECT_EQ(ixa_abc_get_class_from_method_id(o, Block(), run), b);
  EXPECT_EQ(ixa_abc_get_class_from_method_id(o, Block(), derived_constructor), d);
  // Method 0 is the builder's "none given" filler. No class here uses it, so it traces to nothing,
  // and without a log line: the single one counted below comes from the plain object, which has no
  // script class.
  EXPECT_EQ(ixa_abc_get_class_from_method_id(o, Block(), 0), nullptr);
  ixa_object *plain = ixa_object_new(IXA_TYPE_OBJECT);
  EXPECT_EQ(ixa_abc_get_class_from_method_id(plain, Block(), run), nullptr);
  EXPECT_EQ(Count("ixa_abc_get_class_from_method_id("), 1);
  ixa_object_delete(plain);

  // The answer is a status, 0 for yes and -4 for no, so it must not be tested as a boolean.
  EXPECT_EQ(ixa_abc_class_implements(d, i), 0);
  EXPECT_EQ(ixa_abc_class_implements(b, i), -4);
}

// A script with a function "helper" (answers 7), the class game.Thing in
// slot 1 and a plain slot "plain".
TEST_F(AbcScriptTest, ScriptTraitsAreCalledOrReadBySlot) {
  ClassBlock cb(strings);
  uint16_t helper = cb.method(code({kPushByte, 7, kReturnValue}));
  // add_class must come before the two pushes below: it is what creates scripts[0], which does not
  // exist until then.
  cb.add_class(0, cb.qname("game", "Thing"), cb.qname("", "Object"));
  cb.b.scripts[0].traits.push_back(ClassBlock::method_trait(1, cb.qname("", "helper"), helper));
  cb.b.scripts[0].traits.push_back(ClassBlock::slot_value(cb.qname("", "plain"), kValueInteger, cb.integer(2)));
  LoadScripts(cb);
  ixa_abc_class *c = MakeClass(0, 0);
  ASSERT_NE(c, nullptr);
  ixa_variant value = {};
  ASSERT_EQ(ixa_abc_find_class_slot(Script(0), &value, 1), 0);
  EXPECT_EQ(ixa_abc_class_of_value(&value), c);
  EXPECT_EQ(ixa_abc_find_class_slot(Script(0), &value, 5), -4);

  // Runs one call on a script trait with the integers 0 to argc - 1 as arguments, each written to
  // the newly pushed top entry. Results land in the shared value, so check it before the next
  // call. The guard is needed because calling a plain slot abandons the script.
  auto call = [&](const char *name, int32_t argc) {
    Str32 text(name);
    ixa_value_stack stack;
    ixa_value_stack_init(&stack, 0);
    for (int32_t i = 0; i < argc; i++) {
      ixa_value_stack_push(&stack, 1);
      ixa_variant_set_integer(ixa_value_stack_at(&stack, 0), i);
    }
    ixa_native_call record = {};
    record.name = text;
    record.name_id = 1;
    record.stack = &stack;
    record.argc = argc;
    record.in_order = 1;
    record.result = &value;
    int32_t status = ixa_script_guarded([&] { return ixa_abc_script_call_trait(Script(0), &record); });
    ixa_value_stack_release(&stack);
    return status;
  };
  ASSERT_EQ(call("helper", 0), 0);
  EXPECT_EQ(ixa_variant_get_integer(&value), 7);
  EXPECT_EQ(call("missing", 0), -4);
  // A class called like a function is a cast and takes exactly one argument, so two are refused
  // with -4.
  EXPECT_EQ(call("Thing", 2), -4);
  // A class trait casts its one argument: 0 is no Thing.
  EXPECT_EQ(call("Thing", 1), 0);
  // A failed cast is not an error: the status is 0, the result is a null pointer and only the log
  // tells of it.
  EXPECT_TRUE(value.tag == IXA_TAG_POINTER && value.sub == 0 && !value.v.p);
  EXPECT_EQ(Count("can not cast to [game.Thing]."), 1);
  EXPECT_EQ(call("plain", 0), IXA_SCRIPT_ABANDONED);
  EXPECT_EQ(Count("unknown script trait(plain) to callproperty"), 1);
  variant_object_free(&value);
}

// A layer whose own data has no scripts references a second data that
// defines "lib.Tool": its scripts join the layer's registry once.
TEST_F(AbcScriptTest, DataAStreamBringsInRegistersItsScriptsOnce) {
  ClassBlock none(strings);
  LoadScripts(none);
  // The starting count is read rather than assumed, so the check below measures only what the
  // second data adds.
  int32_t before = Registry()->count;

  // The second movie has a string table of its own. The block's string references come from this
  // table, so the same one must be handed to write below.
  ixaw::Strings lib_strings;
  ClassBlock cb(lib_strings);
  cb.b.scripts.resize(1);
  cb.b.scripts[0].traits = {ClassBlock::slot_value(cb.qname("lib", "Tool"), kValueInteger, cb.integer(4))};
  ixaw::Movie m;
  m.flags |= IXA_DATA_NEWER_SCRIPTS;
  m.bytecode_blocks = {cb.bytes()};
  ixaw::add_frame(m.root, {});
  // The bytes go into the fixture's list first, because the stream is created from a pointer into
  // them and they must outlast this block's locals.
  blocks.push_back(ixaw::write(m, lib_strings).data);
  int32_t stream = ixa_stream_create(blocks.back().data(), (uint32_t)blocks.back().size(), 0);
  streams.push_back(stream);
  ixa_data *lib = ixa_stream_data_by_id(stream, "test", true);
  ASSERT_NE(lib, nullptr);

  // Registering the same data a second time must add nothing: its one script raises the count by
  // 1, not 2.
  for (int i = 0; i < 2; i++) ixa_layer_register_stream(lib, false);
  EXPECT_EQ(Registry()->count, before + 1);
  ixa_variant v = {};
  ASSERT_EQ(ixa_abc_get_definition_by_name(Str32("lib.Tool"), &v, nullptr), 0);
  EXPECT_EQ(ixa_variant_get_integer(&v), 4);
}

}  // namespace
