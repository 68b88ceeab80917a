// Cache files: the 48-byte checked header, the check of a file at boot and
// at entry creation, and the open for resuming a download. Files are
// opened without following symbolic links.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kzm-crc.h"
#include "kzm-log.h"
#include "kzm-mdigest.h"
#include "ov3-core.h"
#include "share.h"

namespace {

constexpr const char *kModule = "fscache-file";
constexpr uint32_t kPiece = 16384;
constexpr uint32_t kSmallPiece = 512;



uint16_t header_crc(const uint8_t *h) { return crc16(crc16(0, h, 4), h + 8, 40); }


int32_t errno_code(int e) { return KZM_ERROR(KZM_EMOD_SHARE, e > 0 && e < 0xFFFF ? e : EIO); }

// MD5 of the data from the file's position; false on a read failure.
bool digest_rest(int fd, uint8_t md5[16]) {
  uint8_t local[kSmallPiece];
  uint8_t *buffer = static_cast<uint8_t *>(ov3_malloc(kPiece));
  uint32_t size = buffer ? kPiece : kSmallPiece;
  if (!buffer) buffer = local;
  alignas(8) uint8_t ctx_memory[MDIGEST_LOCAL_SIZE];
  mdigest_ctx *ctx = mdigest_create_local(MDIGEST_MD5, ctx_memory, sizeof ctx_memory);
  bool ok = ctx != nullptr;
  for (ssize_t n; ok && (n = read(fd, buffer, size)) != 0;) {
    if (n < 0) ok = false;
    else mdigest_update(ctx, buffer, (uint32_t)n);
  }
  if (ok) mdigest_finish(ctx, md5, 16);
  if (buffer != local) ov3_free(buffer);
  return ok;
}

// Reads and checks the header of an open file; its data length from the
// file size.
int32_t read_header(int fd, share_fscache_info *info) {
  uint8_t h[kShareHeaderSize];
  ssize_t n = pread(fd, h, sizeof h, 0);
  if (n != (ssize_t)sizeof h) {
    int32_t code = n < 0 ? errno_code(errno) : SHARE_ERR(SC_NODATA);
    SHARE_LOG(SHARE_LOG_MISC, kModule, "cannot read. ret=%d(%{errstr})", (int)n, code);
    return SHARE_ERR(SC_NODATA);
  }
  int32_t r = share_header_decode(h, info);
  if (r < 0) return r;
  struct stat st;
  if (fstat(fd, &st) != 0) return SHARE_ERR(SC_NODATA);
  info->length = (int32_t)(st.st_size - kShareHeaderSize);
  return 0;
}

bool agrees(const share_fscache_info *file, const share_fscache_info *expected) {
  bool size_ok = expected->size == kShareSizeUnknown || expected->size == file->size;
  bool md5_ok = share_is_zero(expected->md5, 16) || std::memcmp(expected->md5, file->md5, 16) == 0;
  return size_ok && md5_ok && expected->compressed == file->compressed;
}

int32_t create_with_header(const char *path, const share_fscache_info *expected) {
  share_fscache_info unknown = {};
  unknown.size = kShareSizeUnknown;
  if (!expected) expected = &unknown;
  int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  uint8_t h[kShareHeaderSize];
  share_header_encode(expected, h);
  if (fd < 0 || pwrite(fd, h, sizeof h, 0) != (ssize_t)sizeof h) {
    if (fd >= 0) close(fd);
    log_warning(kModule, "cannot write header '%s'", path);
    return SHARE_ERR(SC_NOENT);
  }
  share_pool_account(kShareHeaderSize, true);
  return fd;
}

}  // namespace

void share_header_encode(const share_fscache_info *info, uint8_t out[kShareHeaderSize]) {
  std::memset(out, 0, kShareHeaderSize);
  share_put_be32(out, kShareMagic);
  share_put_be32(out + 8, (uint32_t)info->size);
  share_put_be32(out + 12, info->timestamp);
  out[16] = info->compressed;
  std::memcpy(out + 32, info->md5, 16);
  uint16_t crc = header_crc(out);
  out[4] = (uint8_t)(crc >> 8), out[5] = (uint8_t)crc;
  out[6] = (uint8_t)(~crc >> 8), out[7] = (uint8_t)~crc;
}

