// The movie stream over the platform file interface. Every operation needs
// an open descriptor (E_UNEXPECTED otherwise); failures of the file
// interface are logged under "CKzmStream" and answered E_FAIL.
#include "video/kzm-stream.h"

#include "kzm-fs.h"
#include "kzm-log.h"
#include "kzm-vfs.h"
#include "video/video-log.h"

namespace WmvPlayLib {

namespace {

// Holds one read-only file descriptor and serves reads, seeks and size queries on it, each under
// the mutex. OpenFile has to succeed first, and the file then stays open until destruction. Read
// and Seek share the descriptor's single file position, so callers that interleave them affect
// each other.
constexpr uint32_t kFileMode = 420;  // 0644

}  // namespace

// Takes no lock, so the last call from another thread must have returned before destruction.
CKzmStream::~CKzmStream() {
  if (descriptor_ > 0) kzm_fs_close(descriptor_);
}

HRESULT CKzmStream::OpenFile(const char *path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (descriptor_ > 0) return E_UNEXPECTED;
  const int32_t fd = kzm_fs_open(path, KZM_O_RDONLY, kFileMode);
  if (fd < 0) log_misc(kStreamModule, "Failed to open file (0x%08X) %s", static_cast<uint32_t>(fd), path);
  // Zero is the member's value for no file, so it cannot stand for an open one.
  if (fd < 1) return E_FAIL;
  descriptor_ = fd;
  return S_OK;
}

HRESULT CKzmStream::Read(void *buffer, uint32_t count, uint32_t *read) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (descriptor_ <= 0) return E_UNEXPECTED;
  const int32_t got = kzm_fs_read(descriptor_, buffer, count);
  if (got < 0) {
    log_misc(kStreamModule, "Failed to read file (0x%08X)", static_cast<uint32_t>(got));
    if (read != nullptr) *read = 0;
    return E_FAIL;
  }
  if (read != nullptr) *read = static_cast<uint32_t>(got);
  // S_FALSE still passes as success: asking for 32768 bytes with 1000 left gives S_FALSE and a
  // count of 1000.
  return static_cast<uint32_t>(got) < count ? S_FALSE : S_OK;
}

HRESULT CKzmStream::Seek(int64_t offset, int32_t origin, uint64_t *position) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (descriptor_ <= 0) return E_UNEXPECTED;
  // The origin goes to the platform call unchanged, so the STREAM_SEEK values must agree with that
  // interface.
  if (origin != STREAM_SEEK_SET && origin != STREAM_SEEK_CUR && origin != STREAM_SEEK_END)
    return E_INVALIDARG;
  const int64_t at = kzm_fs_lseek64(descriptor_, offset, origin);
  if (at < 0) {
    log_misc(kStreamModule, "Failed to seek file (0x%08X)", static_cast<uint32_t>(at));
    return E_FAIL;
  }
  if (position != nullptr) *position = static_cast<uint64_t>(at);
  return S_OK;
}

HRESULT CKzmStream::Stat(STATSTG *record, uint32_t flags) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (descriptor_ <= 0) return E_UNEXPECTED;
  // The size comes from the descriptor, so asking for it leaves the read position alone.
  if (flags != STATFLAG_NONAME || record == nullptr) return E_INVALIDARG;
  kzm_stat st = {};
  if (kzm_fs_fstat(descriptor_, &st) < 0) return E_FAIL;
  *record = {};
  record->type = STGTY_STREAM;
  record->cbSize = st.st_size;
  return S_OK;
}

}  // namespace WmvPlayLib
