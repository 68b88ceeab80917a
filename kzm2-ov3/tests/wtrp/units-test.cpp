// Message buffer sizes, lap records, the cipher registry and the built-in
// cipher, checked against the protocol's own key derivation.
#include <gtest/gtest.h>

#include <string>

#include "kzm-heap.h"
#include "ov3-core.h"
#include "ov3-fixture.h"
#include "test-peer.h"
#include "wtrp.h"

namespace ov3test {
namespace {

class WtrpUnitTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BootCore();
    wtrp_crypt_reset();
  }
  void TearDown() override {
    ov3_halt_reset_for_boot();
    CoreTest::TearDown();
  }
};

TEST_F(WtrpUnitTest, BufferHalvesAreRoundedUpAndAtLeast512) {
  struct Case {
    uint32_t asked, capacity;
  } cases[] = {{0, 512}, {100, 512}, {512, 512}, {513, 528}, {1000, 1008}, {4096, 4096}};
  for (const Case &c : cases) {
    wtrp_buf *buf = ov3_wtrp_buffer_create(c.asked);
    ASSERT_NE(buf, nullptr);
    EXPECT_EQ(buf->capacity, (int32_t)c.capacity) << c.asked;
    EXPECT_EQ(buf->selector, 1);
    uint8_t *data = wtrp_buf_data(buf), *work = wtrp_buf_work(buf);
    EXPECT_EQ(work - data, (ptrdiff_t)c.capacity);
    buf->work_length = 7;
    wtrp_buf_swap(buf);
    EXPECT_EQ(wtrp_buf_data(buf), work);
    EXPECT_EQ(buf->data_length, 7);
    EXPECT_EQ(buf->work_length, 0);
    kzm_heap_free(buf);
  }
}

TEST_F(WtrpUnitTest, LapRecordKeepsSeventeenCheckpoints) {
  alignas(8) char memory[280];
  EXPECT_EQ(wtrp_lap_init(memory, 279), nullptr);
  wtrp_lap *lap = wtrp_lap_init(memory, 280);
  ASSERT_NE(lap, nullptr);
  wtrp_lap_start(lap);
  for (int i = 1; i < 17; ++i) EXPECT_TRUE(wtrp_lap_mark(lap, "step"));
  EXPECT_FALSE(wtrp_lap_mark(lap, "eighteenth"));
  EXPECT_EQ(lap->count, 17u);
}

void *make(uint32_t) { return nullptr; }
void drop(void *) {}
int32_t id(void *, char *, int32_t) { return 0; }
int32_t set(void *, const char *, int32_t) { return 0; }
void crypt(void *, const void *, void *, int32_t) {}

TEST_F(WtrpUnitTest, CipherRegistryTakesEachLevelOnce) {
  const wtrp_crypt_ops full = {make, drop, id, set, crypt, crypt};
  const wtrp_crypt_ops partial = {make, drop, id, set, crypt, nullptr};
  struct Case {
    uint32_t level;
    const wtrp_crypt_ops *ops;
    int32_t rc;
  } cases[] = {{16, &full, -1}, {1, &full, -1}, {2, &partial, -1}, {2, nullptr, -1},
               {2, &full, 0},   {2, &full, -1}, {15, &full, 0}};
  for (const Case &c : cases) EXPECT_EQ(wtrp_crypt_register(c.level, c.ops), c.rc) << c.level;
  EXPECT_EQ(wtrp_crypt_lookup(2), &full);
  EXPECT_EQ(wtrp_crypt_lookup(1), wtrp_crypt_builtin());
  EXPECT_EQ(wtrp_crypt_lookup(3), nullptr);
  EXPECT_EQ(wtrp_crypt_lookup(16), nullptr);
  ov3_halt(9018, 1);
  EXPECT_EQ(wtrp_crypt_register(3, &full), -1);
}