int32_t share_header_decode(const uint8_t in[kShareHeaderSize], share_fscache_info *info) {
  uint32_t magic = share_be32(in);
  if (magic != kShareMagic) {
    SHARE_LOG(SHARE_LOG_MISC, kModule, "bad magic %x/%x", magic, kShareMagic);
    return SHARE_ERR(SC_NODATA);
  }
  uint16_t computed = header_crc(in);
  uint16_t stored = (uint16_t)((in[4] << 8) | in[5]);
  uint16_t complement = (uint16_t)((in[6] << 8) | in[7]);
  if (computed != stored || computed != (uint16_t)~complement) {
    SHARE_LOG(SHARE_LOG_MISC, kModule, "crc mismatch %04x/%04x:%04x", computed, stored, complement);
    return SHARE_ERR(SC_NODATA);
  }
  std::memset(info, 0, sizeof *info);
  info->size = (int32_t)share_be32(in + 8);
  info->timestamp = share_be32(in + 12);
  info->compressed = in[16];
  std::memcpy(info->md5, in + 32, 16);
  return 0;
}

int32_t share_fscache_check_path(const char *path, bool quick, share_fscache_info *info) {
  int fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    SHARE_LOG(SHARE_LOG_MISC, kModule, "cannot open '%s'", path);
    return SHARE_ERR(SC_NOENT);
  }
  if (read_header(fd, info) < 0) {
    close(fd);
    share_pool_unlink(path);
    SHARE_LOG(SHARE_LOG_MISC, kModule, "cannot read header '%s'. removed", path);
    return SHARE_ERR(SC_NOENT);
  }
  int32_t length = info->length < 0 ? 0 : info->length;
  int32_t result = length;
  if (info->size == kShareSizeUnknown && share_is_zero(info->md5, 16)) {
    result = length;
  } else if (length != info->size || quick) {
    result = length > info->size ? SHARE_ERR(SC_FBIG) : length;
  } else {
    uint8_t md5[16];
    if (lseek(fd, kShareHeaderSize, SEEK_SET) < 0 || !digest_rest(fd, md5)) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "cannot read '%s'", path);
      result = SHARE_ERR(SC_IO);
    } else if (std::memcmp(md5, info->md5, 16) != 0) {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "sum mismatch '%s'", path);
      result = SHARE_ERR(SC_INVAL);
    } else {
      info->verified = 1;
    }
  }
  close(fd);
  return result;
}

int32_t share_fscache_check(const share_fid *fid, bool quick, share_fscache_info *info) {
  char path[320];
  share_pool_path(fid, path, sizeof path);
  return share_fscache_check_path(path, quick, info);
}

int32_t share_fscache_open_resume(const share_fid *fid, const share_fscache_info *expected) {
  char path[320];
  share_pool_path(fid, path, sizeof path);
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat st;
    bool exists = lstat(path, &st) == 0;
    if (!exists || !S_ISREG(st.st_mode) || st.st_size <= (off_t)kShareHeaderSize) {
      if (exists) share_pool_unlink(path);
      return create_with_header(path, expected);
    }
    int fd = open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno_code(errno);
    share_fscache_info file;
    bool bad = read_header(fd, &file) < 0;
    if (bad) SHARE_LOG(SHARE_LOG_MISC, kModule, "bad header '%s'", path);
    if (bad) {
      share_fscache_info zeroed = {};
      if (!expected || agrees(&zeroed, expected)) {
        close(fd);
        return SHARE_ERR(SC_NODATA);
      }
    } else if (!expected || agrees(&file, expected)) {
      return fd;
    } else {
      SHARE_LOG(SHARE_LOG_MISC, kModule, "bad header '%s' %u/%u, %u/%u, %13{md5}/%13{md5}, remove", path,
               (unsigned)file.size, (unsigned)expected->size, (unsigned)file.compressed,
               (unsigned)expected->compressed, file.md5, expected->md5);
    }
    close(fd);
    share_pool_unlink(path);
  }
  return SHARE_ERR(SC_NOENT);
}

// Exposed for the file operations' re-digest and reads.
int32_t share_file_read_header(int fd, share_fscache_info *info) { return read_header(fd, info); }
