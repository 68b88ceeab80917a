// Compact binary writer: a counting pass fixes both section lengths before
// anything goes out, then magic, meta section and data section follow; and
// the structure fingerprint that ties a data part to its meta part.
#include <cstring>

#include "kzm-error.h"
#include "kzm-mdigest.h"
#include "property/property-binary.h"
#include "property/property-format.h"
#include "property/property-size.h"

namespace {

const uint32_t kCountedChunk = 256; // a multiple of every element width

int32_t prop_error(int32_t code) { return KZM_ERROR(KZM_EMOD_PROPERTY, code); }

// Masking to seven bits keeps an entry byte at 0x7f or below, so it can't be mistaken for the 0xFF
// that ends the stream.
uint8_t entry_type(property_node node) { return (uint8_t)(node->type & 0x7f); }

// Gives the stream writer the callback shape that nodename_write_binary expects; the stream's
// result code passes through unchanged.
int32_t ostream_bytes(void *stream, const void *data, uint32_t size) {
  return property_ostream_write(static_cast<property_ostream *>(stream), data, size);
}

// ---- Meta section: counted, digested and written by one walk each. ----

struct MetaWalk {
  property_ostream *out; // null while counting
  mdigest_ctx *digest;   // null unless the structure is digested
  // Advances whether or not out and digest are set, so a walk with both null is a pure count. It
  // is 64-bit so that the size check in property_write_binary sees the real sum.
  uint64_t bytes;
};

// Returns nothing: a stream failure is left in ctx, and callers have to look at ctx->code
// afterwards.
void meta_byte(property_error_context *ctx, MetaWalk *walk, uint8_t byte) {
  walk->bytes += 1;
  if (walk->digest) mdigest_update(walk->digest, &byte, 1);
  if (walk->out) {
    int32_t rc = property_ostream_putc(walk->out, byte);
    if (rc < 0) property_error_set(ctx, rc);
  }
}

// Serves elements and attributes alike: the type byte first, then the name. Only meta_end writes
// an end byte.
void meta_entry(property_error_context *ctx, uint32_t, property_node node, int32_t, void *user) {
  MetaWalk *walk = static_cast<MetaWalk *>(user);
  meta_byte(ctx, walk, entry_type(node));
  if (ctx->code < 0) return;
  // The size is computed here, not taken from the writer, so nodename_binary_size must agree
  // exactly with what nodename_write_binary puts out; otherwise the section length written in
  // front would not match the section.
  walk->bytes += nodename_binary_size(&node->name);
  if (walk->digest) nodename_digest(&node->name, walk->digest);
  if (walk->out) {
    int32_t rc = nodename_write_binary(&node->name, ostream_bytes, walk->out);
    if (rc < 0) property_error_set(ctx, rc);
  }
}

void meta_end(property_error_context *ctx, uint32_t, property_node, int32_t, void *user) {
  meta_byte(ctx, static_cast<MetaWalk *>(user), PROPERTY_BINARY_NODE_END);
}

// The node stream with its final 0xFF; the bytes it took, or a code.
int32_t walk_meta(property_error_context *ctx, uint32_t mode, property_node top, MetaWalk *walk) {
  int32_t rc = node_traverse(ctx, mode, top, meta_entry, meta_entry, meta_end, walk);
  if (rc < 0) return rc;
  meta_byte(ctx, walk, PROPERTY_BINARY_STREAM_END);
  return ctx->code < 0 ? ctx->code : 0;
}

int32_t structure_digest(property_error_context *ctx, uint32_t mode, property_node top,
                         uint8_t fingerprint[PROPERTY_FINGERPRINT_SIZE]) {
  // The digest context lives in this stack area and must not be used after the function returns.
  alignas(16) uint8_t area[MDIGEST_LOCAL_SIZE];
  MetaWalk walk = {nullptr, mdigest_create_local(MDIGEST_MD5, area, sizeof area), 0};
  if (!walk.digest) return property_error_set(ctx, prop_error(KZM_PROP_MEM_FINGERPRINT));
  int32_t rc = walk_meta(ctx, mode, top, &walk);
  // The digest is finished even when the walk failed, so callers must judge by the returned code
  // and not by the buffer's content.
  mdigest_finish(walk.digest, fingerprint, PROPERTY_FINGERPRINT_SIZE);
  return rc;
}

// ---- Data section. ----

uint8_t byte_value(property_node node) {
  const uint8_t *value = static_cast<const uint8_t *>(node_value(node));
  // A node without a value still fills its place in the shared word, as 0, so the values after it
  // keep their positions.
  return value ? value[0] : 0;
}

// A 2-byte value as its half of a pair word: numbers big-endian, pairs of
// bytes in order.
uint32_t pair_value(property_node node) {
  // Starting from zeros covers missing and short values: a single byte 0x12 in a type that isn't
  // swapped gives 0x1200, and a node of size 0 gives 0 without its value pointer being read.
  uint8_t bytes[2] = {0, 0};
  uint32_t size = node_size(node);
  if (size) std::memcpy(bytes, node_value(node), size < 2 ? size : 2);
  if (property_type_swap_size(node->type) == 2) {
    uint16_t number;
    std::memcpy(&number, bytes, 2);
    // The number stays in host order here, because property_ostream_put_be32 later puts the whole
    // word out high byte first.
    return number;
  }
  return (uint32_t)bytes[0] << 8 | bytes[1];
}

// The word opened by the cursor's item (a 1-byte value when per_word is 4,
// a 2-byte one when 2): it and the next values of its class in stream order.
uint32_t shared_word(uint32_t mode, property_binary_cursor ahead, int32_t cls, uint32_t per_word) {
  uint32_t width = 32 / per_word, word = 0, taken = 0;
  // The cursor came in by value, so looking ahead here leaves the writer's own cursor where it is.
  for (property_node item = ahead.item; item && taken < per_word;
       item = property_binary_step(mode, &ahead)) {
    // Values of other classes are passed over; they are written at their own turn, after this
    // word.
    if (property_binary_class(item->type) != cls) continue;
    uint32_t part = cls == PROPERTY_BINARY_BYTE ? byte_value(item) : pair_value(item);
    // Fills from the top down: bytes 1, 2 and 3 are shifted by 24, 16 and 8 and give 0x01020300.
    // Places left over when the stream runs out stay zero.
    word |= part << (32 - width * ++taken);
  }
  return word;
}

struct DataWriter {
  property_error_context *ctx;
  property_ostream *out; // null while counting
  uint32_t mode;
  property_binary_cursor cursor;
  // Places already used in the open word; 0 means that the next value of the class opens a new
  // one.
  uint32_t byte_slot; // 0 to 3
  uint32_t pair_slot; // 0 or 1
  uint64_t bytes;
};

// Records a stream failure in the context and reduces any success to 0, so callers need only test
// for a negative result.
int32_t emit(DataWriter *w, int32_t rc) { return rc < 0 ? property_error_set(w->ctx, rc) : 0; }

int32_t put_word(DataWriter *w, uint32_t word) {
  w->bytes += 4;
  return w->out ? emit(w, property_ostream_put_be32(w->out, word)) : 0;
}

// The first value of a group writes the whole word, later members included, and those members then
// only advance the slot. Five byte values therefore take two words, written at the first and the
// fifth.
int32_t put_shared(DataWriter *w, int32_t cls) {
  uint32_t per_word = cls == PROPERTY_BINARY_BYTE ? 4 : 2;
  uint32_t *slot = cls == PROPERTY_BINARY_BYTE ? &w->byte_slot : &w->pair_slot;
  bool opens = *slot == 0;
  *slot = (*slot + 1) % per_word;
  if (!opens) return 0;
  // The size doesn't depend on the content, so counting skips the scan ahead.
  if (!w->out) return put_word(w, 0);
  return put_word(w, shared_word(w->mode, w->cursor, cls, per_word));
}

int32_t put_fixed(DataWriter *w, property_node node) {
  uint32_t size = (uint32_t)property_type_size(node->type), have = node_size(node);
  uint32_t padded = (uint32_t)property_round4(size);
  w->bytes += padded;
  if (!w->out) return 0;
  // Both buffers hold 32 bytes, so no type of the fixed class may be larger than that once padded.
  // Their zeros supply what a short value lacks and the padding after the swapped bytes.
  uint8_t held[32] = {0}, big[32] = {0};
  // A value longer than its type is cut. A shorter one is extended with zeros before the swap: on
  // a little-endian host, bytes 34 12 of a 4-byte number go out as 00 00 12 34.
  if (have > size) have = size;
  if (have) std::memcpy(held, node_value(node), have);
  property_binary_swap(big, held, size, property_type_swap_size(node->type));
  return emit(w, property_ostream_write(w->out, big, padded));
}

// The length word holds the unpadded size, which lets a reader tell the value from its padding. An
// empty value is just that word, and its value pointer is never used.
int32_t put_counted(DataWriter *w, property_node node) {
  uint32_t n = node_size(node), padded = (uint32_t)property_round4(n);
  w->bytes += 4 + (uint64_t)padded;
  if (!w->out) return 0;
  if (emit(w, property_ostream_put_be32(w->out, n)) < 0) return w->ctx->code;
  const uint8_t *value = static_cast<const uint8_t *>(node_value(node));
  int32_t width = property_type_swap_size(node->type);
  uint8_t chunk[kCountedChunk];
  // The swap goes through a local chunk so that the node's own value stays unchanged. 600 bytes go
  // out as 256, 256 and 88, and no element is split between two pieces.
  for (uint32_t done = 0; done < n;) {
    uint32_t piece = n - done < kCountedChunk ? n - done : kCountedChunk;
    property_binary_swap(chunk, value + done, piece, width);
    if (emit(w, property_ostream_write(w->out, chunk, piece)) < 0) return w->ctx->code;
    done += piece;
  }
  return emit(w, property_ostream_put_zeros(w->out, padded - n));
}

int32_t put_value(DataWriter *w, property_node node) {
  int32_t cls = property_binary_class(node->type);
  switch (cls) {
    case PROPERTY_BINARY_BYTE:
    case PROPERTY_BINARY_PAIR:
      return put_shared(w, cls);
    case PROPERTY_BINARY_FIXED:
      return put_fixed(w, node);
    case PROPERTY_BINARY_COUNTED:
      return put_counted(w, node);
    // Types outside the four classes take no room in the data section.
    default:
      return 0;
  }
}

// Counts (out null) or writes the values of the subtree in stream order.
int32_t walk_data(DataWriter *w, property_node top) {
  property_binary_begin(&w->cursor, top);
  // The value is put before the cursor steps on, because shared_word starts reading at the item
  // the cursor stands on.
  for (; w->cursor.item; property_binary_step(w->mode, &w->cursor))
    if (put_value(w, w->cursor.item) < 0) return w->ctx->code;
  return 0;
}

int32_t put_magic(property_error_context *ctx, property_ostream *out, int32_t form,
                  uint32_t mode) {
  // The encoding byte is followed by its complement, for example 0x01 by 0xfe.
  uint8_t magic[4] = {PROPERTY_BINARY_MAGIC_LEAD, property_binary_form_byte(form, mode),
                      out->encoding, (uint8_t)(out->encoding ^ 0xff)};
  int32_t rc = property_ostream_write(out, magic, sizeof magic);
  return rc < 0 ? property_error_set(ctx, rc) : 0;
}

int32_t put_meta(property_error_context *ctx, uint32_t mode, property_node top,
                 property_ostream *out, uint64_t padded) {
  // The length written includes the zeros that pad the section.
  int32_t rc = property_ostream_put_be32(out, (uint32_t)padded);
  if (rc < 0) return property_error_set(ctx, rc);
  MetaWalk walk = {out, nullptr, 0};
  rc = walk_meta(ctx, mode, top, &walk);
  if (rc < 0) return rc;
  // This walk counts again, and the difference is the padding. It relies on the tree being
  // unchanged since the counting pass; otherwise the length already written would be wrong.
  rc = property_ostream_put_zeros(out, (uint32_t)(padded - walk.bytes));
  return rc < 0 ? property_error_set(ctx, rc) : 0;
}

int32_t put_data(property_error_context *ctx, uint32_t mode, property_node top,
                 property_ostream *out, uint64_t length) {
  int32_t rc = property_ostream_put_be32(out, (uint32_t)length);
  if (rc < 0) return property_error_set(ctx, rc);
  // Both slots start at 0, as in the counting pass, so values are grouped into the same words and
  // the length written above holds.
  DataWriter w = {ctx, out, mode, {}, 0, 0, 0};
  return walk_data(&w, top);
}

// Elements of T reversed one at a time through a register, so that out may
// be in; the bytes done.
template <typename T>
uint32_t swap_elements(uint8_t *out, const uint8_t *in, uint32_t size) {
  // Only whole elements are reversed: 7 bytes of 2-byte elements give 6, and the caller handles
  // the rest.
  uint32_t whole = size - size % (uint32_t)sizeof(T);
  for (uint32_t i = 0; i < whole; i += (uint32_t)sizeof(T)) {
    T element;
    // Copying through memcpy allows in and out to have any alignment.
    std::memcpy(&element, in + i, sizeof element);
    if constexpr (sizeof(T) == 2) element = __builtin_bswap16(element);
    if constexpr (sizeof(T) == 4) element = __builtin_bswap32(element);
    if constexpr (sizeof(T) == 8) element = __builtin_bswap64(element);
    std::memcpy(out + i, &element, sizeof element);
  }
  return whole;
}

}  // namespace

