// Documents crossing the three encodings through the exported operations:
// a tree of every type goes XML -> binary -> JSON -> XML and keeps what each
// encoding keeps, a second pass gives the same bytes, the documented
// examples come out byte for byte, and the size query always gives a buffer
// the read fits in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "property/property-fixture.h"
#include "property/property-io-fixture.h"

namespace {

const uint32_t kUtf8 = 160;

std::string write_as(property prop, uint32_t format, property_node node = nullptr) {
  property_set_flag(prop, format, PROP_FLAG_BINARY | PROP_FLAG_JSON);
  MemorySink sink;
  int32_t rc = property_part_write(prop, node, MemorySink::write, sink.bind());
  EXPECT_EQ(rc, (int32_t)sink.data.size()) << "format " << format;
  return sink.data;
}

int32_t read_into(property prop, const std::string &bytes, uint32_t piece = 0xffffffff) {
  MemorySource source;
  source.data = bytes;
  source.piece = piece;
  return property_read(prop, nullptr, MemorySource::read, source.bind());
}

int32_t query_size(const std::string &bytes, bool extended, uint32_t piece = 0xffffffff,
                   uint32_t *nodes = nullptr) {
  MemorySource source;
  source.data = bytes;
  source.piece = piece;
  uint32_t values = 0, names = 0;
  return extended ? property_read_query_memsize_long(MemorySource::read, source.bind(), nodes,
                                                     &values, &names)
                  : property_read_query_memsize(MemorySource::read, source.bind(), nodes,
                                                &values);
}

// Element values that survive every text form: the extremes of integer
// kinds, binary fractions for floating kinds, booleans 0 and 1.
void put_element(uint8_t *out, int32_t kind, int32_t size, int32_t index) {
  int which = index % 3;
  switch (kind) {
    case PROP_TYPE_FLOAT: {
      static const float values[] = {1.5f, -0.25f, 100.125f};
      std::memcpy(out, &values[which], 4);
      return;
    }
    case PROP_TYPE_DOUBLE: {
      static const double values[] = {0.5, -1234.75, 3.0};
      std::memcpy(out, &values[which], 8);
      return;
    }
    case PROP_TYPE_BOOL:
      out[0] = (uint8_t)(index % 2);
      return;
    case PROP_TYPE_IP4: {
      const uint8_t address[] = {192, 168, 0, (uint8_t)(1 + index)};
      std::memcpy(out, address, 4);
      return;
    }
    case PROP_TYPE_TIME: {
      uint32_t t = 1700000000u + (uint32_t)index;
      std::memcpy(out, &t, 4);
      return;
    }
  }
  bool is_signed = kind == PROP_TYPE_S8 || kind == PROP_TYPE_S16 || kind == PROP_TYPE_S32 ||
                   kind == PROP_TYPE_S64;
  uint64_t max = size == 8 ? ~0ull : (1ull << (8 * size)) - 1;
  uint64_t value = (uint64_t)index + 2;
  if (which == 0) value = is_signed ? (max >> 1) + 1 : 0;  // the minimum
  if (which == 1) value = is_signed ? max >> 1 : max;      // the maximum
  std::memcpy(out, &value, (size_t)size);                  // little-endian host
}

std::vector<uint8_t> value_of(uint32_t type, int32_t count) {
  int32_t elem = property_type_elem_size(type), per = property_type_count(type);
  std::vector<uint8_t> bytes((size_t)(elem * per * count));
  for (int32_t i = 0; i < per * count; ++i)
    put_element(&bytes[(size_t)(i * elem)], property_type_elem_kind(type), elem, i);
  return bytes;
}

bool has_fixed_size(uint32_t type) {
  return type != PROP_TYPE_BIN && type != PROP_TYPE_STR && type != PROP_TYPE_ATTR &&
         type != PROP_TYPE_ARRAY;
}

const char kEscapes[] = "a<b&c>]d\"e'f\tg\nh\ri\x01j\x7fk \xc3\xa9 \xe6\x97\xa5";

// Every node type as a value and as an array of three, strings with what
// needs escaping in XML and JSON, attributes, binaries and a void node.
void fill_every_type(property prop) {
  property_node root = property_node_create(prop, nullptr, PROP_TYPE_VOID, "all");
  ASSERT_NE(root, nullptr);
  property_node_create(prop, root, PROP_TYPE_ATTR, "ver@", "2");
  property_node_create(prop, root, PROP_TYPE_ATTR, "esc@", kEscapes);
  property_node_create(prop, root, PROP_TYPE_ATTR, "blank@", "");
  for (uint32_t type = PROP_TYPE_S8; type <= PROP_TYPE_VB; ++type) {
    if (!has_fixed_size(type)) continue;
    std::vector<uint8_t> one = value_of(type, 1), three = value_of(type, 3);
    std::string name = "t" + std::to_string(type);
    property_node node;
    if (type >= PROP_TYPE_S8 && type <= PROP_TYPE_U32) {
      int32_t n = 0;
      std::memcpy(&n, one.data(), one.size());
      if (type == PROP_TYPE_S8) n = (int8_t)n;
      if (type == PROP_TYPE_S16) n = (int16_t)n;
      node = property_node_create(prop, root, type, name.c_str(), n);
    } else if (type == PROP_TYPE_S64 || type == PROP_TYPE_U64) {
      int64_t n;
      std::memcpy(&n, one.data(), 8);
      node = property_node_create(prop, root, type, name.c_str(), n);
    } else if (type == PROP_TYPE_TIME) {
      int32_t n;
      std::memcpy(&n, one.data(), 4);
      node = property_node_create(prop, root, type, name.c_str(), n);
    } else if (type == PROP_TYPE_BOOL) {
      node = property_node_create(prop, root, type, name.c_str(), 1);
    } else {
      node = property_node_create(prop, root, type, name.c_str(), one.data());
    }
    ASSERT_NE(node, nullptr) << name;
    name = "a" + std::to_string(type);
    ASSERT_NE(property_node_create(prop, root, PROP_TYPE_ARRAY, name.c_str(), (int)type,
                                   three.data(), 3),
              nullptr)
        << name;
  }
  const uint8_t bin[] = {0x00, 0x01, 0x7f, 0x80, 0xff};
  property_node_create(prop, root, PROP_TYPE_BIN, "bin", bin, (int)sizeof bin);
  property_node_create(prop, root, PROP_TYPE_BIN, "bin_empty", bin, 0);
  property_node_create(prop, root, PROP_TYPE_STR, "s_esc", kEscapes);
  property_node_create(prop, root, PROP_TYPE_STR, "s_empty", "");
  property_node_create(prop, root, PROP_TYPE_STR, "s_long", std::string(1500, 'x').c_str());
  property_node_create(prop, root, PROP_TYPE_VOID, "empty");
  property_node inner = property_node_create(prop, root, PROP_TYPE_S32, "sub/inner", -5);
  property_node_create(prop, inner, PROP_TYPE_ATTR, "k@", "v");
  property_node_create(prop, inner, PROP_TYPE_U8, "deep", 9);
}

// What a JSON round trip keeps: names, structure, attributes, void nodes and
// bool, str and s32 values (scalars and arrays); other values only by name.
bool json_keeps(uint32_t type) {
  uint32_t base = type & PROP_TYPE_MASK;
  return base == PROP_TYPE_VOID || base == PROP_TYPE_STR || base == PROP_TYPE_BOOL ||
         base == PROP_TYPE_S32;
}

std::string value_text(property_node node) {
  const uint8_t *value = static_cast<const uint8_t *>(property_node_refdata(node));
  std::string out = std::to_string(property_node_type(node)) +
                    (property_node_is_array(node) ? "[]=" : "=");
  for (int32_t i = 0; i < property_node_datasize(node); ++i) out += std::to_string(value[i]) + ".";
  return out;
}

std::string attributes_of(property_node node) {
  std::string out;
  for (property_node a = property_node_traversal(node, PROP_TRAVERSE_ATTR); a;
       a = property_node_traversal(a, PROP_TRAVERSE_NEXT))
    out += "@" + node_name_of(a) + "=" + static_cast<const char *>(property_node_refdata(a));
  return out;
}

// Children by name, in the order each name first appears: JSON writes and
// reads siblings grouped by name.
std::vector<std::pair<std::string, std::vector<property_node>>> children_by_name(
    property_node node) {
  std::vector<std::pair<std::string, std::vector<property_node>>> groups;
  for (property_node c = property_node_traversal(node, PROP_TRAVERSE_CHILD); c;
       c = property_node_traversal(c, PROP_TRAVERSE_NEXT)) {
    std::string name = node_name_of(c);
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const auto &group) { return group.first == name; });
    if (it == groups.end()) groups.push_back({name, {c}});
    else it->second.push_back(c);
  }
  return groups;
}

