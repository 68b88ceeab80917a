// Compact binary format: exact bytes of small documents, value packing,
// round trips of every type in both modes, split meta/data transfer with
// its fingerprint, the size pass, and refusal of broken or cut input
// without leaving anything behind in the document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "property/property-binary.h"
#include "property/property-format.h"
#include "property/property-fixture.h"
#include "property/property-io-fixture.h"

namespace {

const uint32_t kExtended = 0xffffffffu;
const int32_t kWhole = PROPERTY_BINARY_WHOLE;
const int32_t kMeta = PROPERTY_BINARY_META;
const int32_t kData = PROPERTY_BINARY_DATA;

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += (char)b;
  return s;
}

std::string be32(uint32_t v) { return bytes({(int)(v >> 24), (int)(v >> 16 & 255), (int)(v >> 8 & 255), (int)(v & 255)}); }

std::string hex(const std::string &s) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// A document in the mode under test, built with the internal node
// operations so that the format is tested on its own.
struct Doc {
  explicit Doc(uint32_t mode, uint32_t flags = kAllFlags, uint32_t size = 256 * 1024)
      : doc(flags | (mode ? PROP_FLAG_MODE_EXTEND : 0), size) {}
  PropDoc doc;
  property prop() { return doc.prop; }
  property_heap *heap() { return &doc.prop->heap; }
  uint32_t mode() { return doc.mode(); }

  property_node add(property_node parent, uint32_t type, const std::string &name,
                    const void *data = nullptr, uint32_t size = 0) {
    property_error_context ctx = {"test", 0, {}};
    property_node node = node_alloc(&ctx, heap());
    EXPECT_NE(node, nullptr);
    if (mode()) {
      EXPECT_EQ(0, nodename_make_extended(&ctx, heap(), &node->name, name.data(), name.size()));
    } else {
      EXPECT_EQ(0, nodename_pack(&node->name, name.data(), name.size()));
    }
    node->type = (uint8_t)type;
    if (size) {
      EXPECT_EQ((int32_t)size, node_store_value(&ctx, heap(), node, data, size));
    }
    if (!parent) {
      node_insert_child(mode(), doc.anchor(), node, nullptr, nullptr);
    } else if (type == PROP_TYPE_ATTR) {
      property_node prev, next;
      node_find_attribute(mode(), parent, &node->name, &prev, &next);
      node_insert_attribute(mode(), parent, node, prev, next);
    } else {
      node_insert_child(mode(), parent, node, node_last_child(mode(), parent), nullptr);
    }
    return node;
  }
  property_node add_text(property_node parent, uint32_t type, const std::string &name,
                         const std::string &text) {
    return add(parent, type, name, text.c_str(), text.size() + 1);
  }
  template <typename T>
  property_node add_scalar(property_node parent, uint32_t type, const std::string &name, T v) {
    return add(parent, type, name, &v, sizeof v);
  }
};

struct WriteResult {
  int32_t rc;
  std::string out;
  int32_t code;
};

WriteResult write_tree(uint32_t mode, property_node top, int32_t form, uint8_t encoding = 0xa0,
                  int32_t accept_limit = -1) {
  MemorySink sink;
  sink.accept_limit = accept_limit;
  property_ostream out;
  property_ostream_init(&out, encoding, MemorySink::write, sink.bind());
  property_error_context ctx = {"test", 0, {}};
  int32_t rc = property_write_binary(&ctx, mode, top, &out, 0, form);
  return {rc, sink.data, ctx.code};
}

struct ReadResult {
  property_node top;
  uint32_t consumed;
  int32_t code;
};

ReadResult read_tree(Doc &d, const std::string &input, int32_t form, uint32_t piece = 0xffffffff) {
  MemorySource source;
  source.data = input;
  source.piece = piece;
  property_istream in;
  property_istream_init(&in, MemorySource::read, source.bind());
  property_error_context ctx = {"test", 0, {}};
  uint32_t consumed = 12345;
  property_node top = property_read_binary(&ctx, d.prop(), d.mode(), &in, form, &consumed);
  if (top) node_insert_child(d.mode(), d.doc.anchor(), top, nullptr, nullptr);
  return {top, consumed, ctx.code};
}

struct DataResult {
  int32_t rc;
  int32_t code;
};

DataResult read_data(Doc &d, property_node top, const std::string &input) {
  MemorySource source;
  source.data = input;
  property_istream in;
  property_istream_init(&in, MemorySource::read, source.bind());
  property_error_context ctx = {"test", 0, {}};
  int32_t rc = property_read_binary_data(&ctx, d.prop(), d.mode(), top, &in);
  return {rc, ctx.code};
}

struct SizeResult {
  int32_t rc;
  uint32_t nodes, values, names;
  int32_t code;
};

SizeResult memsize(uint32_t mode, const std::string &input, uint32_t piece = 0xffffffff) {
  MemorySource source;
  source.data = input;
  source.piece = piece;
  property_istream in;
  property_istream_init(&in, MemorySource::read, source.bind());
  property_error_context ctx = {"test", 0, {}};
  SizeResult r = {0, 0, 0, 0, 0};
  r.rc = property_memsize_binary(&ctx, mode, &in, &r.nodes, &r.values, &r.names);
  r.code = ctx.code;
  return r;
}

int32_t check_magic(uint32_t mode, const std::string &input, int32_t form) {
  MemorySource source;
  source.data = input;
  property_istream in;
  property_istream_init(&in, MemorySource::read, source.bind());
  int32_t r = format_binary_check(&in, form, mode);
  char first;
  if (!input.empty()) {
    EXPECT_EQ(1, property_istream_read(&in, &first, 1)); // nothing was taken
    EXPECT_EQ(input[0], first);
  }
  return r;
}

