#include "info/rom-record.h"

#include "kzm-heap.h"
#include "kzm-property.h"
#include "kzm-vfs.h"

namespace {

const char kRecordPath[] = "/dev/nvram/qn_rc.xml";
constexpr uint32_t kWorkArea = 4096;
constexpr uint32_t kWriteCreate = KZM_O_WRONLY | KZM_O_CREAT | KZM_O_TRUNC;
constexpr uint32_t kRecordMode = 0644;

int32_t WriteDescriptor(uint32_t fd, const void *bytes, uint32_t size, void *) {
  return kzm_fs_write((int32_t)fd, bytes, size);
}

bool WriteDocument(property prop) {
  int32_t fd = kzm_fs_open(kRecordPath, kWriteCreate, kRecordMode);
  if (fd < 0) return false;
  int32_t written = property_part_write(prop, nullptr, WriteDescriptor, (uint32_t)fd);
  int32_t closed = kzm_fs_close(fd);
  return written >= 0 && closed >= 0;
}

}  // namespace

bool WriteRomCheckRecord(uint32_t date, uint8_t result) {
  void *memory = kzm_heap_alloc(nullptr, kWorkArea, 8);
  if (!memory) return false;
  bool written = false;
  property prop = property_create(PROP_FLAG_WRITE | PROP_FLAG_CREATE, memory, kWorkArea);
  if (prop && property_node_create(prop, nullptr, PROP_TYPE_TIME, "romcheck/date", (int)date) &&
      property_node_create(prop, nullptr, PROP_TYPE_U8, "romcheck/result", (int)result))
    written = WriteDocument(prop);
  if (prop) property_destroy(prop);
  kzm_heap_free(memory);
  return written;
}
