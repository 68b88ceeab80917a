// Whole-document operations: reading with format recognition, insert reads,
// writing by the format flags, the split binary transfer, size queries, and
// documents in memory and in files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kzm-fs.h"
#include "kzm-memfs.h"
#include "kzm-printf.h"
#include "kzm-time.h"
#include "kzm-vfs.h"
#include "logger/logger-fixture.h"
#include "time/time-api.h"
#include "boot/boot-config.h"
#include "property/property-held-file.h"
#include "property/property-fixture.h"
#include "property/property-io-fixture.h"

namespace {

// Both codes pair the property module number with a general system code. The tests expect them for
// a missing document, node or callback, while errors found while working on a document are
// compared with prop_code() values.
const int32_t kBadDescriptor = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_BADF);
const int32_t kBadArgument = KZM_ERROR(KZM_EMOD_PROPERTY, KZM_SC_INVAL);
// The two marks a read leaves in the flags to record which format it met. XML has no mark of its
// own, so a masked value of 0 stands for XML.
const uint32_t kInputFlags = PROP_FLAG_INPUT_BINARY | PROP_FLAG_INPUT_JSON;

// Reads text through the callback interface and returns property_read()'s result: the bytes
// consumed, or a negative code. With node null the whole document is replaced; otherwise *node is
// replaced and updated, and prop may then be null. A small piece makes the text arrive in several
// steps, so tokens get split between calls. The source is a local, so its context must not be used
// after the return.
int32_t read_text(property prop, property_node *node, const std::string &text,
                  uint32_t piece = 0xffffffff) {
  MemorySource source;
  source.data = text;
  source.piece = piece;
  return property_read(prop, node, MemorySource::read, source.bind());
}

// The document (or node's subtree) as its flags write it; the result code
// goes to *rc.
std::string written(property prop, property_node node = nullptr, int32_t *rc = nullptr) {
  // The sink's bytes are returned even when the write failed, so a caller that cares about success
  // has to pass rc. With a node given, prop may be null.
  MemorySink sink;
  int32_t result = property_part_write(prop, node, MemorySink::write, sink.bind());
  if (rc) *rc = result;
  return sink.data;
}

// A small tree of several types: r(@v, a:s32, s:str, b:u8, list(i, i), e:void).
void fill(property prop) {
  // The trailing "@" makes v an attribute of r. The path also brings r itself into being, as
  // nothing created it before.
  property_node_create(prop, nullptr, PROP_TYPE_ATTR, "r/v@", "2");
  property_node_create(prop, nullptr, PROP_TYPE_S32, "r/a", -7);
  property_node_create(prop, nullptr, PROP_TYPE_STR, "r/s", "a<b");
  property_node_create(prop, nullptr, PROP_TYPE_U8, "r/b", 200);
  property_node_create(prop, nullptr, PROP_TYPE_U16, "r/list/i", 1);
  // "#1" addresses the second sibling named i, counting from 0. Together with r, v, a, s, b, the
  // list and e this makes nine nodes, a total the size tests rely on.
  property_node_create(prop, nullptr, PROP_TYPE_U16, "r/list/i#1", 2);
  property_node_create(prop, nullptr, PROP_TYPE_VOID, "r/e");
}

// Documents that a test both fills and reads into use this set; plain kAllFlags lacks
// PROP_FLAG_APPEND unless it is added here.
const uint32_t kAppendFlags = kAllFlags | PROP_FLAG_APPEND;

// Gives fill()'s tree as a binary stream. Passing PROP_FLAG_MODE_EXTEND gives the extended form,
// which a compact document refuses with KZM_PROP_BIN_MAGIC.
std::string binary_of(uint32_t extra_flags = 0) {
  PropDoc doc(kAppendFlags | PROP_FLAG_BINARY | extra_flags);
  fill(doc.prop);
  return written(doc.prop);
}

// fill()'s tree after a trip through JSON: numbers are s32, same-named
// siblings one array.
const char kJsonTree[] =
    "r:1@v=2(a:6=f9ffffff(),s:11=613c6200(),b:6=c8000000(),list:1(i:70=0100000002000000(),),"
    "e:1(),)";

// Two typed children, so a dump shows both width and value: -7 as s32 is f9ffffff and 5 as u8 is
// 05, low byte first.
const char kXml[] = "<r v=\"2\"><a __type=\"s32\">-7</a><n __type=\"u8\">5</n></r>";
const char kJson[] = "{\"r\":{\"a\":3}}";

