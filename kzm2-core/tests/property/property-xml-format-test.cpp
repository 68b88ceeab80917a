// XML format of property documents: the writer's exact bytes, the reader's
// mapping of elements, attributes and text to nodes, its refusals (which
// leave the document as it was), the size pass and round trips.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "property/property-format.h"
#include "property/property-fixture.h"
#include "property/property-io-fixture.h"

namespace {

const uint32_t kExtend = PROP_FLAG_MODE_EXTEND;
const uint32_t kNoHeader = PROP_FLAG_XML_NO_HEADER;
// The encoding bits hold multiples of 32; the tests below pair 32 with ASCII, 96 with EUC_JP, 128
// with SHIFT_JIS and 160 with UTF-8.
const uint32_t kUtf8 = 160;

// Free space as the heap's statistics see it: equal before and after a
// failed read when everything the read took went back.
std::string heap_state(property prop) {
  struct property_heap_stat stat;
  property_heap_stat(&prop->heap, &stat);
  // Runs are listed beside bytes, so memory that came back split into more pieces than before also
  // changes the text.
  return "gap " + std::to_string(stat.gap) + " nodes " + std::to_string(stat.free_node_bytes) +
         "/" + std::to_string(stat.free_node_runs) + " data " +
         std::to_string(stat.free_data_bytes) + "/" + std::to_string(stat.free_data_runs);
}

// Takes the node's full stored size, so a string comes back with its terminating zero and expected
// values have to append '\0'. A node without a value gives an empty string.
std::string value_text(property_node node) {
  const char *value = static_cast<const char *>(node_value(node));
  return value ? std::string(value, node_size(node)) : std::string();
}

// The fixture declares a member that takes a vector of these by reference, before the table type
// is defined further down.
struct Refusal;

// Holds one document at a time together with the error context and byte count of the latest read.
// Tests build a tree by hand with add() and add_attr() or by reading text, then compare written
// bytes, a tree dump or an outcome string.
class XmlFormat : public ::testing::Test {
 protected:
  // Each text read in place and through the stream in pieces of 1, 7 and
  // all bytes gives one outcome.
  void expect_in_place_as_streamed(const std::vector<Refusal> &cases);

  // make() replaces this and so destroys the document before it; nodes taken from the old one must
  // not be used afterwards.
  std::unique_ptr<PropDoc> doc;
  // The read and write helpers clear it before they start, so after a call it describes that call
  // alone.
  property_error_context ctx{};
  uint32_t consumed = 0;

  // The default size leaves room to spare. Tests about running out of memory pass a size of their
  // own.
  void make(uint32_t flags, uint32_t size = 256 * 1024) {
    doc = std::make_unique<PropDoc>(kAllFlags | flags, size);
    ASSERT_NE(nullptr, doc->prop);
  }
  // The node functions need it on each call because compact and extended documents store names and
  // links differently.
  uint32_t mode() const { return doc->mode(); }

  property_node read(const std::string &text, uint32_t piece = 0xffffffff) {
    // Source and stream end with this call while the returned tree is still used, so the nodes
    // have to own their names and values.
    MemorySource source;
    source.data = text;
    source.piece = piece;
    property_istream in;
    property_istream_init(&in, MemorySource::read, source.bind());
    ctx = property_error_context{};
    ctx.name = "read";
    // Cleared so that a count left by the previous read cannot pass for this one's.
    consumed = 0;
    return property_read_xml(&ctx, doc->prop, &in, &consumed);
  }

  // From a block of the text's own size, so that a look past its end is
  // caught.
  property_node read_in_place(const std::string &text) {
    ctx = property_error_context{};
    ctx.name = "read";
    consumed = 0;
    // Reading from the std::string itself would hide an overrun of one byte, since a zero follows
    // its text. The block is freed on return, so the tree must not point into it.
    auto bytes = std::make_unique<uint8_t[]>(text.size());
    std::memcpy(bytes.get(), text.data(), text.size());
    return property_read_xml_in_place(&ctx, doc->prop, bytes.get(), (uint32_t)text.size(),
                                      &consumed);
  }

  // What a read into a fresh document gives: the tree, the bytes consumed,
  // the flags it settled and the heap it left, or the error and its culprit.
  std::string outcome(property_node top) {
    // Flags and heap state go into the string for success and failure alike. Two readings
    // therefore match only if they also left the same flags and free space behind.
    property prop = doc->prop;
    std::string flags = " flags " + std::to_string(prop->flags) + " " + heap_state(prop);
    // The low 16 bits of the context's code are the plain KZM_PROP number; prop_code() gives the
    // full value that other tests compare.
    if (!top) return "error " + std::to_string(ctx.code & 0xffff) + " " + arg() + flags;
    return dump_tree(top) + " consumed " + std::to_string(consumed) + flags;
  }

  // The error's argument as the message would show it.
  std::string arg() const {
    // Type, size and count errors reach their culprit through a text pointer. The others keep a
    // copy in the context, which the refusal table shows is cut to 39 characters.
    switch (ctx.code & 0xffff) {
      case KZM_PROP_XML_TYPE:
      case KZM_PROP_XML_SIZE:
      case KZM_PROP_XML_COUNT:
        // A null pointer is replaced here because building a std::string from one is undefined.
        return ctx.args.text[0] ? ctx.args.text[0] : "<null>";
      default:
        return ctx.args.store;
    }
  }

  std::string write(property_node node, uint32_t flags, int32_t *result = nullptr) {
    MemorySink sink;
    property_ostream out;
    // The encoding is needed twice: the stream escapes text by it, and the writer takes it from
    // the flags to name it in the declaration.
    property_ostream_init(&out, flags & PROP_FLAG_ENCODING, MemorySink::write, sink.bind());
    ctx = property_error_context{};
    ctx.name = "write";
    int32_t r = property_write_xml(&ctx, node, &out, flags);
    if (result) {
      *result = r;
    } else {
      // Nothing is flushed here, so the counts agree only if the writer handed over its last
      // partial block itself. Callers that expect an error pass a result pointer and skip this
      // check.
      EXPECT_EQ((int32_t)sink.data.size(), r);
    }
    return sink.data;
  }

  // Reads the text and writes it back without a declaration.
  std::string reread(const std::string &text) {
    property_node root = read(text);
    if (!root) return "error " + std::to_string(ctx.code & 0xffff) + " " + arg();
    // The read settled the encoding bits in the document's flags, so the text goes back out in the
    // encoding it came in.
    std::string out = write(root, kNoHeader | (doc->prop->flags & PROP_FLAG_ENCODING));
    // Freeing the tree lets a test call this many times on one document without filling its heap.
    node_free(mode(), &doc->prop->heap, root);
    return out;
  }

  property_node add(property_node parent, const char *name, uint32_t type,
                    const void *data = nullptr, uint32_t size = 0) {
    // Builds a node by the same steps for both name modes. Without a parent the node stays
    // unlinked, which serves for roots and for attributes that add_attr() links itself.
    property_heap *heap = &doc->prop->heap;
    property_node node = node_alloc(&ctx, heap);
    EXPECT_NE(nullptr, node);
    uint32_t length = (uint32_t)std::strlen(name);
    // An extended name takes space from the heap, which is why that call can fail for memory; a
    // compact one is packed into the node's own field.
    int32_t named = mode() ? nodename_make_extended(&ctx, heap, &node->name, name, length)
                           : nodename_pack(&node->name, name, length);
    EXPECT_EQ(0, named);
    // Size zero stores no value, which is how the empty binary and the empty array below are made.
    if (size) {
      EXPECT_EQ((int32_t)size, node_store_value(&ctx, heap, node, data, size));
    }
    node->type = (uint8_t)type;
    // Inserting after the current last child keeps children in the order of the add() calls. No
    // check for equal names is made here.
    if (parent) node_insert_child(mode(), parent, node, node_last_child(mode(), parent), nullptr);
    return node;
  }

