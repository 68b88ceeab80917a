// The last-boot record file. Its document is small and built in a buffer
// of its own per call; the store commits the rewritten file at its close,
// so a kill while saving leaves the previous boot's record or this one.
#include <cstring>
#include <mutex>

#include "gamedata-last-boot.h"
#include "kzm-property.h"
#include "kzm-std.h"
#include "kzm-vfs.h"
#include "store/store-file.h"

namespace {

// Reads the record left by the previous boot and replaces it with one for the running software.
// The cache reads the file once and keeps that answer for its lifetime, so Load still reports the
// previous boot after Save has rewritten the file. The free functions at the end share one cache
// for the whole process. Failures show up in the record as version -1 or as a marker text in the
// code field.
constexpr char kFile[] = "/dev/nvram/qn_lb.xml";
constexpr uint32_t kDocumentBytes = 1496;
constexpr uint32_t kDocumentFlags = PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE |
                                    PROP_FLAG_BINARY;

void set_code(LastBootRecord *record, const char *code) {
  std::memset(record->soft_id_code, 0, sizeof record->soft_id_code);
  std_strlcpy(record->soft_id_code, code, (int32_t)sizeof record->soft_id_code);
}

// When no document can be created, the record stays as ClearLastBootRecord left it, with version
// -1 and an empty code. The document lives in the stack buffer, so it must be destroyed before
// returning.
void read_file(LastBootRecord *record) {
  alignas(8) uint8_t buffer[kDocumentBytes];
  property prop = property_create(kDocumentFlags, buffer, sizeof buffer);
  if (!prop) return;
  int32_t fd = kzm_fs_open(kFile, kOpenRead, kFileMode);
  if (fd < 0) {
    // A file that cannot be opened is told apart from one that opens but yields no code, which
    // gets "ERROR" below.
    set_code(record, "NOEXIST");
  } else {
    int32_t rc = property_read(prop, nullptr, read_descriptor, (uint32_t)fd);
    kzm_fs_close(fd);
    int32_t version = -1;
    char code[sizeof record->soft_id_code] = {};
    // Version and code are judged separately: a document with a code but no version gives -1
    // together with that code.
    if (rc < 0 || property_node_refer(prop, nullptr, "lastboot/major_version", PROP_TYPE_S32,
                                      &version, sizeof version) < 0)
      version = -1;
    record->major_version = version;
    bool has_code = rc >= 0 && property_node_refer(prop, nullptr, "lastboot/soft_id_code",
                                                   PROP_TYPE_STR, code, sizeof code) >= 0;
    code[sizeof code - 1] = '\0';
    set_code(record, has_code ? code : "ERROR");
  }
  property_destroy(prop);
}

void write_file(const char *code) {
  alignas(8) uint8_t buffer[kDocumentBytes];
  property prop = property_create(kDocumentFlags, buffer, sizeof buffer);
  if (!prop) return;
  // Both nodes are built before the file is opened, so a document that cannot be completed leaves
  // the stored file untouched.
  if (property_node_create(prop, nullptr, PROP_TYPE_S32, "lastboot/major_version",
                           (int)kSoftwareMajorVersion) &&
      property_node_create(prop, nullptr, PROP_TYPE_STR, "lastboot/soft_id_code", code)) {
    int32_t fd = kzm_fs_open(kFile, kOpenWriteCreate, kFileMode);
    if (fd >= 0) {
      property_part_write(prop, nullptr, write_descriptor, (uint32_t)fd);
      kzm_fs_close(fd);
    }
  }
  property_destroy(prop);
}

std::once_flag g_process_once;
CLastBootRecordCache *g_process_cache;

}  // namespace

void ClearLastBootRecord(LastBootRecord *record) {
  record->major_version = -1;
  std::memset(record->soft_id_code, 0, sizeof record->soft_id_code);
}

const LastBootRecord &CLastBootRecordCache::Load() {
  if (!loaded_) {
    loaded_ = true;
    ClearLastBootRecord(&record_);
    read_file(&record_);
  }
  return record_;
}

void CLastBootRecordCache::Save() {
  // The previous record must be in the cache before the file is overwritten; otherwise a later
  // Load would return this boot's data.
  Load();
  char code[sizeof record_.soft_id_code] = {};
  // Without a code in the environment nothing is written and the old file stays.
  if (std_getenv("/env/profile/soft_id_code", code, (int32_t)sizeof code) < 0) return;
  code[sizeof code - 1] = '\0';
  write_file(code);
}

namespace {

CLastBootRecordCache *process_cache() {
  // call_once lets concurrent first callers share one object, which is never deleted and so stays
  // valid until the process ends.
  std::call_once(g_process_once, [] { g_process_cache = new CLastBootRecordCache(); });
  return g_process_cache;
}

}  // namespace

const LastBootRecord &LoadLastBootRecord() { return process_cache()->Load(); }

void SaveLastBootRecord() { process_cache()->Save(); }
