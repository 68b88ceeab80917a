/*
 * Checks shared objects through native calls, from getLocal to the members scripts read and write.
 * getLocal finds or creates an object in one store that owns it, and the instance calls then work
 * on that object directly. The store lasts until it is released, so pointers obtained earlier must
 * not be used after that.
 */
#include <gtest/gtest.h>

#include "ixa-call-fixture.h"
#include "ixa-shared-object.h"

namespace {

class SharedObjectTest : public IxaPlayerTest {
 protected:
  // getLocal(name): the object the result refers to (null: none).
  ixa_object *GetLocal(const char *name) {
    NativeCall call("getLocal", {TextArg(name)});
    EXPECT_EQ(ixa_shared_object_call_static(&call.call), 0);
    EXPECT_EQ(call.result.tag, IXA_TAG_POINTER);  // the store owns the object
    EXPECT_EQ(call.result.sub, IXA_TYPE_SHARED_OBJECT);
    return static_cast<ixa_object *>(ixa_variant_get_object(&call.result));
  }
  static ixa_name_key Key(const char *padded) { return ixa_name_key{padded, 1, 0}; }
};

}  // namespace

TEST_F(SharedObjectTest, GetLocalGivesOneObjectPerName) {
  ixa_object *a = GetLocal("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->type, IXA_TYPE_SHARED_OBJECT);
  EXPECT_EQ(a->class_index, IXA_CLASS_SHARED_OBJECT);
  EXPECT_EQ(GetLocal("a"), a);
  // A name that already ends in "_sol" must not land on the object of the shorter name.
  ixa_object *a_sol = GetLocal("a_sol");
  ASSERT_NE(a_sol, nullptr);
  EXPECT_NE(a_sol, a);
  EXPECT_EQ(GetLocal("a_sol"), a_sol);
}

TEST_F(SharedObjectTest, AStoreMemberOfAnotherKindGivesNull) {
  alignas(4) char key[] = "b_sol\0\0";
  ixa_name_key name = Key(key);
  // The object for "b" is kept in the store as "b_sol". With an integer in that place getLocal
  // answers null and does not replace it.
  ixa_object_set_integer(ixa_shared_object_store(), &name, 5);
  EXPECT_EQ(GetLocal("b"), nullptr);
}

TEST_F(SharedObjectTest, DataIsTheObjectItselfAndFlushChangesNothing) {
  ixa_object *so = GetLocal("score");
  NativeCall data("data");
  ASSERT_EQ(ixa_shared_object_get(so, &data.call), 0);
  ASSERT_EQ(data.result.sub, IXA_TYPE_OBJECT);
  auto *through_data = static_cast<ixa_object *>(ixa_variant_get_object(&data.result));
  ASSERT_EQ(through_data, so);
  alignas(4) char key[] = "score\0\0";
  ixa_name_key name = Key(key);
  ixa_object_set_integer(through_data, &name, 42);
  int32_t status = -1;
  EXPECT_EQ(ixa_object_get_integer(so, &name, &status), 42);

  NativeCall flush("flush", {IntArg(1)});
  // The 7 is put there beforehand to show that flush leaves the result alone.
  ixa_variant_set_integer(&flush.result, 7);
  EXPECT_EQ(ixa_shared_object_call(so, &flush.call), 0);
  EXPECT_EQ(flush.result.v.i, 7);
  EXPECT_TRUE(host.logged(1, "SharedObject_W"));

  // An unknown name gives -4 from the method, property and static entry points alike.
  NativeCall other("close");
  EXPECT_EQ(ixa_shared_object_call(so, &other.call), -4);
  EXPECT_EQ(ixa_shared_object_get(so, &other.call), -4);
  EXPECT_EQ(ixa_shared_object_call_static(&other.call), -4);
}

TEST_F(SharedObjectTest, ArgumentCountsAndAFreshStore) {
  NativeCall none("getLocal");
  // A missing argument is reported in the log only: the call still returns 0, with an undefined
  // result.
  EXPECT_EQ(ixa_shared_object_call_static(&none.call), 0);
  EXPECT_EQ(none.result.tag, IXA_TAG_UNDEFINED);
  EXPECT_TRUE(host.logged(1, "callMethod at SharedObject [getLocal"));

  ixa_object *kept = GetLocal("k");
  alignas(4) char key[] = "x\0\0\0";
  ixa_name_key name = Key(key);
  ixa_object_set_integer(kept, &name, 1);
  ixa_shared_object_store_release();
  ixa_object *fresh = GetLocal("k");
  ASSERT_NE(fresh, nullptr);
  // Counting members proves the object is new, whereas an address could be reused by the
  // allocator.
  EXPECT_EQ(ixa_object_count_members(fresh), 0);
}
