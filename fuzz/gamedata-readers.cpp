// Feeds any document (XML, JSON or compact binary, told from the content)
// to the typed readers: every node of the tree goes through every member,
// by node and by its path from the root, with a width the first byte picks.
// A reader gives a platform code or a multiple of its value size within the
// width, and writes nothing past what it reports.
#include <cstring>
#include <vector>

#include "fuzz-support.h"
#include "gamedata-readers.h"
#include "kzm-log.h"
#include "kzm-property.h"

namespace {

const uint8_t kCanary = 0xa5;

// Runs one member into a guarded buffer of width bytes.
template <typename T, typename Read>
void read_checked(Read read, uint32_t width) {
  std::vector<uint8_t> bytes(width + 16, kCanary);
  int32_t rc = read(reinterpret_cast<T *>(bytes.data()), width);
  if (rc < 0) return;
  check((uint32_t)rc <= width && rc % (int32_t)sizeof(T) == 0);
  for (size_t i = width; i < bytes.size(); ++i) check(bytes[i] == kCanary);
}

template <typename T, uint32_t Own>
void read_every_way(property doc, property_node node, const char *path, uint32_t count) {
  uint32_t width = count * (uint32_t)sizeof(T);
  read_checked<T>([&](T *dest, uint32_t w) { return ReadProperty<T, Own>(nullptr, node, "/", dest, w); },
                  width);
  read_checked<T>([&](T *dest, uint32_t w) { return ReadProperty<T, Own>(doc, nullptr, path, dest, w); },
                  width);
}

void read_node(property doc, property_node node, uint32_t count) {
  char path[1024];
  if (property_node_absolute_path(node, path, sizeof path, 1) < 0) return;
  read_every_way<int8_t, PROP_TYPE_S8>(doc, node, path, count);
  read_every_way<uint8_t, PROP_TYPE_U8>(doc, node, path, count);
  read_every_way<int16_t, PROP_TYPE_S16>(doc, node, path, count);
  read_every_way<uint16_t, PROP_TYPE_U16>(doc, node, path, count);
  read_every_way<int32_t, PROP_TYPE_S32>(doc, node, path, count);
  read_every_way<uint32_t, PROP_TYPE_U32>(doc, node, path, count);
  read_every_way<int64_t, PROP_TYPE_S64>(doc, node, path, count);
  read_every_way<uint64_t, PROP_TYPE_U64>(doc, node, path, count);
  read_every_way<float, PROP_TYPE_FLOAT>(doc, node, path, count);
  read_every_way<bool, PROP_TYPE_BOOL>(doc, node, path, count);
  read_every_way<uint32_t, PROP_TYPE_TIME>(doc, node, path, count);
  uint8_t four[4 + 16];
  std::memset(four, kCanary, sizeof four);
  int32_t rc = ReadProperty4U8(nullptr, node, "/", four);
  check(rc < 0 || rc == 4);
  for (size_t i = 4; i < sizeof four; ++i) check(four[i] == kCanary);
}

void walk(property doc, property_node node, uint32_t count, int *budget) {
  for (; node && *budget > 0; node = property_node_traversal(node, PROP_TRAVERSE_NEXT)) {
    --*budget;
    read_node(doc, node, count);
    walk(doc, property_node_traversal(node, PROP_TRAVERSE_CHILD), count, budget);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  boot_heap();
  static bool quiet = (log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE), true);
  (void)quiet;
  static const uint32_t kCounts[] = {0, 1, 2, 3, 4, 10, 256, 1};
  const uint32_t count = kCounts[data[0] & 7];
  static uint64_t memory[1 << 16];
  property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                                     ((data[0] & 8) ? PROP_FLAG_APPEND : 0),
                                 memory, sizeof memory);
  check(doc != nullptr);
  g_fuzz_input = {data + 1, size - 1, 0, 0xffffffff};
  if (property_read(doc, nullptr, fuzz_read_input, 0) < 0) return 0;
  int budget = 512;
  walk(doc, property_search(doc, nullptr, "/"), count, &budget);
  property_destroy(doc);
  return 0;
}
