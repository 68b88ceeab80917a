// Feeds arbitrary bytes to the property JSON parser, served in pieces whose
// size the first byte picks. Every string piece and name piece must respect
// its bound and carry its zero byte, arrays must report consistent shapes,
// and the result must be the bytes consumed or a property error code.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz-support.h"
#include "kzm-error.h"
#include "property/property-json-parser.h"

namespace {

struct Names {
  std::string last;
};

const char *member_name(property_error_context *, int32_t depth, const char *, const char *piece,
                        int32_t so_far, int32_t total, int32_t *kind, void *user) {
  int32_t n = total - so_far;
  check(depth >= 0 && depth <= JSON_MAX_DEPTH && n >= 0 && n <= JSON_NAME_PIECE && piece[n] == 0);
  *kind = JSON_NAME_NODE;
  Names *names = static_cast<Names *>(user);
  names->last.assign(piece, (size_t)n);
  return names->last.c_str();
}

void value(property_error_context *, int32_t depth, const char *, int32_t, int32_t, int32_t kind,
           const json_value *v, void *) {
  check(depth >= -1 && depth <= JSON_MAX_DEPTH);
  if (kind == JSON_KIND_STRING || kind == JSON_KIND_STRING_MORE) {
    int32_t n = v->u.string.length;
    check(n >= 0 && n <= JSON_STRING_PIECE && v->u.string.bytes[n] == 0);
    check(v->u.string.total == -1 || v->u.string.total == v->u.string.offset + n);
  }
  if (kind == JSON_KIND_ARRAY_END) {
    const json_array_info &a = v->u.array;
    check(a.count >= 0 && (a.code == 0) == (a.type == 0) && (a.code == 0) == (a.elem_size == 0));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  static const uint32_t kPieces[] = {1, 2, 3, 7, 64, 511, 512, 0xffffffff};
  g_fuzz_input = {data + 1, size - 1, 0, kPieces[data[0] & 7]};
  property_istream stream;
  property_istream_init(&stream, fuzz_read_input, 0);
  json_events events = {member_name, nullptr, nullptr, value, value, &stream};
  Names names;
  property_error_context ctx = {"fuzz", 0, {}};
  int32_t r = json_parse_document(&ctx, &events, &names);
  check(r >= 0 ? (size_t)r <= size - 1 : (r == ctx.code && ((uint32_t)r >> 16) == 0x8009));
  return 0;
}