// Differences between a tree and the same tree after a JSON round trip.
// Nodes of other types may come back regrouped (an array of mixed number
// kinds becomes siblings): only their names are compared.
void compare_json_kept(property_node want, property_node got, std::vector<std::string> *diffs) {
  const std::string where = path_of(want);
  if (attributes_of(want) != attributes_of(got)) diffs->push_back(where + ": attributes");
  if (json_keeps((uint32_t)property_node_type(want)) && value_text(want) != value_text(got))
    diffs->push_back(where + ": " + value_text(want) + " became " + value_text(got));
  auto wanted = children_by_name(want), found = children_by_name(got);
  if (wanted.size() != found.size()) return diffs->push_back(where + ": children");
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (wanted[i].first != found[i].first) diffs->push_back(where + ": " + wanted[i].first);
    else if (wanted[i].second.size() == 1 && found[i].second.size() == 1)
      compare_json_kept(wanted[i].second[0], found[i].second[0], diffs);
    else if (json_keeps((uint32_t)property_node_type(wanted[i].second[0])))
      diffs->push_back(where + ": " + wanted[i].first + " regrouped");
  }
}

std::vector<std::string> json_losses(property_node want, property_node got) {
  std::vector<std::string> diffs;
  compare_json_kept(want, got, &diffs);
  return diffs;
}

