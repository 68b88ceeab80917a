#include <gtest/gtest.h>
#include <string.h>

#include "ixa-closure.h"
#include "ixa-exec-state.h"
#include "ixa-heap.h"
#include "ixa-object.h"
#include "ixa-test-host.h"

using ClosureTest = IxaPlayerTest;

TEST_F(ClosureTest, TheLastReferenceReleasesTheHeldReceiver) {
  ixa_object *receiver = ixa_object_new(31);
  receiver->share_count = 1;  // the test's own hold beside the closure's
  ixa_closure *c = ixa_closure_new(7, receiver, nullptr, IXA_CLOSURE_BOUND | IXA_CLOSURE_HOLDS_RECEIVER);
  ASSERT_NE(c, nullptr);
  c->references = 2;
  ixa_closure_release(c);
  EXPECT_EQ(c->references, 1);
  ixa_closure_release(c);
  ixa_closure_release(c);  // the last: gives back its hold on the receiver
  EXPECT_EQ(receiver->share_count, 0);
  // A bound closure without a hold leaves its receiver alone.
  ixa_closure *weak = ixa_closure_new(1, receiver, nullptr, IXA_CLOSURE_BOUND);
  ixa_closure_release(weak);
  EXPECT_EQ(receiver->share_count, 0);
  EXPECT_TRUE(ixa_object_delete(receiver));
}

// Execution states are script objects of the function pool: a copy with a
// new scope holds that scope and leaves the source's alone; without one it
// shares the source's owned scope; named slots and owned texts are copied,
// and each record gives back exactly what it holds.
TEST_F(ClosureTest, ExecutionStateCopiesHoldTheirOwnParts) {
  ixa_exec_state *source = ixa_function_object_new();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->header.type, 45);
  EXPECT_EQ(source->header.class_index, 181);
  ixa_object *scope = ixa_object_new(31), *other = ixa_object_new(31);
  source->scope = scope;
  source->flags = 0x20000000;  // the name part is owned
  source->name_part = static_cast<char *>(ixa_alloc(8));
  memcpy(source->name_part, "run\0\0\0\0", 8);
  source->slot_count = 1;
  source->slot_names = static_cast<ixa_exec_slot_name *>(ixa_alloc(sizeof(ixa_exec_slot_name)));
  source->slot_names[0].name = static_cast<char *>(ixa_alloc(4));
  memcpy(source->slot_names[0].name, "a\0\0", 4);
  source->slot_names[0].value = 3;
  source->slot_values = static_cast<ixa_variant *>(ixa_alloc(sizeof(ixa_variant)));
  *source->slot_values = {};
  ixa_variant_set_text(source->slot_values, "slot");

  ixa_exec_state *with_scope = ixa_function_object_copy(nullptr, source, other);
  ASSERT_NE(with_scope, nullptr);
  EXPECT_EQ(with_scope->scope, other);
  EXPECT_EQ(other->share_count, 1) << "the copy's own reference";
  EXPECT_EQ(scope->share_count, 0) << "the source's scope is left alone";
  ASSERT_NE(with_scope->name_part, source->name_part);
  EXPECT_STREQ(with_scope->name_part, "run");
  ASSERT_NE(with_scope->slot_names[0].name, source->slot_names[0].name);
  EXPECT_STREQ(with_scope->slot_names[0].name, "a");
  EXPECT_EQ(with_scope->slot_names[0].value, 3);
  EXPECT_STREQ(ixa_variant_get_text(&with_scope->slot_values[0]), "slot");

  ixa_exec_state *shared = ixa_function_object_copy(nullptr, source, nullptr);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->scope, scope);
  EXPECT_EQ(scope->share_count, 1);

  // A newer-dialect state never owns its scope: its copy takes no share.
  source->flags |= IXA_EXEC_AS3;
  ixa_exec_state *as3 = ixa_function_object_copy(nullptr, source, nullptr);
  EXPECT_EQ(scope->share_count, 1);
  source->flags &= ~(uint32_t)IXA_EXEC_AS3;
  EXPECT_TRUE(ixa_object_delete(&as3->header));

  EXPECT_TRUE(ixa_object_delete(&with_scope->header));
  EXPECT_EQ(other->share_count, 0);
  EXPECT_TRUE(ixa_object_delete(&shared->header));
  EXPECT_EQ(scope->share_count, 0);
  // A state that may still be pointed at by closures made inside it stays.
  source->header.object_flags |= 0x1000;
  EXPECT_FALSE(ixa_object_delete(&source->header));
  source->header.object_flags &= ~0x1000;
  EXPECT_TRUE(ixa_object_delete(&source->header)) << "the last holder of both scopes";
  EXPECT_TRUE(ixa_object_delete(other)) << "nothing held it any more";
}
