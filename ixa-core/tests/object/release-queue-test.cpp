/*
 * Checks when an object flagged for deferred release gives back what it holds. SetUp stores `held`
 * as a member of `deferred` and puts held's share_count at 1, so a later 0 proves that the member
 * was freed. With a layer current, a delete only queues the object, and the end of the frame or
 * the freeing of the layer then empties the queue. The tests delete `deferred` themselves, while
 * TearDown deletes `held`.
 */
#include <gtest/gtest.h>

#include "ixa-object.h"
#include "ixa-play-fixture.h"
#include "ixa-str32.h"

// An object whose release is deferred, holding one share of `held`: its
// release shows as `held` getting its share back.
class ReleaseQueueTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    held = ixa_object_new(IXA_TYPE_OBJECT);
    deferred = ixa_object_new(IXA_TYPE_OBJECT);
    deferred->object_flags |= IXA_OBJ_DEFERRED_RELEASE;
    // share_count counts the holders beyond the first, so 1 stands for the test and the member.
    // Storing the member below does not raise it again.
    held->share_count++;
    ixa_name_key key = {name.c_str(), 0, 0};
    ixa_object_set_object(deferred, &key, held);
  }
  void TearDown() override {
    // Frees `held` for good only when its count is back at 0, so a test has to let go of
    // `deferred` first.
    ixa_object_delete(held);
    IxaPlayFixture::TearDown();
  }
  Str32 name{"held"};
  ixa_object *held = nullptr, *deferred = nullptr;
};

TEST_F(ReleaseQueueTest, WithoutALayerTheReleaseRunsAtOnce) {
  EXPECT_TRUE(ixa_object_delete(deferred));
  EXPECT_EQ(held->share_count, 0);
}

TEST_F(ReleaseQueueTest, TheLastShareOfADeferredObjectGoesAtTheFrameEnd) {
  LoadCurrent();
  EXPECT_FALSE(ixa_object_delete(deferred));
  EXPECT_FALSE(ixa_object_delete(deferred));  // queued once only
  EXPECT_EQ(Layer()->release_queue_count, 1);
  EXPECT_EQ(held->share_count, 1);
  Tick();
  EXPECT_EQ(held->share_count, 0);
  EXPECT_EQ(Layer()->release_queue, nullptr);
}

TEST_F(ReleaseQueueTest, AnObjectSharedAgainWhileQueuedLivesOn) {
  LoadCurrent();
  EXPECT_FALSE(ixa_object_delete(deferred));
  // A share taken while the object waits in the queue makes the frame end pass it over, so `held`
  // keeps its 1.
  deferred->share_count++;
  Tick();
  EXPECT_EQ(held->share_count, 1);
  EXPECT_FALSE(ixa_object_delete(deferred));  // the extra share
  ixa_layer_select(Layer());  // the frame left no layer current
  EXPECT_FALSE(ixa_object_delete(deferred));  // queued again
  Tick();
  EXPECT_EQ(held->share_count, 0);
}

TEST_F(ReleaseQueueTest, FreeingTheLayerReleasesWhatItsQueueHolds) {
  LoadCurrent();
  EXPECT_FALSE(ixa_object_delete(deferred));
  // There is no Tick here, so the count can drop only through the freeing of the layer.
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  EXPECT_EQ(held->share_count, 0);
}

TEST_F(ReleaseQueueTest, AHeaderCopyHasNoSharesAndMembersOfItsOwn) {
  // A count other than 0 on the source shows that the copy starts its own count.
  deferred->share_count = 3;
  ixa_object *copy = ixa_object_new(IXA_TYPE_OBJECT);
  ixa_object_work_copy(copy, deferred);
  EXPECT_EQ(copy->share_count, 0);
  EXPECT_EQ(copy->type, deferred->type);
  EXPECT_EQ(copy->object_flags, deferred->object_flags);
  ASSERT_EQ(copy->member_count, deferred->member_count);
  EXPECT_NE(copy->members, deferred->members);
  EXPECT_EQ(held->share_count, 2);  // the copied member holds its own share
  copy->object_flags = 0;
  ixa_object_delete(copy);
  // The 3 was set by hand; left in place, the delete below would only take one share off.
  deferred->share_count = 0;
  ixa_object_delete(deferred);
  EXPECT_EQ(held->share_count, 0);
}

TEST_F(ReleaseQueueTest, TypesWithoutAnOwnerAreReportedAndKept) {
  ixa_object_delete(deferred);
  for (int16_t type : {20, 38, 200}) {
    SCOPED_TRACE(type);
    // The record lives on the stack, so the test relies on the delete reporting the type and
    // leaving the memory alone.
    ixa_object record = {};
    record.type = type;
    host.clear();
    EXPECT_TRUE(ixa_object_delete(&record));
    std::vector<IxaReport> errors = host.at(1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].module, "object_work_free");
    EXPECT_NE(errors[0].text.find(") to free"), std::string::npos);
    EXPECT_NE(errors[1].text.find(") to delete"), std::string::npos);
  }
}
