/* File-system driver record: what every driver hands to the file system.
 * The operations work in memory areas the file system gives them: dw the
 * driver's (per registration), mw a mount's, fw an open file's or
 * directory's. Results are counts or negative error codes. */
#ifndef KZM_FS_H
#define KZM_FS_H

#include <stdarg.h>
#include <stdint.h>
#include <sys/stat.h>

/* The host's <sys/stat.h> makes st_ctime, st_mtime and st_atime macros for
 * its own st_ctim.tv_sec etc.; they are undone so that the status record's
 * fields keep these names. Host code reads st_mtim.tv_sec and so on. */
#undef st_ctime
#undef st_mtime
#undef st_atime

#ifdef __cplusplus
extern "C" {
#endif

#define KZM_FILESYS_MAGIC 0xa94bee7cu
#define KZM_FILESYS_NR_OPS 27

/* Open flags. */
enum {
  KZM_O_RDONLY = 0x1,
  KZM_O_WRONLY = 0x2,
  KZM_O_RDWR = 0x3,
  KZM_O_ACCMODE = 0x3,
  KZM_O_CREAT = 0x10,
  KZM_O_TRUNC = 0x20,
  KZM_O_APPEND = 0x40,
  KZM_O_EXCL = 0x80,
  KZM_O_BUFFERED = 0x8000
};

/* Status record kinds. */
enum { KZM_ST_TYPE_DIR = 1, KZM_ST_TYPE_FILE = 2 };

/* Status record: 40 bytes, no padding between the fields, so its 64-bit
 * fields may be misaligned: read them by value, never through a pointer or
 * reference. Times are milliseconds since 1970-01-01 UTC. */
#pragma pack(push, 4)
typedef struct kzm_stat {
  int64_t st_ctime;
  int64_t st_mtime;
  int64_t st_atime;
  int32_t st_nlink;
  uint64_t st_size;
  uint16_t st_type;
  uint16_t st_mode;
} kzm_stat;
#pragma pack(pop)

/* I/O vector element (16 bytes); drivers use the low 32 bits of len. */
typedef struct kzm_iovec {
  void *base;
  uint64_t len;
} kzm_iovec;

/* The 27 operations, in slot order; none may be null. */
typedef struct kzm_filesys_ops {
  int32_t (*init)(void *dw);
  void (*finish)(void *dw);
  int32_t (*mount)(void *mw, const char *mntpoint, const char *fsroot, const char *options);
  void (*umount)(void *mw);
  int32_t (*conv_path_inner)(void *mw, const char *fsroot, const char *rest, char *out,
                             uint32_t out_size);
  int32_t (*conv_path_outer)(void *mw, const char *fsroot, const char *rest, char *out,
                             uint32_t out_size);
  int32_t (*open)(void *fw, const char *path, uint32_t flags, uint32_t mode);
  int32_t (*close)(void *fw);
  int64_t (*lseek)(void *fw, int64_t offset, int32_t whence);
  int32_t (*read)(void *fw, void *buf, uint32_t size);
  int32_t (*readv)(void *fw, const kzm_iovec *iov, int32_t count);
  int32_t (*write)(void *fw, const void *buf, uint32_t size);
  int32_t (*writev)(void *fw, const kzm_iovec *iov, int32_t count);
  int32_t (*fflush)(void *fw);
  int32_t (*fstat)(void *fw, kzm_stat *st);
  int64_t (*ftrunc)(void *fw, int64_t size);
  int32_t (*lstat)(void *mw, const char *path, kzm_stat *st);
  int64_t (*ltrunc)(void *mw, const char *path, int64_t size);
  int32_t (*unlink)(void *mw, const char *path);
  int32_t (*move)(void *mw, const char *old_path, const char *new_path, uint8_t flag);
  int32_t (*hardlink)(void *mw, const char *existing_path, const char *new_path);
  int32_t (*mkdir)(void *mw, const char *path, uint32_t mode);
  int32_t (*rmdir)(void *mw, const char *path);
  int32_t (*opendir)(void *fw, const char *path);
  const char *(*readdir)(void *fw);
  int32_t (*closedir)(void *fw);
  int32_t (*fctrl)(void *fw, uint32_t command, va_list args);
} kzm_filesys_ops;

/* Driver record. The pointer-sized word just before a mount work area
 * holds the driver work area pointer; the two words before a file work
 * area hold the driver work area pointer, then the mount work area
 * pointer (the word just before the area). */
typedef struct kzm_filesys {
  const char *name;
  uint32_t magic;
  const kzm_filesys_ops *ops;
  int32_t filesys_worksize;
  int32_t mountpoint_worksize;
  int32_t filedesc_worksize;
  uint16_t open_flags;
  uint16_t deny_flags;
} kzm_filesys;

/* Tree operations (96 to 98, 102, 103). makedir makes the missing parents
 * too and answers the last level's result; remove takes a file or a whole
 * tree on one mount; remove_tree empties a directory except the names to
 * keep (only its regular files when files_only is set); copy answers the
 * bytes copied; compare answers 1 same, 0 different, or an error. */
int32_t kzm_fs_makedir(const char *path, uint32_t mode);
int32_t kzm_fs_remove(const char *path);
void kzm_fs_remove_tree(const char *dir, const char *const *keep, uint32_t nr_keep,
                        uint32_t files_only);
int32_t kzm_fs_copy(const char *sname, const char *dname);
int32_t kzm_fs_compare(const char *name1, const char *name2);

#ifdef __cplusplus
}
#endif

#endif
