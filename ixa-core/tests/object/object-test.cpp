/*
 * Tests the member table of ixa_object and what is built on it. A name key, by text or by built-in
 * id, leads to a slot; the slot's value is then stored, shared, copied or read under access flags,
 * and lookups that find no own member go on through the class chain. The fixture gives each test a
 * fresh object o and deletes it once afterwards, so tests that raise its share count or fake slot
 * contents undo that first. The class hooks are shared state as well and are set back to null by
 * the tests that install them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ixa-allocator.h"
#include "ixa-heap.h"
#include "ixa-object.h"
#include "ixa-str32.h"
#include "ixa-test-host.h"

// An object that is deleted at the end of a test.
class ObjectTest : public IxaPlayerTest {
 protected:
  void SetUp() override {
    IxaPlayerTest::SetUp();
    // A new object has a share count of 0, which stands for one reference; the single delete in
    // TearDown then really frees it.
    o = ixa_object_new(IXA_TYPE_OBJECT);
    ASSERT_NE(o, nullptr);
  }
  void TearDown() override {
    ixa_object_delete(o);
    IxaPlayerTest::TearDown();
  }
  // The key borrows the string's characters, so the Str32 must outlive it; a temporary would leave
  // the pointer dangling.
  ixa_name_key text(const Str32 &s) { return {s.c_str(), 0, 0}; }
  ixa_object *o = nullptr;
};

TEST_F(ObjectTest, KeysOfTextsAndIds) {
  Str32 ab("ab");
  // L = 2, w = 'a' | 'b' << 8, h = (x >> 16) ^ (x & 0xFFFF)
  uint32_t x = 2u ^ (0x61u | 0x62u << 8);
  // Here x is 0x6263 and its upper half is 0, so the hash is 0x6263 and the key 0x62630201: hash,
  // length, then the second argument in the lowest byte. For an id, the id takes the place of the
  // hash and the length byte is 0.
  EXPECT_EQ(ixa_name_key_of_text(ab, 1), 1u + 2u * 256u + (x & 0xFFFF) * 65536u);
  EXPECT_EQ(ixa_name_key_of_id(1152, 1), 1152u * 65536u + 1u);
  // x = L ^ w = 0x01010101 has equal halves: its hash is stored as 0xFFFF.
  alignas(4) const char folded[8] = "\x05\x01\x01\x01";
  EXPECT_EQ(ixa_name_key_of_text(folded, 0) >> 16, 0xFFFFu);
}

TEST_F(ObjectTest, CollidingKeysAreToldApartByTheText) {
  // Same length, same XOR of words: "ab" / "ba" swap bytes inside a word, so
  // their words differ; "abcd" + "efgh" and "efgh" + "abcd" XOR to the same.
  Str32 a("abcdefgh"), b("efghabcd");
  // This must hold for the test to mean anything: with different keys the two names would be told
  // apart without their texts being compared.
  ASSERT_EQ(ixa_name_key_of_text(a, 1), ixa_name_key_of_text(b, 1));
  ixa_name_key ka = text(a), kb = text(b);
  ixa_object_set_integer(o, &ka, 1);
  ixa_object_set_integer(o, &kb, 2);
  int32_t status;
  EXPECT_EQ(ixa_object_get_integer(o, &ka, &status), 1);
  EXPECT_EQ(ixa_object_get_integer(o, &kb, &status), 2);
  EXPECT_EQ(ixa_object_count_members(o), 2);
}

TEST_F(ObjectTest, BuiltinNameStringsAreStoredById) {
  Str32 s("toString");
  ixa_name_key by_text = text(s), by_id = {nullptr, 1152, 0};
  // The setter recognises the text as a built-in name and stores id 1152 with a null name. Setting
  // through the id afterwards reaches the same member, so the count stays 1.
  // ixa_object_find_member makes no such translation, so its callers have to pass the id
  // themselves.
  ixa_object_set_integer(o, &by_text, 5);
  ixa_member *m = ixa_object_find_member(o, &by_id);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, nullptr);
  EXPECT_EQ(m->name_id, 1152);
  ixa_object_set_integer(o, &by_id, 6);
  EXPECT_EQ(ixa_object_count_members(o), 1);
  // A lookup by the string alone does not find it.
  EXPECT_EQ(ixa_object_find_member(o, &by_text), nullptr);
}

TEST_F(ObjectTest, EmptyNameKeysFindAndAddNothing) {
  ixa_name_key none = {nullptr, 0, 0}, empty = {"", 1, 0};
  // Even with creation asked for, the result is null, so a caller must check it before writing to
  // the member.
  EXPECT_EQ(ixa_object_add_member(o, &none, true), nullptr);
  EXPECT_EQ(ixa_object_add_member(o, &empty, true), nullptr);
  EXPECT_EQ(ixa_object_find_member(o, &none), nullptr);
}

TEST_F(ObjectTest, SeventeenthMemberMovesTheTableToTheHeap) {
  std::vector<Str32> names;
  for (int i = 0; i < 17; i++) names.emplace_back("m" + std::to_string(i));
  for (int i = 0; i < 16; i++) {
    ixa_name_key k = text(names[i]);
    ixa_object_set_integer(o, &k, i);
  }
  // Sixteen members fit in the pool block. Its address and the pool's used count are taken now,
  // because the next new member replaces the table.
  ixa_member *block = o->members;
  EXPECT_EQ(ixa_size_class_of(block), -1);  // a pool block of objectProperty
  uint16_t pool_used = ixa_allocators[IXA_POOL_OBJECT_PROPERTY].blocks[0].used;
  ixa_name_key k16 = text(names[16]);
  ixa_object_set_integer(o, &k16, 16);
  EXPECT_NE(o->members, block);
  EXPECT_EQ(o->member_count, 17);
  // The old block went back to its pool when the members moved, so the move leaks nothing.
  EXPECT_EQ(ixa_allocators[IXA_POOL_OBJECT_PROPERTY].blocks[0].used, pool_used - 1);
  // The move must carry over all earlier values, not just the new one.
  for (int i = 0; i < 17; i++) {
    ixa_name_key k = text(names[i]);
    int32_t status;
    EXPECT_EQ(ixa_object_get_integer(o, &k, &status), i);
  }
  // Deleting a middle member leaves a free slot that the next add reuses.
  ixa_name_key k3 = text(names[3]);
  EXPECT_EQ(ixa_object_delete_member(o, &k3), 0);
  EXPECT_EQ(ixa_object_delete_member(o, &k3), -4);
  ixa_member *reused = ixa_object_add_member(o, &k3, true);
  // The table is not closed up after a deletion, so later members keep their slots and index 3 is
  // the first free one.
  EXPECT_EQ(reused, &o->members[3]);
}

TEST_F(ObjectTest, TrimFollowsTheStorageRule) {
  // The argument is the highest index wanted, so 39 makes 40 slots.
  ixa_member_table_grow_to(o, 39);
  ASSERT_EQ(o->member_count, 40);
  // A non-zero kind marks a slot as used, without a name or a value behind it. Trimming cuts
  // behind the last used slot, index 20, which leaves 21; with no slot used the storage goes away
  // altogether.
  for (int i = 0; i <= 20; i++) o->members[i].kind = 100;
  ixa_member_table_trim(o);
  EXPECT_EQ(o->member_count, 21);
  for (int i = 0; i <= 20; i++) o->members[i].kind = 0;
  ixa_member_table_trim(o);
  EXPECT_EQ(o->member_count, 0);
  EXPECT_EQ(o->members, nullptr);

  // A table of 20 slots is left alone even though slot 2 is the last one used: count and storage
  // both stay.
  ixa_member_table_grow_to(o, 19);
  o->members[2].kind = 100;
  ixa_member *storage = o->members;
  ixa_member_table_trim(o);
  EXPECT_EQ(o->member_count, 20);
  EXPECT_EQ(o->members, storage);
  // The made-up member is cleared so that TearDown does not meet a used slot with nothing in it.
  o->members[2].kind = 0;
}

TEST_F(ObjectTest, ReadOnlyMembersKeepTheirValue) {
  Str32 s("frozen");
  ixa_name_key k = text(s);
  ixa_object_set_integer(o, &k, 1);
  ixa_object_set_member_flags(o, &k, 0, IXA_MEMBER_READ_ONLY);
  ixa_variant two = {};
  ixa_variant_set_integer(&two, 2);
  // The store returns the member although the value was kept, so a non-null result does not prove
  // that anything was written.
  EXPECT_NE(ixa_object_store_member(o, &k, &two, IXA_COPY_SHARE, true, 0, 0), nullptr);
  int32_t status;
  EXPECT_EQ(ixa_object_get_integer(o, &k, &status), 1);
}

TEST_F(ObjectTest, ACycleIsStoredAsAWeakReference) {
  ixa_object *child = ixa_object_new(IXA_TYPE_OBJECT);
  Str32 up("up"), down("down");
  ixa_name_key kup = text(up), kdown = text(down);
  // Raised by hand, since the child's member becomes a second holder of o next to the fixture.
  o->share_count++;  // the child's member holds a share of the parent
  ixa_object_set_object(child, &kup, o);
  ixa_variant value = {};
  ixa_variant_set_pointer(&value, child, IXA_TYPE_OBJECT);
  // The tag decides ownership: a pointer tag merely refers, an object tag holds a reference that
  // variant_object_free gives back.
  value.tag = IXA_TAG_OBJECT;  // the caller's own reference
  // The child already refers to o, so storing it with a share would keep both alive for ever. The
  // slot therefore gets a plain pointer, the child's count stays 0 and the child is flagged, which
  // lets the caller's own free delete it.
  ixa_member *m = ixa_object_store_member(o, &kdown, &value, IXA_COPY_SHARE, true, 0, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->value.tag, IXA_TAG_POINTER);
  EXPECT_TRUE(child->object_flags & IXA_OBJ_DEFERRED_RELEASE);
  EXPECT_EQ(child->share_count, 0);
  variant_object_free(&value);  // deletes the child, which gives back its share of o
  EXPECT_EQ(o->share_count, 0);
  // The slot is taken out while o is still alive, before TearDown deletes o.
  ixa_object_delete_member(o, &kdown);
}

TEST_F(ObjectTest, SharesAndDeletes) {
  ixa_object *x = ixa_object_new(IXA_TYPE_OBJECT);
  // The share adds a second reference. The first delete therefore just lowers the count and
  // answers false; the second frees the object and answers true.
  EXPECT_EQ(ixa_object_object_share(x, IXA_TYPE_OBJECT), 0);
  EXPECT_FALSE(ixa_object_delete(x));
  EXPECT_TRUE(ixa_object_delete(x));
  EXPECT_EQ(ixa_object_object_share(x, IXA_TYPE_CLASS), IXA_E_ID);
  host.clear();
  // A type that cannot be shared is refused with an error, and the report gives both its number
  // and its name.
  EXPECT_EQ(ixa_object_object_share(x, 5), IXA_E_ID);
  EXPECT_TRUE(host.logged(1, "ixa_object_object_share unknown variant object type(5:ixaMatrix)"));
}

// Stands in for the class table: it gives the parent of a class index, and 0 ends the chain. Shape
// thus leads through 265 to 167 and stops.
static int32_t test_super(int32_t class_index) {
  switch (class_index) {
    case 268: return 265;  // Shape -> DisplayObject
    case 265: return 167;  // DisplayObject -> Object
    case 262: return 167;  // MovieClip -> Object
    default: return 0;
  }
}

TEST_F(ObjectTest, ClassChainLookup) {
  // The function is installed for all objects, not for one, so it has to be removed at the end of
  // the test.
  ixa_object_set_super_class_fn(test_super);
  ixa_object shape = {};
  shape.type = 132;
  shape.class_index = 268;
  ixa_variant result = {};
  ixa_name_key missing = {nullptr, 1152, 0};
  host.clear();
  EXPECT_EQ(ixa_object_get_member(&shape, &shape, &missing, &result), -4);
  std::vector<IxaReport> errors = host.at(1);
  // The walk visits three classes but reports two: Shape and DisplayObject are logged in that
  // order, while Object at the end of the chain adds nothing.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].text, "unknown object prototype(Shape) to get member(toString)");
  EXPECT_EQ(errors[1].text, "unknown object prototype(DisplayObject) to get member(toString)");
  EXPECT_EQ(errors[0].module, "ixa-objclass");

  ixa_object clip = {};
  clip.type = IXA_TYPE_MOVIECLIP;
  clip.class_index = IXA_CLASS_MOVIECLIP;
  ixa_name_key stop = {nullptr, 1088, 0};
  EXPECT_EQ(ixa_object_get_member(&clip, &clip, &stop, &result), 0);
  EXPECT_EQ(result.tag, IXA_TAG_BUILTIN_METHOD);
  // A built-in method is not a pointer but two packed halves: the object type in the lower 16 bits
  // and the name id, 1088, in the upper.
  EXPECT_EQ(result.v.u, (uint32_t)IXA_TYPE_MOVIECLIP | 1088u << 16);

  ixa_name_key own = {nullptr, 256, 0};
  ixa_object_set_integer(o, &own, 9);
  EXPECT_EQ(ixa_object_get_member(o, o, &own, &result), 0);
  EXPECT_EQ(ixa_variant_get_integer(&result), 9);
  ixa_object_set_super_class_fn(nullptr);
}

TEST_F(ObjectTest, TableCopyDuplicatesNamesAndValues) {
  Str32 a("first"), b("second");
  // The 1 in the last field marks the name as one that is not duplicated. In the copy, the second
  // member points at b's own characters while the first gets a name of its own.
  ixa_name_key ka = text(a), kb = {b.c_str(), 0, 1};
  ixa_object_set_string_copy(o, &ka, "value");
  ixa_object_set_integer(o, &kb, 3);
  ixa_object copy = {};
  ixa_member_table_copy(&copy, o->members, o->member_count);
  ASSERT_EQ(copy.member_count, o->member_count);
  EXPECT_NE(copy.members[0].name, o->members[0].name);
  EXPECT_EQ(copy.members[1].name, b.c_str());
  // The text value is duplicated too, so releasing one table leaves the other's text intact.
  EXPECT_NE(copy.members[0].value.v.p, o->members[0].value.v.p);
  char text_buffer[16];
  EXPECT_EQ(ixa_object_get_string(&copy, &ka, text_buffer, sizeof text_buffer), 0);
  EXPECT_STREQ(text_buffer, "value");
  // The copy is a local variable, so its table is released and the object itself is not deleted.
  ixa_member_table_release(&copy);
}

TEST_F(ObjectTest, MapName) {
  // The two arrays run in parallel: id 257 is at index 1, so the result is the string id at index
  // 1, 1153. An id that is not listed, or a length of 0, gives -4.
  const uint16_t ids[] = {256, 257}, strings[] = {1152, 1153};
  ixa_variant result = {};
  ixa_name_key k = {nullptr, 257, 0};
  EXPECT_EQ(ixa_object_map_name(&k, &result, ids, strings, 2), 0);
  EXPECT_EQ(result.sub, 1153);
  k.id = 258;
  EXPECT_EQ(ixa_object_map_name(&k, &result, ids, strings, 2), -4);
  EXPECT_EQ(ixa_object_map_name(&k, &result, ids, strings, 0), -4);
}

TEST_F(ObjectTest, ReadingWithAccessFlags) {
  Str32 s("shownItem"), h("hiddenItem"), a("storedItem");
  ixa_name_key kv = text(s), kh = text(h), ka = text(a);
  ixa_object_set_integer(o, &kv, 1);
  // The setter returns the member, so its flags can be changed in place.
  ixa_object_set_integer(o, &kh, 2)->member_flags |= IXA_MEMBER_HIDDEN;
  ixa_object_set_integer(o, &ka, 3)->member_flags |= IXA_MEMBER_ABC_STORED;
  struct Case {
    ixa_name_key *name;
    uint32_t flags;
    int32_t status;
  } cases[] = {{&kv, 0, 0},
               {&kh, 0, 0},
               {&kh, IXA_REQUEST_SKIP_HIDDEN, -4},
               {&ka, IXA_REQUEST_SKIP_ABC_STORED, -4},
               {&kv, IXA_REQUEST_SKIP_ABC_STORED | IXA_REQUEST_SKIP_HIDDEN, 0},
               {&kv, IXA_REQUEST_DENY_ALL, -4}};
  for (const Case &c : cases) {
    ixa_variant result = {};
    ixa_property_request r = {*c.name, c.flags, nullptr, &result};
    EXPECT_EQ(ixa_object_read_member(o, &r), c.status) << c.name->text << " " << c.flags;
  }
  // This flag sits on the object and not on the request, so a plain read that worked above is now
  // refused.
  o->object_flags |= IXA_OBJ_READ_DENIED;
  ixa_variant result = {};
  ixa_property_request r = {kv, 0, nullptr, &result};
  EXPECT_EQ(ixa_object_read_member(o, &r), -4);
}

// A class read hook that ignores both object and name; its 0 tells the caller that the result is
// filled in.
static int32_t answer_42(ixa_object *, ixa_property_request *r) {
  ixa_variant_set_integer(r->result, 42);
  return 0;
}

TEST_F(ObjectTest, PropertyAccessOfTheNewerDialect) {
  ixa_variant result = {}, value = {};
  ixa_variant_set_integer(&value, 5);
  // One request serves the whole test: writes take the value, reads fill the result, and the name
  // stays the same.
  ixa_property_request r = {{nullptr, 448, 0}, 0, &value, &result};  // "a"

  EXPECT_EQ(ixa_object_abc_setproperty(o, &r), 0);
  ixa_member *m = ixa_object_find_member(o, &r.name);
  ASSERT_NE(m, nullptr);
  // A write through this path marks the member, and IXA_REQUEST_SKIP_ABC_STORED lets other readers
  // pass over it.
  EXPECT_TRUE(m->member_flags & IXA_MEMBER_ABC_STORED);
  EXPECT_EQ(ixa_object_abc_getproperty(o, &r), 0);
  EXPECT_EQ(ixa_variant_get_integer(&result), 5);

  ixa_object *point = ixa_object_new(40);
  // Hooks belong to a type number, here 40, and not to one object. The point has no member of this
  // name, so 42 can come from the hook alone.
  ixa_object_set_class_hooks(40, answer_42, nullptr);
  EXPECT_EQ(ixa_object_abc_getproperty(point, &r), 0);
  EXPECT_EQ(ixa_variant_get_integer(&result), 42);
  ixa_object_set_class_hooks(40, nullptr, nullptr);

  // Without the dynamic flag a write may not create a member: it fails with -4 and the table stays
  // empty.
  point->object_flags &= (uint16_t)~IXA_OBJ_DYNAMIC;  // sealed: no new member
  EXPECT_EQ(ixa_object_abc_setproperty(point, &r), -4);
  EXPECT_EQ(ixa_object_count_members(point), 0);
  ixa_object_delete(point);

  // An object of type 0 has no class to ask, so the read fails with a report giving the name as id
  // and text; 448 is 0x1c0.
  ixa_object untyped = {};
  host.clear();
  EXPECT_EQ(ixa_object_abc_getproperty(&untyped, &r), -4);
  EXPECT_TRUE(host.logged(1, "ABC getproperty[0x1c0:a] from ["));
}

// The counter sits at a different place in each record type, given here as an index of 16-bit
// fields: field 8 of type 141 is byte 16. Type 144 counts in steps of 2, so its field does not
// hold the plain number of shares.
TEST_F(ObjectTest, ShareCountersOfRecordTypes) {
  struct Case {
    int32_t type;
    int field;
    int16_t step;
  } cases[] = {{140, 4, 1}, {141, 8, 1}, {146, 2, 1}, {144, 0, 2}, {142, 0, 1}, {165, 0, 1}};
  for (const Case &c : cases) {
    int16_t record[16] = {};
    EXPECT_EQ(ixa_object_object_share(record, c.type), 0) << c.type;
    EXPECT_EQ(record[c.field], c.step) << c.type;
  }
  ixa_object_object_share(o, 126);
  EXPECT_EQ(o->share_count, 1);
  // Left at 1, the count would turn TearDown's single delete into a mere decrement and the object
  // would stay allocated.
  o->share_count = 0;
}

TEST_F(ObjectTest, PrototypeObject) {
  ixa_object proto = {};
  o->object_flags |= IXA_OBJ_PROTO_CLASS;
  // Setting a prototype object switches the flags over: the class flag is dropped as the object
  // flag is set, so the two never describe one proto field at once. The pointer is kept as a
  // 64-bit integer.
  ixa_object_set_proto(o, &proto);
  EXPECT_EQ(o->proto, (uint64_t)(uintptr_t)&proto);
  EXPECT_TRUE(o->object_flags & IXA_OBJ_PROTO_OBJECT);
  EXPECT_FALSE(o->object_flags & IXA_OBJ_PROTO_CLASS);
}