const uint32_t kType2u16 = 19;

struct Mode {
  const char *name;
  uint32_t flags;
};

void PrintTo(const Mode &mode, std::ostream *out) { *out << mode.name; }

class PropertyRoundTrip : public ::testing::TestWithParam<Mode> {
 protected:
  // JSON turns arrays of mixed number kinds into same-named siblings.
  uint32_t flags() const { return kAllFlags | PROP_FLAG_APPEND | GetParam().flags | kUtf8; }
  bool extended() const { return GetParam().flags & PROP_FLAG_MODE_EXTEND; }
};

TEST_P(PropertyRoundTrip, EveryTypeThroughXmlBinaryJsonAndBack) {
  PropDoc source(flags(), 1 << 20);
  fill_every_type(source.prop);
  const std::string tree = dump_tree(source.root());

  const std::string xml = write_as(source.prop, 0);
  PropDoc from_xml(flags(), 1 << 20);
  ASSERT_EQ(read_into(from_xml.prop, xml), (int32_t)xml.size()) << xml;
  EXPECT_EQ(dump_tree(from_xml.root()), tree);

  const std::string binary = write_as(from_xml.prop, PROP_FLAG_BINARY);
  EXPECT_EQ((uint8_t)binary[1], extended() ? 0x45 : 0x42);
  EXPECT_EQ((uint8_t)binary[2], kUtf8);
  PropDoc from_binary(flags(), 1 << 20);
  ASSERT_EQ(read_into(from_binary.prop, binary), (int32_t)binary.size());
  EXPECT_EQ(dump_tree(from_binary.root()), tree);
  EXPECT_EQ(write_as(from_binary.prop, PROP_FLAG_BINARY), binary);
  EXPECT_EQ(write_as(from_binary.prop, 0), xml);

  const std::string json = write_as(from_binary.prop, PROP_FLAG_JSON);
  PropDoc from_json(flags(), 1 << 20);
  ASSERT_EQ(read_into(from_json.prop, json), (int32_t)json.rfind('}') + 1) << json;
  EXPECT_EQ(json_losses(source.root(), from_json.root()), std::vector<std::string>{});
  EXPECT_EQ(property_set_flag(from_json.prop, 0, 0) & PROP_FLAG_ENCODING, kUtf8);

  // The second pass through binary and JSON gives the same tree and bytes.
  const std::string xml_again = write_as(from_json.prop, 0);
  PropDoc again(flags(), 1 << 20);
  ASSERT_EQ(read_into(again.prop, xml_again), (int32_t)xml_again.size()) << xml_again;
  EXPECT_EQ(dump_tree(again.root()), dump_tree(from_json.root()));
  const std::string binary_again = write_as(again.prop, PROP_FLAG_BINARY);
  PropDoc again_binary(flags(), 1 << 20);
  ASSERT_EQ(read_into(again_binary.prop, binary_again), (int32_t)binary_again.size());
  const std::string json_again = write_as(again_binary.prop, PROP_FLAG_JSON);
  PropDoc last(flags(), 1 << 20);
  ASSERT_EQ(read_into(last.prop, json_again), (int32_t)json_again.rfind('}') + 1);
  EXPECT_EQ(dump_tree(last.root()), dump_tree(from_json.root()));
  EXPECT_EQ(write_as(last.prop, 0), xml_again);
  EXPECT_EQ(write_as(last.prop, PROP_FLAG_JSON), json_again);
}