  // The stored value includes its terminating zero, hence the length plus one.
  void add_attr(property_node node, const char *name, const char *value) {
    property_node attr =
        add(nullptr, name, PROP_TYPE_ATTR, value, (uint32_t)std::strlen(value) + 1);
    property_node prev = nullptr, next = nullptr;
    // The name must be new. The failed search still fills in the neighbours between which the
    // attribute belongs, and the insertion relies on them to keep the list in order.
    EXPECT_EQ(nullptr, node_find_attribute(mode(), node, &attr->name, &prev, &next));
    node_insert_attribute(mode(), node, attr, prev, next);
  }
};

// ---- writer ----

const char kExample[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<cfg ver=\"2\">"
    "<count __type=\"s32\">5</count>"
    "<title __type=\"str\">a&#60;b&#38;c</title>"
    "<pos __type=\"2u16\">3 4</pos>"
    "<ids __type=\"u8\" __count=\"3\">1 2 3</ids>"
    "<key __type=\"bin\" __size=\"2\">0aff</key>"
    "<empty></empty>"
    "</cfg>";

TEST_F(XmlFormat, WritesTheExampleTreeByteForByteAndReadsItBack) {
  for (uint32_t flags : {0u, kExtend}) {
    SCOPED_TRACE(flags);
    make(flags | kUtf8);
    property_node cfg = add(nullptr, "cfg", PROP_TYPE_VOID);
    add_attr(cfg, "ver", "2");
    int32_t five = 5;
    add(cfg, "count", PROP_TYPE_S32, &five, 4);
    // Five characters and the terminating zero.
    add(cfg, "title", PROP_TYPE_STR, "a<b&c", 6);
    uint16_t pos[2] = {3, 4};
    // Type 19 is the one named "2u16": two values of two bytes make the four stored.
    add(cfg, "pos", 19, pos, 4);
    uint8_t ids[3] = {1, 2, 3};
    add(cfg, "ids", PROP_TYPE_U8 | PROP_TYPE_ARRAY_BIT, ids, 3);
    add(cfg, "key", PROP_TYPE_BIN, "\x0a\xff", 2);
    add(cfg, "empty", PROP_TYPE_VOID);
    EXPECT_EQ(kExample, write(cfg, doc->prop->flags));

    // Read into the same document, so the hand-built tree and the parsed one exist side by side
    // and can be dumped together.
    property_node again = read(kExample);
    ASSERT_NE(nullptr, again) << std::hex << ctx.code;
    EXPECT_EQ(dump_tree(cfg), dump_tree(again));
    // sizeof counts the literal's terminating zero, which is not part of the text.
    EXPECT_EQ(sizeof kExample - 1, consumed);
  }
}

TEST_F(XmlFormat, WriterDeclarationTypeAttributesAndEmptyValues) {
  make(0);
  property_node root = add(nullptr, "name", PROP_TYPE_VOID);
  EXPECT_EQ("<?xml version=\"1.0\"?><name></name>", write(root, 0));
  EXPECT_EQ("<name></name>", write(root, kNoHeader));
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"SHIFT_JIS\"?><name></name>", write(root, 128));
  // Codes without a name write no encoding.
  EXPECT_EQ("<?xml version=\"1.0\"?><name></name>", write(root, 192));
  add_attr(root, "a", "x");
  EXPECT_EQ("<name a=\"x\"></name>", write(root, kNoHeader));

  property_node bin = add(root, "k", PROP_TYPE_BIN);
  // An empty string still stores one byte, its zero, yet it is written without a size. Binary and
  // array values state theirs even when it is 0.
  property_node str = add(root, "s", PROP_TYPE_STR, "", 1);
  property_node arr = add(root, "n", PROP_TYPE_S32 | PROP_TYPE_ARRAY_BIT);
  // Writing starts at the node given, so a child can be written as a document of its own.
  EXPECT_EQ("<k __type=\"bin\" __size=\"0\"></k>", write(bin, kNoHeader));
  EXPECT_EQ("<s __type=\"str\"></s>", write(str, kNoHeader));
  EXPECT_EQ("<n __type=\"s32\" __count=\"0\"></n>", write(arr, kNoHeader));
  EXPECT_EQ("<name a=\"x\"><k></k><s></s><n></n></name>",
            write(root, kNoHeader | PROP_FLAG_XML_NO_TYPE));
  // Arrays of vectors count whole vectors.
  uint8_t v[6] = {1, 2, 3, 4, 5, 6};
  property_node vec = add(nullptr, "v", 27 /* 3u8 */ | PROP_TYPE_ARRAY_BIT, v, 6);
  EXPECT_EQ("<v __type=\"3u8\" __count=\"2\">1 2 3 4 5 6</v>", write(vec, kNoHeader));
}

TEST_F(XmlFormat, WriterEscapesStringsPerEncodingAndMode) {
  struct Case {
    uint32_t encoding;
    std::string value;
    std::string element;
    // Differs from the element form in the quotes alone: they stay plain between tags but become
    // &#34; and &#39; inside an attribute. Line feed and carriage return stay plain in both.
    std::string attribute;
  } cases[] = {
      {kUtf8, "a<b&c>]d\t\"'\n\r", "a&#60;b&#38;c&#62;&#93;d&#9;\"'\n\r",
       "a&#60;b&#38;c&#62;&#93;d&#9;&#34;&#39;\n\r"},
      {kUtf8, "\xc3\xa9\x7f", "\xc3\xa9&#127;", "\xc3\xa9&#127;"},
      {0, "\xc3\xa9", "&#195;&#169;", "&#195;&#169;"},
      {32, "\xc3\xa9", "&#195;&#169;", "&#195;&#169;"},
      {64, "\xe9", "&#233;", "&#233;"},
      {96, "\xa4\xa2\x8e\xe0", "\xa4\xa2&#142;&#224;", "\xa4\xa2&#142;&#224;"},
      {128, "\x82\xa0\xb1\x82\x7f", "\x82\xa0\xb1&#130;&#127;", "\x82\xa0\xb1&#130;&#127;"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.element);
    // The document and the later write use the same code, so the escaping follows the encoding the
    // value is stored in.
    make(c.encoding);
    property_node root =
        add(nullptr, "s", PROP_TYPE_STR, c.value.c_str(), (uint32_t)c.value.size() + 1);
    add_attr(root, "a", c.value.c_str());
    std::string text = write(root, c.encoding);
    // Reserved attributes come first, then the node's attributes.
    std::string body = "<s __type=\"str\" a=\"" + c.attribute + "\">" + c.element + "</s>";
    // The declaration differs between encodings, so the comparison starts two characters after the
    // position of "?>".
    EXPECT_EQ(body, text.substr(text.find("?>") + 2));
  }
}

TEST_F(XmlFormat, WriterReportsAStreamThatTakesTooLittle) {
  make(0);
  property_node root = add(nullptr, "a", PROP_TYPE_STR, "hello", 6);
  MemorySink sink;
  // The whole text is shorter than one output block, so the stream refuses it when the writer
  // hands over the rest at the end.
  sink.accept_limit = 3;
  property_ostream out;
  property_ostream_init(&out, 0, MemorySink::write, sink.bind());
  property_error_context wctx{};
  EXPECT_EQ(prop_code(KZM_PROP_IO), property_write_xml(&wctx, root, &out, 0));
  // The error has to arrive both as the return value and in the caller's context.
  EXPECT_EQ(prop_code(KZM_PROP_IO), wctx.code);
}

TEST_F(XmlFormat, WritesExtendedNamesAsStored) {
  make(kExtend);
  // 4096 characters is the longest name extended mode takes; the refusal table has one of 4097.
  // The last character is a dot, which compact names do not accept.
  std::string long_name(4096, 'n');
  long_name[0] = 'a';
  long_name[4095] = '.';
  property_node root = add(nullptr, "a.b-c", PROP_TYPE_VOID);
  property_node child = add(root, long_name.c_str(), PROP_TYPE_U8, "\x07", 1);
  add_attr(child, "x-y.z", "1");
  std::string expected =
      "<a.b-c><" + long_name + " __type=\"u8\" x-y.z=\"1\">7</" + long_name + "></a.b-c>";
  EXPECT_EQ(expected, write(root, kNoHeader));
  EXPECT_EQ(expected, reread(expected));
}

// ---- values of every type ----

std::string element_text(uint32_t type, int elements, bool written) {
  // Reduces a vector type to the kind of its elements, so the branches below serve single values,
  // vectors and arrays alike.
  uint32_t kind = (uint32_t)property_type_elem_kind(type);
  if (kind == PROP_TYPE_VOID) return "";
  if (kind == PROP_TYPE_BIN) return "0aff";
  if (kind == PROP_TYPE_STR) return "hi there";
  std::string text;
  for (int i = 1; i <= elements; ++i) {
    if (i > 1) text += " ";
    // Kinds 2, 4, 6 and 8 get a minus at odd positions, so three elements read "-1 2 -3". Reals
    // are given as "1.5" but expected back as "1.500000", which is why the caller says which side
    // it wants.
    if (kind == PROP_TYPE_IP4)
      text += "10.0.0." + std::to_string(i);
    else if (kind == PROP_TYPE_BOOL)
      text += (i % 2) ? "1" : "0";
    else if (kind == PROP_TYPE_FLOAT || kind == PROP_TYPE_DOUBLE)
      text += std::to_string(i) + (written ? ".500000" : ".5");
    else if ((kind == 2 || kind == 4 || kind == 6 || kind == 8) && i % 2)
      text += "-" + std::to_string(i);
    else
      text += std::to_string(i);
  }
  return text;
}

TEST_F(XmlFormat, EveryTypeIsWrittenAndReadByItsName) {
  make(0);
  for (uint32_t type = 1; type <= 56; ++type) {
    // Leaves 54 of the 56 numbers. These two have names that cannot be used as an element's type.
    if (type == PROP_TYPE_ATTR || type == PROP_TYPE_ARRAY) continue;
    std::string name = property_type_name(type);
    SCOPED_TRACE(name);
    // Number of elements in one value of the type, for example 3 for 3u8; an array of two such
    // values then needs 6.
    int per = property_type_count(type);
    // Void is written without a type, and binary with the size of its two bytes "0aff". Other
    // types carry the type alone.
    std::string head = type == PROP_TYPE_VOID  ? "<v>"
                       : type == PROP_TYPE_BIN ? "<v __type=\"bin\" __size=\"2\">"
                                               : "<v __type=\"" + name + "\">";
    std::string expected = head + element_text(type, per, true) + "</v>";
    std::string input = "<v __type=\"" + name + "\">" + element_text(type, per, false) + "</v>";
    property_node root = read(input);
    ASSERT_NE(nullptr, root) << std::hex << ctx.code;
    EXPECT_EQ(type, node_type(root));
    EXPECT_EQ(expected, write(root, kNoHeader));
    node_free(mode(), &doc->prop->heap, root);

    // These three cannot form arrays. The count stands before the type in the text, so the refusal
    // has to wait until both are known.
    if (type == PROP_TYPE_VOID || type == PROP_TYPE_BIN || type == PROP_TYPE_STR) {
      EXPECT_EQ("error " + std::to_string(KZM_PROP_XML_TYPE) + " " + name,
                reread("<v __count=\"2\" __type=\"" + name + "\"></v>"));
      continue;
    }
    // Arrays: two entries of the type, written with their count.
    std::string array =
        "<v __type=\"" + name + "\" __count=\"2\">" + element_text(type, 2 * per, true) + "</v>";
    // The input puts the count first and the expected text puts it second, so the output order
    // does not come from the input.
    EXPECT_EQ(array, reread("<v __count=\"2\" __type=\"" + name + "\">" +
                            element_text(type, 2 * per, false) + "</v>"));
    EXPECT_EQ("<v __type=\"" + name + "\" __count=\"0\"></v>",
              reread("<v __type=\"" + name + "\" __count=\"0\"></v>"));
  }
}

TEST_F(XmlFormat, ReaderAcceptsTheSixtyFiveTypeNamesExactly) {
  make(0);
  std::vector<std::pair<std::string, uint32_t>> names;
  for (uint32_t type = 1; type <= 56; ++type)
    if (type != PROP_TYPE_ATTR && type != PROP_TYPE_ARRAY)
      names.emplace_back(property_type_name(type), type);
  const std::pair<std::string, uint32_t> aliases[] = {
      {"b", 52},  {"binary", 10}, {"d", 15},    {"f", 14},    {"string", 11}, {"vd", 25},
      {"vf", 44}, {"vs32", 40},   {"vs64", 22}, {"vu32", 41}, {"vu64", 23}};
  names.insert(names.end(), std::begin(aliases), std::end(aliases));
  // 54 type names plus the 11 aliases above.
  ASSERT_EQ(65u, names.size());
  for (const auto &entry : names) {
    SCOPED_TRACE(entry.first);
    property_node root = read("<v __type=\"" + entry.first + "\"></v>");
    ASSERT_NE(nullptr, root) << std::hex << ctx.code;
    // An alias leaves no trace of its spelling: the node gets the same number as the full name.
    EXPECT_EQ(entry.second, node_type(root));
    node_free(mode(), &doc->prop->heap, root);
  }
  // The match is exact: upper case, a trailing blank, an extra letter and the empty name are
  // refused, as are the two names the writer's table has but elements may not use.
  for (const char *refused : {"attr", "array", "S32", "x32", "", "s32 ", "bools"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(nullptr, read(std::string("<v __type=\"") + refused + "\"></v>"));
    EXPECT_EQ(prop_code(KZM_PROP_XML_TYPE), ctx.code);
    EXPECT_EQ(refused, arg());
  }
  // A zero byte inside the value does not end the name early.
  EXPECT_EQ(nullptr, read("<v __type=\"s32&#0;\"></v>"));
  EXPECT_EQ(prop_code(KZM_PROP_XML_TYPE), ctx.code);
}

TEST_F(XmlFormat, StringsRoundTripInEveryEncoding) {
  struct Case {
    uint32_t encoding;
    std::string value;
  } cases[] = {
      {0, "a<b&c>]d\t\"'\n\r \xe9\xff"},
      {64, "caf\xe9 \x80"},
      {kUtf8, "\xe3\x81\x82 \xf0\x9f\x98\x80 <&>"},
      {96, "\xa4\xa2 \x8e\xb1 \x8f\xa1\xa1"},
      {128, "\x82\xa0 \xb1 ]]>"},
      {32, "plain \x01\x1f text"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.encoding);
    make(c.encoding);
    property_node root =
        add(nullptr, "s", PROP_TYPE_STR, c.value.c_str(), (uint32_t)c.value.size() + 1);
    add_attr(root, "a", c.value.c_str());
    // Written with its declaration, because the read below learns the encoding from it.
    std::string text = write(root, c.encoding);
    property_node again = read(text);
    ASSERT_NE(nullptr, again) << std::hex << ctx.code << " " << text;
    // The terminating zero is part of the stored value and has to come back as well.
    EXPECT_EQ(c.value + '\0', value_text(again));
    EXPECT_EQ(c.value + '\0', value_text(node_first_attribute(mode(), again)));
    // Writing the tree just read must give the same bytes, so nothing was changed on the way in.
    EXPECT_EQ(text, write(again, c.encoding));
  }
  // An ASCII document refuses a high byte even when it arrives escaped.
  make(32);
  // The reference stands for byte 233, which is above the ASCII range.
  EXPECT_EQ(nullptr, read("<?xml version=\"1.0\" encoding=\"ASCII\"?><s>&#233;</s>"));
  EXPECT_EQ(prop_code(KZM_PROP_XML_TOKEN), ctx.code);
}

// ---- reader mapping ----

TEST_F(XmlFormat, ReservedAttributesInAnyOrderLastOneWins) {
  make(0);
  EXPECT_EQ("<a __type=\"s32\" __count=\"2\">1 2</a>",
            reread("<a __count=\"2\" __type=\"s32\">1 2</a>"));
  // 300 does not fit u8, so this passes only if the content is parsed with the last type given.
  EXPECT_EQ("<a __type=\"u16\" x=\"1\" y=\"2\">300</a>",
            reread("<a x=\"1\" __type=\"u8\" y=\"2\" __type=\"u16\">300</a>"));
  // The last count is 3 but one number is given; the missing elements are zero.
  EXPECT_EQ("<a __type=\"u8\" __count=\"3\">1 0 0</a>",
            reread("<a __count=\"1\" __type=\"u8\" __count=\"3\">1</a>"));
  // The same rule for binary data: one byte given and a final size of 3 leave two zero bytes.
  EXPECT_EQ("<a __type=\"bin\" __size=\"3\">010000</a>",
            reread("<a __size=\"2\" __type=\"bin\" __size=\"3\">01</a>"));
  // A size and a count in the integer text form.
  EXPECT_EQ("<a __type=\"u8\" __count=\"16\">0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0</a>",
            reread("<a __type=\"u8\" __count=\" 0x10\"></a>"));
  // Attributes come back in name order.
  EXPECT_EQ("<a b=\"2\" m=\"3\" z=\"1\"></a>", reread("<a z=\"1\" b=\"2\" m=\"3\"/>"));
}

TEST_F(XmlFormat, UntypedElementsBecomeStringsOnlyForNonSpaceText) {
  make(0);
  // Five cases in one tree: white space alone, text between blanks, an empty tag, CDATA full of
  // markup characters, and a root that has children but no text.
  property_node root = read("<a><w> \n\t\r </w><s> x </s><e/><t><![CDATA[<&>]]></t></a>");
  ASSERT_NE(nullptr, root);
  // The lookups below rely on children being kept in the order of the text.
  property_node w = node_first_child(mode(), root);
  property_node s = node_next(mode(), w);
  property_node e = node_next(mode(), s);
  property_node t = node_next(mode(), e);
  EXPECT_EQ((uint32_t)PROP_TYPE_VOID, node_type(w));
  EXPECT_EQ(0u, node_size(w));
  EXPECT_EQ((uint32_t)PROP_TYPE_STR, node_type(s));
  // Once there is text, the blanks around it are kept: three characters and the zero make four
  // bytes.
  EXPECT_EQ(std::string(" x \0", 4), value_text(s));
  EXPECT_EQ((uint32_t)PROP_TYPE_VOID, node_type(e));
  EXPECT_EQ(std::string("<&>\0", 4), value_text(t));
  // Children alone do not give the root a value.
  EXPECT_EQ((uint32_t)PROP_TYPE_VOID, node_type(root));
  EXPECT_EQ(0u, node_size(root));

  // White space longer than a piece: dropped when alone, kept before text.
  for (size_t blanks : {300u, 700u, 1200u}) {
    SCOPED_TRACE(blanks);
    std::string space(blanks, ' ');
    property_node only = read("<a>" + space + "</a>");
    ASSERT_NE(nullptr, only);
    EXPECT_EQ((uint32_t)PROP_TYPE_VOID, node_type(only));
    EXPECT_EQ(0u, node_size(only));
    // The reader cannot tell what leading blanks are worth until other text follows, so it must
    // still have them by then. With 1200 blanks the value is 1200 + 1 + 1200 + 1 = 2402 bytes.
    property_node text = read("<a>" + space + "x" + space + "</a>");
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(space + "x" + space + '\0', value_text(text));
  }
}

TEST_F(XmlFormat, TextAfterAChildIsIgnoredAndATypedParentIsCleared) {
  make(0);
  // An untyped element gets its value from text before the first child; text and CDATA that come
  // later are dropped.
  EXPECT_EQ("<a><b></b></a>", reread("<a><b/>tail<![CDATA[more]]></a>"));
  // Dirty the memory the next value lands in, then read a typed element
  // whose content starts with a child.
  ASSERT_NE(nullptr, read("<a __type=\"bin\">ffffffffffffffffffffffff</a>"));
  // Gives the dirty memory back, so that a value left unset would show old ff bytes in place of
  // zeros.
  property_heap_reset(&doc->prop->heap, mode());
  // The child comes before any number, so the value stays 0 and the later 5 is ignored.
  EXPECT_EQ("<a __type=\"s64\">0<b></b></a>", reread("<a __type=\"s64\"><b/>5</a>"));
  // One of the two elements was read before the child; the other has to be zero.
  EXPECT_EQ("<a __type=\"2u32\">1 0<b></b></a>", reread("<a __type=\"2u32\">1<b/>5</a>"));
}

TEST_F(XmlFormat, DuplicateSiblingsNeedAppend) {
  make(0);
  // Another element stands between the two, so comparing with the previous sibling alone would
  // miss the duplicate.
  EXPECT_EQ(nullptr, read("<a><b __type=\"u8\">1</b><c/><b/></a>"));
  EXPECT_EQ(prop_code(KZM_PROP_XML_DUPNODE), ctx.code);
  EXPECT_EQ("b", arg());
  // With this flag equal names are allowed, and the two b nodes keep their values and order.
  make(PROP_FLAG_APPEND);
  EXPECT_EQ("<a><b __type=\"u8\">1</b><c></c><b __type=\"u8\">2</b></a>",
            reread("<a><b __type=\"u8\">1</b><c/><b __type=\"u8\">2</b></a>"));
  // Attribute names stay unique either way.
  EXPECT_EQ(nullptr, read("<a x=\"1\" y=\"2\" x=\"3\"/>"));
  EXPECT_EQ(prop_code(KZM_PROP_XML_DUPNODE), ctx.code);
  EXPECT_EQ("x", arg());
}

TEST_F(XmlFormat, LongAttributeValuesAndExtendedNamesArriveInPieces) {
  for (uint32_t flags : {0u, kExtend}) {
    SCOPED_TRACE(flags);
    make(flags);
    std::string value;
    for (int i = 0; i < 1500; ++i) value += (char)('a' + i % 26);
    // Input needs a reference at this place, so the value arrives in parts around it. It is given
    // as "&amp;" and written back as "&#38;", while the node holds a single character.
    value[700] = '&';
    std::string escaped = value.substr(0, 700) + "&amp;" + value.substr(701);
    property_node root = read("<a v=\"" + escaped + "\"/>");
    ASSERT_NE(nullptr, root) << std::hex << ctx.code;
    property_node v = node_first_attribute(mode(), root);
    EXPECT_EQ((uint32_t)PROP_TYPE_ATTR, node_type(v));
    // 1500 characters and the zero, with no seam where the parts were joined.
    EXPECT_EQ(value + '\0', value_text(v));
    EXPECT_EQ("<a v=\"" + value.substr(0, 700) + "&#38;" + value.substr(701) + "\"></a>",
              write(root, kNoHeader));
  }
  make(kExtend);
  // Far beyond the 36 characters of a compact name, for the element, its attribute and its end
  // tag.
  std::string name(150, 'q');
  EXPECT_EQ("<" + name + " " + name + ".x=\"1\"></" + name + ">",
            reread("<" + name + " " + name + ".x=\"1\"></" + name + ">"));
}

// One input and the way it must fail. The tables that compare two readings with each other reuse
// it and leave code and argument unset.
struct Refusal {
  uint32_t flags;
  std::string text;
  // The plain number; the refusal test passes it through prop_code() before comparing.
  int32_t code;
  // Empty means that the argument is not checked.
  std::string arg;
};

std::string repeat(char c, size_t n) { return std::string(n, c); }

// Builds that many elements, each inside the one before and each with a value: depth 2 gives e0
// holding 1 and e1, closed in reverse order.
std::string nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e" + std::to_string(i) + " __type=\"u8\">1";
  for (int i = depth - 1; i >= 0; --i) text += "</e" + std::to_string(i) + ">";
  return text;
}

std::vector<Refusal> refusals() {
  // 37 is one character more than a compact name may have. It is still below the 39 kept for the
  // message, so it is reported whole, while the names of 64 and 100 are cut.
  const std::string n37 = repeat('n', 37), n64 = repeat('m', 64), n100 = repeat('k', 100);
  const std::string e4097 = repeat('e', 4097);
  // One row pairs this name with an end tag of equal length that differs in its last character
  // alone, so the comparison has to reach the end of 4096 bytes.
  std::string e4096 = repeat('e', 4096);
  // The rows cover reserved attributes, duplicates, tags that do not match, name and depth limits,
  // bad values and input that ends early. Later rows fail only after long names and values were
  // taken, so there is something to give back.
  return {
      {0, "<a __type=\"x32\"></a>", KZM_PROP_XML_TYPE, "x32"},
      {0, "<a __foo=\"1\"></a>", KZM_PROP_XML_RESERVED, "__foo"},
      {0, "<a __=\"1\"></a>", KZM_PROP_XML_RESERVED, "__"},
      {0, "<a __size=\"-1\" __type=\"bin\"></a>", KZM_PROP_XML_SIZE, "-1"},
      {0, "<a __size=\"4294967296\"></a>", KZM_PROP_XML_SIZE, "4294967296"},
      {0, "<a __size=\"5" + repeat(' ', 600) + "\"></a>", KZM_PROP_XML_SIZE, ""},
      {0, "<a __count=\"two\"></a>", KZM_PROP_XML_COUNT, "two"},
      {0, "<a __count=\"2\" __type=\"str\"></a>", KZM_PROP_XML_TYPE, "str"},
      {0, "<a __count=\"1\" __type=\"void\"></a>", KZM_PROP_XML_TYPE, "void"},
      {0, "<a x=\"1\"><b/><b/></a>", KZM_PROP_XML_DUPNODE, "b"},
      {0, "<a x=\"1\" x=\"2\"></a>", KZM_PROP_XML_DUPNODE, "x"},
      {0, "<abc></ab>", KZM_PROP_XML_TAG, ""},
      {0, "<ab></abc>", KZM_PROP_XML_TAG, ""},
      {kExtend, "<abc></ab>", KZM_PROP_XML_TAG, ""},
      {kExtend, "<ab></abc>", KZM_PROP_XML_TAG, ""},
      {kExtend, "<" + e4096 + "></" + e4096.substr(1) + "f>", KZM_PROP_XML_TAG, ""},
      {0, "<a-b></a-b>", KZM_PROP_XML_NODENAME, "a-b"},
      {0, "<a></a-b>", KZM_PROP_XML_NODENAME, "a-b"},
      {0, "<a><" + n37 + "/></a>", KZM_PROP_XML_NODENAME, n37.substr(0, 39)},
      {0, "<" + n64 + "/>", KZM_PROP_XML_NODENAME, n64.substr(0, 39)},
      {0, "<" + n100 + "/>", KZM_PROP_XML_NODENAME, n100.substr(0, 39)},
      {0, "<a " + n37 + "=\"1\"/>", KZM_PROP_XML_ATTRNAME, n37.substr(0, 39)},
      {0, "<a x.y=\"1\"/>", KZM_PROP_XML_ATTRNAME, "x.y"},
      {kExtend, "<" + e4097 + "/>", KZM_PROP_XML_NODENAME, e4097.substr(0, 39)},
      {kExtend, "<a " + e4097 + "=\"1\"/>", KZM_PROP_XML_ATTRNAME, e4097.substr(0, 39)},
      {kExtend, "<a\xc3\xa9/>", KZM_PROP_XML_NODENAME, "a\xc3\xa9"},
      {kExtend, "<a><b/><c/><b/></a>", KZM_PROP_XML_DUPNODE, "b"},
      {0, "<a __type=\"u8\">256</a>", KZM_PROP_XML_VALUE, "256"},
      {0, "<a __type=\"s8\">1 2</a>", KZM_PROP_XML_TOOMANY, ""},
      {0, "<a __type=\"bin\" __size=\"2\">010203</a>", KZM_PROP_XML_TOOLONG, ""},
      {0, "<a><b __type=\"str\">x</b><c>", KZM_PROP_EOF, ""},
      {0, "<a v=\"" + repeat('v', 900) + "\"></a><a/>", KZM_PROP_XML_TOKEN, ""},
      {kExtend, "<a " + repeat('x', 100) + "=1/>", KZM_PROP_XML_SYNTAX, ""},
      {kExtend, "<a><" + repeat('l', 100) + "/><" + repeat('l', 100) + "/></a>",
       KZM_PROP_XML_DUPNODE, repeat('l', 39)},
      {0, nested(65), KZM_PROP_XML_TOODEEP, ""},
      {kExtend,
       "<" + repeat('r', 100) + " " + repeat('s', 100) + "=\"" + repeat('v', 900) +
           "\" __type=\"str\">" + repeat('t', 900) + "<c/></" + repeat('r', 99) + ">",
       KZM_PROP_XML_TAG, ""},
  };
}

TEST_F(XmlFormat, RefusalsNameTheCulpritAndReleaseEverything) {
  for (const Refusal &r : refusals()) {
    // Some inputs run to thousands of characters, so the trace shows the beginning.
    SCOPED_TRACE(r.text.substr(0, 60));
    make(r.flags | PROP_FLAG_INPUT_JSON | kUtf8);
    // Something already in the document must survive.
    ASSERT_NE(nullptr, read("<keep __type=\"str\">" + repeat('k', 40) + "</keep>"));
    // Taken after the first read, which uses memory and settles the flags itself; from here on
    // nothing may change.
    std::string before = heap_state(doc->prop);
    uint32_t flags = doc->prop->flags;
    EXPECT_EQ(nullptr, read(r.text));
    EXPECT_EQ(prop_code(r.code), ctx.code);
    if (!r.arg.empty()) {
      EXPECT_EQ(r.arg, arg());
    }
    // Equal free space means that the nodes, names and values taken before the error went back.
    EXPECT_EQ(before, heap_state(doc->prop));
    EXPECT_EQ(flags, doc->prop->flags);
  }
}

TEST_F(XmlFormat, NameLimitsOfBothModes) {
  make(0);
  // The longest compact name, tried as element, attribute and end tag. One more character is
  // refused in the table above.
  std::string n36 = repeat('n', 35) + "Z";
  property_node root = read("<" + n36 + " " + n36 + "=\"1\"></" + n36 + ">");
  ASSERT_NE(nullptr, root);
  EXPECT_EQ(n36, node_name_of(root));
  make(kExtend);
  // The extended limit, ending in a dot, a character compact names refuse.
  std::string e4096 = repeat('e', 4095) + ".";
  root = read("<" + e4096 + " " + e4096 + "=\"1\"></" + e4096 + ">");
  ASSERT_NE(nullptr, root) << std::hex << ctx.code;
  EXPECT_EQ(e4096, node_name_of(root));
  EXPECT_EQ(e4096, node_name_of(node_first_attribute(mode(), root)));
}

TEST_F(XmlFormat, SuccessSettlesTheEncodingFlagsUnlessLocked) {
  struct Case {
    std::string declaration;
    uint32_t encoding;
  } cases[] = {
      {"", 0},
      {"<?xml version=\"1.0\"?>", 0},
      {"<?xml version=\"1.0\" encoding=\"sjis\"?>", 128},
      {"<?xml version=\"1.0\" encoding=\"EUC_JP\"?>", 96},
      {"<?xml version=\"1.0\" encoding='utf8' standalone='yes'?>", 160},
  };
  // Flags unrelated to the encoding or the input format, which a read has to leave alone.
  const uint32_t others = kAllFlags | PROP_FLAG_APPEND | PROP_FLAG_XML_NO_TYPE;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.declaration);
    // Starts from encoding 64 with two input marks set. Even a text without a declaration replaces
    // the 64 by 0, and both marks are gone afterwards.
    make(others | 64 | PROP_FLAG_INPUT_JSON | PROP_FLAG_INPUT_BINARY);
    ASSERT_NE(nullptr, read(c.declaration + "<a/>"));
    EXPECT_EQ(others | c.encoding, doc->prop->flags);

