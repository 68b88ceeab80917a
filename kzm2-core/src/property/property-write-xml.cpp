// XML writer of property documents: one exact byte sequence per tree, with
// no white space of its own and the type of every typed node in reserved
// attributes.
#include <cstring>

#include "kzm-error.h"
#include "property/property-format.h"
#include "property/property-text.h"

namespace {

using Ctx = property_error_context;

struct Writer {
  property_ostream *out;
  uint32_t flags;
  int32_t total;
  property_node pending; // start tag written up to its attributes
};

Writer *writer_of(void *user) { return static_cast<Writer *>(user); }

// The first error sticks: once ctx holds a code, later results are neither added nor recorded.
void add(Ctx *ctx, Writer *w, int32_t r) {
  if (ctx->code < 0) return;
  if (r < 0) property_error_set(ctx, r);
  else w->total += r;
}

void put_bytes(Ctx *ctx, Writer *w, const char *text, uint32_t length) {
  if (ctx->code < 0) return;
  add(ctx, w, property_ostream_write(w->out, text, length));
}

void put_text(Ctx *ctx, Writer *w, const char *text) {
  put_bytes(ctx, w, text, (uint32_t)std::strlen(text));
}

// Literals, with their length known where they are written.
template <size_t N>
void put(Ctx *ctx, Writer *w, const char (&literal)[N]) {
  if (ctx->code < 0) return;
  add(ctx, w, property_ostream_write(w->out, literal, N - 1));
}

// A nonzero mode means that the name's text and length can be written straight from the node; in
// mode 0 the text is first built in a local buffer.
void put_name(Ctx *ctx, Writer *w, uint32_t mode, property_node node) {
  if (ctx->code < 0) return;
  if (mode) {
    add(ctx, w, property_ostream_write(w->out, nodename_text(&node->name), node->name.ext.length));
    return;
  }
  char text[PROPERTY_COMPACT_NAME_MAX + 1];
  int32_t length = nodename_to_text(&node->name, text, sizeof text);
  // A failed conversion passes its negative code to add, which records it like a stream error.
  add(ctx, w, length < 0 ? length : property_ostream_write(w->out, text, (uint32_t)length));
}

// A reserved attribute with a number, as "%d" writes it.
void put_number_attribute(Ctx *ctx, Writer *w, const char *head, int number) {
  put_text(ctx, w, head);
  if (ctx->code < 0) return;
  // Widening to 64 bits before negating keeps the most negative int from overflowing: -2147483648
  // gives the magnitude 2147483648.
  uint64_t magnitude = number < 0 ? 0 - (uint64_t)(int64_t)number : (uint64_t)number;
  add(ctx, w, property_ostream_put_decimal(w->out, magnitude, number < 0));
  put(ctx, w, "\"");
}

void put_type_attributes(Ctx *ctx, Writer *w, property_node node) {
  uint32_t type = node_type(node);
  uint32_t base = type & PROP_TYPE_MASK;
  const char *name = property_type_name(base);
  // Void nodes, types without a name and the no-type flag all leave the tag without any reserved
  // attribute, size and count included.
  if (base == PROP_TYPE_VOID || !name || (w->flags & PROP_FLAG_XML_NO_TYPE)) return;
  put(ctx, w, " __type=\"");
  put_text(ctx, w, name);
  put(ctx, w, "\"");
  if (base == PROP_TYPE_BIN) put_number_attribute(ctx, w, " __size=\"", (int)node_size(node));
  if (type & PROP_TYPE_ARRAY_BIT) {
    int32_t element = property_type_size(base);
    // The count is derived from the value's size: 12 bytes of 4-byte elements give 3. The test for
    // a positive element size prevents a division by zero.
    int count = element > 0 ? (int)(node_size(node) / (uint32_t)element) : 0;
    put_number_attribute(ctx, w, " __count=\"", count);
  }
}

// Ends the start tag that waits for its attributes and writes the value.
void close_start_tag(Ctx *ctx, Writer *w) {
  property_node node = w->pending;
  if (!node) return;
  // Cleared before anything is written, so each start tag is closed and each value written only
  // once.
  w->pending = nullptr;
  put(ctx, w, ">");
  if (ctx->code >= 0) add(ctx, w, property_nodevalue_write_xml(ctx, node, node_type(node), w->out));
}

// The parent's start tag may still be open, so it is closed, with the parent's value, before the
// child begins. The new tag stays open in turn because its attributes arrive in later calls.
void enter(Ctx *ctx, uint32_t mode, property_node node, int32_t, void *user) {
  Writer *w = writer_of(user);
  close_start_tag(ctx, w);
  put(ctx, w, "<");
  put_name(ctx, w, mode, node);
  put_type_attributes(ctx, w, node);
  w->pending = node;
}

// Must run while the element's start tag is still pending. The value is written as PROP_TYPE_ATTR
// whatever the node's own type, and no type attributes go with it.
void attribute(Ctx *ctx, uint32_t mode, property_node node, int32_t, void *user) {
  Writer *w = writer_of(user);
  put(ctx, w, " ");
  put_name(ctx, w, mode, node);
  put(ctx, w, "=\"");
  if (ctx->code >= 0) add(ctx, w, property_nodevalue_write_xml(ctx, node, PROP_TYPE_ATTR, w->out));
  put(ctx, w, "\"");
}

// For an element without children the tag is still pending here, so its value is written now. An
// empty element comes out as a start and an end tag, never in the short form.
void leave(Ctx *ctx, uint32_t mode, property_node node, int32_t, void *user) {
  Writer *w = writer_of(user);
  close_start_tag(ctx, w);
  put(ctx, w, "</");
  put_name(ctx, w, mode, node);
  put(ctx, w, ">");
}

void put_declaration(Ctx *ctx, Writer *w) {
  if (w->flags & PROP_FLAG_XML_NO_HEADER) return;
  put(ctx, w, "<?xml version=\"1.0\"");
  const char *encoding = property_encoding_name(w->flags & PROP_FLAG_ENCODING);
  // Flags whose encoding has no known name give a declaration without the encoding part.
  if (encoding) add(ctx, w, property_ostream_printf(w->out, " encoding=\"%s\"", encoding));
  put(ctx, w, "?>");
}

}  // namespace

extern "C" {

int32_t property_write_xml(property_error_context *ctx, property_node node, property_ostream *out,
                           uint32_t flags) {
  Writer w = {out, flags, 0, nullptr};
  put_declaration(ctx, &w);
  // The result of the traversal isn't needed, since the callbacks leave their errors in ctx, which
  // is tested next.
  if (ctx->code >= 0) node_traverse(ctx, node_mode(node), node, enter, attribute, leave, &w);
  if (ctx->code >= 0) add(ctx, &w, property_ostream_flush(out));
  return ctx->code < 0 ? ctx->code : w.total;
}

}  // extern "C"