// The data section of a whole-tree stream, its length word included.
std::string data_section(const std::string &whole) {
  uint32_t meta = (uint8_t)whole[4] << 24 | (uint8_t)whole[5] << 16 | (uint8_t)whole[6] << 8 |
                  (uint8_t)whole[7];
  return whole.substr(8 + meta);
}

// A name in the stream form of the mode.
std::string stream_name(uint32_t mode, const std::string &name) {
  property_nodename record;
  std::memset(&record, 0, sizeof record);
  property_error_context ctx = {"test", 0, {}};
  if (mode) {
    record.bytes[24] = PROPERTY_MODE_BYTE_EXTENDED;
    nodename_make_extended(&ctx, nullptr, &record, name.data(), name.size());
  } else {
    nodename_pack(&record, name.data(), name.size());
  }
  uint8_t out[4100];
  return std::string((const char *)out, nodename_encode_binary(&record, out));
}

// Magic and meta section around a hand-made node stream (without its 0xFF).
std::string meta_part(uint32_t mode, const std::string &nodes) {
  std::string meta = nodes + bytes({0xff});
  while (meta.size() % 4) meta += '\0';
  return bytes({0xa0, mode ? 0x45 : 0x42, 0, 0xff}) + be32(meta.size()) + meta;
}

// A whole-tree stream: the meta part and a data section around `data`.
std::string whole_stream(uint32_t mode, const std::string &nodes, const std::string &data = "") {
  return meta_part(mode, nodes) + be32(data.size()) + data;
}

std::string entry(uint32_t mode, int type, const std::string &name) {
  return bytes({type}) + stream_name(mode, name);
}

bool same_stat(property_heap *heap, const struct property_heap_stat &before) {
  struct property_heap_stat now;
  property_heap_stat(heap, &now);
  return now.gap == before.gap && now.free_node_bytes == before.free_node_bytes &&
         now.free_data_bytes == before.free_data_bytes;
}

// ---- Exact bytes ----

TEST(PropertyBinary, OneU8NodeIsWrittenByteForByteAndReadBack) {
  Doc d(0);
  property_node a = d.add_scalar(nullptr, PROP_TYPE_U8, "a", (uint8_t)5);
  WriteResult w = write_tree(0, a, kWhole);
  const std::string expected = bytes({0xa0, 0x42, 0xa0, 0x5f, 0, 0, 0, 8, 0x03, 0x01, 0x98, 0xfe,
                                      0xff, 0, 0, 0, 0, 0, 0, 4, 5, 0, 0, 0});
  EXPECT_EQ(hex(expected), hex(w.out));
  EXPECT_EQ((int32_t)expected.size(), w.rc);

  Doc e(0, kAllFlags | PROP_FLAG_JSON | PROP_FLAG_INPUT_JSON | 0x20);
  ReadResult r = read_tree(e, w.out, kWhole);
  ASSERT_NE(r.top, nullptr) << std::hex << r.code;
  EXPECT_EQ(24u, r.consumed);
  EXPECT_EQ(dump_tree(a), dump_tree(r.top));
  EXPECT_EQ(kAllFlags | PROP_FLAG_JSON | PROP_FLAG_INPUT_BINARY | 0xa0, e.prop()->flags);

  SizeResult s = memsize(0, w.out);
  EXPECT_EQ(24, s.rc);
  EXPECT_EQ(1u, s.nodes);
  EXPECT_EQ(0u, s.values);
  EXPECT_EQ(0u, s.names);
}

TEST(PropertyBinary, FiveBytesTakeTwoWordsTheSecondAtTheFifthValue) {
  Doc d(0);
  property_node root = d.add(nullptr, PROP_TYPE_VOID, "r");
  for (uint8_t v = 1; v <= 4; ++v) d.add_scalar(root, PROP_TYPE_U8, std::string(1, 'a' + v), v);
  d.add_scalar(root, PROP_TYPE_S32, "x", (int32_t)0x11223344);
  d.add_scalar(root, PROP_TYPE_S8, "f", (int8_t)5);
  WriteResult w = write_tree(0, root, kWhole);
  EXPECT_EQ(hex(be32(12) + be32(0x01020304) + be32(0x11223344) + be32(0x05000000)),
            hex(data_section(w.out)));
  Doc e(0);
  ReadResult r = read_tree(e, w.out, kWhole);
  EXPECT_EQ(dump_tree(root), dump_tree(r.top));
}

TEST(PropertyBinary, PairsShareWordsAcrossOtherValues) {
  Doc d(0);
  property_node root = d.add(nullptr, PROP_TYPE_VOID, "r");
  d.add_scalar(root, PROP_TYPE_S16, "a", (int16_t)0x0102);
  d.add_scalar(root, PROP_TYPE_S32, "b", (int32_t)0x0a0b0c0d);
  d.add_scalar(root, PROP_TYPE_U16, "c", (uint16_t)0x0304);
  d.add_scalar(root, PROP_TYPE_U32, "d", (uint32_t)0x1a1b1c1d);
  uint8_t two[2] = {0xaa, 0xbb};
  d.add(root, 17 /* 2u8 */, "e", two, 2);
  WriteResult w = write_tree(0, root, kWhole);
  EXPECT_EQ(hex(be32(16) + be32(0x01020304) + be32(0x0a0b0c0d) + be32(0x1a1b1c1d) +
                be32(0xaabb0000)),
            hex(data_section(w.out)));
  Doc e(0);
  ReadResult r = read_tree(e, w.out, kWhole);
  EXPECT_EQ(dump_tree(root), dump_tree(r.top));
}