    make(others | 64 | PROP_FLAG_INPUT_BINARY);
    // Once the flags are locked, the read still succeeds but changes none of them, whatever the
    // declaration says.
    ASSERT_EQ(0, property_lock_flag(doc->prop, 77));
    uint32_t locked = doc->prop->flags;
    ASSERT_NE(nullptr, read(c.declaration + "<a/>"));
    EXPECT_EQ(locked, doc->prop->flags);
  }
}

TEST_F(XmlFormat, ConsumedCountsWhatTheLexerTook) {
  make(0);
  // White space and comments after the root count, and so does a zero byte, but nothing behind it:
  // "<a/>", the zero and "rest" give 5. The last row is 3 bytes of mark, 4 of element and 10 of
  // comment.
  const std::pair<std::string, uint32_t> cases[] = {
      {"<a/>", 4},
      {"<a/>\n\n", 6},
      {std::string("<a/>\0rest", 9), 5},
      {"\xef\xbb\xbf<a/><!-- c -->", 17},
  };
  for (const auto &c : cases) {
    ASSERT_NE(nullptr, read(c.first));
    EXPECT_EQ(c.second, consumed);
  }
}

TEST(XmlDetect, LooksAtTheFirstBytesOnly) {
  // A byte order mark may precede the '<' but is not enough alone, and white space in front rules
  // XML out.
  const std::pair<std::string, int32_t> cases[] = {
      {"<a/>", 1}, {"<", 1},  {"\xef\xbb\xbf<a/>", 1}, {" <a/>", 0},         {"\n<a/>", 0},
      {"", 0},     {"{}", 0}, {"\xef\xbb\xbf", 0},     {"\xef\xbb\xbf ", 0}, {"\xef\xbb<", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    MemorySource source;
    source.data = c.first;
    // One byte at a time, so the four bytes of a mark and '<' have to be gathered over several
    // calls.
    source.piece = 1;
    property_istream in;
    property_istream_init(&in, MemorySource::read, source.bind());
    EXPECT_EQ(c.second, property_xml_detect(&in));
    if (!c.first.empty()) {
      // Detection only looks: the first byte is still there for the reader that is chosen next.
      EXPECT_EQ((uint8_t)c.first[0], property_istream_getc(&in));
    }
  }
}

// ---- size pass ----

struct SizeCase {
  std::string text;
  // Elements and attributes both count: the example has seven elements and one attribute, so 8.
  uint32_t nodes;
  // Values of up to four bytes need no data space; longer ones are rounded up to a multiple of
  // four. "abc" with its zero counts 0, "abcd" counts 8, and nine bytes count 12.
  uint32_t data;
  // A short name takes 8 bytes, nine characters take 12 and 72 characters take 72.
  uint32_t names;  // extended mode
  // False where counting succeeds but reading does not: the size pass compares neither sibling
  // names nor end tags.
  bool readable = true;
};

std::vector<SizeCase> size_cases() {
  std::string example = kExample;
  return {
      {"<a></a>", 1, 0, 8},
      {example, 8, 8, 64},
      {"<a __type=\"bin\">00112233445566</a>", 1, 8, 8},
      {"<a __type=\"bin\">0011223344556</a>", 1, 8, 8},
      {"<a __type=\"bin\">00112233</a>", 1, 0, 8},
      {"<a __type=\"bin\" __size=\"9\"></a>", 1, 12, 8},
      {"<a __type=\"str\" __size=\"3\"></a>", 1, 0, 8},
      {"<a __type=\"str\" __size=\"5\">ab</a>", 1, 8, 8},
      {"<a __type=\"str\">abcd</a>", 1, 8, 8},
      {"<a __type=\"str\">abc</a>", 1, 0, 8},
      {"<a __type=\"u16\" __count=\"3\">1 2 3</a>", 1, 8, 8},
      {"<a __type=\"3u8\" __count=\"2\"/>", 1, 8, 8},
      {"<a __type=\"s64\"/>", 1, 8, 8},
      {"<a __type=\"double\" __count=\"0\"/>", 1, 0, 8},
      {"<a __type=\"vu8\"/>", 1, 16, 8},
      {"<a>  x  </a>", 1, 8, 8},
      {"<a>" + repeat(' ', 40) + "</a>", 1, 0, 8},
      {"<a v=\"abcd\" w=\"abc\" __type=\"u8\">1</a>", 3, 8, 24},
      {"<a v=\"" + repeat('v', 600) + "\"/>", 2, 604, 16},
      {"<abcdefghi/>", 1, 0, 12},
      {"<a><b/><b/></a>", 3, 0, 24, false},
      {"<a></b>", 1, 0, 8, false},
      {"<a " + repeat('x', 70) + ".y=\"1\"/>", 2, 0, 8 + 72},
      {"<r>\n  <a __type=\"s32\">1</a>\n  <b>\n    <c __type=\"str\">text</c>\n  </b>\n  <e>" +
           repeat(' ', 30) + "</e>\n</r>\n",
       5, 8, 40},
  };
}

int32_t memsize(const std::string &text, int32_t extended, uint32_t *n, uint32_t *d, uint32_t *s,
                property_error_context *ctx) {
  // Counting uses up its stream, so it gets one of its own and the later read starts again from
  // the text.
  MemorySource source;
  source.data = text;
  property_istream in;
  property_istream_init(&in, MemorySource::read, source.bind());
  *ctx = property_error_context{};
  return property_memsize_xml(ctx, extended, &in, n, d, s);
}

TEST_F(XmlFormat, SizePassCountsWhatTheReadUses) {
  for (const SizeCase &c : size_cases()) {
    for (int32_t extended : {0, 1}) {
      // An attribute name with a dot is legal in extended mode alone; the compact size pass would
      // refuse it.
      if (!extended && c.text.find(".y=") != std::string::npos) continue;
      SCOPED_TRACE(c.text.substr(0, 60) + (extended ? " extended" : " compact"));
      uint32_t nodes = 0, data = 0, names = 0;
      property_error_context sctx;
      ASSERT_EQ(0, memsize(c.text, extended, &nodes, &data, &names, &sctx))
          << std::hex << sctx.code;
      EXPECT_EQ(c.nodes, nodes);
      EXPECT_EQ(c.data, data);
      EXPECT_EQ(extended ? c.names : 0u, names);
      // A document of exactly the size those give reads the text.
      uint32_t size = extended ? property_size_extended(nodes, data, names)
                               : property_size_compact(nodes, data);
      // No byte to spare: if the pass counted too little, the read below would run out of memory.
      make(extended ? kExtend : 0, size);
      EXPECT_EQ(c.readable, read(c.text) != nullptr) << std::hex << ctx.code;
    }
  }
}

TEST_F(XmlFormat, SizePassChecksAttributesOnly) {
  struct Case {
    std::string text;
    int32_t extended;
    // Zero stands for success.
    int32_t code;
  } cases[] = {
      {"<a __type=\"x\"/>", 0, KZM_PROP_XML_TYPE},
      {"<a __foo=\"1\"/>", 0, KZM_PROP_XML_RESERVED},
      {"<a __count=\"1\" __type=\"void\"/>", 0, KZM_PROP_XML_TYPE},
      {"<a __count=\"1\" __type=\"bin\"/>", 0, KZM_PROP_XML_TYPE},
      {"<a __size=\"z\"/>", 0, KZM_PROP_XML_SIZE},
      {"<a __count=\"-2\"/>", 0, KZM_PROP_XML_COUNT},
      {"<a __size=\"5" + repeat(' ', 600) + "\"/>", 0, KZM_PROP_XML_TOOLONG},
      {"<a x-y=\"1\"/>", 0, KZM_PROP_XML_ATTRNAME},
      {"<a x-y=\"1\"/>", 1, 0},
      {"<a " + repeat('x', 37) + "=\"1\"/>", 0, KZM_PROP_XML_ATTRNAME},
      {"<a " + repeat('x', 100) + "=\"1\"/>", 1, 0},
      {"<a " + repeat('x', 4097) + "=\"1\"/>", 1, KZM_PROP_XML_ATTRNAME},
      {"<a-b.c/>", 0, 0},
      {"<a><b/><b/></a>", 0, 0},
      {"<a>", 0, KZM_PROP_EOF},
  };
  // Element names and duplicate siblings pass here although the reader refuses them; attribute
  // names are checked. The size with 600 blanks is too long here, where the reader reports a bad
  // size.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    uint32_t n, d, s;
    property_error_context sctx;
    // Zero is kept apart because prop_code() is meant for errors. Return value and context must
    // agree.
    EXPECT_EQ(c.code ? prop_code(c.code) : 0, memsize(c.text, c.extended, &n, &d, &s, &sctx));
    EXPECT_EQ(c.code ? prop_code(c.code) : 0, sctx.code);
  }
}

