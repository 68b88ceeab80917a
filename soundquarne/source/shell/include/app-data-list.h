// The data store's file list "__metadata.metatxt": a JSON document
//   {"metadata": {"files": {"file": [{"path": "sound/a.q7w", "size": 12,
//                                     "sha1": "<40 hex digits>"}, ...]}}}
// with paths relative to the store's root, written by tools/kzm-datalist.
#ifndef APP_DATA_LIST_H
#define APP_DATA_LIST_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#define APP_DATA_LIST_NAME "__metadata.metatxt"

struct DataListEntry {
  std::string path;
  uint64_t size;
  uint8_t sha1[20];
};

// The entries of the document's bytes; false with the reason in *error. A
// path that is absolute, empty or has a "." or ".." part is refused, so
// every file checked stays below the root.
bool ParseDataList(const char *bytes, size_t size, std::vector<DataListEntry> *entries,
                   std::string *error);
// Reads "<root>/__metadata.metatxt" through the platform's file system.
bool ReadDataList(const std::string &root, std::vector<DataListEntry> *entries, std::string *error);

// The 40 lowercase hexadecimal digits the list gives for bytes' SHA-1.
std::string DataListSha1(const void *bytes, size_t size);

enum DataFileVerdict { kDataFileGood, kDataFileBad, kDataFileStopped };
// Reads "<root>/<path>", adding its bytes to *checked as they go: good when
// its size and SHA-1 match; stopped when *stop was raised in between.
DataFileVerdict CheckDataFile(const std::string &root, const DataListEntry &entry,
                              std::atomic<uint64_t> *checked, const std::atomic<bool> *stop);

#endif