TEST(PropertyBinary, CountedValuesTakeTheirCountAndPaddedBytes) {
  Doc d(0);
  property_node root = d.add(nullptr, PROP_TYPE_VOID, "r");
  d.add_text(root, PROP_TYPE_STR, "s", "ab");
  d.add(root, PROP_TYPE_BIN, "b");
  uint16_t elements[3] = {0x0102, 0x0304, 0x0506};
  d.add(root, PROP_TYPE_U16 | PROP_TYPE_ARRAY_BIT, "v", elements, sizeof elements);
  uint8_t address[8] = {192, 168, 0, 1, 10, 0, 0, 2};
  d.add(root, PROP_TYPE_IP4 | PROP_TYPE_ARRAY_BIT, "ip", address, sizeof address);
  double real = 1.5;
  d.add_scalar(root, PROP_TYPE_DOUBLE, "f", real);
  WriteResult w = write_tree(0, root, kWhole);
  EXPECT_EQ(hex(be32(44) + be32(3) + bytes({'a', 'b', 0, 0}) + be32(0) + be32(6) +
                bytes({1, 2, 3, 4, 5, 6, 0, 0}) + be32(8) +
                bytes({192, 168, 0, 1, 10, 0, 0, 2}) + bytes({0x3f, 0xf8, 0, 0, 0, 0, 0, 0})),
            hex(data_section(w.out)));
  Doc e(0);
  ReadResult r = read_tree(e, w.out, kWhole);
  EXPECT_EQ(dump_tree(root), dump_tree(r.top));
}

TEST(PropertyBinary, MagicCarriesTheStreamEncodingAndFormPerMode) {
  struct Case {
    uint32_t mode;
    int32_t form;
    uint8_t encoding;
    const char *magic;
  } cases[] = {{0, kWhole, 0xa0, "a042a05f"},        {0, kMeta, 0x80, "a043807f"},
               {0, kData, 0x00, "a04400ff"},         {kExtended, kWhole, 0x20, "a04520df"},
               {kExtended, kMeta, 0x60, "a046609f"}, {kExtended, kData, 0x40, "a04440bf"}};
  for (const Case &c : cases) {
    Doc d(c.mode);
    property_node top = d.add_scalar(nullptr, PROP_TYPE_U32, "n", 7u);
    WriteResult w = write_tree(c.mode, top, c.form, c.encoding);
    EXPECT_EQ(c.magic, hex(w.out.substr(0, 4)));
    EXPECT_EQ((int32_t)w.out.size(), w.rc);
    EXPECT_EQ(1, check_magic(c.mode, w.out, c.form));
    EXPECT_EQ(c.form == kData ? 1 : 0, check_magic(~c.mode, w.out, c.form)) << c.magic;
  }
}

// ---- Refusals ----

TEST(PropertyBinary, MagicOfTheOtherModeOrWithoutComplementIsRefused) {
  Doc compact(0), extended(kExtended);
  property_node c = compact.add_scalar(nullptr, PROP_TYPE_U8, "a", (uint8_t)1);
  property_node e = extended.add_scalar(nullptr, PROP_TYPE_U8, "a", (uint8_t)1);
  const std::string compact_bytes = write_tree(0, c, kWhole).out;
  const std::string extended_bytes = write_tree(kExtended, e, kWhole).out;
  Doc into_compact(0), into_extended(kExtended);
  EXPECT_EQ(prop_code(KZM_PROP_BIN_MAGIC), read_tree(into_compact, extended_bytes, kWhole).code);
  EXPECT_EQ(prop_code(KZM_PROP_BIN_MAGIC), read_tree(into_extended, compact_bytes, kWhole).code);
  EXPECT_EQ(prop_code(KZM_PROP_BIN_MAGIC), memsize(0, extended_bytes).code);
  EXPECT_EQ(prop_code(KZM_PROP_BIN_MAGIC), read_tree(into_compact, compact_bytes, kMeta).code);

  std::string broken = compact_bytes;
  broken[3] = 0x5e;
  EXPECT_EQ(prop_code(KZM_PROP_BIN_MAGIC), read_tree(into_compact, broken, kWhole).code);
  EXPECT_EQ(0, check_magic(0, broken, kWhole));
  EXPECT_EQ(0, check_magic(0, compact_bytes.substr(0, 3), kWhole));

  // Data parts carry no mode: both accept the magic and go on to the
  // fingerprint, which the other mode's names change.
  const std::string data = write_tree(0, c, kData).out;
  EXPECT_EQ(prop_code(KZM_PROP_FINGERPRINT_DIFF), read_data(extended, e, data).code);
  EXPECT_EQ(0u, extended.prop()->flags & PROP_FLAG_INPUT_BINARY);
  std::string bad_data = data;
  bad_data[3] = 0;
  EXPECT_EQ(prop_code(KZM_PROP_BIN_MAGIC), read_data(compact, c, bad_data).code);
}

class PropertyBinaryModes : public ::testing::TestWithParam<uint32_t> {};

INSTANTIATE_TEST_SUITE_P(Modes, PropertyBinaryModes, ::testing::Values(0u, kExtended),
                         [](const auto &info) { return info.param ? "Extended" : "Compact"; });

