// Shared bitmap shapes: found by id, key and transform, counted by users.
#include "ixa-bitmap-shape.h"
#include "ixa-play-fixture.h"

namespace {

class BitmapShapeTest : public IxaPlayFixture {
 protected:
  void SetUp() override {
    IxaPlayFixture::SetUp();
    LoadCurrent();
  }
  // The record of a fill: found and shared, or new and registered.
  ixa_bitmap_shape *Use(const ixa_bitmap_shape_request &r, uint16_t kind = IXA_BITMAP_SHAPE_BY_ID) {
    if (ixa_bitmap_shape *s = ixa_bitmap_shape_find(&r)) {
      // Counts users beyond the first: a new record stays at 0 and a second Use of the same fill
      // makes it 1.
      s->extra_users++;
      return s;
    }
    ixa_bitmap_shape *s = ixa_bitmap_shape_new();
    s->kind = kind;
    s->key = r.key;
    s->bitmap_id = r.id[0];
    memcpy(s->transform[0], r.transform, sizeof r.transform);
    memcpy(s->transform[1], r.transform, sizeof r.transform);
    ixa_bitmap_shape_add(s);
    return s;
  }
};

TEST_F(BitmapShapeTest, IdenticalFillsShareOneRecord) {
  ixa_bitmap_shape_request r = {7, {4, 4}, {1, 0, 0, 1}};
  ixa_bitmap_shape *a = Use(r), *b = Use(r);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->extra_users, 1);
  ixa_bitmap_shape_request other = r;
  other.transform[3] = 0.5f;
  EXPECT_NE(Use(other), a) << "a fill with another transform gets its own record";
  ixa_bitmap_shape_request by_source = r;
  // The two ids were equal in r; with 4 and 5 the lookup refuses the request even though a record
  // for id 4 is registered.
  by_source.id[1] = 5;
  EXPECT_EQ(ixa_bitmap_shape_find(&by_source), nullptr) << "a fill named by its source is never found";
  // The first release gives up the extra user and leaves the record findable; the second removes
  // it, so from then on `a` must not be read.
  ixa_bitmap_shape_release_and_free(a);
  EXPECT_EQ(ixa_bitmap_shape_find(&r), a);
  ixa_bitmap_shape_release_and_free(a);
  EXPECT_EQ(ixa_bitmap_shape_find(&r), nullptr);
  // Registered like the others, but its kind keeps it out of the lookup. It and the record of
  // `other` are still listed at the release below, which brings the warning.
  ixa_bitmap_shape *s = Use(r, IXA_BITMAP_SHAPE_BY_SOURCE);
  EXPECT_EQ(ixa_bitmap_shape_find(&r), nullptr);
  (void)s;
  host.clear();
  ixa_layer_control(IXA_RELEASE_ALL, 0, 0);
  EXPECT_TRUE(host.logged(2, "layer bitmap shape list remain."));
}

}  // namespace
