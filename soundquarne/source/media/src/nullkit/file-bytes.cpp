// Whole files for the kit. A file is read with one status query into a
// buffer of its exact size; one that delivers fewer bytes than its status
// promised counts as unreadable. The record of live buffers is guarded by
// its mutex around the map update only, never during file access.
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

#include "kzm-time.h"
#include "kzm-vfs.h"
#include "nullkit/glue.h"

namespace {

struct BufferRecord {
  int32_t time_ms;
  std::string path;
  int32_t size;
};

std::mutex g_records_mutex;
std::map<const uint8_t *, BufferRecord> &Records() {
  static std::map<const uint8_t *, BufferRecord> records;
  return records;
}

void RecordLoadedBuffer(const char *path, int32_t size, const uint8_t *buffer) {
  std::lock_guard<std::mutex> lock(g_records_mutex);
  BufferRecord &record = Records()[buffer];
  record.time_ms = static_cast<int32_t>(kzm_time_clock_get(0) / 1000);
  record.path = path;
  record.size = size;
}

// Reads until size bytes came or the file ends early.
bool ReadWhole(int32_t fd, uint8_t *buffer, uint32_t size) {
  uint32_t done = 0;
  while (done < size) {
    int32_t n = kzm_fs_read(fd, buffer + done, size - done);
    if (n <= 0) return false;
    done += static_cast<uint32_t>(n);
  }
  return true;
}

uint8_t *ReadOpenFile(int32_t fd, uint32_t *size) {
  kzm_stat st = {};
  if (kzm_fs_fstat(fd, &st) != 1) return nullptr;
  if (st.st_size > static_cast<uint64_t>(INT_MAX)) return nullptr;
  uint32_t file_size = static_cast<uint32_t>(st.st_size);
  uint8_t *buffer = static_cast<uint8_t *>(malloc(file_size == 0 ? 1 : file_size));
  if (buffer == nullptr) return nullptr;
  if (!ReadWhole(fd, buffer, file_size)) {
    free(buffer);
    return nullptr;
  }
  *size = file_size;
  return buffer;
}

}  // namespace

uint8_t *LoadFileBytes(const char *path, uint32_t *size) {
  *size = 0;
  int32_t fd = kzm_fs_open(path, 1, 420);
  if (fd < 0) return nullptr;
  uint8_t *buffer = ReadOpenFile(fd, size);
  kzm_fs_close(fd);
  if (buffer != nullptr) RecordLoadedBuffer(path, static_cast<int32_t>(*size), buffer);
  return buffer;
}

void ReleaseFileBytes(uint8_t *buffer) {
  {
    std::lock_guard<std::mutex> lock(g_records_mutex);
    Records().erase(buffer);
  }
  free(buffer);
}

size_t CountLoadedBuffers() {
  std::lock_guard<std::mutex> lock(g_records_mutex);
  return Records().size();
}

bool IsLoadedBuffer(const uint8_t *buffer, std::string *path, int32_t *size) {
  std::lock_guard<std::mutex> lock(g_records_mutex);
  auto found = Records().find(buffer);
  if (found == Records().end()) return false;
  *path = found->second.path;
  *size = found->second.size;
  return true;
}