TEST_P(PropertyBinaryModes, BrokenMetaSectionsAttachAndKeepNothing) {
  const uint32_t m = GetParam();
  const int attr = PROP_TYPE_ATTR, fe = 0xfe;
  auto e = [m](int type, const char *name) { return entry(m, type, name); };
  const std::string empty_text = be32(1) + bytes({0, 0, 0, 0});
  const int32_t meta = prop_code(KZM_PROP_BIN_METADATA), dup = prop_code(KZM_PROP_BIN_DUPNODE),
                type = prop_code(KZM_PROP_BIN_TYPE), name = prop_code(KZM_PROP_BIN_NODENAME);
  struct Case {
    const char *what;
    std::string stream;
    int32_t read_code;
    int32_t size_code; // 0: the size pass accepts it
    std::string data = "";
  } cases[] = {
      {"two top-level entries", e(1, "a") + bytes({fe}) + e(1, "b") + bytes({fe}), meta, meta},
      {"reserved attribute", e(1, "a") + e(attr, "__type") + bytes({fe}), meta, 0, empty_text},
      {"same-named siblings",
       e(1, "r") + e(1, "item") + bytes({fe}) + e(1, "item") + bytes({fe, fe}), dup, 0},
      {"same-named attributes", e(1, "r") + e(attr, "k") + e(attr, "k") + bytes({fe}), dup, 0,
       empty_text + empty_text},
      {"attribute before any node", e(attr, "k"), meta, meta},
      {"end without open node", bytes({fe}), meta, meta},
      {"stream end inside a node", e(1, "r") + e(1, "c") + bytes({fe}), meta, meta},
      {"type 0", e(1, "r") + e(0, "c") + bytes({fe, fe}), type, type},
      {"type 57", e(1, "r") + e(57, "c") + bytes({fe, fe}), type, type},
      {"type with bit 7", e(1, "r") + e(0x83, "c") + bytes({fe, fe}), type, type},
      {"name length 0", e(1, "r") + bytes({1, 0}), name, name},
  };
  for (const Case &c : cases) {
    Doc d(m);
    struct property_heap_stat before;
    property_heap_stat(d.heap(), &before);
    ReadResult r = read_tree(d, whole_stream(m, c.stream, c.data), kWhole);
    EXPECT_EQ(nullptr, r.top) << c.what;
    EXPECT_EQ(c.read_code, r.code) << c.what;
    EXPECT_EQ(nullptr, d.doc.root()) << c.what;
    EXPECT_TRUE(same_stat(d.heap(), before)) << c.what;
    EXPECT_EQ(kAllFlags | (m ? PROP_FLAG_MODE_EXTEND : 0), d.prop()->flags) << c.what;
    SizeResult s = memsize(m, whole_stream(m, c.stream, c.data));
    if (c.size_code)
      EXPECT_EQ(c.size_code, s.code) << c.what;
    else
      EXPECT_GT(s.rc, 0) << c.what;
  }
}

TEST_P(PropertyBinaryModes, AppendDocumentsTakeSameNamedSiblings) {
  const uint32_t m = GetParam();
  std::string stream = entry(m, 1, "r") + entry(m, 1, "item") + bytes({0xfe}) +
                       entry(m, 1, "item") + bytes({0xfe, 0xfe});
  Doc d(m, kAllFlags | PROP_FLAG_APPEND);
  ReadResult r = read_tree(d, whole_stream(m, stream), kWhole);
  ASSERT_NE(nullptr, r.top) << std::hex << r.code;
  EXPECT_EQ("r:1(item:1(),item:1(),)", dump_tree(r.top));
}

// Values go to the nodes in the walk's order (node, its attributes, its
// children), whatever order the node stream lists them in and wherever the
// heap puts the nodes; in pieces too, so values cross refills.
TEST_P(PropertyBinaryModes, ValuesFollowTheWalkWhateverTheStreamOrderAndSlots) {
  const uint32_t m = GetParam();
  const int attr = PROP_TYPE_ATTR, s32 = PROP_TYPE_S32;
  auto text = [](const std::string &t) {
    std::string counted = be32((uint32_t)t.size() + 1) + t + '\0';
    while (counted.size() % 4) counted += '\0';
    return counted;
  };
  struct Case {
    const char *what;
    std::string nodes, data, tree;
    bool free_slots; // two free slots in the heap take the first two nodes
  } cases[] = {
      {"attribute after a child",
       entry(m, 1, "r") + entry(m, s32, "c") + bytes({0xfe}) + entry(m, attr, "k") + bytes({0xfe}),
       text("K") + be32(0x01020304), "r:1@k=K(c:6=04030201(),)", false},
      {"attributes out of name order",
       entry(m, 1, "r") + entry(m, attr, "z") + entry(m, attr, "a") + bytes({0xfe}),
       text("A") + text("Z"), "r:1@a=A@z=Z()", false},
      {"nodes in free slots and below",
       entry(m, 1, "r") + entry(m, s32, "a") + bytes({0xfe}) + entry(m, s32, "b") +
           bytes({0xfe, 0xfe}),
       be32(1) + be32(2), "r:1(a:6=01000000(),b:6=02000000(),)", true},
      {"in the walk's order",
       entry(m, 1, "r") + entry(m, attr, "k") + entry(m, s32, "a") + bytes({0xfe}) +
           entry(m, s32, "b") + bytes({0xfe, 0xfe}),
       text("K") + be32(1) + be32(2), "r:1@k=K(a:6=01000000(),b:6=02000000(),)", false},
  };
  for (const Case &c : cases) {
    for (uint32_t piece : {1u, 7u, 0xffffffffu}) {
      Doc d(m);
      if (c.free_slots) {
        property_error_context ctx = {"test", 0, {}};
        property_node slots[4];
        for (property_node &slot : slots) slot = node_alloc(&ctx, d.heap());
        node_free(m, d.heap(), slots[1]);
        node_free(m, d.heap(), slots[2]);
      }
      ReadResult r = read_tree(d, whole_stream(m, c.nodes, c.data), kWhole, piece);
      ASSERT_NE(nullptr, r.top) << c.what << " " << std::hex << r.code;
      EXPECT_EQ(c.tree, dump_tree(r.top)) << c.what << " in pieces of " << piece;
    }
  }
}