TEST_F(XmlFormat, TooSmallDocumentsFailCleanlyUpToTheMeasuredSize) {
  for (int32_t extended : {0, 1}) {
    SCOPED_TRACE(extended);
    // Extended names long enough to arrive in two pieces.
    std::string attr = extended ? repeat('n', 70) : "n", child = extended ? repeat('c', 80) : "c";
    std::string text = "<r a=\"12345\" " + attr + "=\"x\"><" + child +
                       " __type=\"str\">some text here</" + child +
                       "><b __type=\"bin\">00112233445566778899</b>"
                       "<u __type=\"u32\" __count=\"3\">1 2 3</u><w>  word  </w><v/></r>";
    uint32_t nodes = 0, data = 0, names = 0;
    property_error_context sctx;
    ASSERT_EQ(0, memsize(text, extended, &nodes, &data, &names, &sctx));
    uint32_t exact = extended ? property_size_extended(nodes, data, names)
                              : property_size_compact(nodes, data);
    for (uint32_t size = 632; size < exact; size += 8) {
      make(extended ? kExtend : 0, size);
      std::string before = heap_state(doc->prop);
      // A smaller document may still do, since the measured size has to be enough but not the
      // least possible.
      if (read(text)) continue;
      int32_t code = ctx.code & 0xffff;
      // Where memory runs out decides which of the three is reported; another code would blame the
      // text for a lack of space.
      EXPECT_TRUE(code == KZM_PROP_MEM_NODE || code == KZM_PROP_MEM_VALUE ||
                  code == KZM_PROP_MEM_NODENAME)
          << size << " " << std::hex << ctx.code;
      EXPECT_EQ(before, heap_state(doc->prop)) << size;
    }
    make(extended ? kExtend : 0, exact);
    EXPECT_NE(nullptr, read(text)) << std::hex << ctx.code;
  }
}

