// Feeds arbitrary bytes to the whole-document read (binary, XML or JSON, told
// from the content), in a name mode, sibling rule and piece size the first
// byte picks. A read gives the bytes consumed or a property code; an input
// that reads also reads into a buffer of the size its query gave; a tree
// that was read writes in every encoding, and its binary form reads back to
// the same bytes.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz-support.h"
#include "kzm-error.h"
#include "kzm-property.h"

namespace {

bool property_code(int32_t rc) { return rc < 0 && KZM_ERROR_MODULE(rc) == KZM_EMOD_PROPERTY; }

std::string g_sink;

int32_t sink_write(uint32_t, const void *bytes, uint32_t size, void *) {
  g_sink.append(static_cast<const char *>(bytes), size);
  return (int32_t)size;
}

std::string write_as(property prop, uint32_t format) {
  property_set_flag(prop, format, PROP_FLAG_BINARY | PROP_FLAG_JSON);
  g_sink.clear();
  int32_t rc = property_part_write(prop, nullptr, sink_write, 0);
  check(rc >= 0 && (size_t)rc == g_sink.size());
  return g_sink;
}

void start_input(const uint8_t *data, size_t size, uint32_t piece) {
  g_fuzz_input = {data, size, 0, piece};
}

int32_t read_input(property prop) { return property_read(prop, nullptr, fuzz_read_input, 0); }

// The binary form of a tree reads back into the same bytes.
void check_binary_round_trip(uint32_t flags, const std::string &binary) {
  start_input(reinterpret_cast<const uint8_t *>(binary.data()), binary.size(), 0xffffffff);
  int32_t size = (flags & PROP_FLAG_MODE_EXTEND)
                     ? property_read_query_memsize_long(fuzz_read_input, 0, nullptr, nullptr,
                                                        nullptr)
                     : property_read_query_memsize(fuzz_read_input, 0, nullptr, nullptr);
  check(size > 0);
  std::vector<uint64_t> memory((size_t)size / 8 + 1);
  property prop = property_create(flags, memory.data(), (uint32_t)size);
  check(prop != nullptr);
  start_input(reinterpret_cast<const uint8_t *>(binary.data()), binary.size(), 0xffffffff);
  check(read_input(prop) == (int32_t)binary.size());
  check(write_as(prop, PROP_FLAG_BINARY) == binary);
}

int32_t query_size(uint32_t flags, const uint8_t *input, size_t length, uint32_t piece) {
  start_input(input, length, piece);
  return (flags & PROP_FLAG_MODE_EXTEND)
             ? property_read_query_memsize_long(fuzz_read_input, 0, nullptr, nullptr, nullptr)
             : property_read_query_memsize(fuzz_read_input, 0, nullptr, nullptr);
}

// A document that reads also reads into a buffer of the size its query gave.
void check_query_size(uint32_t flags, const uint8_t *input, size_t length, uint32_t piece,
                      int32_t consumed) {
  int32_t needed = query_size(flags, input, length, piece);
  check(needed > 0);
  std::vector<uint64_t> memory((size_t)needed / 8 + 1);
  property prop = property_create(flags, memory.data(), (uint32_t)needed);
  check(prop != nullptr);
  start_input(input, length, piece);
  check(read_input(prop) == consumed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  boot_heap();
  static const uint32_t kPieces[] = {1, 2, 3, 7, 64, 511, 512, 0xffffffff};
  const uint32_t piece = kPieces[data[0] & 7];
  const uint32_t flags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                         ((data[0] & 8) ? PROP_FLAG_MODE_EXTEND : 0) |
                         ((data[0] & 16) ? PROP_FLAG_APPEND : 0);
  const uint8_t *input = data + 1;
  const size_t length = size - 1;

  int32_t needed = query_size(flags, input, length, piece);
  check(needed > 0 || property_code(needed));

  static uint64_t memory[1 << 17];
  property prop = property_create(flags, memory, sizeof memory);
  check(prop != nullptr);
  start_input(input, length, piece);
  int32_t rc = read_input(prop);
  if (rc < 0) {
    check(property_code(rc) && property_get_error(prop) == rc);
    return 0;
  }
  check((size_t)rc <= length);
  check_query_size(flags, input, length, piece, rc);
  // A binary node stream may close before any entry: no tree, no error.
  if (property_query_size(prop) == KZM_ERROR(KZM_EMOD_PROPERTY, KZM_PROP_NODE_EMPTY)) return 0;
  write_as(prop, 0);
  write_as(prop, PROP_FLAG_JSON);
  // JSON arrays give same-named siblings whatever the flags, and the binary
  // reader keeps those only in a document that allows them.
  check_binary_round_trip(flags | PROP_FLAG_APPEND, write_as(prop, PROP_FLAG_BINARY));
  return 0;
}