TEST_P(PropertyBinaryModes, MetaLengthMustMatchTheNodeStream) {
  const uint32_t m = GetParam();
  std::string good = whole_stream(m, entry(m, 1, "r") + bytes({0xfe}));
  for (int delta : {-4, 4, 1}) {
    std::string lie = good;
    uint32_t length = (uint8_t)good[7] + delta;
    lie.replace(4, 4, be32(length));
    Doc d(m);
    struct property_heap_stat before;
    property_heap_stat(d.heap(), &before);
    ReadResult r = read_tree(d, lie, kWhole);
    EXPECT_EQ(nullptr, r.top);
    // A longer claim runs into the data section or the end of the input.
    EXPECT_TRUE(r.code == prop_code(KZM_PROP_BIN_METADATA) || r.code == prop_code(KZM_PROP_EOF))
        << delta << " " << std::hex << r.code;
    EXPECT_TRUE(same_stat(d.heap(), before));
    EXPECT_EQ(prop_code(KZM_PROP_BIN_METADATA), memsize(m, lie).code) << delta;
  }
}

TEST_P(PropertyBinaryModes, BrokenDataSectionsAreRefused) {
  const uint32_t m = GetParam();
  std::string nodes = entry(m, 1, "r") + entry(m, PROP_TYPE_STR, "s") + bytes({0xfe}) +
                      entry(m, PROP_TYPE_U8, "b") + bytes({0xfe, 0xfe});
  const int32_t body = prop_code(KZM_PROP_BIN_DATABODY), size = prop_code(KZM_PROP_BIN_SIZE);
  struct Case {
    const char *what;
    std::string data;
    int32_t read_code;
    int32_t size_code;
  } cases[] = {
      {"count above the value limit", be32(0x1000000) + be32(0), size, 0},
      {"count beyond the section", be32(12) + be32(1), body, 0},
      {"section longer than its values", be32(3) + bytes({'a', 'b', 0, 0}) + be32(7) + be32(0),
       body, 0},
      {"section shorter than its words", be32(3), body, body},
  };
  for (const Case &c : cases) {
    Doc d(m);
    struct property_heap_stat before;
    property_heap_stat(d.heap(), &before);
    ReadResult r = read_tree(d, whole_stream(m, nodes, c.data), kWhole);
    EXPECT_EQ(nullptr, r.top) << c.what;
    EXPECT_EQ(c.read_code, r.code) << c.what;
    EXPECT_TRUE(same_stat(d.heap(), before)) << c.what;
    SizeResult s = memsize(m, whole_stream(m, nodes, c.data));
    if (c.size_code)
      EXPECT_EQ(c.size_code, s.code) << c.what;
    else
      EXPECT_GT(s.rc, 0) << c.what;
  }
}

// ---- The size pass ----

TEST(PropertyBinary, SizePassRefusesDocumentsThatLie) {
  const std::string u8 = entry(0, PROP_TYPE_U8, "a") + bytes({0xfe});
  const std::string huge_str = entry(0, PROP_TYPE_STR, "a") + bytes({0xfe});
  struct Case {
    const char *what;
    std::string input;
    int32_t code;
  } cases[] = {
      {"data shorter than the packed word", whole_stream(0, u8, ""), KZM_PROP_BIN_DATABODY},
      {"data length not whole words", meta_part(0, u8) + be32(5) + bytes({5, 0, 0, 0, 0}),
       KZM_PROP_BIN_DATABODY},
      {"data length beyond the input", meta_part(0, huge_str) + be32(0x10000) + be32(0xfff0),
       KZM_PROP_EOF},
      {"data length past what a result can count",
       meta_part(0, huge_str) + be32(0xfffffff0) + be32(0xfffff), KZM_PROP_BIN_SIZE},
      {"meta length beyond the input",
       bytes({0xa0, 0x42, 0, 0xff}) + be32(0xfffffffc) + std::string(400, '\x01'), KZM_PROP_EOF},
      {"name length 37", whole_stream(0, bytes({1, 37}) + std::string(28, 0) + bytes({0xfe})),
       KZM_PROP_BIN_NODENAME},
  };
  for (const Case &c : cases) EXPECT_EQ(prop_code(c.code), memsize(0, c.input).code) << c.what;
}

// ---- Every type, both modes ----

std::string pattern(uint32_t size, uint32_t seed) {
  std::string s(size, 0);
  for (uint32_t i = 0; i < size; ++i) s[i] = (char)(seed * 31 + i * 7 + 1);
  return s;
}

bool is_bool_type(uint32_t type) { return type >= 52 && type <= 56; }

