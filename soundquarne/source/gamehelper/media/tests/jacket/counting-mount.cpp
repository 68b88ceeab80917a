#include "jacket/counting-mount.h"

#include <atomic>
#include <cstring>

#include "kzm-error.h"
#include "kzm-vfs.h"

namespace media_test {
namespace {

const int32_t kCountNoSys = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_NOSYS);
const int32_t kCountTooLong = KZM_ERROR(KZM_EMOD_VFS, KZM_SC_NAMETOOLONG);

std::atomic<int64_t> g_statusCalls{0};
std::atomic<int64_t> g_opens{0};

struct CountMount {
  char root[256];
  uint32_t length;
};
struct CountFile {
  int32_t inner;
};

CountMount *MountOf(void *mw) { return static_cast<CountMount *>(mw); }
CountFile *FileOf(void *fw) { return static_cast<CountFile *>(fw); }

int32_t CountInit(void *) { return 0; }
void CountFinish(void *) {}
int32_t CountMountOp(void *mw, const char *, const char *fsroot, const char *) {
  CountMount *m = MountOf(mw);
  size_t n = std::strlen(fsroot);
  if (n + 1 > sizeof m->root) return kCountTooLong;
  std::memcpy(m->root, fsroot, n + 1);
  m->length = static_cast<uint32_t>(n);
  return 0;
}
void CountUmount(void *) {}
int32_t CountConvPath(void *mw, const char *, const char *rest, char *out, uint32_t size) {
  const CountMount *m = MountOf(mw);
  size_t n = std::strlen(rest);
  if (m->length + n + 1 > size) return kCountTooLong;
  std::memcpy(out, m->root, m->length);
  std::memcpy(out + m->length, rest, n + 1);
  return static_cast<int32_t>(m->length + n);
}
int32_t CountOpen(void *fw, const char *path, uint32_t flags, uint32_t mode) {
  g_opens++;
  int32_t inner = kzm_fs_open(path, flags, mode);
  FileOf(fw)->inner = inner;
  return inner;
}
int32_t CountClose(void *fw) { return kzm_fs_close(FileOf(fw)->inner); }
int64_t CountLseek(void *fw, int64_t offset, int32_t whence) {
  return kzm_fs_lseek64(FileOf(fw)->inner, offset, whence);
}
int32_t CountRead(void *fw, void *buf, uint32_t size) {
  return kzm_fs_read(FileOf(fw)->inner, buf, size);
}
int32_t CountReadv(void *fw, const kzm_iovec *iov, int32_t count) {
  return kzm_fs_readv(FileOf(fw)->inner, iov, count);
}
int32_t CountWrite(void *, const void *, uint32_t) { return kCountNoSys; }
int32_t CountWritev(void *, const kzm_iovec *, int32_t) { return kCountNoSys; }
int32_t CountFlush(void *) { return 0; }
int32_t CountFstat(void *fw, kzm_stat *st) { return kzm_fs_fstat(FileOf(fw)->inner, st); }
int64_t CountFtrunc(void *, int64_t) { return kCountNoSys; }
int32_t CountLstat(void *, const char *path, kzm_stat *st) {
  g_statusCalls++;
  return kzm_fs_lstat(path, st);
}
int64_t CountLtrunc(void *, const char *, int64_t) { return kCountNoSys; }
int32_t CountUnlink(void *, const char *) { return kCountNoSys; }
int32_t CountMove(void *, const char *, const char *, uint8_t) { return kCountNoSys; }
int32_t CountHardlink(void *, const char *, const char *) { return kCountNoSys; }
int32_t CountMkdir(void *, const char *, uint32_t) { return kCountNoSys; }
int32_t CountRmdir(void *, const char *) { return kCountNoSys; }
int32_t CountOpendir(void *, const char *) { return kCountNoSys; }
const char *CountReaddir(void *) { return nullptr; }
int32_t CountClosedir(void *) { return kCountNoSys; }
int32_t CountFctrl(void *, uint32_t, va_list) { return kCountNoSys; }

const kzm_filesys_ops kCountOps = {
    CountInit,    CountFinish,   CountMountOp, CountUmount,   CountConvPath, CountConvPath,
    CountOpen,    CountClose,    CountLseek,   CountRead,     CountReadv,    CountWrite,
    CountWritev,  CountFlush,    CountFstat,   CountFtrunc,   CountLstat,    CountLtrunc,
    CountUnlink,  CountMove,     CountHardlink, CountMkdir,   CountRmdir,    CountOpendir,
    CountReaddir, CountClosedir, CountFctrl};

const kzm_filesys kCountfs = {"countfs",
                              KZM_FILESYS_MAGIC,
                              &kCountOps,
                              0,
                              static_cast<int32_t>(sizeof(CountMount)),
                              static_cast<int32_t>(sizeof(CountFile)),
                              0x00F3,
                              0};

}  // namespace

bool AddCountingFileSystem() { return kzm_fs_addfs(&kCountfs) > 0; }

void RemoveCountingFileSystem() { kzm_fs_delfs("countfs"); }

FileSystemCalls GetFileSystemCalls() { return FileSystemCalls{g_statusCalls.load(), g_opens.load()}; }

}  // namespace media_test
