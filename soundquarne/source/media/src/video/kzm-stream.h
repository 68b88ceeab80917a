// CKzmStream: the bytes of one movie file, read through the platform file
// interface, so that a movie can come from any mounted file system (the
// player's memory files among them). Its callers are the demuxer's read,
// seek and size callbacks, on the reader's decode thread and, while the
// file is opened, the main thread; a mutex serialises them.
#ifndef MEDIA_VIDEO_KZM_STREAM_H
#define MEDIA_VIDEO_KZM_STREAM_H

#include <cstdint>
#include <mutex>

#include "media-result.h"

namespace WmvPlayLib {

enum StreamSeekOrigin { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };
constexpr uint32_t STATFLAG_NONAME = 1;
constexpr uint32_t STGTY_STREAM = 2;

struct STATSTG {
  uint32_t type;
  uint64_t cbSize;
};

class CKzmStream {
 public:
  CKzmStream() = default;
  ~CKzmStream();
  CKzmStream(const CKzmStream &) = delete;
  CKzmStream &operator=(const CKzmStream &) = delete;

  // E_UNEXPECTED when a file is already open; E_FAIL when it cannot be.
  HRESULT OpenFile(const char *path);
  // S_FALSE when fewer bytes than asked were read (the end of the file).
  HRESULT Read(void *buffer, uint32_t count, uint32_t *read);
  HRESULT Seek(int64_t offset, int32_t origin, uint64_t *position);
  // Only STATFLAG_NONAME, and a record, are accepted.
  HRESULT Stat(STATSTG *record, uint32_t flags);

 private:
  std::mutex mutex_;
  int32_t descriptor_ = 0;
};

}  // namespace WmvPlayLib

#endif
