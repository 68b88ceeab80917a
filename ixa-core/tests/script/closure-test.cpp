#include <gtest/gtest.h>

#include "ixa-closure.h"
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
