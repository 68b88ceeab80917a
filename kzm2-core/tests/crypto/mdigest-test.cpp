/*
 * Tests six message digests through the three ways to feed them: a context updated in pieces, a
 * single call over memory, and a reader callback. Results are compared with fixed answers and with
 * libcrypto. A context comes from the heap or is laid out in a caller's buffer, and then goes
 * through update and finish. Finishing also restarts it, even when the output is refused, so
 * several tests hash one message after another with the same context.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <openssl/sha.h>

#include "crypto/crypto-fixture.h"
#include "kzm-mdigest.h"
#include "crypto/mdigest-algo.h"

namespace {

// Both tables are indexed by the digest kind, 0 to 5, so their order must follow the numeric order
// of the MDIGEST_ constants.
const uint32_t kDigestSize[6] = {16, 20, 28, 32, 48, 64};
const uint32_t kBlockSize[6] = {64, 64, 64, 64, 128, 128};

const EVP_MD *reference_md(uint32_t kind) {
  switch (kind) {
    case MDIGEST_MD5: return EVP_md5();
    case MDIGEST_SHA1: return EVP_sha1();
    case MDIGEST_SHA224: return EVP_sha224();
    case MDIGEST_SHA256: return EVP_sha256();
    case MDIGEST_SHA384: return EVP_sha384();
    // Catches SHA-512 and also any unknown kind, so callers must stay within 0 to 5.
    default: return EVP_sha512();
  }
}

std::string reference_hex(uint32_t kind, const uint8_t *data, size_t size) {
  uint8_t out[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  EVP_Digest(data, size, out, &n, reference_md(kind), nullptr);
  return to_hex(out, n);
}

// A refused calculation returns 0 bytes and so an empty string, which matches no expected digest.
std::string calc_hex(uint32_t kind, const void *data, uint32_t size) {
  uint8_t out[MDIGEST_MAX_SIZE];
  uint32_t n = mdigest_calc(kind, data, size, out, sizeof out);
  return to_hex(out, n);
}

class MdigestTest : public HeapTest {
 protected:
  void TearDown() override {
    for (mdigest_ctx *ctx : made_) mdigest_destroy(ctx);
  }
  // The context is kept for TearDown, so tests must not destroy it themselves.
  mdigest_ctx *make(uint32_t kind) {
    mdigest_ctx *ctx = mdigest_create(kind);
    EXPECT_NE(ctx, nullptr);
    if (ctx) made_.push_back(ctx);
    return ctx;
  }
  // Finishing starts the context over, so the caller may go straight on with a new message.
  std::string finish_hex(mdigest_ctx *ctx) {
    uint8_t out[MDIGEST_MAX_SIZE];
    uint32_t n = mdigest_finish(ctx, out, sizeof out);
    return to_hex(out, n);
  }
  std::vector<mdigest_ctx *> made_;
};

struct KnownAnswer {
  uint32_t kind;
  const char *message;
  const char *digest;
};

// At 56 bytes, the marker byte and the 8-byte length no longer fit into one 64-byte block, which
// forces a second block made of padding.
const char kTwoBlocks[] = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// The same case for 128-byte blocks: 112 bytes plus the marker and a 16-byte length come to 129.
const char kTwoLongBlocks[] =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopq"
    "rsmnopqrstnopqrstu";

// RFC 1321 and FIPS 180 example messages.
const KnownAnswer kKnownAnswers[] = {
    {MDIGEST_MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
    {MDIGEST_MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {MDIGEST_MD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {MDIGEST_MD5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {MDIGEST_MD5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {MDIGEST_MD5,
     "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {MDIGEST_SHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {MDIGEST_SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {MDIGEST_SHA1, kTwoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {MDIGEST_SHA224, "", "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
    {MDIGEST_SHA224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {MDIGEST_SHA224, kTwoBlocks, "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
    {MDIGEST_SHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {MDIGEST_SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {MDIGEST_SHA256, kTwoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {MDIGEST_SHA384, "",
     "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
    {MDIGEST_SHA384, "abc",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {MDIGEST_SHA384, kTwoLongBlocks,
     "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
    {MDIGEST_SHA512, "",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f"
     "63b931bd47417a81a538327af927da3e"},
    {MDIGEST_SHA512, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
     "454d4423643ce80e2a9ac94fa54ca49f"},
    {MDIGEST_SHA512, kTwoLongBlocks,
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433a"
     "c7d329eeb6dd26545e96e55b874be909"},
};

TEST_F(MdigestTest, KnownAnswersInOneCallAndByteByByte) {
  for (const KnownAnswer &v : kKnownAnswers) {
    uint32_t size = (uint32_t)std::strlen(v.message);
    EXPECT_EQ(calc_hex(v.kind, v.message, size), v.digest) << v.kind << " '" << v.message << "'";
    mdigest_ctx *ctx = make(v.kind);
    // An empty message makes no update call at all, so finishing a fresh context must give the
    // digest of nothing.
    for (uint32_t n = 0; n < size; ++n) mdigest_update(ctx, v.message + n, 1);
    EXPECT_EQ(finish_hex(ctx), v.digest) << v.kind << " bytewise '" << v.message << "'";
  }
}

// Random lengths around the block and padding boundaries, fed in random pieces.
TEST_F(MdigestTest, MatchesReferenceOnRandomMessages) {
  std::mt19937 rng(21);
  for (uint32_t kind = 0; kind < 6; ++kind) {
    mdigest_ctx *ctx = make(kind);
    for (int round = 0; round < 40; ++round) {
      // The first 20 rounds give 54, 56, 58, 60 or 62 bytes past 0 to 3 whole blocks; round 7 with
      // 64-byte blocks gives 64 + 54 + 4 = 122. For those blocks 54 still leaves room for marker
      // and length, while 56 does not. Later rounds take any size below 3000.
      size_t size = round < 20 ? kBlockSize[kind] * (round / 5) + 54 + round % 5 * 2 : rng() % 3000;
      Bytes data = random_bytes(rng, size);
      size_t at = 0;
      while (at < size) {
        // May be 0, in which case the update must change nothing and still return the waiting
        // count.
        size_t piece = std::min<size_t>(size - at, rng() % 300);
        uint32_t waiting = mdigest_update(ctx, data.data() + at, (uint32_t)piece);
        at += piece;
        // The update returns how many bytes wait in the partial block. A full block is processed
        // at once, so the count falls to 0 there instead of reaching the block size.
        ASSERT_EQ(waiting, at % kBlockSize[kind]);
      }
      EXPECT_EQ(finish_hex(ctx), reference_hex(kind, data.data(), size)) << kind << " " << size;
    }
  }
}

// Sets the byte count as if total bytes had already been hashed; the
// reference gets the same count, so equal digests prove the length field.
void pretend_prefix(mdigest_ctx *ctx, uint64_t total) { ctx->total = total; }

// Hashes tail with libcrypto after planting the bit count of a prefix that was not hashed. Handles
// the four kinds used below; any other would take the SHA-512 branch.
std::string reference_after_prefix(uint32_t kind, uint64_t total, const Bytes &tail) {
  uint8_t out[64];
  // Wraps modulo 2^64, as the 64-bit length field of MD5, SHA-1 and SHA-256 does. For 600 MiB the
  // count is 5033164800, so Nh is 1 and Nl 738197504.
  uint64_t bits = total * 8;
  switch (kind) {
    case MDIGEST_MD5: {
      MD5_CTX c;
      MD5_Init(&c);
      c.Nl = (MD5_LONG)bits;
      c.Nh = (MD5_LONG)(bits >> 32);
      MD5_Update(&c, tail.data(), tail.size());
      MD5_Final(out, &c);
      return to_hex(out, 16);
    }
    case MDIGEST_SHA1: {
      SHA_CTX c;
      SHA1_Init(&c);
      c.Nl = (SHA_LONG)bits;
      c.Nh = (SHA_LONG)(bits >> 32);
      SHA1_Update(&c, tail.data(), tail.size());
      SHA1_Final(out, &c);
      return to_hex(out, 20);
    }
    case MDIGEST_SHA256: {
      SHA256_CTX c;
      SHA256_Init(&c);
      c.Nl = (SHA_LONG)bits;
      c.Nh = (SHA_LONG)(bits >> 32);
      SHA256_Update(&c, tail.data(), tail.size());
      SHA256_Final(out, &c);
      return to_hex(out, 32);
    }
    default: {
      SHA512_CTX c;
      SHA512_Init(&c);
      c.Nl = bits;
      // SHA-512 has a 128-bit length, so the three bits lost by multiplying by 8 go into the high
      // word: a total of 2^61 + 128 bytes gives Nl 1024 and Nh 1.
      c.Nh = total >> 61;
      SHA512_Update(&c, tail.data(), tail.size());
      SHA512_Final(out, &c);
      return to_hex(out, 64);
    }
  }
}

TEST_F(MdigestTest, LengthFieldCountsPast32BitsOfBytes) {
  std::mt19937 rng(22);
  const uint64_t kMiB = 1u << 20;
  // 512 MiB is the first size whose bit count needs more than 32 bits, and the last entry passes
  // 64 bits. All are multiples of 128, the largest block, so no partial block would be waiting at
  // that point on either side.
  const uint64_t prefixes[] = {512 * kMiB, 600 * kMiB, (1ull << 32), (5ull << 32) + 128,
                               (1ull << 61) + 128};
  for (uint32_t kind : {MDIGEST_MD5, MDIGEST_SHA1, MDIGEST_SHA256, MDIGEST_SHA512}) {
    for (uint64_t prefix : prefixes) {
      Bytes tail = random_bytes(rng, 200);
      mdigest_ctx *ctx = make(kind);
      // Must come before the first update, while the context holds no data.
      pretend_prefix(ctx, prefix);
      mdigest_update(ctx, tail.data(), 100);
      // The second piece starts in the middle of a block, so the length is also counted correctly
      // across a partly filled one.
      mdigest_update(ctx, tail.data() + 100, 100);
      EXPECT_EQ(finish_hex(ctx), reference_after_prefix(kind, prefix, tail))
          << kind << " prefix " << prefix;
    }
  }
}

TEST_F(MdigestTest, TooSmallOutputReturnsZeroAndRestarts) {
  for (uint32_t kind = 0; kind < 6; ++kind) {
    mdigest_ctx *ctx = make(kind);
    mdigest_update(ctx, "leftover", 8);
    uint8_t out[64];
    std::memset(out, 0xAA, sizeof out);
    // One byte short: nothing is written, 0 comes back, and "leftover" is dropped, so the next
    // digest covers "abc" alone.
    EXPECT_EQ(mdigest_finish(ctx, out, kDigestSize[kind] - 1), 0u);
    EXPECT_EQ(out[0], 0xAA);
    mdigest_update(ctx, "abc", 3);
    EXPECT_EQ(finish_hex(ctx), reference_hex(kind, (const uint8_t *)"abc", 3)) << kind;
  }
}

TEST_F(MdigestTest, FinishWithoutOutputAndResetStartOver) {
  mdigest_ctx *ctx = make(MDIGEST_SHA256);
  mdigest_update(ctx, "junk", 4);
  // A null output still returns the digest size and restarts the context, which makes this a way
  // to discard input.
  EXPECT_EQ(mdigest_finish(ctx, nullptr, 32), 32u);
  EXPECT_EQ(finish_hex(ctx), calc_hex(MDIGEST_SHA256, "", 0));
  mdigest_update(ctx, "junk", 4);
  mdigest_reset(ctx);
  mdigest_update(ctx, "abc", 3);
  EXPECT_EQ(finish_hex(ctx), calc_hex(MDIGEST_SHA256, "abc", 3));
}

TEST_F(MdigestTest, LocalContextNeedsRoomForItsKind) {
  // Aligned to 16, so the context starts exactly at buffer when offset is 0. The 16 spare bytes
  // keep the shifted buffers below inside the array.
  alignas(16) uint8_t buffer[MDIGEST_LOCAL_SIZE + 16];
  for (uint32_t kind = 0; kind < 6; ++kind) {
    // A context takes its header plus one block of its own kind, so the 64-byte kinds need 64
    // bytes less than the SHA-384 and SHA-512 ones.
    uint32_t needed = (uint32_t)offsetof(mdigest_ctx, block) + kBlockSize[kind];
    EXPECT_EQ(mdigest_create_local(kind, buffer, needed - 1), nullptr) << kind;
    // Lives in the stack buffer, so it is not put into made_ for destruction.
    mdigest_ctx *ctx = mdigest_create_local(kind, buffer, needed);
    ASSERT_EQ((void *)ctx, (void *)buffer) << kind;
    mdigest_update(ctx, "abc", 3);
    EXPECT_EQ(finish_hex(ctx), calc_hex(kind, "abc", 3));
  }
  // Wherever a 216-byte buffer starts, any kind fits after aligning.
  for (size_t offset = 0; offset < 16; ++offset) {
    // Offset 1 is the worst case: 15 bytes are skipped to reach the next multiple of 16, leaving
    // 201 of the 216.
    mdigest_ctx *ctx = mdigest_create_local(MDIGEST_SHA512, buffer + offset, MDIGEST_LOCAL_SIZE);
    ASSERT_NE(ctx, nullptr) << offset;
    EXPECT_EQ((uintptr_t)ctx % 16, 0u);
    EXPECT_GE((uint8_t *)ctx, buffer + offset);
  }
}

TEST_F(MdigestTest, TooSmallLocalBufferIsLogged) {
  alignas(16) uint8_t buffer[100];
  log_.clear();
  EXPECT_EQ(mdigest_create_local(MDIGEST_SHA512, buffer, sizeof buffer), nullptr);
  char line[96];
  std::snprintf(line, sizeof line, "W:mdigest: too few memory 0x%016llx:100(201)",
                (unsigned long long)(uintptr_t)buffer);
  EXPECT_EQ(log_.count(line), 1u);
  log_.clear();
  // Starting at buffer + 1 with 99 bytes, alignment skips 15, so the message reports the address
  // buffer + 16 and a size of 84. The bracketed numbers of the two messages differ by 64, as the
  // block sizes of the two kinds do.
  EXPECT_EQ(mdigest_create_local(MDIGEST_MD5, buffer + 1, sizeof buffer - 1), nullptr);
  std::snprintf(line, sizeof line, "W:mdigest: too few memory 0x%016llx:84(137)",
                (unsigned long long)(uintptr_t)(buffer + 16));
  EXPECT_EQ(log_.count(line), 1u);
}

TEST_F(MdigestTest, UnknownKindIsRefused) {
  uint8_t buffer[MDIGEST_LOCAL_SIZE], out[64];
  EXPECT_EQ(mdigest_create(6), nullptr);
  EXPECT_EQ(mdigest_create_local(200, buffer, sizeof buffer), nullptr);
  EXPECT_EQ(log_.count("W:mdigest: cannot operator '6'"), 1u);
  EXPECT_EQ(log_.count("W:mdigest: cannot operator '200'"), 1u);
  // The next check compares the whole log, so the earlier messages have to go first.
  log_.clear();
  EXPECT_EQ(mdigest_calc(7, "abc", 3, out, sizeof out), 0u);
  // Two lines for one call: the single-call digest works in a local context of 216 bytes, and both
  // the refusal of the kind and the failed setup are logged.
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"W:mdigest: cannot operator '7'",
                                                    "W:mdigest: create_local failed. sz=216"}));
  mdigest_destroy(nullptr);
  EXPECT_EQ(mdigest_update(nullptr, "abc", 3), 0u);
  EXPECT_EQ(mdigest_finish(nullptr, out, sizeof out), 0u);
}

// A file of the given bytes read through a callback that delivers at most
// `chunk` bytes per call and can be told to fail.
struct FakeFile {
  // Borrowed; the bytes must outlive the reader.
  const Bytes *data;
  size_t at = 0;
  uint32_t chunk = UINT32_MAX;
  // Number of reads that succeed before every further one fails; -1 turns failing off.
  int fail_after_reads = -1;
  int reads = 0;

  // Static, so that it can be passed as a plain function pointer, with the FakeFile handed over as
  // context. It returns the bytes delivered, 0 at the end and a negative number on failure.
  static int32_t read(void *context, void *buffer, uint32_t size) {
    FakeFile *f = static_cast<FakeFile *>(context);
    if (f->fail_after_reads >= 0 && f->reads >= f->fail_after_reads) return -5;
    // Counted after the failure check, so reads holds successful calls only.
    ++f->reads;
    size_t n = std::min<size_t>({size, f->chunk, f->data->size() - f->at});
    std::memcpy(buffer, f->data->data() + f->at, n);
    f->at += n;
    return (int32_t)n;
  }
};

TEST_F(MdigestTest, ReaderDigestStopsAtLengthOrEnd) {
  std::mt19937 rng(23);
  Bytes file = random_bytes(rng, 40000);
  struct Case {
    int64_t length;
    uint32_t chunk;
    size_t expect_bytes;
  };
  // -1 reads to the end, a length beyond the file stops there, and 0 gives the digest of an empty
  // message, which still returns 32 bytes.
  const Case cases[] = {
      {100, UINT32_MAX, 100}, {-1, UINT32_MAX, 40000}, {40000, UINT32_MAX, 40000},
      {50000, UINT32_MAX, 40000}, {0, UINT32_MAX, 0},
      // Short reads: what is left drops by what arrived, not by what was asked.
      {100, 7, 100}, {20000, 1000, 20000}, {-1, 333, 40000},
  };
  for (const Case &c : cases) {
    // A new reader per row, since at would otherwise stay where the last row left it.
    FakeFile f{&file};
    f.chunk = c.chunk;
    uint8_t out[32];
    ASSERT_EQ(mdigest_calc_reader(MDIGEST_SHA256, FakeFile::read, &f, c.length, out, sizeof out),
              32u);
    EXPECT_EQ(to_hex(out, 32), reference_hex(MDIGEST_SHA256, file.data(), c.expect_bytes))
        << c.length << "/" << c.chunk;
  }
}

TEST_F(MdigestTest, ReaderFailureGivesZero) {
  Bytes file(40000, 1);
  FakeFile f{&file};
  // The first read succeeds and the second returns -5. The bytes already hashed must not come out
  // as a digest, so the result is 0.
  f.fail_after_reads = 1;
  uint8_t out[16];
  EXPECT_EQ(mdigest_calc_reader(MDIGEST_MD5, FakeFile::read, &f, -1, out, sizeof out), 0u);
  // Kind 9 does not exist, so this call gives 0 whatever the reader would do.
  EXPECT_EQ(mdigest_calc_reader(9, FakeFile::read, &f, -1, out, sizeof out), 0u);
}

}  // namespace
