// Feeds arbitrary bytes to the data store's list reader: what it reads
// holds only relative paths without "." or ".." parts, or it names why not.
#include <cstdint>

#include "app-data-list.h"
#include "fuzz-support.h"
#include "kzm-log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool quiet = (log_boot_early(nullptr, nullptr, LOG_LEVEL_DISABLE), true);
  (void)quiet;
  std::vector<DataListEntry> entries;
  std::string error;
  bool read = ParseDataList(reinterpret_cast<const char *>(data), size, &entries, &error);
  check(read || (entries.empty() && !error.empty()));
  for (const DataListEntry &entry : entries) {
    check(!entry.path.empty() && entry.path[0] != '/');
    std::string parts = "/" + entry.path + "/";
    check(parts.find("/../") == std::string::npos && parts.find("/./") == std::string::npos &&
          parts.find("//") == std::string::npos);
  }
  return 0;
}