// Every scalar and vector type, arrays, attributes, bin and str; with
// small_counted, also counted values short enough to stay in their node.
property_node every_type_tree(Doc &d, bool small_counted) {
  const uint32_t m = d.mode();
  property_node root = d.add(nullptr, PROP_TYPE_VOID, "root");
  d.add_text(root, PROP_TYPE_ATTR, "version", "1.0.0-test");
  for (uint32_t type = 1; type <= 56; ++type) {
    if (type == PROP_TYPE_BIN || type == PROP_TYPE_STR || type == PROP_TYPE_ATTR) continue;
    uint32_t size = (uint32_t)property_type_size(type);
    std::string value = pattern(size, type);
    if (is_bool_type(type))
      for (char &c : value) c &= 1;
    d.add(root, type, "t" + std::to_string(type), value.data(), size);
  }
  struct Array {
    uint32_t type, count;
  } arrays[] = {{PROP_TYPE_S16, 5}, {PROP_TYPE_U32, 3}, {PROP_TYPE_DOUBLE, 2},
                {PROP_TYPE_IP4, 2}, {PROP_TYPE_U64, 3}, {20 /* 2s32 */, 2},
                {PROP_TYPE_U8, 9},  {PROP_TYPE_BOOL, 6}};
  for (const Array &a : arrays) {
    uint32_t size = a.count * (uint32_t)property_type_size(a.type);
    std::string value = pattern(size, a.type + 100);
    d.add(root, a.type | PROP_TYPE_ARRAY_BIT, "a" + std::to_string(a.type), value.data(), size);
  }
  // An array of the attribute type is an element: it must not pass for an
  // attribute anywhere in the walk.
  d.add(root, PROP_TYPE_ATTR | PROP_TYPE_ARRAY_BIT, "texts", "one\0two\0", 8);
  std::string blob = pattern(37, 9);
  d.add(root, PROP_TYPE_BIN, "blob", blob.data(), blob.size());
  d.add(root, PROP_TYPE_BIN, "empty");
  d.add_text(root, PROP_TYPE_STR, "text", "hello, binary world");
  property_node sub = d.add(root, PROP_TYPE_VOID, "sub");
  d.add_text(sub, PROP_TYPE_ATTR, "name", "subsection");
  d.add_text(sub, PROP_TYPE_ATTR, "id", "identifier");
  d.add_scalar(sub, PROP_TYPE_U8, "leaf", (uint8_t)0x7e);
  property_node deeper = d.add(sub, PROP_TYPE_S32 | PROP_TYPE_ARRAY_BIT, "deeper");
  d.add_text(deeper, PROP_TYPE_ATTR, "unit", "milliseconds");
  d.add_scalar(sub, PROP_TYPE_S16, "after", (int16_t)-2);
  std::string long_name = m ? "n-" + std::string(98, 'x') + ".end" : std::string(36, 'Z');
  d.add_scalar(root, PROP_TYPE_S8, long_name, (int8_t)-1);
  if (small_counted) {
    d.add_text(root, PROP_TYPE_STR, "ab", "ab");
    d.add_text(sub, PROP_TYPE_ATTR, "x", "1");
    uint8_t three[3] = {1, 2, 3};
    d.add(root, PROP_TYPE_BIN, "three", three, 3);
  }
  return root;
}

// The document's own bytes outside the stream area.
std::string document_bytes(Doc &d) {
  const uint8_t *start = reinterpret_cast<const uint8_t *>(d.prop()) + 536;
  property_node anchor = d.doc.anchor();
  return std::string((const char *)start,
                     reinterpret_cast<const uint8_t *>(anchor) + 48 - start);
}

TEST_P(PropertyBinaryModes, EveryTypeRoundTripsAndWritingChangesNothing) {
  const uint32_t m = GetParam();
  Doc d(m);
  property_node root = every_type_tree(d, true);
  const std::string before = document_bytes(d);
  WriteResult w = write_tree(m, root, kWhole);
  ASSERT_GT(w.rc, 0) << std::hex << w.code;
  EXPECT_EQ((int32_t)w.out.size(), w.rc);
  EXPECT_EQ(before, document_bytes(d));
  EXPECT_EQ(0u, w.out.size() % 4);
  for (uint32_t piece : {1u, 7u, 0xffffffffu}) {
    Doc e(m);
    ReadResult r = read_tree(e, w.out, kWhole, piece);
    ASSERT_NE(r.top, nullptr) << std::hex << r.code;
    EXPECT_EQ(w.out.size(), r.consumed);
    EXPECT_EQ(dump_tree(root), dump_tree(r.top));
    EXPECT_EQ(hex(w.out), hex(write_tree(m, r.top, kWhole).out));
  }
}

TEST_P(PropertyBinaryModes, MetaPartThenDataPartRebuildTheTree) {
  const uint32_t m = GetParam();
  Doc d(m);
  property_node root = every_type_tree(d, true);
  WriteResult meta = write_tree(m, root, kMeta), data = write_tree(m, root, kData);
  ASSERT_GT(meta.rc, 0);
  ASSERT_GT(data.rc, 0);
  EXPECT_EQ((int32_t)meta.out.size(), meta.rc);
  EXPECT_EQ((int32_t)data.out.size(), data.rc);
  uint8_t fingerprint[16];
  property_error_context ctx = {"test", 0, {}};
  ASSERT_EQ(0, property_binary_fingerprint(&ctx, m, root, fingerprint, 16));
  EXPECT_EQ(hex(std::string((const char *)fingerprint, 16)), hex(data.out.substr(4, 16)));

  Doc e(m);
  ReadResult r = read_tree(e, meta.out, kMeta);
  ASSERT_NE(r.top, nullptr) << std::hex << r.code;
  EXPECT_EQ(meta.out.size(), r.consumed);
  // Placeholders: fixed types zero-filled, texts empty, plain bin empty.
  uint32_t mode = e.mode();
  for (property_node n = node_first_child(mode, r.top); n; n = node_next(mode, n)) {
    int32_t size = property_type_value_size(n->type);
    uint32_t expected = size >= 0 ? (uint32_t)size : (n->type == PROP_TYPE_BIN ? 0u : 1u);
    EXPECT_EQ(expected, node_size(n)) << node_name_of(n);
    const uint8_t *v = static_cast<const uint8_t *>(node_value(n));
    for (uint32_t i = 0; i < node_size(n); ++i) EXPECT_EQ(0, v[i]);
  }
  EXPECT_EQ(1u, node_size(node_first_attribute(mode, r.top)));

  DataResult dr = read_data(e, r.top, data.out);
  EXPECT_EQ((int32_t)data.out.size() - 4, dr.rc) << std::hex << dr.code;
  EXPECT_EQ(dump_tree(root), dump_tree(r.top));
  EXPECT_TRUE(e.prop()->flags & PROP_FLAG_INPUT_BINARY);
}

