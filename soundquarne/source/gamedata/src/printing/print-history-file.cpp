// The cabinet's print history file "/dev/nvram/rc_history.xml": root
// "genesis_card", one "history" node per entry (newest first), then
// "test_count" and "total_count". Written as a whole; read back entry by
// entry, a value that cannot be read becoming 0.
#include <cstdio>
#include <cstring>

#include "gamedata-print-history.h"
#include "gamedata-property-file.h"
#include "gamedata-readers.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "store/store-file.h"

const char kPrintHistoryPath[] = "/dev/nvram/rc_history.xml";

namespace {

constexpr uint32_t kSizingSlack = 4096;
constexpr uint32_t kHistoryDocumentFlags =
    PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND;

uint32_t document_bytes(int32_t count) {
  uint32_t n = (uint32_t)count;
  uint32_t bytes = 1152 * n + 638 + 52 * (52 * n + 16);
  return (bytes & ~7u) + 32768;
}

bool write_entry(property doc, property_node root, const PrintHistoryEntry &entry) {
  property_node node = CreatePropertyChild(doc, root, "history");
  if (!node || WritePropertyS32(doc, node, "print_id", entry.print_id) < 0 ||
      WritePropertyS32(doc, node, "card_id", entry.card_id) < 0 ||
      WritePropertyS32(doc, node, "remain", entry.remain) < 0 ||
      WritePropertyU32(doc, node, "print_time", entry.print_time) < 0)
    return false;
  for (int32_t i = 0; i < 4; ++i) {
    char name[16], text[256];
    std::snprintf(name, sizeof name, "option_str_%d", (int)i);
    std::memcpy(text, entry.option_str[i], sizeof text);
    text[sizeof text - 1] = 0;
    if (!property_node_create(doc, node, PROP_TYPE_STR, name, text)) return false;
  }
  for (int32_t i = 0; i < 32; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "option_int_%02d", (int)i);
    if (WritePropertyS32(doc, node, name, entry.option_int[i]) < 0) return false;
  }
  return WritePropertyS32(doc, node, "oc_type", entry.oc_type) >= 0 &&
         WritePropertyS32(doc, node, "oc_param", entry.oc_param) >= 0;
}

bool build_document(property doc, const PrintHistory *history) {
  property_node root = CreatePropertyChild(doc, nullptr, "genesis_card");
  if (!root) return false;
  for (int32_t i = 0; i < history->count; ++i)
    if (!write_entry(doc, root, history->entries[i])) return false;
  return WritePropertyS32(doc, root, "test_count", history->test_count) >= 0 &&
         WritePropertyS32(doc, root, "total_count", history->total_count) >= 0;
}

void read_entry(property doc, property_node node, PrintHistoryEntry *entry) {
  ReadPropertyS32(doc, node, "print_id", &entry->print_id);
  ReadPropertyS32(doc, node, "card_id", &entry->card_id);
  ReadPropertyS32(doc, node, "remain", &entry->remain);
  ReadPropertyU32(doc, node, "print_time", &entry->print_time);
  for (int32_t i = 0; i < 4; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "option_str_%d", (int)i);
    if (property_node_refer(doc, node, name, PROP_TYPE_STR, entry->option_str[i],
                            sizeof entry->option_str[i]) < 0)
      entry->option_str[i][0] = 0;
    entry->option_str[i][sizeof entry->option_str[i] - 1] = 0;
  }
  for (int32_t i = 0; i < 32; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "option_int_%02d", (int)i);
    if (ReadPropertyS32(doc, node, name, &entry->option_int[i]) <= 0) entry->option_int[i] = 0;
  }
  ReadPropertyS32(doc, node, "oc_type", &entry->oc_type);
  ReadPropertyS32(doc, node, "oc_param", &entry->oc_param);
}

}  // namespace

void ReadPrintHistoryDocument(PrintHistory *history, property doc) {
  history->count = history->test_count = history->total_count = 0;
  property_node root = property_search(doc, nullptr, "/genesis_card");
  if (!root) return;
  property_node node = property_search(doc, root, "history");
  for (; node && history->count < kPrintHistoryEntries; node = NextSameNameNode(node)) {
    PrintHistoryEntry *entry = &history->entries[history->count];
    std::memset(entry, 0, sizeof *entry);
    read_entry(doc, node, entry);
    ++history->count;
  }
  ReadPropertyS32(doc, root, "test_count", &history->test_count);
  ReadPropertyS32(doc, root, "total_count", &history->total_count);
}

namespace {

// The document's memory from the file's sizing query, or 0.
int32_t file_document_size(const char *path) {
  int32_t fd = kzm_fs_open(path, kOpenRead, kFileMode);
  if (fd <= 0) {
    log_warning("property", "cannot open '%s'", path);
    return 0;
  }
  uint32_t nodes = 0, values = 0;
  int32_t size = property_read_query_memsize(read_descriptor, (uint32_t)fd, &nodes, &values);
  kzm_fs_close(fd);
  return size;
}

}  // namespace

bool SavePrintHistory(PrintHistory *history) {
  if (!history->dirty || history->count < 0 || history->count > kPrintHistoryEntries) return false;
  uint32_t bytes = document_bytes(history->count);
  void *memory = kzm_heap_alloc(nullptr, bytes, 8);
  if (!memory) return false;
  bool written = false;
  property doc = property_create(kHistoryDocumentFlags, memory, bytes);
  if (doc) {
    written = build_document(doc, history) && property_file_write(doc, kPrintHistoryPath) > 0;
    property_destroy(doc);
  }
  kzm_heap_free(memory);
  if (written) history->dirty = 0;
  return written;
}

bool LoadPrintHistory(PrintHistory *history) {
  history->count = history->test_count = history->total_count = 0;
  history->dirty = 0;
  int32_t size = file_document_size(kPrintHistoryPath);
  if (size <= 0) return true;
  CKzmProperty file(kPrintHistoryPath, PROP_FLAG_READ | PROP_FLAG_APPEND, size + (int32_t)kSizingSlack);
  if (file.GetTree()) ReadPrintHistoryDocument(history, file.GetTree());
  return true;
}
