// Property error codes: one message table, the per-operation error context
// and the document's sticky error.
#include <cstring>

#include "kzm-error.h"
#include "kzm-log.h"
#include "kzm-printf.h"
#include "property/property.h"

namespace {

// A kind names which arguments follow a code in property_error_set and which member of ctx->args
// holds them. The same value drives both store_args, which fills that member, and format_message,
// which reads it back, so a new kind needs a case in both switches; without one it is handled like
// kKindNone.
enum {
  kKindNone = 0,
  kKindText = 1,
  kKindTwoTexts = 2,
  kKindTextNumber = 3,
  kKindNumber = 4,
  kKindTwoNumbers = 5,
  kKindNodeName = 6,
  kKindTextLength = 7
};

// One failing code, the shape of its arguments and the printf format they go into. The conversions
// in the message have to agree with the kind in number, order and type, because nothing checks
// them against each other at compile time.
struct ErrorRow {
  // Full 32-bit code with the top bit set, so it is negative when held as int32_t.
  uint32_t code;
  int32_t kind;
  const char *message;
};

// Rows must stay in ascending order of code, since find_row stops at the first one that is not
// below the code it looks for. Some messages appear under two codes, for example 0x80092142 and
// 0x800921c7, so a message alone does not identify its code.
const ErrorRow kRows[] = {
    {0x80092000, kKindNumber, "invalid type 0x%02x"},
    {0x80092001, kKindText, "type %s cannot use as array"},
    {0x80092002, kKindTextNumber, "invalid %s 0x%08x"},
    {0x80092003, kKindTwoNumbers, "too large data size(%d, max %d)"},
    {0x80092004, kKindTwoNumbers, "too small buffer size(%d, min %d)"},
    {0x80092005, kKindNone, "passcode 0 is not allowed"},
    {0x80092040, kKindText, "invalid node name '%s'"},
    {0x80092041, kKindText, "invalid attribute name '%s'"},
    {0x80092042, kKindText, "reserved attribute name '%s'"},
    {0x80092043, kKindText, "cannot find node/attribute '%s'"},
    {0x80092080, kKindNone, "cannot allocate node"},
    {0x80092081, kKindNone, "cannot allocate node value"},
    {0x80092082, kKindNone, "cannot allocate mdigest for finger-print"},
    {0x80092083, kKindNone, "cannot allocate nodename"},
    {0x800920c0, kKindTwoTexts, "node type differs(%s, expected %s)"},
    {0x800920c1, kKindNone, "node type is VOID"},
    {0x800920c2, kKindNone, "node is array"},
    {0x800920c3, kKindNone, "node is not array"},
    {0x80092100, kKindNone, "node is create-disabled"},
    {0x80092101, kKindNone, "node is read-disabled"},
    {0x80092102, kKindNone, "node is write-disabled"},
    {0x80092103, kKindNone, "flag is already locked"},
    {0x80092104, kKindNone, "passcode differs"},
    {0x80092105, kKindNone, "insert_read() is applied to attribute"},
    {0x80092106, kKindNone, "part_write() is applied to attribute"},
    {0x80092107, kKindTwoTexts, "MODE_EXTEND flag differs(parent=%s,src=%s)"},
    {0x80092140, kKindNone, "root node already exists"},
    {0x80092141, kKindNone, "attribute cannot have children"},
    {0x80092142, kKindNodeName, "node/attribute '%s' already exists"},
    {0x80092143, kKindNone, "number of nodes exceeds 65535"},
    {0x80092144, kKindText, "cannot interpret '%s' as number"},
    {0x80092145, kKindNone, "property is empty"},
    {0x80092180, kKindNone, "I/O error"},
    {0x80092181, kKindNone, "unexpected EOF"},
    {0x80092182, kKindNone, "unknown format"},
    {0x800921c0, kKindNone, "broken magic"},
    {0x800921c1, kKindNone, "broken metadata"},
    {0x800921c2, kKindNone, "broken databody"},
    {0x800921c3, kKindNumber, "invalid type 0x%02x"},
    {0x800921c4, kKindTwoNumbers, "too large data size(0x%08x, max 0x%08x)"},
    {0x800921c5, kKindNone, "too long node/attribute name"},
    {0x800921c6, kKindNone, "attribute name is too long"},
    {0x800921c7, kKindNodeName, "node/attribute '%s' already exists"},
    {0x80092200, kKindText, "invalid encoding '%s'"},
    {0x80092201, kKindNone, "invalid XML token"},
    {0x80092202, kKindNone, "XML syntax error"},
    {0x80092203, kKindNone, "STag/ETag mismatch"},
    {0x80092204, kKindNone, "too large node data"},
    {0x80092205, kKindNone, "too deep node tree"},
    {0x80092206, kKindText, "invalid type '%s'"},
    {0x80092207, kKindText, "invalid size '%s'"},
    {0x80092208, kKindText, "invalid count '%s'"},
    {0x80092209, kKindTextLength, "invalid value '%s'"},
    {0x8009220a, kKindTextLength, "invalid node name '%s'"},
    {0x8009220b, kKindTextLength, "invalid attribute name '%s'"},
    {0x8009220c, kKindTextLength, "reserved attribute name '%s'"},
    {0x8009220d, kKindTextLength, "node/attribute '%s' already exists"},
    {0x8009220e, kKindNone, "too many elements in node data"},
    {0x80092240, kKindNone, "JSON syntax error"},
    {0x80092241, kKindNone, "invalid JSON literal"},
    {0x80092242, kKindNone, "invalid JSON number"},
    {0x80092243, kKindNone, "invalid JSON string"},
    {0x80092244, kKindTextLength, "invalid JSON object name '%s'"},
    {0x80092245, kKindTextLength, "object name '%s' already exists"},
    {0x80092246, kKindTextLength, "too long JSON object name '%s'"},
    {0x80092247, kKindNone, "too deep JSON object/array nesting"},
    {0x80092248, kKindNone, "cannot convert JSON array to property"},
    {0x80092249, kKindNone, "cannot convert empty JSON object to property"},
    {0x8009224a, kKindTextLength, "root node '%s' already exists"},
    {0x8009224b, kKindNodeName, "cannot convert root node '%s' to TYPE_ARRAY"},
    {0x8009224c, kKindTextLength, "name '@%s' represents reserved attribute"},
    {0x80092280, kKindNone, "finger-print differs"},
    {0x800922c0, kKindNone, "operation is not supported"},
};

const int kRowCount = sizeof kRows / sizeof kRows[0];
// Adding or removing a row stops the build until this count is changed with it.
static_assert(sizeof kRows / sizeof kRows[0] == 73, "one row per message");

// Takes the first row whose code is at least the wanted one, so a row is found for any code. A
// code without its own row borrows the next higher one: 0x80092006 gets the row of 0x80092040,
// including its kind.
const ErrorRow &find_row(int32_t code) {
  // Compared as unsigned to match the table.
  uint32_t wanted = (uint32_t)code;
  for (int i = 0; i < kRowCount; ++i)
    if (kRows[i].code >= wanted) return kRows[i];
  // Reached when the code lies above the last row, 0x800922c0.
  return kRows[kRowCount - 1];
}

// Reads exactly the arguments that the kind calls for. Plain text kinds keep only the pointer, so
// the caller's string has to stay valid until the error is reported; the node name and
// text-with-length kinds copy into ctx->args.store and have no such need.
void store_args(property_error_context *ctx, int32_t kind, va_list ap) {
  switch (kind) {
    case kKindText:
      ctx->args.text[0] = va_arg(ap, const char *);
      return;
    case kKindTwoTexts:
      ctx->args.text[0] = va_arg(ap, const char *);
      ctx->args.text[1] = va_arg(ap, const char *);
      return;
    case kKindTextNumber:
      ctx->args.text_number.text = va_arg(ap, const char *);
      ctx->args.text_number.number = va_arg(ap, int32_t);
      return;
    case kKindNumber:
      ctx->args.number[0] = va_arg(ap, int32_t);
      return;
    case kKindTwoNumbers:
      ctx->args.number[0] = va_arg(ap, int32_t);
      ctx->args.number[1] = va_arg(ap, int32_t);
      return;
    case kKindNodeName: {
      const property_nodename *name = va_arg(ap, const property_nodename *);
      // A name that cannot be converted leaves an empty string, and the message then shows ''.
      if (nodename_to_text(name, ctx->args.store, sizeof ctx->args.store) < 0)
        ctx->args.store[0] = 0;
      return;
    }
    case kKindTextLength: {
      const char *text = va_arg(ap, const char *);
      uint32_t length = va_arg(ap, uint32_t);
      // Cut to leave one byte for the terminator written below. The text itself need not be
      // terminated, as its length comes with it.
      if (length > sizeof ctx->args.store - 1) length = sizeof ctx->args.store - 1;
      if (text)
        std::memcpy(ctx->args.store, text, length);
      else
        length = 0;
      ctx->args.store[length] = 0;
      return;
    }
    default:
      return;
  }
}

// Returns what std_snprintf returns; property_error_report takes it as the length of the whole
// message, even when the buffer held less.
int format_message(const property_error_context *ctx, char *buffer, int size) {
  const ErrorRow &row = find_row(ctx->code);
  switch (row.kind) {
    case kKindText:
      return std_snprintf(buffer, size, row.message, ctx->args.text[0]);
    case kKindTwoTexts:
      return std_snprintf(buffer, size, row.message, ctx->args.text[0], ctx->args.text[1]);
    case kKindTextNumber:
      return std_snprintf(buffer, size, row.message, ctx->args.text_number.text,
                          ctx->args.text_number.number);
    case kKindNumber:
      return std_snprintf(buffer, size, row.message, ctx->args.number[0]);
    case kKindTwoNumbers:
      return std_snprintf(buffer, size, row.message, ctx->args.number[0], ctx->args.number[1]);
    case kKindNodeName:
    case kKindTextLength:
      return std_snprintf(buffer, size, row.message, ctx->args.store);
    default:
      // Passed through "%s" so that the message is not itself read as a format when there are no
      // arguments for it.
      return std_snprintf(buffer, size, "%s", row.message);
  }
}

}  // namespace