TEST_P(PropertyBinaryModes, DataPartFollowsStructureNotValues) {
  const uint32_t m = GetParam();
  struct Change {
    const char *what;
    void (*apply)(Doc &, property_node);
    int32_t code;
  } changes[] = {
      {"value", [](Doc &d, property_node root) {
         property_error_context ctx = {"test", 0, {}};
         property_node first = node_first_child(d.mode(), root);
         node_store_value(&ctx, d.heap(), node_next(d.mode(), first), "\x09", 1);
       }, 0},
      {"name", [](Doc &d, property_node root) {
         property_node first = node_first_child(d.mode(), root);
         property_nodename renamed;
         property_error_context ctx = {"test", 0, {}};
         std::memset(&renamed, 0, sizeof renamed);
         renamed.bytes[24] = first->name.bytes[24];
         nodename_create_temp(&ctx, d.mode(), &renamed, "other", 5);
         nodename_replace(&ctx, d.mode(), d.heap(), &first->name, &renamed);
       }, KZM_PROP_FINGERPRINT_DIFF},
      {"added node", [](Doc &d, property_node root) { d.add(root, PROP_TYPE_VOID, "new"); },
       KZM_PROP_FINGERPRINT_DIFF},
      {"type", [](Doc &d, property_node root) {
         node_first_child(d.mode(), root)->type = PROP_TYPE_S8;
       }, KZM_PROP_FINGERPRINT_DIFF},
  };
  for (const Change &c : changes) {
    Doc d(m);
    property_node root = d.add(nullptr, PROP_TYPE_VOID, "root");
    d.add_scalar(root, PROP_TYPE_U8, "a", (uint8_t)1);
    d.add_scalar(root, PROP_TYPE_U8, "b", (uint8_t)2);
    const std::string data = write_tree(m, root, kData).out;
    const std::string before = dump_tree(root);
    c.apply(d, root);
    DataResult r = read_data(d, root, data);
    if (c.code) {
      EXPECT_EQ(prop_code(c.code), r.code) << c.what;
      EXPECT_EQ(0u, d.prop()->flags & PROP_FLAG_INPUT_BINARY) << c.what;
    } else {
      EXPECT_EQ((int32_t)data.size() - 4, r.rc) << c.what;
      EXPECT_EQ(before, dump_tree(root)) << c.what;
    }
  }
}

TEST(PropertyBinary, DataTooLargeForTheDocumentKeepsTheOldValue) {
  Doc big(0), small(0, kAllFlags, 2048);
  std::string large = pattern(5000, 3);
  property_node source = big.add(nullptr, PROP_TYPE_VOID, "r");
  big.add(source, PROP_TYPE_BIN, "b", large.data(), large.size());
  property_node target = small.add(nullptr, PROP_TYPE_VOID, "r");
  property_node b = small.add(target, PROP_TYPE_BIN, "b", "12345678", 8);
  uint32_t free_before = small.doc.freesize();
  DataResult r = read_data(small, target, write_tree(0, source, kData).out);
  EXPECT_EQ(prop_code(KZM_PROP_MEM_VALUE), r.code);
  EXPECT_EQ(8u, node_size(b));
  EXPECT_EQ(0, std::memcmp(node_value(b), "12345678", 8));
  EXPECT_EQ(free_before, small.doc.freesize());
}

TEST(PropertyBinary, FingerprintNeedsSixteenBytes) {
  Doc d(0);
  property_node top = d.add(nullptr, PROP_TYPE_VOID, "a");
  uint8_t buffer[16];
  property_error_context ctx = {"test", 0, {}};
  EXPECT_EQ(prop_code(KZM_PROP_ARG_BUFSIZE), property_binary_fingerprint(&ctx, 0, top, buffer, 15));
  EXPECT_EQ(15, ctx.args.number[0]);
  EXPECT_EQ(16, ctx.args.number[1]);
  ctx = {"test", 0, {}};
  EXPECT_EQ(prop_code(KZM_PROP_ARG_BUFSIZE),
            property_binary_check_fingerprint(&ctx, 0, top, buffer, 8));
  ctx = {"test", 0, {}};
  ASSERT_EQ(0, property_binary_fingerprint(&ctx, 0, top, buffer, 16));
  EXPECT_EQ(0, property_binary_check_fingerprint(&ctx, 0, top, buffer, 16));
  buffer[15] ^= 1;
  EXPECT_EQ(prop_code(KZM_PROP_FINGERPRINT_DIFF),
            property_binary_check_fingerprint(&ctx, 0, top, buffer, 16));
}

struct Usage {
  uint32_t nodes = 0, values = 0, names = 0;
};

void count_usage(property_error_context *, uint32_t mode, property_node node, int32_t,
                 void *user) {
  Usage *u = static_cast<Usage *>(user);
  u->nodes += 1;
  uint32_t size = node_size(node);
  if (size > 4) u->values += (size + 3) & ~3u;
  if (mode) {
    uint32_t n = nodename_length(&node->name);
    u->names += n < 8 ? 8 : (n + 3) & ~3u;
  }
}

