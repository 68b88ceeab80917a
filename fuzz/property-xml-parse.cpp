// Feeds arbitrary bytes to the property XML parser, served in pieces whose
// size the first byte picks, and the character data of every element to a
// value reader of a type the second byte picks (one whose value stays in
// the node record). Every piece must respect its bound and carry its zero
// byte; the result must be 0 or a property error code.
#include <cstdlib>
#include <cstring>

#include "fuzz-support.h"
#include "kzm-error.h"
#include "property/property-text.h"
#include "property/property-xml-parser.h"

namespace {

struct State {
  property doc;
  uint32_t type;
  property_node node;
  property_nodevalue_reader reader;
  int32_t total;
};

void name_piece(property_error_context *, void *, int32_t depth, const char *, int32_t n,
                int32_t offset) {
  check(n > 0 && n <= XML_NAME_PIECE && offset >= 0 && depth >= -1 && depth < XML_MAX_DEPTH);
}

void value_piece(property_error_context *, void *, int32_t, const char *p, int32_t n, int32_t) {
  check(n >= 0 && n <= XML_TEXT_PIECE && p[n] == 0);
}

void noop_end(property_error_context *, void *, int32_t, int32_t length) { check(length >= 0); }

void stag_end(property_error_context *ctx, void *user, int32_t, int32_t) {
  State *s = static_cast<State *>(user);
  // Nodes are never freed: a fresh document per input holds them all.
  property_heap *heap = &s->doc->heap;
  s->node = node_alloc(ctx, heap);
  s->total = 0;
  if (!s->node) return;
  property_nodevalue_reader_start(ctx, &s->reader, heap, s->node, s->type, -1, -1);
}

void data_piece(property_error_context *ctx, void *user, int32_t, const char *p, int32_t n,
                int32_t offset) {
  State *s = static_cast<State *>(user);
  check(n >= 0 && n <= XML_TEXT_PIECE && p[n] == 0 && offset >= 0);
  s->total += n;
  if (s->node) property_nodevalue_reader_feed(ctx, &s->reader, p, (uint32_t)n);
}

void data_end(property_error_context *ctx, void *user, int32_t, int32_t total) {
  State *s = static_cast<State *>(user);
  check(total >= 0);
  if (!s->node) return;
  check(total == s->total);
  property_nodevalue_reader_finish(ctx, &s->reader);
  s->node = nullptr;
}

const xml_events kEvents = {name_piece, noop_end,   stag_end, name_piece, noop_end, value_piece,
                            noop_end,   name_piece, noop_end, data_piece, data_end};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  static uint64_t memory[32768];
  static const uint32_t kPieces[] = {1, 2, 3, 7, 64, 511, 512, 0xffffffff};
  g_fuzz_input = {data + 2, size - 2, 0, kPieces[data[0] & 7]};
  // Types whose values stay in the node record (at most 4 bytes).
  static const uint8_t kTypes[] = {PROP_TYPE_VOID, PROP_TYPE_S8,  PROP_TYPE_U8,   PROP_TYPE_S16,
                                   PROP_TYPE_U16,  PROP_TYPE_S32, PROP_TYPE_U32,  PROP_TYPE_IP4,
                                   PROP_TYPE_TIME, PROP_TYPE_FLOAT, PROP_TYPE_BOOL, PROP_TYPE_4B,
                                   17 /* 2u8 */,   36 /* 4s8 */};
  uint8_t type = kTypes[data[1] % sizeof kTypes];
  State state = {property_create(7, memory, sizeof memory), type, nullptr, {}, 0};
  check(state.doc != nullptr);
  property_istream stream;
  property_istream_init(&stream, fuzz_read_input, 0);
  xml_lex lex;
  xml_lex_init(&lex, &stream);
  property_error_context ctx = {"fuzz", 0, {}};
  int32_t r = xml_parse_document(&ctx, &kEvents, &lex, &state);
  check(r == 0 || (r == ctx.code && ((uint32_t)r >> 16) == 0x8009));
  check(lex.consumed <= size - 2);
  return 0;
}
