// Feeds arbitrary bytes to the compact binary size pass and reader, in a
// mode, form and piece size the first byte picks. A failed read must leave
// the document as it found it; a tree that was read must size, write and
// read back to the same bytes, and the size pass must have counted it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "kzm-error.h"
#include "property/property-binary.h"
#include "property/property-format.h"

namespace {

// Runs the size pass and the reader over the same bytes and compares their answers, then puts any
// tree through a write, size, read and write cycle. Input comes from the global g_fuzz_input and
// output gathers in the global g_sink, so start_input must run before each pass and write_whole
// empties the sink before each write.
bool property_code(int32_t rc, const property_error_context &ctx) {
  return rc == ctx.code && ((uint32_t)rc >> 16) == 0x8009;
}

struct Sink {
  std::string bytes;
};

Sink g_sink;

int32_t sink_write(uint32_t, const void *bytes, uint32_t size, void *) {
  g_sink.bytes.append(static_cast<const char *>(bytes), size);
  return (int32_t)size;
}

property new_document(uint64_t *memory, uint32_t size, uint32_t mode) {
  property prop = property_create(7 | (mode ? PROP_FLAG_MODE_EXTEND : 0), memory, size);
  check(prop != nullptr);
  return prop;
}

// Steps the binary cursor until it gives null: a count made from the tree itself, to hold against
// the one the size pass made from the bytes.
uint32_t count_nodes(uint32_t mode, property_node top) {
  uint32_t n = 0;
  property_binary_cursor cursor;
  property_binary_begin(&cursor, top);
  for (property_node item = top; item; item = property_binary_step(mode, &cursor)) ++n;
  return n;
}

void start_input(const uint8_t *data, size_t size, uint32_t piece) {
  g_fuzz_input = {data, size, 0, piece};
}

struct Sizes {
  int32_t rc;
  uint32_t nodes, values, names;
};

Sizes size_input(uint32_t mode) {
  property_istream in;
  property_istream_init(&in, fuzz_read_input, 0);
  property_error_context ctx = {"fuzz", 0, {}};
  Sizes s = {0, 0, 0, 0};
  s.rc = property_memsize_binary(&ctx, mode, &in, &s.nodes, &s.values, &s.names);
  // A result of 0 fails too: it is not positive, and its upper half is 0 rather than 0x8009.
  check(s.rc > 0 || property_code(s.rc, ctx));
  return s;
}

std::string write_whole(uint32_t mode, property_node top) {
  g_sink.bytes.clear();
  property_ostream out;
  property_ostream_init(&out, 0xa0, sink_write, 0);
  property_error_context ctx = {"fuzz", 0, {}};
  int32_t rc = property_write_binary(&ctx, mode, top, &out, 0, PROPERTY_BINARY_WHOLE);
  check(rc > 0 && (size_t)rc == g_sink.bytes.size());
  // Returned as a copy, so the first text in check_round_trip outlives the clear done by the
  // second call.
  return g_sink.bytes;
}

property_node read_input(property prop, uint32_t mode, int32_t form, uint32_t *consumed,
                         property_error_context *ctx) {
  property_istream in;
  property_istream_init(&in, fuzz_read_input, 0);
  return property_read_binary(ctx, prop, mode, &in, form, consumed);
}

// What was read writes out, reads back and writes out again unchanged.
void check_round_trip(uint32_t mode, property_node top) {
  // A buffer apart from the caller's, because top still lives in that one while the second tree is
  // built.
  static uint64_t memory[32768];
  const std::string first = write_whole(mode, top);
  start_input(reinterpret_cast<const uint8_t *>(first.data()), first.size(), 0xffffffff);
  Sizes s = size_input(mode);
  check(s.rc == (int32_t)first.size() && s.nodes == count_nodes(mode, top));
  property prop = new_document(memory, sizeof memory, mode);
  // Set whatever the first read used: the reader keeps same-named siblings only in a document that
  // allows them.
  prop->flags |= PROP_FLAG_APPEND;
  start_input(reinterpret_cast<const uint8_t *>(first.data()), first.size(), 0xffffffff);
  property_error_context ctx = {"fuzz", 0, {}};
  uint32_t consumed = 0;
  property_node again = read_input(prop, mode, PROPERTY_BINARY_WHOLE, &consumed, &ctx);
  check(again != nullptr && consumed == first.size());
  check(write_whole(mode, again) == first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  static uint64_t memory[32768];
  static const uint32_t kPieces[] = {1, 2, 3, 7, 64, 511, 512, 0xffffffff};
  // A first byte of 0x2B, for example, gives piece 7 (index 3), the 0xffffffff mode, the whole
  // form and append on; the top two bits are ignored.
  const uint32_t piece = kPieces[data[0] & 7];
  const uint32_t mode = (data[0] & 8) ? 0xffffffffu : 0;
  const int32_t form = (data[0] & 16) ? PROPERTY_BINARY_META : PROPERTY_BINARY_WHOLE;
  const bool append = data[0] & 32;
  const uint8_t *input = data + 1;
  const size_t length = size - 1;

  start_input(input, length, piece);
  Sizes sizes = size_input(mode);

  property prop = new_document(memory, sizeof memory, mode);
  if (append) prop->flags |= PROP_FLAG_APPEND;
  const uint32_t flags = prop->flags;
  struct property_heap_stat before, after;
  property_heap_stat(&prop->heap, &before);
  start_input(input, length, piece);
  property_error_context ctx = {"fuzz", 0, {}};
  uint32_t consumed = 0;
  property_node top = read_input(prop, mode, form, &consumed, &ctx);
  if (!top) {
    // No tree with code 0 is accepted, as a stream may close before any entry; free space must
    // still match then, while the flags are compared only after an error.
    check(ctx.code == 0 || property_code(ctx.code, ctx));
    property_heap_stat(&prop->heap, &after);
    check(after.gap == before.gap && after.free_data_bytes == before.free_data_bytes);
    if (ctx.code < 0) check(prop->flags == flags);
    return 0;
  }
  check(consumed <= length && (prop->flags & PROP_FLAG_INPUT_BINARY));
  // The size pass is given no form, so its length and node count are compared only with a whole
  // read.
  if (form == PROPERTY_BINARY_WHOLE)
    check(sizes.rc == (int32_t)consumed && sizes.nodes == count_nodes(mode, top));
  check_round_trip(mode, top);
  return 0;
}