// Each input goes into a fresh document, and the test then checks the result code, the stored
// error, the root and the flags. The format must be judged from the bytes alone.
TEST(PropertyDocumentRead, FormatComesFromTheContent) {
  std::string bom = "\xef\xbb\xbf" + std::string(kXml);
  // With 511 spaces the brace is at offset 511, the last of the first 512 bytes, and is still
  // found. One more space in the next string moves it to offset 512, and the input counts as
  // unknown.
  std::string json_511 = std::string(511, ' ') + "{\"r\":\"x\"}";
  std::string json_512 = std::string(512, ' ') + "{\"r\":\"x\"}";
  std::string extended_binary = binary_of(PROP_FLAG_MODE_EXTEND);
  struct Case {
    const char *what;
    std::string input;
    // Success is written as 0 here although the read returns a positive byte count; the loop only
    // tests the sign.
    int32_t result;  // 0: read succeeds
    // The input marks expected after the read, 0 for XML. Rows that fail never compare this field.
    uint32_t input_flags;
  } const cases[] = {
      {"xml", kXml, 0, 0},
      {"xml after a byte order mark", bom, 0, 0},
      {"binary", binary_of(), 0, PROP_FLAG_INPUT_BINARY},
      {"json after white space", " \t\r\n" + std::string(kJson), 0, PROP_FLAG_INPUT_JSON},
      {"json within 512 bytes", json_511, 0, PROP_FLAG_INPUT_JSON},
      {"json starting too late", json_512, prop_code(KZM_PROP_UNKNOWN_FORMAT), 0},
      {"white space before '<'", std::string(" ") + kXml, prop_code(KZM_PROP_UNKNOWN_FORMAT), 0},
      {"empty input", "", prop_code(KZM_PROP_UNKNOWN_FORMAT), 0},
      {"plain text", "r=1", prop_code(KZM_PROP_UNKNOWN_FORMAT), 0},
      {"binary of the other mode", extended_binary, prop_code(KZM_PROP_BIN_MAGIC), 0},
      {"broken xml", "<r><a></r>", prop_code(KZM_PROP_XML_TAG), 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Output flags and a stale input mark must not steer the reader.
    PropDoc doc(kAppendFlags | PROP_FLAG_BINARY | PROP_FLAG_INPUT_JSON);
    // A piece of 7 is shorter than the byte order mark plus the first tag, and far shorter than
    // the 512-byte search for JSON, so recognition has to work across several callback calls.
    int32_t rc = read_text(doc.prop, nullptr, c.input, 7);
    if (c.result < 0) {
      EXPECT_EQ(rc, c.result);
      // A failed read both returns its code and keeps it in the document, and leaves no half-built
      // root behind.
      EXPECT_EQ(property_get_error(doc.prop), c.result);
      EXPECT_EQ(doc.root(), nullptr);
      continue;
    }
    EXPECT_GT(rc, 0);
    ASSERT_NE(doc.root(), nullptr);
    EXPECT_EQ(property_get_error(doc.prop), 0);
    // Setting nothing and clearing nothing turns property_set_flag() into a plain query of the
    // current flags.
    uint32_t flags = property_set_flag(doc.prop, 0, 0);
    EXPECT_EQ(flags & kInputFlags, c.input_flags);
    // The read may change only the input marks and the encoding bits. The output format flag has
    // to survive even when the input was XML or JSON.
    EXPECT_EQ(flags & ~(kInputFlags | PROP_FLAG_ENCODING), kAppendFlags | PROP_FLAG_BINARY);
  }
}

// Covers a read over an existing tree and then a write and read back in each of the three formats.
TEST(PropertyDocumentRead, WholeReadReplacesTheDocumentAndCountsBytes) {
  PropDoc doc(kAllFlags);
  fill(doc.prop);
  // The document already has the root r, so adding a second top-level node fails. The error stays
  // set, which the next read has to clear.
  property_node_create(doc.prop, nullptr, PROP_TYPE_S32, "x", 1);  // sticky error
  ASSERT_NE(property_get_error(doc.prop), 0);
  EXPECT_EQ(read_text(doc.prop, nullptr, kXml), (int32_t)std::strlen(kXml));
  EXPECT_EQ(property_get_error(doc.prop), 0);
  EXPECT_EQ(dump_tree(doc.root()), "r:1@v=2(a:6=f9ffffff(),n:3=05(),)");

  // Round trips through each output format: the same tree (JSON keeps no
  // types, so the same text), and the writer's format noted for writing
  // back. A JSON read ends at the closing brace.
  PropDoc source(kAppendFlags);
  fill(source.prop);
  // 0 selects XML, since that is the output when neither the binary nor the JSON flag is set.
  for (uint32_t format : {0u, (uint32_t)PROP_FLAG_BINARY, (uint32_t)PROP_FLAG_JSON}) {
    SCOPED_TRACE(format);
    // The format bit is in both the set and the clear mask. Setting wins, so for binary the JSON
    // bit goes off and the binary bit ends up on; for 0 both go off.
    property_set_flag(source.prop, format, PROP_FLAG_BINARY | PROP_FLAG_JSON);
    int32_t size = 0;
    std::string text = written(source.prop, nullptr, &size);
    EXPECT_EQ(size, (int32_t)text.size());
    // The size query must agree with a real write byte for byte, because callers use it to size
    // their buffers.
    EXPECT_EQ(property_query_size(source.prop), size);
    PropDoc copy(kAppendFlags);
    // XML and binary are consumed to the last byte. Anything the JSON writer puts after the final
    // brace is left unread, so the expected count stops there.
    size_t consumed = format == PROP_FLAG_JSON ? text.rfind('}') + 1 : text.size();
    EXPECT_EQ(read_text(copy.prop, nullptr, text, 5), (int32_t)consumed);
    EXPECT_EQ(property_mode_input_type(copy.prop), format);
    // JSON loses the types: u8 200 comes back as the s32 c8000000, and the two u16 nodes i become
    // one array. It is therefore compared with the fixed text, the other formats with the source
    // tree.
    EXPECT_EQ(dump_tree(copy.root()),
              format == PROP_FLAG_JSON ? kJsonTree : dump_tree(source.root()));
  }
}

// An insert read swaps one node for the root of the text that is read, and the caller's node
// pointer moves on to the replacement.
TEST(PropertyDocumentRead, InsertReadReplacesTheNodeInPlace) {
  PropDoc doc(kAppendFlags);
  fill(doc.prop);
  property_node node = property_search(doc.prop, nullptr, "r/s");
  ASSERT_NE(node, nullptr);
  // No document is passed, so it has to be found from the node. The result is the length of the
  // text: 5 for <new>, 15 for the x tag, 1 for the digit, 4 and 6 for the end tags, 31 in all.
  EXPECT_EQ(read_text(nullptr, &node, "<new><x __type=\"u8\">9</x></new>"), 31);
  EXPECT_EQ(path_of(node), "/r/new");
  // The node new stands between a and b, exactly where s was, so the read does not append it at
  // the end of r.
  EXPECT_EQ(dump_tree(doc.root()),
            "r:1@v=2(a:6=f9ffffff(),new:1(x:3=09(),),b:3=c8(),list:1(i:5=0100(),i:5=0200(),),"
            "e:1(),)");
  // Replacing the root, and the first and last children, keeps the links.
  property_node first = property_search(doc.prop, nullptr, "r/a");
  EXPECT_GT(read_text(doc.prop, &first, "<f/>"), 0);
  property_node last = property_search(doc.prop, nullptr, "r/e");
  EXPECT_GT(read_text(doc.prop, &last, "<l/>"), 0);
  // The attribute v also belongs to r but does not count as a sibling, so f has nothing before it.
  EXPECT_EQ(property_node_traversal(first, PROP_TRAVERSE_PREV), nullptr);
  EXPECT_EQ(property_node_traversal(last, PROP_TRAVERSE_NEXT), nullptr);
  // Asking the last child for its first sibling goes through the parent or the sibling links, so a
  // link left pointing at the removed a would show here.
  EXPECT_EQ(path_of(property_node_traversal(last, PROP_TRAVERSE_FIRST)), "/r/f");
  property_node root = doc.root();
  // The root has no parent or siblings to link to, so the document's own notion of its root has to
  // change along with the caller's pointer.
  EXPECT_GT(read_text(doc.prop, &root, "<top/>"), 0);
  EXPECT_EQ(dump_tree(doc.root()), "top:1()");
  EXPECT_EQ(root, doc.root());
}

// Each row fails at a different stage: while parsing, at the end of the input, on recognition, on
// the target, or on running out of space. In each case the tree, the node pointer and the free
// space must be as before.
TEST(PropertyDocumentRead, FailedInsertReadLeavesTheDocumentAsItWas) {
  struct Case {
    const char *what;
    const char *target;
    std::string input;
    int32_t result;
  } const cases[] = {
      {"broken xml", "r/list", "<x><y></x>", prop_code(KZM_PROP_XML_TAG)},
      {"xml cut short", "r/list", "<x><y __type=\"u8\">1</y>", prop_code(KZM_PROP_EOF)},
      {"unknown format", "r/list", "x", prop_code(KZM_PROP_UNKNOWN_FORMAT)},
      {"attribute target", "r/v@", "<x/>", prop_code(KZM_PROP_PERM_READ_ATTR)},
      {"too big for the document", "r/b", "<x>" + std::string(70000, 'z') + "</x>",
       prop_code(KZM_PROP_MEM_VALUE)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // 8192 bytes hold fill()'s tree with room to spare but not the value of 70000 characters. The
    // log flag makes the failure produce the line checked at the end.
    PropDoc doc(kAppendFlags | PROP_FLAG_LOG_ERROR, 8192);
    fill(doc.prop);
    std::string before = dump_tree(doc.root());
    // Heap figures are taken as well as the dump, because nodes that were built and then abandoned
    // would be invisible in the tree but still use up space.
    struct property_heap_stat heap_before, heap_after;
    property_heap_stat(&doc.prop->heap, &heap_before);
    property_node node = property_search(doc.prop, nullptr, c.target);
    property_node kept = node;
    PropLogCapture log;
    int32_t rc = read_text(nullptr, &node, c.input, 64);
    // For these two inputs only failure is required, and the code actually returned is then
    // checked against the stored one further down.
    if (c.result == prop_code(KZM_PROP_EOF) || c.result == prop_code(KZM_PROP_MEM_VALUE))
      EXPECT_LT(rc, 0) << std::hex << rc;
    else
      EXPECT_EQ(rc, c.result);
    EXPECT_EQ(node, kept);
    EXPECT_EQ(dump_tree(doc.root()), before);
    property_heap_stat(&doc.prop->heap, &heap_after);
    // The three figures are compared as a sum. Space taken from the gap during the failed read may
    // come back through a free list, which changes the parts but not the total.
    EXPECT_EQ(heap_after.gap + heap_after.free_node_bytes + heap_after.free_data_bytes,
              heap_before.gap + heap_before.free_node_bytes + heap_before.free_data_bytes);
    EXPECT_EQ(property_get_error(doc.prop), rc);
    // Exactly one line per failure, so the inner steps must not log the same error again.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("W:prop: property_read: ", 0), 0u) << log.lines[0];
  }
}

// Bad arguments are caught before the callback runs and before the document is touched. Each
// refused call logs one line, and the list at the end has them in call order.
TEST(PropertyDocumentRead, NullArgumentsAreRefusedBeforeAnythingChanges) {
  PropDoc doc(kAllFlags);
  fill(doc.prop);
  std::string before = dump_tree(doc.root());
  MemorySource source;
  source.data = kXml;
  uint32_t context = source.bind();
  property_node none = nullptr;
  char fingerprint[16];
  PropLogCapture log;
  EXPECT_EQ(property_read(doc.prop, nullptr, nullptr, context), kBadArgument);
  EXPECT_EQ(property_read(nullptr, nullptr, MemorySource::read, context), kBadDescriptor);
  // A node pointer that is given but holds null is refused even though the document is valid; it
  // is not taken as a request to read the whole document.
  EXPECT_EQ(property_read(doc.prop, &none, MemorySource::read, context), kBadDescriptor);
  EXPECT_EQ(property_read_meta(nullptr, nullptr, MemorySource::read, context), kBadDescriptor);
  EXPECT_EQ(property_read_data(doc.prop, nullptr, nullptr, context), kBadArgument);
  EXPECT_EQ(property_read_data(nullptr, nullptr, MemorySource::read, context), kBadDescriptor);
  EXPECT_EQ(property_part_write(nullptr, nullptr, MemorySink::write, 2), kBadDescriptor);
  // The callback is null here too, yet the missing document is what gets reported: for writes a
  // null callback is allowed and just yields the size.
  EXPECT_EQ(property_part_write_meta(nullptr, nullptr, nullptr, 2), kBadDescriptor);
  EXPECT_EQ(property_part_write_data(nullptr, nullptr, nullptr, 2, nullptr, 0), kBadDescriptor);
  EXPECT_EQ(property_query_size(nullptr), kBadDescriptor);
  EXPECT_EQ(property_get_fingerprint(doc.prop, nullptr, nullptr, 16), kBadArgument);
  EXPECT_EQ(property_get_fingerprint(nullptr, nullptr, fingerprint, 16), kBadDescriptor);
  EXPECT_EQ(property_read_query_memsize(nullptr, context, nullptr, nullptr), kBadArgument);
  EXPECT_EQ(property_read_query_memsize_long(nullptr, context, nullptr, nullptr, nullptr),
            kBadArgument);
  EXPECT_EQ(source.calls, 0);
  EXPECT_EQ(dump_tree(doc.root()), before);
  // Argument errors go to the caller and the log only. They do not set the document's own error,
  // so later calls on it are unaffected.
  EXPECT_EQ(property_get_error(doc.prop), 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "W:property: read: read_func==NULL",
                           "W:property: read: prop==NULL and node==NULL",
                           "W:property: read: node==NULL",
                           "W:property: read_meta: prop==NULL and node==NULL",
                           "W:property: read_data: read_func==NULL",
                           "W:property: read_data: prop==NULL and node==NULL",
                           "W:property: part_write: prop==NULL and node==NULL",
                           "W:property: part_write_meta: prop==NULL and node==NULL",
                           "W:property: part_write_data: prop==NULL and node==NULL",
                           "W:property: query_size: prop==NULL",
                           "W:property: get_fingerprint: finger_print==NULL",
                           "W:property: get_fingerprint: prop==NULL and node==NULL",
                           "W:property: read_query_memsize: read_func==NULL",
                           "W:property: read_query_memsize_long: read_func==NULL",
                       }));
}

