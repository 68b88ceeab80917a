// Feeds arbitrary bytes to the XML reader, in a name mode, append flag and
// piece size the first byte picks. A failed read must leave the document's
// free space as it found it; reading the same bytes in place must give the
// same error or the same tree, to the value bytes; a text that was read
// must also read into a document of exactly the size the size pass
// measured, and what was read must write out, read back and write out
// again unchanged.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "kzm-error.h"
#include "property/property-format.h"
#include "property/property-xml-parser.h"

namespace {

bool property_code(int32_t rc, const property_error_context &ctx) {
  return rc == ctx.code && ((uint32_t)rc >> 16) == 0x8009;
}

std::string g_sink;

int32_t sink_write(uint32_t, const void *bytes, uint32_t size, void *) {
  g_sink.append(static_cast<const char *>(bytes), size);
  return (int32_t)size;
}

void start_input(const uint8_t *data, size_t size, uint32_t piece) {
  g_fuzz_input = {data, size, 0, piece};
}

void start_input(const std::string &text) {
  start_input(reinterpret_cast<const uint8_t *>(text.data()), text.size(), 0xffffffff);
}

property new_document(uint64_t *memory, uint32_t size, uint32_t flags) {
  property prop = property_create(7 | flags, memory, size);
  check(prop != nullptr);
  return prop;
}

property_node read_input(property prop, property_error_context *ctx, uint32_t *consumed) {
  property_istream in;
  property_istream_init(&in, fuzz_read_input, 0);
  *ctx = {"fuzz", 0, {}};
  return property_read_xml(ctx, prop, &in, consumed);
}

std::string write_xml(property prop, property_node top) {
  g_sink.clear();
  property_ostream out;
  property_ostream_init(&out, prop->flags & PROP_FLAG_ENCODING, sink_write, 0);
  property_error_context ctx = {"fuzz", 0, {}};
  int32_t rc = property_write_xml(&ctx, top, &out, prop->flags);
  check(rc > 0 && (size_t)rc == g_sink.size());
  return g_sink;
}

void check_exact_size(const uint8_t *input, size_t length, uint32_t flags) {
  static uint64_t memory[32768];
  start_input(input, length, 0xffffffff);
  property_istream in;
  property_istream_init(&in, fuzz_read_input, 0);
  property_error_context ctx = {"fuzz", 0, {}};
  uint32_t nodes = 0, values = 0, names = 0;
  bool extended = flags & PROP_FLAG_MODE_EXTEND;
  check(property_memsize_xml(&ctx, extended, &in, &nodes, &values, &names) == 0);
  uint32_t size = extended ? property_size_extended(nodes, values, names)
                           : property_size_compact(nodes, values);
  if (size > sizeof memory) return;
  property prop = new_document(memory, size, flags);
  start_input(input, length, 0xffffffff);
  uint32_t consumed = 0;
  if (read_input(prop, &ctx, &consumed)) return;
  // Only white space of an untyped element beyond the reader's hold (one
  // text piece) takes memory that the size pass does not count.
  check(ctx.code == (int32_t)KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_MEM_VALUE) &&
        length > XML_TEXT_PIECE);
}

// Escaped bytes that form no character of the encoding are refused when
// read back, and infinities, which have no number text, too: only those
// refusals may stop the second read.
void check_round_trip(property prop, property_node top) {
  static uint64_t memory[32768];
  const std::string first = write_xml(prop, top);
  property again_doc = new_document(memory, sizeof memory, prop->flags & ~PROP_FLAG_ENCODING);
  start_input(first);
  property_error_context ctx;
  uint32_t consumed = 0;
  property_node again = read_input(again_doc, &ctx, &consumed);
  if (!again) {
    check(ctx.code == (int32_t)KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_XML_TOKEN) ||
          ctx.code == (int32_t)KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_XML_VALUE));
    return;
  }
  check(consumed == first.size());
  check(write_xml(again_doc, again) == first);
}

// Each node's type and value bytes, depth first: the writer shows a real to
// six decimals only, and the two reads must agree to the bit.
std::string value_bytes(property_node top) {
  const uint32_t mode = node_mode(top);
  std::string out;
  for (property_node node = top; node;) {
    const uint32_t size = node_size(node);
    out += (char)node_type(node);
    out.append(reinterpret_cast<const char *>(&size), sizeof size);
    if (size) out.append(static_cast<const char *>(node_value(node)), size);
    property_node next = node_first_child(mode, node);
    while (!next && node != top) {
      next = node_next(mode, node);
      if (!next) node = node_parent(mode, node);
    }
    node = next;
  }
  return out;
}

// The outcome read in place: the error code, or the tree as the writer
// writes it with its value bytes.
std::string in_place_outcome(const uint8_t *input, size_t length, uint32_t flags) {
  static uint64_t memory[32768];
  property prop = new_document(memory, sizeof memory, flags);
  property_error_context ctx = {"fuzz", 0, {}};
  uint32_t consumed = 0;
  property_node top = property_read_xml_in_place(&ctx, prop, input, (uint32_t)length, &consumed);
  if (!top) return "error " + std::to_string(ctx.code);
  return write_xml(prop, top) + value_bytes(top) + " consumed " + std::to_string(consumed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  static uint64_t memory[32768];
  static const uint32_t kPieces[] = {1, 2, 3, 7, 64, 511, 512, 0xffffffff};
  const uint32_t piece = kPieces[data[0] & 7];
  uint32_t flags = 0;
  if (data[0] & 8) flags |= PROP_FLAG_MODE_EXTEND;
  if (data[0] & 16) flags |= PROP_FLAG_APPEND;
  const uint8_t *input = data + 1;
  const size_t length = size - 1;

  property prop = new_document(memory, sizeof memory, flags);
  struct property_heap_stat before, after;
  property_heap_stat(&prop->heap, &before);
  start_input(input, length, piece);
  property_error_context ctx;
  uint32_t consumed = 0;
  property_node top = read_input(prop, &ctx, &consumed);
  const std::string in_place = in_place_outcome(input, length, flags);
  if (!top) {
    check(in_place == "error " + std::to_string(ctx.code));
    check(property_code(ctx.code, ctx));
    property_heap_stat(&prop->heap, &after);
    check(after.gap == before.gap && after.free_data_bytes == before.free_data_bytes &&
          after.free_node_bytes == before.free_node_bytes);
    check(prop->flags == (7 | flags));
    return 0;
  }
  check(consumed <= length);
  check(in_place ==
        write_xml(prop, top) + value_bytes(top) + " consumed " + std::to_string(consumed));
  check_exact_size(input, length, flags);
  check_round_trip(prop, top);
  return 0;
}