// The size query of each encoding of the same tree gives a buffer that
// holds the read, with the input in whole or in pieces of one byte.
TEST_P(PropertyRoundTrip, QueriedSizeIsEnoughForEveryEncoding) {
  PropDoc source(flags(), 1 << 20);
  fill_every_type(source.prop);
  property_node_stat stat;
  ASSERT_GT(property_node_query_stat(source.prop, nullptr, &stat), 0);
  for (uint32_t format : {0u, (uint32_t)PROP_FLAG_BINARY, (uint32_t)PROP_FLAG_JSON}) {
    const std::string bytes = write_as(source.prop, format);
    PropDoc reference(flags(), 1 << 20);
    ASSERT_GT(read_into(reference.prop, bytes), 0);
    for (uint32_t piece : {0xffffffffu, 1u, 7u}) {
      SCOPED_TRACE("format " + std::to_string(format) + " piece " + std::to_string(piece));
      uint32_t nodes = 0;
      int32_t size = query_size(bytes, extended(), piece, &nodes);
      ASSERT_GT(size, 0);
      if (format != PROP_FLAG_JSON) {
        EXPECT_EQ(nodes, stat.node_count);
      }
      std::vector<uint64_t> memory((size_t)size / 8 + 1);
      property prop = property_create(flags(), memory.data(), (uint32_t)size);
      ASSERT_NE(prop, nullptr);
      ASSERT_GT(read_into(prop, bytes, piece), 0) << std::hex << property_get_error(prop);
      EXPECT_EQ(dump_tree(property_search(prop, nullptr, "/all")), dump_tree(reference.root()));
    }
  }
}