// Each row sets the format flags and makes one call with a null write function, which runs the
// writer without output and returns the size.
TEST(PropertyDocumentWrite, FormatFlagsAndRefusals) {
  struct Case {
    const char *what;
    uint32_t flags;
    // The lambdas in the table capture nothing, so they convert to this plain function pointer and
    // the loop can call the three write functions alike.
    int32_t (*write)(property, property_node);
    int32_t result;  // 0: succeeds
  } const cases[] = {
      {"binary and json", PROP_FLAG_BINARY | PROP_FLAG_JSON,
       [](property p, property_node n) { return property_part_write(p, n, nullptr, 0); },
       prop_code(KZM_PROP_NOT_SUPPORTED)},
      {"xml meta", 0,
       [](property p, property_node n) { return property_part_write_meta(p, n, nullptr, 0); },
       prop_code(KZM_PROP_NOT_SUPPORTED)},
      {"json data", PROP_FLAG_JSON,
       [](property p, property_node n) {
         // A null fingerprint with length 0 means that no particular structure is expected, so
         // only the format decides the outcome.
         return property_part_write_data(p, n, nullptr, 0, nullptr, 0);
       },
       prop_code(KZM_PROP_NOT_SUPPORTED)},
      {"binary meta", PROP_FLAG_BINARY,
       [](property p, property_node n) { return property_part_write_meta(p, n, nullptr, 0); }, 0},
      {"binary data", PROP_FLAG_BINARY,
       [](property p, property_node n) {
         return property_part_write_data(p, n, nullptr, 0, nullptr, 0);
       },
       0},
      {"json", PROP_FLAG_JSON,
       [](property p, property_node n) { return property_part_write(p, n, nullptr, 0); }, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PropDoc doc(kAppendFlags | c.flags);
    fill(doc.prop);
    int32_t rc = c.write(doc.prop, nullptr);
    if (c.result < 0) {
      EXPECT_EQ(rc, c.result);
      EXPECT_EQ(property_get_error(doc.prop), c.result);
    } else {
      EXPECT_GT(rc, 0);
    }
  }

  PropDoc empty(kAllFlags);
  // An empty document has no size rather than a size of 0, and the query records the error just as
  // a write would.
  EXPECT_EQ(property_query_size(empty.prop), prop_code(KZM_PROP_NODE_EMPTY));
  EXPECT_EQ(property_get_error(empty.prop), prop_code(KZM_PROP_NODE_EMPTY));
  PropDoc doc(kAllFlags | PROP_FLAG_XML_NO_HEADER);
  fill(doc.prop);
  // An attribute has no element of its own to write, so it is refused as the start of a partial
  // write.
  EXPECT_EQ(property_part_write(nullptr, property_search(doc.prop, nullptr, "r/v@"), nullptr, 0),
            prop_code(KZM_PROP_PERM_WRITE_ATTR));
  // The document is found through the node, and the output holds just that element, without r
  // around it.
  EXPECT_EQ(written(nullptr, property_search(doc.prop, nullptr, "r/a")),
            "<a __type=\"s32\">-7</a>");
  // A callback that takes less than it is given fails the write.
  MemorySink short_sink;
  // The sink takes at most 3 bytes of what it is offered. The writer does not offer the rest
  // again; a short count ends the write with an I/O error.
  short_sink.accept_limit = 3;
  EXPECT_EQ(property_part_write(doc.prop, nullptr, MemorySink::write, short_sink.bind()),
            prop_code(KZM_PROP_IO));
}

// The meta part carries the structure and the data part the values. The receiver must read meta
// first, and a fingerprint of the structure guards against putting values into a tree of another
// shape.
TEST(PropertyDocumentWrite, SplitBinaryTransferAndFingerprints) {
  PropDoc source(kAppendFlags | PROP_FLAG_BINARY);
  fill(source.prop);
  MemorySink meta, data;
  ASSERT_GT(property_part_write_meta(source.prop, nullptr, MemorySink::write, meta.bind(2)), 0);
  uint8_t fingerprint[20];
  EXPECT_EQ(property_get_fingerprint(source.prop, nullptr, fingerprint, 16), 0);
  // The fingerprint passed in is the source's own, so the check succeeds and the values are
  // written.
  ASSERT_GT(property_part_write_data(source.prop, nullptr, MemorySink::write, data.bind(3),
                                     fingerprint, 16),
            0);

  PropDoc target(kAppendFlags);
  MemorySource meta_in;
  meta_in.data = meta.data;
  EXPECT_EQ(property_read_meta(target.prop, nullptr, MemorySource::read, meta_in.bind(4)),
            (int32_t)meta.data.size());
  uint8_t target_fingerprint[16];
  EXPECT_EQ(property_get_fingerprint(target.prop, nullptr, target_fingerprint, 16), 0);
  // The target has had only the meta part at this point, yet the fingerprints agree: it depends on
  // the structure and not on the values.
  EXPECT_EQ(std::memcmp(fingerprint, target_fingerprint, 16), 0);
  MemorySource data_in;
  data_in.data = data.data;
  // Three bytes at a time splits the values across callback calls.
  data_in.piece = 3;
  EXPECT_EQ(property_read_data(target.prop, nullptr, MemorySource::read, data_in.bind(5)),
            (int32_t)data.data.size());
  EXPECT_EQ(dump_tree(target.root()), dump_tree(source.root()));

  // A changed structure refuses the data part and the expected fingerprint.
  property_node_create(target.prop, nullptr, PROP_TYPE_VOID, "r/extra");
  // The source was read to its end above, so it is rewound to offer the same data part again, now
  // to a tree with one node more.
  data_in.position = 0;
  EXPECT_EQ(property_read_data(target.prop, nullptr, MemorySource::read, data_in.bind(5)),
            prop_code(KZM_PROP_FINGERPRINT_DIFF));
  // The target was made without the binary flag, and the data part exists only in binary. Without
  // this the call could be refused for its format before the fingerprint is compared.
  property_set_flag(target.prop, PROP_FLAG_BINARY, 0);
  EXPECT_EQ(property_part_write_data(target.prop, nullptr, nullptr, 0, fingerprint, 16),
            prop_code(KZM_PROP_FINGERPRINT_DIFF));
  // A length of 8 is refused as such, before the contents are compared: the same fingerprint with
  // length 16 gave KZM_PROP_FINGERPRINT_DIFF.
  EXPECT_EQ(property_part_write_data(target.prop, nullptr, nullptr, 0, fingerprint, 8),
            prop_code(KZM_PROP_ARG_BUFSIZE));
  // 15 is one byte short of a fingerprint, so nothing can be returned in full.
  EXPECT_EQ(property_get_fingerprint(target.prop, nullptr, fingerprint, 15),
            prop_code(KZM_PROP_ARG_BUFSIZE));

  // Data reads take only a binary data part, into an existing tree.
  struct Case {
    const char *what;
    std::string input;
    // When true the document is left without a tree. The data part is then valid but has nowhere
    // to go.
    bool empty_target;
    int32_t result;
  } const cases[] = {
      {"xml", kXml, false, prop_code(KZM_PROP_NOT_SUPPORTED)},
      {"json", kJson, false, prop_code(KZM_PROP_NOT_SUPPORTED)},
      {"text", "data", false, prop_code(KZM_PROP_UNKNOWN_FORMAT)},
      {"whole binary", binary_of(), false, prop_code(KZM_PROP_BIN_MAGIC)},
      {"empty document", data.data, true, prop_code(KZM_PROP_NODE_EMPTY)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PropDoc doc(kAppendFlags);
    if (!c.empty_target) fill(doc.prop);
    MemorySource in;
    in.data = c.input;
    EXPECT_EQ(property_read_data(doc.prop, nullptr, MemorySource::read, in.bind(6)), c.result);
  }
  // Meta reads take only binary content.
  PropDoc doc(kAppendFlags);
  MemorySource xml_in;
  xml_in.data = kXml;
  EXPECT_EQ(property_read_meta(doc.prop, nullptr, MemorySource::read, xml_in.bind(7)),
            prop_code(KZM_PROP_NOT_SUPPORTED));
  MemorySource text_in;
  text_in.data = "text";
  // Plain text gives KZM_PROP_NOT_SUPPORTED here, while a data read of unknown text gives
  // KZM_PROP_UNKNOWN_FORMAT.
  EXPECT_EQ(property_read_meta(doc.prop, nullptr, MemorySource::read, text_in.bind(7)),
            prop_code(KZM_PROP_NOT_SUPPORTED));
}

// The query walks the input without a document and returns the buffer size it would need. The
// proof is to create a document of just that size and read the same input into it.
TEST(PropertyDocumentSize, QueryMemsizeGivesABufferThatHoldsTheDocument) {
  PropDoc source(kAppendFlags);
  fill(source.prop);
  for (uint32_t format : {0u, (uint32_t)PROP_FLAG_BINARY, (uint32_t)PROP_FLAG_JSON}) {
    SCOPED_TRACE(format);
    property_set_flag(source.prop, format, PROP_FLAG_BINARY | PROP_FLAG_JSON);
    std::string text = written(source.prop);
    MemorySource in;
    in.data = text;
    uint32_t nodes = 0, values = 0;
    int32_t size = property_read_query_memsize(MemorySource::read, in.bind(), &nodes, &values);
    EXPECT_EQ(nodes, format == PROP_FLAG_JSON ? 8u : 9u);  // JSON makes one array of "i"
    // The size must come from the reported counts through the public formula, so a caller can add
    // room for more nodes and compute the size again.
    EXPECT_EQ(size, (int32_t)property_size_compact(nodes, values));
    // No spare byte is given beyond the query's answer, so an estimate that is too low fails
    // either here or in the read below.
    PropDoc exact(kAppendFlags, (uint32_t)size);
    ASSERT_NE(exact.prop, nullptr);
    EXPECT_GT(read_text(exact.prop, nullptr, text), 0);
    EXPECT_EQ(property_get_error(exact.prop), 0);
  }

  PropDoc extended(kAppendFlags | PROP_FLAG_MODE_EXTEND | PROP_FLAG_BINARY);
  fill(extended.prop);
  MemorySource in;
  in.data = written(extended.prop);
  uint32_t nodes = 0, values = 0, names = 0;
  int32_t size =
      property_read_query_memsize_long(MemorySource::read, in.bind(), &nodes, &values, &names);
  EXPECT_EQ(nodes, 9u);
  // The extended form needs a third count for names, which the compact formula does not take.
  EXPECT_GT(names, 0u);
  EXPECT_EQ(size, (int32_t)property_size_extended(nodes, values, names));
  // A compact query refuses an extended binary stream.
  in.position = 0;
  EXPECT_EQ(property_read_query_memsize(MemorySource::read, in.bind(), nullptr, nullptr),
            prop_code(KZM_PROP_BIN_MAGIC));

  // Failures are returned, never logged: there is no document.
  PropLogCapture log;
  MemorySource text;
  // Blanks are skipped only in the search for JSON; in front of "<" they make the format unknown.
  text.data = "  <r/>";
  EXPECT_EQ(property_read_query_memsize(MemorySource::read, text.bind(), nullptr, nullptr),
            prop_code(KZM_PROP_UNKNOWN_FORMAT));
  MemorySource failing;
  failing.fail = true;
  EXPECT_EQ(property_read_query_memsize(MemorySource::read, failing.bind(), nullptr, nullptr),
            prop_code(KZM_PROP_IO));
  EXPECT_TRUE(log.lines.empty());
}

// Declared sizes that no buffer can hold must not wrap the size formula into
// a small size.
TEST(PropertyDocumentSize, ImpossibleDeclaredSizesAreRefused) {
  // 4294967295 is the largest 32-bit value, so adding even 1 for overhead or rounding gives 0 in
  // 32 bits. The expected result is an error code, never a small positive size.
  const struct {
    const char *text;
    int32_t code;
  } cases[] = {
      {"<a __type=\"bin\" __size=\"4294967295\"></a>", prop_code(KZM_PROP_MEM_NODE)},
      {"<a __type=\"u8\" __count=\"4294967295\"></a>", prop_code(KZM_PROP_MEM_NODE)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    MemorySource in;
    in.data = c.text;
    EXPECT_EQ(property_read_query_memsize(MemorySource::read, in.bind(), nullptr, nullptr), c.code);
    in.position = 0;
    EXPECT_EQ(property_read_query_memsize_long(MemorySource::read, in.bind(), nullptr, nullptr,
                                               nullptr),
              c.code);
  }
}

// The library booted (mini), with a host folder mounted at "/host".
class PropertyDocumentBooted : public LoggerBootTest {
 protected:
  // The base class boots the library first, since the mount below needs it running.
  void SetUp() override {
    LoggerBootTest::SetUp();
    // mkdtemp() writes the chosen name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/property-document-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_GT(kzm_fs_mount("/host", folder_.c_str(), "fs", ""), 0);
  }

  void TearDown() override {
    // The order is the reverse of SetUp(): unmount while the library is still up, then delete the
    // folder, then shut down.
    EXPECT_EQ(kzm_fs_umount("/host"), 0);
    std::filesystem::remove_all(folder_);
    LoggerBootTest::TearDown();
  }

  std::string HostFile(const std::string &name) const { return folder_ + "/" + name; }
  void WriteHostFile(const std::string &name, const std::string &bytes) const {
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read through the mount at once. An existing file is replaced.
    std::ofstream(HostFile(name), std::ios::binary) << bytes;
  }
  std::string ReadHostFile(const std::string &name) const {
    std::ifstream in(HostFile(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Host path of the folder behind "/host". Each test gets a fresh one, and TearDown() deletes it
  // with its contents.
  std::string folder_;
};

TEST_F(PropertyDocumentBooted, FileRoundTripThroughTheHostFolder) {
  PropDoc doc(kAppendFlags | PROP_FLAG_JSON);
  fill(doc.prop);
  int32_t size = property_file_write(doc.prop, "/host/doc.json");
  ASSERT_GT(size, 0);
  EXPECT_EQ(ReadHostFile("doc.json"), written(doc.prop));

  // 1024 elements of 8 bytes give the 8192 bytes passed below, with 8-byte alignment for the
  // document built inside.
  std::vector<uint64_t> buffer(1024);
  property copy = property_file_read("/host/doc.json", kAppendFlags, buffer.data(), 8192);
  ASSERT_NE(copy, nullptr);
  // The document lives in the caller's buffer, so copy is valid only as long as the vector is and
  // must not be freed separately.
  EXPECT_EQ(property_get_buffer(copy), buffer.data());
  // The handle is bare, not a PropDoc, so the root is fetched as the first child of the heap's
  // anchor node.
  EXPECT_EQ(dump_tree(node_first_child(0, property_heap_anchor(&copy->heap))), kJsonTree);
  EXPECT_EQ(property_mode_input_type(copy), (uint32_t)PROP_FLAG_JSON);

  // A rewrite truncates what was there.
  PropDoc small(kAllFlags | PROP_FLAG_XML_NO_HEADER);
  property_node_create(small.prop, nullptr, PROP_TYPE_VOID, "s");
  // "<s></s>" is 7 bytes, far shorter than the JSON it replaces, so leftovers from the old file
  // would show in the next check.
  EXPECT_EQ(property_file_write(small.prop, "/host/doc.json"), 7);
  EXPECT_EQ(ReadHostFile("doc.json"), "<s></s>");
}

TEST_F(PropertyDocumentBooted, FileFailures) {
  std::vector<uint64_t> buffer(1024);
  WriteHostFile("bad.xml", "<r><a></r>");
  WriteHostFile("good.xml", kXml);
  // Drops the log lines from booting and mounting, so the checks below see only what the reads
  // write.
  clear();
  // Too small a buffer, a missing file: null without a line.
  EXPECT_EQ(property_file_read("/host/good.xml", kAllFlags, buffer.data(), 847), nullptr);
  EXPECT_NE(property_file_read("/host/good.xml", kAllFlags, buffer.data(), 848), nullptr);
  EXPECT_EQ(property_file_read("/host/good.xml", kAllFlags, nullptr, 8192), nullptr);
  EXPECT_EQ(property_file_read("/host/missing.xml", kAllFlags, buffer.data(), 8192), nullptr);
  EXPECT_FALSE(has("W:prop:"));
  EXPECT_EQ(property_file_read("/host/bad.xml", kAllFlags, buffer.data(), 8192), nullptr);
  // A file that opens but does not parse is logged with its path and the code in hex, here the
  // same tag error that the callback read gives for this text.
  EXPECT_TRUE(has("W:prop: read error '/host/bad.xml'(80092203)"));

  // A write that cannot open gives the open's code and creates nothing; a
  // null document does not touch the file.
  PropDoc doc(kAllFlags);
  fill(doc.prop);
  EXPECT_LT(property_file_write(doc.prop, "/nowhere/at/all/doc.xml"), 0);
  // The document is checked before the file is opened for writing. Opening first would truncate
  // good.xml, and the next check would find it empty.
  EXPECT_EQ(property_file_write(nullptr, "/host/good.xml"), kBadDescriptor);
  EXPECT_EQ(ReadHostFile("good.xml"), kXml);
  PropDoc empty(kAllFlags);
  EXPECT_EQ(property_file_write(empty.prop, "/host/empty.xml"), prop_code(KZM_PROP_NODE_EMPTY));
}

TEST_F(PropertyDocumentBooted, MemoryReadAndWrite) {
  PropDoc doc(kAppendFlags | PROP_FLAG_BINARY | PROP_FLAG_LOG_ERROR);
  fill(doc.prop);
  int32_t size = property_query_size(doc.prop);
  ASSERT_GT(size, 0);
  // The 16 extra bytes hold 0xee, so a write past the reported size would change out[size].
  std::vector<uint8_t> out(size + 16, 0xee);
  EXPECT_EQ(property_mem_write(doc.prop, out.data(), (uint32_t)out.size()), size);
  EXPECT_EQ(out[size], 0xee);

  std::vector<uint64_t> buffer(1024);
  property copy =
      property_mem_read(out.data(), (uint32_t)size, kAppendFlags, buffer.data(), 8192);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(dump_tree(node_first_child(0, property_heap_anchor(&copy->heap))),
            dump_tree(doc.root()));
  // The lower limit on the buffer is the same 847 against 848 as for files.
  EXPECT_EQ(property_mem_read(out.data(), (uint32_t)size, kAppendFlags, buffer.data(), 847),
            nullptr);

  // Output that does not fit: the memory takes what fits and the write
  // fails with an I/O error, reported and logged.
  std::vector<uint8_t> small(10, 0xee);
  clear();
  EXPECT_EQ(property_mem_write(doc.prop, small.data(), 8), prop_code(KZM_PROP_IO));
  EXPECT_EQ(small[8], 0xee);
  EXPECT_EQ(property_get_error(doc.prop), prop_code(KZM_PROP_IO));
  // Two lines are expected: one from the writer itself and one from the memory call, which adds
  // the address, the size and the code.
  EXPECT_TRUE(has("W:prop: property_part_write: I/O error"));
  char expected[80];
  std_snprintf(expected, sizeof expected, "W:prop: write error by mem[%p:8](80092180)",
                (void *)small.data());
  EXPECT_TRUE(has(expected)) << logged();

  // Content that is no document.
  const char text[] = "no document";
  // sizeof counts the terminating zero, so 1 is taken off. The 11 characters left are the size
  // shown in the expected log line.
  EXPECT_EQ(property_mem_read(text, sizeof text - 1, kAllFlags, buffer.data(), 8192), nullptr);
  std_snprintf(expected, sizeof expected, "W:prop: read error by mem[%p:11](80092182)",
                (const void *)text);
  EXPECT_TRUE(has(expected)) << logged();
  EXPECT_EQ(property_mem_read(nullptr, 100, kAllFlags, buffer.data(), 8192), nullptr);
  // Every stream descriptor was given back.
  EXPECT_NE(property_mem_read(out.data(), (uint32_t)size, kAppendFlags, buffer.data(), 8192),
            nullptr);
}

// A memory read takes XML in place after the format test looked at it
// through the stream: it must start where the stream stood, however much
// of the text the look-ahead had already pulled in.
TEST_F(PropertyDocumentBooted, MemoryReadOfXmlGivesWhatACallbackReadGives) {
  std::string items;
  // 10 items of 21 bytes and 30 of 22 make 870 bytes, more than the 512 that the search for a
  // format may cover, so the text runs on past the look-ahead.
  for (int i = 0; i < 40; ++i) items += "<i __type=\"s32\">" + std::to_string(i) + "</i>";
  // The rows cover a plain text, a byte order mark in front with a comment behind, a zero byte
  // followed by junk, a long text, and a long text whose error comes only near its end.
  const std::string texts[] = {
      kXml,
      "\xef\xbb\xbf" + std::string(kXml) + "<!-- after -->",
      std::string(kXml) + std::string(1, '\0') + "junk",
      "<r>" + items + "</r>",
      "<r>" + items + "<a></r>",
  };
  for (const std::string &text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    PropDoc through(kAppendFlags);
    // The callback read serves as the reference, in steps of 7 bytes; the memory read below has to
    // match its tree or its error code.
    int32_t rc = read_text(through.prop, nullptr, text, 7);
    std::vector<uint64_t> buffer(2048);
    property copy = property_mem_read(text.data(), (uint32_t)text.size(), kAppendFlags,
                                      buffer.data(), (uint32_t)buffer.size() * 8);
    if (rc < 0) {
      EXPECT_EQ(copy, nullptr);
      char expected[80];
      // The memory call returns only null on failure, so its error code is checked through the log
      // line, with the negative rc printed as unsigned hex.
      std_snprintf(expected, sizeof expected, "W:prop: read error by mem[%p:%u](%08x)",
                   (const void *)text.data(), (unsigned)text.size(), (uint32_t)rc);
      EXPECT_TRUE(has(expected)) << logged();
      continue;
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(dump_tree(node_first_child(0, property_heap_anchor(&copy->heap))),
              dump_tree(through.root()));
  }
}

// What a read into a fresh document gives: the bytes consumed or the
// error, the flags it settled and the tree.
std::string outcome(const PropDoc &doc, int32_t rc) {
  // Joining the result, flags and tree into one string lets a single comparison cover all three
  // and print them together when they differ.
  return std::to_string(rc) + " flags " + std::to_string(doc.prop->flags) + " " +
         dump_tree(doc.root());
}

// A file, a memory file and a stream of the same bytes give the same tree
// or the same error and consume the same bytes: a file read whole and
// parsed in place, one that the ring already holds, one cut short, and one
// over the bound that is read through the ring.
TEST_F(PropertyDocumentBooted, FileAndMemoryFileReadsGiveWhatTheStreamGives) {
  std::string items;
  // The items come to 4490 bytes, and with r's tags and the 700 characters in s long_xml is 5210
  // bytes, so it takes many steps of 7.
  for (int i = 0; i < 200; ++i) items += "<i __type=\"s32\">" + std::to_string(i) + "</i>";
  const std::string long_xml = "<r v=\"2\">" + items + "<s>" + std::string(700, 'x') + "</s></r>";
  // Zero bytes bring long_xml to exactly one byte over PROPERTY_HELD_FILE_BOUND, the smallest size
  // that has to go through the ring. The bound must not be below long_xml's size less one, or the
  // unsigned subtraction would wrap.
  const std::string over(PROPERTY_HELD_FILE_BOUND + 1 - long_xml.size(), '\0');
  // The row cut by 40 bytes loses both end tags, which are 8 bytes, and 32 characters of s, so the
  // input ends in the middle of a value.
  const std::string texts[] = {
      kXml,
      long_xml,
      "\xef\xbb\xbf<?xml version='1.0' encoding='Shift_JIS'?><!-- lead -->" + long_xml +
          std::string(1, '\0') + "junk",
      long_xml.substr(0, long_xml.size() - 40),
      "<r>" + items + "<a></r>",
      "<r>" + items + "</r><r/>",
      long_xml + over,
  };
  // 65536 elements of 8 bytes give 512 KiB for the reads through property_file_read().
  std::vector<uint64_t> buffer(64 * 1024);
  for (const std::string &text : texts) {
    SCOPED_TRACE(text.substr(0, 40) + " size " + std::to_string(text.size()));
    PropDoc through(kAppendFlags);
    const std::string expected = outcome(through, read_text(through.prop, nullptr, text, 7));
    WriteHostFile("case.xml", text);

    PropDoc from_file(kAppendFlags);
    int32_t fd = kzm_fs_open("/host/case.xml", KZM_O_RDONLY, 0644);
    ASSERT_GT(fd, 0);
    // The descriptor itself is the callback's context, and kzm_boot_read_file is the read function
    // under which the file is recognised or simply read.
    int32_t rc = property_read(from_file.prop, nullptr, kzm_boot_read_file, (uint32_t)fd);
    EXPECT_EQ(outcome(from_file, rc), expected) << "file";
    kzm_fs_close(fd);

    PropDoc from_memfs(kAppendFlags);
    // The open call wants a non-const pointer; the test only reads through the descriptor, so the
    // string keeps its contents for the next row.
    int32_t id = kzm_memfs_open(const_cast<char *>(text.data()), (int32_t)text.size());
    ASSERT_GT(id, 0);
    rc = property_read(from_memfs.prop, nullptr, kzm_memfs_read, (uint32_t)id);
    EXPECT_EQ(outcome(from_memfs, rc), expected) << "memory file";
    // The memory file stands just past what the read consumed.
    EXPECT_EQ(kzm_memfs_seek((uint32_t)id, 0, 1), rc < 0 ? 0 : rc);
    kzm_memfs_close((uint32_t)id);

    property doc = property_file_read("/host/case.xml", kAppendFlags, buffer.data(),
                                      (uint32_t)buffer.size() * 8);
    // A failed read gives no document, shown as "-", which has to match what dump_tree() gives for
    // the reference document without a root.
    EXPECT_EQ(doc ? dump_tree(node_first_child(0, property_heap_anchor(&doc->heap))) : "-",
              dump_tree(through.root()))
        << "property_file_read";
  }
}

// Covers the settings calls directly first, and then the same file through the control calls that
// hold the current offsets.
TEST_F(PropertyDocumentBooted, ClockSettingsFileRoundTrip) {
  // The same host folder is mounted a second time, at the place the default settings path points
  // to, so the test can inspect and replace clock.xml from outside.
  ASSERT_GT(kzm_fs_mount("/dev/nvram", folder_.c_str(), "fs", ""), 0);
  // -18000 seconds is five hours behind GMT. A negative value also shows that the sign survives
  // the file.
  kzm_time_settings saved = {-18000, 45};
  EXPECT_GE(kzm_time_settings_write(KZM_TIME_DEFAULT_CONFIG_FILE, &saved), 0);
  std::string stored = ReadHostFile("clock.xml");
  ASSERT_GE(stored.size(), 4u);
  EXPECT_EQ((uint8_t)stored[0], 0xa0);  // compact binary whatever the name says
  EXPECT_EQ((uint8_t)stored[1], 0x42);

  kzm_time_settings loaded = {0, 0};
  EXPECT_EQ(kzm_time_settings_read(KZM_TIME_DEFAULT_CONFIG_FILE, &loaded), 0);
  EXPECT_EQ(loaded.gmt_offset, -18000);
  EXPECT_EQ(loaded.local_offset, 45);

  // Through the control calls: a file offset out of range is ignored.
  WriteHostFile("clock.xml",
                "<opt><clock><gmt_offset __type=\"s32\">86400</gmt_offset>"
                "<local_offset __type=\"s32\">60</local_offset></clock></opt>");
  // Sets a known valid offset first. The file then offers 86400, a full day in seconds, which is
  // dropped, while its local offset of 60 is taken: each value is judged on its own and the load
  // still returns 0.
  kzm_time_ctrl(KZM_TIME_CTRL_SET_GMT_OFFSET, 3600);
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_LOAD), 0);
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_GMT_OFFSET), 3600);
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_LOCAL_OFFSET), 60);
  // Saving writes the offsets now in force, so the file that held 86400 holds 3600 afterwards.
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_SAVE), 0);
  EXPECT_EQ(kzm_time_settings_read(KZM_TIME_DEFAULT_CONFIG_FILE, &loaded), 0);
  EXPECT_EQ(loaded.gmt_offset, 3600);
  EXPECT_EQ(loaded.local_offset, 60);

  // Unreadable or missing files change nothing.
  for (const char *content : {"garbage", "<opt><clock><gmt_offset>x</gmt_offset></clock></opt>"}) {
    SCOPED_TRACE(content);
    WriteHostFile("clock.xml", content);
    // The values 1 and 2 occur in neither file, so any partial store before the failure would
    // show.
    kzm_time_settings untouched = {1, 2};
    EXPECT_EQ(kzm_time_settings_read(KZM_TIME_DEFAULT_CONFIG_FILE, &untouched), -1);
    EXPECT_EQ(untouched.gmt_offset, 1);
    EXPECT_EQ(untouched.local_offset, 2);
  }
  std::filesystem::remove(HostFile("clock.xml"));
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_LOAD), -1);
  // The 60 from the last good load stays in force when the file is gone; the offsets do not fall
  // back to 0.
  EXPECT_EQ(kzm_time_ctrl(KZM_TIME_CTRL_GET_LOCAL_OFFSET), 60);
  // TearDown() unmounts only "/host", so this second mount has to go here, before the folder is
  // deleted.
  EXPECT_EQ(kzm_fs_umount("/dev/nvram"), 0);
}

}  // namespace