extern "C" {

// Records an error without touching the document. A positive code is first combined with the
// property module, a negative one is taken as already complete, and 0 clears the context. The
// final code is returned, so a caller can set and return in one statement. ctx->name is left as it
// was.
int32_t property_error_set(property_error_context *ctx, int32_t code, ...) {
  if (code > 0) code = KZM_ERROR(KZM_EMOD_PROPERTY, code);
  ctx->code = code;
  // Clears what an earlier error stored, also when the new code is 0 or takes no arguments.
  std::memset(&ctx->args, 0, sizeof ctx->args);
  if (code == 0) return 0;
  va_list ap;
  va_start(ap, code);
  store_args(ctx, find_row(code).kind, ap);
  va_end(ap);
  return code;
}

// Makes the context's error the document's sticky one. The first error wins: while prop->error is
// nonzero, later ones are neither stored nor logged. The context's own code is returned in every
// case, including success and a null prop.
int32_t property_error_report(property_error_context *ctx, property prop) {
  if (ctx->code >= 0 || !prop || prop->error != 0) return ctx->code;
  prop->error = ctx->code;
  // Tested after the store, so the error sticks whether or not logging is on.
  if (!(prop->flags & PROP_FLAG_LOG_ERROR)) return ctx->code;
  char message[256];
  int length = format_message(ctx, message, sizeof message);
  // A length of 256 or more means the message was cut to fit, and "..." marks that in the log; 255
  // characters still fit with the terminator.
  log_warning("prop", "%s: %s%s", ctx->name, message, length >= (int)sizeof message ? "..." : "");
  return ctx->code;
}

}  // extern "C"
