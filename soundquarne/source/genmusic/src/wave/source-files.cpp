// Whole files through the platform file system, and phrase waves decoded
// from them.
#include "genmusic-wave.h"
#include "kzm-fs.h"
#include "kzm-vfs.h"

// A negative result is an error code and leaves the list empty, even if part of the work had
// succeeded.
int32_t ReadWholeFile(const std::string &path, std::vector<uint8_t> *bytes) {
  bytes->clear();
  int32_t fd = kzm_fs_open(path.c_str(), 1, 0644);
  if (fd <= 0) return fd;
  kzm_stat st{};
  int32_t status = kzm_fs_fstat(fd, &st);
  if (status >= 0 && st.st_size > UINT32_MAX) status = -27;  // too large for one read
  if (status >= 0) {
    bytes->resize((size_t)st.st_size);
    // An empty file skips the read and counts as success; a short read trims the list to the bytes
    // received.
    int32_t got = bytes->empty() ? 0 : kzm_fs_read(fd, bytes->data(), (uint32_t)bytes->size());
    if (got < 0) status = got;
    else bytes->resize((size_t)got);
  }
  // Reached on success and on failure alike, so the descriptor is not leaked.
  kzm_fs_close(fd);
  if (status < 0) bytes->clear();
  return status < 0 ? status : 0;
}

std::shared_ptr<DecodedPCMData> DecodeSoundFile(const std::string &path) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, &bytes) < 0) return nullptr;
  return TLSoundLib2017::DecodeAudioFromMemory(bytes.data(), bytes.size());
}
