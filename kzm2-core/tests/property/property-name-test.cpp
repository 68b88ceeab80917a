// Node names: character checks, six-bit packing, order and text form.
#include <random>

#include "property/property-fixture.h"

namespace {

// The position of a character is its six-bit code: '0' is 0, ':' 10, 'A' 11, '_' 37, 'a' 38 and
// 'z' 63. The characters rise in ASCII order, so comparing codes agrees with comparing bytes,
// which the order test below relies on.
const char kCompactAlphabet[] = "0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

property_nodename packed(const std::string &text) {
  property_nodename record;
  std::memset(&record, 0, sizeof record);
  EXPECT_EQ(nodename_pack(&record, text.data(), (uint32_t)text.size()), 0) << text;
  return record;
}

// No heap is passed, so there is no document to hold a copy of the text. Callers pass a named
// string that outlives the record, not a temporary.
property_nodename extended(const std::string &text) {
  property_nodename record;
  std::memset(&record, 0, sizeof record);
  property_error_context ctx = {"test", 0, {}};
  EXPECT_EQ(nodename_make_extended(&ctx, nullptr, &record, text.data(), (uint32_t)text.size()), 0);
  return record;
}

std::string text_of(const property_nodename &record) {
  // Room for the longest extended name, 4096 bytes, and its terminator. A failure becomes a marker
  // that equals none of the names tested here, so it shows up as a mismatch.
  char buffer[4100];
  int32_t n = nodename_to_text(&record, buffer, sizeof buffer);
  return n < 0 ? "<error>" : std::string(buffer, n);
}

int sign(int v) { return (v > 0) - (v < 0); }

// The size counts the terminator: "cfg_1:a" has seven characters and passes with 8 but not with 7.
// A size past the terminator, as in the row with 100, does no harm. '-' and '.' separate the two
// checks: an attribute name may hold them, a node name here may not.
TEST(PropertyName, ExportedChecksNeedATerminatorInsideTheBuffer) {
  struct Case {
    const char *text;
    uint32_t size;
    int32_t node;
    int32_t attr;
  } const cases[] = {
      {"cfg_1:a", 8, 1, 1},   {"cfg_1:a", 7, 0, 0},   {"", 1, 1, 1},    {"a-b", 4, 0, 1},
      {"a.b", 4, 0, 1},       {"a b", 4, 0, 0},       {"a@b", 4, 0, 0}, {"a/b", 4, 0, 0},
      {"a\xc3\xa9", 4, 0, 0}, {"ZZ_zz09", 100, 1, 1}, {"x", 0, 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(property_check_nodename(c.text, c.size), c.node) << c.text << " " << c.size;
    EXPECT_EQ(property_check_attrname(c.text, c.size), c.attr) << c.text << " " << c.size;
  }
}

TEST(PropertyName, PacksSixBitsPerCharacterFromTheTop) {
  property_nodename a = packed("a");
  EXPECT_EQ(a.words[0], 38u << 26);
  // Byte 24 is 6 * n + 1 for both lengths checked in this test: 7 for one character, 217 for 36.
  EXPECT_EQ(a.bytes[24], 7);
  EXPECT_EQ(nodename_binary_size(&a), 2u);  // written as 01 98

  // "0a" puts code 0 then 38: the second code starts six bits down.
  property_nodename two = packed("0a");
  EXPECT_EQ(two.words[0], 38u << 20);

  // The sixth character straddles words 0 and 1.
  property_nodename six = packed("00000z");
  // Five characters use 30 bits, so the top two bits of code 63 end word 0 (value 3) and the other
  // four begin word 1 (0xf0000000).
  EXPECT_EQ(six.words[0], 63u >> 4);
  EXPECT_EQ(six.words[1], (63u & 15) << 28);

  // 36 characters take 216 bits, which is six whole words and 24 bits of the seventh. One
  // character more is refused below.
  std::string longest(36, 'z');
  property_nodename full = packed(longest);
  EXPECT_EQ(full.bytes[24], 217);
  EXPECT_EQ(nodename_binary_size(&full), 28u);  // length byte + 27 packed bytes
  EXPECT_EQ(text_of(full), longest);

  property_nodename record;
  EXPECT_EQ(nodename_pack(&record, std::string(37, 'a').data(), 37),
            prop_code(KZM_PROP_PATH_NODENAME));
  EXPECT_EQ(nodename_pack(&record, "", 0), prop_code(KZM_PROP_PATH_NODENAME));
  EXPECT_EQ(nodename_pack(&record, "a-b", 3), prop_code(KZM_PROP_PATH_NODENAME));
}

TEST(PropertyName, EveryCharacterSurvivesPackingAtEveryPosition) {
  // Over the 64 shifts each position meets all 64 characters: 'a' is at position 0 with shift 38
  // and at position 1 with shift 37. The lengths 1, 6, 11 up to 36 end at different bit offsets
  // within a word.
  for (int shift = 0; shift < 64; ++shift) {
    std::string text;
    for (int i = 0; i < 36; ++i) text += kCompactAlphabet[(i + shift) % 64];
    for (size_t n = 1; n <= 36; n += 5)
      EXPECT_EQ(text_of(packed(text.substr(0, n))), text.substr(0, n));
  }
}

TEST(PropertyName, OrderIsTheByteOrderOfTheText) {
  // "ab" and "ab0" have the same packed bits, because '0' is code 0, so only the length can put
  // them in order.
  const char *ascending[] = {"Z", "_", "a", "ab", "ab0", "abc", "b"};
  for (size_t i = 0; i + 1 < sizeof ascending / sizeof ascending[0]; ++i) {
    property_nodename lo = packed(ascending[i]), hi = packed(ascending[i + 1]);
    EXPECT_LT(nodename_compare(&lo, &hi), 0) << ascending[i];
    EXPECT_GT(nodename_compare(&hi, &lo), 0) << ascending[i];
  }
  // '-' and '.' have no six-bit code, so these names need the extended form.
  const std::string dash_text = "-x", dot_text = ".x", zero_text = "0x";
  property_nodename dash = extended(dash_text), dot = extended(dot_text),
                    zero = extended(zero_text);
  EXPECT_LT(nodename_compare(&dash, &dot), 0);
  EXPECT_LT(nodename_compare(&dot, &zero), 0);

  // Random names of every length, long ones included (words 5 and 6).
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    std::string a, b;
    size_t na = 1 + rng() % 36, nb = 1 + rng() % 36;
    // Drawing from '0' to '3' alone makes ties and runs of zero codes common.
    for (size_t k = 0; k < na; ++k) a += kCompactAlphabet[rng() % 4];
    // b starts as a prefix of a, possibly all of it, and is then filled up to nb characters if it
    // is shorter. Equal names and prefixes therefore come up often, and b is never empty because
    // nb is at least 1.
    b = a.substr(0, rng() % (na + 1));
    while (b.size() < nb) b += kCompactAlphabet[rng() % 4];
    property_nodename pa = packed(a), pb = packed(b);
    EXPECT_EQ(sign(nodename_compare(&pa, &pb)), sign(a.compare(b))) << a << " " << b;
    EXPECT_EQ(nodename_equal(&pa, &pb) != 0, a == b) << a << " " << b;
    property_nodename ea = extended(a), eb = extended(b);
    EXPECT_EQ(sign(nodename_compare(&ea, &eb)), sign(a.compare(b))) << a << " " << b;
    EXPECT_EQ(nodename_equal(&ea, &eb) != 0, a == b) << a << " " << b;
  }
}

TEST(PropertyName, TextNeedsRoomForTheTerminator) {
  property_nodename name = packed("abcde");
  char buffer[6];
  EXPECT_EQ(nodename_to_text(&name, buffer, 5), prop_code(KZM_PROP_ARG_BUFSIZE));
  // Five characters need six bytes, yet the result counts the characters without the terminator.
  EXPECT_EQ(nodename_to_text(&name, buffer, 6), 5);
  EXPECT_STREQ(buffer, "abcde");
  const std::string ext_text = "ab-c.d";
  property_nodename ext = extended(ext_text);
  EXPECT_EQ(nodename_to_text(&ext, buffer, 6), prop_code(KZM_PROP_ARG_BUFSIZE));
}

TEST(PropertyName, ExtendedNamesAreCopiedIntoTheDocumentUpTo4096Bytes) {
  PropDoc doc(kAllFlags | PROP_FLAG_MODE_EXTEND);
  property_error_context ctx = {"test", 0, {}};
  property_nodename record;
  std::string longest(4096, 'q');
  ASSERT_EQ(nodename_make_extended(&ctx, &doc.prop->heap, &record, longest.data(), 4096), 0);
  // A different address shows that the text was copied, so the caller's string need not outlive
  // the record.
  EXPECT_NE(nodename_text(&record), longest.data());
  EXPECT_EQ(text_of(record), longest);
  EXPECT_EQ(nodename_binary_size(&record), 4098u);
  const std::string t64(64, 'a'), t65(65, 'a');
  property_nodename e64 = extended(t64), e65 = extended(t65);
  // Up to 64 characters the length takes one byte, from 65 on it takes two: 64 + 1 = 65, but 65 +
  // 2 = 67.
  EXPECT_EQ(nodename_binary_size(&e64), 65u);
  EXPECT_EQ(nodename_binary_size(&e65), 67u);

  std::string too_long(4097, 'q');
  EXPECT_EQ(nodename_make_extended(&ctx, &doc.prop->heap, &record, too_long.data(), 4097),
            prop_code(KZM_PROP_PATH_NODENAME));
  EXPECT_EQ(nodename_make_extended(&ctx, &doc.prop->heap, &record, "a/b", 3),
            prop_code(KZM_PROP_PATH_NODENAME));

  // No room left for the text.
  PropDoc small(kAllFlags | PROP_FLAG_MODE_EXTEND, 576 + 48 + 16);
  // The document itself has to fit, or the failure below would not be about the name. The name is
  // valid, hence a memory code and not the path code.
  ASSERT_NE(small.prop, nullptr);
  EXPECT_EQ(nodename_make_extended(&ctx, &small.prop->heap, &record, "abcdefghijklmnop", 16),
            prop_code(KZM_PROP_MEM_NODENAME));
}

struct ByteSource {
  std::vector<uint8_t> bytes;
  size_t position = 0;
  // Behaves like a stream that ends: it hands out what is left, then 0. The test on n keeps memcpy
  // away from the null pointer an empty vector may return.
  static int32_t read(void *stream, void *buffer, uint32_t size) {
    auto *self = static_cast<ByteSource *>(stream);
    size_t n = std::min<size_t>(size, self->bytes.size() - self->position);
    if (n) std::memcpy(buffer, self->bytes.data() + self->position, n);
    self->position += n;
    return (int32_t)n;
  }
};

std::vector<uint8_t> encoded(const property_nodename &record) {
  // 4098 is the largest encoding, two length bytes and 4096 characters; the vector is then cut to
  // the size really written.
  std::vector<uint8_t> out(4098);
  out.resize(nodename_encode_binary(&record, out.data()));
  return out;
}

// The name decoded from memory, after checking that every shorter stretch
// of the same bytes is left to the stream path.
std::string decoded(PropDoc &doc, uint8_t mode_byte, const std::vector<uint8_t> &bytes) {
  property_error_context ctx = {"test", 0, {}};
  for (size_t shorter = 0; shorter < bytes.size(); ++shorter) {
    property_nodename record;
    std::memset(&record, 0, sizeof record);
    // The mode byte selects the form to decode, so it has to be set after the memset that would
    // wipe it.
    record.bytes[24] = mode_byte;
    EXPECT_EQ(nodename_decode_binary(&ctx, &record, &doc.prop->heap, bytes.data(),
                                     (uint32_t)shorter),
              0);
  }
  property_nodename record;
  std::memset(&record, 0, sizeof record);
  record.bytes[24] = mode_byte;
  std::vector<uint8_t> padded(bytes);
  padded.push_back(0xee);  // what follows the name is not taken
  EXPECT_EQ(nodename_decode_binary(&ctx, &record, &doc.prop->heap, padded.data(),
                                   (uint32_t)padded.size()),
            (int32_t)bytes.size());
  return text_of(record);
}

TEST(PropertyName, BinaryFormsRoundTrip) {
  EXPECT_EQ(encoded(packed("a")), (std::vector<uint8_t>{0x01, 0x98}));
  EXPECT_EQ(encoded(packed(std::string(36, 'z'))).size(), 28u);
  const std::string t64(64, 'a'), t65(65, 'b'), t4096(4096, 'c');
  // One-byte lengths are 0x40 + (n - 1), so 64 gives 0x7f. Two-byte lengths are 0x8000 + (n - 65):
  // 65 gives 80 00, and 4096 gives 0x8000 + 4031 = 8f bf.
  EXPECT_EQ(encoded(extended(t64))[0], 0x7f);
  EXPECT_EQ(encoded(extended(t65))[0], 0x80);
  EXPECT_EQ(encoded(extended(t65))[1], 0x00);
  EXPECT_EQ(encoded(extended(t4096))[0], 0x8f);
  EXPECT_EQ(encoded(extended(t4096))[1], 0xbf);

  PropDoc compact(kAllFlags), wide(kAllFlags | PROP_FLAG_MODE_EXTEND);
  for (const std::string &name :
       {std::string("a"), std::string("cfg_1:Z"), std::string(33, 'y'), std::string(36, '9')}) {
    ByteSource source{encoded(packed(name))};
    property_nodename record;
    std::memset(&record, 0, sizeof record);
    record.bytes[24] = PROPERTY_MODE_BYTE_COMPACT;
    property_error_context ctx = {"test", 0, {}};
    EXPECT_EQ(nodename_read_binary(&ctx, &record, &compact.prop->heap, ByteSource::read, &source),
              (int32_t)source.bytes.size());
    EXPECT_EQ(text_of(record), name);
    property_nodename expect = packed(name);
    EXPECT_TRUE(nodename_equal(&record, &expect));
    EXPECT_EQ(decoded(compact, PROPERTY_MODE_BYTE_COMPACT, source.bytes), name);
    source.position = 0;
    uint32_t length = 0;
    EXPECT_EQ(nodename_skip_binary(&ctx, 0, ByteSource::read, &source, &length),
              (int32_t)source.bytes.size());
    // For a packed name the skip reports the packed bytes it passed, 27 for 36 characters; for an
    // extended name, below, it reports the characters.
    EXPECT_EQ(length, source.bytes.size() - 1);
  }
  for (const std::string *name : {&t64, &t65, &t4096}) {
    ByteSource source{encoded(extended(*name))};
    property_nodename record;
    std::memset(&record, 0, sizeof record);
    record.bytes[24] = PROPERTY_MODE_BYTE_EXTENDED;
    property_error_context ctx = {"test", 0, {}};
    EXPECT_EQ(nodename_read_binary(&ctx, &record, &wide.prop->heap, ByteSource::read, &source),
              (int32_t)source.bytes.size());
    EXPECT_EQ(text_of(record), *name);
    EXPECT_EQ(decoded(wide, PROPERTY_MODE_BYTE_EXTENDED, source.bytes), *name);
    source.position = 0;
    uint32_t length = 0;
    EXPECT_GT(nodename_skip_binary(&ctx, ~0u, ByteSource::read, &source, &length), 0);
    EXPECT_EQ(length, name->size());
  }
}

TEST(PropertyName, BadBinaryLengthsAndShortInput) {
  PropDoc wide(kAllFlags | PROP_FLAG_MODE_EXTEND);
  // Lengths are tried just outside their range: 0 and 37 packed, 0x3f below the first one-byte
  // length, and 90 00, which would mean 4161 characters. The other rows end early: 0x42 announces
  // three characters and two follow, and a packed length of 2 needs two bytes where one is left.
  struct Case {
    bool packed_form;
    std::vector<uint8_t> bytes;
    int32_t code;
  } const cases[] = {
      {true, {0}, KZM_PROP_BIN_NODENAME},     {true, {37}, KZM_PROP_BIN_NODENAME},
      {false, {0x3f}, KZM_PROP_BIN_NODENAME}, {false, {0x90, 0x00}, KZM_PROP_BIN_NODENAME},
      {true, {2, 0x98}, KZM_PROP_EOF},        {false, {0x42, 'a', 'b'}, KZM_PROP_EOF},
      {false, {0x80}, KZM_PROP_EOF},          {true, {}, KZM_PROP_EOF},
  };
  for (const Case &c : cases) {
    uint32_t free_before = wide.freesize();
    ByteSource source{c.bytes};
    property_nodename record;
    std::memset(&record, 0, sizeof record);
    record.bytes[24] = c.packed_form ? PROPERTY_MODE_BYTE_COMPACT : PROPERTY_MODE_BYTE_EXTENDED;
    property_error_context ctx = {"test", 0, {}};
    EXPECT_EQ(nodename_read_binary(&ctx, &record, &wide.prop->heap, ByteSource::read, &source),
              prop_code(c.code));
    EXPECT_EQ(ctx.code, prop_code(c.code));
    EXPECT_EQ(wide.freesize(), free_before);  // a block taken for the text is given back
    // Decoding from memory leaves every one of these to the stream path.
    EXPECT_EQ(nodename_decode_binary(&ctx, &record, &wide.prop->heap, c.bytes.data(),
                                     (uint32_t)c.bytes.size()),
              0);
    EXPECT_EQ(wide.freesize(), free_before);
  }
}

}  // namespace