TEST_F(WtrpUnitTest, BuiltinCipherKeysRc4WithTheDigestOfIdAndConstant) {
  const wtrp_crypt_ops *ops = wtrp_crypt_builtin();
  void *ctx = ops->create(1);
  ASSERT_NE(ctx, nullptr);
  const std::string fixed = "5f3a9c01-00ff";
  ASSERT_EQ(ops->set_id(ctx, fixed.c_str(), (int32_t)fixed.size()), 0);
  std::vector<uint8_t> plain(300);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = (uint8_t)(i * 7);
  std::vector<uint8_t> out(plain.size());
  ops->encrypt(ctx, plain.data(), out.data(), (int32_t)plain.size());
  // The test's own derivation: the six id bytes, the constant, MD5, RC4.
  EXPECT_EQ(MessageKeyBlock(fixed).size(), 32u);
  EXPECT_EQ(out, Cipher(plain, fixed));
  // Ids the cipher refuses leave it unkeyed.
  for (const char *bad : {"5F3A9C01-00ff", "5f3a9c01_00ff", "5f3a9c01-00f", "5f3a9c0g-00ff"})
    EXPECT_EQ(ops->set_id(ctx, bad, (int32_t)std::strlen(bad)), -1) << bad;
  ops->destroy(ctx);
}

TEST_F(WtrpUnitTest, BuiltinCipherIdsRestoreTheBody) {
  const wtrp_crypt_ops *ops = wtrp_crypt_builtin();
  void *a = ops->create(1), *b = ops->create(1);
  char first[64], second[64];
  ASSERT_EQ(ops->make_id(a, first, sizeof first), 13);
  ASSERT_EQ(ops->make_id(b, second, sizeof second), 13);
  EXPECT_EQ(first[8], '-');
  // Same second, different draws: only the last four digits may differ.
  if (!std::strncmp(first, second, 8)) {
    EXPECT_EQ(std::string(first, 9), std::string(second, 9));
  }
  const char text[] = "a message body that travels enciphered";
  char sealed[sizeof text], opened[sizeof text];
  ops->encrypt(a, text, sealed, sizeof text);
  EXPECT_NE(std::memcmp(sealed, text, sizeof text), 0);
  ASSERT_EQ(ops->set_id(b, first, 13), 0);
  ops->decrypt(b, sealed, opened, sizeof text);
  EXPECT_STREQ(opened, text);
  ops->destroy(a);
  ops->destroy(b);
}

TEST_F(WtrpUnitTest, PercentEncodingKeepsOnlyUnreservedCharacters) {
  struct Case {
    const char *in, *out;
  } cases[] = {{"a b/c", "a%20b%2Fc"}, {"AZaz09!'()*-._~", "AZaz09!'()*-._~"},
               {"%&=?+", "%25%26%3D%3F%2B"}, {"\xff", "%FF"}, {"", ""}};
  for (const Case &c : cases) {
    char out[64];
    ASSERT_GE(percent_encode(out, sizeof out, c.in), 0) << c.in;
    EXPECT_STREQ(out, c.out);
  }
  char small[4];
  EXPECT_LT(percent_encode(small, sizeof small, "a b"), 0);
}

TEST_F(WtrpUnitTest, SecretsAreMaskedInDumps) {
  const std::string doc =
      "<call><ovcoin method=\"opchpass\" sid=\"ABCDEFGH1234\"><passwd>1234</passwd>"
      "<newpasswd>5678</newpasswd><sessid>session-0042</sessid><cardid>E004</cardid></ovcoin></call>";
  std::string text = wtrp_mask_secrets(doc.data(), doc.size());
  EXPECT_EQ(text.find("1234<"), std::string::npos) << text;
  EXPECT_EQ(text.find("5678"), std::string::npos);
  EXPECT_NE(text.find("<passwd>****</passwd>"), std::string::npos);
  EXPECT_NE(text.find("<sessid>*0042</sessid>"), std::string::npos);
  EXPECT_NE(text.find("sid=\"*1234\""), std::string::npos);
  EXPECT_NE(text.find("<cardid>E004</cardid>"), std::string::npos);
}

}  // namespace
}  // namespace ov3test
