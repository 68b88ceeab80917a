// Hashed strings and the hash map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "crypto/crypto-fixture.h"
#include "kzm-hstr.h"
#include "heap/heap-boot.h"

namespace {

uint32_t text_hash(const std::string &text) {
  uint32_t h = 0;
  for (unsigned char c : text) h = 11u * (h + 16u * c + (c >> 4));
  return h;
}

size_t block_bytes(size_t length) { return (8 + length + 7) / 8 * 8; }

// Checks the whole block: header fields, text, terminator and zero padding.
void expect_string(hstr s, const std::string &text, bool marked) {
  ASSERT_NE(s, nullptr);
  const uint8_t *b = reinterpret_cast<const uint8_t *>(s);
  uint64_t header = 0;
  for (int i = 7; i >= 0; --i) header = header << 8 | b[i];
  EXPECT_EQ(header & 1, marked ? 1u : 0u);
  EXPECT_EQ((header >> 1) & 0x7fffff, text.size());
  EXPECT_EQ((uint32_t)(header >> 24), text_hash(text));
  EXPECT_EQ((uint8_t)(header >> 56), text.empty() ? 0 : (uint8_t)text[0]);
  EXPECT_EQ(std::string(hstr_text(s), text.size()), text);
  for (size_t i = 7 + text.size(); i < block_bytes(text.size()); ++i)
    EXPECT_EQ(b[i], 0) << "byte " << i;
}

// A heap of its own, large enough for strings near the length limit.
class HstrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static kzm_heap_config config{};
    static std::vector<uint64_t> memory(kHeapBytes / 8);
    kzm_heap_shutdown();
    ASSERT_EQ(kzm_heap_boot(&config, memory.data(), kHeapBytes), 0);
  }
  void TearDown() override { kzm_heap_shutdown(); }

  static constexpr uint32_t kHeapBytes = 64u << 20;
  LogCapture log_;
};

TEST_F(HstrTest, HeaderLayoutAndBlockSizes) {
  struct {
    std::string text;
    size_t bytes;
  } const cases[] = {{"", 8}, {"a", 16}, {"abcdefg", 16}, {"abcdefgh", 16}, {"abcdefghi", 24},
                     {"\xff\x80 high bytes", 24}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(block_bytes(c.text.size()), c.bytes);
    hstr heap = hstr_create(c.text.c_str());
    expect_string(heap, c.text, true);
    hstr_free(heap);

    // A caller block of exactly the string's size is enough, 8 bytes less
    // is not.
    alignas(8) uint8_t local[32];
    std::memset(local, 0x5a, sizeof local);
    expect_string(hstr_create_local(local, (uint32_t)c.bytes, c.text.c_str()), c.text, true);
    EXPECT_EQ(local[c.bytes], 0x5a);
    if (c.bytes > 8) {
      EXPECT_EQ(hstr_create_local(local, (uint32_t)c.bytes - 8, c.text.c_str()), nullptr);
    }
  }
  alignas(8) uint8_t local[16];
  EXPECT_EQ(*hstr_create_local(local, 8, ""), 1u);  // first character and terminator share byte 7
}

TEST_F(HstrTest, ConstructorsRefuseBadArguments) {
  alignas(8) uint8_t local[32];
  EXPECT_EQ(hstr_create_local(nullptr, 32, "a"), nullptr);
  EXPECT_EQ(hstr_create_local(local + 4, 16, "a"), nullptr);
  EXPECT_EQ(hstr_create_local(local, 32, nullptr), nullptr);
  EXPECT_EQ(hstr_create_local(local, 4, ""), nullptr);
  EXPECT_EQ(hstr_create(nullptr), nullptr);
  EXPECT_EQ(hstr_printf(nullptr), nullptr);
  hstr_free(nullptr);
}

