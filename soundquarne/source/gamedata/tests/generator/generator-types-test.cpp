// The generator type list: which records enter, replacement in place,
// removal, sorting and whole-value copies.
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata-generator-type.h"

namespace {

// Exercises a list of generator types keyed by id through storing, replacing, removing, sorting
// and copying. The helper builds a record that is accepted as it stands, with two prizes that
// agree with totalCount 2 and one count each for rarities 1 and 2, so a test changes just the
// field it is about. An empty frame texture turns the same store call into a removal.
GeneratorTypeRecord Type(int32_t id, int32_t priority, const char *frame = "flame_blue") {
  GeneratorTypeRecord t;
  t.id = id;
  t.priority = priority;
  std::strcpy(t.frameTexture, frame);
  t.prizes = {{10, 1, 100}, {11, 2, 100}};
  t.countByRarity[1] = t.countByRarity[2] = 1;
  t.totalCount = 2;
  return t;
}

TEST(GeneratorTypesTest, OnlyCompleteTypesOfIdsOneTo255Enter) {
  CGeneratorTypeInfoData data;
  for (int32_t id : {0, -1, 256}) EXPECT_EQ(data.StoreGeneratorType(Type(id, 1)), 0) << id;
  GeneratorTypeRecord uncounted = Type(5, 1);
  uncounted.totalCount = 1;
  EXPECT_EQ(data.StoreGeneratorType(uncounted), 0);
  GeneratorTypeRecord empty = Type(5, 1);
  // With no prizes and a total of 0 the counts agree, so it is the empty list itself that gets the
  // record refused.
  empty.prizes.clear();
  empty.totalCount = 0;
  EXPECT_EQ(data.StoreGeneratorType(empty), 0);
  EXPECT_EQ(data.StoreGeneratorType(Type(255, 1)), 1);
}

TEST(GeneratorTypesTest, SameIdReplacesInPlaceAndEmptyLabelRemoves) {
  CGeneratorTypeInfoData data;
  data.StoreGeneratorType(Type(1, 30));
  data.StoreGeneratorType(Type(2, 20));
  data.StoreGeneratorType(Type(3, 10));
  // The result is the number of types held afterwards: still 3 after this replacement, 2 after the
  // removal below.
  EXPECT_EQ(data.StoreGeneratorType(Type(1, 99)), 3);
  EXPECT_EQ(data.GetGeneratorTypeAt(0)->id, 1);
  EXPECT_EQ(data.GetGeneratorTypeAt(0)->priority, 99);
  EXPECT_EQ(data.StoreGeneratorType(Type(2, 0, "")), 2);
  EXPECT_EQ(data.GetGeneratorTypeAt(1)->id, 3);
  EXPECT_EQ(data.FindGeneratorType(2), nullptr);
  EXPECT_EQ(data.GetGeneratorTypeAt(2), nullptr);
}

TEST(GeneratorTypesTest, Sorting) {
  CGeneratorTypeInfoData none;
  none.SortGeneratorTypes();
  EXPECT_EQ(none.GetGeneratorTypeCount(), 0);
  CGeneratorTypeInfoData one;
  one.StoreGeneratorType(Type(4, 7));
  one.SortGeneratorTypes();
  EXPECT_EQ(one.GetGeneratorTypeAt(0)->id, 4);

  CGeneratorTypeInfoData many;
  for (auto [id, priority] : {std::pair{1, 30}, {2, 10}, {3, 30}, {4, 5}})
    many.StoreGeneratorType(Type(id, priority));
  // Lower priority comes first, so ids 4 (5) and 2 (10) lead. Ids 1 and 3 tie at 30 and may come
  // in either order, which is why they are looked up by id.
  many.SortGeneratorTypes();
  EXPECT_EQ(many.GetGeneratorTypeAt(0)->id, 4);
  EXPECT_EQ(many.GetGeneratorTypeAt(1)->id, 2);
  EXPECT_NE(many.FindGeneratorType(1), nullptr);  // equal priorities both kept
  EXPECT_NE(many.FindGeneratorType(3), nullptr);
  EXPECT_EQ(many.GetGeneratorTypeAt(2)->priority, 30);
  EXPECT_EQ(many.GetGeneratorTypeAt(3)->priority, 30);
}

TEST(GeneratorTypesTest, CopiesAreWholeValues) {
  GeneratorTypeRecord source = Type(9, 3);
  std::memset(source.name, 'x', sizeof source.name);
  std::strcpy(source.name, "short");  // bytes after the terminator stay 'x'
  std::memset(source.banner + 2, 'b', 20);
  GeneratorTypeRecord copy(source);
  GeneratorTypeRecord assigned = Type(1, 1);
  assigned = source;
  for (const GeneratorTypeRecord *r : {&copy, &assigned}) {
    EXPECT_EQ(std::memcmp(r->name, source.name, sizeof source.name), 0);
    EXPECT_EQ(std::memcmp(r->banner, source.banner, sizeof source.banner), 0);
    EXPECT_EQ(r->prizes.size(), 2u);
    // Different storage shows that each copy owns its prizes.
    EXPECT_NE(r->prizes.data(), source.prizes.data());
  }
  // The reference makes this a self-assignment, which must not empty the prize list before reading
  // it.
  GeneratorTypeRecord &self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.prizes.size(), 2u);
}

}  // namespace