// Small documents leave no slack to hide a size pass that counts less than
// the read uses on its way (array elements before their array is joined).
TEST(PropertyRoundTripSize, QueriedSizeIsEnoughForSmallDocuments) {
  const char *const texts[] = {
      "{\"r\": {\"a\": [1, \"x\"]}}",
      "{\"r\": {\"a\": [1, 2, 3]}}",
      "{\"r\": {\"a\": [1, 2, 3, 4, 5, 6, 7, 8]}}",
      "{\"r\": {\"a\": [[1, 2], [3, 4]]}}",
      "{\"r\": {\"b\": [{\"a\": 1}, {\"a\": 2}]}}",
      "{\"r\": {\"a\": [5000000000, 6000000000]}}",
      "{\"r\": {\"a\": \"a string of some length\", \"@b\": \"attribute text\"}}",
      "<r><a __type=\"s32\" __count=\"3\">1 2 3</a><b>text</b></r>",
      "<r a=\"attribute text\"><b __type=\"bin\">0102030405</b></r>",
  };
  for (const char *text : texts) {
    for (bool extended : {false, true}) {
      SCOPED_TRACE(std::string(text) + (extended ? " extended" : " compact"));
      int32_t size = query_size(text, extended);
      ASSERT_GT(size, 0);
      std::vector<uint64_t> memory((size_t)size / 8 + 1);
      uint32_t flags = kAllFlags | (extended ? PROP_FLAG_MODE_EXTEND : 0);
      property prop = property_create(flags, memory.data(), (uint32_t)size);
      ASSERT_NE(prop, nullptr);
      EXPECT_GT(read_into(prop, text), 0) << std::hex << property_get_error(prop);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, PropertyRoundTrip,
                         ::testing::Values(Mode{"compact", 0},
                                           Mode{"extended", PROP_FLAG_MODE_EXTEND}),
                         [](const ::testing::TestParamInfo<Mode> &info) {
                           return std::string(info.param.name);
                         });

// Strings in each declared encoding, with bytes that are characters there
// and bytes that need escaping, go XML -> binary -> XML unchanged.
TEST(PropertyRoundTripEncoding, StringsKeepTheirBytesInEveryEncoding) {
  struct Case {
    uint32_t code;
    const char *text;
  } cases[] = {
      {0, "plain <&> ]\t"},
      {32, "ascii <&>]\t\x01"},
      {64, "caf\xe9 <\xff>"},
      {96, "\xa4\xa2 \x8e\xb1 <]&"},
      {128, "\x82\xa0 \x83\x5d \x95\x5c <]&"},
      {160, "\xe6\x97\xa5\xc3\xa9 <]&\t"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    PropDoc source(kAllFlags | c.code);
    property_node_create(source.prop, nullptr, PROP_TYPE_STR, "r/s", c.text);
    property_node_create(source.prop, nullptr, PROP_TYPE_ATTR, "r/s/a@", c.text);
    const std::string tree = dump_tree(source.root());
    const std::string xml = write_as(source.prop, 0);
    const char *name = property_get_encode_name(c.code);
    EXPECT_EQ(xml.find(std::string("encoding=\"") + (name ? name : "")) != std::string::npos,
              name != nullptr);

    PropDoc from_xml(kAllFlags);
    ASSERT_EQ(read_into(from_xml.prop, xml), (int32_t)xml.size()) << xml;
    EXPECT_EQ(dump_tree(from_xml.root()), tree);
    EXPECT_EQ(property_set_flag(from_xml.prop, 0, 0) & PROP_FLAG_ENCODING, c.code);
    const std::string binary = write_as(from_xml.prop, PROP_FLAG_BINARY);
    EXPECT_EQ((uint8_t)binary[2], c.code);
    EXPECT_EQ((uint8_t)binary[3], c.code ^ 0xff);

    PropDoc from_binary(kAllFlags);
    ASSERT_EQ(read_into(from_binary.prop, binary), (int32_t)binary.size());
    EXPECT_EQ(property_set_flag(from_binary.prop, 0, 0) & PROP_FLAG_ENCODING, c.code);
    EXPECT_EQ(write_as(from_binary.prop, 0), xml);
  }
}

// The documented examples, built through the exported node operations.
TEST(PropertyRoundTripExamples, XmlExampleByteForByte) {
  PropDoc doc(kAllFlags | kUtf8);
  property_node cfg = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "cfg");
  property_node_create(doc.prop, cfg, PROP_TYPE_ATTR, "ver@", "2");
  property_node_create(doc.prop, cfg, PROP_TYPE_S32, "count", 5);
  property_node_create(doc.prop, cfg, PROP_TYPE_STR, "title", "a<b&c");
  const uint16_t pos[] = {3, 4};
  property_node_create(doc.prop, cfg, kType2u16, "pos", pos);
  const uint8_t ids[] = {1, 2, 3};
  property_node_create(doc.prop, cfg, PROP_TYPE_ARRAY, "ids", (int)PROP_TYPE_U8, ids, 3);
  const uint8_t key[] = {0x0a, 0xff};
  property_node_create(doc.prop, cfg, PROP_TYPE_BIN, "key", key, 2);
  property_node_create(doc.prop, cfg, PROP_TYPE_VOID, "empty");
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cfg ver=\"2\">"
      "<count __type=\"s32\">5</count><title __type=\"str\">a&#60;b&#38;c</title>"
      "<pos __type=\"2u16\">3 4</pos><ids __type=\"u8\" __count=\"3\">1 2 3</ids>"
      "<key __type=\"bin\" __size=\"2\">0aff</key><empty></empty></cfg>";
  EXPECT_EQ(write_as(doc.prop, 0), expected);
  EXPECT_EQ(property_query_size(doc.prop), (int32_t)expected.size());
  PropDoc back(kAllFlags);
  ASSERT_EQ(read_into(back.prop, expected), (int32_t)expected.size());
  EXPECT_EQ(dump_tree(back.root()), dump_tree(doc.root()));
  EXPECT_EQ(write_as(back.prop, 0), expected);
}

TEST(PropertyRoundTripExamples, JsonExampleByteForByte) {
  PropDoc doc(kAllFlags | PROP_FLAG_APPEND);
  property_node cfg = property_node_create(doc.prop, nullptr, PROP_TYPE_VOID, "cfg");
  property_node_create(doc.prop, cfg, PROP_TYPE_ATTR, "ver@", "2");
  property_node_create(doc.prop, cfg, PROP_TYPE_S32, "count", 5);
  property_node_create(doc.prop, cfg, PROP_TYPE_U8, "item", 1);
  property_node_create(doc.prop, cfg, PROP_TYPE_U8, "item#1", 2);
  property_node_create(doc.prop, cfg, PROP_TYPE_VOID, "empty");
  const uint16_t pos[] = {3, 4};
  property_node_create(doc.prop, cfg, kType2u16, "pos", pos);
  const std::string expected =
      "{\n"
      "  \"cfg\" : {\n"
      "    \"@ver\" : \"2\",\n"
      "    \"count\" : 5,\n"
      "    \"item\" : [\n"
      "      1,\n"
      "      2\n"
      "    ],\n"
      "    \"empty\" : null,\n"
      "    \"pos\" : [3, 4]\n"
      "  }\n"
      "}\n";
  EXPECT_EQ(write_as(doc.prop, PROP_FLAG_JSON), expected);
  EXPECT_EQ(property_query_size(doc.prop), (int32_t)expected.size());
  // Read back (the bytes consumed end at the closing brace), the two items
  // are one s32 array, written on one line from then on.
  PropDoc back(kAllFlags);
  ASSERT_EQ(read_into(back.prop, expected), (int32_t)expected.size() - 1);
  property_node item = property_search(back.prop, nullptr, "/cfg/item");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(property_node_type(item), PROP_TYPE_S32);
  EXPECT_TRUE(property_node_is_array(item));
  std::string regrouped = expected;
  regrouped.replace(regrouped.find("[\n      1,\n      2\n    ]"), 24, "[1, 2]");
  const std::string second = write_as(back.prop, PROP_FLAG_JSON);
  EXPECT_EQ(second, regrouped);
  PropDoc third(kAllFlags);
  ASSERT_EQ(read_into(third.prop, second), (int32_t)second.size() - 1);
  EXPECT_EQ(write_as(third.prop, PROP_FLAG_JSON), second);
}

TEST(PropertyRoundTripExamples, BinaryExampleByteForByteAndItsSize) {
  PropDoc doc(kAllFlags | PROP_FLAG_BINARY | kUtf8);
  property_node_create(doc.prop, nullptr, PROP_TYPE_U8, "a", 5);
  const std::string expected("\xa0\x42\xa0\x5f\x00\x00\x00\x08\x03\x01\x98\xfe\xff\x00\x00\x00"
                             "\x00\x00\x00\x04\x05\x00\x00\x00",
                             24);
  EXPECT_EQ(write_as(doc.prop, PROP_FLAG_BINARY), expected);
  EXPECT_EQ(property_query_size(doc.prop), 24);

  MemorySource source;
  source.data = expected;
  uint32_t nodes = 99, values = 99;
  // 52 x 1 node + 0 value bytes + 638, rounded down to a multiple of 8.
  EXPECT_EQ(property_read_query_memsize(MemorySource::read, source.bind(), &nodes, &values), 688);
  EXPECT_EQ(nodes, 1u);
  EXPECT_EQ(values, 0u);
  std::vector<uint64_t> memory(688 / 8);
  property prop = property_create(kAllFlags, memory.data(), 688);
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(read_into(prop, expected), 24);
  EXPECT_EQ(write_as(prop, PROP_FLAG_BINARY), expected);
}

}  // namespace