TEST_P(PropertyBinaryModes, SizePassMatchesWhatTheReadTakes) {
  const uint32_t m = GetParam();
  for (bool small_counted : {false, true}) {
    Doc d(m);
    const std::string input = write_tree(m, every_type_tree(d, small_counted), kWhole).out;
    SizeResult s = memsize(m, input, 5);
    ASSERT_EQ((int32_t)input.size(), s.rc) << std::hex << s.code;

    Doc e(m);
    property_heap *heap = e.heap();
    uint32_t data_before = heap->data_top, nodes_before = heap->node_bottom;
    ReadResult r = read_tree(e, input, kWhole);
    ASSERT_NE(r.top, nullptr);
    Usage u;
    property_error_context ctx = {"test", 0, {}};
    node_traverse(&ctx, m, r.top, count_usage, count_usage, nullptr, &u);
    EXPECT_EQ(u.nodes, s.nodes);
    EXPECT_EQ(u.names, s.names);
    EXPECT_EQ(u.nodes * 48, nodes_before - heap->node_bottom);
    // Each block has a 4-byte header; counted values of at most four bytes
    // stay in their node, which the pass cannot tell from the data length.
    uint32_t blocks = 0;
    property_binary_cursor cursor;
    property_binary_begin(&cursor, r.top);
    for (property_node n = r.top; n; n = property_binary_step(m, &cursor))
      blocks += (node_size(n) > 4) + (m ? 1 : 0);
    EXPECT_EQ(u.values + u.names + 4 * blocks, heap->data_top - data_before);
    if (small_counted)
      EXPECT_EQ(u.values + 4 * 3, s.values);
    else
      EXPECT_EQ(u.values, s.values);

    // A document of exactly the reported size holds the read.
    uint32_t size = m ? property_size_extended(s.nodes, s.values, s.names)
                      : property_size_compact(s.nodes, s.values);
    Doc exact(m, kAllFlags, size);
    ASSERT_NE(exact.prop(), nullptr);
    ReadResult fits = read_tree(exact, input, kWhole);
    EXPECT_NE(fits.top, nullptr) << size << " " << std::hex << fits.code;
  }
}

// ---- Cut input ----

TEST_P(PropertyBinaryModes, InputCutAtAnyByteFailsCleanly) {
  const uint32_t m = GetParam();
  Doc d(m);
  property_node root = every_type_tree(d, true);
  const std::string whole = write_tree(m, root, kWhole).out;
  const std::string meta = write_tree(m, root, kMeta).out;
  const std::string data = write_tree(m, root, kData).out;
  Doc e(m);
  struct property_heap_stat before;
  property_heap_stat(e.heap(), &before);
  const int32_t eof = prop_code(KZM_PROP_EOF);
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    ReadResult r = read_tree(e, whole.substr(0, cut), kWhole, 3);
    ASSERT_EQ(nullptr, r.top) << cut;
    ASSERT_EQ(eof, r.code) << cut;
    ASSERT_TRUE(same_stat(e.heap(), before)) << cut;
    ASSERT_EQ(nullptr, e.doc.root());
    ASSERT_EQ(eof, memsize(m, whole.substr(0, cut)).code) << cut;
  }
  for (size_t cut = 0; cut < meta.size(); ++cut) {
    ReadResult r = read_tree(e, meta.substr(0, cut), kMeta);
    ASSERT_EQ(eof, r.code) << cut;
    ASSERT_TRUE(same_stat(e.heap(), before)) << cut;
  }
  ReadResult r = read_tree(e, meta, kMeta);
  ASSERT_NE(nullptr, r.top);
  e.prop()->flags &= ~PROP_FLAG_INPUT_BINARY;
  for (size_t cut = 0; cut < data.size(); ++cut)
    ASSERT_EQ(eof, read_data(e, r.top, data.substr(0, cut)).code) << cut;
  EXPECT_EQ(0u, e.prop()->flags & PROP_FLAG_INPUT_BINARY);
}

// ---- Flags and output failures ----

TEST(PropertyBinary, LockedFlagsStayAsTheyAre) {
  Doc d(0);
  property_node a = d.add_scalar(nullptr, PROP_TYPE_U8, "a", (uint8_t)5);
  const std::string input = write_tree(0, a, kWhole, 0x80).out;
  Doc e(0);
  e.prop()->passcode = 1234;
  uint32_t flags = e.prop()->flags;
  EXPECT_NE(nullptr, read_tree(e, input, kWhole).top);
  EXPECT_EQ(flags, e.prop()->flags);
}

TEST(PropertyBinary, EncodingOutsideTheTableIsAcceptedAndKeptToTableBits) {
  Doc d(0);
  property_node a = d.add_scalar(nullptr, PROP_TYPE_U8, "a", (uint8_t)5);
  std::string input = write_tree(0, a, kWhole, 0x21).out;
  EXPECT_EQ("a04221de", hex(input.substr(0, 4)));
  Doc e(0);
  EXPECT_NE(nullptr, read_tree(e, input, kWhole).top);
  EXPECT_EQ(0x20u, e.prop()->flags & PROP_FLAG_ENCODING);
}

TEST(PropertyBinary, EmptyNodeStreamGivesNoTopAndNoError) {
  Doc d(0);
  ReadResult r = read_tree(d, whole_stream(0, ""), kWhole);
  EXPECT_EQ(nullptr, r.top);
  EXPECT_EQ(0, r.code);
  EXPECT_EQ(16u, r.consumed);
}

TEST(PropertyBinary, RefusedOutputIsAnIoError) {
  Doc d(0);
  property_node root = every_type_tree(d, true);
  for (int32_t limit : {0, 100}) {
    WriteResult w = write_tree(0, root, kWhole, 0xa0, limit);
    EXPECT_EQ(prop_code(KZM_PROP_IO), w.rc) << limit;
    EXPECT_EQ(w.rc, w.code);
  }
}

}  // namespace
