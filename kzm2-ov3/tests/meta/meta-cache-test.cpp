// Metadata cache: sharing, eviction of items only the cache holds, and
// the meta key.
#include <gtest/gtest.h>

#include <string>

#include "kzm-mdigest.h"
#include "meta.h"
#include "ov3-fixture.h"

namespace ov3test {
namespace {

class MetaCacheTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
  }
  // A binary document whose meta part grows with the number of nodes.
  std::unique_ptr<Document> Doc(int nodes, const char *prefix = "n") {
    std::string xml = "<root>";
    for (int i = 0; i < nodes; ++i) xml += std::string("<") + prefix + std::to_string(i) + " __type=\"u32\">1</" + prefix + std::to_string(i) + ">";
    xml += "</root>";
    auto doc = std::make_unique<Document>(xml);
    property_set_flag(doc->prop, PROP_FLAG_BINARY, 0);
    return doc;
  }
  char scratch_[8192];
};

TEST_F(MetaCacheTest, SameMetaPartIsOneItem) {
  wtrp_meta_cache *cache = meta_cache_create(4, 32768);
  auto doc = Doc(3);
  wtrp_meta_item *a = meta_cache_put(cache, doc->prop, scratch_, sizeof scratch_);
  ASSERT_NE(a, nullptr);
  uint32_t used = meta_cache_used(cache);
  wtrp_meta_item *b = meta_cache_put(cache, doc->prop, scratch_, sizeof scratch_);
  EXPECT_EQ(a, b);
  EXPECT_EQ(meta_cache_used(cache), used);
  uint32_t size = 0;
  uint8_t digest[16], expected[16];
  const void *bytes = meta_cache_item_get(a, &size, digest);
  mdigest_calc(MDIGEST_MD5, bytes, size, expected, 16);
  EXPECT_EQ(std::memcmp(digest, expected, 16), 0);
  // The meta part read back gives the same structure.
  auto copy = std::make_unique<Document>("<x/>");
  property fresh = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_BINARY,
                                   copy->memory.data(), (uint32_t)copy->memory.size());
  EXPECT_TRUE(meta_cache_read(cache, digest, size, fresh));
  EXPECT_NE(property_search(fresh, nullptr, "/root/n2"), nullptr);
  uint8_t other[16] = {1};
  EXPECT_FALSE(meta_cache_read(cache, other, size, fresh));
  property_destroy(fresh);
  meta_cache_release(cache, a);
  meta_cache_release(cache, b);
  meta_cache_destroy(cache);
}

TEST_F(MetaCacheTest, OnlyItemsNobodyHoldsAreEvicted) {
  wtrp_meta_cache *cache = meta_cache_create(8, 100);
  auto big = Doc(30), other = Doc(25, "m"), third = Doc(20, "k");
  wtrp_meta_item *held = meta_cache_put(cache, big->prop, scratch_, sizeof scratch_);
  ASSERT_NE(held, nullptr);  // over the limit, still taken into an empty cache
  EXPECT_GT(meta_cache_used(cache), 100u);
  // Held by the caller: cannot be evicted, so nothing fits.
  EXPECT_EQ(meta_cache_put(cache, other->prop, scratch_, sizeof scratch_), nullptr);
  meta_cache_release(cache, held);
  wtrp_meta_item *next = meta_cache_put(cache, other->prop, scratch_, sizeof scratch_);
  ASSERT_NE(next, nullptr);
  uint32_t next_size = 0;
  meta_cache_item_get(next, &next_size, nullptr);
  EXPECT_EQ(meta_cache_used(cache), next_size);
  meta_cache_release(cache, next);
  meta_cache_release(cache, meta_cache_put(cache, third->prop, scratch_, sizeof scratch_));
  meta_cache_destroy(cache);
}

TEST_F(MetaCacheTest, PoolOfOneEvictsTheOldItem) {
  wtrp_meta_cache *cache = meta_cache_create(1, 32768);
  auto a = Doc(2), b = Doc(3, "m");
  meta_cache_release(cache, meta_cache_put(cache, a->prop, scratch_, sizeof scratch_));
  wtrp_meta_item *item = meta_cache_put(cache, b->prop, scratch_, sizeof scratch_);
  ASSERT_NE(item, nullptr);
  meta_cache_release(cache, item);
  meta_cache_destroy(cache);
}

TEST(MetaKey, EncodesDigestAndThreeSizeBytes) {
  uint8_t digest[16];
  for (int i = 0; i < 16; ++i) digest[i] = (uint8_t)(i * 17);
  char key[29];
  ASSERT_TRUE(meta_key_encode(key, sizeof key, 300, digest));
  EXPECT_EQ(std::strlen(key), 28u);
  EXPECT_EQ(key[22], '=');
  EXPECT_EQ(key[23], '=');
  EXPECT_STREQ(key + 24, "LAEA");  // the bytes 0x2C 0x01 0x00
  uint32_t size = 0;
  uint8_t back[16];
  ASSERT_TRUE(meta_key_decode(key, &size, back));
  EXPECT_EQ(size, 300u);
  EXPECT_EQ(std::memcmp(back, digest, 16), 0);
  char small[28];
  EXPECT_FALSE(meta_key_encode(small, sizeof small, 300, digest));
  EXPECT_FALSE(meta_key_encode(key, sizeof key, 1u << 24, digest));
  std::string bad = key;
  EXPECT_FALSE(meta_key_decode(bad.substr(0, 27).c_str(), &size, back));
  bad[23] = 'A';
  EXPECT_FALSE(meta_key_decode(bad.c_str(), &size, back));
  bad = key;
  bad[5] = '*';
  EXPECT_FALSE(meta_key_decode(bad.c_str(), &size, back));
}

}  // namespace
}  // namespace ov3test