extern "C" {

// Converts between host order and big-endian; the same call works in both directions. Widths other
// than 2, 4 and 8 are copied as they are, and so is everything on a big-endian host.
void property_binary_swap(uint8_t *out, const uint8_t *in, uint32_t size, int32_t width) {
  uint32_t whole = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (width == 2) whole = swap_elements<uint16_t>(out, in, size);
  if (width == 4) whole = swap_elements<uint32_t>(out, in, size);
  if (width == 8) whole = swap_elements<uint64_t>(out, in, size);
#else
  (void)width;
#endif
  // Takes the bytes not reversed, such as the last 2 of 10 at width 4. It has to be memmove
  // because out may be in.
  if (whole < size) std::memmove(out + whole, in + whole, size - whole);
}

// The data form carries the fingerprint in place of the meta section, the meta form stops after
// the meta section, and any other form has both sections. Returns the bytes written or a negative
// code.
int32_t property_write_binary(property_error_context *ctx, uint32_t mode, property_node top,
                              property_ostream *out, uint32_t, int32_t form) {
  uint8_t fingerprint[PROPERTY_FINGERPRINT_SIZE];
  // The total starts with the 4 magic bytes, and each section adds a length word. A meta section
  // of 12 bytes and data of 8 make 4 + 4 + 12 + 4 + 8 = 32.
  uint64_t meta = 0, data = 0, total = 4;
  if (form == PROPERTY_BINARY_DATA) {
    if (structure_digest(ctx, mode, top, fingerprint) < 0) return ctx->code;
    total += PROPERTY_FINGERPRINT_SIZE;
  } else {
    MetaWalk walk = {nullptr, nullptr, 0};
    if (walk_meta(ctx, mode, top, &walk) < 0) return ctx->code;
    meta = property_round4(walk.bytes);
    total += 4 + meta;
  }
  if (form != PROPERTY_BINARY_META) {
    DataWriter counter = {ctx, nullptr, mode, {}, 0, 0, 0};
    // The result can be ignored: with out null, each put function returns 0 before it reaches the
    // stream.
    walk_data(&counter, top);
    data = counter.bytes;
    total += 4 + data;
  }
  // The total is returned as int32_t, so it must fit one. The check also makes the casts of both
  // section lengths to 32 bits lossless, and it comes before the first byte is written.
  if (total > 0x7fffffff)
    return property_error_set(ctx, prop_error(KZM_PROP_BIN_SIZE), (int32_t)(uint32_t)total,
                              0x7fffffff);
  if (put_magic(ctx, out, form, mode) < 0) return ctx->code;
  int32_t rc = 0;
  if (form == PROPERTY_BINARY_DATA) {
    rc = property_ostream_write(out, fingerprint, sizeof fingerprint);
    if (rc < 0) return property_error_set(ctx, rc);
  } else if (put_meta(ctx, mode, top, out, meta) < 0) {
    return ctx->code;
  }
  if (form != PROPERTY_BINARY_META && put_data(ctx, mode, top, out, data) < 0) return ctx->code;
  // Flushing before the return lets a late stream failure be reported instead of a length.
  rc = property_ostream_flush(out);
  if (rc < 0) return property_error_set(ctx, rc);
  return (int32_t)total;
}

int32_t property_binary_fingerprint(property_error_context *ctx, uint32_t mode, property_node top,
                                    void *buffer, int32_t size) {
  // A larger buffer is accepted, but only its first PROPERTY_FINGERPRINT_SIZE bytes are meant to
  // be filled.
  if (size < PROPERTY_FINGERPRINT_SIZE)
    return property_error_set(ctx, prop_error(KZM_PROP_ARG_BUFSIZE), size,
                              (int32_t)PROPERTY_FINGERPRINT_SIZE);
  return structure_digest(ctx, mode, top, static_cast<uint8_t *>(buffer));
}

int32_t property_binary_check_fingerprint(property_error_context *ctx, uint32_t mode,
                                          property_node top, const void *expected, int32_t size) {
  uint8_t actual[PROPERTY_FINGERPRINT_SIZE];
  // The size passed on is that of expected, not of actual: the check inside rejects a short
  // expected before memcmp reads it.
  int32_t rc = property_binary_fingerprint(ctx, mode, top, actual, size);
  if (rc < 0) return rc;
  if (std::memcmp(actual, expected, sizeof actual) != 0)
    return property_error_set(ctx, prop_error(KZM_PROP_FINGERPRINT_DIFF));
  return 0;
}

}  // extern "C"
