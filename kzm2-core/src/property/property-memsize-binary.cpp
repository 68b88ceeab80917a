// Size pass over a whole compact binary document: scans the meta section
// without building nodes, tallies what the values will need and skips the
// data section. Every length is held against what the stream declared, so
// a document that lies about its sizes is refused instead of measured.
#include "kzm-error.h"
#include "property/property-binary.h"
#include "property/property-format.h"
#include "property/property-size.h"

namespace {

const uint32_t kSkipPiece = 0x40000000; // stays positive as a stream result

int32_t fail(property_error_context *ctx, int32_t code) {
  return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, code));
}

int32_t stream_result(property_error_context *ctx, int32_t rc) {
  return rc < 0 ? property_error_set(ctx, rc) : 0;
}

int32_t istream_bytes(void *stream, void *buffer, uint32_t size) {
  return property_istream_read(static_cast<property_istream *>(stream), buffer, size);
}

struct Scan {
  property_error_context *ctx;
  property_istream *in;
  uint32_t mode;
  uint32_t length; // declared meta length
  uint64_t used;   // meta bytes after the length word
  uint64_t open;   // nodes entered and not yet closed
  bool closed;     // the top node has been closed
  uint64_t nodes;
  uint64_t byte_values;  // 1-byte values
  uint64_t pair_bytes;   // 2 per 2-byte value
  uint64_t least_data;   // smallest data section the entries allow
  uint64_t inline_words; // data words whose value stays in its node or is a count
  uint64_t names;
};

void tally_value(Scan *s, uint32_t type) {
  switch (property_binary_class(type)) {
    case PROPERTY_BINARY_BYTE:
      s->byte_values += 1;
      break;
    case PROPERTY_BINARY_PAIR:
      s->pair_bytes += 2;
      break;
    case PROPERTY_BINARY_FIXED: {
      uint32_t size = (uint32_t)property_type_size(type);
      s->least_data += property_round4(size);
      if (size <= 4) s->inline_words += 4;
      break;
    }
    case PROPERTY_BINARY_COUNTED:
      s->least_data += 4;
      s->inline_words += 4;
      break;
    default:
      break;
  }
}

// The same structure rules the reader holds a meta section to.
int32_t scan_entry(Scan *s, uint32_t type) {
  if (s->closed) return fail(s->ctx, KZM_PROP_BIN_METADATA);
  if (!property_type_valid(type))
    return property_error_set(s->ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_BIN_TYPE),
                              (int32_t)type);
  bool attribute = type == PROPERTY_BINARY_ATTRIBUTE;
  if (attribute && s->open == 0) return fail(s->ctx, KZM_PROP_BIN_METADATA);
  uint32_t name_length;
  int32_t rc = nodename_skip_binary(s->ctx, s->mode, istream_bytes, s->in, &name_length);
  if (rc < 0) return rc;
  s->used += (uint32_t)rc;
  s->nodes += 1;
  if (!attribute) s->open += 1;
  if (s->mode) s->names += property_block_size(name_length);
  tally_value(s, type);
  return 0;
}

int32_t scan_end(Scan *s) {
  if (s->open != 0) return fail(s->ctx, KZM_PROP_BIN_METADATA);
  uint32_t pad = (uint32_t)(4 - s->used % 4) % 4, padding;
  if (s->used + pad != s->length) return fail(s->ctx, KZM_PROP_BIN_METADATA);
  return stream_result(s->ctx, property_istream_read_upto4(s->in, pad, &padding));
}

int32_t scan_meta(Scan *s) {
  if (stream_result(s->ctx, property_istream_read_be32(s->in, &s->length)) < 0)
    return s->ctx->code;
  for (;;) {
    if (s->used >= s->length) return fail(s->ctx, KZM_PROP_BIN_METADATA);
    int32_t c = property_istream_getc(s->in);
    if (c < 0) return property_error_set(s->ctx, c);
    s->used += 1;
    if (c == PROPERTY_BINARY_STREAM_END) return scan_end(s);
    if (c == PROPERTY_BINARY_NODE_END) {
      if (s->open == 0) return fail(s->ctx, KZM_PROP_BIN_METADATA);
      if (--s->open == 0) s->closed = true;
      continue;
    }
    if (scan_entry(s, (uint32_t)c) < 0) return s->ctx->code;
  }
}

int32_t skip_data(property_error_context *ctx, property_istream *in, uint32_t length) {
  while (length) {
    uint32_t piece = length < kSkipPiece ? length : kSkipPiece;
    int32_t rc = property_istream_skip(in, piece);
    if (rc < 0) return property_error_set(ctx, rc);
    if ((uint32_t)rc != piece) return fail(ctx, KZM_PROP_EOF);
    length -= piece;
  }
  return 0;
}

}  // namespace

extern "C" {

int32_t property_memsize_binary(property_error_context *ctx, uint32_t mode, property_istream *in,
                                uint32_t *nodes, uint32_t *value_bytes, uint32_t *name_bytes) {
  uint32_t magic;
  if (stream_result(ctx, property_istream_read_be32(in, &magic)) < 0) return ctx->code;
  if (!property_binary_magic_valid(magic, PROPERTY_BINARY_WHOLE, mode))
    return fail(ctx, KZM_PROP_BIN_MAGIC);
  Scan s = {ctx, in, mode, 0, 0, 0, false, 0, 0, 0, 0, 0, 0};
  if (scan_meta(&s) < 0) return ctx->code;
  uint32_t data_length;
  if (stream_result(ctx, property_istream_read_be32(in, &data_length)) < 0) return ctx->code;
  uint64_t packed = property_round4(s.byte_values) + property_round4(s.pair_bytes);
  if (data_length % 4 || data_length < packed + s.least_data)
    return fail(ctx, KZM_PROP_BIN_DATABODY);
  uint64_t total = 12 + (uint64_t)s.length + data_length;
  if (s.nodes > 0xffffffffu || s.names > 0xffffffffu || total > 0x7fffffff)
    return property_error_set(ctx, KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_BIN_SIZE),
                              (int32_t)(uint32_t)total, 0x7fffffff);
  if (skip_data(ctx, in, data_length) < 0) return ctx->code;
  if (nodes) *nodes = (uint32_t)s.nodes;
  if (value_bytes) *value_bytes = (uint32_t)(data_length - packed - s.inline_words);
  if (name_bytes) *name_bytes = (uint32_t)s.names;
  return (int32_t)total;
}

}  // extern "C"