// ---- round trips ----

const char kRich[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!-- settings -->\n"
    "<root version=\"3\" label='say \"hi\"'>\n"
    "  <net __type=\"ip4\">192.168.0.1</net>\n"
    "  <ratio __type=\"float\">1.5</ratio>\n"
    "  <big __type=\"u64\">18446744073709551615</big>\n"
    "  <neg __type=\"s64\">-9223372036854775808</neg>\n"
    "  <when __type=\"time\">1700000000</when>\n"
    "  <flags __type=\"bool\" __count=\"3\">0 1 1</flags>\n"
    "  <mat __type=\"2d\" __count=\"2\">1 2 3 4</mat>\n"
    "  <blob __type=\"bin\">deadbeef 00 11</blob>\n"
    "  <text __type=\"str\">line one\nline\ttwo &amp; \xe3\x81\x82</text>\n"
    "  <plain>  untyped text  </plain>\n"
    "  <nested><deeper a=\"1\" b=\"\"><leaf __type=\"vs16\">1 -2 3</leaf></deeper></nested>\n"
    "  <empty/>\n"
    "</root>\n";

TEST_F(XmlFormat, WriteReadWriteGivesIdenticalBytes) {
  for (uint32_t flags : {0u, kExtend, (uint32_t)PROP_FLAG_XML_NO_HEADER}) {
    SCOPED_TRACE(flags);
    make(flags);
    property_node first = read(kRich);
    ASSERT_NE(nullptr, first) << std::hex << ctx.code;
    // Kept from the first read, because later reads settle the flags anew and a text without a
    // declaration sets the encoding to 0.
    uint32_t out_flags = doc->prop->flags;
    EXPECT_EQ(kUtf8, out_flags & PROP_FLAG_ENCODING);
    for (uint32_t piece : {1u, 7u}) {
      // The tree must not depend on how the input is cut; at one byte per piece, tags, references
      // and multibyte characters are split.
      property_node slow = read(kRich, piece);
      ASSERT_NE(nullptr, slow) << std::hex << ctx.code;
      EXPECT_EQ(dump_tree(first), dump_tree(slow));
    }
    std::string once = write(first, out_flags);
    property_node second = read(once);
    ASSERT_NE(nullptr, second) << std::hex << ctx.code;
    // Trees are compared as well as bytes: a loss that repeats on each pass would leave the bytes
    // equal.
    EXPECT_EQ(dump_tree(first), dump_tree(second));
    // Without a declaration the encoding is not read back: write with the first one.
    EXPECT_EQ(once, write(second, out_flags));
  }
}

// Items at the edges of what a read in place takes in one scan: spacing,
// quotes, lengths at the piece sizes, many attributes, depth, input that
// ends inside a tag.
std::vector<std::string> plain_edges() {
  // Collects nine attributes, b to j, on a single tag.
  std::string nine = "<r><a";
  for (char c = 'b'; c <= 'j'; ++c) nine += std::string(" ") + c + "='1'";
  std::string deep;
  // 64 levels are the most a document may have. They are never closed, so the input ends at full
  // depth.
  for (int i = 0; i < 64; ++i) deep += "<d>";
  // Accepted and refused texts are mixed without saying which is which; the caller demands the
  // same outcome from both ways of reading. Lengths 511, 512 and 513 stand side by side to catch
  // an error of one.
  return {"<r><a b=\"1\"c='2'/><e  f = 'x\"y'  g=\"p'q\" /></r >",
          "<r><a b=\"1\"/ ></r>",
          "<r><a></a ><a/ ></r>",
          nine + "/></r>",
          "<r><a b='" + repeat('v', 511) + "'/><a b='" + repeat('v', 512) + "'/></r>",
          "<r><a __type='str'>" + repeat('t', 511) + "</a></r>",
          "<r><a __type='str'>" + repeat('t', 512) + "</a><b __type='str'>" + repeat('t', 513) +
              "</b></r>",
          "<r><" + repeat('n', 63) + "/><" + repeat('m', 64) + "/></r>",
          deep,
          "<r>  <a/>text<b>x</b>tail  <c> </c><e>" + repeat(' ', 600) + "</e></r>",
          "<r><a b='1'",
          "<r><a",
          "<r></r",
          "<r><a b='\x01'/></r>",
          "<r><a>\x01</a></r>",
          "<r><a __type='s32'>1 2</a></r>",
          "<r><a __type='s32' __count='2'>-1 7</a><b __type='double'>0.5</b></r>"};
}

void XmlFormat::expect_in_place_as_streamed(const std::vector<Refusal> &cases) {
  for (const Refusal &c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    // Outcomes contain the heap state, so both readings start in a fresh document of the same
    // size.
    make(c.flags | kUtf8, 64 * 1024);
    // Turned into a string at once, because the next make() destroys the document the nodes live
    // in.
    const std::string in_place = outcome(read_in_place(c.text));
    for (uint32_t piece : {1u, 7u, 0xffffffffu}) {
      make(c.flags | kUtf8, 64 * 1024);
      EXPECT_EQ(in_place, outcome(read(c.text, piece))) << "piece " << piece;
    }
  }
}

// Reading in place and reading through the stream, in any piece size, give
// the same tree or the same refusal, valid documents and broken ones alike.
TEST_F(XmlFormat, InPlaceReadGivesWhatTheStreamGives) {
  // Code and argument play no part in this comparison, so the added cases leave them 0 and empty.
  // The wrapping loop fixes its count before it starts, as it appends to the list it reads from.
  std::vector<Refusal> cases = refusals();
  // The same refusals below the root, inside an open parent.
  for (size_t i = 0, n = cases.size(); i < n; ++i)
    cases.push_back({cases[i].flags, "<o>" + cases[i].text + "</o>", 0, ""});
  for (const std::string &text : plain_edges()) {
    cases.push_back({0, text, 0, ""});
    cases.push_back({kExtend, text, 0, ""});
  }
  for (const char *text : {kExample, kRich}) {
    cases.push_back({0, text, 0, ""});
    cases.push_back({kExtend, text, 0, ""});
  }
  // No prefix, a declared encoding, and a byte order mark followed by a comment, an instruction
  // and a document type whose entity contains markup characters.
  const std::string prefixes[] = {
      "", "<?xml version='1.0' encoding='Shift_JIS'?>",
      "\xef\xbb\xbf<!-- lead --><?pi x?><!DOCTYPE r [<!ENTITY e \"<>\">]>"};
  // The same bytes meet different encodings: 82 a0 is one character in Shift_JIS but not in UTF-8.
  // The zero byte is added as a string of its own, because a literal would end there.
  const std::string bodies[] = {
      "<r a='1' b=\"&lt;&#x41;\"><c __type='str'>x<![CDATA[]]]>y]]>z</c></r>" + std::string(1, '\0') +
          "tail",
      "<r><c>\x82\xa0</c></r>", "<r><c>\x82</c></r>", "<r>" + std::string(1100, 'x') + "</r>",
      "<r><c __type='u8' __count='3'>1 2 3</c><c/></r>", "<r", "<r a='1", "<r>&bogus;</r>",
      "<r></r><r/>", "<r>\x01</r>"};
  // Append is set because one body repeats the name c and should get past that point.
  for (const std::string &prefix : prefixes)
    for (const std::string &body : bodies) cases.push_back({PROP_FLAG_APPEND, prefix + body, 0, ""});
  expect_in_place_as_streamed(cases);
}

// Where the one-walk read of text in memory meets its edges: names about
// a word long, empty texts, both quotes, each integer type at and past its
// ends, counted arrays, references, and everything it leaves to the
// grammar (which must leave no trace of the attempt), in both name modes,
// with and without append.
std::vector<std::string> direct_edges() {
  std::vector<std::string> texts;
  // Grows into one document with a sibling for each name length. Compact mode refuses it at 37
  // characters, while extended mode reads on to 63.
  std::string names = "<r>";
  for (size_t n : {1, 7, 8, 9, 15, 16, 17, 36, 37, 63}) {
    // The same length with another last byte; for a length of 1 it is just "m".
    const std::string name = repeat('n', n), other = repeat('n', n - 1) + "m";
    names += "<" + name + " " + repeat('a', n) + "='" + std::to_string(n) + "'>x</" + name + ">";
    // End tags that differ in the last byte, go on longer, stop shorter.
    texts.push_back("<r><" + name + "></" + other + "></r>" + repeat(' ', 20));
    // The blanks leave input behind the end tag, while the text in the next case stops soon after
    // it.
    texts.push_back("<r><" + name + "></" + name + "n></r>" + repeat(' ', 20));
    texts.push_back("<r><" + name + "n></" + name + "></r>");
  }
  texts.push_back(names + "</r>");
  texts.push_back("<abcdefgh></abcdefgi>");
  // An end tag's name and '>' that end the input, a word long or cut short.
  texts.push_back("<abcdefg></abcdefg>");
  // Here the '>' is missing, so the input ends with the name.
  texts.push_back("<abcdefg></abcdefg");
  texts.push_back("<a></a");
  // What may follow an end tag's name: its '>' after white space, or
  // anything else, which it refuses; the input may end there.
  for (const char *after : {" \t\r\n>", " x>", "-", "\x01>", "\xc3\xa9>", "/>", "  "})
    texts.push_back(std::string("<r><a __type='u8'>1</a") + after + "</r>");
  // The input ends in the white space where a '>' may still come.
  texts.push_back("<r><a></a  ");
  // Pairs of type and text. Integer limits stand beside the value one past them, such as -128 and
  // -129 for s8, so both the largest accepted and the first refused number are read.
  const char *typed[][2] = {
      {"s8", "-128"}, {"s8", "127"}, {"s8", "128"}, {"s8", "-129"}, {"u8", "255"},
      {"u8", "256"}, {"u8", "-0"}, {"u8", "-1"}, {"s16", "-32768"}, {"s16", "32768"},
      {"u16", "65535"}, {"u16", "65536"}, {"s32", "-2147483648"}, {"s32", "2147483648"},
      {"u32", "4294967295"}, {"u32", "4294967296"}, {"s64", "-9223372036854775808"},
      {"s64", "9223372036854775807"}, {"s64", "9223372036854775808"},
      {"u64", "18446744073709551615"}, {"u64", "18446744073709551616"}, {"s32", "0x7fffffff"},
      {"s32", "017"}, {"s32", "0"}, {"s32", " \t7\n "}, {"s32", ""}, {"s32", "+1"},
      {"bool", "0"}, {"bool", "1"}, {"bool", "2"}, {"double", "0.125000"}, {"double", "1e400"},
      {"float", "-2.5"}, {"double", "x"}, {"str", ""}, {"str", "a&amp;b&#60;&#x3e;"},
      {"bin", "00ff7A"}, {"bin", "0"}, {"ip4", "10.0.0.1"}, {"time", "7"}, {"s32", "&#49;2"}};
  for (const auto &t : typed) {
    // The second element gives the same type without content and in the other quotes, so each row
    // also covers an empty value.
    texts.push_back(std::string("<r><v __type='") + t[0] + "'>" + t[1] + "</v><e __type=\"" +
                    t[0] + "\"/></r>");
  }
  // Four numbers are given: a count of 4 fits, 0 and 3 are too few, and 5 leaves an element
  // without text.
  for (const char *count : {"0", "3", "4", "5"})
    texts.push_back(std::string("<r><a __type='u16' __count='") + count + "'>1 2 3 65535</a></r>");
  // "abc" takes four bytes with its zero, so the first size fits exactly and the second is too
  // small.
  texts.push_back("<r><a __type='str' __size='4'>abc</a><b __type='str' __size='2'>abc</b></r>");
  // Each hands over to the grammar, some after nodes were made.
  for (const char *tail :
       {"<!-- c -->", "<![CDATA[x]]>", "<?p q?>", "<\xc3\xa9/>", "<a>\xc3\xa9</a>", "<a>\xc3</a>",
        "<a>&#0;</a>", "<a>&#32;</a>", "<a>&#128;</a>", "<a>&#x20ac;</a>", "<a>&nbsp;</a>",
        "<a b='1' b='2'/>", "<a __x='1'/>", "<a __type='nope'/>", "<a></b>", "<a/><a/>",
        "<a>" "\x01" "</a>", "<a b='<'/>"})
    texts.push_back(std::string("<r><k __type='u64'>5</k><t>") + repeat('x', 600) + "</t>" + tail +
                    "</r>");
  // A zero byte ends the document, so the x behind it must not matter. It is added as a string
  // because a literal would stop there.
  texts.push_back("<r/>" + std::string(1, '\0') + "x");
  texts.push_back("<r/> \n");
  texts.push_back("<r/><!-- after -->");
  texts.push_back("<r/>x");
  texts.push_back("  <r/>");
  return texts;
}

// Start tags repeated byte for byte, each after the same tag as before,
// then one that differs from it a little, or that the input cuts short,
// or that is the same but must now be refused.
std::vector<std::string> repeated_tags() {
  std::vector<std::string> texts;
  // Leaves the i element open; the texts below close it after adding one more child.
  const std::string item = "<i><v __type='s32'>7</v>";
  // The left tag is read first and the right one takes its place the second time, with a change in
  // count, quotes, ending, name or content.
  const char *pairs[][2] = {
      {"<w __type='u8' __count='2'>1 2</w>", "<w __type='u8' __count='3'>1 2 3</w>"},
      {"<w __type='s32'>5</w>", "<w __type='s32'/>"},
      {"<w __type='s32'/>", "<w __type='s32'>5</w>"},
      {"<w __type='u8'>1</w>", "<w __type='u8'/1</w>"},
      {"<w __type=\"u8\">1</w>", "<w __type=\"u8'>1</w>"},
      {"<w __type='u8'>1</w>", "<w __type='u8' __count='1'>1</w>"},
      {"<wa __type='u8'>1</wa>", "<wb __type='u8'>1</wb>"},
      {"<w __type='u8' __type='s32'>-1</w>", "<w __type='u8' __type='s32'>-2</w>"},
      {"<w __type='s&#51;2'>-1</w>", "<w __type='s&#51;2'>-2</w>"},
      {"<w a='1'/>", "<w a='1'/>"},
      {"<w __type='u8' a='1'/>", "<w __type='u8' a='1'/>"},
      {"<w/>", "<w></w>"}};
  for (const auto &pair : pairs) {
    // The left tag returns after the changed one, so what was learnt from the change must not
    // spoil it. The three i siblings share a name, so only the runs with append can read the whole
    // text.
    texts.push_back("<r>" + item + pair[0] + "</i>" + item + pair[1] + "</i>" + item + pair[0] +
                    "</i></r>");
  }
  // Cut short at each byte of the tag it looks for, and right after it.
  const std::string start = "<r>" + item + "</i><i><v __type='s32'>";
  // The tag is 16 bytes long, so the cuts go from its '<' alone to the whole tag.
  for (size_t cut = start.size() - 15; cut <= start.size(); ++cut)
    texts.push_back(start.substr(0, cut));
  // Repeated in a parent that already has a child of its name.
  texts.push_back("<r><p><b/></p><a __type='u8'>1</a><q><a __type='u8'>2</a><b/><a __type='u8'>3</a>"
                  "</q></r>");
  // One tag nested in itself up to the depth limit and past it.
  for (size_t depth : {63, 64, 65}) {
    std::string nest;
    for (size_t i = 0; i < depth; ++i) nest += "<d>";
    // The inner element adds a level: with 63 around it, it is the 64th and allowed; with 64 it is
    // the 65th and too deep.
    nest += "<e __type='u8'>1</e>";
    for (size_t i = 0; i < depth; ++i) nest += "</d>";
    texts.push_back(nest);
  }
  return texts;
}

TEST_F(XmlFormat, DirectReadEdgesGiveWhatTheStreamGives) {
  std::vector<std::string> texts = direct_edges();
  // The list is a temporary that lives until the loop ends, so its strings can be moved out.
  for (std::string &text : repeated_tags()) texts.push_back(std::move(text));
  std::vector<Refusal> cases;
  for (const std::string &text : texts)
    for (uint32_t flags : {0u, kExtend, (uint32_t)PROP_FLAG_APPEND, kExtend | PROP_FLAG_APPEND})
      cases.push_back({flags, text, 0, ""});
  expect_in_place_as_streamed(cases);
}

// Whether each child and attribute below node links back to its parent and
// to the one before it, which a dump that walks forwards never follows.
bool links_back(uint32_t mode, property_node node) {
  // Children and attributes form separate lists, so both heads are walked.
  for (property_node first : {node_first_child(mode, node), node_first_attribute(mode, node)}) {
    property_node before = nullptr;
    // The node before the first must be null, so a head that points back at something is caught
    // too.
    for (property_node c = first; c; before = c, c = node_next(mode, c)) {
      if (node_parent(mode, c) != node || node_prev(mode, c) != before) return false;
      // Attributes have no children of their own to follow.
      if (!node_is_attribute(c) && !links_back(mode, c)) return false;
    }
  }
  return true;
}

// An extended document of more nodes than sixteen bits number (siblings
// of distinct names, which a read without append requires), whose links
// therefore need their high halves: parents, previous siblings and
// attributes past that number; then a small one in heaps that run out at
// each allocation of its nodes, names and values.
TEST_F(XmlFormat, InPlaceReadLinksAndFillsTheHeapAsStreamed) {
  // Each of the 1000 parents has 35 children with two attributes: 1 + 1000 * (1 + 35 * 3) = 106001
  // nodes, well past 65536.
  std::string many = "<r>";
  for (int p = 0; p < 1000; ++p) {
    const std::string parent = "p" + std::to_string(p);
    many += "<" + parent + ">";
    for (int i = 0; i < 35; ++i) many += "<a" + std::to_string(i) + " b='1' c='2'/>";
    many += "</" + parent + ">";
  }
  // Comes after the large part, so its nodes have numbers beyond sixteen bits; it adds a value
  // before a child and attributes of different lengths.
  many += "<q>text<c/><d x='1' y='22222'>more</d></q></r>";
  const std::string small = "<r><aa b='1'/><bbbbbbbbb/><c __type='s32'>5</c><d>text</d></r>";
  const struct {
    // Refers to the two strings above, which outlive the table, so the large text is not copied.
    const std::string &text;
    uint32_t first_size, last_size;
  } cases[] = {{many, 8 << 20, 8 << 20}, {small, 700, 1400}};
  // The large text runs at one size. The small one goes from 700 to 1400 in steps of 4, which
  // lands exactly on 1400, the size at which the read must succeed.
  for (const auto &c : cases) {
    for (uint32_t size = c.first_size; size <= c.last_size; size += 4) {
      for (uint32_t flags : {kExtend, kExtend | (uint32_t)PROP_FLAG_APPEND}) {
        SCOPED_TRACE(std::to_string(size) + " " + std::to_string(flags));
        make(flags | kUtf8, size);
        const property_node top = read_in_place(c.text);
        if (size == c.last_size) {
          EXPECT_NE(nullptr, top) << outcome(top);
        }
        // The dump walks forwards, so two readings could share wrong back links unnoticed; they
        // are checked on their own.
        if (top) {
          EXPECT_TRUE(links_back(mode(), top));
        }
        // Has to be built before make() throws the document away.
        const std::string in_place = outcome(top);
        make(flags | kUtf8, size);
        EXPECT_EQ(in_place, outcome(read(c.text)));
      }
    }
  }
}

// Numbers a read in place converts straight from the text, at the edges
// of that conversion and past them into the general parse: each integer
// type at and beyond its ends, with signs, leading zeros and the other
// spellings the general parse settles (hex, octal, '+'), digit counts
// about the 64-bit limit; reals about the 2^53 and 10^22 limits of exact
// conversion, with an exponent, tiny and malformed; counted arrays of each
// small integer type with each of these in them. Each must give the node
// value, or the refusal, of the reading in steps.
std::vector<std::string> number_edges() {
  const std::string integer_types[] = {"s8", "u8", "s16", "u16", "s32", "u32", "s64", "u64", "bool"};
  // Each text is tried with each integer type, so 128 is past the end for s8 but fine for u8.
  // Seventy nines overflow whatever the type.
  const std::string integers[] = {
      "127", "-128", "128", "-129", "255", "256", "32767", "-32768", "32768", "65535", "65536",
      "2147483647", "-2147483648", "2147483648", "4294967295", "4294967296",
      "9223372036854775807", "-9223372036854775808", "9223372036854775808",
      "18446744073709551615", "18446744073709551616", "999999999999999999",
      "-999999999999999999", "1000000000000000000", "0", "-0", "00", "007", "08", "-05", "+5",
      "0x1f", "0X7F", "-0x1", "0x", "-", "", " \t 7 \n", "5x", "5-", "1e3", "1.0", "1 2",
      "000000000000000000000000001", std::string(70, '9')};
  // 9007199254740992 is 2^53; the number after it has no exact double, so rounding shows there.
  // The list also has values beyond the float range, missing digits on either side of the point,
  // and words.
  const std::string reals[] = {
      "0.625000", "-0.625000", "0", "-0", "-0.0", "5.", ".5", "-.5", ".", "-", "", "+1.5",
      "123456789012345", "1234567890123456", "12345678901234567890", "9007199254740992",
      "9007199254740993", "9007199254740993.0", "-9007199254740993", "18014398509481985",
      "0.1234567890123456789", "0.0000000000000000000001", "0.00000000000000000000001",
      "1.2345678901234567890123", "0.3", "2.675", "1e5", "1E5", "1e", "1e-5", "1.5.2", "1,5",
      "4.9e-324", "0.000000000000000000000000000000000000000000000000000000000001",
      "00000000000000000001.5", "340282366920938463463374607431768211456", "3.4028235e38",
      " 2.5 ", "2.5 3.5", "0x10", "inf", "nan"};
  std::vector<std::string> texts;
  // Wraps a text in a typed element below a root and adds it to the list.
  auto value = [&](const std::string &type, const std::string &attributes,
                   const std::string &text) {
    texts.push_back("<r><v __type='" + type + "'" + attributes + ">" + text + "</v></r>");
  };
  for (const std::string &type : integer_types)
    for (const std::string &text : integers) value(type, "", text);
  for (const char *type : {"float", "double"})
    for (const std::string &text : reals) value(type, "", text);
  for (const char *type : {"s8", "u8", "s16", "u16", "s32", "u32"}) {
    // The edge text stands between two good numbers, so an error has to be found in mid-array. The
    // empty text leaves two numbers for a count of 3, and "1 2" makes four.
    for (const std::string &text : integers) value(type, " __count='3'", "1 " + text + " 3");
    // Four numbers with plain and mixed spacing, then three, five, none, and a lone blank.
    for (const char *text : {"5 1 2 3", " 5\t1\n2 3 ", "5 1 2", "5 1 2 3 4", "", " "})
      value(type, " __count='4'", text);
  }
  return texts;
}

TEST_F(XmlFormat, TypedNumbersReadInPlaceAsStreamed) {
  std::vector<Refusal> cases;
  // The names are one letter long and no siblings repeat, so flags of 0 are enough; the value
  // conversion is what differs between cases.
  for (const std::string &text : number_edges()) cases.push_back({0, text, 0, ""});
  expect_in_place_as_streamed(cases);
}

}  // namespace