TEST_F(HstrTest, CompareOrdersAsByteStrings) {
  struct {
    const char *a, *b;
    int32_t result;  // 2 for "any positive", -2 for "any negative"
  } const cases[] = {
      {"b", "a", 1},
      {"ab", "abc", -1},
      {"abc", "ab", 1},
      {"same text!", "same text!", 0},
      {"", "", 0},
      {"", "a", -'a'},
      {"\xe0", "a", 0xe0 - 'a'},
      {"abcdefghX", "abcdefghY", -1},
      {"abcdefgh", "abcdefghi", -1},
      {"abcdefghijklmnoZ", "abcdefghijklmnoA", 1},
      {"aXcdefghij", "aYcdefghij", -1},
      {"abcdeXghij", "abcdeYghij", -1},
      {"a\x80", "a\x7f", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    hstr a = hstr_create(c.a), b = hstr_create(c.b);
    EXPECT_EQ(hstr_compare(a, b), c.result);
    int expected = std::strcmp(c.a, c.b);
    EXPECT_EQ(hstr_compare(a, b) > 0, expected > 0);
    EXPECT_EQ(hstr_compare(a, b) < 0, expected < 0);
    hstr_free(a);
    hstr_free(b);
  }
}

TEST_F(HstrTest, SubstrCutsInPlaceAndRehashes) {
  struct {
    uint32_t start, count;
    std::string result;
  } const cases[] = {{2, 100, "cdef"}, {10, 1, ""},         {0, 6, "abcdef"}, {1, 2, "bc"},
                     {5, 1, "f"},      {0, 0xffffffffu, "abcdef"}, {3, 0, ""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    for (bool heap : {true, false}) {
      alignas(8) uint8_t local[16];
      hstr s = heap ? hstr_create("abcdef") : hstr_create_local(local, sizeof local, "abcdef");
      *s &= ~1ull;  // the mark is kept as it was, clear or set
      EXPECT_EQ(hstr_substr(s, c.start, c.count), s);
      expect_string(s, c.result, false);
      *s |= 1;
      if (heap) hstr_free(s);
    }
  }
}

TEST_F(HstrTest, ConcatJoinsTextsAndContinuesTheHash) {
  struct {
    std::string a, b;
  } const cases[] = {{"", ""}, {"abc", ""}, {"", "xyz"}, {"abcdefg", "h"}, {"hello, ", "world of hashed strings"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.a + "+" + c.b);
    hstr a = hstr_create(c.a.c_str()), b = hstr_create(c.b.c_str());
    hstr joined = hstr_concat(a, b);
    expect_string(joined, c.a + c.b, true);
    hstr_free(joined);
    hstr_free(a);
    hstr_free(b);
  }
}

TEST_F(HstrTest, LengthLimitIs0x7fffff) {
  std::string half(0x400000, 'q');
  hstr a = hstr_create(half.c_str());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(hstr_concat(a, a), nullptr);  // 0x800000 characters
  hstr b = hstr_create(half.substr(1).c_str());
  hstr joined = hstr_concat(a, b);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(hstr_length(joined), 0x7fffffu);
  std::string too_long(0x800000, 'q');
  EXPECT_EQ(hstr_create(too_long.c_str()), nullptr);
  hstr_free(joined);
  hstr_free(b);
  hstr_free(a);
}

TEST_F(HstrTest, PrintfBuildsAHeapStringThatHstrFreeReleases) {
  std::string long_text;
  for (int i = 0; i < 700; ++i) long_text += (char)('A' + i % 23);
  struct {
    std::string expected;
    hstr s;
  } const cases[] = {
      {"", hstr_printf("%s", "")},
      {"x", hstr_printf("x")},
      {"id 42 of -7", hstr_printf("id %d of %d", 42, -7)},
      {"233 chars " + std::string(233, '.'), hstr_printf("%d chars %s", 233, std::string(233, '.').c_str())},
      {"<" + long_text + ">", hstr_printf("<%s>", long_text.c_str())},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.expected.size());
    expect_string(c.s, c.expected, true);
    hstr_free(c.s);  // the leak checker reports any block left behind
  }
}

TEST_F(HstrTest, PrintfRefusesTextsOf0x7fffffCharacters) {
  std::string text(0x7ffffe, 'p');
  hstr s = hstr_printf("%s", text.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(hstr_length(s), 0x7ffffeu);
  EXPECT_EQ(hstr_hash(s), text_hash(text));
  hstr_free(s);
  EXPECT_EQ(hstr_printf("%s!", text.c_str()), nullptr);
}

class HashmapTest : public HeapTest {
 protected:
  static uint32_t Bucket(const std::string &key) {
    uint32_t h = 0;
    for (unsigned char c : key) h = 31u * h + c;
    return h % 61;
  }
  static void Release(const char *key, void *value) {
    released_.emplace_back(key, (intptr_t)value);
  }
  static std::vector<std::pair<std::string, intptr_t>> released_;
};

std::vector<std::pair<std::string, intptr_t>> HashmapTest::released_;

TEST_F(HashmapTest, PutGetReplaceAndCount) {
  hashmap *map = hashmap_init();
  ASSERT_NE(map, nullptr);
  void *old = nullptr;
  EXPECT_EQ(hashmap_put(map, "key", (void *)1, &old), 0);
  EXPECT_EQ(old, nullptr);
  EXPECT_EQ(hashmap_put(map, "key", (void *)2, &old), 1);
  EXPECT_EQ(old, (void *)1);
  EXPECT_EQ(hashmap_count(map), 1u);

  char key[] = "other";
  EXPECT_EQ(hashmap_put(map, key, (void *)3, nullptr), 0);
  key[0] = 'X';  // the map keeps its own copy
  const char *stored = nullptr;
  void *value = nullptr;
  EXPECT_EQ(hashmap_get(map, "other", &stored, &value), 1);
  EXPECT_STREQ(stored, "other");
  EXPECT_NE(stored, key);
  EXPECT_EQ(value, (void *)3);
  EXPECT_EQ(hashmap_get(map, "key", nullptr, &value), 1);
  EXPECT_EQ(value, (void *)2);
  EXPECT_EQ(hashmap_get(map, "Xther", &stored, &value), 0);
  EXPECT_EQ(hashmap_get(map, "", nullptr, nullptr), 0);
  EXPECT_EQ(hashmap_put(map, "", (void *)4, nullptr), 0);
  EXPECT_EQ(hashmap_get(map, "", nullptr, nullptr), 1);
  EXPECT_EQ(hashmap_count(map), 3u);
  hashmap_destroy(map);
  hashmap_destroy(nullptr);
}

TEST_F(HashmapTest, GetAllWalksBucketsInOrderNewestFirst) {
  hashmap *map = hashmap_init();
  std::map<uint32_t, std::vector<std::string>> buckets;
  for (int i = 0; i < 200; ++i) {
    std::string key = "k" + std::to_string(i * 7);
    ASSERT_EQ(hashmap_put(map, key.c_str(), (void *)(intptr_t)i, nullptr), 0);
    auto &chain = buckets[Bucket(key)];
    chain.insert(chain.begin(), key);
  }
  std::vector<std::string> expected;
  for (const auto &b : buckets) expected.insert(expected.end(), b.second.begin(), b.second.end());

  std::vector<const char *> keys(250, nullptr);
  EXPECT_EQ(hashmap_get_all(map, keys.data(), 250), 200u);
  for (size_t i = 0; i < 200; ++i) EXPECT_EQ(keys[i], expected[i]) << i;
  EXPECT_EQ(keys[200], nullptr);

  std::vector<const char *> two(3, nullptr);
  EXPECT_EQ(hashmap_get_all(map, two.data(), 2), 200u);
  EXPECT_EQ(two[0], expected[0]);
  EXPECT_EQ(two[1], expected[1]);
  EXPECT_EQ(two[2], nullptr);
  for (int i = 0; i < 200; ++i) {
    void *value = nullptr;
    ASSERT_EQ(hashmap_get(map, ("k" + std::to_string(i * 7)).c_str(), nullptr, &value), 1);
    EXPECT_EQ(value, (void *)(intptr_t)i);
  }
  hashmap_destroy(map);
}

TEST_F(HashmapTest, DestroyOffersEveryEntryToTheReleaseCallback) {
  released_.clear();
  hashmap *map = hashmap_init();
  hashmap_set_arg(map, Release);
  for (int i = 0; i < 5; ++i) hashmap_put(map, ("v" + std::to_string(i)).c_str(), (void *)(intptr_t)i, nullptr);
  hashmap_put(map, "v3", (void *)(intptr_t)33, nullptr);
  std::vector<const char *> keys(5);
  ASSERT_EQ(hashmap_get_all(map, keys.data(), 5), 5u);
  std::vector<std::string> order(keys.begin(), keys.end());
  hashmap_destroy(map);
  ASSERT_EQ(released_.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(released_[i].first, order[i]);
    EXPECT_EQ(released_[i].second, order[i] == "v3" ? 33 : order[i][1] - '0');
  }
}

}  // namespace
